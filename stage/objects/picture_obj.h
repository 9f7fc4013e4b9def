// A picture on the play screen: a whole bitmap that the picture command
// shows, fixed to the stage or to the screen, optionally for a limited
// number of frames.
#pragma once

#include <cstdint>

class cPlayState;
class cPictureLoads;
class cPictureRoom;
struct DDSURFACEDATA;

// Display modes of a picture.
enum : int32_t { PICTURE_TIMED = 2 };

class cPictureObj {
 public:
  cPictureObj() = default;
  // A picture gives back what it holds of its room, and its use of its
  // load, when it goes.
  ~cPictureObj();
  cPictureObj(const cPictureObj&) = delete;
  cPictureObj& operator=(const cPictureObj&) = delete;

  void Setup(cPlayState& play, int32_t nPicture, double x, double y, int32_t nWidth,
             int32_t nHeight, int32_t bScreenRelative, int32_t nLayer, int32_t nPercent,
             int32_t nDispMode, int32_t nFrames, int32_t bCountWhenStill, int32_t nCmdValue1,
             int32_t nCmdValue2);
  // The load the picture is drawn from, used for as long as the picture
  // lives (null: none, as in a play without a drawing context).
  void UseLoad(cPictureLoads& loads, DDSURFACEDATA* pSurface);
  DDSURFACEDATA* Surface() const { return m_pSurface; }

  int32_t m_nPicture = 0;
  double m_dX = 0;
  double m_dY = 0;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int32_t m_bScaled = 0;  // the display percentage is not 100
  int32_t m_nLayer = 0;
  int32_t m_nDispMode = 0;
  int32_t m_nFrames = 0;  // frames left of a timed picture
  int32_t m_bCountWhenStill = 0;
  int32_t m_bScreenRelative = 0;
  int32_t m_bAnchored = 0;  // stays at one place of the screen
  int32_t m_nScreenX = 0;   // that place: the position minus the camera at set-up
  int32_t m_nScreenY = 0;
  int32_t m_nCmdValue1 = 0;
  int32_t m_nCmdValue2 = 0;

 private:
  // The room's count made to match what the picture now holds.
  void HoldRoom(cPictureRoom* pRoom);

  cPictureRoom* m_pRoom = nullptr;
  int64_t m_nHeldPixels = 0;
  cPictureLoads* m_pLoads = nullptr;
  DDSURFACEDATA* m_pSurface = nullptr;
};
