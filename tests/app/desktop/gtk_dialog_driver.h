// What the tests of the program's dialogs and file choosers as GTK windows
// share: steps that drive a dialog while the program's own loop runs it,
// the dialog's window found among GTK's, keys sent to it, and a fixture
// with the main window and a project folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/boot_data.h"
#include "app/main_window.h"
#include "files/system_ini.h"
#include "platform/backend/backend.h"
#include "platform/clock/clock.h"
#include "platform/fs/file_system.h"
#include "platform/msg/window.h"
#include "support/temp_folder.h"
#include "tests/app/desktop/x_server.h"

extern cXServer g_XServer;

// The shown window of one of the program's dialogs, or of a chooser.
inline GtkWindow* ShownWindow(bool bChooser) {
  GtkWindow* pFound = nullptr;
  GList* pAll = gtk_window_list_toplevels();
  for (GList* p = pAll; p; p = p->next) {
    GtkWidget* w = GTK_WIDGET(p->data);
    if (!gtk_widget_get_mapped(w)) continue;
    const bool bIsChooser = GTK_IS_FILE_CHOOSER_DIALOG(w);
    const bool bIsDialog =
        gtk_style_context_has_class(gtk_widget_get_style_context(w), "brimvale-dialog");
    if (bChooser ? bIsChooser : bIsDialog) pFound = GTK_WINDOW(w);
  }
  g_list_free(pAll);
  return pFound;
}

// Steps run one per tick of GTK's main context while the program's loop
// runs a dialog; a step returns false to be tried again at the next tick.
// Whatever is still open after the time limit is closed, so a broken step
// fails the test instead of hanging it.
class cDriver {
 public:
  using STEP = std::function<bool()>;
  cDriver& Then(STEP fn) {
    m_vSteps.push_back(std::move(fn));
    return *this;
  }
  void Start() {
    m_nDeadline = plat::GetTickMs() + 60000;
    // Below GTK's own work: a step that takes longer than a tick (a look at
    // a whole window) would otherwise be due at every turn, and GTK would
    // never draw or read a folder.
    m_nSource = g_timeout_add_full(G_PRIORITY_LOW, 30, Tick, this, nullptr);
  }
  ~cDriver() {
    if (m_nSource) g_source_remove(m_nSource);
  }
  bool Finished() const { return m_nNext == m_vSteps.size(); }

 private:
  static gboolean Tick(gpointer p) {
    auto* self = static_cast<cDriver*>(p);
    if (static_cast<int32_t>(plat::GetTickMs() - self->m_nDeadline) > 0) {
      if (self->m_nNext < self->m_vSteps.size())
        ADD_FAILURE() << "step " << self->m_nNext << " never came about";
      else
        ADD_FAILURE() << "a window was still open after the last step";
      CloseEverything();
      self->m_nSource = 0;
      return G_SOURCE_REMOVE;
    }
    if (self->m_nNext < self->m_vSteps.size() && self->m_vSteps[self->m_nNext]()) ++self->m_nNext;
    // Kept watching after the last step: a window the steps should have
    // closed and did not is closed at the deadline all the same.
    if (self->m_nNext < self->m_vSteps.size() || ShownWindow(false) || ShownWindow(true))
      return G_SOURCE_CONTINUE;
    self->m_nSource = 0;
    return G_SOURCE_REMOVE;
  }
  static void CloseEverything() {
    GList* pAll = gtk_window_list_toplevels();
    for (GList* p = pAll; p; p = p->next)
      if (gtk_widget_get_visible(GTK_WIDGET(p->data))) {
        if (GTK_IS_DIALOG(p->data))
          gtk_dialog_response(GTK_DIALOG(p->data), GTK_RESPONSE_CANCEL);
        else
          gtk_window_close(GTK_WINDOW(p->data));
      }
    g_list_free(pAll);
  }
  std::vector<STEP> m_vSteps;
  size_t m_nNext = 0;
  guint m_nSource = 0;
  uint32_t m_nDeadline = 0;
};

inline GtkWidget* Focus(GtkWindow* w) { return w ? gtk_window_get_focus(w) : nullptr; }

// A key pressed and let go on the focused control, as the X server sends it.
inline bool Key(bool bChooser, guint nKeyval, GdkModifierType mods = GdkModifierType(0)) {
  GtkWindow* w = ShownWindow(bChooser);
  if (!w) return false;
  GtkWidget* f = Focus(w);
  gtk_test_widget_send_key(f ? f : GTK_WIDGET(w), nKeyval, mods);
  // Handled before the next step looks.
  gdk_display_sync(gdk_display_get_default());
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  return true;
}

class GtkDialogs : public testing::Test {
 protected:
  void SetUp() override {
    if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
    if (!GetBackendDialogsAttended()) GTEST_SKIP() << "GTK did not open on the X server";
    std::filesystem::create_directories(m_Dir / "user_data");
    plat::fs::ForgetListings();
    g_BootData = cBootData();
    SYSTEMINI = SYSTEMINIDATA{};
    m_hMain = plat::CreateWnd(MainWndProc, &g_MainWindow);
    g_MainWindow.m_hWnd = m_hMain;
  }
  void TearDown() override {
    if (m_hMain) plat::DestroyWnd(m_hMain);
    g_MainWindow.m_hWnd = nullptr;
    g_BootData = cBootData();
    SYSTEMINI = SYSTEMINIDATA{};
    TakeMessages();
  }
  static bool GetBackendDialogsAttended() { return plat::GetBackend().pDialogs->IsAttended(); }
  std::vector<plat::MSG> TakeMessages() {
    std::vector<plat::MSG> out;
    plat::MSG msg;
    while (plat::PeekMessage(msg, true)) out.push_back(msg);
    return out;
  }
  std::string BootFile() const { return m_Dir.Read("user_data/Boot.dat"); }

  cTempFolder m_Dir{true};
  plat::WndHandle m_hMain = nullptr;
};
