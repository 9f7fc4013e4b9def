// The name-entry dialog.
#include "app/name_dialog.h"

#include "files/options.h"
#include "files/system_ini.h"
#include "platform/present/presenter_window.h"
#include "platform/ui/dialog_box.h"
#include "scenes/scene_manager.h"

namespace {

enum : uint16_t { IDC_OK = 1000, IDC_CLOSE = 1001, IDC_NAME = 1003, IDC_LABEL = 1007 };

// The dialog's place on the 640 x 480 screen, and the pointer's on the
// dialog.
constexpr int kDialogX = 240;
constexpr int kDialogY = 220;
constexpr int kCursorDX = 80;
constexpr int kCursorDY = 65;

}  // namespace

cNameDlg::cNameDlg(int nTemplateId, cWindow* pOwner, int nUser, cWindowList* pList,
                   std::string* pName) {
  Init(nTemplateId, pOwner, nUser, pList);
  m_pfnWndProc = DlgProc;
  SetGeometry(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
  WINDOWPOINT pt{kDialogX, kDialogY};
  if (pOwner) {
    // The window shows the picture at whatever size the player gave it, or
    // as large as the screen lets it in full screen: the dialog goes over
    // the same point of the picture, from the client area's corner (the
    // screen's, in full screen).
    if (pOwner->m_bPresenterWindow)
      plat::FramePointToClient(pOwner->m_nGeoViewWidth, pOwner->m_nGeoViewHeight, pt.x, pt.y);
    pOwner->ClientToScreen(pt);
  }
  m_nReqPosX = pt.x;
  m_nReqPosY = pt.y;
  m_nCursorX = m_nReqPosX + kCursorDX;
  m_nCursorY = m_nReqPosY + kCursorDY;
  plat::SetCursorPosition(m_nCursorX, m_nCursorY);
  m_pstrTarget = pName;
  if (m_pstrTarget) {
    m_vBindings.resize(1);
    m_vBindings.At(0).Set(IDC_NAME, m_pstrTarget, kMaxNameChars, 1);
  }
}

cNameDlg::~cNameDlg() { DestroyCtrlBindings(m_vBindings); }

intptr_t cNameDlg::DlgProc(plat::WndHandle hWnd, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) {
  // The dialog's window carries the dialog it runs (cDialog::DoModal).
  auto* pDialog = static_cast<cNameDlg*>(DialogOfWindow(hWnd));
  return pDialog ? pDialog->WndProc(hWnd, message, wParam, lParam) : 0;
}

intptr_t cNameDlg::WndProc(plat::WndHandle hWnd, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) {
  m_hWnd = hWnd;
  return OnMessage(message, wParam, lParam);
}

intptr_t cNameDlg::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return RunDialogMessage(m_hWnd, message, wParam, lParam);
}

void cNameDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  for (int i = 0; i < static_cast<int>(m_vBindings.size()); ++i) {
    cCtrlBinding& b = m_vBindings.At(i);
    b.ctrl.Create(this, b.params);
    AddControl(&b.ctrl);
  }
  UpdateControls();
  // The name is typed over at once: the first field has the keys, its
  // whole text selected.
  if (!m_vBindings.empty()) {
    if (plat::cDialogWindow* p = m_vBindings.At(0).ctrl.Window()) {
      p->SetFocus(m_vBindings.At(0).ctrl.m_nId);
      p->SetSelection(m_vBindings.At(0).ctrl.m_nId, 0, -1);
    }
  }
  if (SYSTEMINI.nEnglish != 0) {
    if (plat::cDialogWindow* p = plat::GetDialogWindow(m_hWnd))
      p->SetItemText(IDC_LABEL, "     Name");
  }
  m_bInitialised = 1;
}

int cNameDlg::OnCommand(uintptr_t wParam, intptr_t lParam) {
  if (!PreCommand(static_cast<int>(wParam))) return 0;
  const int nResult = cDialog::OnCommand(wParam, lParam);
  switch (wParam & 0xFFFF) {
    case IDC_OK:
      ReadControls();
      End(1);
      return 1;
    case IDC_CLOSE:
      End(0);
      return 1;
    default:
      return nResult;
  }
}
