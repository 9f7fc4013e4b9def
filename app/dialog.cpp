// The dialog class.
#include "app/dialog.h"

#include "app/dialog_templates.h"
#include "app/window_list.h"
#include "base/logs.h"
#include "platform/input/keyboard.h"
#include "platform/ui/dialog_box.h"

namespace {

constexpr uint32_t kWmNotify = 0x004E;
constexpr uint32_t kWmHScroll = 0x0114;
constexpr uint32_t kWmVScroll = 0x0115;
// Scroll codes (the same numbers serve both directions).
enum : int {
  SB_LINEUP = 0,
  SB_LINELEFT = 0,
  SB_LINEDOWN = 1,
  SB_LINERIGHT = 1,
  SB_PAGEUP = 2,
  SB_PAGELEFT = 2,
  SB_PAGEDOWN = 3,
  SB_PAGERIGHT = 3,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
};

// A bar not yet created gives 0, which HandleMessage never takes for a bar, so scroll messages
// carrying 0 reach only the controls.
intptr_t HandleOf(const cDlgCtrl& bar) {
  // A bar stands for its control: the dialog tells its bars apart by it.
  return bar.m_bCreated ? reinterpret_cast<intptr_t>(&bar) : 0;
}

}  // namespace

cDialog::cDialog() = default;

// Only a modeless dialog with a live window is torn down here: it is ended, then taken off the
// list under the pointer OnInitDialog registered; a missing list or failed removal shows a box.
cDialog::~cDialog() {
  if (m_bModeless && m_hWnd) {
    End(0);
    if (!m_pWindowList || !m_pWindowList->Remove(m_pListSelf ? m_pListSelf : this))
      ErrorBoxF("ウインドウの破棄に失敗！");
  }
}

void cDialog::Init(int nTemplateId, cWindow* pParent, int nUser, cWindowList* pList) {
  m_nUser = nUser;
  m_bInitialised = 0;
  m_bModeless = 0;
  m_nDoModalFlags = 0;
  Setup(nTemplateId, pParent, pList);
}

void cDialog::Setup(int nTemplateId, cWindow* pParent, cWindowList* pList) {
  m_pParentWindow = pParent;
  m_pfnSavedProc = nullptr;
  cWindow::Init(nTemplateId, pParent ? pParent->m_hWnd : nullptr, pList);
}

void cDialog::AddControl(cControl* pControl) { m_vControls.push_back(pControl); }

void cDialog::UpdateControls() {
  for (int i = 0; i < static_cast<int>(m_vControls.size()); ++i) m_vControls.At(i)->Show();
}

void cDialog::ReadControls() {
  for (int i = 0; i < static_cast<int>(m_vControls.size()); ++i) m_vControls.At(i)->Store();
}

// Records the result and drops the control list on every call; with no window it returns 0 at
// once, else 1 when the platform ends the dialog box.
int cDialog::End(int nResult) {
  m_nEndResult = nResult;
  m_vControls.clear();
  if (!m_hWnd) return 0;
  // A modeless dialog's window goes with its run as well.
  return plat::EndDialogBox(m_hWnd, nResult) ? 1 : 0;
}

int cDialog::DoModal(int nFlags) {
  if (m_hWnd) return 0;
  // With no window, End only resets the result to 0 and empties the control list left by an
  // earlier run.
  End(0);
  m_bModeless = 0;
  m_nDoModalFlags = nFlags;
  // The list windows stay hidden or disabled for the length of the run and are restored after
  // DialogBox returns; OnDestroy restores them as well when the window goes.
  if (m_pWindowList && (nFlags & DOMODAL_HIDE_LIST)) m_pWindowList->ShowAll(0);
  if (m_pWindowList && (nFlags & DOMODAL_DISABLE_LIST)) m_pWindowList->EnableAll(0);
  const plat::DLGTEMPLATE* pTemplate = FindDialogTemplate(m_nTemplateId);
  int nResult = -1;
  // The dialog passes itself as the window's data, which DialogOfWindow reads back; without a
  // template or procedure the result stays -1.
  if (pTemplate && m_pfnWndProc)
    nResult = static_cast<int>(plat::DialogBox(*pTemplate, m_hParent, m_pfnWndProc, this));
  else
    DebugLogF("DialogBox: no dialog template %d", m_nTemplateId);
  m_hWnd = nullptr;
  if (m_pWindowList && (nFlags & DOMODAL_HIDE_LIST)) m_pWindowList->ShowAll(1);
  if (m_pWindowList && (nFlags & DOMODAL_DISABLE_LIST)) m_pWindowList->EnableAll(1);
  return nResult;
}

