// The presenter window calls, handed to the installed back end's presenter.
#include "platform/present/presenter_window.h"

#include "platform/backend/backend.h"
#include "platform/present/frame_place.h"
#include "platform/present/presenter.h"
#include "platform/present/presenter_service.h"

namespace plat {

namespace {

// Every call in this file goes through this reference to the installed back end's presenter, so
// the same calls serve a real window or the null presenter.
cPresenterService& Presenter() { return *GetBackend().pPresenter; }

}  // namespace

bool OpenPresenterWindow(int nClientWidth, int nClientHeight) {
  return Presenter().Open(nClientWidth, nClientHeight);
}

std::string GetPresenterOpenError() { return Presenter().GetOpenError(); }

bool PresenterFoundNoDisplay() { return Presenter().FoundNoDisplay(); }

void ClosePresenterWindow() {
  // Waiting for the vertical blank is switched off before Close, while the window still exists.
  SetPresentVSync(false);
  Presenter().Close();
}

void ShowPresenterWindow(bool bFullScreen) { Presenter().Show(bFullScreen); }

void SetPresenterTitle(const std::string& strTitleUtf8) { Presenter().SetTitle(strTitleUtf8); }

void MovePresenterWindow(int x, int y) { Presenter().Move(x, y); }

bool GetPresenterWindowPosition(int& x, int& y) { return Presenter().GetPosition(x, y); }

bool GetPresenterClientOrigin(int& x, int& y) { return Presenter().GetClientOrigin(x, y); }

bool GetPresenterClientSize(int& nWidth, int& nHeight) {
  return Presenter().GetClientSize(nWidth, nHeight);
}

void SetPresenterClientSize(int nWidth, int nHeight) { Presenter().SetClientSize(nWidth, nHeight); }

void SetPresenterResizable(bool bResizable) { Presenter().SetResizable(bResizable); }

void LimitPresenterSize(int nMinWidth, int nMinHeight, int nMaxWidth, int nMaxHeight) {
  Presenter().SetSizeLimits(nMinWidth, nMinHeight, nMaxWidth, nMaxHeight);
}

// The presenter's answer is used when it has one; otherwise, as with no display or the null
// presenter, the size falls back to 640x480.
void GetDesktopSize(int& nWidth, int& nHeight) {
  if (Presenter().GetDesktopSize(nWidth, nHeight)) return;
  nWidth = 640;
  nHeight = 480;
}

bool GetCursorPosition(int& x, int& y) { return Presenter().GetCursorPosition(x, y); }

namespace {

// Where the window shows a picture of that size now; false without a window.
bool GetFramePlace(int nFrameWidth, int nFrameHeight, FRAMEPLACE& place) {
  int nWidth = 0, nHeight = 0;
  if (!Presenter().GetClientSize(nWidth, nHeight)) return false;
  // In full screen the picture keeps its shape and is centred: a 1920x1080 area with a 640x480
  // frame gives width (1080*640+240)/480 = 1440 at x = 240. Windowed, it fills the client area.
  place = PlaceFrame(nWidth, nHeight, nFrameWidth, nFrameHeight, Presenter().IsFullScreen());
  // An empty client area or frame yields an empty place, so points are then left as they are.
  return place.nWidth > 0;
}

}  // namespace

void FramePointToClient(int nFrameWidth, int nFrameHeight, int& x, int& y) {
  FRAMEPLACE place;
  // Without a window or place, x and y stay unchanged: the client area counts as the picture
  // itself.
  if (GetFramePlace(nFrameWidth, nFrameHeight, place))
    FramePointToArea(place, nFrameWidth, nFrameHeight, x, y);
}

void ClientPointToFrame(int nFrameWidth, int nFrameHeight, int& x, int& y) {
  FRAMEPLACE place;
  if (GetFramePlace(nFrameWidth, nFrameHeight, place))
    AreaPointToFrame(place, nFrameWidth, nFrameHeight, x, y);
}

void ServicePresenter(bool bForce) {
  // Refresh runs first so that every frame it took is counted as shown by NoteFramesShown, which
  // lets go of frames waiting for the vertical blank.
  Presenter().Refresh(bForce);
  NoteFramesShown();
}

bool IsPresenterMinimised() { return Presenter().IsMinimised(); }

bool IsPresenterMaximised() { return Presenter().IsMaximised(); }

void MaximisePresenterWindow() { Presenter().Maximise(); }

bool DescribeDisplay(DISPLAYFACTS& facts) { return Presenter().DescribeDisplay(facts); }

}  // namespace plat
