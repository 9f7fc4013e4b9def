// The test's X server through Xlib (see x_windows.h).
#include "tests/app/desktop/x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/clock/clock.h"

namespace {

// The header holds the display as a void* so that Xlib stays out of it; every method casts it back
// through here before calling Xlib.
Display* Dpy(void* p) { return static_cast<Display*>(p); }

// Polls of 10 ms for a minute: a generous wait that ends as soon as it can.
constexpr int kPolls = 6000;

// Returning 0 drops the error, so a request about a window that has gone simply fails and the test
// goes on.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// A window can go between two requests about it (the program closes it):
// the error that causes is an answer, not a reason to end the test, as
// Xlib's own handler would.
class cErrorsIgnored {
 public:
  // The XSync first lets errors from earlier requests reach the old handler, so only this scope's
  // requests are ignored.
  explicit cErrorsIgnored(Display* pDisplay) : m_pDisplay(pDisplay) {
    XSync(m_pDisplay, False);
    m_pfnOld = XSetErrorHandler(IgnoreError);
  }
  // The XSync here makes the server answer every request made in the scope while IgnoreError is
  // still installed; without it, a late error would reach the restored handler.
  ~cErrorsIgnored() {
    XSync(m_pDisplay, False);
    XSetErrorHandler(m_pfnOld);
  }
  // A copy would restore the old handler twice, so copying is refused.
  cErrorsIgnored(const cErrorsIgnored&) = delete;
  cErrorsIgnored& operator=(const cErrorsIgnored&) = delete;