void cDialog::OnDestroy() {
  if (m_pWindowList && (m_nDoModalFlags & DOMODAL_HIDE_LIST)) m_pWindowList->ShowAll(1);
  if (m_pWindowList && (m_nDoModalFlags & DOMODAL_DISABLE_LIST)) m_pWindowList->EnableAll(1);
}

void cDialog::PlaceScrollBars() {
  // The bars keep their place below and beside the view; the desktop draws
  // no bar of its own here, so only the recorded positions move.
  if (m_HScroll.m_bCreated) m_HScroll.RecordPosition();
  if (m_VScroll.m_bCreated) m_VScroll.RecordPosition();
}

// Clearing first means each run binds its controls afresh: bindings from an earlier run, whose
// window has gone, are not kept.
void cDialog::OnInitDialog(uintptr_t, intptr_t) {
  m_vControls.clear();
  if (m_bModeless && m_pWindowList) {
    // The destructor removes the dialog under this pointer, so it is set before the dialog joins
    // the list.
    m_pListSelf = this;
    m_pWindowList->Add(this);
  }
  // Every message reaches the dialog's procedure unchanged: the procedure
  // the dialog runs with is the one it keeps.
  if (!m_pfnSavedProc) m_pfnSavedProc = m_pfnWndProc;
  Refresh();
  if (m_nReqClientWidth != 0) SetClientSize(m_nReqClientWidth, m_nReqClientHeight);
  // Bit 1 asks for the horizontal bar and bit 2 for the vertical; each joins the control list so
  // it is shown, stored and offered scroll messages like any control.
  if (m_nScrollFlags & 1) {
    SCROLLPARAMS params;
    params.nId = m_nHScrollId;
    m_HScroll.CreateScroll(this, params);
    AddControl(&m_HScroll);
  }
  if (m_nScrollFlags & 2) {
    SCROLLPARAMS params;
    params.nId = m_nVScrollId;
    m_VScroll.CreateScroll(this, params);
    AddControl(&m_VScroll);
  }
  PlaceScrollBars();
  Place();
  // A failed hook is reported with a box, but the dialog still opens.
  if (!m_Hook.KeyboardHook(m_hWnd, m_bModeless)) ErrorBoxF("KeyboardHookに失敗!");
  UpdateMouse(0, 7);
  m_PrevMouse = m_Mouse;
}

// The low word of wParam is the scroll code; for thumb tracking the high word is the new position,
// read as signed 16-bit. Example: min 0, max 100, page 10, position 95: page down gives 105,
// clamped to 91, and only a changed position repaints.
void cDialog::Scroll(cDlgCtrl& bar, uintptr_t wParam) {
  const int nOld = bar.m_nPos;
  int nPos = nOld;
  switch (static_cast<int>(wParam & 0xFFFF)) {
    case SB_LINEUP:
      nPos -= 1;
      break;
    case SB_LINEDOWN:
      nPos += 1;
      break;
    case SB_PAGEUP:
      nPos -= bar.m_nPage;
      break;
    case SB_PAGEDOWN:
      nPos += bar.m_nPage;
      break;
    case SB_THUMBTRACK:
      nPos = static_cast<int16_t>(wParam >> 16);
      break;
    case SB_TOP:
      nPos = bar.m_nMin;
      break;
    case SB_BOTTOM:
      nPos = bar.m_nMax;
      break;
    default:
      break;
  }
  if (bar.SetPosition(nPos) != nOld) OnPaint();
}

