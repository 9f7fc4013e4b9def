// The toolkit's window class and its geometry rules.
#include "app/window.h"

#include <cstdio>

#include "app/dialog_controls.h"
#include "base/logs.h"
#include "platform/input/keyboard.h"
#include "platform/present/presenter_window.h"
#include "platform/ui/dialog_box.h"

namespace {

// Rows of tool bands are 28 pixels high; a status band is 20.
constexpr int kBandRowHeight = 28;
// Status modes 1 and 2 both add this height to the client size.
constexpr int kStatusHeight = 20;

// Button states of the previous update and the press latches, shared by
// every window (only the window thread touches them).
int g_bPrevLeft = 0;
// The previous states are taken from whichever window updated last. The latches change only on
// updates with flag 2, so each press is reported once until the button is let go.
int g_bPrevRight = 0;
int g_bLeftLatch = 0;
int g_bRightLatch = 0;

}  // namespace

// After this, a button that is held counts as a new press on the next update with flag 2.
void ForgetMouseLatches() {
  g_bPrevLeft = 0;
  g_bPrevRight = 0;
  g_bLeftLatch = 0;
  g_bRightLatch = 0;
}

// Bit 1 of nFlags reads the buttons, bit 2 finds presses against the latches, and bit 4 finds
// releases against the previous state. With the left button held since the last update and flags
// 7, pressed and released both come out 0.
int cMouseState::Update(int nFlags) {
  g_bPrevLeft = bLeft;
  g_bPrevRight = bRight;
  if (nFlags & 1) {
    bLeft = plat::IsKeyDown(plat::VK_LBUTTON) ? 1 : 0;
    bRight = plat::IsKeyDown(plat::VK_RBUTTON) ? 1 : 0;
  }
  if (nFlags & 2) {
    bLeftPressed = (bLeft && !g_bLeftLatch) ? 1 : 0;
    g_bLeftLatch = bLeft;
    bRightPressed = (bRight && !g_bRightLatch) ? 1 : 0;
    g_bRightLatch = bRight;
  }
  if (nFlags & 4) {
    bLeftReleased = (g_bPrevLeft && !bLeft) ? 1 : 0;
    bRightReleased = (g_bPrevRight && !bRight) ? 1 : 0;
  }
  return 1;
}

cWindow::cWindow() = default;

// The fonts held by each memory DC are released here.
cWindow::~cWindow() {
  for (cMemDC& dc : m_aMemDC) cFontHolder::Release(dc);
}

void cWindow::ShowNative(int bShow) {
  if (plat::cDialogWindow* p = plat::GetDialogWindow(m_hWnd)) p->Show(bShow != 0);
}

// Only the template id, parent and list are recorded; no window is made, and the handle returned
// is whatever the object already held.
plat::WndHandle cWindow::Init(int nTemplateId, plat::WndHandle hParent, cWindowList* pList) {
  m_nTemplateId = nTemplateId;
  m_hParent = hParent;
  m_pWindowList = pList;
  return m_hWnd;
}

// The eleventh argument is ignored. The dialogs pass 0,0,100,100,640,480 with no bands, scroll
// bars or status band, which gives a client between 100x100 and 640x480 and a requested client of
// 0x0, until GetClientArea reads the dialog's real size.
void cWindow::SetGeometry(int nViewWidth, int nViewHeight, int nMinViewWidth, int nMinViewHeight,
                          int nMaxViewWidth, int nMaxViewHeight, uint32_t dwStyle, int bMenu,
                          int nBandRows, int nStatusMode, int, int nScrollFlags) {
  m_nGeoViewWidth = nViewWidth;
  m_nGeoViewHeight = nViewHeight;
  m_nGeoMinViewWidth = nMinViewWidth;
  m_nGeoMinViewHeight = nMinViewHeight;
  m_nGeoMaxViewWidth = nMaxViewWidth;
  m_nGeoMaxViewHeight = nMaxViewHeight;
  m_dwStyle = dwStyle;
  m_bMenu = bMenu;
  m_nBandRows = nBandRows;
  m_nStatusMode = nStatusMode;
  m_nScrollFlags = nScrollFlags;
  m_nViewX = 0;
  // The view starts below the tool bands: two rows put its top at 56.
  m_nViewY = nBandRows * kBandRowHeight;
  // Scroll bit 2 makes room for a vertical bar in the width, and bit 1 for a horizontal bar in the
  // height.
  int nExtraWidth = (nScrollFlags & 2) ? GetSystemMetric(SM_CXVSCROLL) : 0;
  int nExtraHeight = (nScrollFlags & 1) ? GetSystemMetric(SM_CYHSCROLL) : 0;
  if (nStatusMode == 1 || nStatusMode == 2) nExtraHeight += kStatusHeight;
  nExtraHeight += m_nViewY;
  m_nMinClientWidth = nMinViewWidth + nExtraWidth;
  m_nMinClientHeight = nMinViewHeight + nExtraHeight;
  m_nMaxClientWidth = nMaxViewWidth + nExtraWidth;
  m_nMaxClientHeight = nMaxViewHeight + nExtraHeight;
  m_nReqClientWidth = nViewWidth + nExtraWidth;
  m_nReqClientHeight = nViewHeight + nExtraHeight;
  m_rcClient = WINDOWRECT{0, 0, m_nReqClientWidth, m_nReqClientHeight};
  RecomputeFrame();
}

