// A presenter whose window the player has made another size, or shown in
// full screen, framed by a window manager or not, put in place of the
// installed back end's for one test: what the program does with points of
// the game's picture when the window shows it scaled, without a display.
#pragma once

#include "platform/backend/backend.h"
#include "platform/null/null_presenter.h"

class cResizedPresenter : public plat::null::cNullPresenter {
 public:
  bool GetPosition(int& x, int& y) override {
    x = m_nX;
    y = m_nY;
    return true;
  }
  bool GetClientOrigin(int& x, int& y) override {
    x = m_nX + m_nFrameLeft;
    y = m_nY + m_nFrameTop;
    return true;
  }
  bool GetClientSize(int& nWidth, int& nHeight) override {
    nWidth = m_nWidth;
    nHeight = m_nHeight;
    return true;
  }
  bool GetCursorPosition(int& x, int& y) override {
    x = m_nCursorX;
    y = m_nCursorY;
    return true;
  }
  bool IsFullScreen() override { return m_bFullScreen; }

  int m_nX = 0;  // the window's place on the desktop, its frame's corner
  int m_nY = 0;
  int m_nFrameLeft = 0;  // the frame's left border and top (title bar and border)
  int m_nFrameTop = 0;
  int m_nWidth = 640;  // its client area
  int m_nHeight = 480;
  bool m_bFullScreen = false;
  int m_nCursorX = 0;  // the mouse on the desktop
  int m_nCursorY = 0;
};

// Installs the presenter for as long as it lives, then the back end as it
// was.
class cResizedPresenterInstalled {
 public:
  cResizedPresenterInstalled() : m_Old(plat::GetBackend()) {
    plat::PLATFORMBACKEND backend = m_Old;
    backend.pPresenter = &m_Presenter;
    plat::InstallBackend(backend);
  }
  ~cResizedPresenterInstalled() { plat::InstallBackend(m_Old); }
  cResizedPresenterInstalled(const cResizedPresenterInstalled&) = delete;
  cResizedPresenterInstalled& operator=(const cResizedPresenterInstalled&) = delete;

  cResizedPresenter& Presenter() { return m_Presenter; }

 private:
  plat::PLATFORMBACKEND m_Old;
  cResizedPresenter m_Presenter;
};
