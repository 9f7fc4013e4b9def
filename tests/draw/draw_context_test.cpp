// Set-up of both back ends, their failure rows, present, the virtual back
// buffer, release with the leak check, and boxes over a full-screen device.
#include "draw/draw_context.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/frame_timing.h"
#include "base/logs.h"
#include "draw/blit.h"
#include "draw/scene_batch.h"
#include "draw/surface_collections.h"
#include "draw/surfaces.h"
#include "draw_fixture.h"
#include "platform/clock/clock.h"
#include "platform/gfx/display_config.h"
#include "platform/gfx/fault_hooks.h"
#include "platform/present/presenter.h"
#include "platform/ui/message_box.h"
#include "support/vsync_presenter.h"

using namespace drawtest;
using plat::gfx::eFaultPoint;
using plat::gfx::eGfxResult;
using plat::gfx::ePixelFormat;

namespace {

// Fixture for tests that start a mode themselves: each begins on a reset platform, and ShutDown
// runs afterwards even when an assertion ends the test partway, so the next test never inherits a
// device.
class cSetUpTest : public testing::Test {
 protected:
  void SetUp() override { ResetPlatform(); }
  void TearDown() override { ShutDown(); }
};

// Reads the format from whichever back end built the back buffer: the Direct3D record when lpDT is
// set, otherwise the DirectDraw surface. Call it only while a mode is running, because one of the
// two records must be present.
ePixelFormat BackFormat() {
  if (BackBuffer.lpDT) return BackBuffer.lpDT->lpSurface->GetFormat();
  return BackBuffer.lpDDS->lpDDSurface->GetFormat();
}

}  // namespace

// Walks all six modes of kModes in turn, each on a reset platform and shut down before the next.
// For each it checks the back buffer's format, its 640 x 480 size and its name, and the channel
// layout in g_DD.SurfaceBits. The Direct3D rows also check the report lines and the context's
// starting state.
TEST(DrawSetUp, EveryModeOfTheMatrixStartsWithItsFormats) {
  struct ROW {
    DRAWMODE mode;
    ePixelFormat back;
    DDPIXELBITS bits;
    const char* szReport;  // the format line, Direct3D only
  };
  // Bits read as red, green, blue and alpha shifts, then red, green, blue and alpha maxima.
  // DirectDraw's R5G6B5 row puts red at shift 11 with max 31 and green at 5 with max 63. The
  // Direct3D rows for 16 bits both expect a 1-bit alpha at shift 15, even where the back buffer
  // reads R5G6B5.
  const ROW rows[] = {
      {kModes[0], ePixelFormat::P8, {}, nullptr},
      {kModes[1], ePixelFormat::R5G6B5, {11, 5, 0, 0, 31, 63, 31, 0}, nullptr},
      {kModes[2], ePixelFormat::X8R8G8B8, {16, 8, 0, 0, 255, 255, 255, 0}, nullptr},
      {kModes[3], ePixelFormat::A1R5G5B5, {10, 5, 0, 15, 31, 31, 31, 1}, "A1R5G5B5"},
      {kModes[4], ePixelFormat::R5G6B5, {10, 5, 0, 15, 31, 31, 31, 1}, "R5G6B5"},
      {kModes[5], ePixelFormat::X8R8G8B8, {16, 8, 0, 24, 255, 255, 255, 255}, "X8R8G8B8"},
  };
  for (const ROW& r : rows) {
    SCOPED_TRACE(r.mode.szName);
    ResetPlatform();
    ASSERT_TRUE(InitMode(r.mode));
    EXPECT_EQ(DDIsDirect3D(), r.mode.bDirect3D != 0);
    EXPECT_EQ(BackFormat(), r.back);
    EXPECT_STREQ(BackBuffer.szName, "BackBuffer");
    EXPECT_EQ(BackBuffer.nWidth, 640);
    EXPECT_EQ(BackBuffer.nHeight, 480);
    const DDPIXELBITS& b = g_DD.SurfaceBits;
    // Comparing two vectors rather than eight fields prints all eight values side by side when any
    // one differs.
    EXPECT_EQ(std::vector<int>({b.nRedShift, b.nGreenShift, b.nBlueShift, b.nAlphaShift, b.nRedMax,
                                b.nGreenMax, b.nBlueMax, b.nAlphaMax}),
              std::vector<int>({r.bits.nRedShift, r.bits.nGreenShift, r.bits.nBlueShift,
                                r.bits.nAlphaShift, r.bits.nRedMax, r.bits.nGreenMax,
                                r.bits.nBlueMax, r.bits.nAlphaMax}));
    // Only rows with a report name run these checks. The name is searched with a trailing newline,
    // so it must be the end of a line in the report.
    if (r.szReport) {
      const std::string strReport = ReportLog();
      EXPECT_NE(strReport.find("VSync : 0"), std::string::npos);
      EXPECT_NE(strReport.find("Device HAL-HARD"), std::string::npos);
      EXPECT_NE(strReport.find(std::string(r.szReport) + "\n"), std::string::npos);
      EXPECT_STREQ(VirBackBuffer.szName, "VirBackBuffer");
      EXPECT_STREQ(WorkSD.szName, "WorkSD");
      EXPECT_EQ(g_DD.lpDTCon->nSurfaceSerial, 3);  // 1 after set-up, then the two work targets
      EXPECT_EQ(g_DD.lpDTCon->dwBltColor, 0xFFFFFFFFu);
      EXPECT_EQ(g_DD.lpDTCon->nColorOp, 4);
      EXPECT_EQ(g_DD.lpDTCon->nAlphaOp, 2);
      EXPECT_EQ(TextureList.size(), 2u);
    }
    // Shut down inside the loop so the next row's ResetPlatform starts with no device alive.
    ShutDown();
  }
}

