// The main window's close sequence with real queues and threads: every
// thread ends by its WM_QUIT even when it waits on the window thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "app/entry.h"
#include "app/main_window.h"
#include "base/frame_limit.h"
#include "base/program_state.h"
#include "base/thread.h"
#include "base/window_requests.h"
#include "platform/clock/clock.h"
#include "platform/input/keyboard.h"
#include "platform/msg/threads.h"
#include "platform/msg/window.h"

namespace {

std::atomic<int> g_nSends{0};
std::atomic<int> g_nSounds{0};

// A game thread that asks the window thread for the name box over and over:
// each request waits for the window thread.
unsigned SendingLoop(void*) {
  for (;;) {
    plat::MSG msg;
    if (plat::PeekMessage(msg, true) && msg.message == plat::WM_QUIT) return 1;
    ++g_nSends;
    std::string strName;
    RequestNameDialog(&strName);
  }
}

// A thread that asks for a sound over and over: it never waits.
unsigned SoundLoop(void*) {
  for (;;) {
    plat::MSG msg;
    if (plat::PeekMessage(msg, true) && msg.message == plat::WM_QUIT) return 1;
    ++g_nSounds;
    PlaySE(0);
  }
}

class MainWindowClose : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hWnd = plat::CreateWnd(MainWndProc, &g_MainWindow);
    g_MainWindow.m_hWnd = m_hWnd;
    g_hMainWnd = m_hWnd;
  }
  void TearDown() override {
    plat::SetQuitting(false);
    plat::DestroyWnd(m_hWnd);
    bGameStarted = 0;
    g_MainWindow.TakeStartUpClose();
    g_hMainWnd = nullptr;
  }
  std::vector<plat::MSG> TakeMessages() {
    std::vector<plat::MSG> out;
    plat::MSG msg;
    while (plat::PeekMessage(msg, true)) out.push_back(msg);
    return out;
  }
  plat::WndHandle m_hWnd = nullptr;
};

}  // namespace

TEST_F(MainWindowClose, CloseDuringStartUpIsOnlyRecorded) {
  bGameStarted = 0;
  MainWndProc(m_hWnd, plat::WM_CLOSE, 0, 0);
  EXPECT_TRUE(g_MainWindow.WasClosedDuringStartUp());
  EXPECT_TRUE(plat::IsWindow(m_hWnd));
  EXPECT_FALSE(plat::IsQuitting());
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(MainWindowClose, EscapeAndOnlyEscapeAsksToClose) {
  for (int nVk : {plat::VK_SPACE, int{'Z'}, plat::VK_RETURN})
    MainWndProc(m_hWnd, plat::WM_KEYDOWN, nVk, 0);
  EXPECT_TRUE(TakeMessages().empty());
  MainWndProc(m_hWnd, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
  auto msgs = TakeMessages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].message, plat::WM_CLOSE);
  EXPECT_EQ(msgs[0].hWnd, m_hWnd);
}

TEST_F(MainWindowClose, ClosingEndsThreadsBlockedInASendOrAskingForSounds) {
  bGameStarted = 1;
  g_nSends = 0;
  g_nSounds = 0;
  const int nAbandoned = plat::AbandonedThreadCount();
  ASSERT_EQ(thGame.Start(SendingLoop, nullptr), 1);
  ASSERT_EQ(thRanking.Start(SoundLoop, nullptr), 1);
  // This thread serves nothing, so the game thread is now stuck in its
  // request, while the sounds are handed over without a wait.
  while (g_nSends.load() < 1 || g_nSounds.load() < 1000) plat::SleepMs(1);
  // A busy machine may leave the sound thread unscheduled for a while: it
  // is given until it has asked for a thousand more, however long that
  // takes, and the game thread has still asked once.
  const int nSounds = g_nSounds.load();
  while (g_nSounds.load() < nSounds + 1000) plat::SleepMs(1);
  EXPECT_EQ(g_nSends.load(), 1);

  MainWndProc(m_hWnd, plat::WM_CLOSE, 0, 0);

  // Ended by its WM_QUIT, not given up on after the 200 polls.
  EXPECT_EQ(thGame.m_hThread.load(), nullptr);
  EXPECT_EQ(thRanking.m_hThread.load(), nullptr);
  EXPECT_EQ(plat::AbandonedThreadCount(), nAbandoned);
  EXPECT_FALSE(plat::IsWindow(m_hWnd));
  EXPECT_EQ(g_hMainWnd.load(), nullptr);
  // The window was told of the waiting sounds once, however many came.
  int nQuits = 0;
  int nSoundNotices = 0;
  for (const plat::MSG& msg : TakeMessages()) {
    if (msg.message == plat::WM_QUIT) {
      ++nQuits;
      EXPECT_EQ(msg.wParam, 0u);
    }
    nSoundNotices += msg.message == WM_SOUNDREQUESTS;
  }
  EXPECT_EQ(nQuits, 1);
  EXPECT_EQ(nSoundNotices, 1);
}

// Between the start of the close and the game thread's WM_QUIT the other
// threads are stopped one by one: the game thread runs no frame meanwhile,
// for its frames would go on with a play or a menu (unpaced, as the frame
// gate lets go) under a program being taken apart.
TEST_F(MainWindowClose, TheGameLoopRunsNoFrameOnceClosingHasBegun) {
  bAppActive = 1;
  const int nLimit = GetFrameLimit();
  // Bounds a loop that would run frames.
  SetFrameLimit(GetFramesRun() + 20);
  const int nBefore = GetFramesRun();
  plat::SetQuitting(true);
  EXPECT_EQ(GameLoop(nullptr), 1u);
  EXPECT_EQ(GetFramesRun(), nBefore);
  SetFrameLimit(nLimit);
  bAppActive = 0;
}

TEST_F(MainWindowClose, ActivationFollowsTheMessage) {
  MainWndProc(m_hWnd, plat::WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(bAppActive.load(), 1);
  MainWndProc(m_hWnd, plat::WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(bAppActive.load(), 0);
}
