// Thread objects.
#include "base/thread.h"

#include <memory>

#include "base/global_order.h"
#include "base/logs.h"
#include "base/out_of_memory.h"
#include "platform/clock/clock.h"
#include "platform/msg/messages.h"
#include "platform/msg/threads.h"

GLOBAL_OBJECT(GLOBAL_THREADS) cThread thGame;
GLOBAL_OBJECT(GLOBAL_THREADS) cThread thPause;
GLOBAL_OBJECT(GLOBAL_THREADS) cThread thRanking;
GLOBAL_OBJECT(GLOBAL_THREADS) cThread thStageLoad;

namespace {
// Longest sleep of a join between two looks.
constexpr uint32_t kJoinWaitMs = 100;
}  // namespace

namespace {

struct STARTARGS {
  std::mutex* pMutex;
  unsigned (*pfnProc)(void*);
  void* pArg;
};

}  // namespace

unsigned cThread::Begin(void* p) {
  const std::unique_ptr<STARTARGS> pStart(static_cast<STARTARGS*>(p));
  // Start holds the lock until the object holds the thread.
  { std::lock_guard<std::mutex> lock(*pStart->pMutex); }
  // The last stop of memory running out on the game's threads: what a
  // thread's own work did not catch ends the run as failed, never the
  // process on the spot.
  unsigned nResult = 0;
  RunOrCloseOutOfMemory("running a thread of the game",
                        [&] { nResult = pStart->pfnProc(pStart->pArg); });
  return nResult;
}

int cThread::Start(unsigned (*pfnProc)(void*), void* pArg) {
  // The thread runs once its object holds its id and its record: what it
  // does first may be to have a message posted to it by its id (a close as
  // a loop begins), or to look whether its own object runs a thread (a loop
  // asked for inside the loop).
  auto pStart = std::make_unique<STARTARGS>(STARTARGS{&m_Mutex, pfnProc, pArg});
  std::lock_guard<std::mutex> lock(m_Mutex);
  plat::cThreadRecord* pRec = plat::StartThread(Begin, pStart.get(), m_dwThreadId);
  if (!pRec) return 0;
  pStart.release();
  m_hThread = pRec;
  return 1;
}

bool cThread::HasEnded(plat::cThreadRecord* pRec) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_hThread.load() != pRec || plat::HasThreadEnded(pRec);
}

void cThread::Release(plat::cThreadRecord* pRec) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_hThread.load() != pRec) return;
  m_hThread = nullptr;
  plat::CloseThread(pRec);
}

bool cThread::RunIfStarted(const std::function<void(uint32_t dwThreadId)>& fn) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (!m_hThread.load()) return false;
  fn(m_dwThreadId);
  return true;
}

void cThread::Join() {
  plat::cThreadRecord* pRec = m_hThread.load();
  if (!pRec) return;
  // Once closing has begun the close sequence ends the thread; a join must
  // not hold the caller past that.
  for (;;) {
    const plat::WAITMARK mark = plat::GetWaitMark();
    if (HasEnded(pRec)) break;
    if (plat::IsQuitting()) return;
    // A thread's end notifies; the bound only keeps a missed notice short.
    plat::WaitFromMarkFor(mark, kJoinWaitMs);
  }
  Release(pRec);
}

// Linux cannot suspend a thread from outside. Every thread the program
// suspends is already blocked (in a send or a join) while the modal dialog
// runs, so both calls only report success.
bool cThread::Suspend() { return true; }

bool cThread::Resume() { return true; }

void cThread::Exit() {
  plat::cThreadRecord* pRec = nullptr;
  uint32_t dwThreadId = 0;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    pRec = m_hThread.load();
    dwThreadId = m_dwThreadId;
  }
  if (!pRec) return;
  while (!Resume()) {
  }
  DebugLog("Exit A");
  plat::PostThreadMessage(dwThreadId, plat::WM_QUIT, 0, 0);
  DebugLog("Exit B");
  DebugLog("Exit C");
  const int nPolls = plat::ThreadEndPolls(kThreadExitPolls);
  int n = 0;
  while (!HasEnded(pRec)) {
    plat::SleepMs(1);
    plat::PostThreadMessage(dwThreadId, plat::WM_QUIT, 0, 0);
    if (++n >= nPolls) {
      // No thread can be killed safely here: it is left to run and the
      // process ends without waiting for it after shut-down.
      ReportF("Exit : thread %u did not end", dwThreadId);
      break;
    }
  }
  DebugLog("Exit D");
  Release(pRec);
  DebugLog("Exit E");
}
