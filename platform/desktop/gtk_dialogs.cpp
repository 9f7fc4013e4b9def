// Dialog templates and file choosers as windows of the GTK module.
#include "platform/desktop/gtk_dialogs.h"

#include <filesystem>

#include "platform/desktop/sdl_presenter.h"
#include "platform/fs/file_system.h"

namespace plat::desktop {

namespace {

std::string AbsoluteFolder(const std::string& strFolder) {
  std::string strPath = fs::Resolve(strFolder);
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(strPath, ec);
  return ec ? strPath : abs.lexically_normal().string();
}

}  // namespace

void cGtkDialogs::cGameWindow::SetDialogMode(bool bOn) { m_pPresenter->SetDialogMode(bOn); }

unsigned long cGtkDialogs::cGameWindow::GetX11Window() { return m_pPresenter->GetX11Window(); }

cGtkDialogs::cGtkDialogs(cSdlPresenter* pPresenter, cGtkModuleLoader& gtk)
    : m_pPresenter(pPresenter), m_GameWindow(pPresenter), m_Gtk(gtk) {}

cGtkModule* cGtkDialogs::Module() { return m_bOpen ? m_Gtk.Start() : nullptr; }

void cGtkDialogs::Open() {
  if (m_bOpen) return;
  m_bOpen = m_Gtk.ExpectDisplay();
}

void cGtkDialogs::Close() {
  // GTK is left as it is when no dialog ever started it.
  if (m_bOpen)
    if (cGtkModule* pGtk = m_Gtk.IfStarted()) pGtk->FlushEvents();
  m_bOpen = false;
}

bool cGtkDialogs::IsAttended() { return Module() != nullptr; }

std::unique_ptr<cDialogWindow> cGtkDialogs::CreateDialogWindow(const DLGTEMPLATE& tpl,
                                                               WndHandle hDlg) {
  cGtkModule* pGtk = Module();
  if (!pGtk) return nullptr;
  return pGtk->CreateDialogWindow(tpl, hDlg, m_pPresenter ? &m_GameWindow : nullptr);
}

void cGtkDialogs::Iterate() {
  if (!m_bOpen) return;
  if (cGtkModule* pGtk = m_Gtk.IfStarted()) pGtk->FlushEvents();
}

void cGtkDialogs::MoveCursor(int x, int y) {
  if (cGtkModule* pGtk = Module()) pGtk->MoveCursor(x, y);
}

bool cGtkDialogs::RunFileChooser(const FILECHOOSERREQUEST& req, std::vector<std::string>& vChosen,
                                 cModalTurn& turn) {
  vChosen.clear();
  cGtkModule* pGtk = Module();
  if (!pGtk) return false;
  FILECHOOSERREQUEST absolute = req;
  if (!absolute.strInitialFolder.empty())
    absolute.strInitialFolder = AbsoluteFolder(absolute.strInitialFolder);
  return pGtk->RunFileChooser(absolute, vChosen, turn, m_pPresenter ? &m_GameWindow : nullptr);
}

}  // namespace plat::desktop
