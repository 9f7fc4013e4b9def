// GTK's events from our own loop, and dialogs kept above the game window.
#include "platform/desktop/gtk/gtk_windows.h"

#include <algorithm>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace plat::desktop {

void FlushEvents() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void DestroyShownWindow(GtkWidget* pWindow) {
  GdkDisplay* pDisplay = gtk_widget_get_display(pWindow);
  gtk_widget_destroy(pWindow);
  // GTK hands its requests to the X server as its loop reads the
  // connection, and its loop leaves the connection alone while a window's
  // frame clock holds events back for its next frame: the unmap and the
  // destroy could stay in GTK's buffer, and nothing turns GTK's loop again
  // before the next box, so the window would stay on the screen, frozen,
  // over the game. Sent here, and done once the server has answered.
  gdk_display_sync(pDisplay);
  // What the closing set going: focus leaving it, its last events, its
  // widgets' own work that is due.
  FlushEvents();
  gdk_display_sync(pDisplay);
}

void KeepAboveGameWindow(GtkWidget* pWindow, cGtkGameWindow* pGame) {
  gtk_window_set_keep_above(GTK_WINDOW(pWindow), TRUE);
#ifdef GDK_WINDOWING_X11
  const unsigned long nGameXid = pGame ? pGame->GetX11Window() : 0;
  GdkDisplay* pDisplay = gtk_widget_get_display(pWindow);
  if (nGameXid == 0 || !GDK_IS_X11_DISPLAY(pDisplay)) return;
  gtk_widget_realize(pWindow);
  GdkWindow* pGameGdk = gdk_x11_window_foreign_new_for_display(pDisplay, nGameXid);
  if (pGameGdk) {
    gdk_window_set_transient_for(gtk_widget_get_window(pWindow), pGameGdk);
    g_object_unref(pGameGdk);
  }
#else
  (void)pGame;
#endif
}

void CentreOverGameWindow(GtkWidget* pWindow, cGtkGameWindow* pGame) {
  int x = 0, y = 0, nWidth = 0, nHeight = 0;
  if (!pGame || !pGame->GetClientRect(x, y, nWidth, nHeight)) return;
  // The size it will open at.
  gtk_widget_realize(pWindow);
  int nOwnWidth = 0, nOwnHeight = 0;
  gtk_window_get_size(GTK_WINDOW(pWindow), &nOwnWidth, &nOwnHeight);
  int nCentreX = x + nWidth / 2, nCentreY = y + nHeight / 2;
  GdkDisplay* pDisplay = gtk_widget_get_display(pWindow);
  if (GdkMonitor* pMonitor = gdk_display_get_monitor_at_point(pDisplay, nCentreX, nCentreY)) {
    GdkRectangle area{};
    gdk_monitor_get_workarea(pMonitor, &area);
    const auto Keep = [](int nCentre, int nOwn, int nStart, int nLength) {
      const int nLow = nStart + nOwn / 2, nHigh = nStart + nLength - (nOwn - nOwn / 2);
      return nLow > nHigh ? nStart + nLength / 2 : std::clamp(nCentre, nLow, nHigh);
    };
    nCentreX = Keep(nCentreX, nOwnWidth, area.x, area.width);
    nCentreY = Keep(nCentreY, nOwnHeight, area.y, area.height);
  }
  // The frame the desktop adds moves it by a few pixels at most.
  gtk_window_move(GTK_WINDOW(pWindow), nCentreX - nOwnWidth / 2, nCentreY - nOwnHeight / 2);
}

}  // namespace plat::desktop