int cDialog::HandleMessage(plat::WndHandle hWnd, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) {
  // The base window handles every message first, and its result is what this returns whatever the
  // cases below do.
  const int nResult = cWindow::HandleMessage(hWnd, message, wParam, lParam);
  switch (message) {
    case plat::WM_DESTROY:
      OnDestroy();
      break;
    case plat::WM_SIZE:
      PlaceScrollBars();
      break;
    case kWmNotify:
      for (int i = 0; i < static_cast<int>(m_vControls.size()); ++i)
        if (m_vControls.At(i)->OnNotify(wParam, lParam)) break;
      break;
    case plat::WM_KEYDOWN: {
      struct SCROLLKEY {
        int nVk;
        uint32_t message;
        int nCode;
        const cDlgCtrl* pBar;
      };
      const SCROLLKEY keys[] = {
          {plat::VK_PRIOR, kWmVScroll, SB_PAGEUP, &m_VScroll},
          {plat::VK_NEXT, kWmVScroll, SB_PAGEDOWN, &m_VScroll},
          {plat::VK_UP, kWmVScroll, SB_LINEUP, &m_VScroll},
          {plat::VK_DOWN, kWmVScroll, SB_LINEDOWN, &m_VScroll},
          {plat::VK_HOME, kWmHScroll, SB_PAGELEFT, &m_HScroll},
          {plat::VK_END, kWmHScroll, SB_PAGERIGHT, &m_HScroll},
          {plat::VK_LEFT, kWmHScroll, SB_LINELEFT, &m_HScroll},
          {plat::VK_RIGHT, kWmHScroll, SB_LINERIGHT, &m_HScroll},
      };
      // Paging and arrow keys become scroll messages posted to the dialog itself, handled later
      // from the queue; a key for a bar not created carries 0 and moves no bar.
      for (const SCROLLKEY& k : keys)
        if (static_cast<int>(wParam) == k.nVk)
          plat::PostMessage(m_hWnd, k.message, static_cast<uintptr_t>(k.nCode), HandleOf(*k.pBar));
      // Only modal dialogs pass keys on to their controls, along with whether Ctrl is held.
      if (!m_bModeless)
        for (int i = 0; i < static_cast<int>(m_vControls.size()); ++i)
          m_vControls.At(i)->OnKey(static_cast<int>(wParam), lParam, cHook::IsCtrlHeld());
      break;
    }
    case plat::WM_INITDIALOG:
      OnInitDialog(wParam, lParam);
      break;
    case kWmHScroll:
    case kWmVScroll: {
      cDlgCtrl& bar = message == kWmHScroll ? m_HScroll : m_VScroll;
      // Only a message naming this dialog's own bar moves it; the controls are offered the message
      // either way.
      if (lParam != 0 && lParam == HandleOf(bar)) Scroll(bar, wParam);
      for (int i = 0; i < static_cast<int>(m_vControls.size()); ++i)
        if (m_vControls.At(i)->OnScroll(wParam, lParam)) break;
      break;
    }
    case WM_DIALOGKEY:
      plat::SendMessage(m_hWnd, plat::WM_KEYDOWN, wParam, lParam);
      break;
    default:
      break;
  }
  return nResult;
}

int cDialog::OnCommand(uintptr_t wParam, intptr_t) {
  const int nId = static_cast<int>(wParam & 0xFFFF);
  const int nCode = static_cast<int>((wParam >> 16) & 0xFFFF);
  // Only the first control whose identifier, kind and code match a handled case is told; a control
  // with the identifier but an unhandled pair lets the search go on.
  for (int i = 0; i < static_cast<int>(m_vControls.size()); ++i) {
    cControl* p = m_vControls.At(i);
    if (p->m_nId != nId) continue;
    const int nKind = p->m_nKind;
    const bool bEdit = nKind == CTRL_EDIT_OTHER || nKind == CTRL_EDIT;
    if (bEdit && nCode == plat::EN_UPDATE) {
      p->OnChange();
      break;
    }
    if (bEdit && nCode == plat::EN_KILLFOCUS) {
      p->OnKillFocus();
      break;
    }
    if ((nKind == CTRL_LIST || nKind == CTRL_LIST_REDRAW) && nCode == 1) {
      p->OnChange();
      break;
    }
    if (nKind == CTRL_LIST_REDRAW && nCode == 5) {
      p->OnKillFocus();
      break;
    }
  }
  for (int i = 0; i < static_cast<int>(m_vControls.size()); ++i) {
    cControl* p = m_vControls.At(i);
    // A list control is told to stop redrawing, then to catch up.
    if (p->m_nKind == CTRL_LIST_REDRAW) p->EndRedraw();
  }
  return 0;
}

void cDialog::RefreshLists() {
  for (int i = 0; i < static_cast<int>(m_vControls.size()); ++i)
    if (m_vControls.At(i)->m_nKind == CTRL_LIST_REDRAW) m_vControls.At(i)->RefreshList();
}

intptr_t cDialog::RunDialogMessage(plat::WndHandle hWnd, uint32_t message, uintptr_t wParam,
                                   intptr_t lParam) {
  const int nResult = HandleMessage(hWnd, message, wParam, lParam);
  // WM_DESTROY and WM_CLOSE count as handled; a close ends the dialog with 0 after the dialog's
  // own handling. Other messages count as handled when HandleMessage returned nonzero.
  if (message == plat::WM_DESTROY) return 1;
  if (message == plat::WM_CLOSE) {
    End(0);
    return 1;
  }
  return nResult != 0 ? 1 : 0;
}

cDialog* DialogOfWindow(plat::WndHandle hWnd) {
  // A null handle gives null; otherwise the window's user data is taken to be the dialog, as
  // DoModal set it.
  return hWnd ? static_cast<cDialog*>(hWnd->pUser) : nullptr;
}
