// The game's window for the GTK module.
#include "platform/desktop/sdl_game_window.h"

#include "platform/desktop/sdl_presenter.h"

namespace plat::desktop {

// A window that is not on the desktop (not shown yet, or minimised) has
// nothing to keep a dialog above or place it over: a dialog made its own
// would be hidden with it.
unsigned long cSdlGameWindow::GetX11Window() {
  return m_pPresenter && m_pPresenter->IsOnDesktop() ? m_pPresenter->GetX11Window() : 0;
}

bool cSdlGameWindow::GetClientRect(int& x, int& y, int& nWidth, int& nHeight) {
  if (!m_pPresenter || !m_pPresenter->IsOnDesktop()) return false;
  return m_pPresenter->GetClientOrigin(x, y) && m_pPresenter->GetClientSize(nWidth, nHeight);
}

}  // namespace plat::desktop
