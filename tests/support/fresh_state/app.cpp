// The shell: the boot and window placement records, the main window's
// start-up close and a window that is gone, the dialogs' keyboard hook,
// the scripted window state and the mouse latches every window shares.
#include "app/boot_data.h"
#include "app/keyboard_hook.h"
#include "app/main_window.h"
#include "app/window.h"
#include "app/window_pos.h"
#include "platform/msg/window.h"
#include "support/between_tests.h"

namespace {

void FreshApp() {
  g_BootData = cBootData();
  g_WindowPos = cWindowPosData();
  g_MainWindow.TakeStartUpClose();
  if (!plat::IsWindow(g_MainWindow.m_hWnd)) g_MainWindow.m_hWnd = nullptr;
  UnhookKeyboard();
  SetScriptedWindowState(nullptr);
  ForgetMouseLatches();
}

const cFreshStateStep kFreshApp(14, &FreshApp);

}  // namespace