// Each failing step of a set-up: the fault, the mode, the line it leaves in
// the report log and the code name in the debug log.
TEST_F(cSetUpTest, FailingStepsLeaveTheirLines) {
  // nTimes is how many calls in a row the fault point fails, and bInitOk is whether set-up must
  // still succeed. A null string skips that log's check.
  struct ROW {
    DRAWMODE mode;
    eFaultPoint point;
    int nTimes;
    bool bInitOk;
    const char* szReport;
    const char* szDebug;
  };
  const DRAWMODE dd16 = kModes[1], dd8 = kModes[0], d3d = kModes[5];
  const DRAWMODE ddWin = {"DD32W", 0, 32, 1};
  // SetDisplayMode needs two failures: one failure alone is retried without the refresh rate and
  // succeeds, as the retry test below shows. The two CreateDeviceHardware rows differ: the first
  // falls back to HAL-SOFT and succeeds, while the second also has the software device fail.
  const ROW rows[] = {
      {dd16, eFaultPoint::CreateDirectDraw, 1, false, "DirectDrawCreateEx Err", "CREATEEX_ERR"},
      {dd16, eFaultPoint::SetCooperativeLevel, 1, false, "SetCooperativeLevel Err",
       "SETCOOPLEVEL_ERR"},
      {dd16, eFaultPoint::SetDisplayMode, 2, false, "SetDisplayMode Err", "SETDISPLAYMODE_ERR"},
      {dd16, eFaultPoint::CreatePrimary, 1, false, "Primary CreateSurface Err",
       "CREATESURFACE_ERR"},
      {dd16, eFaultPoint::GetAttachedSurface, 1, false, "GetAttachedSurface Err",
       "GETATTACHEDSURFACE_ERR"},
      {dd16, eFaultPoint::CreateSystemImage, 1, false, "CreateSurface System Err",
       "CREATESURFACE_ERR"},
      {dd16, eFaultPoint::CreatePalette, 1, false, "CreatePalette Err", "CREATEPALETTE_ERR"},
      {dd8, eFaultPoint::SetPalette, 1, false, "SetPalette Err", "SETPALETTE_ERR"},
      {ddWin, eFaultPoint::CreateClipper, 1, false, "CreateClipper Err", "CLIPPER_ERR"},
      {ddWin, eFaultPoint::SetClipperHwnd, 1, false, "SetHWnd Err", "SETHWND_ERR"},
      {ddWin, eFaultPoint::SetClipper, 1, false, "SetClipper Err", "SETCLIPPER_ERR"},
      {ddWin, eFaultPoint::CreateVideoImage, 1, true, nullptr,
       nullptr},  // back buffer moves to system memory
      {d3d, eFaultPoint::CreateD3D, 1, false, "ビデオカードがDirectX9をサポートしていません！",
       nullptr},
      {d3d, eFaultPoint::CreateDeviceHardware, 1, true, "Device HAL-SOFT", nullptr},
      {d3d, eFaultPoint::CreateDeviceHardware, 1, false, nullptr, "CreateDevice Err"},
      {d3d, eFaultPoint::GetDeviceCaps, 1, true, nullptr, "GetDeviceCaps Err"},
      {d3d, eFaultPoint::CreateVertexBuffer, 1, false, "Back CreateVertexBuffer Err 80004005",
       nullptr},
  };
  int nRow = 0;
  for (const ROW& r : rows) {
    SCOPED_TRACE(testing::Message() << "row " << nRow++);
    ResetPlatform();
    plat::gfx::FailNext(r.point, eGfxResult::Fail, r.nTimes);
    // Picks out the one row whose set-up must fail at device creation by its debug text, and adds
    // a software-device failure. A hardware failure alone falls back, as the HAL-SOFT row expects.
    if (!r.bInitOk && !r.szReport && r.szDebug && std::string(r.szDebug) == "CreateDevice Err")
      plat::gfx::FailNext(eFaultPoint::CreateDeviceSoftware, eGfxResult::Fail, 1);
    EXPECT_EQ(InitMode(r.mode), r.bInitOk);
    if (r.szReport) {
      // Streaming the whole log after a failed find shows what was written instead of the expected
      // line.
      EXPECT_NE(ReportLog().find(r.szReport), std::string::npos) << ReportLog();
    }
    if (r.szDebug) {
      EXPECT_NE(DebugLogText().find(r.szDebug), std::string::npos) << DebugLogText();
    }
    ShutDown();
  }
}

