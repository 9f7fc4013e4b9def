// The program in a window on the test's own X server: a start that cannot
// play the file it was given ends at once instead of leaving its window
// open until Escape, a window under a window manager comes back where it
// was left, at the size it was left at where the player may change it
// (elsewhere its size is not the player's to change, and a resizable one
// goes no smaller than its smallest), a window of any size shows the picture
// across it, and a growing one never shows white.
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
#include "support/covered_colour.h"
#include "support/default_game.h"
#include "support/png_decode.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"
#include "tests/app/desktop/window_manager.h"
#include "tests/app/desktop/window_run_setup.h"
#include "tests/app/desktop/x_server.h"
#include "tests/app/desktop/x_windows.h"

extern cXServer g_XServer;

namespace {

// Closes the game's window with its close box and checks the size the run
// left in Window.dat, read from the file's own words: loading the file here
// would fit it to this process's desktop, which has no display.
void CloseAndExpectSavedSize(cXWindows& x, cWindowedGame& game, int nWidth, int nHeight) {
  const cProcessResult r = game.Close(x);
  ASSERT_TRUE(r.bExited) << r.strErr;
  ASSERT_EQ(r.nExitCode, 0) << r.strErr;
  const std::string strSaved = game.Dir().Read("user_data/Window.dat");
  ASSERT_EQ(strSaved.size(), 32u);
  int32_t aWords[8] = {};
  std::memcpy(aWords, strSaved.data(), sizeof aWords);
  EXPECT_EQ(aWords[4], nWidth);
  EXPECT_EQ(aWords[5], nHeight);
}

// A window's picture once the title has faded in: two looks a moment apart
// find it the same, with no black in any corner. False when it never does.
bool WaitSettledPicture(cXWindows& x, cXWindows::XID w, int nWidth, int nHeight,
                        std::vector<uint32_t>& shown) {
  std::vector<uint32_t> before;
  for (int i = 0; i < 300; ++i) {
    plat::SleepMs(100);
    int cx = 0, cy = 0;
    if (!x.GetPixels(w, cx, cy, shown) || cx != nWidth || cy != nHeight) continue;
    const bool bCornersLit = shown[0] != 0 && shown[size_t(nWidth) - 1] != 0 &&
                             shown[size_t(nHeight - 1) * size_t(nWidth)] != 0 && shown.back() != 0;
    if (bCornersLit && shown == before) return true;
    before = shown;
  }
  return false;
}

}  // namespace

TEST(WindowRun, AStartThatCannotPlayItsFileEndsAtOnceWithItsReason) {
  if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
  struct CASE {
    const char* szFile;
    std::string strLine;  // the line on standard error ('*': the project folder)
  };
  const CASE cases[] = {
      {"missing.stg4_783",
       "brimvale: cannot open the stage or replay file to start with (*/missing.stg4_783: No "
       "such file or directory): 「missing.stg4_783」の読み込みに失敗しました！"},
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
    cProcessResult r =
        RunProcess({ProgramPath(), c.szFile}, WindowEnv(dir.Path()), dir.Path(), kRunBound);
    ASSERT_TRUE(r.bExited) << r.strErr;
    EXPECT_EQ(r.nExitCode, 1);
    // Standard error speaks UTF-8; '*' is where the project is.
    std::string strLine = c.strLine;
    if (const size_t nStar = strLine.find('*'); nStar != std::string::npos)
      strLine.replace(nStar, 1, std::filesystem::canonical(dir.Path()).string());
    EXPECT_NE(r.strErr.find(plat::Cp932ToUtf8(strLine) + "\n"), std::string::npos) << r.strErr;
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
    cWindowedGame game(1, c.nWindowMode);
    std::filesystem::create_directories(game.Dir() / "user_data");
    cWindowPosData placed;
    placed.Set(40, 30, 900, 500, 0);
    ASSERT_EQ(placed.Save(game.Dir() / "user_data/Window.dat"), 1);
    const cXWindows::XID w = game.Start(x);
    ASSERT_NE(w, 0u) << game.Errors();
    int nWidth = 0, nHeight = 0;
    ASSERT_TRUE(x.GetSize(w, nWidth, nHeight));
    EXPECT_EQ(nWidth, c.nOpenWidth);
    EXPECT_EQ(nHeight, c.nOpenHeight);
    if (c.nLeftWidth) x.Resize(w, c.nLeftWidth, c.nLeftHeight);
    CloseAndExpectSavedSize(x, game, c.nLeftWidth ? c.nLeftWidth : c.nOpenWidth,
                            c.nLeftWidth ? c.nLeftHeight : c.nOpenHeight);
  }
}

