// The platform core: the clock, injected faults and machine facts, file
// system faults and listings, scripted answers and hooks, keys and pads,
// the test thread's queue and the closing flag, the frame store, the sound
// output, and the current folder.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/audio/audio_output.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/mixer.h"
#include "platform/clock/clock.h"
#include "platform/font/glyph_source.h"
#include "platform/fs/file_system.h"
#include "platform/gfx/d3d_device.h"
#include "platform/gfx/display_config.h"
#include "platform/gfx/fault_hooks.h"
#include "platform/input/joystick.h"
#include "platform/input/keyboard.h"
#include "platform/msg/messages.h"
#include "platform/present/presenter.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/message_box.h"
#include "support/between_tests.h"

namespace {

// Where the program started.
std::filesystem::path g_StartFolder;

void TakePlatform() { g_StartFolder = std::filesystem::current_path(); }

void FreshPlatform() {
  plat::UseRealClock();
  plat::gfx::ClearAllFaults();
  plat::gfx::SetDisplayConfig(plat::gfx::GFXDISPLAYCONFIG{});
  plat::gfx::SetDefaultCaps(plat::gfx::GFXCAPS{});
  plat::fs::SetWriteFaultAfter(-1);
  plat::fs::SetStopBeforeRename(false);
  plat::font::SetGlyphSourceOpener(nullptr);

  plat::SetScriptedBoxAnswers({});
  // The repeats of the test's boxes are told now, not in the next test.
  plat::FlushBoxTranscript();
  plat::SetScriptedDialogAnswers({});
  plat::SetDialogKeyHook(nullptr);

  for (int nKey = 1; nKey < 256; ++nKey) plat::SetKeyDown(nKey, false);
  for (int nPad = 0; nPad < plat::kMaxJoysticks; ++nPad) plat::SetJoystickState(nPad, nullptr);

  plat::audio::CloseOutput();
  plat::audio::cMixer::Get().DeleteAllVoices();
  plat::audio::cSynth::Release();
  plat::audio::SetSilentRequested(false);

  plat::SetFrameWaker(nullptr);
  plat::ForgetFrames();

  // Every test runs on this thread, and a test run alone starts with its
  // queue empty. A window destroyed here posts WM_QUIT to it, and what a
  // test posts and does not read stays; left there, it would end the next
  // test's modal loop or answer its peek.
  plat::SetQuitting(false);
  plat::SetQueueWaker(nullptr);
  plat::MSG msg;
  while (plat::PeekMessage(msg, true)) {
  }

  // A test that left its folder (or lost it) leaves the next one where the
  // program started; listings of the old folder say nothing of the new.
  std::error_code ec;
  std::filesystem::current_path(g_StartFolder, ec);
  plat::fs::ForgetListings();
}

const cFreshStateStep kFreshPlatform(0, &FreshPlatform, &TakePlatform);

}  // namespace
