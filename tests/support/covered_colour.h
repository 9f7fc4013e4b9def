// What a pixel of a picture scaled to another size holds when each of its
// pixels shows the frame's pixels it covers, each in proportion to the part
// of it that it covers: worked out the long way, for the tests of the
// scaler and of the windows that show scaled pictures.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

struct COVEREDCOLOUR {
  double adChannel[3] = {};  // red, green, blue
  int nPixels = 0;           // the frame pixels the output pixel covers some of
};

// Output pixel (x, y) of nOutWidth x nOutHeight over the frame (nWidth x
// nHeight 0xRRGGBB pixels, rows nPitch apart).
inline COVEREDCOLOUR CoveredColour(const uint32_t* pFrame, int nWidth, int nHeight, int nPitch,
                                   int nOutWidth, int nOutHeight, int x, int y) {
  COVEREDCOLOUR out;
  const double dLeft = double(x) * nWidth / nOutWidth, dRight = (x + 1.0) * nWidth / nOutWidth;
  const double dTop = double(y) * nHeight / nOutHeight, dBottom = (y + 1.0) * nHeight / nOutHeight;
  const double dArea = (dRight - dLeft) * (dBottom - dTop);
  for (int r = int(dTop); r < nHeight && r < dBottom; ++r)
    for (int c = int(dLeft); c < nWidth && c < dRight; ++c) {
      const double dPart = (std::min(c + 1.0, dRight) - std::max(double(c), dLeft)) *
                           (std::min(r + 1.0, dBottom) - std::max(double(r), dTop)) / dArea;
      const uint32_t px = pFrame[size_t(r) * size_t(nPitch) + size_t(c)];
      for (int k = 0; k < 3; ++k) out.adChannel[k] += dPart * double(px >> (16 - 8 * k) & 0xFFu);
      ++out.nPixels;
    }
  return out;
}

// How far got (0xRRGGBB) is from the covered colour, in its farthest
// channel, rounded.
inline int CoveredColourOff(const COVEREDCOLOUR& want, uint32_t got) {
  int nOff = 0;
  for (int k = 0; k < 3; ++k)
    nOff = std::max(
        nOff, int(std::lround(std::abs(double(got >> (16 - 8 * k) & 0xFFu) - want.adChannel[k]))));
  return nOff;
}
