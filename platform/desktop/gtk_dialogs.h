// The desktop's dialogs and file choosers: windows of the GTK module (laid
// out from the dialog templates, and GTK's file chooser), kept above the
// game window, which stays as it is under them, and iterated from the program's own loop so the
// game side keeps being served. The module is opened, and GTK started, by the first dialog or
// chooser. Without a display, or when the module or GTK cannot start, nothing is attended and
// dialogs run unattended.
#pragma once

#include <memory>

#include "platform/desktop/gtk_module_loader.h"
#include "platform/desktop/sdl_game_window.h"
#include "platform/ui/dialog_service.h"

namespace plat::desktop {

class cGtkDialogs : public cDialogService {
 public:
  // The presenter's window is the one dialogs are kept above (may be null).
  explicit cGtkDialogs(cSdlPresenter* pPresenter,
                       cGtkModuleLoader& gtk = cGtkModuleLoader::Process())
      : m_GameWindow(pPresenter), m_Gtk(gtk) {}

  void Open() override;
  void Close() override;
  // Asking starts GTK: a dialog or chooser is about to be shown.
  bool IsAttended() override;
  std::unique_ptr<cDialogWindow> CreateDialogWindow(const DLGTEMPLATE& tpl,
                                                    WndHandle hDlg) override;
  void Iterate() override;
  void MoveCursor(int x, int y) override;
  bool RunFileChooser(const FILECHOOSERREQUEST& req, std::vector<std::string>& vChosen,
                      cModalTurn& turn) override;

 private:
  // The started module while the service is open; null otherwise.
  cGtkModule* Module();

  cSdlGameWindow m_GameWindow;
  cGtkModuleLoader& m_Gtk;
  bool m_bOpen = false;  // a display is named
};

}  // namespace plat::desktop