// A single failed mode change is retried without the rate, so set-up succeeds and no error line
// reaches the report.
TEST_F(cSetUpTest, RefreshRateRequestFailingIsRetriedWithoutRate) {
  plat::gfx::FailNext(eFaultPoint::SetDisplayMode, eGfxResult::Fail, 1);
  EXPECT_TRUE(DDInit(0, nullptr, 640, 480, 16, 1, 0, 1, 60, 1, nullptr, nullptr, 0, 0));
  EXPECT_EQ(ReportLog().find("SetDisplayMode Err"), std::string::npos);
}

TEST_F(cSetUpTest, Direct3DRefusesOtherDepthsAndOldDriversAndFallsBack) {
  // A 24-bit depth is refused without writing any line containing the searched text. The
  // old-driver case below does write one.
  EXPECT_FALSE(DDInit(1, nullptr, 640, 480, 24, 0, 1, 1, 60, 0, nullptr, nullptr, 0, 0));
  EXPECT_EQ(ReportLog().find("サポート"), std::string::npos);
  // The record of the failed set-up stays until the release; nothing draws.
  EXPECT_TRUE(DDIsDirect3D());
  // Calls on the failed set-up's record are accepted without a crash. Present reports failure with
  // 0, the same value a lost device gives.
  DDFillRect(&BackBuffer, 0, 0, 4, 4, 1);
  EXPECT_EQ(DDPresent(60, 0, 0), 0);
  // Start-up's single fall-back: release, then DirectDraw runs on its own.
  DDReleaseAll();
  EXPECT_FALSE(DDIsDirect3D());
  EXPECT_TRUE(DDInit(0, nullptr, 640, 480, 32, 0, 0, 1, 60, 0, nullptr, nullptr, 0, 0));
  EXPECT_FALSE(DDIsDirect3D());
  // After the fall-back, DirectDraw's own object exists, so the second start is a real DirectDraw
  // mode.
  EXPECT_TRUE(g_DD.lpDD != nullptr);
  ShutDown();

  ResetPlatform();
  plat::gfx::GFXDISPLAYCONFIG display;
  // The display reports driver level 8, and the refusal line must end with that same number.
  display.nDriverLevel = 8;
  plat::gfx::SetDisplayConfig(display);
  EXPECT_FALSE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, nullptr, nullptr, 0, 0));
  EXPECT_NE(ReportLog().find("ビデオカードのドライバがDirectX9をサポートしていません！ 8"),
            std::string::npos);
}

