// The parts of the play screen drawn from a play state: the backgrounds and
// their scrolling, the blocks and the pictures of a layer, the status bar
// with the time, the screen colour laid over the frame, the limited-sight
// mask and the characters' ranges.
#pragma once

#include <cstdint>

class cPlayState;
class cPlayerObj;
struct DDSURFACEDATA;

// The backgrounds that scroll by themselves move on a frame.
void ScrollBackgrounds(cPlayState& play);
void DrawBackgrounds(cPlayState& play, DDSURFACEDATA* pTarget, int nLayer);
void DrawBlocks(cPlayState& play, DDSURFACEDATA* pTarget, int nLayer);
// The pictures of a layer in their order, each as the picture command left
// it, a timed one that runs out going from the list. What cannot be seen is
// not drawn: a picture under a later copy of its own look (the copy draws
// the same pixels over it again), and every picture under a wholly opaque
// one that covers the whole target.
void DrawPictures(cPlayState& play, DDSURFACEDATA* pTarget, int nLayer, int bStill);
void DrawStatusBar(cPlayState& play, DDSURFACEDATA* pTarget);
void DrawTime(cPlayState& play, DDSURFACEDATA* pTarget, int bTimeSound);
void DrawScreenColor(cPlayState& play, int bStill);
// The sight mask and its hole for the player's sight range and shape (an
// out-of-memory ends the program).
void CreateSightSurfaces(const cPlayState& play);
// The characters' distance-condition ranges, where their display settings
// ask for them (chara_ranges.cpp).
void DrawCharaRanges(cPlayState& play, DDSURFACEDATA* pTarget);
// The limited-sight mask over the screen around the player.
void DrawSight(DDSURFACEDATA* pTarget, const cPlayerObj& player);
