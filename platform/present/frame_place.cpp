// The frame's place in a window or on the screen.
#include "platform/present/frame_place.h"

#include <cstdint>

namespace plat {

namespace {

// n * nNumerator / nDenominator rounded towards minus infinity.
int ScaleDown(int n, int nNumerator, int nDenominator) {
  const int64_t p = int64_t(n) * nNumerator;
  int64_t q = p / nDenominator;
  if (p % nDenominator != 0 && p < 0) --q;
  return static_cast<int>(q);
}

}  // namespace

FRAMEPLACE PlaceFrame(int nAreaWidth, int nAreaHeight, int nFrameWidth, int nFrameHeight,
                      bool bFullScreen) {
  if (nAreaWidth <= 0 || nAreaHeight <= 0 || nFrameWidth <= 0 || nFrameHeight <= 0)
    return FRAMEPLACE{};
  if (!bFullScreen) return FRAMEPLACE{0, 0, nAreaWidth, nAreaHeight};
  FRAMEPLACE place{0, 0, nAreaWidth, nAreaHeight};
  // The side that runs out first sets the scale; the other is centred.
  if (int64_t(nAreaWidth) * nFrameHeight > int64_t(nAreaHeight) * nFrameWidth) {
    place.nWidth =
        static_cast<int>((int64_t(nAreaHeight) * nFrameWidth + nFrameHeight / 2) / nFrameHeight);
    place.x = (nAreaWidth - place.nWidth) / 2;
  } else {
    place.nHeight =
        static_cast<int>((int64_t(nAreaWidth) * nFrameHeight + nFrameWidth / 2) / nFrameWidth);
    place.y = (nAreaHeight - place.nHeight) / 2;
  }
  return place;
}

void FramePointToArea(const FRAMEPLACE& place, int nFrameWidth, int nFrameHeight, int& x, int& y) {
  if (nFrameWidth <= 0 || nFrameHeight <= 0 || place.nWidth <= 0 || place.nHeight <= 0) return;
  // The first area pixel whose start lies at or after the frame pixel's start.
  x = place.x - ScaleDown(-x, place.nWidth, nFrameWidth);
  y = place.y - ScaleDown(-y, place.nHeight, nFrameHeight);
}

void AreaPointToFrame(const FRAMEPLACE& place, int nFrameWidth, int nFrameHeight, int& x, int& y) {
  if (nFrameWidth <= 0 || nFrameHeight <= 0 || place.nWidth <= 0 || place.nHeight <= 0) return;
  x = ScaleDown(x - place.x, nFrameWidth, place.nWidth);
  y = ScaleDown(y - place.y, nFrameHeight, place.nHeight);
}

}  // namespace plat
