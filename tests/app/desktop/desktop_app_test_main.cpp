// Entry point of the tests of the program's dialogs on the desktop back
// end: an X server of their own (Xvfb) for GTK, SDL's dummy drivers for the
// rest. Without an X server the tests skip themselves.
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/desktop/desktop_backend.h"
#include "platform/ui/message_box.h"
#include "support/between_tests.h"
#include "support/whole_run.h"
#include "tests/app/desktop/x_server.h"

cXServer g_XServer;

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // GTK's key simulation sends core X events, which GDK reads only when it
  // is not reading the input extension's.
  setenv("GDK_CORE_DEVICE_EVENTS", "1", 1);
  // A GTK critical is a widget misused, most often one already destroyed:
  // fatal here, so the test that causes it fails. Widgets come from the
  // general allocator, where the sanitizer build sees one used after it
  // was freed.
  g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_FATAL_MASK));
  // Save one: GTK's file chooser, closed while it still reads its folder,
  // hands the finished listing to its list after the list was destroyed.
  // GTK stops itself there; nothing of ours is misused.
  g_test_log_set_fatal_handler(
      [](const gchar* szDomain, GLogLevelFlags, const gchar* szMessage, gpointer) -> gboolean {
        return !(szDomain && std::strcmp(szDomain, "Gtk") == 0 && szMessage &&
                 std::strcmp(szMessage,
                             "gtk_tree_view_set_model: assertion 'GTK_IS_TREE_VIEW "
                             "(tree_view)' failed") == 0);
      },
      nullptr);
  setenv("G_SLICE", "always-malloc", 1);
  unsetenv("BRIMVALE_BOX_ANSWERS");
  unsetenv("BRIMVALE_DIALOG_ANSWERS");
  plat::desktop::InstallDesktopBackend();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(NewFreshStateListener());
  testing::UnitTest::GetInstance()->listeners().Append(NewWholeRunListener(argv[0]));
  // Listing the tests needs no display.
  if (!testing::GTEST_FLAG(list_tests) && g_XServer.Start()) plat::InitMessageBoxes();
  const int nResult = RUN_ALL_TESTS();
  if (g_XServer.HasDisplay()) plat::ShutdownMessageBoxes();
  g_XServer.Stop();
  return nResult;
}
