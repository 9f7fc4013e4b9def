// The sharp scaler at sizes of every kind: larger, smaller, larger one way
// and smaller the other, the same, one pixel, rows farther apart than they
// are wide, and widths that leave a remainder after the four pixels it
// mixes at a time; and a picture of one colour keeps it at every size.
#include "platform/gfx/sharp_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/covered_colour.h"

namespace plat::gfx {
namespace {

// Pixels of out whose channels are off the pixels of src they cover, in
// proportion to the part of them each covers, by more than one (a pixel
// within one pixel of src holds exactly its colour), larger or smaller, or
// whose top byte is not 0.
int CountWrongPixels(const std::vector<uint32_t>& src, int w, int h, int nSrcPitch,
                     const std::vector<uint32_t>& out, int ow, int oh, int nOutPitch) {
  int nWrong = 0;
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x) {
      const uint32_t got = out[size_t(y) * size_t(nOutPitch) + size_t(x)];
      const COVEREDCOLOUR want = CoveredColour(src.data(), w, h, nSrcPitch, ow, oh, x, y);
      nWrong += (got >> 24) != 0 || CoveredColourOff(want, got) > (want.nPixels == 1 ? 0 : 1);
    }
  return nWrong;
}

TEST(SharpScaler, EveryOutputPixelHoldsTheFramePixelsItCovers) {
  struct CASE {
    int w, h, ow, oh;
  };
  const CASE cases[] = {
      {640, 480, 1920, 1080}, {640, 480, 1100, 500}, {640, 480, 640, 480},  {7, 5, 23, 11},
      {3, 2, 3, 9},           {1, 1, 5, 3},          {640, 480, 333, 250},  {5, 3, 2, 2},
      {640, 480, 200, 150},   {640, 480, 100, 100},  {640, 480, 1100, 300}, {7, 5, 3, 11},
      {640, 480, 320, 240},   {5, 1, 1, 1},
  };
  cSharpScaler scaler;  // one for every size, as a window keeps it
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " to " << c.ow << "x" << c.oh);
    const int nSrcPitch = c.w + 3, nOutPitch = c.ow + 5;
    std::vector<uint32_t> src(size_t(nSrcPitch) * size_t(c.h));
    for (size_t i = 0; i < src.size(); ++i) src[i] = 0xFF000000u | (uint32_t(i) * 2654435761u >> 8);
    std::vector<uint32_t> out(size_t(nOutPitch) * size_t(c.oh), 0xDEADBEEFu);
    scaler.Scale(src.data(), c.w, c.h, nSrcPitch, out.data(), c.ow, c.oh, nOutPitch);
    EXPECT_EQ(CountWrongPixels(src, c.w, c.h, nSrcPitch, out, c.ow, c.oh, nOutPitch), 0);
    // The corners of a larger output are the frame's corners, and the gaps
    // between the rows are left alone.
    const auto Src = [&](int x, int y) {
      return src[size_t(y) * size_t(nSrcPitch) + size_t(x)] & 0xFFFFFFu;
    };
    const auto Out = [&](int x, int y) { return out[size_t(y) * size_t(nOutPitch) + size_t(x)]; };
    if (c.ow >= c.w && c.oh >= c.h) {
      EXPECT_EQ(Out(0, 0), Src(0, 0));
      EXPECT_EQ(Out(c.ow - 1, 0), Src(c.w - 1, 0));
      EXPECT_EQ(Out(0, c.oh - 1), Src(0, c.h - 1));
      EXPECT_EQ(Out(c.ow - 1, c.oh - 1), Src(c.w - 1, c.h - 1));
    }
    for (int y = 0; y < c.oh; ++y)
      for (int x = c.ow; x < nOutPitch; ++x) ASSERT_EQ(Out(x, y), 0xDEADBEEFu);
    // One colour over the whole picture is that colour at any size.
    std::fill(src.begin(), src.end(), 0xFF123456u);
    scaler.Scale(src.data(), c.w, c.h, nSrcPitch, out.data(), c.ow, c.oh, nOutPitch);
    for (int y = 0; y < c.oh; ++y)
      for (int x = 0; x < c.ow; ++x) ASSERT_EQ(Out(x, y), 0x123456u) << x << "," << y;
  }
}

}  // namespace
}  // namespace plat::gfx
