// GTK and the libraries under it write their warnings to standard error: a
// theme they cannot find, a chooser whose folder finished loading after it
// was closed. A player can do nothing about them, and standard error is for
// the program's own lines; these keep the libraries' lines out.
#pragma once

namespace plat::desktop {

// From now on the GTK stack's warnings, criticals and notes are dropped.
// A message made fatal (as the tests make criticals) still reaches GLib's
// own handler first, so it is seen before the program stops. Safe to call
// again.
void QuietGtkMessages();

}  // namespace plat::desktop
