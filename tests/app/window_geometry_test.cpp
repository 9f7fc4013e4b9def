// The toolkit window's geometry from its style bits and the system metrics.
#include <gtest/gtest.h>

#include "app/window.h"
#include "platform/input/keyboard.h"
#include "support/resized_presenter.h"

namespace {

// Metrics of a classic desktop, so every frame rule shows in the sizes.
class WindowGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto [n, v] : {std::pair{SM_CYCAPTION, 19},
                        {SM_CXDLGFRAME, 3},
                        {SM_CYDLGFRAME, 3},
                        {SM_CXFRAME, 4},
                        {SM_CYFRAME, 4},
                        {SM_CYMENU, 20}})
      SetSystemMetric(n, v);
  }
  void TearDown() override {
    for (int n : {SM_CYCAPTION, SM_CXDLGFRAME, SM_CYDLGFRAME, SM_CXFRAME, SM_CYFRAME, SM_CYMENU})
      SetSystemMetric(n, 0);
  }
};

}  // namespace

TEST_F(WindowGeometry, MainWindowOuterSizeAddsCaptionAndDialogFrame) {
  cWindow w;
  w.SetGeometry(640, 480, 100, 100, 640, 480, 0x80CB0000u, 0, 0, 0, 0, 0);
  EXPECT_EQ(w.m_nOuterWidth, 640 + 2 * 3);
  EXPECT_EQ(w.m_nOuterHeight, 480 + 19 + 2 * 3);
  EXPECT_EQ(w.m_nViewWidth, 640);
  EXPECT_EQ(w.m_nViewHeight, 480);
  MINMAXINFO mmi;
  w.GetMinMaxInfo(mmi);
  EXPECT_EQ(mmi.ptMinTrackSize.x, 106);
  EXPECT_EQ(mmi.ptMinTrackSize.y, 125);
  EXPECT_EQ(mmi.ptMaxTrackSize.x, 646);
  EXPECT_EQ(mmi.ptMaxTrackSize.y, 505);
  w.AddStyle(WS_THICKFRAME);
  EXPECT_EQ(w.m_nOuterWidth, 640 + 2 * 4);
  EXPECT_EQ(w.m_nOuterHeight, 480 + 19 + 2 * 4);
}

TEST_F(WindowGeometry, BandsStatusAndScrollBarsShapeTheView) {
  struct Case {
    int nBands, nStatus, nScroll;
    int nClientW, nClientH, nViewY, nViewW, nViewH;
  };
  for (const Case& c : {Case{0, 0, 0, 200, 100, 0, 200, 100}, Case{2, 0, 0, 200, 156, 56, 200, 100},
                        Case{0, 1, 0, 200, 120, 0, 200, 100}, Case{0, 2, 0, 200, 120, 0, 200, 120},
                        Case{0, 0, 3, 216, 116, 0, 200, 100}}) {
    cWindow w;
    w.SetGeometry(200, 100, 50, 50, 400, 300, 0, 0, c.nBands, c.nStatus, 0, c.nScroll);
    EXPECT_EQ(w.m_rcClient.right, c.nClientW);
    EXPECT_EQ(w.m_rcClient.bottom, c.nClientH);
    EXPECT_EQ(w.m_nViewY, c.nViewY);
    EXPECT_EQ(w.m_nViewWidth, c.nViewW);
    EXPECT_EQ(w.m_nViewHeight, c.nViewH) << c.nBands << c.nStatus << c.nScroll;
  }
}

TEST_F(WindowGeometry, PlaceClampsIntoTheDesktopAndSkipsWhenNothingIsAsked) {
  // Without a display the desktop is 640x480.
  struct Case {
    int nReqX, nReqY, nWantX, nWantY;
  };
  for (const Case& c : {Case{-5, 10, 0, 10}, Case{600, 10, 540, 10}, Case{10, 470, 10, 380}}) {
    cWindow w;
    w.SetGeometry(100, 100, 0, 0, 100, 100, 0, 0, 0, 0, 0, 0);
    w.m_nReqPosX = c.nReqX;
    w.m_nReqPosY = c.nReqY;
    w.Place();
    EXPECT_EQ(w.m_nPosX, c.nWantX);
    EXPECT_EQ(w.m_nPosY, c.nWantY);
    EXPECT_EQ(w.m_nReqPosX, c.nWantX);
  }
  cWindow w;
  w.SetGeometry(100, 100, 0, 0, 100, 100, 0, 0, 0, 0, 0, 0);
  w.m_nReqPosX = -1000;
  w.m_nReqPosY = 300;
  w.m_nPosX = 77;
  w.Place();
  EXPECT_EQ(w.m_nPosX, 77);
  w.CentreOnDesktop();
  EXPECT_EQ(w.m_nPosX, 270);
  EXPECT_EQ(w.m_nPosY, 190);
}

