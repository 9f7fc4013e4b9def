// The name box over the game on the test's own X server with a window
// manager, in both drawing modes, in full screen and in a window: the game's
// window stays as it is while the box is open (full screen stays full
// screen), the box opens above it at the picture's point, the pointer goes
// onto the box, and once the name is typed play goes on as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "tests/app/desktop/window_manager.h"
#include "tests/app/desktop/window_run_setup.h"
#include "tests/app/desktop/x_server.h"
#include "tests/app/desktop/x_windows.h"

extern cXServer g_XServer;

namespace {

// Presses a key for one frame.
std::string Tap(int nFrame, const char* szKey) {
  return std::to_string(nFrame) + " +" + szKey + "\n" + std::to_string(nFrame + 1) + " -" + szKey +
         "\n";
}

// From the title to the options (its sixth entry), then down to the name
// row. The row is chosen late, so that a window the test resizes has its
// new size by then.
std::string ToNameBox(int nNameFrame) {
  std::string s;
  for (int i = 0; i < 5; ++i) s += Tap(40 + 2 * i, "Down");
  s += Tap(52, "Z");
  for (int i = 0; i < 4; ++i) s += Tap(120 + 4 * i, "Down");
  return s + Tap(nNameFrame, "Z");
}

// A window shown over the middle of the game's client area (within a
// window manager's frame of it), stacked above the game's window.
void ExpectAboveTheMiddleOf(cXWindows& x, cXWindows::XID w, cXWindows::XID game) {
  constexpr int kFrame = 32;
  int nGameX = 0, nGameY = 0, nGameWidth = 0, nGameHeight = 0;
  int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
  ASSERT_TRUE(x.GetScreenPosition(game, nGameX, nGameY));
  ASSERT_TRUE(x.GetSize(game, nGameWidth, nGameHeight));
  ASSERT_TRUE(x.GetScreenPosition(w, nX, nY));
  ASSERT_TRUE(x.GetSize(w, nWidth, nHeight));
  EXPECT_NEAR(nX + nWidth / 2, nGameX + nGameWidth / 2, kFrame);
  EXPECT_NEAR(nY + nHeight / 2, nGameY + nGameHeight / 2, kFrame);
  EXPECT_TRUE(x.IsStackedAbove(w, game));
}

// The tests' X server with a window manager: dialogs are placed and
// stacked by it.
class DialogOverGame : public testing::Test {
 protected:
  void SetUp() override {
    if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
    if (!m_WindowManager.Start()) GTEST_SKIP() << m_WindowManager.Why();
    ASSERT_TRUE(m_X.IsOpen());
  }
  cWindowManager m_WindowManager;
  cXWindows m_X;
};

}  // namespace

TEST_F(DialogOverGame, TheNameBoxOpensAboveThePictureAtItsPointAndLeavesTheWindowAsItWas) {
  cXWindows& x = m_X;
  int nScreenWidth = 0, nScreenHeight = 0;
  x.GetScreenSize(nScreenWidth, nScreenHeight);
  ASSERT_EQ(nScreenWidth, 1280);
  ASSERT_EQ(nScreenHeight, 1024);
  struct CASE {
    const char* szName;
    int nDirect3D, nWindowMode;
    int nWidth, nHeight;  // the client area: the screen, or the window as the test leaves it
    int nBoxX, nBoxY;     // the point (240, 220) of the picture in the client area
  };
  const CASE cases[] = {
      // The picture 1280 x 960 in the middle of the screen.
      {"Direct3D full screen", 1, 0, 1280, 1024, 480, 472},
      {"DirectDraw full screen", 0, 0, 1280, 1024, 480, 472},
      {"Direct3D window resized", 1, 2, 960, 720, 360, 330},
      {"DirectDraw window", 0, 1, 640, 480, 240, 220},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.szName);
    cWindowedGame run(c.nDirect3D, c.nWindowMode);
    run.Dir().Write("name.keys", ToNameBox(150));
    const cXWindows::XID game = run.Start(x, {"--keys", "name.keys"});
    ASSERT_NE(game, 0u) << run.Errors();
    if (c.nWindowMode == 2) x.Resize(game, c.nWidth, c.nHeight);
    ASSERT_TRUE(x.WaitSize(game, c.nWidth, c.nHeight, 60000));

    const cXWindows::XID box =
        x.WaitShownOf(run.Run().Pid(), game, [&run] { return !run.IsRunning(); });
    ASSERT_NE(box, 0u) << run.Errors();
    int nGameX = 0, nGameY = 0, nWidth = 0, nHeight = 0;
    ASSERT_TRUE(x.GetScreenPosition(game, nGameX, nGameY));
    ASSERT_TRUE(x.GetSize(game, nWidth, nHeight));
    EXPECT_EQ(nWidth, c.nWidth);
    EXPECT_EQ(nHeight, c.nHeight);
    if (c.nWindowMode == 0) {
      EXPECT_EQ(nGameX, 0);
      EXPECT_EQ(nGameY, 0);
    }
    int nBoxX = 0, nBoxY = 0;
    ASSERT_TRUE(x.GetScreenPosition(box, nBoxX, nBoxY));
    EXPECT_EQ(nBoxX, nGameX + c.nBoxX);
    EXPECT_EQ(nBoxY, nGameY + c.nBoxY);
    int nPointerX = 0, nPointerY = 0;
    ASSERT_TRUE(x.GetPointer(nPointerX, nPointerY));
    EXPECT_EQ(nPointerX, nBoxX + 80);
    EXPECT_EQ(nPointerY, nBoxY + 65);
    EXPECT_TRUE(x.IsStackedAbove(box, game));

    // The box has the keys: the name typed over the offered one, and Enter.
    for (const char* szKey : {"x", "y", "z", "Return"}) x.PressKey(szKey);
    ASSERT_TRUE(x.WaitHidden(box));
    std::string strOthers;
    EXPECT_TRUE(x.WaitOnlyShown({game}, strOthers)) << "still shown: " << strOthers;
    // Play goes on in the window as it was: button 2 leaves the options,
    // which saves them.
    int nAfterX = 0, nAfterY = 0, nAfterWidth = 0, nAfterHeight = 0;
    ASSERT_TRUE(x.GetScreenPosition(game, nAfterX, nAfterY));
    ASSERT_TRUE(x.GetSize(game, nAfterWidth, nAfterHeight));
    EXPECT_EQ(nAfterX, nGameX);
    EXPECT_EQ(nAfterY, nGameY);
    EXPECT_EQ(nAfterWidth, c.nWidth);
    EXPECT_EQ(nAfterHeight, c.nHeight);
    bool bSaved = false;
    for (int i = 0; i < 120 && !bSaved && run.IsRunning(); ++i) {
      x.PressKey("x", 100);
      plat::SleepMs(400);
      bSaved = run.Dir().Has("user_data/Option.dat") &&
               run.Dir().Read("user_data/Option.dat").find("xyz") != std::string::npos;
    }
    EXPECT_TRUE(bSaved) << "the options were not left with the typed name; the report log:\n"
                        << (run.Dir().Has("Report_Game.txt") ? run.Dir().Read("Report_Game.txt")
                                                             : std::string("(none)"));
    const cProcessResult r = run.Close(x);
    ASSERT_TRUE(r.bExited) << r.strErr;
    EXPECT_EQ(r.nExitCode, 0) << r.strErr;
  }
}

