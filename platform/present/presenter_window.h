// The window-thread side of the presenter: the window of 640x480 client
// pixels that shows the newest frame, through the installed back end's
// presenter (a real window, or none in headless runs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Opens the (hidden) window. False only when a real window was asked for
// and could not be made.
bool OpenPresenterWindow(int nClientWidth, int nClientHeight);
// Why the window could not be opened, in English.
std::string GetPresenterOpenError();
// Whether it could not be opened because there is no display to open it on.
bool PresenterFoundNoDisplay();
void ClosePresenterWindow();

void ShowPresenterWindow(bool bFullScreen);
void SetPresenterTitle(const std::string& strTitleUtf8);
void MovePresenterWindow(int x, int y);
bool GetPresenterWindowPosition(int& x, int& y);
// The client area's top-left corner on the desktop; false without a window.
bool GetPresenterClientOrigin(int& x, int& y);
// The client area's size; false without a window.
bool GetPresenterClientSize(int& nWidth, int& nHeight);
void SetPresenterClientSize(int nWidth, int nHeight);
// Whether the player may change the window's size; it opens at a fixed one.
void SetPresenterResizable(bool bResizable);
// The client sizes the player may give the window, smallest and largest (0:
// no largest).
void LimitPresenterSize(int nMinWidth, int nMinHeight, int nMaxWidth, int nMaxHeight);
// Size of the usable desktop; 640x480 when there is no display.
void GetDesktopSize(int& nWidth, int& nHeight);
// The mouse on the desktop; false without a window.
bool GetCursorPosition(int& x, int& y);
// A point of the game's picture of nFrameWidth x nFrameHeight to the pixel
// of the client area that shows it, and a pixel of the client area to the
// picture's point it shows, wherever the window shows the picture and at
// whatever size. Without a window the client area is the picture.
void FramePointToClient(int nFrameWidth, int nFrameHeight, int& x, int& y);
void ClientPointToFrame(int nFrameWidth, int nFrameHeight, int& x, int& y);

// Shows a frame handed over since the last call (bForce: show the last one
// again, after an expose). Window thread only.
void ServicePresenter(bool bForce);

// Copy of the newest frame; false when none was handed over.
bool CopyLastFrame(std::vector<uint32_t>& pixels, int& nWidth, int& nHeight);

// The window's state for its saved placement: false without a window.
bool IsPresenterMinimised();
bool IsPresenterMaximised();
void MaximisePresenterWindow();

struct DISPLAYFACTS;
// The display as the desktop describes it; false without a display.
bool DescribeDisplay(DISPLAYFACTS& facts);

}  // namespace plat