 private:
  Display* m_pDisplay;
  XErrorHandler m_pfnOld = nullptr;
};

// The title as the window manager shows it: the UTF-8 name SDL and GTK
// set, else the old-style one.
std::string TitleOf(Display* pDisplay, Window w) {
  std::string str;
  Atom type = 0;
  int nFormat = 0;
  unsigned long nItems = 0, nAfter = 0;
  unsigned char* pData = nullptr;
  // Asks for up to 1024 32-bit units of _NET_WM_NAME typed UTF8_STRING; only 8-bit data is taken
  // as the title, otherwise WM_NAME is read through XFetchName.
  if (XGetWindowProperty(pDisplay, w, XInternAtom(pDisplay, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(pDisplay, "UTF8_STRING", False), &type, &nFormat, &nItems,
                         &nAfter, &pData) == Success &&
      pData && nFormat == 8) {
    // nItems bytes are copied, so the title does not depend on a terminating zero.
    str.assign(reinterpret_cast<const char*>(pData), nItems);
  } else {
    char* szName = nullptr;
    if (XFetchName(pDisplay, w, &szName) && szName) str = szName;
    if (szName) XFree(szName);
  }
  // pData is freed on both branches, since the property read may return data even when the UTF-8
  // title is not used.
  if (pData) XFree(pData);
  return str;
}

// The first shown window among w's children, or inside a frame among them
// (nDepth levels down), that fnIs picks; 0 when there is none.
Window FindShownIn(Display* pDisplay, Window w, const std::function<bool(Window)>& fnIs,
                   int nDepth) {
  Window root = 0, parent = 0, found = 0;
  Window* pChildren = nullptr;
  unsigned int nChildren = 0;
  // A window that has gone fails the query and counts as holding nothing.
  if (!XQueryTree(pDisplay, w, &root, &parent, &pChildren, &nChildren)) return 0;
  // XQueryTree lists children bottom to top, so the lowest match wins; the search goes depth
  // first, into a shown child before its next sibling, and an unviewable child is skipped together
  // with everything under it.
  for (unsigned int i = 0; i < nChildren && !found; ++i) {
    XWindowAttributes attr{};
    if (!XGetWindowAttributes(pDisplay, pChildren[i], &attr) || attr.map_state != IsViewable)
      continue;
    // A child that fnIs picks is returned itself, so a frame that matches hides any match inside
    // it.
    if (fnIs(pChildren[i]))
      found = pChildren[i];
    else if (nDepth > 0)
      found = FindShownIn(pDisplay, pChildren[i], fnIs, nDepth - 1);
  }
  if (pChildren) XFree(pChildren);
  return found;
}

// w's process as it says itself (_NET_WM_PID), 0 when it does not.
long PidOf(Display* pDisplay, Window w) {
  Atom type = 0;
  int nFormat = 0;
  unsigned long nItems = 0, nAfter = 0;
  unsigned char* pData = nullptr;
  long nPid = 0;
  // Asks for one 32-bit CARDINAL; Xlib hands format-32 data back as an array of long, hence the
  // read through unsigned long.
  if (XGetWindowProperty(pDisplay, w, XInternAtom(pDisplay, "_NET_WM_PID", False), 0, 1, False,
                         XA_CARDINAL, &type, &nFormat, &nItems, &nAfter, &pData) == Success &&
      pData && nFormat == 32 && nItems == 1)
    nPid = static_cast<long>(*reinterpret_cast<unsigned long*>(pData));
  if (pData) XFree(pData);
  return nPid;
}

// The root's child that holds w (w itself, or the frame around it).
Window TopLevelOf(Display* pDisplay, Window w) {
  // Walks up parent by parent: for root, frame, inner, w, w becomes inner, then frame, whose
  // parent is the root, so the frame is returned. A failed query (the window is gone) gives 0.
  for (;;) {
    Window root = 0, parent = 0;
    Window* pChildren = nullptr;
    unsigned int nChildren = 0;
    if (!XQueryTree(pDisplay, w, &root, &parent, &pChildren, &nChildren)) return 0;
    if (pChildren) XFree(pChildren);
    // parent 0 only happens for the root itself, which is then returned as is.
    if (parent == root || parent == 0) return w;
    w = parent;
  }
}

}  // namespace

// XOpenDisplay(nullptr) reads $DISPLAY; on failure m_pDisplay is null and IsOpen() says so. Only
// the destructor tests it.
cXWindows::cXWindows() : m_pDisplay(XOpenDisplay(nullptr)) {}

cXWindows::~cXWindows() {
  if (m_pDisplay) XCloseDisplay(Dpy(m_pDisplay));
}

cXWindows::XID cXWindows::FindShown(const std::string& strTitle) {
  Display* pDisplay = Dpy(m_pDisplay);
  // Errors are ignored for the whole walk, since any window in the tree may be destroyed between
  // two queries.
  cErrorsIgnored ignored(pDisplay);
  // A manager's frame may hold the window a level or two down.
  return FindShownIn(
      pDisplay, DefaultRootWindow(pDisplay),
      [&](Window w) { return TitleOf(pDisplay, w) == strTitle; }, 2);
}

cXWindows::XID cXWindows::WaitShown(const std::string& strTitle,
                                    const std::function<bool()>& fnGiveUp) {
  for (int i = 0; i < kPolls; ++i) {
    // The window is looked for before fnGiveUp is asked, so a window shown just before its program
    // exited still counts.
    if (XID w = FindShown(strTitle)) return w;
    if (fnGiveUp()) return 0;
    plat::SleepMs(10);
  }
  return 0;
}

bool cXWindows::WaitGone(const std::string& strTitle) {
  for (int i = 0; i < kPolls; ++i) {
    if (!FindShown(strTitle)) return true;
    plat::SleepMs(10);
  }
  return false;
}

// except lets a caller skip a window of the same process it already knows, to wait for the next
// one.
cXWindows::XID cXWindows::WaitShownOf(int nPid, XID except, const std::function<bool()>& fnGiveUp) {
  Display* pDisplay = Dpy(m_pDisplay);
  for (int i = 0; i < kPolls; ++i) {
    {
      // The scope ends on every poll, so the old handler is back and pending errors are drained
      // before sleeping or calling fnGiveUp.
      cErrorsIgnored ignored(pDisplay);
      // nPid is compared with the long that PidOf gives; a window without _NET_WM_PID gives 0 and
      // so matches only nPid 0.
      const auto IsOf = [&](Window w) { return w != except && PidOf(pDisplay, w) == nPid; };
      if (XID w = FindShownIn(pDisplay, DefaultRootWindow(pDisplay), IsOf, 2)) return w;
    }
    if (fnGiveUp()) return 0;
    plat::SleepMs(10);
  }
  return 0;
}

bool cXWindows::WaitHidden(XID w) {
  for (int i = 0; i < kPolls; ++i) {
    cErrorsIgnored ignored(Dpy(m_pDisplay));
    XWindowAttributes attr{};
    // A failed query (w destroyed) counts as hidden, as do unmapped and unviewable, the last
    // meaning an ancestor such as the frame is unmapped.
    if (!XGetWindowAttributes(Dpy(m_pDisplay), w, &attr) || attr.map_state != IsViewable)
      return true;
    plat::SleepMs(10);
  }
  return false;
}

bool cXWindows::GetScreenPosition(XID w, int& x, int& y) {
  Display* pDisplay = Dpy(m_pDisplay);
  cErrorsIgnored ignored(pDisplay);
  Window child = 0;
  // Translates w's own origin (0, 0) to root coordinates; with a manager that is the corner inside
  // the frame, not the frame's.
  return XTranslateCoordinates(pDisplay, w, DefaultRootWindow(pDisplay), 0, 0, &x, &y, &child);
}

void cXWindows::GetScreenSize(int& nWidth, int& nHeight) {
  Display* pDisplay = Dpy(m_pDisplay);
  nWidth = DisplayWidth(pDisplay, DefaultScreen(pDisplay));
  nHeight = DisplayHeight(pDisplay, DefaultScreen(pDisplay));
}

bool cXWindows::IsStackedAbove(XID a, XID b) {
  Display* pDisplay = Dpy(m_pDisplay);
  cErrorsIgnored ignored(pDisplay);
  // Comparing top-level windows lets a window inside a frame be compared through the frame the
  // root actually stacks.
  const Window topA = TopLevelOf(pDisplay, a), topB = TopLevelOf(pDisplay, b);
  Window root = 0, parent = 0;
  Window* pChildren = nullptr;
  unsigned int nChildren = 0;
  if (!topA || !topB ||
      !XQueryTree(pDisplay, DefaultRootWindow(pDisplay), &root, &parent, &pChildren, &nChildren))
    return false;
  // Bottom first.
  int nA = -1, nB = -1;
  for (unsigned int i = 0; i < nChildren; ++i) {
    if (pChildren[i] == topA) nA = int(i);
    if (pChildren[i] == topB) nB = int(i);
  }
  if (pChildren) XFree(pChildren);
  // For root children [desktop, frameB, frameA], nB is 1 and nA is 2, so a is above b. The same
  // top level for both gives equal indices and false, as does either window being missing.
  return nA >= 0 && nB >= 0 && nA > nB;
}

bool cXWindows::GetSizeLimits(XID w, int& nMinWidth, int& nMinHeight, int& nMaxWidth,
                              int& nMaxHeight) {
  cErrorsIgnored ignored(Dpy(m_pDisplay));
  XSizeHints hints{};
  long nSupplied = 0;
  // XGetWMNormalHints fails when w has no WM_NORMAL_HINTS, and then no output is written.
  if (!XGetWMNormalHints(Dpy(m_pDisplay), w, &hints, &nSupplied)) return false;
  nMinWidth = (hints.flags & PMinSize) ? hints.min_width : 0;
  nMinHeight = (hints.flags & PMinSize) ? hints.min_height : 0;
  // A largest size past what X can make is none.
  constexpr int kLargestWindow = 32767;
  // Both sides must be in range: a max of 65535 by 400 reports no maximum at all, 0 and 0.
  const bool bMax = (hints.flags & PMaxSize) != 0 && hints.max_width <= kLargestWindow &&
                    hints.max_height <= kLargestWindow;
  nMaxWidth = bMax ? hints.max_width : 0;
  nMaxHeight = bMax ? hints.max_height : 0;
  return true;
}

bool cXWindows::GetPointer(int& x, int& y) {
  Display* pDisplay = Dpy(m_pDisplay);
  Window root = 0, child = 0;
  int nWinX = 0, nWinY = 0;
  unsigned int nMask = 0;
  // The position is relative to the root; False means the pointer is on another screen.
  return XQueryPointer(pDisplay, DefaultRootWindow(pDisplay), &root, &child, &x, &y, &nWinX, &nWinY,
                       &nMask);
}

void cXWindows::PressKey(const char* szKey, int nHoldMs) {
  Display* pDisplay = Dpy(m_pDisplay);
  const KeyCode nCode = XKeysymToKeycode(pDisplay, XStringToKeysym(szKey));
  XTestFakeKeyEvent(pDisplay, nCode, True, CurrentTime);
  // The press is sent before the sleep, so the server holds the key down for the whole nHoldMs
  // rather than receiving press and release together.
  XSync(pDisplay, False);
  if (nHoldMs > 0) plat::SleepMs(static_cast<uint32_t>(nHoldMs));
  XTestFakeKeyEvent(pDisplay, nCode, False, CurrentTime);
  XSync(pDisplay, False);
}

bool cXWindows::GetSize(XID w, int& nWidth, int& nHeight) {
  cErrorsIgnored ignored(Dpy(m_pDisplay));
  XWindowAttributes attr{};
  // attr gives w's inner size, without its border or any frame.
  if (!XGetWindowAttributes(Dpy(m_pDisplay), w, &attr)) return false;
  nWidth = attr.width;
  nHeight = attr.height;
  return true;
}

bool cXWindows::WaitSize(XID w, int nWidth, int nHeight, int nMs) {
  // At least one check is made even with nMs 0. nWaited counts only the sleeps: for nMs 25 the
  // size is checked at 0, 10, 20 and 30, and false comes after the fourth check.
  for (int nWaited = 0;; nWaited += 10) {
    int cx = 0, cy = 0;
    if (GetSize(w, cx, cy) && cx == nWidth && cy == nHeight) return true;
    if (nWaited >= nMs) return false;
    plat::SleepMs(10);
  }
}

void cXWindows::Resize(XID w, int nWidth, int nHeight) {
  cErrorsIgnored ignored(Dpy(m_pDisplay));
  // This is another client's request; with a manager running, the manager may take it and choose
  // the size, so callers confirm with WaitSize.
  XResizeWindow(Dpy(m_pDisplay), w, static_cast<unsigned>(nWidth), static_cast<unsigned>(nHeight));
  XSync(Dpy(m_pDisplay), False);
}

void cXWindows::Move(XID w, int x, int y) {
  cErrorsIgnored ignored(Dpy(m_pDisplay));
  // x and y are relative to w's parent: the root without a manager, otherwise the frame.
  XMoveWindow(Dpy(m_pDisplay), w, x, y);
  XSync(Dpy(m_pDisplay), False);
}

namespace {

// A channel's value from a pixel, scaled to 0..255, by its mask.
uint32_t ChannelOf(unsigned long nPixel, unsigned long nMask) {
  if (nMask == 0) return 0;
  // The mask is shifted down to its lowest set bit and the channel scaled by the mask's full
  // value. With mask 0xF800 the shift is 11 and nMax 31; channel 16 gives 16 * 255 / 31 = 131. A
  // mask of 0 gives 0.
  int nShift = 0;
  while (((nMask >> nShift) & 1u) == 0) ++nShift;
  const unsigned long nMax = nMask >> nShift;
  return static_cast<uint32_t>(((nPixel & nMask) >> nShift) * 255u / nMax);
}

}  // namespace

bool cXWindows::GetPixels(XID w, int& nWidth, int& nHeight, std::vector<uint32_t>& pixels) {
  Display* pDisplay = Dpy(m_pDisplay);
  // The size is read first, so the image covers the whole window from its corner.
  if (!GetSize(w, nWidth, nHeight)) return false;
  XImage* pImage = nullptr;
  {
    cErrorsIgnored ignored(pDisplay);
    // XGetImage fails with an error, here ignored, when w is not viewable or not wholly on the
    // screen; it then returns null.
    pImage = XGetImage(pDisplay, w, 0, 0, static_cast<unsigned>(nWidth),
                       static_cast<unsigned>(nHeight), AllPlanes, ZPixmap);
  }
  if (!pImage) return false;
  // Row-major: the pixel at (x, y) is at y * nWidth + x.
  pixels.resize(size_t(nWidth) * size_t(nHeight));
  // The screen's usual layout read straight from the image: polled while a
  // program runs its windows in the test's own loop, a look at a whole
  // window must cost little.
  if (pImage->bits_per_pixel == 32 && pImage->byte_order == LSBFirst &&
      pImage->red_mask == 0xFF0000 && pImage->green_mask == 0xFF00 && pImage->blue_mask == 0xFF) {
    for (int y = 0; y < nHeight; ++y) {
      // Rows are stepped by bytes_per_line, which can be larger than 4 * nWidth.
      const auto* pRow = reinterpret_cast<const unsigned char*>(pImage->data) +
                         ptrdiff_t(y) * pImage->bytes_per_line;
      for (int x = 0; x < nWidth; ++x) {
        const unsigned char* p = pRow + ptrdiff_t(x) * 4;
        // With those masks in little-endian order each pixel's bytes are blue, green, red, unused,
        // so p[2] is red.
        pixels[size_t(y) * size_t(nWidth) + size_t(x)] =
            uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
      }
    }
    XDestroyImage(pImage);
    return true;
  }
  // Any other layout is read pixel by pixel through XGetPixel and the masks.
  for (int y = 0; y < nHeight; ++y)
    for (int x = 0; x < nWidth; ++x) {
      const unsigned long n = XGetPixel(pImage, x, y);
      pixels[size_t(y) * size_t(nWidth) + size_t(x)] = ChannelOf(n, pImage->red_mask) << 16 |
                                                       ChannelOf(n, pImage->green_mask) << 8 |
                                                       ChannelOf(n, pImage->blue_mask);
    }
  XDestroyImage(pImage);
  return true;
}

void cXWindows::PressCloseBox(XID w) {
  Display* pDisplay = Dpy(m_pDisplay);
  cErrorsIgnored ignored(pDisplay);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  // The ICCCM close request: a WM_PROTOCOLS client message whose first datum is WM_DELETE_WINDOW
  // and whose second is the time.
  e.xclient.message_type = XInternAtom(pDisplay, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(pDisplay, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask, XSendEvent delivers to the client that created w, the way a window
  // manager's close request arrives.
  XSendEvent(pDisplay, w, False, NoEventMask, &e);
  XSync(pDisplay, False);
}

namespace {

bool HasWmState(Display* pDisplay, Window w) {
  Atom type = 0;
  int nFormat = 0;
  unsigned long nItems = 0, nAfter = 0;
  unsigned char* pData = nullptr;
  const bool bHas =
      XGetWindowProperty(pDisplay, w, XInternAtom(pDisplay, "WM_STATE", False), 0, 0, False,
                         AnyPropertyType, &type, &nFormat, &nItems, &nAfter, &pData) == Success &&
      type != None;
  if (pData) XFree(pData);
  return bHas;
}

// The shown window at or under w (nDepth levels down) that a manager
// manages; 0 when there is none.
Window ManagedIn(Display* pDisplay, Window w, int nDepth) {
  // w itself is tested first; otherwise each shown child is searched through FindShownIn at depth
  // 0 used as a visitor. The lambda keeps the inner result in found and stops the walk at the
  // first child holding one: for frame F holding C, ManagedIn(F, 2) visits C and ManagedIn(C, 1)
  // returns C.
  if (HasWmState(pDisplay, w)) return w;
  Window found = 0;
  if (nDepth > 0)
    FindShownIn(
        pDisplay, w, [&](Window c) { return (found = ManagedIn(pDisplay, c, nDepth - 1)) != 0; },
        0);
  return found;
}

}  // namespace

std::vector<cXWindows::XID> cXWindows::ShownWindows() {
  Display* pDisplay = Dpy(m_pDisplay);
  cErrorsIgnored ignored(pDisplay);
  std::vector<XID> out;
  const Window rootWindow = DefaultRootWindow(pDisplay);
  Window root = 0, parent = 0;
  Window* pChildren = nullptr;
  unsigned int nChildren = 0;
  if (!XQueryTree(pDisplay, rootWindow, &root, &parent, &pChildren, &nChildren)) return out;
  const int nScreenWidth = DisplayWidth(pDisplay, DefaultScreen(pDisplay));
  const int nScreenHeight = DisplayHeight(pDisplay, DefaultScreen(pDisplay));
  for (unsigned int i = 0; i < nChildren; ++i) {
    XWindowAttributes attr{};
    // Root children come bottom to top, so out is in stacking order; only viewable ones are kept.
    if (!XGetWindowAttributes(pDisplay, pChildren[i], &attr) || attr.map_state != IsViewable)
      continue;
    if (attr.override_redirect) {
      // Unmanaged: shown where it has a part on the screen (a manager keeps
      // windows of its own out of sight).
      if (attr.x < nScreenWidth && attr.y < nScreenHeight && attr.x + attr.width > 0 &&
          attr.y + attr.height > 0)
        out.push_back(pChildren[i]);
      continue;
    }
    // A frame holds its window two levels down at most; without a manager
    // the window is the root's child.
    const Window managed = ManagedIn(pDisplay, pChildren[i], 2);
    // Without a manager nothing has WM_STATE, so the root child itself is reported; so is a frame
    // with no managed window within reach.
    out.push_back(managed ? managed : pChildren[i]);
  }
  if (pChildren) XFree(pChildren);
  return out;
}

bool cXWindows::WaitOnlyShown(const std::vector<XID>& vWindows, std::string& strOthers) {
  // The loop runs kPolls + 1 times, and strOthers is rebuilt on each poll, so a false result
  // reports the last poll's extra windows.
  for (int i = 0;; ++i) {
    const std::vector<XID> shown = ShownWindows();
    strOthers.clear();
    size_t nFound = 0;
    for (XID w : shown) {
      if (std::find(vWindows.begin(), vWindows.end(), w) != vWindows.end()) {
        ++nFound;
        continue;
      }
      // The extra window may have gone since ShownWindows listed it; its title then reads empty
      // and shows as "".
      cErrorsIgnored ignored(Dpy(m_pDisplay));
      strOthers += (strOthers.empty() ? "\"" : ", \"") + TitleOf(Dpy(m_pDisplay), w) + "\"";
    }
    // nFound counts shown windows that are listed; listing the same window twice in vWindows can
    // never match the size.
    if (strOthers.empty() && nFound == vWindows.size()) return true;
    if (i == kPolls) return false;
    plat::SleepMs(10);
  }
}

void cXWindows::GiveFocus(XID w) {
  Display* pDisplay = Dpy(m_pDisplay);
  cErrorsIgnored ignored(pDisplay);
  // If w becomes unviewable, focus falls back to PointerRoot.
  XSetInputFocus(pDisplay, w, RevertToPointerRoot, CurrentTime);
}

bool cXWindows::IsFocused(XID w) {
  Display* pDisplay = Dpy(m_pDisplay);
  cErrorsIgnored ignored(pDisplay);
  Window focus = 0;
  int nRevert = 0;
  XGetInputFocus(pDisplay, &focus, &nRevert);
  // None and PointerRoot name no window. Comparing top levels lets focus on a child of w or on its
  // frame count.
  return focus != None && focus != PointerRoot &&
         TopLevelOf(pDisplay, focus) == TopLevelOf(pDisplay, w);
}

bool cXWindows::WaitFocused(XID w) {
  for (int i = 0; i < kPolls; ++i) {
    if (IsFocused(w)) return true;
    plat::SleepMs(10);
  }
  return false;
}

// Every key goes down before any goes up, and the keys are released in reverse order: {"Alt_L",
// "o"} gives Alt down, o down, o up, Alt up.
void cXWindows::PressChord(const std::vector<const char*>& vKeys) {
  Display* pDisplay = Dpy(m_pDisplay);
  for (const char* szKey : vKeys)
    XTestFakeKeyEvent(pDisplay, XKeysymToKeycode(pDisplay, XStringToKeysym(szKey)), True,
                      CurrentTime);
  XSync(pDisplay, False);
  for (auto it = vKeys.rbegin(); it != vKeys.rend(); ++it)
    XTestFakeKeyEvent(pDisplay, XKeysymToKeycode(pDisplay, XStringToKeysym(*it)), False,
                      CurrentTime);
  XSync(pDisplay, False);
}

std::string cXWindows::AddKeyFor(unsigned long nKeysym) {
  Display* pDisplay = Dpy(m_pDisplay);
  const char* szName = XKeysymToString(nKeysym);
  // XKeysymToString gives null for a keysym with no name, and no key is added then.
  if (!szName) return std::string();
  // The server keeps its keyboard from test to test: a key an earlier test
  // added serves again.
  if (XKeysymToKeycode(pDisplay, nKeysym) != 0) return szName;
  int nMin = 0, nMax = 0;
  XDisplayKeycodes(pDisplay, &nMin, &nMax);
  int nPerCode = 0;
  KeySym* pMap =
      XGetKeyboardMapping(pDisplay, static_cast<KeyCode>(nMin), nMax - nMin + 1, &nPerCode);
  int nFree = 0;
  // Searches from the highest keycode down for one whose every column is NoSymbol; the first such
  // keycode is taken.
  for (int nCode = nMax; nCode >= nMin && nFree == 0; --nCode) {
    bool bEmpty = true;
    for (int i = 0; i < nPerCode; ++i)
      if (pMap[(nCode - nMin) * nPerCode + i] != NoSymbol) bEmpty = false;
    if (bEmpty) nFree = nCode;
  }
  XFree(pMap);
  if (nFree == 0) return std::string();
  KeySym syms[2] = {nKeysym, nKeysym};
  // One keycode gets the keysym in two columns, unshifted and shifted, so a held Shift does not
  // change what it types.
  XChangeKeyboardMapping(pDisplay, nFree, 2, syms, 1);
  // The XSync puts the mapping in place before the caller's PressKey uses the name.
  XSync(pDisplay, False);
  return szName;
}

void cXWindows::Click(int x, int y, int nClicks) {
  Display* pDisplay = Dpy(m_pDisplay);
  // Screen -1 in XTest means the current screen; the sync puts the pointer in place before the
  // button goes down.
  XTestFakeMotionEvent(pDisplay, -1, x, y, CurrentTime);
  XSync(pDisplay, False);
  // Press and release pairs with no delay between them, so nClicks 2 comes as a double-click.
  for (int i = 0; i < nClicks; ++i) {
    XTestFakeButtonEvent(pDisplay, 1, True, CurrentTime);
    XTestFakeButtonEvent(pDisplay, 1, False, CurrentTime);
  }
  XSync(pDisplay, False);
}

bool cXWindows::FindColour(XID w, uint32_t nRgb, int& x, int& y) {
  int nWidth = 0, nHeight = 0;
  std::vector<uint32_t> pixels;
  int nLeft = 0, nTop = 0;
  if (!GetPixels(w, nWidth, nHeight, pixels) || !GetScreenPosition(w, nLeft, nTop)) return false;
  long long nSumX = 0, nSumY = 0, nCount = 0;
  // The result is the centroid of the matching pixels, truncated; it need not itself show nRgb, as
  // with a ring.
  for (int j = 0; j < nHeight; ++j)
    for (int i = 0; i < nWidth; ++i)
      if (pixels[size_t(j) * size_t(nWidth) + size_t(i)] == nRgb) {
        nSumX += i;
        nSumY += j;
        ++nCount;
      }
  if (nCount == 0) return false;
  // Window coordinates become screen coordinates: matches at x 10 and 13 give 23 / 2 = 11, so x is
  // nLeft + 11.
  x = nLeft + static_cast<int>(nSumX / nCount);
  y = nTop + static_cast<int>(nSumY / nCount);
  return true;
}
