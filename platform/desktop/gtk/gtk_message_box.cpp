// Message boxes as GTK message dialogs.
#include "platform/desktop/gtk/gtk_message_box.h"

#include <gtk/gtk.h>

#include "platform/desktop/gtk/gtk_windows.h"
#include "platform/ui/message_box.h"

namespace plat::desktop {

namespace {

uint32_t ButtonsOf(uint32_t type) { return type & 0xF; }

struct cGtkRun {
  bool bDone = false;
  int nResponse = GTK_RESPONSE_DELETE_EVENT;
};

void OnResponse(GtkDialog*, gint nResponse, gpointer p) {
  auto* run = static_cast<cGtkRun*>(p);
  run->nResponse = nResponse;
  run->bDone = true;
}

}  // namespace

int RunGtkMessageBox(cGtkHost& host, const std::string& text, const std::string& caption,
                     uint32_t type, cGtkGameWindow* pGame) {
  GtkButtonsType buttons = GTK_BUTTONS_OK;
  if (ButtonsOf(type) == MB_YESNO) buttons = GTK_BUTTONS_YES_NO;
  if (ButtonsOf(type) == MB_OKCANCEL) buttons = GTK_BUTTONS_OK_CANCEL;
  GtkMessageType kind = GTK_MESSAGE_OTHER;
  switch (type & 0xF0) {
    case MB_ICONHAND:
      kind = GTK_MESSAGE_ERROR;
      break;
    case MB_ICONQUESTION:
      kind = GTK_MESSAGE_QUESTION;
      break;
    case MB_ICONEXCLAMATION:
      kind = GTK_MESSAGE_WARNING;
      break;
    case MB_ICONASTERISK:
      kind = GTK_MESSAGE_INFO;
      break;
    default:
      break;
  }
  std::string strText = host.Cp932ToUtf8(text);
  GtkWidget* dlg =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, kind, buttons, "%s", strText.c_str());
  gtk_window_set_title(GTK_WINDOW(dlg), host.Cp932ToUtf8(caption).c_str());
  KeepAboveGameWindow(dlg, pGame);
  CentreOverGameWindow(dlg, pGame);
  // Escape or the close button destroys the box before the loop below sees
  // its answer; our own reference keeps it valid until we destroy it.
  g_object_ref(dlg);
  cGtkRun run;
  g_signal_connect(dlg, "response", G_CALLBACK(OnResponse), &run);
  gtk_widget_show_all(dlg);
  // Our own loop instead of a blocking GTK one: requests the game side
  // sends keep being served while the box is up. A close signal closes the
  // box as its close button would; the close request goes on to the main
  // window from there.
  while (!run.bDone && !host.IsCloseSignalPending()) {
    FlushEvents();
    host.ProcessSentMessages();
    if (!run.bDone) host.SleepMs(5);
  }
  DestroyShownWindow(dlg);
  g_object_unref(dlg);
  switch (run.nResponse) {
    case GTK_RESPONSE_YES:
      return IDYES;
    case GTK_RESPONSE_NO:
      return IDNO;
    case GTK_RESPONSE_OK:
      return IDOK;
    case GTK_RESPONSE_CANCEL:
      return IDCANCEL;
    default:
      // Closed without a button: what Escape does on such a box.
      return ButtonsOf(type) == MB_OK ? IDOK : (ButtonsOf(type) == MB_YESNO ? IDNO : IDCANCEL);
  }
}

}  // namespace plat::desktop
