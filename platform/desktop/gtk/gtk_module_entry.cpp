// The GTK module's entry: GTK started on the display, and this folder's
// boxes, dialog windows and choosers behind the module's interface.
#include <gtk/gtk.h>

#include <type_traits>

#include "platform/desktop/gtk/gtk_dialog_window.h"
#include "platform/desktop/gtk/gtk_file_chooser.h"
#include "platform/desktop/gtk/gtk_message_box.h"
#include "platform/desktop/gtk/gtk_messages.h"
#include "platform/desktop/gtk/gtk_windows.h"
#include "platform/desktop/gtk_module.h"

namespace plat::desktop {

namespace {

class cModule final : public cGtkModule {
 public:
  explicit cModule(cGtkHost& host) : m_Host(host) {}

  bool Start() override {
    // The program took the environment's locale when it started; GTK
    // setting it again now, with the program's other threads running,
    // would race them.
    gtk_disable_setlocale();
    QuietGtkMessages();
    // The game's window is an X window wherever an X server is there (on a
    // Wayland desktop too, through its X server): a dialog on the same
    // server can be tied to it and kept above it in full screen, where a
    // Wayland dialog could open under the game. GDK_BACKEND still decides.
    gdk_set_allowed_backends("x11,*");
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }

  int RunBox(const std::string& strText, const std::string& strCaption, uint32_t nType,
             cGtkGameWindow* pGame) override {
    return RunGtkMessageBox(m_Host, strText, strCaption, nType, pGame);
  }

  std::unique_ptr<cDialogWindow> CreateDialogWindow(const DLGTEMPLATE& tpl, WndHandle hDlg,
                                                    cGtkGameWindow* pGame) override {
    return MakeGtkDialogWindow(m_Host, tpl, hDlg, pGame);
  }

  void FlushEvents() override { plat::desktop::FlushEvents(); }

  void MoveCursor(int x, int y) override {
    GdkDisplay* pDisplay = gdk_display_get_default();
    GdkSeat* pSeat = pDisplay ? gdk_display_get_default_seat(pDisplay) : nullptr;
    GdkDevice* pPointer = pSeat ? gdk_seat_get_pointer(pSeat) : nullptr;
    if (pPointer) gdk_device_warp(pPointer, gdk_display_get_default_screen(pDisplay), x, y);
  }

  bool RunFileChooser(const FILECHOOSERREQUEST& req, std::vector<std::string>& vChosen,
                      cModalTurn& turn, cGtkGameWindow* pGame) override {
    return RunGtkFileChooser(m_Host, req, vChosen, turn, pGame);
  }

 private:
  cGtkHost& m_Host;
};

}  // namespace

}  // namespace plat::desktop

// The only symbol the module exports (it is built with hidden visibility).
extern "C" __attribute__((visibility("default"))) plat::desktop::cGtkModule* BrimvaleGtkModule(
    int nVersion, plat::desktop::cGtkHost* pHost) {
  if (nVersion != plat::desktop::kGtkModuleVersion || !pHost) return nullptr;
  // As long as the process: GTK cannot be unloaded.
  return new plat::desktop::cModule(*pHost);
}

static_assert(std::is_same_v<decltype(&BrimvaleGtkModule), plat::desktop::GTKMODULEENTRY>);
