// GTK's events from our own loop, and dialogs kept above the game window.
#include "platform/desktop/gtk/gtk_windows.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace plat::desktop {

void FlushEvents() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void KeepAboveGameWindow(GtkWidget* pWindow, unsigned long nGameXid) {
  gtk_window_set_keep_above(GTK_WINDOW(pWindow), TRUE);
#ifdef GDK_WINDOWING_X11
  GdkDisplay* pDisplay = gtk_widget_get_display(pWindow);
  if (nGameXid == 0 || !GDK_IS_X11_DISPLAY(pDisplay)) return;
  gtk_widget_realize(pWindow);
  GdkWindow* pGame = gdk_x11_window_foreign_new_for_display(pDisplay, nGameXid);
  if (pGame) {
    gdk_window_set_transient_for(gtk_widget_get_window(pWindow), pGame);
    g_object_unref(pGame);
  }
#else
  (void)nGameXid;
#endif
}

}  // namespace plat::desktop
