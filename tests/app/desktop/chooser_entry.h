// A GTK file chooser's selected entry as a player sees it on the screen.
#pragma once

#include <cstdint>

#include "tests/app/desktop/x_windows.h"

// A selected entry in GTK's own theme.
inline constexpr uint32_t kChosenEntryColour = 0x3584E4;

// The middle of the chooser w's selected entry on the screen. Where none is
// selected yet, Home selects the first one for the next look: the chooser
// selects it itself only when it reads its folder after it is shown.
inline bool FindChosenEntry(cXWindows& x, cXWindows::XID w, int& nX, int& nY) {
  if (x.FindColour(w, kChosenEntryColour, nX, nY)) return true;
  x.PressKey("Home");
  return false;
}
