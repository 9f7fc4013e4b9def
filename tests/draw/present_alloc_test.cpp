// The frame's way to the window allocates nothing once it runs: the
// finished back buffer is converted straight into the frame store and read
// from there by the presenter, in every drawing mode.
#include <gtest/gtest.h>

#include <vector>

#include "base/frame_timing.h"
#include "draw/draw_context.h"
#include "platform/present/presenter.h"
#include "platform/present/presenter_service.h"
#include "support/counted_allocations.h"
#include "support/draw_setup.h"

namespace {

struct Mode {
  int bDirect3D;
  int nBpp;
};

class PresentPath : public ::testing::TestWithParam<Mode> {};

TEST_P(PresentPath, AFrameOnItsWayToTheWindowAllocatesNothing) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "allocations are the sanitizer's here";
#endif
  cHeadlessDrawing drawing(GetParam().bDirect3D, GetParam().nBpp);
  ASSERT_TRUE(drawing.Ok());
  const bool bSavedPaced = AreFramesPaced();
  SetFramesPaced(false);
  std::vector<uint32_t> shown;
  auto Frame = [&] {
    if (DDIsDirect3D())
      DDPresent(60, 0, 0);
    else
      DDFlipOrBltToScreen(0);
    // What the window's presenter does with it.
    plat::ShowNewFrame(
        [](const uint32_t* p, int w, int h, void* ctx) {
          auto& v = *static_cast<std::vector<uint32_t>*>(ctx);
          if (!v.empty()) v[0] = p[size_t(w) * size_t(h) - 1];
        },
        &shown);
  };
  shown.resize(1);
  Frame();
  Frame();
  counted_allocations::Start();
  for (int i = 0; i < 5; ++i) Frame();
  counted_allocations::Stop();
  SetFramesPaced(bSavedPaced);
  EXPECT_EQ(counted_allocations::g_nTaken.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, PresentPath,
                         ::testing::Values(Mode{1, 32}, Mode{1, 16}, Mode{0, 32}, Mode{0, 16},
                                           Mode{0, 8}));

}  // namespace
