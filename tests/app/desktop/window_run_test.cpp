// The program in a window on the test's own X server: a start that cannot
// play the file it was given ends at once instead of leaving its window
// open until Escape, a window under a window manager comes back where it
// was left, at the size it was left at where the player may change it
// (elsewhere its size is not the player's to change), and a window of any
// size shows the picture across it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/window_pos.h"
#include "platform/clock/clock.h"
#include "platform/text/cp932.h"
#include "support/default_game.h"
#include "support/png_decode.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"
#include "tests/app/desktop/window_manager.h"
#include "tests/app/desktop/x_server.h"
#include "tests/app/desktop/x_windows.h"

extern cXServer g_XServer;

namespace {

// The bundled game's window title.
constexpr const char* kGameTitle = "Brimvale";

// The child runs in a real window: SDL's x11 driver on the test's display.
// In the sanitizer build the child's allocations are traced the slow, whole
// way: the GL driver that opens with the window keeps some memory until exit,
// and only a whole trace names the driver for the leak suppressions (a fast
// trace can stop short of it, at an unnamed frame).
std::vector<std::string> WindowEnv(const std::string& strRuntime) {
  std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + strRuntime, "SDL_VIDEODRIVER=x11",
                                  "SDL_AUDIODRIVER=dummy", "WAYLAND_DISPLAY", "NO_AT_BRIDGE=1"};
  if (const char* szAsan = std::getenv("ASAN_OPTIONS"))
    env.push_back(std::string("ASAN_OPTIONS=") + szAsan + ":fast_unwind_on_malloc=0");
  return env;
}

// Sets the one-digit value of a System.ini key in the project in dir.
void SetIniDigit(cTempFolder& dir, const std::string& strKey, int n) {
  std::string strIni = dir.Read("System.ini");
  const size_t nAt = strIni.find(strKey + "=");
  ASSERT_NE(nAt, std::string::npos) << strKey;
  strIni[nAt + strKey.size() + 1] = static_cast<char>('0' + n);
  dir.Write("System.ini", strIni);
}

// Closes the game's window with its close box and checks the size the run
// left in Window.dat, read from the file's own words: loading the file here
// would fit it to this process's desktop, which has no display.
void CloseAndExpectSavedSize(cXWindows& x, cXWindows::XID w, cChildProcess& run, cTempFolder& dir,
                             int nWidth, int nHeight) {
  x.PressCloseBox(w);
  const cProcessResult r = run.Wait(60);
  ASSERT_TRUE(r.bExited) << r.strErr;
  ASSERT_EQ(r.nExitCode, 0) << r.strErr;
  const std::string strSaved = dir.Read("user_data/Window.dat");
  ASSERT_EQ(strSaved.size(), 32u);
  int32_t aWords[8] = {};
  std::memcpy(aWords, strSaved.data(), sizeof aWords);
  EXPECT_EQ(aWords[4], nWidth);
  EXPECT_EQ(aWords[5], nHeight);
}

}  // namespace

TEST(WindowRun, AStartThatCannotPlayItsFileEndsAtOnceWithItsReason) {
  if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
  struct CASE {
    const char* szFile;
    std::string strLine;  // the line on standard error, UTF-8
  };
  const CASE cases[] = {
      {"missing.stg4_783",
       "brimvale: cannot open the stage or replay file to start with: "
       "「missing.stg4_783」の読み込みに失敗しました！"},
      {"notes.txt",
       "brimvale: cannot play notes.txt: it is neither a stage file (its name ending in .stg4_ "
       "and three digits) nor a replay file (.rpl4_)"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.szFile);
    cTempFolder dir;
    CopyDefaultGame(dir.Path());
    dir.Write("notes.txt", "not a stage\n");
    // Ended by the time limit, a run that waited in its window for Escape
    // would not have exited by itself.
    cProcessResult r = RunProcess({ProgramPath(), c.szFile}, WindowEnv(dir.Path()), dir.Path(), 30);
    ASSERT_TRUE(r.bExited) << r.strErr;
    EXPECT_EQ(r.nExitCode, 1);
    // Standard error speaks UTF-8.
    EXPECT_NE(r.strErr.find(plat::Cp932ToUtf8(c.strLine) + "\n"), std::string::npos) << r.strErr;
    EXPECT_NE(dir.Read("Report_Game.txt").find(c.szFile), std::string::npos);
  }
}

