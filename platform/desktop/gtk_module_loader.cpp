// Finding, opening and starting the GTK dialog module; the program's side of
// its interface.
#include "platform/desktop/gtk_module_loader.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/clock/clock.h"
#include "platform/input/keyboard.h"
#include "platform/text/cp932.h"
#include "platform/ui/dialog_box.h"
#include "platform/window/event_pump.h"

namespace plat::desktop {

namespace {

class cProgramHost final : public cGtkHost {
 public:
  std::string Cp932ToUtf8(std::string_view text) override { return plat::Cp932ToUtf8(text); }
  bool Utf8ToCp932(std::string_view text, std::string& out) override {
    return plat::Utf8ToCp932(text, out);
  }
  intptr_t SendMessage(WndHandle hWnd, uint32_t message, uintptr_t wParam,
                       intptr_t lParam) override {
    return plat::SendMessage(hWnd, message, wParam, lParam);
  }
  void ProcessSentMessages() override { plat::ProcessSentMessages(); }
  bool IsCloseSignalPending() override { return plat::IsCloseSignalPending(); }
  void SleepMs(uint32_t nMs) override { plat::SleepMs(nMs); }
  void SetKeyDown(int nVirtualKey, bool bDown) override { plat::SetKeyDown(nVirtualKey, bDown); }
  void CallDialogKeyHook(int nVk, bool bRelease, bool bRepeat, int nScanCode) override {
    plat::CallDialogKeyHook(nVk, bRelease, bRepeat, nScanCode);
  }
  void ReleaseAllKeys() override { plat::ReleaseAllKeys(); }
};

cGtkHost& ProgramHost() {
  // Never destroyed: a box may still be up while the process ends.
  static auto* pHost = new cProgramHost;
  return *pHost;
}

// The folder of the running program, empty when the system does not say.
std::string ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

// The folders the dynamic loader searches for the program's own libraries,
// in its order. The module is opened by its full path from one of them: a
// bare name would be looked for along the run path of whoever calls
// dlopen, which is not the program where a sanitizer's runtime stands in
// for dlopen.
std::vector<std::string> LibrarySearchFolders() {
  std::vector<std::string> out;
  void* pProgram = dlopen(nullptr, RTLD_NOW);
  Dl_serinfo size;
  if (!pProgram || dlinfo(pProgram, RTLD_DI_SERINFOSIZE, &size) != 0) return out;
  std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
  auto* pInfo = reinterpret_cast<Dl_serinfo*>(buffer.data());
  if (dlinfo(pProgram, RTLD_DI_SERINFOSIZE, pInfo) != 0 ||
      dlinfo(pProgram, RTLD_DI_SERINFO, pInfo) != 0)
    return out;
  for (unsigned int i = 0; i < pInfo->dls_cnt; ++i)
    if (pInfo->dls_serpath[i].dls_name) out.push_back(pInfo->dls_serpath[i].dls_name);
  return out;
}

}  // namespace

cGtkModule* OpenGtkModule(const std::string& strFile, cGtkHost& host, std::string& strError) {
  // Never closed: GTK's types stay registered with GLib for the whole run.
  void* pLib = dlopen(strFile.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!pLib) {
    const char* szWhy = dlerror();
    strError = szWhy ? szWhy : "cannot open " + strFile;
    return nullptr;
  }
  auto pfnEntry = reinterpret_cast<GTKMODULEENTRY>(dlsym(pLib, kGtkModuleEntry));
  if (!pfnEntry) {
    strError = strFile + " is no GTK dialog module (it has no " + kGtkModuleEntry + ")";
    return nullptr;
  }
  cGtkModule* pModule = pfnEntry(kGtkModuleVersion, &host);
  if (!pModule) strError = strFile + " was built for another version of the program";
  return pModule;
}

cGtkModuleLoader::cGtkModuleLoader(std::string strName, std::vector<std::string> vFolders)
    : m_strName(std::move(strName)), m_vFolders(std::move(vFolders)) {}

cGtkModuleLoader& cGtkModuleLoader::Process() {
  static auto* pLoader = [] {
    std::vector<std::string> vFolders = LibrarySearchFolders();
    const std::string strProgram = ProgramFolder();
    if (!strProgram.empty()) vFolders.insert(vFolders.begin(), strProgram);
    return new cGtkModuleLoader(BRIMVALE_GTK_MODULE_FILE, std::move(vFolders));
  }();
  return *pLoader;
}

bool cGtkModuleLoader::ExpectDisplay() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
  std::lock_guard<std::mutex> lock(m_Lock);
  if (!m_bProcessPrepared) {
    std::setlocale(LC_ALL, "");
    // The file chooser keeps its settings (its size, the sort order) with
    // GSettings, by default in the desktop's shared store, which needs the
    // session bus: without one, every change the chooser makes ends in a
    // warning on standard error. The game's choosers keep them for the run
    // instead, and leave the player's other programs' choosers alone. Set
    // while the program still runs one thread, before GTK (and GIO) load;
    // the program starts no other program that could inherit it, and a
    // backend the player names is kept.
    setenv("GSETTINGS_BACKEND", "memory", 0);
    m_bProcessPrepared = true;
  }
  return true;
}

cGtkModule* cGtkModuleLoader::Start() {
  std::lock_guard<std::mutex> lock(m_Lock);
  if (m_bTried) return m_pModule;
  m_bTried = true;
  std::string strError;
  cGtkModule* pModule = nullptr;
  bool bFound = false;
  std::string strLookedIn;
  for (const std::string& strFolder : m_vFolders) {
    const std::string strFile = strFolder + "/" + m_strName;
    bFound = access(strFile.c_str(), F_OK) == 0;
    if (bFound) {
      pModule = OpenGtkModule(strFile, ProgramHost(), strError);
      break;
    }
    strLookedIn += (strLookedIn.empty() ? "" : ", ") + strFolder;
  }
  if (!bFound)
    strError = "there is no " + m_strName + " beside the program nor on the library search path (" +
               strLookedIn + ")";
  if (pModule && !pModule->Start()) {
    const char* szDisplay = std::getenv("DISPLAY");
    strError = std::string("GTK cannot start on the display") +
               (szDisplay ? std::string(" ") + szDisplay : std::string());
    m_pUnstarted = pModule;
    pModule = nullptr;
  }
  if (!pModule) {
    m_strError = strError;
    std::fprintf(stderr, "brimvale: boxes, dialogs and file choosers are answered unattended: %s\n",
                 strError.c_str());
  }
  m_pModule = pModule;
  return pModule;
}

cGtkModule* cGtkModuleLoader::IfStarted() {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_pModule;
}

bool cGtkModuleLoader::HasFailed() {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_bTried && !m_pModule;
}

std::string cGtkModuleLoader::GetError() {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_strError;
}

}  // namespace plat::desktop
