// A surface the game cannot go on without that cannot be made closes the
// program as a failed run: the status is marked before the close is
// posted, whichever part of the game asked for the surface.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/exit_status.h"
#include "base/program_state.h"
#include "draw/font.h"
#include "platform/gfx/fault_hooks.h"
#include "platform/msg/window.h"
#include "scenes/menu_surfaces.h"
#include "stage/objects/text_obj.h"
#include "support/draw_setup.h"

namespace {

using plat::gfx::eFaultPoint;
using plat::gfx::eGfxResult;

int TakeMainWindowCloses(plat::WndHandle hMain) {
  int n = 0;
  plat::MSG msg;
  while (plat::PeekMessage(msg, true)) n += msg.message == plat::WM_CLOSE && msg.hWnd == hMain;
  return n;
}

TEST(SurfaceFailures, ASurfaceThatCannotBeMadeEndsTheRunAsFailed) {
  const std::vector<eFaultPoint> kBothMemories = {eFaultPoint::CreateVideoImage,
                                                  eFaultPoint::CreateSystemImage};
  const struct {
    const char* szName;
    int bDirect3D;
    std::vector<eFaultPoint> points;  // each fails once
    std::function<void()> make;
  } cases[] = {
      // DirectDraw makes in system memory what video memory refused.
      {"a menu's surface", 0, kBothMemories,
       [] {
         EXPECT_EQ(CreateMenuSurface(16, 16, 1), nullptr);
         ReleaseMenuSurfaces();
       }},
      {"a text's surface", 0, kBothMemories,
       [] {
         cTextObj text;
         text.m_nWidth = text.m_nHeight = 16;
         text.NewSurface();
       }},
      {"a font's work surface", 0, kBothMemories,
       [] {
         Font font;
         font.Create("", 8, 16, 8, 16, 0, nullptr, 0, 0, nullptr, 0);
       }},
      {"a texture in system memory",
       1,
       {eFaultPoint::CreateSystemImage},
       [] {
         DDSURFACEDATA sd;
         EXPECT_FALSE(DDCreateSurface(&sd, 8, 8, 0, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
         DDReleaseSurface(&sd);
       }},
  };
  const plat::WndHandle hMain = plat::CreateWnd(
      [](plat::WndHandle, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; }, nullptr);
  g_hMainWnd = hMain;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    cHeadlessDrawing drawing(c.bDirect3D);
    ResetRunFailure();
    TakeMainWindowCloses(hMain);
    for (eFaultPoint point : c.points) plat::gfx::FailNext(point, eGfxResult::Fail, 1);
    c.make();
    EXPECT_TRUE(HasRunFailed());
    EXPECT_GE(TakeMainWindowCloses(hMain), 1);
  }
  ResetRunFailure();
  g_hMainWnd = nullptr;
  plat::DestroyWnd(hMain);
}

}  // namespace
