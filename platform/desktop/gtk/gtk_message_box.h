// A message box as a GTK dialog.
#pragma once

#include <cstdint>
#include <string>

#include "platform/desktop/gtk_module.h"

namespace plat::desktop {

// Runs the box (CP932 text, MB_ type), over the game's window (pGame may be
// null), from our own loop, so requests the game side sends keep being
// served, until it is answered or a close signal comes; the pressed
// button's id (a box closed without a button gives what Escape would).
int RunGtkMessageBox(cGtkHost& host, const std::string& text, const std::string& caption,
                     uint32_t type, cGtkGameWindow* pGame);

}  // namespace plat::desktop
