// The windows on the test's X server as another client sees them: a
// program's top-level window found by its title or its process, its size,
// place and stacking, and what a player and a window manager do to it
// (resize it, press its close box, type on the keyboard).
// Without a window manager the top-level windows are the root's children;
// with one, each is inside the frame the manager made for it.
// Xlib's macros stay in x_windows.cpp, which is compiled on its own: here a
// window is its X id.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class cXWindows {
 public:
  using XID = unsigned long;

  // On $DISPLAY.
  cXWindows();
  ~cXWindows();
  cXWindows(const cXWindows&) = delete;
  cXWindows& operator=(const cXWindows&) = delete;

  bool IsOpen() const { return m_pDisplay != nullptr; }

  // The shown top-level window titled strTitle; 0 when there is none.
  XID FindShown(const std::string& strTitle);
  // Waits until such a window is shown, or a minute has passed, or
  // fnGiveUp() says the program that would show it has gone; 0 then.
  XID WaitShown(const std::string& strTitle, const std::function<bool()>& fnGiveUp);
  // Waits until no such window is shown, at most a minute.
  bool WaitGone(const std::string& strTitle);
  // Waits until a shown top-level window of process nPid other than
  // except is there (0 after a minute, or when fnGiveUp() says so).
  XID WaitShownOf(int nPid, XID except, const std::function<bool()>& fnGiveUp);
  // Waits until w is no longer shown, at most a minute.
  bool WaitHidden(XID w);

  bool GetSize(XID w, int& nWidth, int& nHeight);
  // w's top-left corner on the screen (inside the frame a manager gave it).
  bool GetScreenPosition(XID w, int& x, int& y);
  void GetScreenSize(int& nWidth, int& nHeight);
  // Whether the screen shows a over b: the top-level window (or frame)
  // holding a is stacked above the one holding b.
  bool IsStackedAbove(XID a, XID b);
  // The sizes w asks to be kept within, each 0 where it asks for none.
  bool GetSizeLimits(XID w, int& nMinWidth, int& nMinHeight, int& nMaxWidth, int& nMaxHeight);
  // The mouse pointer on the screen.
  bool GetPointer(int& x, int& y);
  // A key (its X name: "Return", "x") pressed and let go on the keyboard,
  // for the focused window, held down nHoldMs (the game reads its keys
  // once a frame).
  void PressKey(const char* szKey, int nHoldMs = 0);
  // Waits until w is nWidth x nHeight, at most nMs; false when it is not.
  bool WaitSize(XID w, int nWidth, int nHeight, int nMs);
  // As a player dragging its edge would.
  void Resize(XID w, int nWidth, int nHeight);
  // As a player dragging its title bar would, the corner to (x, y).
  void Move(XID w, int x, int y);
  // What w shows on the screen, 0xRRGGBB row by row; false when it cannot be
  // read (w is gone, or not wholly on the screen).
  bool GetPixels(XID w, int& nWidth, int& nHeight, std::vector<uint32_t>& pixels);
  // The close box: the window manager asks the window to close. The request
  // reaches the window after every change made to it before.
  void PressCloseBox(XID w);

  // The windows a player sees on the screen: each shown top-level window
  // (inside the frame a manager gave it, where there is one), and each
  // shown window that no manager handles (a menu, a tooltip) with a part on
  // the screen; the manager's own windows are not among them.
  std::vector<XID> ShownWindows();
  // Waits until the windows shown are those of vWindows, at most a minute;
  // false then, with the titles of the others in strOthers.
  bool WaitOnlyShown(const std::vector<XID>& vWindows, std::string& strOthers);
  // The keyboard's focus to w, as a window manager gives it.
  void GiveFocus(XID w);
  // Whether the keyboard's focus is in w (or the frame around it).
  bool IsFocused(XID w);
  // Waits until it is, at most a minute.
  bool WaitFocused(XID w);
  // Keys held together and let go in turn ({"Alt_L", "o"}), for the
  // focused window.
  void PressChord(const std::vector<const char*>& vKeys);
  // A key that types nKeysym: one of the keyboard's, or else one the layout
  // leaves free made to type it from now on; the keysym's X name, for
  // PressKey; empty when no key is free.
  std::string AddKeyFor(unsigned long nKeysym);
  // The mouse to (x, y) on the screen and its left button clicked nClicks
  // times there, as quickly as a double-click.
  void Click(int x, int y, int nClicks);
  // The middle, on the screen, of the pixels of w showing colour nRgb
  // (0xRRGGBB); false when w shows none.
  bool FindColour(XID w, uint32_t nRgb, int& x, int& y);

 private:
  void* m_pDisplay;
};
