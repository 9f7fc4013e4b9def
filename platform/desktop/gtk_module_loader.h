// The process's GTK dialog module (platform/desktop/gtk_module.h), opened
// and GTK started on the window thread when the first box, dialog or
// chooser needs it, never at start. It is looked for next to the program
// (the folder of /proc/self/exe), then in the folders the dynamic loader
// searches for the program's libraries (LD_LIBRARY_PATH, the program's run
// path, the system's). A module that cannot be opened, or a GTK that
// cannot start on the display, is told once on standard error; boxes,
// dialogs and choosers are then answered unattended, as without a display.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/desktop/gtk_module.h"

namespace plat::desktop {

class cGtkModuleLoader {
 public:
  // The module is the first file strName in the folders, in order.
  cGtkModuleLoader(std::string strName, std::vector<std::string> vFolders);

  // The process's loader: the module beside the program, else on the
  // library search path.
  static cGtkModuleLoader& Process();

  // Window thread, at start: whether a display is named (DISPLAY or
  // WAYLAND_DISPLAY), so that boxes may be shown. The first time one is,
  // the process takes the environment's locale, as GTK started at start-up
  // used to set it, so the program's text handling does not change when
  // the first box opens; and GSettings is pointed at a store of the run's
  // own, for the file chooser.
  bool ExpectDisplay();

  // Window thread: the module with GTK started on the display; null when
  // either cannot be, for the rest of the run.
  cGtkModule* Start();
  // The module if it has been started; opens nothing.
  cGtkModule* IfStarted();
  // Whether Start was tried and gave null.
  bool HasFailed();
  // Why Start gave null; empty before, or when it did not.
  std::string GetError();

 private:
  std::mutex m_Lock;
  const std::string m_strName;
  const std::vector<std::string> m_vFolders;
  bool m_bTried = false;
  bool m_bProcessPrepared = false;
  cGtkModule* m_pModule = nullptr;
  // A module opened whose GTK could not start: kept, unused, as every
  // module lives as long as the process.
  cGtkModule* m_pUnstarted = nullptr;
  std::string m_strError;
};

// Opens one module file and checks that it is a GTK module of this
// program's version; null with the reason. The module stays loaded.
cGtkModule* OpenGtkModule(const std::string& strFile, cGtkHost& host, std::string& strError);

}  // namespace plat::desktop
