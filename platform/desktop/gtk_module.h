// The GTK dialog module: message boxes, dialog windows and file choosers
// built as a shared object of their own (platform/desktop/gtk/), which the
// program opens on its first box, dialog or chooser, so a start that shows
// none never maps GTK. The module links GTK and none of the program: what it
// needs of the program (messages, keys, text conversion) it reaches through
// the host the program hands it, whose state exists once, in the program.
// Both sides are built from this header; a module built from another
// version of it is refused when it is opened.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/msg/messages.h"
#include "platform/ui/dialog_service.h"

namespace plat::desktop {

// Raised whenever a declaration in this header changes.
constexpr int kGtkModuleVersion = 2;
// The module's one exported function: a GTKMODULEENTRY.
constexpr const char* kGtkModuleEntry = "BrimvaleGtkModule";

// The program's side, as the module calls it; every call on the window
// thread.
class cGtkHost {
 public:
  virtual std::string Cp932ToUtf8(std::string_view text) = 0;
  virtual bool Utf8ToCp932(std::string_view text, std::string& out) = 0;
  virtual intptr_t SendMessage(WndHandle hWnd, uint32_t message, uintptr_t wParam,
                               intptr_t lParam) = 0;
  virtual void ProcessSentMessages() = 0;
  virtual bool IsCloseSignalPending() = 0;
  virtual void SleepMs(uint32_t nMs) = 0;
  virtual void SetKeyDown(int nVirtualKey, bool bDown) = 0;
  virtual void CallDialogKeyHook(int nVk, bool bRelease, bool bRepeat, int nScanCode) = 0;
  virtual void ReleaseAllKeys() = 0;

 protected:
  ~cGtkHost() = default;
};

// The game's window, which boxes, dialogs and choosers are kept above,
// whether it is a window or fills the screen: it stays as it is under them,
// showing its last picture.
class cGtkGameWindow {
 public:
  // Its X11 window, 0 when it has none.
  virtual unsigned long GetX11Window() = 0;
  // Its client area on the desktop; false when it is not shown.
  virtual bool GetClientRect(int& x, int& y, int& nWidth, int& nHeight) = 0;

 protected:
  ~cGtkGameWindow() = default;
};

// The module's side. Every call on the window thread, Start first.
class cGtkModule {
 public:
  // Starts GTK on the display; false when it cannot. GTK leaves the
  // process's locale alone: the program took the environment's at start.
  virtual bool Start() = 0;
  // Runs a message box (CP932 text, MB_ type), centred over the game's
  // window (pGame may be null), until it is answered or a close signal
  // comes; the pressed button's id.
  virtual int RunBox(const std::string& strText, const std::string& strCaption, uint32_t nType,
                     cGtkGameWindow* pGame) = 0;
  // A dialog template's window, hidden; its events go to hDlg. pGame may be
  // null.
  virtual std::unique_ptr<cDialogWindow> CreateDialogWindow(const DLGTEMPLATE& tpl, WndHandle hDlg,
                                                            cGtkGameWindow* pGame) = 0;
  // Handles every pending GTK event; never waits.
  virtual void FlushEvents() = 0;
  virtual void MoveCursor(int x, int y) = 0;
  // A chooser, centred over the game's window, run until answered or
  // turn.Turn() says stop; the request's initial folder is an absolute path. The chosen files as
  // absolute UTF-8 paths; false when cancelled.
  virtual bool RunFileChooser(const FILECHOOSERREQUEST& req, std::vector<std::string>& vChosen,
                              cModalTurn& turn, cGtkGameWindow* pGame) = 0;

 protected:
  ~cGtkModule() = default;
};

// Null when nVersion is not the module's kGtkModuleVersion. The module
// lives as long as the process; the host must too.
using GTKMODULEENTRY = cGtkModule* (*)(int nVersion, cGtkHost* pHost);

}  // namespace plat::desktop
