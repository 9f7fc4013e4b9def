// What the tests that run the program in a window on their X server share:
// the child's environment, the bundled game's window title, and the
// System.ini switches they set.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_folder.h"

// The bundled game's window title.
inline constexpr const char* kGameTitle = "Brimvale";

// The child runs in a real window: SDL's x11 driver on the test's display.
// In the sanitizer build the child's allocations are traced the slow, whole
// way: the GL driver that opens with the window keeps some memory until exit,
// and only a whole trace names the driver for the leak suppressions (a fast
// trace can stop short of it, at an unnamed frame).
inline std::vector<std::string> WindowEnv(const std::string& strRuntime) {
  std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + strRuntime, "SDL_VIDEODRIVER=x11",
                                  "SDL_AUDIODRIVER=dummy", "WAYLAND_DISPLAY", "NO_AT_BRIDGE=1"};
  if (const char* szAsan = std::getenv("ASAN_OPTIONS"))
    env.push_back(std::string("ASAN_OPTIONS=") + szAsan + ":fast_unwind_on_malloc=0");
  return env;
}

// Sets the one-digit value of a System.ini key in the project in dir.
inline void SetIniDigit(cTempFolder& dir, const std::string& strKey, int n) {
  std::string strIni = dir.Read("System.ini");
  const size_t nAt = strIni.find(strKey + "=");
  ASSERT_NE(nAt, std::string::npos) << strKey;
  strIni[nAt + strKey.size() + 1] = static_cast<char>('0' + n);
  dir.Write("System.ini", strIni);
}
