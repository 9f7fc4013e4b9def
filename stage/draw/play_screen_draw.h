// The parts of the play screen drawn from a play state: the backgrounds and
// their scrolling, the blocks and the pictures of a layer, the status bar
// with the time, and the screen colour laid over the frame.
#pragma once

#include <cstdint>

class cPlayState;
struct DDSURFACEDATA;

// The backgrounds that scroll by themselves move on a frame.
void ScrollBackgrounds(cPlayState& play);
void DrawBackgrounds(cPlayState& play, DDSURFACEDATA* pTarget, int nLayer);
void DrawBlocks(cPlayState& play, DDSURFACEDATA* pTarget, int nLayer);
void DrawPictures(cPlayState& play, DDSURFACEDATA* pTarget, int nLayer, int bStill);
void DrawStatusBar(cPlayState& play, DDSURFACEDATA* pTarget);
void DrawTime(cPlayState& play, DDSURFACEDATA* pTarget, int bTimeSound);
void DrawScreenColor(cPlayState& play, int bStill);
