// One fuzz input for the whole play: the bytes after the first are a stage
// file (first byte even) or a replay file (odd), and whatever loads is
// played for a few dozen frames, as a headless run with a frame limit plays
// it. So the values a file hands the engine (sizes, speeds, counts,
// offsets, levels, key logs) are tried too, not only the loaders: nothing
// may crash, hang or allocate without bound, and a play that ends on an
// error of its own (a close request) ends there. The frames of the loops
// that stop the play (a wait for a button nobody presses, the ranking
// display) count towards the limit as they do in such a run, and its close
// ends them the same way. The drawing library leaves the pixels out, as in
// a headless run without a screenshot, unless the first byte asks for
// drawing (2 set in it): then each drawing goes through the library's
// clipping and batches as with a window (there is no screen to hold pixels
// either way).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "base/frame_limit.h"
#include "base/frame_timing.h"
#include "base/program_state.h"
#include "base/thread.h"
#include "base/window_requests.h"
#include "draw/draw_context.h"
#include "files/key_log.h"
#include "files/play_data.h"
#include "files/replay_file.h"
#include "files/stage_data.h"
#include "input/input.h"
#include "platform/clock/clock.h"
#include "platform/msg/messages.h"
#include "platform/msg/window.h"
#include "scenes/scene_manager.h"
#include "sound/sound_effects.h"
#include "stage/blocks/block_grid.h"
#include "stage/play/play_scene.h"

namespace play_fuzz {

// The bits of an input's first byte.
constexpr uint8_t kReplayInput = 1;   // a replay file, not a stage file
constexpr uint8_t kDrawingInput = 2;  // drawn, not only played

// Frames a loaded stage plays from its first frame of play on, those of its
// waits included. A few dozen reach as far into the engine as hundreds do
// (the seeds cover as much either way) at a tenth of the cost, so ten
// times the inputs are tried; what grows without bound in a frame's work or
// memory shows within them, where the fuzzer's limits on an input's time
// and memory (scripts/fuzz) make it a finding.
constexpr int kPlayFrames = 30;
// The frames before play are not counted: the fade and the start captions
// (at most two of 80 frames) end by themselves. This bounds them all the
// same, should a wait begin there.
constexpr int kMostLeadInFrames = 200;

// The main window of the play, served on a thread of its own as the
// program's window thread serves it: while the play's thread waits for a
// loop that stops the play, the loop's requests and the close reach the
// window here. Requests are answered at once as a person who cancels would
// answer them; a close ends a waiting loop alone (the play passes it on once
// the wait is over), as the program's close sequence does, and otherwise
// ends the play. One window serves every input of a process, as one serves
// a run of the program: a window is kept until the program ends, so a new
// one for each input would be memory that grows with the inputs, which the
// fuzzer takes for a leak and checks at length after every input.
class cPlayWindow {
 public:
  static cPlayWindow& Shared() {
    static cPlayWindow window;
    return window;
  }
  // Ready for a play: whatever an earlier one left is taken, and no close
  // is asked for.
  void BeginPlay() {
    Settle();
    m_bClose = false;
  }
  cPlayWindow(const cPlayWindow&) = delete;
  cPlayWindow& operator=(const cPlayWindow&) = delete;

  plat::WndHandle Handle() const { return m_hWnd; }
  bool CloseRequested() const { return m_bClose.load(); }
  // Returns once the window has taken everything posted to it before, so
  // a close the play asked for in a frame ends the play after that frame
  // on every run of the input.
  void Settle() { plat::SendMessage(m_hWnd, kSettleMessage, 0, 0); }

 private:
  static constexpr uint32_t kSettleMessage = plat::WM_APP + 0x100;

  cPlayWindow() {
    std::promise<void> ready;
    m_Thread = std::thread([this, &ready] {
      m_hWnd = plat::CreateWnd(&Proc, this);
      m_dwThreadId = plat::GetCurrentThreadId();
      ready.set_value();
      Serve();
    });
    ready.get_future().wait();
  }
  ~cPlayWindow() {
    plat::PostThreadMessage(m_dwThreadId, plat::WM_QUIT, 0, 0);
    m_Thread.join();
  }

  void Serve() {
    for (;;) {
      plat::MSG msg;
      if (!plat::PeekMessage(msg, true)) {
        plat::WaitMessage();
        continue;
      }
      if (msg.message == plat::WM_QUIT && !msg.hWnd) break;
      plat::DispatchMessage(msg);
    }
    plat::DestroyWnd(m_hWnd);
  }

  static intptr_t Proc(plat::WndHandle hWnd, uint32_t message, uintptr_t, intptr_t) {
    cPlayWindow& self = *static_cast<cPlayWindow*>(hWnd->pUser);
    switch (message) {
      case plat::WM_CLOSE: {
        const bool bWaiting = thPause.RunIfStarted([](uint32_t dwThreadId) {
          if (cScene* pPlay = g_SceneManager.GetScene(SCENE_PLAY)) pPlay->AskClose();
          plat::PostThreadMessage(dwThreadId, plat::WM_QUIT, 0, 0);
        });
        if (bWaiting) return 0;
        self.m_bClose = true;
        thRanking.RunIfStarted(
            [](uint32_t dwThreadId) { plat::PostThreadMessage(dwThreadId, plat::WM_QUIT, 0, 0); });
        return 0;
      }
      case WM_NAMEDLG:
        bNameDlgDone = 1;
        plat::NotifyWaiters();
        return 0;
      case WM_OPENSTAGE:
      case WM_OPENREPLAY:
      case WM_SAVEREPLAY:
        bFileRequestResult = 0;
        bFileRequestDone = 1;
        plat::NotifyWaiters();
        return 0;
      case WM_SOUNDREQUESTS: {
        // Nothing sounds here: the requests are taken and let go.
        std::vector<SOUNDREQUEST> vRequests;
        TakeSoundRequests(hWnd, vRequests);
        return 0;
      }
      case kSettleMessage: {
        plat::MSG msg;
        while (plat::PeekMessage(msg, true)) {
          if (msg.message == plat::WM_QUIT && !msg.hWnd) {
            plat::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
          }
          plat::DispatchMessage(msg);
        }
        return 0;
      }
      default:
        return 0;
    }
  }