// The outer size is the client plus the frame that the style and menu give. The view is worked out
// again from the client: a 640x480 client with one band row and status mode 1 gives a view 432
// high starting at y 28.
void cWindow::RecomputeFrame() {
  m_Frame = GetWindowFrame(m_dwStyle, m_bMenu != 0);
  m_nOuterWidth = m_rcClient.right + m_Frame.nLeft + m_Frame.nRight;
  m_nOuterHeight = m_rcClient.bottom + m_Frame.nTop + m_Frame.nBottom;
  m_nWindowX = m_nWindowY = 0;
  m_nViewX = 0;
  m_nViewY = m_nBandRows * kBandRowHeight;
  m_nViewWidth = m_rcClient.right;
  m_nViewHeight = m_rcClient.bottom - m_nViewY;
  if (m_nScrollFlags & 1) m_nViewHeight -= GetSystemMetric(SM_CYHSCROLL);
  if (m_nScrollFlags & 2) m_nViewWidth -= GetSystemMetric(SM_CXVSCROLL);
  // Mode 2 reserves the status band in the client size; the view keeps it.
  if (m_nStatusMode == 1) m_nViewHeight -= kStatusHeight;
}

// GetClientArea is called for its effect on m_rcClient; with no handle it changes nothing, and the
// frame is worked out from the stored client.
void cWindow::Refresh() {
  WINDOWRECT rc;
  GetClientArea(&rc);
  RecomputeFrame();
}

// The native window's enabled state follows WS_DISABLED, and the frame is worked out again because
// it depends on the style.
void cWindow::AddStyle(uint32_t dwBits) {
  m_dwStyle |= dwBits;
  if (plat::cDialogWindow* p = plat::GetDialogWindow(m_hWnd))
    p->Enable((m_dwStyle & WS_DISABLED) == 0);
  Refresh();
}

void cWindow::RemoveStyle(uint32_t dwBits) {
  m_dwStyle &= ~dwBits;
  if (plat::cDialogWindow* p = plat::GetDialogWindow(m_hWnd))
    p->Enable((m_dwStyle & WS_DISABLED) == 0);
  Refresh();
}

// With no handle the result is null and pRect is left as it was. Otherwise the presenter's size,
// when it can be read, wins over the dialog's, and with neither the stored client is returned.
WINDOWRECT* cWindow::GetClientArea(WINDOWRECT* pRect) {
  if (!m_hWnd) return nullptr;
  // A dialog keeps the size its template and the desktop's font give it.
  if (plat::cDialogWindow* p = plat::GetDialogWindow(m_hWnd)) {
    int cx = 0, cy = 0;
    p->GetClientSize(cx, cy);
    m_rcClient = WINDOWRECT{0, 0, cx, cy};
  }
  // The main window's size is the player's to change, where its mode lets
  // the picture be scaled: it is read back from the desktop.
  if (int cx = 0, cy = 0; m_bPresenterWindow && plat::GetPresenterClientSize(cx, cy))
    m_rcClient = WINDOWRECT{0, 0, cx, cy};
  *pRect = m_rcClient;
  return pRect;
}

// The size is recorded even for a window that has no presenter.
void cWindow::SetClientSize(int nWidth, int nHeight) {
  if (m_bPresenterWindow) plat::SetPresenterClientSize(nWidth, nHeight);
  m_rcClient = WINDOWRECT{0, 0, nWidth, nHeight};
  RecomputeFrame();
}

// With neither a presenter nor a dialog, the position is the last one MoveTo stored.
WINDOWPOINT* cWindow::GetPosition(WINDOWPOINT* pPoint) {
  if (m_bPresenterWindow) plat::GetPresenterWindowPosition(m_nPosX, m_nPosY);
  if (plat::cDialogWindow* p = plat::GetDialogWindow(m_hWnd)) p->GetPosition(m_nPosX, m_nPosY);
  pPoint->x = m_nPosX;
  pPoint->y = m_nPosY;
  return pPoint;
}

