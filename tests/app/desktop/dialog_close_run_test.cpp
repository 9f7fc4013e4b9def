// The game's start dialog, file choosers and boxes, closed again and again,
// in full screen and in a window and in both drawing modes, on the tests' X
// server with a window manager: once one is closed the game's window is the
// only one on the screen, and the game goes on (the next one opens at its
// frame). Each run closes each window one way of those a player has, and the
// runs take the ways in turn.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "support/default_game_keys.h"
#include "tests/app/desktop/chooser_entry.h"
#include "tests/app/desktop/window_manager.h"
#include "tests/app/desktop/window_run_setup.h"
#include "tests/app/desktop/x_server.h"
#include "tests/app/desktop/x_windows.h"

extern cXServer g_XServer;

namespace {

struct MODE {
  const char* szName;
  int nDirect3D;
  int nWindowMode;
  // Which way of closing each window the run takes, of the ways in turn.
  int nTurn;
};

void PrintTo(const MODE& mode, std::ostream* pOut) { *pOut << mode.szName; }

class DialogsClose : public testing::TestWithParam<MODE> {
 protected:
  void SetUp() override {
    if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
    if (!m_WindowManager.Start()) GTEST_SKIP() << m_WindowManager.Why();
    ASSERT_TRUE(m_X.IsOpen());
  }
  cWindowManager m_WindowManager;
  cXWindows m_X;
};

// The game's key script: the keys between the dialogs, at the frames the
// game reaches them (no frame runs while a dialog is up).
std::string GameKeys() {
  cKeyScript keys;
  const auto Tap = [&keys](int nFrame, const char* szKey) {
    // Down for one frame: one window each.
    keys.Press(nFrame, szKey);
    keys.Release(nFrame + 1, szKey);
  };
  // The title's fifth entry, Replay; then its fourth, Free play, twice, the
  // second time playing the stage chosen.
  for (int i = 0; i < 4; ++i) Tap(40 + 2 * i, "Down");
  Tap(50, "Z");
  Tap(80, "Up");
  for (int nFrame : {84, 94}) Tap(nFrame, "Z");
  // F1 while the stage plays asks to save a replay: three times.
  for (int i = 0; i < 3; ++i) Tap(340 + 10 * i, "F1");
  // The pause menu's Quit back to the title, and Free play once more.
  Tap(420, "Space");
  Tap(424, "Up");
  Tap(428, "Z");
  Tap(540, "Z");
  return keys.Text();
}

// The bundled game's 20-byte Boot.dat: the drawing mode the start dialog
// offers, and the dialog asked for.
std::string BootRecord(int nDirect3D) {
  std::string s("\x0f\x03\0\0\x02\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20);
  s[8] = static_cast<char>(nDirect3D);
  return s;
}

}  // namespace

TEST_P(DialogsClose, EachClosedDialogLeavesOnlyTheGameOnTheScreen) {
  const MODE& mode = GetParam();
  cXWindows& x = m_X;
  // é: a name the game cannot spell, which the save chooser turns into a box.
  const std::string strAccent = x.AddKeyFor(XK_eacute);
  ASSERT_FALSE(strAccent.empty()) << "no free key on the keyboard";

  // The start dialog asks for the drawing mode, offering the one wanted.
  cWindowedGame run(2, mode.nWindowMode);
  run.Dir().Write("user_data/Boot.dat", BootRecord(mode.nDirect3D));
  run.Dir().Write("keys", GameKeys());
  const auto GiveUp = [&run] { return !run.IsRunning(); };
  // Frames unpaced: the keys come at their frames all the same, and the
  // frames between the windows take no time.
  run.Launch({"--keys", "keys", "--no-wait"});
  const cXWindows::XID start = x.WaitShownOf(run.Run().Pid(), 0, GiveUp);
  ASSERT_NE(start, 0u) << run.Errors();
  ASSERT_TRUE(x.WaitFocused(start));
  x.PressKey("Return");
  ASSERT_TRUE(x.WaitHidden(start));
  const cXWindows::XID game = run.WaitWindow(x);
  ASSERT_NE(game, 0u) << run.Errors();
  std::string strOthers;
  EXPECT_TRUE(x.WaitOnlyShown({game}, strOthers)) << "still shown: " << strOthers;

  using CLOSE = std::function<void(cXWindows::XID)>;
  const auto Key = [&x](const char* szKey) -> CLOSE {
    return [&x, szKey](cXWindows::XID) { x.PressKey(szKey); };
  };
  const auto Button = [&x](const char* szMnemonic) -> CLOSE {
    return [&x, szMnemonic](cXWindows::XID) { x.PressChord({"Alt_L", szMnemonic}); };
  };
  const CLOSE CloseBox = [&x](cXWindows::XID w) { x.PressCloseBox(w); };
  // On a chooser's selected entry, once its folder is read and one is.
  const auto OnEntry = [&x](const std::function<void(int, int)>& fn) -> CLOSE {
    return [&x, fn](cXWindows::XID w) {
      int nX = 0, nY = 0;
      bool bFound = false;
      for (int i = 0; i < 600 && !bFound; ++i) {
        bFound = FindChosenEntry(x, w, nX, nY);
        if (!bFound) plat::SleepMs(100);
      }
      ASSERT_TRUE(bFound) << "no entry was selected";
      fn(nX, nY);
    };
  };
  const CLOSE DoubleClick = OnEntry([&x](int nX, int nY) { x.Click(nX, nY, 2); });
  // é and Return: the chooser closes, and a box says the game cannot use
  // the name.
  const CLOSE Unspellable = [&x, strAccent](cXWindows::XID) {
    x.PressKey(strAccent.c_str());
    x.PressKey("Return");
  };
  struct WAY {
    const char* szHow;
    CLOSE fnClose;
  };
  // This run's way among vWays: its turn's, moved on by n.
  const auto Way = [&mode](const std::vector<WAY>& vWays, int n = 0) {
    return vWays[size_t(mode.nTurn + n) % vWays.size()];
  };
  const std::vector<WAY> cancels = {
      {"Escape", Key("Escape")}, {"Cancel", Button("c")}, {"its close box", CloseBox}};
  // Over the four runs each chooser is cancelled in each way.
  const WAY replay = Way(cancels), stage = Way(cancels, 1), save = Way(cancels, 2);
  const WAY saved = Way({{"Return", Key("Return")}, {"Save", Button("s")}});
  const WAY box = Way({{"Return", Key("Return")}, {"Escape", Key("Escape")}}, mode.nTurn / 2);
  const CLOSE OpenByReturn = OnEntry([&x](int, int) { x.PressKey("Return"); });
  const CLOSE OpenByButton = OnEntry([&x](int, int) { x.PressChord({"Alt_L", "o"}); });
  const WAY chosen = Way({{"Return", OpenByReturn}, {"Open", OpenByButton}}, mode.nTurn / 2);
  struct STEP {
    std::string strWhat;
    CLOSE fnClose;
    bool bOpensBox = false;
  };
  const std::string strSave = "the save chooser, ";
  const STEP steps[] = {
      {std::string("the replay chooser, ") + replay.szHow, replay.fnClose},
      {std::string("the stage chooser, ") + stage.szHow, stage.fnClose},
      {"the stage chooser, a double-click on a stage", DoubleClick},
      // Over the stage as it plays.
      {strSave + save.szHow, save.fnClose},
      {strSave + saved.szHow, saved.fnClose},
      {strSave + "a name the game cannot spell", Unspellable, true},
      {std::string("its box, ") + box.szHow, box.fnClose},
      // Back at the title.
      {std::string("the stage chooser, ") + chosen.szHow, chosen.fnClose},
  };
  for (const STEP& step : steps) {
    SCOPED_TRACE(step.strWhat);
    // The next window the game opens, closed; then only the game's window
    // is shown, or the game's and the box the close opened.
    const cXWindows::XID w = x.WaitShownOf(run.Run().Pid(), game, GiveUp);
    ASSERT_NE(w, 0u) << run.Errors();
    ASSERT_TRUE(x.WaitFocused(w));
    step.fnClose(w);
    if (HasFatalFailure()) return;
    std::vector<cXWindows::XID> vLeft = {game};
    if (step.bOpensBox) {
      ASSERT_TRUE(x.WaitHidden(w));
      vLeft.push_back(x.WaitShownOf(run.Run().Pid(), game, GiveUp));
      ASSERT_NE(vLeft.back(), 0u) << run.Errors();
    }
    ASSERT_TRUE(x.WaitOnlyShown(vLeft, strOthers)) << "still shown: " << strOthers;
  }
  // The replay saved.
  EXPECT_TRUE(run.Dir().Has("user_data/rpl4/c01-1_00.rpl4_783"));
  // Under the sanitizers a run that opened GTK's windows takes its time
  // to end, the leak check tracing all GTK kept.
  const cProcessResult r = run.Close(x, 300);
  ASSERT_TRUE(r.bExited) << r.strErr;
  EXPECT_EQ(r.nExitCode, 0) << r.strErr;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DialogsClose,
    testing::Values(MODE{"Direct3DFullScreen", 1, 0, 0}, MODE{"DirectDrawFullScreen", 0, 0, 1},
                    MODE{"Direct3DWindow", 1, 1, 2}, MODE{"DirectDrawWindow", 0, 1, 3}),
    [](const testing::TestParamInfo<MODE>& info) { return std::string(info.param.szName); });
