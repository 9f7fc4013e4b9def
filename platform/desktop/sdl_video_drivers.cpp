// The video drivers SDL may try.
#include "platform/desktop/sdl_video_drivers.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace plat::desktop {

namespace {

bool IsSet(const char* szName) {
  const char* szValue = std::getenv(szName);
  return szValue && *szValue;
}

// A Wayland client finds its display through a socket it was handed, a
// socket's full path, or a socket named in the user's runtime folder; with
// none of these it gives up, after writing its line.
bool CanFindWaylandDisplay() {
  if (IsSet("WAYLAND_SOCKET")) return true;
  const char* szDisplay = std::getenv("WAYLAND_DISPLAY");
  if (szDisplay && szDisplay[0] == '/') return true;
  const char* szRuntime = std::getenv("XDG_RUNTIME_DIR");
  return szRuntime && szRuntime[0] == '/';
}

}  // namespace

void ChooseVideoDrivers() {
  // The environment's choice outranks the program's hint; the hint is set
  // or taken back at every start, as the environment says now.
  if (IsSet("SDL_VIDEODRIVER")) return;
  if (CanFindWaylandDisplay()) {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return;
  }
  std::string strDrivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* szDriver = SDL_GetVideoDriver(i);
    if (!szDriver || SDL_strcasecmp(szDriver, "wayland") == 0) continue;
    strDrivers += (strDrivers.empty() ? "" : ",") + std::string(szDriver);
  }
  if (!strDrivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, strDrivers.c_str());
}

}  // namespace plat::desktop
