// ALSA, which SDL's sound driver opens devices through, writes every step of
// a failed open to standard error ("ALSA lib ... cannot find card '0'"),
// eight lines on each start of a machine without a sound card. The reason
// that matters comes back through SDL and goes into the report log with
// the program's own line about running silent; these keep ALSA's lines out.
#pragma once

namespace plat::desktop {

// From now on ALSA's error lines are dropped. Safe to call again.
void QuietAlsaErrors();

}  // namespace plat::desktop