TEST_F(cSetUpTest, WindowedVSyncOnA75HzDisplayFallsBackToImmediate) {
  plat::gfx::GFXDISPLAYCONFIG display;
  display.nRefreshRate = 75;
  plat::gfx::SetDisplayConfig(display);
  ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 1, 1, 1, 60, 1, nullptr, nullptr, 0, 0));
  const std::string strReport = ReportLog();
  // The refresh-rate line must be in the report, and the warning must appear after it.
  const size_t nRate = strReport.find("RefreshRate : 75");
  ASSERT_NE(nRate, std::string::npos);
  EXPECT_GT(strReport.find("リフレッシュレートの変更に失敗しました！垂直同期が無効になります！"),
            nRate);
  // The fall-back shows in two places: vsync is cleared in g_DD, and the present parameters switch
  // to immediate.
  EXPECT_EQ(g_DD.nVSync, 0);
  EXPECT_EQ(g_DD.lpDTCon->PresentParams.bIntervalImmediate, 1);
}

TEST_F(cSetUpTest, SecondDirectDrawInitKeepsItsNewContext) {
  ASSERT_TRUE(DDInit(0, nullptr, 640, 480, 16, 0, 0, 1, 60, 0, nullptr, nullptr, 0, 0));
  // Starting DirectDraw over a running DirectDraw start must leave a context and a back buffer in
  // place, not nulls.
  ASSERT_TRUE(DDInit(0, nullptr, 640, 480, 16, 0, 0, 1, 60, 0, nullptr, nullptr, 0, 0));
  EXPECT_TRUE(g_DD.lpDDCon != nullptr);
  EXPECT_TRUE(BackBuffer.lpDDS != nullptr);
}

// A new start lets the old context's surfaces go through the tables the
// old start was given; a release forgets its tables, so nothing looks for
// pictures to load into a drawing that is gone.
TEST_F(cSetUpTest, AStartReleasesThroughTheOldTablesAndAReleaseForgetsItsTables) {
  DDSURFACEDATA oldTable[3], newTable[3];
  DDIMAGEDATA oldImages[3], newImages[3];
  // The first start registers oldTable and oldImages. The surface in oldTable[1] is then let go
  // through that table by the second start, which is why its lpDDS reads null.
  ASSERT_TRUE(DDInit(0, nullptr, 640, 480, 16, 0, 0, 1, 60, 0, oldTable, oldImages, 3, 0));
  ASSERT_TRUE(DDCreateSurface(&oldTable[1], 8, 8, 0, 0, 0, 0, 0));
  ASSERT_TRUE(DDInit(0, nullptr, 640, 480, 16, 0, 0, 1, 60, 0, newTable, newImages, 3, 0));
  EXPECT_TRUE(oldTable[1].lpDDS == nullptr);
  EXPECT_EQ(g_DD.lpSDTable, newTable);
  EXPECT_EQ(g_DD.lpImageTable, newImages);
  EXPECT_EQ(g_DD.nSurfaceNum, 3);

  DDReleaseAll();
  EXPECT_TRUE(g_DD.lpSDTable == nullptr);
  EXPECT_TRUE(g_DD.lpImageTable == nullptr);
  EXPECT_EQ(g_DD.nSurfaceNum, 0);
  // Entry 1 lies inside the three-entry table, so the load's failure comes from the forgotten
  // tables and not from the index.
  const int kEntries[] = {1};
  EXPECT_FALSE(DDLoadSurfaces(newTable, kEntries, 1));
  EXPECT_TRUE(newTable[1].lpDDS == nullptr);
}

