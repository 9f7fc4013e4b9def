// The game's SDL window as the GTK module sees it: the window its boxes,
// dialogs and choosers are kept above and placed over.
#pragma once

#include "platform/desktop/gtk_module.h"

namespace plat::desktop {

class cSdlPresenter;

class cSdlGameWindow final : public cGtkGameWindow {
 public:
  // pPresenter may be null: no game window.
  explicit cSdlGameWindow(cSdlPresenter* pPresenter) : m_pPresenter(pPresenter) {}

  unsigned long GetX11Window() override;
  bool GetClientRect(int& x, int& y, int& nWidth, int& nHeight) override;

 private:
  cSdlPresenter* m_pPresenter;
};

}  // namespace plat::desktop
