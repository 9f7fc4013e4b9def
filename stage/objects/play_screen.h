// What the play screen keeps from frame to frame besides the objects: the
// scroll axes (the camera), the texts, effects and pictures shown over the
// stage, the screen effect and colour with their work words, the shade of
// the drawn ranges and whether the status bar is shown.
#pragma once

#include <cstdint>
#include <list>

#include "database/effect_run.h"
#include "stage/objects/picture_list.h"
#include "stage/objects/picture_loads.h"
#include "stage/objects/screen_objects.h"
#include "stage/objects/scroll_axis.h"
#include "stage/objects/text_room.h"

class cPlayScreen {
 public:
  // The camera: the screen's top-left corner in stage pixels.
  double CameraX() const { return m_ScrollX.m_dPos; }
  double CameraY() const { return m_ScrollY.m_dPos; }

  cScrollAxis m_ScrollX;
  cScrollAxis m_ScrollY;
  // Before the texts: they give back what they hold as they go.
  cTextRoom m_TextRoom;
  std::list<cTextObj> m_TextList;
  std::list<cEffectObj> m_EffectList;
  // Before the pictures: they give back their use of a load as they go.
  cPictureLoads m_PictureLoads;
  cPictureList m_PictureList;
  cScrEffectRun m_ScrEffect;
  cScreenColor m_ScreenColor;
  // Words the screen-effect handlers keep from frame to frame, for the
  // effect number they were started for.
  struct SCREFFECTWORK {
    int32_t nEffect = 0;
    int32_t nShift = 0;      // the shake's offset
    int32_t nDirection = 1;  // the shake's direction
    int32_t nAngle = 0;      // the wave's phase, degrees
    int32_t nFrames = 0;     // the blink's frame count
    int32_t bShown = 1;      // the blink's phase
  };
  SCREFFECTWORK m_ScrWork;
  int32_t m_nRangeCounter = 0;  // the drawn ranges' colour shade, 0 to 31
  int32_t m_bStatusBar = 0;
};