namespace {

// Keeps how many boxes were requested, and the text, caption and type of the latest one.
struct BOXCALL {
  int nCount = 0;
  std::string strText, strCaption;
  uint32_t uType = 0;
};
BOXCALL g_Box;

// Counts each call and keeps its arguments. It returns 1, the value DDMesBox is expected to pass
// back when a box is shown.
int RecordBox(plat::WndHandle, const std::string& text, const std::string& caption, uint32_t type) {
  ++g_Box.nCount;
  g_Box.strText = text;
  g_Box.strCaption = caption;
  g_Box.uType = type;
  return 1;
}

class cBoxTest : public cSetUpTest {
 protected:
  void SetUp() override {
    cSetUpTest::SetUp();
    g_Box = BOXCALL{};
    g_DD.pfnMessageBox = &RecordBox;
  }
  // Base tear-down runs first, so boxes raised by ShutDown's release are still recorded. The
  // platform's box is put back only after that.
  void TearDown() override {
    cSetUpTest::TearDown();
    g_DD.pfnMessageBox = &plat::MessageBox;
  }
};

}  // namespace

TEST_F(cBoxTest, ReleaseWithAForgottenSurfaceIsReportedAndDirectDrawShowsTheLeakBox) {
  for (const DRAWMODE& mode : kModes) {
    SCOPED_TRACE(mode.szName);
    g_Box = BOXCALL{};
    ResetPlatform();
    ASSERT_TRUE(InitMode(mode));
    DDSURFACEDATA kept[2];
    ASSERT_TRUE(DDCreateSurface(&kept[0], 8, 8, 0, 0, 0, 0, 0));
    ASSERT_TRUE(DDCreateSurface(&kept[1], 8, 8, 0, 1, 1, 0, 0));
    DDReleaseAll();
    // In Direct3D a video-memory surface is a texture and a system-memory
    // copy of it: three images.
    const std::string strLine = mode.bDirect3D ? "\nSurface Leak : 3\n" : "\nSurface Leak : 2\n";
    EXPECT_NE(ReportLog().find(strLine), std::string::npos) << ReportLog();
    if (mode.bDirect3D) {
      EXPECT_EQ(g_Box.nCount, 0);
    } else {
      EXPECT_EQ(g_Box.nCount, 1);
      EXPECT_EQ(g_Box.strText, "解放漏れがあります");
      EXPECT_EQ(g_Box.strCaption, "DirectDraw");
      EXPECT_EQ(g_Box.uType, 0x10u);
    }
    EXPECT_TRUE(g_DD.lpDD == nullptr && g_DD.lpDevice == nullptr);
    DDReleaseSurface(&kept[0]);
    DDReleaseSurface(&kept[1]);

    // Everything released by its owner: neither line nor box.
    g_Box = BOXCALL{};
    ResetPlatform();
    ASSERT_TRUE(InitMode(mode));
    DDSURFACEDATA table[3];
    // Handing the table to g_DD by hand makes table[1] the release's to free. DDReleaseAll frees
    // it through the table, clears both pointers, and counts no leak.
    g_DD.lpSDTable = table;
    g_DD.nSurfaceNum = 3;
    ASSERT_TRUE(DDCreateSurface(&table[1], 8, 8, 0, 0, 0, 0, 0));
    DDReleaseAll();
    EXPECT_EQ(g_Box.nCount, 0);
    EXPECT_EQ(ReportLog().find("Surface Leak"), std::string::npos) << ReportLog();
    EXPECT_TRUE(table[1].lpDDS == nullptr && table[1].lpDT == nullptr);
  }
}