// pt is a client point, moved in place to screen coordinates: a window at (100, 50) with a frame
// of left 3 and top 26 maps (0, 0) to (103, 76).
void cWindow::ClientToScreen(WINDOWPOINT& pt) {
  // The main window's frame is the desktop's, outside the frame its style
  // bits give: its client area is where the desktop says.
  if (int x = 0, y = 0; m_bPresenterWindow && plat::GetPresenterClientOrigin(x, y)) {
    pt.x += x;
    pt.y += y;
    return;
  }
  WINDOWPOINT pos;
  GetPosition(&pos);
  pt.x += pos.x + m_Frame.nLeft;
  pt.y += pos.y + m_Frame.nTop;
}

void cWindow::MoveTo(int x, int y) {
  if (m_bPresenterWindow) plat::MovePresenterWindow(x, y);
  if (plat::cDialogWindow* p = plat::GetDialogWindow(m_hWnd)) p->Move(x, y);
  m_nPosX = x;
  m_nPosY = y;
  RecomputeFrame();
}

// The halves are integer halves: on a 1920x1080 desktop a 646x509 window goes to (637, 285).
void cWindow::CentreOnDesktop() {
  int nDesktopRight = 0, nDesktopBottom = 0;
  plat::GetDesktopSize(nDesktopRight, nDesktopBottom);
  MoveTo((nDesktopRight - m_nOuterWidth) / 2, (nDesktopBottom - m_nOuterHeight) / 2);
}

// An anchor window gives its outer position, centred by the two client sizes; an anchor control
// gives its screen rectangle. With no anchor the requested position is used, and -1000 on either
// axis means there is none, so the window stays where it is.
void cWindow::Place() {
  int x = 0, y = 0;
  if (m_pAnchorWindow) {
    WINDOWPOINT pt;
    m_pAnchorWindow->GetPosition(&pt);
    x = pt.x;
    y = pt.y;
    if (m_bAnchorCentre) {
      x += m_pAnchorWindow->m_rcClient.right / 2 - m_rcClient.right / 2;
      y += m_pAnchorWindow->m_rcClient.bottom / 2 - m_rcClient.bottom / 2;
    }
  } else if (m_pAnchorCtrl) {
    int cx = 0, cy = 0;
    m_pAnchorCtrl->GetScreenRect(x, y, cx, cy);
    if (m_bAnchorCentre) {
      x += cx / 2 - m_rcClient.right / 2;
      y += cy / 2 - m_rcClient.bottom / 2;
    }
  } else {
    if (m_nReqPosX == -1000 || m_nReqPosY == -1000) return;
    x = m_nReqPosX;
    y = m_nReqPosY;
  }
  int nRight = 0, nBottom = 0;
  plat::GetDesktopSize(nRight, nBottom);
  // A window that starts left of or above the desktop is put at 0; one whose far edge reaches the
  // desktop's edge is pulled back to end there.
  if (x < 0) {
    x = 0;
  } else if (x + m_nOuterWidth >= nRight) {
    x = nRight - m_nOuterWidth;
  }
  if (y < 0) {
    y = 0;
  } else if (y + m_nOuterHeight >= nBottom) {
    y = nBottom - m_nOuterHeight;
  }
  // Only an unanchored window remembers its position after clamping, so the next Place starts from
  // it.
  if (!m_pAnchorWindow && !m_pAnchorCtrl) {
    m_nReqPosX = x;
    m_nReqPosY = y;
  }
  MoveTo(x, y);
}

// The tracking sizes are outer sizes, the client limits plus the frame: a 100x100 minimum with
// frame 3, 3, 26, 3 gives 106x129.
void cWindow::GetMinMaxInfo(MINMAXINFO& info) {
  info.ptMinTrackSize = WINDOWPOINT{m_nMinClientWidth + m_Frame.nLeft + m_Frame.nRight,
                                    m_nMinClientHeight + m_Frame.nTop + m_Frame.nBottom};
  info.ptMaxTrackSize = WINDOWPOINT{m_nMaxClientWidth + m_Frame.nLeft + m_Frame.nRight,
                                    m_nMaxClientHeight + m_Frame.nTop + m_Frame.nBottom};
}

