// What the module's windows share: GTK's pending events handled from our
// own loop, a window kept above the game's and placed over it, and a window
// closed for good before the game goes on.
#pragma once

#include <gtk/gtk.h>

#include "platform/desktop/gtk_module.h"

namespace plat::desktop {

// Handles every pending GTK event; never waits.
void FlushEvents();

// Destroys one of the module's windows (a box, a dialog, a chooser) and
// returns once the display has taken it off the screen, with what its
// closing set going in GTK handled: the game then runs on without GTK's
// loop, which turns again only with the next window.
void DestroyShownWindow(GtkWidget* pWindow);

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
