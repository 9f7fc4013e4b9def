// File choosers as GTK's own, kept above the game window and run from our
// own loop so the game side keeps being served.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop/gtk_module.h"

namespace plat::desktop {

// The request's initial folder is an absolute path. The chosen files as
// absolute UTF-8 paths (a saved name typed without an extension gets the
// default one); false when cancelled, or when turn.Turn() says stop.
bool RunGtkFileChooser(cGtkHost& host, const FILECHOOSERREQUEST& req,
                       std::vector<std::string>& vChosen, cModalTurn& turn, cGtkGameWindow* pGame);

}  // namespace plat::desktop
