// What the module's windows share: GTK's pending events handled from our
// own loop, and a window kept above the game's.
#pragma once

#include <gtk/gtk.h>

namespace plat::desktop {

// Handles every pending GTK event; never waits.
void FlushEvents();

// Keeps a window above the game window and modal over it, where both live
// on X11 (nGameXid 0: above everything only).
void KeepAboveGameWindow(GtkWidget* pWindow, unsigned long nGameXid);

}  // namespace plat::desktop
