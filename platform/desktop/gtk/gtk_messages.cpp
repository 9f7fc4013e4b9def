/*
 * Installs, once per process, a log handler for the GTK stack's listed domains that drops their
 * warning, critical, message, info and debug lines, passing only fatal-flagged ones on to GLib's
 * default handler.
 */
#include "platform/desktop/gtk/gtk_messages.h"

#include <glib.h>

#include <initializer_list>

namespace plat::desktop {

namespace {

void DropMessage(const gchar* szDomain, GLogLevelFlags nLevel, const gchar* szMessage, gpointer) {
  // A level made fatal carries G_LOG_FLAG_FATAL, so such a message is still printed before the
  // program stops.
  if (nLevel & G_LOG_FLAG_FATAL) g_log_default_handler(szDomain, nLevel, szMessage, nullptr);
}

}  // namespace

void QuietGtkMessages() {
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;
  const auto nLevels =
      static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_MESSAGE |
                                  G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
  for (const char* szDomain :
       {"Gtk", "Gdk", "GLib", "GLib-GObject", "GLib-GIO", "GdkPixbuf", "Pango", "Atk", "dconf"})
    g_log_set_handler(szDomain, nLevels, DropMessage, nullptr);
}

}  // namespace plat::desktop
