// The program's GTK file chooser in a window on the test's own X server, on
// a desktop without a session bus: the chooser keeps its settings without a
// word on standard error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/default_game.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"
#include "tests/app/desktop/x_server.h"
#include "tests/app/desktop/x_windows.h"

extern cXServer g_XServer;

TEST(ChooserRun, AChooserWithoutASessionBusLeavesStandardErrorQuiet) {
  if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
  cXWindows x;
  ASSERT_TRUE(x.IsOpen());
  cTempFolder dir;
  CopyDefaultGame(dir.Path());
  // The title's fourth entry, free play, asks for a stage file.
  dir.Write("free.keys",
            "40 +Down\n41 -Down\n42 +Down\n43 -Down\n44 +Down\n45 -Down\n48 +Z\n49 -Z\n");
  // The session bus is named where there is none: no settings store the
  // desktop shares can be reached, and none is started on the side.
  std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir.Path(),
                                  "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir / "no-bus",
                                  "GSETTINGS_BACKEND",
                                  "SDL_VIDEODRIVER=x11",
                                  "SDL_AUDIODRIVER=dummy",
                                  "WAYLAND_DISPLAY",
                                  "NO_AT_BRIDGE=1"};
  // Traced the whole way in the sanitizer build, as in the other window
  // runs, so the libraries' own leaks are named for their suppressions.
  if (const char* szAsan = std::getenv("ASAN_OPTIONS"))
    env.push_back(std::string("ASAN_OPTIONS=") + szAsan + ":fast_unwind_on_malloc=0");
  cChildProcess run({ProgramPath(), "--keys", "free.keys"}, env, dir.Path());

  const char* szChooser = "Load stage file";
  const cXWindows::XID chooser = x.WaitShown(szChooser, [&run] { return !run.IsRunning(); });
  ASSERT_NE(chooser, 0u) << run.Wait(0).strErr;
  // The chooser writes its settings as it opens: a store that cannot take
  // them says so within moments (a wait that ends at its first word).
  for (int i = 0; i < 200 && run.ErrorSoFar().empty(); ++i) plat::SleepMs(10);
  // And as it closes.
  x.PressCloseBox(chooser);
  ASSERT_TRUE(x.WaitGone(szChooser));
  const cXWindows::XID game = x.FindShown("Brimvale");
  ASSERT_NE(game, 0u);
  x.PressCloseBox(game);
  const cProcessResult r = run.Wait(kRunBound);
  ASSERT_TRUE(r.bExited) << r.strErr;
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_EQ(r.strErr, "");
}