// The window manager lets the player change a window's size only where the
// mode lets the picture be scaled to any size: a Direct3D window of mode 2,
// from a 100x100 client up, without a largest. Asked for another size, a
// window of mode 1 and a DirectDraw window of either mode keep the game's
// own 640x480, and leave it saved so.
TEST(WindowRun, OnlyAResizableWindowTakesAnotherSize) {
  if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
  cWindowManager wm;
  if (!wm.Start()) GTEST_SKIP() << wm.Why();
  cXWindows x;
  ASSERT_TRUE(x.IsOpen());
  struct CASE {
    int nDirect3D, nWindowMode;
    int nWidth, nHeight;                               // after 800x600 was asked for
    int nMinWidth, nMinHeight, nMaxWidth, nMaxHeight;  // the window's limits (0: none)
  };
  const CASE cases[] = {{1, 2, 800, 600, 100, 100, 0, 0},
                        {1, 1, 640, 480, 640, 480, 640, 480},
                        {0, 2, 640, 480, 640, 480, 640, 480}};
  for (const CASE& c : cases) {
    SCOPED_TRACE("Direct3D=" + std::to_string(c.nDirect3D) +
                 " WindowMode=" + std::to_string(c.nWindowMode));
    cWindowedGame game(c.nDirect3D, c.nWindowMode);
    const cXWindows::XID w = game.Start(x);
    ASSERT_NE(w, 0u) << game.Errors();
    ASSERT_TRUE(x.WaitSize(w, 640, 480, 60000));
    int anLimits[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(x.GetSizeLimits(w, anLimits[0], anLimits[1], anLimits[2], anLimits[3]));
    EXPECT_EQ(std::vector<int>(anLimits, anLimits + 4),
              (std::vector<int>{c.nMinWidth, c.nMinHeight, c.nMaxWidth, c.nMaxHeight}));
    // Asked for less than the smallest, a resizable window takes the smallest.
    if (c.nMinWidth < 640) {
      x.Resize(w, 50, 40);
      EXPECT_TRUE(x.WaitSize(w, c.nMinWidth, c.nMinHeight, 60000));
    }
    x.Resize(w, 800, 600);
    // A size that comes comes at once; one that does not is given half a second.
    EXPECT_EQ(x.WaitSize(w, 800, 600, c.nWidth == 800 ? 60000 : 500), c.nWidth == 800);
    int nWidth = 0, nHeight = 0;
    ASSERT_TRUE(x.GetSize(w, nWidth, nHeight));
    EXPECT_EQ(nWidth, c.nWidth);
    EXPECT_EQ(nHeight, c.nHeight);
    CloseAndExpectSavedSize(x, game, c.nWidth, c.nHeight);
  }
}

// A window the player gave another size shows the picture across its whole
// client area, whatever the new size's shape: larger, no black bars at its
// edges and the frame's corner pixels in its corners; smaller, every pixel
// the frame's pixels it covers, in proportion.
TEST(WindowRun, AResizedWindowShowsThePictureAcrossItsWholeClientArea) {
  if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
  cXWindows x;
  ASSERT_TRUE(x.IsOpen());
  struct CASE {
    int nWidth, nHeight;
  };
  for (const CASE& c : {CASE{960, 720}, CASE{1100, 500}, CASE{200, 150}}) {
    SCOPED_TRACE(testing::Message() << c.nWidth << "x" << c.nHeight);
    cWindowedGame game(1, 2);
    const cXWindows::XID w = game.Start(x, {"--screenshot", "shot.png"});
    ASSERT_NE(w, 0u) << game.Errors();
    ASSERT_TRUE(x.WaitSize(w, 640, 480, 60000));
    // Wholly on the screen, where its pixels can be read.
    x.Move(w, 0, 0);
    x.Resize(w, c.nWidth, c.nHeight);
    ASSERT_TRUE(x.WaitSize(w, c.nWidth, c.nHeight, 60000));
    // The title fades in: its picture is read once it has.
    std::vector<uint32_t> shown;
    ASSERT_TRUE(WaitSettledPicture(x, w, c.nWidth, c.nHeight, shown))
        << "the window's corners never showed the title";
    const cProcessResult r = game.Close(x);
    ASSERT_TRUE(r.bExited) << r.strErr;
    ASSERT_EQ(r.nExitCode, 0) << r.strErr;
    const std::string strShot = game.Dir().Read("shot.png");
    const pngtest::DECODED frame =
        pngtest::Decode(std::vector<uint8_t>(strShot.begin(), strShot.end()));
    ASSERT_EQ(frame.nWidth, 640);
    ASSERT_EQ(frame.nHeight, 480);
    const auto Shown = [&](int sx, int sy) {
      return shown[size_t(sy) * size_t(c.nWidth) + size_t(sx)];
    };
    if (c.nWidth < 640) {
      int nWrong = 0;
      for (int y = 0; y < c.nHeight; ++y)
        for (int sx = 0; sx < c.nWidth; ++sx)
          nWrong += CoveredColourOff(CoveredColour(frame.pixels.data(), 640, 480, 640, c.nWidth,
                                                   c.nHeight, sx, y),
                                     Shown(sx, y)) > 1;
      EXPECT_EQ(nWrong, 0);
      continue;
    }
    const auto Frame = [&](int fx, int fy) { return frame.pixels[size_t(fy) * 640 + size_t(fx)]; };
    EXPECT_EQ((std::vector<uint32_t>{Shown(0, 0), Shown(c.nWidth - 1, 0), Shown(0, c.nHeight - 1),
                                     Shown(c.nWidth - 1, c.nHeight - 1)}),
              (std::vector<uint32_t>{Frame(0, 0), Frame(639, 0), Frame(0, 479), Frame(639, 479)}));
    // No bar along any edge: the title has no black there.
    int nBlack = 0;
    for (int i = 0; i < c.nWidth; ++i)
      nBlack += (Shown(i, 0) == 0) + (Shown(i, c.nHeight - 1) == 0);
    for (int i = 0; i < c.nHeight; ++i)
      nBlack += (Shown(0, i) == 0) + (Shown(c.nWidth - 1, i) == 0);
    EXPECT_EQ(nBlack, 0);
  }
}

// Right after a window grows, the desktop shows it before the program has
// drawn the picture at its new size: the area it gains is black then, never
// the white (or the old picture) the desktop would otherwise leave there.
TEST(WindowRun, AGrowingWindowShowsNoWhite) {
  if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
  cWindowManager wm;
  if (!wm.Start()) GTEST_SKIP() << wm.Why();
  cXWindows x;
  ASSERT_TRUE(x.IsOpen());
  cWindowedGame game(1, 2);
  const cXWindows::XID w = game.Start(x);
  ASSERT_NE(w, 0u) << game.Errors();
  ASSERT_TRUE(x.WaitSize(w, 640, 480, 60000));
  x.Move(w, 0, 0);
  std::vector<uint32_t> picture;
  ASSERT_TRUE(WaitSettledPicture(x, w, 640, 480, picture)) << "the window never showed the title";
  constexpr uint32_t kWhite = 0xFFFFFF;
  ASSERT_EQ(std::count(picture.begin(), picture.end(), kWhite), 0) << "the title has white";
  struct CASE {
    int nWidth, nHeight;
  };
  for (const CASE& c : {CASE{1000, 750}, CASE{1200, 900}}) {
    SCOPED_TRACE(testing::Message() << c.nWidth << "x" << c.nHeight);
    x.Resize(w, c.nWidth, c.nHeight);
    // Looks as quick as they come, from the moment the window grows until
    // it shows the picture across its new size.
    int nWhite = 0;
    bool bScaled = false;
    for (int i = 0; i < 3000 && !bScaled; ++i) {
      std::vector<uint32_t> shown;
      int cx = 0, cy = 0;
      if (!x.GetPixels(w, cx, cy, shown)) continue;
      nWhite += std::count(shown.begin(), shown.end(), kWhite) != 0;
      bScaled = cx == c.nWidth && cy == c.nHeight && shown[0] == picture[0] &&
                shown.back() == picture.back();
    }
    EXPECT_TRUE(bScaled) << "the window never showed the picture at its new size";
    EXPECT_EQ(nWhite, 0) << "looks that found white";
  }
  const cProcessResult r = game.Close(x);
  ASSERT_TRUE(r.bExited) << r.strErr;
  EXPECT_EQ(r.nExitCode, 0) << r.strErr;
}
