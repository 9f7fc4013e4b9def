// Which of SDL's video drivers the window is looked for with. SDL tries its
// drivers in turn until one finds a display, and the Wayland driver's
// library writes a line of its own on standard error when it has no
// runtime folder to look for a display in: a line the player can do nothing
// with, before the program's own saying that there is no display. Where no
// Wayland display can be found anyway, the Wayland driver is left out; the
// drivers the environment names (SDL_VIDEODRIVER) are taken as they are.
#pragma once

namespace plat::desktop {

// Before SDL's video starts.
void ChooseVideoDrivers();

}  // namespace plat::desktop
