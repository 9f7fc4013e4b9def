// Keys of a GTK window as the game names them.
#pragma once

namespace plat::desktop {

// The virtual-key code of a GDK key value; 0 for keys the game cannot name.
int VirtualKeyFromKeyval(unsigned int nKeyval);

}  // namespace plat::desktop
