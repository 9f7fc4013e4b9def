// The desktop's message boxes: GTK dialogs created and run on the window
// thread (boxes from other threads are sent there), centred and kept above
// the game's window, iterated from our own loop so requests from the game side keep being served.
// GTK comes from the dialog module, opened by the first box. Without a display, or when the module
// or GTK cannot start, boxes are answered unattended.
#pragma once

#include "platform/desktop/gtk_module_loader.h"
#include "platform/desktop/sdl_game_window.h"
#include "platform/msg/messages.h"
#include "platform/ui/box_service.h"

namespace plat::desktop {

class cGtkBoxes : public cBoxService {
 public:
  // The presenter's window is the one boxes are kept above (may be null).
  explicit cGtkBoxes(cSdlPresenter* pPresenter = nullptr,
                     cGtkModuleLoader& gtk = cGtkModuleLoader::Process())
      : m_GameWindow(pPresenter), m_Gtk(gtk) {}

  void Open() override;
  void Close() override;
  int Ask(const std::string& text, const std::string& caption, uint32_t type) override;

  // Whether boxes are meant for a person: a display is named.
  bool IsShowingDialogs() const { return m_hBoxWnd != nullptr; }

 private:
  static intptr_t BoxWndProc(WndHandle hWnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
  // Window thread.
  int RunBox(const std::string& text, const std::string& caption, uint32_t type);

  cSdlGameWindow m_GameWindow;
  cGtkModuleLoader& m_Gtk;
  ThreadId m_WindowThread = 0;
  WndHandle m_hBoxWnd = nullptr;  // on the window thread; runs boxes sent there
};

}  // namespace plat::desktop