// Pixels that several records share go with the last of them: those
// records all released leave nothing to report, and one forgotten is
// reported as the one picture it keeps.
TEST_F(cBoxTest, SharedPixelsGoWithTheirLastRecordAndAForgottenOneIsReported) {
  // One 32-bit mode per back end, each run with the second record released and with it forgotten.
  // Releasing first keeps the pixels, because second still holds them.
  for (const DRAWMODE& mode : {kModes[2], kModes[5]}) {
    for (const bool bForget : {false, true}) {
      SCOPED_TRACE(testing::Message() << mode.szName << (bForget ? " forgotten" : " released"));
      g_Box = BOXCALL{};
      ResetPlatform();
      ASSERT_TRUE(InitMode(mode));
      const std::string strPath = WriteBmp("shared.bmp", SolidBmp(8, 8, 0x123456));
      DDSURFACEDATA first, second;
      // In system memory: one image in either mode.
      ASSERT_EQ(DDCreateSurfaceFromFile(&first, strPath.c_str(), 1, mode.nBpp, 1,
                                        DTMEMORYTYPE_SYSTEM, nullptr, 0, 0, 0, 0),
                0);
      ASSERT_TRUE(DDShareSurfacePixels(&second, &first));
      DDReleaseSurface(&first);
      if (!bForget) DDReleaseSurface(&second);
      DDReleaseAll();
      if (bForget) {
        // The forgotten record keeps exactly one picture, so the count is 1 in either mode, with
        // the box shown only under DirectDraw.
        EXPECT_NE(ReportLog().find("\nSurface Leak : 1\n"), std::string::npos) << ReportLog();
      } else {
        EXPECT_EQ(ReportLog().find("Surface Leak"), std::string::npos) << ReportLog();
      }
      EXPECT_EQ(g_Box.nCount, bForget && !mode.bDirect3D ? 1 : 0);
      DDReleaseSurface(&second);
    }
  }
}

// A Direct3D release must leave neither mode set: no device, an empty texture list, a cleared
// back-buffer record and no leak box.
TEST_F(cBoxTest, Direct3DReleaseLeavesNeitherMode) {
  ASSERT_TRUE(InitMode(kModes[5]));
  DDReleaseAll();
  EXPECT_FALSE(DDIsDirect3D());
  EXPECT_TRUE(g_DD.lpDevice == nullptr);
  EXPECT_TRUE(TextureList.empty());
  EXPECT_TRUE(BackBuffer.lpDT == nullptr);
  EXPECT_EQ(g_Box.nCount, 0);
}

TEST_F(cBoxTest, MessageBoxOverTheScreen) {
  // Windowed: the box shows at once.
  ASSERT_TRUE(InitMode(kModes[3]));
  EXPECT_EQ(DDMesBox("text", "caption", 0), 1);
  EXPECT_EQ(g_Box.nCount, 1);
  ShutDown();

  // Full screen whose dialog mode cannot be entered: no box, the debug line.
  ResetPlatform();
  ASSERT_TRUE(InitMode(kModes[4]));
  // The fault fires once, so the first box fails while the count stays at 1 and two debug lines
  // are written. The next call succeeds.
  plat::gfx::FailNext(eFaultPoint::SetDialogBoxMode, eGfxResult::Fail, 1);
  EXPECT_EQ(DDMesBox("text", "caption", 0), 0);
  EXPECT_EQ(g_Box.nCount, 1);
  const std::string strDebug = DebugLogText();
  EXPECT_NE(strDebug.find("D3D_OK != lpDevice->SetDialogBoxMode(TRUE)"), std::string::npos);
  EXPECT_NE(strDebug.find("DDMesBox 失敗! text, caption"), std::string::npos);
  EXPECT_EQ(DDMesBox("again", "caption", 0), 1);
  EXPECT_EQ(g_Box.nCount, 2);
  ShutDown();

  ResetPlatform();
  ASSERT_TRUE(InitMode(kModes[1]));
  plat::gfx::FailNext(eFaultPoint::FlipToGdiSurface, eGfxResult::Fail, 1);
  // Failing the flip to the GDI surface once makes DDDialogMode return 0. The repeat call finds no
  // fault and returns 1.
  EXPECT_EQ(DDDialogMode(1), 0);
  EXPECT_EQ(DDDialogMode(1), 1);
}

