#include "files/stage_load.h"

#include <atomic>

#include "base/logs.h"
#include "base/out_of_memory.h"
#include "base/paths.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/thread.h"
#include "base/unread_files.h"
#include "files/stage_data.h"
#include "platform/msg/messages.h"
#include "platform/msg/threads.h"
#include "platform/msg/window.h"
#include "platform/window/event_pump.h"

namespace {

// Whether the loading thread found the file's trailer damaged; the caller
// reads it once the thread has ended.
std::atomic<bool> g_bTrailerDamaged{false};

}  // namespace

unsigned StageLoadThread(void* /*pArg*/) {
  // Every read of the file happens here, the trailer's too: a file that is
  // slow to open holds this thread only, never the one that serves the
  // window.
  if (!CheckStageTrailer(g_Stage.m_strPath)) {
    NoteUnreadFile(g_Stage.m_strPath,
                   "it is cut short or damaged: it does not end with a stage file's end mark");
    g_bTrailerDamaged = true;
    return 0;
  }
  int bLoaded = 0;
  RunOrCloseOutOfMemory(("loading the stage file " + g_Stage.m_strPath).c_str(),
                        [&] { bLoaded = g_Stage.Load(g_Stage.m_strPath); });
  if (bLoaded) g_Stage.m_bLoaded = 1;
  return static_cast<unsigned>(bLoaded);
}

namespace {

// Serves the calling thread's queue until the loading thread has ended; on
// the window thread the desktop's events and close signals too, so a close
// asked for meanwhile is acted on at once. False when the program began to
// close instead: the load is not waited for. A quit taken from the queue is
// posted again for the loop that owns it.
bool PumpUntilLoaded(const std::atomic<int>* pStartUpClose) {
  const plat::WndHandle hMainWnd = g_hMainWnd.load();
  const bool bWindowThread = hMainWnd && hMainWnd->owner == plat::GetCurrentThreadId();
  for (;;) {
    const plat::WAITMARK mark = plat::GetWaitMark();
    plat::cThreadRecord* pThread = thStageLoad.m_hThread.load();
    if (!pThread || plat::HasThreadEnded(pThread)) return true;
    if (bWindowThread) plat::PumpWindowEvents(hMainWnd);
    plat::MSG msg;
    if (plat::PeekMessage(msg, true)) {
      if (msg.message == plat::WM_QUIT) {
        DebugLog("msg.message == WM_QUIT");
        thStageLoad.Exit();
        plat::PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
      }
      plat::DispatchMessage(msg);
    } else if (bWindowThread) {
      plat::WaitWindowEvents(mark);
    } else {
      // The loading thread's end notifies; the bound only keeps a missed
      // notice short.
      plat::WaitFromMarkFor(mark, 100);
    }
    if (plat::IsQuitting() || (pStartUpClose && pStartUpClose->load())) {
      thStageLoad.Exit();
      return false;
    }
  }
}

}  // namespace

int LoadPlayStage(const std::string& strPath, int bNewest, cStageData* pTarget,
                  const std::atomic<int>* pStartUpClose) {
  std::string strFile = strPath;
  if (bNewest && !FindLatestVersionFileStr(strFile, strPath, g_Exts[EXT_STAGE])) return 0;
  g_Stage.m_strPath = strFile;
  MakeRelativePathStr(g_Stage.m_strPath);

  g_Stage.m_bLoaded = 0;
  g_bTrailerDamaged = false;
  if (!thStageLoad.Start(StageLoadThread, nullptr)) {
    ReportF("thStageLoad : start failed");
    ErrorBoxF("ステージファイル %s の読み込みに失敗しました！", g_Stage.m_strPath.c_str());
    return 0;
  }
  const bool bFinished = PumpUntilLoaded(pStartUpClose);
  thStageLoad.Exit();
  if (!bFinished) return 0;

  if (g_bTrailerDamaged.load()) {
    ErrorBoxNeededFile(g_Stage.m_strPath, "ステージファイル %s が破損しています！",
                       g_Stage.m_strPath.c_str());
    FailedClose("cannot play " + g_Stage.m_strPath);
    return 0;
  }
  if (!g_Stage.m_bLoaded) {
    ErrorBoxNeededFile(g_Stage.m_strPath, "ステージファイル %s の読み込みに失敗しました！",
                       g_Stage.m_strPath.c_str());
    return 0;
  }
  if (!g_Stage.HasPlayer()) {
    ErrorBoxF("主人公が配置されていないのでプレイできません！");
    FailedClose("cannot play " + g_Stage.m_strPath);
    return 0;
  }
  if (pTarget) CopyStageSettings(*pTarget, g_Stage);
  return 1;
}