  std::thread m_Thread;
  plat::WndHandle m_hWnd = nullptr;
  plat::ThreadId m_dwThreadId = 0;
  std::atomic<bool> m_bClose{false};
};

// Takes the bytes as a stage or replay into g_Stage, g_StageCopy, g_KeyLog
// and g_PlayData; false when they do not load or have no player.
inline bool LoadPlay(const uint8_t* pData, size_t nSize, bool bReplay) {
  g_Stage.Reset();
  g_StageCopy.Reset();
  g_KeyLog.Reset();
  g_PlayData.Reset();
  if (bReplay) {
    std::unique_ptr<cDataReader> r = DataFileOpenBytes(pData, nSize);
    if (!r) return false;
    REPLAYFILE rep;
    if (!ReadReplayFile(*r, rep) || !rep.stage.HasPlayer()) return false;
    g_Stage = std::move(rep.stage);
    g_KeyLog = rep.log;
    if (rep.bHasPlay) g_PlayData.AssignStored(rep.play);
  } else {
    if (!g_Stage.LoadFromBytes(pData, nSize) || !g_Stage.HasPlayer()) return false;
  }
  CopyStageSettings(g_StageCopy, g_Stage);
  return true;
}

// What a play of one input did.
struct PLAYRUN {
  bool bPlayed = false;   // it loaded and was played
  int nFrames = 0;        // frames of the play itself
  int nLeadInFrames = 0;  // of them, those before its first frame of play
  int nFramesShown = 0;   // every frame shown, those of its waits included
};

// Plays the input.
inline PLAYRUN PlayInput(const uint8_t* pData, size_t nSize) {
  PLAYRUN run;
  if (nSize < 1) return run;
  const bool bReplay = (pData[0] & kReplayInput) != 0;
  const bool bDrawing = (pData[0] & kDrawingInput) != 0;
  if (!LoadPlay(pData + 1, nSize - 1, bReplay)) return run;
  run.bPlayed = true;

  // The program's state around the play, given back afterwards: the frame
  // limit (counted from here), frames that do not wait for their time, an
  // active application, whose loops never idle, and the drawing asked for.
  const int nLimitBefore = GetFrameLimit();
  const bool bPacedBefore = AreFramesPaced();
  const int nActiveBefore = bAppActive.load();
  const int nSkipRasterBefore = g_DD.bSkipRaster;
  const int nShownBefore = GetFramesRun();
  SetFrameLimit(nShownBefore + kMostLeadInFrames + kPlayFrames);
  SetFramesPaced(false);
  bAppActive = 1;
  g_DD.bSkipRaster = bDrawing ? 0 : 1;
  {
    cPlayWindow& window = cPlayWindow::Shared();
    window.BeginPlay();
    g_hMainWnd = window.Handle();
    g_Input.resize(1);
    g_Input.At(0) = cInput{};
    g_SoundList.resize(17);
    g_SceneManager.m_nGameMode = bReplay ? GAMEMODE_REPLAY : GAMEMODE_FREE;
    g_SceneManager.m_nSubMode = bReplay ? PLAYMODE_REPLAY : PLAYMODE_FREE;
    g_SceneManager.m_nModeFlag = 1;
    g_SceneManager.m_nPrevScene = SCENE_TITLE;
    g_SceneManager.m_nCurrentScene = g_SceneManager.m_nNextScene = SCENE_PLAY;
    plat::SetTestClock(1000);
    ResetFrameTiming();
    {
      auto pScene = std::make_unique<cPlayScene>();
      bool bPlaying = false;
      // The game loop's bound: a frame runs while the limit is not reached.
      while (!IsFrameLimitReached() && !window.CloseRequested()) {
        if (!bPlaying && pScene->m_nPhase >= PLAYPHASE_PLAY) {
          bPlaying = true;
          run.nLeadInFrames = run.nFrames;
          SetFrameLimit(std::min(GetFrameLimit(), GetFramesRun() + kPlayFrames));
          if (IsFrameLimitReached()) break;
        }
        pScene->Run();
        CountFrameRun();
        ++run.nFrames;
        plat::AdvanceTestClock(16);
        window.Settle();
        // A play that left its scene has nothing more to play.
        if (g_SceneManager.m_nCurrentScene != SCENE_PLAY) break;
      }
    }
    g_hMainWnd = nullptr;
  }
  run.nFramesShown = GetFramesRun() - nShownBefore;
  SetFrameLimit(nLimitBefore);
  SetFramesPaced(bPacedBefore);
  bAppActive = nActiveBefore;
  g_DD.bSkipRaster = nSkipRasterBefore;
  g_Stage.Reset();
  g_StageCopy.Reset();
  g_KeyLog.Reset();
  g_PlayData.Reset();
  g_SoundList.clear();
  g_SceneManager.m_nCurrentScene = g_SceneManager.m_nNextScene = 0;
  plat::UseRealClock();
  return run;
}

// The fuzz entry: true when the input loaded and was played.
inline bool FuzzPlayInput(const uint8_t* pData, size_t nSize) {
  return PlayInput(pData, nSize).bPlayed;
}

}  // namespace play_fuzz
