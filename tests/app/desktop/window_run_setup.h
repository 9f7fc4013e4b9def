// What the tests that run the program in a window on their X server share:
// the child's environment, the bundled game's window title, the System.ini
// switches they set, and the bundled game run in a window.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/default_game.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"
#include "tests/app/desktop/x_windows.h"

// The bundled game's window title.
inline constexpr const char* kGameTitle = "Brimvale";

// The child runs in a real window: SDL's x11 driver on the test's display;
// its GTK windows in GTK's own theme, whose colours the tests look for.
// In the sanitizer build the child's allocations are traced the slow, whole
// way: the GL driver that opens with the window keeps some memory until exit,
// and only a whole trace names the driver for the leak suppressions (a fast
// trace can stop short of it, at an unnamed frame).
inline std::vector<std::string> WindowEnv(const std::string& strRuntime) {
  std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + strRuntime,
                                  "SDL_VIDEODRIVER=x11",
                                  "SDL_AUDIODRIVER=dummy",
                                  "WAYLAND_DISPLAY",
                                  "NO_AT_BRIDGE=1",
                                  "GTK_THEME=Adwaita"};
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

// The bundled game in a folder of its own with the drawing mode and window
// mode given, run in a window on the test's display.
class cWindowedGame {
 public:
  cWindowedGame(int nDirect3D, int nWindowMode) {
    CopyDefaultGame(m_Dir.Path());
    SetIniDigit(m_Dir, "Direct3D", nDirect3D);
    SetIniDigit(m_Dir, "WindowMode", nWindowMode);
  }

  // The game's folder, to change before Start.
  cTempFolder& Dir() { return m_Dir; }
  // Starts the program with these arguments; its window once shown, 0 when
  // the program ended first (or showed none within a minute).
  cXWindows::XID Start(cXWindows& x, const std::vector<std::string>& vArgs = {}) {
    Launch(vArgs);
    return WaitWindow(x);
  }
  // Starts the program with these arguments and returns at once.
  void Launch(const std::vector<std::string>& vArgs = {}) {
    std::vector<std::string> argv = {ProgramPath()};
    argv.insert(argv.end(), vArgs.begin(), vArgs.end());
    m_pRun = std::make_unique<cChildProcess>(argv, WindowEnv(m_Dir.Path()), m_Dir.Path());
  }
  // The game's window once shown, 0 when the program ended first (or showed
  // none within a minute).
  cXWindows::XID WaitWindow(cXWindows& x) {
    m_Window = x.WaitShown(kGameTitle, [this] { return !m_pRun->IsRunning(); });
    return m_Window;
  }
  cChildProcess& Run() { return *m_pRun; }
  bool IsRunning() { return m_pRun && m_pRun->IsRunning(); }
  // What the program wrote on standard error so far.
  std::string Errors() { return m_pRun ? m_pRun->ErrorSoFar() : std::string(); }
  // Presses the window's close box; how the run ended (given up after
  // dSeconds).
  cProcessResult Close(cXWindows& x, double dSeconds = kRunBound) {
    x.PressCloseBox(m_Window);
    return m_pRun->Wait(dSeconds);
  }

 private:
  cTempFolder m_Dir;
  std::unique_ptr<cChildProcess> m_pRun;
  cXWindows::XID m_Window = 0;
};
