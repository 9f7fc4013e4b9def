// A picture on the play screen: a whole bitmap that the picture command
// shows, fixed to the stage or to the screen, optionally for a limited
// number of frames.
#pragma once

#include <cstdint>

#include "stage/objects/picture_looks.h"

class cPlayState;
class cPictureClocks;
class cPictureList;
class cPictureLoads;
struct DDSURFACEDATA;

// Display modes of a picture.
enum : int32_t { PICTURE_TIMED = 2 };

class cPictureObj {
 public:
  cPictureObj() = default;
  // A picture gives back its use of its load when it goes.
  ~cPictureObj();
  cPictureObj(const cPictureObj&) = delete;
  cPictureObj& operator=(const cPictureObj&) = delete;

  void Setup(const cPlayState& play, int32_t nPicture, double x, double y, int32_t nWidth,
             int32_t nHeight, int32_t bScreenRelative, int32_t nLayer, int32_t nPercent,
             int32_t nDispMode, int32_t nFrames, int32_t bCountWhenStill, int32_t nCmdValue1,
             int32_t nCmdValue2);
  // The load the picture is drawn from, used for as long as the picture
  // lives (null: none, as in a play without a drawing context).
  void UseLoad(cPictureLoads& loads, DDSURFACEDATA* pSurface);
  DDSURFACEDATA* Surface() const { return m_pSurface; }
  // Whether its load draws every pixel of it whole (no key, no alpha): a
  // picture like that hides what it covers.
  bool IsOpaque() const { return m_bOpaque; }
  PICTURELOOK Look() const;
  // The copies the record stands for: a picture shown again the same in
  // every way, right after itself, joins it instead of making a record.
  int64_t Copies() const { return m_nCopies; }
  // Its place in the drawing order of the list it is shown in: a record
  // drawn over another has the greater.
  uint64_t Order() const { return m_nOrder; }

  int32_t m_nPicture = 0;
  double m_dX = 0;
  double m_dY = 0;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int32_t m_bScaled = 0;  // the display percentage is not 100
  int32_t m_nLayer = 0;
  int32_t m_nDispMode = 0;
  // Frames left of a timed picture; of one shown in a list, those it had
  // when its layer's clock began to count it (cPictureList::FramesLeft).
  int32_t m_nFrames = 0;
  int32_t m_bCountWhenStill = 0;
  int32_t m_bScreenRelative = 0;
  int32_t m_bAnchored = 0;  // stays at one place of the screen
  int32_t m_nScreenX = 0;   // that place: the position minus the camera at set-up
  int32_t m_nScreenY = 0;
  int32_t m_nCmdValue1 = 0;
  int32_t m_nCmdValue2 = 0;

 private:
  friend class cPictureClocks;
  friend class cPictureList;

  cPictureLoads* m_pLoads = nullptr;
  DDSURFACEDATA* m_pSurface = nullptr;
  bool m_bOpaque = false;
  int64_t m_nCopies = 1;
  // Kept by the list the record is shown in: its order, its look (when it
  // can be drawn), its count of frames (when it is timed), and the drawing
  // pass that draws it.
  uint64_t m_nOrder = 0;
  bool m_bLooked = false;
  cPictureLooks::LOOKS::iterator m_itLook;
  bool m_bCounted = false;
  uint64_t m_nCountBase = 0;  // its clock when it started counting
  uint64_t m_nRunOut = 0;     // its clock when its time runs out
  uint64_t m_nDrawPass = 0;
};