TEST_F(WindowGeometry, SecondCommandWhileOneRunsIsDropped) {
  struct cNested : cWindow {
    int nCommands = 0;
    int OnCommand(uintptr_t, intptr_t) override {
      ++nCommands;
      return HandleMessage(nullptr, plat::WM_COMMAND, 0, 0);
    }
  } w;
  EXPECT_EQ(w.HandleMessage(nullptr, plat::WM_COMMAND, 0, 0), 1);
  EXPECT_EQ(w.nCommands, 1);
  EXPECT_EQ(w.m_bInCommand, 0);
}

TEST(WindowMessages, TraceNamesAndTheirFallbackNumber) {
  struct Case {
    uint32_t nMessage;
    const char* szName;
  };
  // The program's own messages by name; any other number as it is.
  for (const Case& c : {Case{0x100, "WM_KEYDOWN"}, Case{0x200, "WM_MOUSEMOVE"},
                        Case{0x0, "WM_NULL"}, Case{0x24, "WM_GETMINMAXINFO"},
                        Case{0x8000, "WM_APP"}, Case{0x400, "WM_USER"}, Case{0x10F, "271"},
                        Case{0x38F, "911"}, Case{0x401, "1025"}, Case{0xFFFFFFFFu, "4294967295"}}) {
    EXPECT_STREQ(cWindow::MessageName(c.nMessage), c.szName);
  }
}

TEST(WindowMessages, MousePressesAndReleasesAreSeenOnce) {
  plat::ReleaseAllKeys();
  cMouseState m;
  struct Step {
    bool bDown;
    int nLeft, nPressed, nReleased;
  };
  for (const Step& s : {Step{true, 1, 1, 0}, Step{true, 1, 0, 0}, Step{false, 0, 0, 1},
                        Step{false, 0, 0, 0}, Step{true, 1, 1, 0}}) {
    plat::SetKeyDown(plat::VK_LBUTTON, s.bDown);
    m.Update(7);
    EXPECT_EQ(m.bLeft, s.nLeft);
    EXPECT_EQ(m.bLeftPressed, s.nPressed);
    EXPECT_EQ(m.bLeftReleased, s.nReleased);
    EXPECT_EQ(m.bRight, 0);
  }
  plat::ReleaseAllKeys();
}

// The main window's mouse is a point of the game's picture, wherever and at
// whatever size the window shows the picture, measured from the client
// area's corner inside a window manager's frame; a point on the bars beside
// the picture in full screen is outside it.
TEST(WindowMouse, TheMainWindowsMouseIsAPointOfThePicture) {
  cResizedPresenterInstalled installed;
  cResizedPresenter& presenter = installed.Presenter();
  cWindow w;
  w.SetGeometry(640, 480, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
  w.m_bPresenterWindow = true;
  struct CASE {
    int nWidth, nHeight;
    bool bFullScreen;
    int nFrameTop;           // a window manager's title bar above the client area
    int nClientX, nClientY;  // the mouse in the client area
    int nWant, x, y;         // UpdateMouse's result and the point it keeps
  };
  const CASE cases[] = {
      {640, 480, false, 0, 320, 240, 1, 320, 240},     // as it stands
      {1280, 960, false, 0, 701, 501, 1, 350, 250},    // twice
      {960, 720, false, 0, 959, 719, 1, 639, 479},     // the far corner
      {1100, 500, false, 0, 550, 250, 1, 320, 240},    // another shape
      {640, 480, false, 20, 0, 0, 1, 0, 0},            // framed: the client's corner
      {960, 720, false, 20, 959, 719, 1, 639, 479},    // and its far corner
      {1920, 1080, true, 0, 240, 0, 1, 0, 0},          // the picture's corner
      {1920, 1080, true, 0, 1679, 1079, 1, 639, 479},  // its far corner
      {1920, 1080, true, 0, 100, 500, 0, 639, 479},    // the bar beside it
  };
  presenter.m_nX = 100;
  presenter.m_nY = 50;
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.nClientX << "," << c.nClientY << " in " << c.nWidth << "x" << c.nHeight);
    presenter.m_nWidth = c.nWidth;
    presenter.m_nHeight = c.nHeight;
    presenter.m_bFullScreen = c.bFullScreen;
    presenter.m_nFrameTop = c.nFrameTop;
    presenter.m_nCursorX = presenter.m_nX + c.nClientX;
    presenter.m_nCursorY = presenter.m_nY + c.nFrameTop + c.nClientY;
    EXPECT_EQ(w.UpdateMouse(0, 7), c.nWant);
    EXPECT_EQ(w.m_Mouse.x, c.x);
    EXPECT_EQ(w.m_Mouse.y, c.y);
  }
}
