// Message boxes of the GTK module, run on the window thread.
#include "platform/desktop/gtk_boxes.h"

#include "platform/msg/window.h"
#include "platform/ui/message_box.h"

namespace plat::desktop {

namespace {

// Private message whose lParam points at a cBoxRequest, sent to the box window on the window
// thread.
constexpr uint32_t kRunBoxMessage = WM_APP + 0x100;

// Points at the caller's strings, which stay valid while Ask waits in SendMessage.
struct cBoxRequest {
  const std::string* pText;
  const std::string* pCaption;
  uint32_t uType;
};

}  // namespace

// Any other message gets 0; hWnd->pUser is the cGtkBoxes that Open passed to CreateWnd.
intptr_t cGtkBoxes::BoxWndProc(WndHandle hWnd, uint32_t message, uintptr_t, intptr_t lParam) {
  if (message != kRunBoxMessage) return 0;
  auto* req = reinterpret_cast<const cBoxRequest*>(lParam);
  return static_cast<cGtkBoxes*>(hWnd->pUser)->RunBox(*req->pText, *req->pCaption, req->uType);
}

int cGtkBoxes::RunBox(const std::string& text, const std::string& caption, uint32_t type) {
  // GTK starts with the first box; when it cannot, the box is answered unattended.
  cGtkModule* pGtk = m_Gtk.Start();
  if (!pGtk) return AnswerUnattended(text, caption, type);
  return pGtk->RunBox(text, caption, type, &m_GameWindow);
}

void cGtkBoxes::Open() {
  if (m_hBoxWnd) return;
  // Without a display m_hBoxWnd stays null, so every Ask answers unattended.
  if (!m_Gtk.ExpectDisplay()) return;
  m_WindowThread = GetCurrentThreadId();
  m_hBoxWnd = CreateWnd(BoxWndProc, this);
}

void cGtkBoxes::Close() {
  if (m_hBoxWnd) DestroyWnd(m_hBoxWnd);
  m_hBoxWnd = nullptr;
}

int cGtkBoxes::Ask(const std::string& text, const std::string& caption, uint32_t type) {
  if (!m_hBoxWnd || m_Gtk.HasFailed()) return AnswerUnattended(text, caption, type);
  // On the window thread the box runs at once; other threads wait in SendMessage while the window
  // thread runs it.
  if (GetCurrentThreadId() == m_WindowThread) return RunBox(text, caption, type);
  cBoxRequest req{&text, &caption, type};
  intptr_t n = SendMessage(m_hBoxWnd, kRunBoxMessage, 0, reinterpret_cast<intptr_t>(&req));
  // Released without an answer because the program is closing.
  return n != 0 ? static_cast<int>(n) : DefaultBoxAnswer(type);
}

}  // namespace plat::desktop
