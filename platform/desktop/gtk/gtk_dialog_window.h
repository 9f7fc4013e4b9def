// A dialog template as a GTK window: dialog units measured on the dialog's
// own font, the template's controls, captions and tab order; kept above the
// game window. Input goes through GTK, so input methods work; keys reach the
// dialog key hook first, and typed text CP932 cannot hold is refused.
#pragma once

#include <memory>

#include "platform/desktop/gtk_module.h"

namespace plat::desktop {

std::unique_ptr<cDialogWindow> MakeGtkDialogWindow(cGtkHost& host, const DLGTEMPLATE& tpl,
                                                   WndHandle hDlg, cGtkGameWindow* pGame);

}  // namespace plat::desktop