// The saved place is the frame's corner and is restored as the frame's
// corner: framed by a window manager, the window does not creep down by its
// title bar at every start.
TEST(WindowRun, AFramedWindowComesBackWhereItWasLeft) {
  if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
  cWindowManager wm;
  if (!wm.Start()) GTEST_SKIP() << wm.Why();
  cTempFolder dir;
  CopyDefaultGame(dir.Path());
  std::filesystem::create_directories(dir / "user_data");
  cWindowPosData placed;
  placed.Set(200, 150, 640, 480, 0);
  ASSERT_EQ(placed.Save(dir / "user_data/Window.dat"), 1);
  for (int nRun = 1; nRun <= 2; ++nRun) {
    SCOPED_TRACE(nRun);
    cProcessResult r =
        RunProcess({ProgramPath(), "--frames", "30"}, WindowEnv(dir.Path()), dir.Path(), 60);
    ASSERT_TRUE(r.bExited) << r.strErr;
    ASSERT_EQ(r.nExitCode, 0) << r.strErr;
    cWindowPosData saved;
    ASSERT_EQ(LoadWhole(saved, dir / "user_data/Window.dat"), 1);
    EXPECT_EQ(saved.m_nX, 200);
    EXPECT_EQ(saved.m_nY, 150);
  }
}

// A Direct3D window of mode 2, whose size the player may change, opens at
// the size it was left at and keeps the size the player gives it; a window
// of mode 1 opens at the game's own size whatever the file says.
TEST(WindowRun, AResizableWindowComesBackAtTheSizeItWasLeftAt) {
  if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
  cXWindows x;
  ASSERT_TRUE(x.IsOpen());
  struct CASE {
    int nWindowMode;
    int nOpenWidth, nOpenHeight;  // as it opens
    int nLeftWidth, nLeftHeight;  // as the player leaves it (0: as it opened)
  };
  const CASE cases[] = {{2, 900, 500, 800, 600}, {1, 640, 480, 0, 0}};
  for (const CASE& c : cases) {
    SCOPED_TRACE("WindowMode=" + std::to_string(c.nWindowMode));
    cTempFolder dir;
    CopyDefaultGame(dir.Path());
    SetIniDigit(dir, "WindowMode", c.nWindowMode);
    std::filesystem::create_directories(dir / "user_data");
    cWindowPosData placed;
    placed.Set(40, 30, 900, 500, 0);
    ASSERT_EQ(placed.Save(dir / "user_data/Window.dat"), 1);

    cChildProcess run({ProgramPath()}, WindowEnv(dir.Path()), dir.Path());
    const cXWindows::XID w = x.WaitShown(kGameTitle, [&run] { return !run.IsRunning(); });
    ASSERT_NE(w, 0u) << run.Wait(0).strErr;
    int nWidth = 0, nHeight = 0;
    ASSERT_TRUE(x.GetSize(w, nWidth, nHeight));
    EXPECT_EQ(nWidth, c.nOpenWidth);
    EXPECT_EQ(nHeight, c.nOpenHeight);
    if (c.nLeftWidth) x.Resize(w, c.nLeftWidth, c.nLeftHeight);
    CloseAndExpectSavedSize(x, w, run, dir, c.nLeftWidth ? c.nLeftWidth : c.nOpenWidth,
                            c.nLeftWidth ? c.nLeftHeight : c.nOpenHeight);
  }
}

// The window manager lets the player change a window's size only where the
// mode lets the picture be scaled to any size: a Direct3D window of mode 2.
// Asked for another size, a window of mode 1 and a DirectDraw window of
// either mode keep the game's own 640x480, and leave it saved so.
TEST(WindowRun, OnlyAResizableWindowTakesAnotherSize) {
  if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
  cWindowManager wm;
  if (!wm.Start()) GTEST_SKIP() << wm.Why();
  cXWindows x;
  ASSERT_TRUE(x.IsOpen());
  struct CASE {
    int nDirect3D, nWindowMode;
    int nWidth, nHeight;  // after 800x600 was asked for
  };
  const CASE cases[] = {{1, 2, 800, 600}, {1, 1, 640, 480}, {0, 2, 640, 480}};
  for (const CASE& c : cases) {
    SCOPED_TRACE("Direct3D=" + std::to_string(c.nDirect3D) +
                 " WindowMode=" + std::to_string(c.nWindowMode));
    cTempFolder dir;
    CopyDefaultGame(dir.Path());
    SetIniDigit(dir, "Direct3D", c.nDirect3D);
    SetIniDigit(dir, "WindowMode", c.nWindowMode);

    cChildProcess run({ProgramPath()}, WindowEnv(dir.Path()), dir.Path());
    const cXWindows::XID w = x.WaitShown(kGameTitle, [&run] { return !run.IsRunning(); });
    ASSERT_NE(w, 0u) << run.Wait(0).strErr;
    ASSERT_TRUE(x.WaitSize(w, 640, 480, 60000));
    x.Resize(w, 800, 600);
    // A size that comes comes at once; one that does not is given half a second.
    EXPECT_EQ(x.WaitSize(w, 800, 600, c.nWidth == 800 ? 60000 : 500), c.nWidth == 800);
    int nWidth = 0, nHeight = 0;
    ASSERT_TRUE(x.GetSize(w, nWidth, nHeight));
    EXPECT_EQ(nWidth, c.nWidth);
    EXPECT_EQ(nHeight, c.nHeight);
    CloseAndExpectSavedSize(x, w, run, dir, c.nWidth, c.nHeight);
  }
}

