// Pictures put on a play's screen as the picture command puts them, without
// the command: a record set up with the values given, drawn from the load
// given (none: unseen, as in a play without a drawing context), shown last
// or before a given record.
#pragma once

#include <cstdint>

#include "stage/objects/picture_list.h"
#include "stage/objects/play_state.h"

struct PICTURERECORD {
  int32_t nPicture = 1;
  double x = 0;
  double y = 0;
  int32_t nWidth = 0;
  int32_t nHeight = 0;
  int32_t nLayer = 0;
  int32_t nDispMode = 1;  // until the stage ends
  int32_t nFrames = 0;
  int32_t bAnchored = 0;
  int32_t nPercent = 100;
  int32_t bIdMode = 0;
  int32_t nId = 0;
};

inline cPictureList::iterator ShowRecord(cPlayState& play, const PICTURERECORD& r,
                                         DDSURFACEDATA* pLoad = nullptr) {
  cPictureList& pictures = play.Screen().m_PictureList;
  cPictureList::LIST one(1);
  one.front().Setup(play, r.nPicture, r.x, r.y, r.nWidth, r.nHeight, r.bAnchored, r.nLayer,
                    r.nPercent, r.nDispMode, r.nFrames, 0, r.bIdMode, r.nId);
  one.front().UseLoad(play.Screen().m_PictureLoads, pLoad);
  return pictures.Show(std::move(one), pictures.end());
}