// A file chooser opens above the game, over the middle of its window, and
// the game's window stays as it was: full screen stays full screen.
TEST_F(DialogOverGame, AChooserOpensAboveTheMiddleOfTheGame) {
  cXWindows& x = m_X;
  struct CASE {
    const char* szName;
    int nDirect3D, nWindowMode;
    int nWidth, nHeight;  // the game's client area
  };
  // Full screen in one drawing mode, the name box covers both.
  const CASE cases[] = {{"DirectDraw full screen", 0, 0, 1280, 1024}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.szName);
    cWindowedGame run(c.nDirect3D, c.nWindowMode);
    // The title's fourth entry, free play, asks for a stage file.
    run.Dir().Write("free.keys",
                    Tap(40, "Down") + Tap(42, "Down") + Tap(44, "Down") + Tap(48, "Z"));
    const cXWindows::XID game = run.Start(x, {"--keys", "free.keys"});
    ASSERT_NE(game, 0u) << run.Errors();
    const cXWindows::XID chooser =
        x.WaitShown("Load stage file", [&run] { return !run.IsRunning(); });
    ASSERT_NE(chooser, 0u) << run.Errors();
    int nWidth = 0, nHeight = 0;
    ASSERT_TRUE(x.GetSize(game, nWidth, nHeight));
    EXPECT_EQ(nWidth, c.nWidth);
    EXPECT_EQ(nHeight, c.nHeight);
    ExpectAboveTheMiddleOf(x, chooser, game);
    // Cancelled, the title comes back in the window as it was.
    x.PressCloseBox(chooser);
    ASSERT_TRUE(x.WaitHidden(chooser));
    std::string strOthers;
    EXPECT_TRUE(x.WaitOnlyShown({game}, strOthers)) << "still shown: " << strOthers;
    ASSERT_TRUE(x.GetSize(game, nWidth, nHeight));
    EXPECT_EQ(nWidth, c.nWidth);
    EXPECT_EQ(nHeight, c.nHeight);
    const cProcessResult r = run.Close(x);
    ASSERT_TRUE(r.bExited) << r.strErr;
    EXPECT_EQ(r.nExitCode, 0) << r.strErr;
  }
}

// An error box in full screen (the title's picture is missing) opens above
// the game, over the middle of the screen, in both drawing modes; the game
// stays in full screen under it, and ends once it is answered.
TEST_F(DialogOverGame, AnErrorBoxInFullScreenOpensAboveTheGame) {
  cXWindows& x = m_X;
  for (int nDirect3D : {1, 0}) {
    SCOPED_TRACE(nDirect3D ? "Direct3D" : "DirectDraw");
    cWindowedGame run(nDirect3D, 0);
    std::filesystem::remove(run.Dir() / "bmp/Title.bmp");
    const cXWindows::XID game = run.Start(x);
    ASSERT_NE(game, 0u) << run.Errors();
    const cXWindows::XID box =
        x.WaitShownOf(run.Run().Pid(), game, [&run] { return !run.IsRunning(); });
    ASSERT_NE(box, 0u) << run.Errors();
    int nWidth = 0, nHeight = 0;
    ASSERT_TRUE(x.GetSize(game, nWidth, nHeight));
    EXPECT_EQ(nWidth, 1280);
    EXPECT_EQ(nHeight, 1024);
    ExpectAboveTheMiddleOf(x, box, game);
    x.PressKey("Return");
    const cProcessResult r = run.Run().Wait(kRunBound);
    ASSERT_TRUE(r.bExited) << r.strErr;
    EXPECT_EQ(r.nExitCode, 1) << r.strErr;
  }
}
