// The shell's helpers: the logs and the boxes held back once the game was
// closing, the run's end, the file choosers' stand-ins, the frame limit,
// shots, timing and key script, the window requests, the shared default
// elements of the checked accessors, and the start-up flags.
#include "base/exit_status.h"
#include "base/file_dialogs.h"
#include "base/frame_limit.h"
#include "base/frame_shots.h"
#include "base/frame_timing.h"
#include "base/key_script.h"
#include "base/logs.h"
#include "base/program_state.h"
#include "base/safe_vector.h"
#include "base/window_requests.h"
#include "support/between_tests.h"

namespace {

void FreshBase() {
  ForgetReportLog();
  DebugLogInit(0, "");
  SetFullScreenBoxProc(nullptr);
  ClearLastErrorBoxText();
  ResetRunFailure();

  SetFileDialogScreenProc(nullptr);
  SetFileDialogProc(nullptr);

  SetFrameLimit(-1);
  ResetFramesRun();
  SetFrameShots({});
  ResetFrameTiming();
  SetFramePacingDirect3D(false);
  SetFramesPaced(true);
  SetKeyScript({});

  ForgetWindowRequests();
  ResetSafeFallbackElements();

  bTestPlay = 0;
  bGameStarted = 0;
  bAppActive = 0;
  g_hMainWnd = nullptr;
  bWindowed = 1;
  nScreenBpp = 16;
  bPresentByBlit = 0;
  bCommandLineStage = 0;
}

const cFreshStateStep kFreshBase(2, &FreshBase);

}  // namespace
