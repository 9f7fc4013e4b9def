// Dialog templates and file choosers as windows of the GTK module.
#include "platform/desktop/gtk_dialogs.h"

#include <filesystem>

#include "platform/fs/file_system.h"

namespace plat::desktop {

namespace {

// After fs::Resolve, a relative result is made absolute against the working directory and
// normalised, so "a/../b" becomes "<cwd>/b"; if that fails, the resolved path is returned as is.
std::string AbsoluteFolder(const std::string& strFolder) {
  std::string strPath = fs::Resolve(strFolder);
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(strPath, ec);
  return ec ? strPath : abs.lexically_normal().string();
}

}  // namespace

// Null until Open found a display; after that, the first call starts GTK through the loader.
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
  return pGtk->CreateDialogWindow(tpl, hDlg, &m_GameWindow);
}

// Unlike Module(), never starts GTK: events are flushed only once something else has started it.
void cGtkDialogs::Iterate() {
  if (!m_bOpen) return;
  if (cGtkModule* pGtk = m_Gtk.IfStarted()) pGtk->FlushEvents();
}

void cGtkDialogs::MoveCursor(int x, int y) {
  if (cGtkModule* pGtk = Module()) pGtk->MoveCursor(x, y);
}

bool cGtkDialogs::RunFileChooser(const FILECHOOSERREQUEST& req, std::vector<std::string>& vChosen,
                                 cModalTurn& turn) {
  // Cleared first, so a false return from here leaves no names.
  vChosen.clear();
  cGtkModule* pGtk = Module();
  if (!pGtk) return false;
  // A copy, so the caller's request keeps its folder as given while the chooser gets an absolute
  // one.
  FILECHOOSERREQUEST absolute = req;
  if (!absolute.strInitialFolder.empty())
    absolute.strInitialFolder = AbsoluteFolder(absolute.strInitialFolder);
  return pGtk->RunFileChooser(absolute, vChosen, turn, &m_GameWindow);
}

}  // namespace plat::desktop