// A window the player gave another size shows the picture across its whole
// client area, whatever the new size's shape: no black bars at its edges,
// and the frame's corner pixels in its corners.
TEST(WindowRun, AResizedWindowShowsThePictureAcrossItsWholeClientArea) {
  if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
  cXWindows x;
  ASSERT_TRUE(x.IsOpen());
  struct CASE {
    int nWidth, nHeight;
  };
  for (const CASE& c : {CASE{960, 720}, CASE{1100, 500}}) {
    SCOPED_TRACE(testing::Message() << c.nWidth << "x" << c.nHeight);
    cTempFolder dir;
    CopyDefaultGame(dir.Path());
    SetIniDigit(dir, "Direct3D", 1);
    SetIniDigit(dir, "WindowMode", 2);
    cChildProcess run({ProgramPath(), "--screenshot", "shot.png"}, WindowEnv(dir.Path()),
                      dir.Path());
    const cXWindows::XID w = x.WaitShown(kGameTitle, [&run] { return !run.IsRunning(); });
    ASSERT_NE(w, 0u) << run.Wait(0).strErr;
    ASSERT_TRUE(x.WaitSize(w, 640, 480, 60000));
    // Wholly on the screen, where its pixels can be read.
    x.Move(w, 0, 0);
    x.Resize(w, c.nWidth, c.nHeight);
    ASSERT_TRUE(x.WaitSize(w, c.nWidth, c.nHeight, 60000));
    // The title fades in: its picture is read once two looks a moment
    // apart find it the same, with no black in any corner.
    std::vector<uint32_t> shown, before;
    int nWidth = 0, nHeight = 0;
    const auto Corners = [&](const std::vector<uint32_t>& px) {
      return std::vector<uint32_t>{px[0], px[size_t(c.nWidth) - 1],
                                   px[size_t(c.nHeight - 1) * size_t(c.nWidth)], px.back()};
    };
    bool bSettled = false;
    for (int i = 0; i < 300 && !bSettled; ++i) {
      plat::SleepMs(100);
      if (!x.GetPixels(w, nWidth, nHeight, shown) || nWidth != c.nWidth || nHeight != c.nHeight)
        continue;
      const std::vector<uint32_t> corners = Corners(shown);
      bSettled =
          corners == before && std::find(corners.begin(), corners.end(), 0u) == corners.end();
      before = corners;
    }
    ASSERT_TRUE(bSettled) << "the window's corners never showed the title";
    x.PressCloseBox(w);
    const cProcessResult r = run.Wait(60);
    ASSERT_TRUE(r.bExited) << r.strErr;
    ASSERT_EQ(r.nExitCode, 0) << r.strErr;
    const std::string strShot = dir.Read("shot.png");
    const pngtest::DECODED frame =
        pngtest::Decode(std::vector<uint8_t>(strShot.begin(), strShot.end()));
    ASSERT_EQ(frame.nWidth, 640);
    ASSERT_EQ(frame.nHeight, 480);
    const auto Frame = [&](int fx, int fy) { return frame.pixels[size_t(fy) * 640 + size_t(fx)]; };
    EXPECT_EQ(Corners(shown),
              (std::vector<uint32_t>{Frame(0, 0), Frame(639, 0), Frame(0, 479), Frame(639, 479)}));
    // No bar along any edge: the title has no black there.
    int nBlack = 0;
    for (int i = 0; i < c.nWidth; ++i)
      nBlack += (shown[size_t(i)] == 0) +
                (shown[size_t(c.nHeight - 1) * size_t(c.nWidth) + size_t(i)] == 0);
    for (int i = 0; i < c.nHeight; ++i)
      nBlack += (shown[size_t(i) * size_t(c.nWidth)] == 0) +
                (shown[size_t(i) * size_t(c.nWidth) + size_t(c.nWidth) - 1] == 0);
    EXPECT_EQ(nBlack, 0);
  }
}
