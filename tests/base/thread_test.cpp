// Thread objects: start, join, and the bounded stop.
#include "base/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/logs.h"
#include "platform/clock/clock.h"
#include "platform/msg/messages.h"
#include "platform/msg/threads.h"
#include "support/temp_folder.h"

namespace {

// Leaves on WM_QUIT, as every thread procedure of the program does.
unsigned QuitOnRequest(void* pArg) {
  auto* pRuns = static_cast<std::atomic<int>*>(pArg);
  for (;;) {
    plat::MSG msg;
    if (plat::PeekMessage(msg, true) && msg.message == plat::WM_QUIT) return 1;
    ++*pRuns;
    plat::SleepMs(1);
  }
}

std::atomic<bool> g_bRelease{false};

// Never looks at its queue until released.
unsigned Deaf(void*) {
  while (!g_bRelease.load()) plat::SleepMs(1);
  return 1;
}

// Has a queue, but takes nothing from it until released; then counts the
// WM_QUITs it was sent.
struct DEAFCOUNT {
  std::atomic<bool> bListening{false};
  std::atomic<int> nQuits{-1};
};
unsigned DeafButCounting(void* p) {
  auto* pCount = static_cast<DEAFCOUNT*>(p);
  plat::MSG msg;
  plat::PeekMessage(msg, false);
  pCount->bListening = true;
  while (!g_bRelease.load()) plat::SleepMs(1);
  int n = 0;
  while (plat::PeekMessage(msg, true)) n += msg.message == plat::WM_QUIT;
  pCount->nQuits = n;
  return 1;
}

// Takes its messages, but ends only once it was asked to quit fifty times
// more than a stop of the program asks: a thread a busy machine runs too
// seldom to leave within the program's bound.
unsigned SlowToEnd(void* p) {
  auto* pCount = static_cast<DEAFCOUNT*>(p);
  plat::MSG msg;
  plat::PeekMessage(msg, false);
  pCount->bListening = true;
  int n = 0;
  while (n <= kThreadExitPolls + 50) {
    if (!plat::PeekMessage(msg, true))
      plat::SleepMs(1);
    else
      n += msg.message == plat::WM_QUIT;
  }
  pCount->nQuits = n;
  return 1;
}

unsigned Quick(void* pArg) {
  *static_cast<std::atomic<int>*>(pArg) = 1;
  return 1;
}

double SecondsOf(void (cThread::*pfn)(), cThread& th) {
  auto t0 = std::chrono::steady_clock::now();
  (th.*pfn)();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

TEST(Thread, IdleObjectsDoNothingAndReportSuccess) {
  cTempFolder dir;
  std::string strDebug = dir / "EC_Game.txt";
  DebugLogInit(1, strDebug.c_str());
  cThread th;
  th.Exit();
  th.Join();
  EXPECT_TRUE(th.Suspend());
  EXPECT_TRUE(th.Resume());
  EXPECT_FALSE(dir.Has("EC_Game.txt"));
  DebugLogInit(0, "EC_Game.txt");
}

TEST(Thread, StartAndJoin) {
  std::atomic<int> nDone{0};
  cThread th;
  ASSERT_EQ(th.Start(Quick, &nDone), 1);
  EXPECT_NE(th.m_dwThreadId, 0u);
  th.Join();
  EXPECT_EQ(nDone.load(), 1);
  EXPECT_EQ(th.m_hThread.load(), nullptr);
  // An idle object can be started again.
  nDone = 0;
  ASSERT_EQ(th.Start(Quick, &nDone), 1);
  th.Join();
  EXPECT_EQ(nDone.load(), 1);
}

// The first thing a thread does may be to have a message posted to it by
// the id its object holds (a close as a waiting loop begins), or to look
// whether its object runs a thread (a loop asked for inside the loop): the
// object holds the id and the record before the thread runs, on every
// start of the object.
TEST(Thread, ItsIdAndRecordAreHeldBeforeTheThreadRuns) {
  struct PROBE {
    cThread th;
    std::atomic<int> nMismatches{0};
  } probe;
  const auto Check = [](void* p) -> unsigned {
    auto* pProbe = static_cast<PROBE*>(p);
    if (pProbe->th.m_dwThreadId != plat::GetCurrentThreadId() || !pProbe->th.m_hThread.load())
      ++pProbe->nMismatches;
    return 1;
  };
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(probe.th.Start(Check, &probe), 1);
    probe.th.Join();
  }
  EXPECT_EQ(probe.nMismatches.load(), 0);
}

TEST(Thread, ExitEndsACooperatingThreadAtOnceAndLogsItsSteps) {
  cTempFolder dir;
  std::string strDebug = dir / "EC_Game.txt";
  DebugLogInit(1, strDebug.c_str());
  std::atomic<int> nRuns{0};
  cThread th;
  ASSERT_EQ(th.Start(QuitOnRequest, &nRuns), 1);
  while (nRuns.load() == 0) plat::SleepMs(1);
  const int nAbandoned = plat::AbandonedThreadCount();
  th.Exit();
  // Ended by its WM_QUIT, not given up on.
  EXPECT_EQ(th.m_hThread.load(), nullptr);
  EXPECT_EQ(plat::AbandonedThreadCount(), nAbandoned);
  EXPECT_EQ(dir.Read("EC_Game.txt"), "Exit A\nExit B\nExit C\nExit D\nExit E\n");
  DebugLogInit(0, "EC_Game.txt");
}

TEST(Thread, ExitGivesUpOnADeafThreadAfterItsPolls) {
  cTempFolder dir;
  std::string strReport = dir / "Report_Game.txt";
  ReportInit(strReport.c_str());
  g_bRelease = false;
  DEAFCOUNT count;
  cThread th;
  ASSERT_EQ(th.Start(DeafButCounting, &count), 1);
  while (!count.bListening.load()) plat::SleepMs(1);
  const int nAbandoned = plat::AbandonedThreadCount();
  // The program's own bound, not the patience tests give a thread's end.
  plat::SetThreadEndPatience(0);
  // Each poll sleeps a millisecond at least.
  EXPECT_GE(SecondsOf(&cThread::Exit, th), kThreadExitPolls / 1000.0);
  EXPECT_EQ(th.m_hThread.load(), nullptr);
  EXPECT_EQ(plat::AbandonedThreadCount(), nAbandoned + 1);
  EXPECT_NE(dir.Read("Report_Game.txt").find("did not end"), std::string::npos);
  g_bRelease = true;
  // The first WM_QUIT, and one after each poll.
  while (count.nQuits.load() < 0) plat::SleepMs(1);
  EXPECT_EQ(count.nQuits.load(), 1 + kThreadExitPolls);
}

// Tests give a stop the patience a busy machine needs (the program's own
// bound is for a player's machine): the stop waits for the thread's end.
TEST(Thread, ExitWaitsForASlowThreadAsLongAsTestsAsk) {
  DEAFCOUNT count;
  cThread th;
  ASSERT_EQ(th.Start(SlowToEnd, &count), 1);
  while (!count.bListening.load()) plat::SleepMs(1);
  const int nAbandoned = plat::AbandonedThreadCount();
  th.Exit();
  EXPECT_EQ(th.m_hThread.load(), nullptr);
  EXPECT_EQ(plat::AbandonedThreadCount(), nAbandoned);
  EXPECT_EQ(count.nQuits.load(), kThreadExitPolls + 51);
}

TEST(Thread, JoinLetsGoOnceClosingHasBegun) {
  g_bRelease = false;
  cThread th;
  ASSERT_EQ(th.Start(Deaf, nullptr), 1);
  plat::SetQuitting(true);
  // Returns, without the thread's end.
  th.Join();
  // The thread is still held: the close sequence's Exit owns it now.
  EXPECT_NE(th.m_hThread.load(), nullptr);
  g_bRelease = true;
  plat::SetQuitting(false);
  th.Join();
  EXPECT_EQ(th.m_hThread.load(), nullptr);
}

// The close sequence stops a thread (Exit, on the window's thread) that the
// play may be joining at that moment (the waiting loop's thread, joined by
// the game's): whichever of the two sees the thread end first lets its
// record go, and the other must not look at it after that.
TEST(Thread, AnExitDuringAJoinOfTheSameThreadLeavesItsRecordToOneOfThem) {
  const int nAbandoned = plat::AbandonedThreadCount();
  for (int i = 0; i < 200; ++i) {
    std::atomic<int> nRuns{0};
    cThread th;
    ASSERT_EQ(th.Start(QuitOnRequest, &nRuns), 1);
    std::thread joiner([&] { th.Join(); });
    while (nRuns.load() == 0) plat::SleepMs(0);
    th.Exit();
    joiner.join();
    EXPECT_EQ(th.m_hThread.load(), nullptr);
  }
  EXPECT_EQ(plat::AbandonedThreadCount(), nAbandoned);
}

// The close sequence tells the play of a close while the play may be
// joining the waiting loop's thread, which ends by itself at that moment:
// what was done while the thread was held is seen by the joiner once its
// join is over, or nothing was done (the thread had been let go).
TEST(Thread, WhatRunsWhileAThreadIsHeldIsSeenOnceItsJoinIsOver) {
  int nRan = 0;
  // Which side wins is the scheduler's choice: the tries go on until the
  // telling has run at least once, as it does within a few tries on an idle
  // machine; a machine so busy that it never does still checks every try.
  for (int i = 0; i < 50 || (nRan == 0 && i < 2000); ++i) {
    std::atomic<int> nEnded{0};
    std::atomic<bool> bTold{false};
    cThread th;
    ASSERT_EQ(th.Start(Quick, &nEnded), 1);
    bool bSeen = false;
    std::thread joiner([&] {
      th.Join();
      bSeen = bTold.load();
    });
    while (nEnded.load() == 0) plat::SleepMs(0);
    // The telling takes a while: a join that could end meanwhile would
    // miss it.
    const bool bRan = th.RunIfStarted([&](uint32_t) {
      plat::SleepMs(2);
      bTold = true;
    });
    joiner.join();
    EXPECT_EQ(bSeen, bRan);
    nRan += bRan;
  }
}