TEST_F(cSetUpTest, PresentEndsTheFrameAndReportsALostDevice) {
  ASSERT_TRUE(InitMode(kModes[1]));
  EXPECT_EQ(DDPresent(60, 0, 0), 1);  // DirectDraw: the frame driver flips
  // The flip hands the finished frame to the presenter.
  DDFillRect(&BackBuffer, 0, 0, 640, 480, 0);
  DDFlipOrBltToScreen(1);
  const std::string strPng = TempDir() + "/frame.png";
  // The saved image exists only if the flip handed a frame to the presenter.
  EXPECT_TRUE(plat::SaveLastFramePng(strPng));
  EXPECT_TRUE(std::filesystem::exists(strPng));
  ShutDown();

  ResetPlatform();
  ASSERT_TRUE(InitMode(kModes[5]));
  DDFillRect(&BackBuffer, 0, 0, 4, 4, 1);
  // A fill opens a scene on its own, and present closes it, so bInScene reads 1 and then 0.
  EXPECT_EQ(g_DD.lpDTCon->bInScene, 1);
  EXPECT_EQ(DDPresent(60, 0, 0), 1);
  EXPECT_EQ(g_DD.lpDTCon->bInScene, 0);
  g_DD.lpDevice->LoseDevice(false);
  EXPECT_EQ(DDPresent(60, 0, 0), 0);
}

// At 2 frames a second the gap is 500 ms. Starting at 1000, the first call passes and a second at
// 1000 is held. At 1499 it is still held, and at 1500 it passes. With no Direct3D device, or under
// DirectDraw, every call passes.
TEST_F(cSetUpTest, Direct3DPresentsArePacedByTheDisplayOrElseByTheTimer) {
  // Two frames a second: the second waits half a second. The clock is set
  // by hand, so no stall of the machine between the two lets it through.
  plat::SetTestClock(1000);
  ResetFrameTiming();
  ASSERT_TRUE(InitMode(kModes[5]));
  EXPECT_TRUE(PaceFrameD3D(2));
  EXPECT_FALSE(PaceFrameD3D(2));
  plat::AdvanceTestClock(499);
  EXPECT_FALSE(PaceFrameD3D(2));
  plat::AdvanceTestClock(1);
  EXPECT_TRUE(PaceFrameD3D(2));
  plat::UseRealClock();
  ShutDown();
  // Without a Direct3D device nothing is held there.
  EXPECT_TRUE(PaceFrameD3D(2));
  EXPECT_TRUE(PaceFrameD3D(2));
  ResetPlatform();
  ASSERT_TRUE(InitMode(kModes[1]));
  EXPECT_TRUE(PaceFrameD3D(2));
  EXPECT_TRUE(PaceFrameD3D(2));
  ShutDown();

  // Vertical sync goes to a window that can wait for the display, for a
  // 60 Hz display only (the display is never switched to another rate).
  cVSyncPresenterInstalled installed;
  struct ROW {
    const char* szName;
    int bWindow, nVSync, nHz;
    bool bByDisplay;
  };
  const ROW rows[] = {{"window, vsync, 60 Hz", 1, 1, 60, true},
                      {"window, no vsync", 1, 0, 60, false},
                      {"window, vsync, 75 Hz", 1, 1, 75, false},
                      {"full screen, vsync, 60 Hz", 0, 1, 60, true},
                      {"full screen, vsync, 120 Hz", 0, 1, 120, false}};
  for (const ROW& r : rows) {
    SCOPED_TRACE(r.szName);
    ResetPlatform();
    plat::gfx::GFXDISPLAYCONFIG display;
    display.nRefreshRate = r.nHz;
    plat::gfx::SetDisplayConfig(display);
    ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, r.nVSync, r.bWindow, 1, 60, r.nVSync, nullptr,
                       nullptr, 0, 0));
    EXPECT_EQ(plat::IsPresentVSyncOn(), r.bByDisplay);
    EXPECT_EQ(installed.Presenter().m_bVSync, r.bByDisplay);
    ShutDown();
    // Shutting down turns the presenter's vsync off in every row, so no row's setting leaks into
    // the next.
    EXPECT_FALSE(installed.Presenter().m_bVSync);
  }
}
