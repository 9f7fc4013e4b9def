// What the module's windows share: GTK's pending events handled from our
// own loop, and a window kept above the game's and placed over it.
#pragma once

#include <gtk/gtk.h>

#include "platform/desktop/gtk_module.h"

namespace plat::desktop {

// Handles every pending GTK event; never waits.
void FlushEvents();

// Keeps a window above the game window (pGame may be null: above everything
// only), where both live on X11 as the game window's dialog: the desktop
// shows it over the game window whether that is a window or fills the
// screen, and the game window stays as it is.
void KeepAboveGameWindow(GtkWidget* pWindow, cGtkGameWindow* pGame);

// Places a window not yet shown with its middle over the middle of the game
// window's client area, kept on the screen; where there is no game window
// the desktop places it.
void CentreOverGameWindow(GtkWidget* pWindow, cGtkGameWindow* pGame);

}  // namespace plat::desktop
