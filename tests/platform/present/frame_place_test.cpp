// Where the frame goes in a window and on a full screen, and how points of
// the frame and of the area map to each other.
#include "platform/present/frame_place.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(FramePlace, AWindowIsCoveredAndAFullScreenFilledAtTheFramesShape) {
  struct CASE {
    int nAreaW, nAreaH, nFrameW, nFrameH;
    bool bFullScreen;
    FRAMEPLACE want;
  };
  const CASE cases[] = {
      {640, 480, 640, 480, false, {0, 0, 640, 480}},
      {1100, 500, 640, 480, false, {0, 0, 1100, 500}},  // stretched to the window's shape
      {300, 200, 640, 480, false, {0, 0, 300, 200}},    // and shrunk
      {1920, 1080, 640, 480, true, {240, 0, 1440, 1080}},
      {1280, 1024, 640, 480, true, {0, 32, 1280, 960}},
      {1024, 768, 640, 480, true, {0, 0, 1024, 768}},
      {1366, 768, 640, 480, true, {171, 0, 1024, 768}},
      {1000, 1000, 300, 200, true, {0, 166, 1000, 667}},
      {0, 480, 640, 480, false, {}},  // nothing to show it in
      {640, 480, 0, 0, true, {}},     // nothing to show
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nFrameW << "x" << c.nFrameH << " in " << c.nAreaW << "x"
                                    << c.nAreaH << (c.bFullScreen ? " full screen" : ""));
    EXPECT_EQ(PlaceFrame(c.nAreaW, c.nAreaH, c.nFrameW, c.nFrameH, c.bFullScreen), c.want);
  }
}

TEST(FramePlace, PointsMapThroughThePlace) {
  struct CASE {
    FRAMEPLACE place;
    int fx, fy;  // a point of the 640 x 480 frame
    int ax, ay;  // the first pixel of the area that shows it
  };
  const CASE cases[] = {
      {{0, 0, 640, 480}, 240, 220, 240, 220},
      {{0, 0, 1280, 960}, 240, 220, 480, 440},
      {{0, 0, 960, 720}, 240, 220, 360, 330},
      {{0, 0, 1100, 500}, 240, 220, 413, 230},  // 412.5 and 229.2: the pixels after
      {{240, 0, 1440, 1080}, 0, 0, 240, 0},
      {{240, 0, 1440, 1080}, 639, 479, 1678, 1078},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.fx << "," << c.fy << " in " << c.place.nWidth << "x" << c.place.nHeight);
    int x = c.fx, y = c.fy;
    FramePointToArea(c.place, 640, 480, x, y);
    EXPECT_EQ(x, c.ax);
    EXPECT_EQ(y, c.ay);
    // The area's pixel shows the frame's point it came from.
    AreaPointToFrame(c.place, 640, 480, x, y);
    EXPECT_EQ(x, c.fx);
    EXPECT_EQ(y, c.fy);
  }
  // A pixel on a bar beside the frame is outside it, on either side.
  int x = 239, y = 0;
  AreaPointToFrame(FRAMEPLACE{240, 0, 1440, 1080}, 640, 480, x, y);
  EXPECT_LT(x, 0);
  x = 1680;
  AreaPointToFrame(FRAMEPLACE{240, 0, 1440, 1080}, 640, 480, x, y);
  EXPECT_GE(x, 640);
}

}  // namespace
}  // namespace plat