// The cursor is taken relative to the view's corner. A point outside the view, unless bAnywhere is
// set, returns 0 and leaves m_Mouse, and so its press and release edges, untouched.
int cWindow::UpdateMouse(int bAnywhere, int nFlags) {
  int x = 0, y = 0;
  // When the cursor cannot be read, the last screen point this window recorded is used instead.
  if (!plat::GetCursorPosition(x, y)) {
    DebugLog("GetCursorPos失敗！");
    // No desktop: the point stays where it was last seen.
    x = m_nMouseScreenX;
    y = m_nMouseScreenY;
  }
  WINDOWPOINT origin;
  ClientToScreen(origin);
  int px = x - origin.x - m_nViewX;
  int py = y - origin.y - m_nViewY;
  int vx = px, vy = py;
  int nViewWidth = m_nViewWidth, nViewHeight = m_nViewHeight;
  // The view's size is taken as the geometry's picture size, so the bounds test runs in picture
  // pixels.
  if (m_bPresenterWindow) {
    // The main window's view is the game's picture, which the window shows
    // at whatever size the player gave it: the point is taken in the
    // picture's own pixels.
    nViewWidth = m_nGeoViewWidth;
    nViewHeight = m_nGeoViewHeight;
    plat::ClientPointToFrame(nViewWidth, nViewHeight, vx, vy);
  }
  if (!bAnywhere && (vx < 0 || vx >= nViewWidth || vy < 0 || vy >= nViewHeight)) return 0;
  m_Mouse.x = vx;
  m_Mouse.y = vy;
  WINDOWPOINT pos;
  GetPosition(&pos);
  m_nMouseScreenX = pos.x + px;
  m_nMouseScreenY = pos.y + m_Frame.nTop + m_nViewY + py;
  m_Mouse.Update(nFlags);
  return 1;
}

const char* cWindow::MessageName(uint32_t message) {
  if (const char* szName = plat::MessageName(message)) return szName;
  // The number is written into one static buffer, so the text from an earlier unknown message is
  // overwritten by the next one.
  static char szNumber[16];
  std::snprintf(szNumber, sizeof szNumber, "%u", message);
  return szNumber;
}

// A handled message returns 1 and anything else returns 0. m_bInCommand is set on entry for
// WM_COMMAND, and EndCommand runs after OnCommand.
int cWindow::HandleMessage(plat::WndHandle hWnd, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) {
  m_hWnd = hWnd;
  if (message == plat::WM_COMMAND) {
    // A command sent while one is being handled is dropped.
    if (m_bInCommand) return 0;
    m_bInCommand = 1;
  }
  // WM_GETTEXT is left out of the trace.
  constexpr uint32_t kWmGetText = 0x000D;
  if (m_bTrace && message != kWmGetText) {
    uint32_t w = static_cast<uint32_t>(wParam);
    // Each parameter is logged whole and as its two 16-bit halves, the lParam halves as signed
    // values: an lParam of 0x00320064 shows as (50,100).
    int32_t l = static_cast<int32_t>(lParam);
    DebugLogF("%s | msg:%s | wp:%u(%u,%u) | lp:%d(%d,%d)", m_strCaption.c_str(),
              MessageName(message), w, w >> 16, w & 0xFFFF, l, static_cast<int16_t>(l >> 16),
              static_cast<int16_t>(l & 0xFFFF));
  }
  // The mouse is updated with all three flags before every message is dispatched, even one that is
  // not handled here.
  UpdateMouse(0, 7);
  switch (message) {
    case plat::WM_DESTROY:
      m_hWnd = nullptr;
      return 1;
    case plat::WM_MOVE: {
      WINDOWPOINT pt;
      GetPosition(&pt);
      return 1;
    }
    case plat::WM_SIZE:
      Refresh();
      if (m_hBandWnd) plat::SendMessage(m_hBandWnd, plat::WM_SIZE, wParam, lParam);
      return 1;
    case plat::WM_ACTIVATEAPP:
      return 1;
    case plat::WM_PAINT:
      OnPaint();
      return 1;
    case plat::WM_GETMINMAXINFO:
      GetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 1;
    case plat::WM_COMMAND:
      OnCommand(wParam, lParam);
      EndCommand();
      return 1;
    case plat::WM_MOUSEMOVE:
      OnMouseMove(wParam, lParam);
      return 1;
    case plat::WM_LBUTTONDOWN:
      OnLButtonDown(wParam, lParam);
      return 1;
    case plat::WM_LBUTTONUP:
      OnLButtonUp(wParam, lParam);
      return 1;
    case plat::WM_LBUTTONDBLCLK:
      OnLButtonDblClk(wParam, lParam);
      return 1;
    case plat::WM_RBUTTONDOWN:
      OnRButtonDown(wParam, lParam);
      return 1;
    case plat::WM_RBUTTONUP:
      OnRButtonUp(wParam, lParam);
      return 1;
    case plat::WM_RBUTTONDBLCLK:
      OnRButtonDblClk(wParam, lParam);
      return 1;
    default:
      return 0;
  }
}
