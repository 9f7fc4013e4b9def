// Where a frame goes in the area that shows it: across a window's whole
// client area, whatever its shape, as the game's own present stretches its
// back buffer over the client area; in full screen as large as the screen
// lets it be at the frame's own shape, in the middle, as a display switched
// to the frame's size would show it, with black bars beside it or above and
// below it. Points of the frame map to points of the area and back.
#pragma once

namespace plat {

struct FRAMEPLACE {
  int x = 0;
  int y = 0;
  int nWidth = 0;
  int nHeight = 0;
  bool operator==(const FRAMEPLACE&) const = default;
};

// The place of a frame of nFrameWidth x nFrameHeight in an area of
// nAreaWidth x nAreaHeight; nothing for an empty frame or area.
FRAMEPLACE PlaceFrame(int nAreaWidth, int nAreaHeight, int nFrameWidth, int nFrameHeight,
                      bool bFullScreen);

// The area's pixel that shows the frame's pixel (x, y): its first one when
// the frame's pixel is shown larger than one.
void FramePointToArea(const FRAMEPLACE& place, int nFrameWidth, int nFrameHeight, int& x, int& y);
// The frame's pixel the area's pixel (x, y) shows; a point outside the
// frame's place maps outside the frame.
void AreaPointToFrame(const FRAMEPLACE& place, int nFrameWidth, int nFrameHeight, int& x, int& y);

}  // namespace plat
