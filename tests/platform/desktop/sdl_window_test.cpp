// The desktop window and its event feed on SDL's dummy video driver: the
// window opens and shows frames, and SDL's events become key states and
// messages to the main window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/desktop/sdl_event_feed.h"
#include "platform/desktop/sdl_presenter.h"
#include "platform/input/keyboard.h"
#include "platform/msg/window.h"
#include "platform/present/frame_place.h"
#include "platform/present/presenter.h"
#include "platform/present/presenter_window.h"
#include "support/covered_colour.h"

namespace plat::desktop {
namespace {

intptr_t Ignore(WndHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

std::vector<MSG> TakeAll() {
  std::vector<MSG> out;
  MSG msg;
  while (PeekMessage(msg, true)) out.push_back(msg);
  return out;
}

void Push(const SDL_Event& e) {
  SDL_Event copy = e;
  ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
}

// Why an open presenter's frames do not go into its window's own image (no
// window here, or a renderer that is not drawing on the processor), or ""
// when they do.
std::string WhyFramesMissTheImage(cSdlPresenter& presenter) {
  if (!presenter.HasWindow()) return "SDL's dummy video driver does not start here";
  DISPLAYFACTS facts;
  if (!presenter.DescribeDisplay(facts)) {
    ADD_FAILURE() << "an open window could not describe its display";
    return "no display facts";
  }
  if (facts.strRenderer != "software") return "frames go through " + facts.strRenderer;
  return "";
}

TEST(SdlPresenter, OpensAWindowThatShowsFramesAndTellsItsPlace) {
  cSdlPresenter presenter;
  ASSERT_TRUE(presenter.Open(640, 480));
  if (!presenter.HasWindow()) GTEST_SKIP() << "SDL's dummy video driver does not start here";
  presenter.SetTitle("brimvale");
  presenter.Show(false);
  std::vector<uint32_t> frame(320 * 240, 0x00FF8040u);
  PresentFrame(frame.data(), 320, 240, 320);
  presenter.Refresh(false);
  presenter.Refresh(true);
  presenter.Move(30, 40);
  int x = -1, y = -1;
  EXPECT_TRUE(presenter.GetPosition(x, y));
  int w = 0, h = 0;
  EXPECT_TRUE(presenter.GetCursorPosition(x, y));
  if (presenter.GetDesktopSize(w, h)) {
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
  }
  EXPECT_FALSE(presenter.IsMinimised());
  presenter.Close();
  EXPECT_FALSE(presenter.HasWindow());
  EXPECT_FALSE(presenter.GetPosition(x, y));
}

// A frame with no two pixels alike and neighbours far apart in every
// channel, so a pixel out of place or mixed in the wrong measure shows.
std::vector<uint32_t> PatternFrame(int w, int h) {
  std::vector<uint32_t> frame(size_t(w) * size_t(h));
  // An odd factor takes every number below 2^24 to another.
  for (size_t i = 0; i < frame.size(); ++i)
    frame[i] = 0xFF000000u | (uint32_t(i) * 2654435761u & 0xFFFFFFu);
  return frame;
}

// The window's image pixel (x, y) as 0xRRGGBB.
uint32_t ImagePixel(SDL_Surface* pSurface, int x, int y) {
  const auto* row = reinterpret_cast<const uint32_t*>(
      static_cast<const uint8_t*>(pSurface->pixels) + size_t(y) * size_t(pSurface->pitch));
  uint8_t r, g, b;
  SDL_GetRGB(row[x], pSurface->format, &r, &g, &b);
  return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// Opens the presenter's window of 640x480 on SDL's dummy driver, its frames
// written into the window's image on the processor, or (bRenderer) drawn
// through SDL's software renderer into the same image.
bool OpenDrawingOnTheProcessor(cSdlPresenter& presenter, bool bRenderer) {
  if (bRenderer) setenv("SDL_RENDER_DRIVER", "software", 1);
  const bool bOpen = presenter.Open(640, 480);
  unsetenv("SDL_RENDER_DRIVER");
  return bOpen;
}

// How closely an image pixel that covers parts of several frame pixels
// must hold them: mixed in proportion to the part of it each covers, within
// one in every channel, or (a renderer's smoothing, which measures the parts
// its own way) anywhere between them in every channel.
enum class eMix { kInProportion, kBetween };

// Pixels of the window's image other than the frame (w x h) shown sharp at
// place, at least as large as the frame: a pixel of the image within one
// frame pixel holds exactly its colour, one that covers parts of several
// holds them mixed as mix says, and the image is black outside the place.
// *pnMixed counts the pixels that hold none of the frame's colours as it is.
int CountWrongPixels(SDL_Window* pWindow, const std::vector<uint32_t>& frame, int w, int h,
                     const FRAMEPLACE& place, eMix mix = eMix::kInProportion,
                     int* pnMixed = nullptr) {
  SDL_Surface* pSurface = SDL_GetWindowSurface(pWindow);
  if (!pSurface) return -1;
  // Per image column (or row) of m over n frame columns, at least as many:
  // the first frame column it covers, and the part of it the next one
  // covers (0 when it covers none of it).
  struct SHARE {
    int nFirst;
    double dNext;
  };
  const auto Shares = [](int n, int m) {
    std::vector<SHARE> all(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) {
      const int c = i * n / m;
      const double dEdge = double(c + 1) * m / n;  // in image pixels
      all[size_t(i)] = SHARE{c, std::max(0.0, i + 1 - dEdge)};
    }
    return all;
  };
  const std::vector<SHARE> columns = Shares(w, place.nWidth), rows = Shares(h, place.nHeight);
  int nWrong = 0;
  for (int y = 0; y < pSurface->h; ++y) {
    for (int x = 0; x < pSurface->w; ++x) {
      const uint32_t got = ImagePixel(pSurface, x, y);
      const int px = x - place.x, py = y - place.y;
      if (px < 0 || py < 0 || px >= place.nWidth || py >= place.nHeight) {
        if (got != 0 && nWrong++ < 3) ADD_FAILURE() << "bar pixel " << x << "," << y;
        continue;
      }
      const SHARE across = columns[size_t(px)], down = rows[size_t(py)];
      // The two by two frame pixels around, and their parts of the image pixel.
      const int c0 = across.nFirst, r0 = down.nFirst;
      const int c1 = std::min(c0 + 1, w - 1), r1 = std::min(r0 + 1, h - 1);
      const uint32_t aPixel[4] = {
          frame[size_t(r0) * size_t(w) + size_t(c0)], frame[size_t(r0) * size_t(w) + size_t(c1)],
          frame[size_t(r1) * size_t(w) + size_t(c0)], frame[size_t(r1) * size_t(w) + size_t(c1)]};
      const double aPart[4] = {(1 - across.dNext) * (1 - down.dNext),
                               across.dNext * (1 - down.dNext), (1 - across.dNext) * down.dNext,
                               across.dNext * down.dNext};
      const bool bWhole = across.dNext == 0 && down.dNext == 0;
      bool bMixed = true;
      for (int k = 0; k < 4; ++k)
        if (aPart[k] > 0 && (aPixel[k] & 0xFFFFFFu) == got) bMixed = false;
      if (bMixed && pnMixed) ++*pnMixed;
      int nOff = 0;
      for (int nShift = 0; nShift <= 16; nShift += 8) {
        const int nGot = int(got >> nShift & 0xFFu);
        double dWant = 0, dLow = 255, dHigh = 0;
        for (int k = 0; k < 4; ++k) {
          if (aPart[k] <= 0) continue;
          const double v = double(aPixel[k] >> nShift & 0xFFu);
          dWant += aPart[k] * v;
          dLow = std::min(dLow, v);
          dHigh = std::max(dHigh, v);
        }
        if (mix == eMix::kBetween && !bWhole) dWant = std::clamp(double(nGot), dLow, dHigh);
        nOff = std::max(nOff, int(std::lround(std::abs(nGot - dWant))));
      }
      if (nOff > (bWhole ? 0 : 1) && nWrong++ < 3)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << nOff << " off";
    }
  }
  return nWrong;
}

// The window's image gets the frame across its whole client area at any
// size (in full screen as large as the screen lets it be at the frame's own
// shape), each frame pixel sharp where it covers an image pixel whole, and
// again after the window's size changed: written on the processor, and
// drawn through a renderer (SDL's software one, which draws into the same
// image).
TEST(SdlPresenter, TheWindowShowsTheFrameAcrossItsWholeClientArea) {
  struct CASE {
    int nWindowW, nWindowH, nFrameW, nFrameH;
    bool bFullScreen;
  };
  const CASE cases[] = {
      {640, 480, 640, 480, false},   // as it stands
      {1280, 960, 640, 480, false},  // a whole multiple: every pixel a frame pixel
      {960, 720, 640, 480, false},   // one and a half times
      {1100, 500, 640, 480, false},  // another shape
      {640, 480, 300, 200, false},   // a frame of another shape stretched
      {0, 0, 300, 200, true},        // the screen's height, with bars beside
  };
  for (const bool bRenderer : {false, true}) {
    SCOPED_TRACE(bRenderer ? "through a renderer" : "written on the processor");
    cSdlPresenter presenter;
    ASSERT_TRUE(OpenDrawingOnTheProcessor(presenter, bRenderer));
    if (!presenter.HasWindow()) GTEST_SKIP() << "SDL's dummy video driver does not start here";
    DISPLAYFACTS facts;
    ASSERT_TRUE(presenter.DescribeDisplay(facts));
    ASSERT_EQ(facts.strRenderer, "software");
    presenter.Show(false);
    for (const CASE& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << c.nFrameW << "x" << c.nFrameH << " in " << c.nWindowW << "x" << c.nWindowH
                   << (c.bFullScreen ? " full screen" : ""));
      const std::vector<uint32_t> frame = PatternFrame(c.nFrameW, c.nFrameH);
      PresentFrame(frame.data(), c.nFrameW, c.nFrameH, c.nFrameW);
      presenter.Refresh(false);
      if (c.bFullScreen)
        presenter.Show(true);
      else
        SDL_SetWindowSize(presenter.GetSdlWindow(), c.nWindowW, c.nWindowH);
      presenter.Refresh(true);  // as after the window's size-changed event
      SDL_Surface* pSurface = SDL_GetWindowSurface(presenter.GetSdlWindow());
      ASSERT_NE(pSurface, nullptr);
      ASSERT_EQ(pSurface->format->BytesPerPixel, 4);
      int nWidth = 0, nHeight = 0;
      ASSERT_TRUE(presenter.GetClientSize(nWidth, nHeight));
      ASSERT_EQ(pSurface->w, nWidth);
      if (!c.bFullScreen) {
        ASSERT_EQ(nWidth, c.nWindowW);
      }
      const FRAMEPLACE place = PlaceFrame(nWidth, nHeight, c.nFrameW, c.nFrameH, c.bFullScreen);
      if (!c.bFullScreen) {
        EXPECT_EQ(place, (FRAMEPLACE{0, 0, c.nWindowW, c.nWindowH}));
      }
      // The picture's corners are the frame's corners.
      const auto At = [&](int x, int y) {
        return frame[size_t(y) * size_t(c.nFrameW) + size_t(x)];
      };
      const int x1 = place.x + place.nWidth - 1, y1 = place.y + place.nHeight - 1;
      EXPECT_EQ(ImagePixel(pSurface, place.x, place.y), At(0, 0) & 0xFFFFFFu);
      EXPECT_EQ(ImagePixel(pSurface, x1, place.y), At(c.nFrameW - 1, 0) & 0xFFFFFFu);
      EXPECT_EQ(ImagePixel(pSurface, place.x, y1), At(0, c.nFrameH - 1) & 0xFFFFFFu);
      EXPECT_EQ(ImagePixel(pSurface, x1, y1), At(c.nFrameW - 1, c.nFrameH - 1) & 0xFFFFFFu);
      int nMixed = 0;
      EXPECT_EQ(CountWrongPixels(presenter.GetSdlWindow(), frame, c.nFrameW, c.nFrameH, place,
                                 bRenderer ? eMix::kBetween : eMix::kInProportion, &nMixed),
                0);
      // Only where the frame's edges fall inside pixels of the image.
      const bool bWholeMultiple = place.nWidth % c.nFrameW == 0 && place.nHeight % c.nFrameH == 0;
      EXPECT_EQ(nMixed > 0, !bWholeMultiple) << nMixed;
      if (c.bFullScreen) presenter.Show(false);
    }
    presenter.Close();
  }
}

// A window smaller than the frame, on both sides or on one, shows it scaled
// down by the same rule, written on the processor or drawn through a
// renderer: each pixel the frame's pixels it covers, in proportion; and the
// frame as it stands once the window is its size again.
TEST(SdlPresenter, AWindowSmallerThanTheFrameShowsItScaledDown) {
  struct CASE {
    int nWindowW, nWindowH;
  };
  const CASE cases[] = {{200, 150}, {100, 100}, {900, 300}, {640, 480}};
  const std::vector<uint32_t> frame = PatternFrame(640, 480);
  for (const bool bRenderer : {false, true}) {
    SCOPED_TRACE(bRenderer ? "through a renderer" : "written on the processor");
    cSdlPresenter presenter;
    ASSERT_TRUE(OpenDrawingOnTheProcessor(presenter, bRenderer));
    if (!presenter.HasWindow()) GTEST_SKIP() << "SDL's dummy video driver does not start here";
    presenter.Show(false);
    PresentFrame(frame.data(), 640, 480, 640);
    presenter.Refresh(false);
    for (const CASE& c : cases) {
      SCOPED_TRACE(testing::Message() << c.nWindowW << "x" << c.nWindowH);
      SDL_SetWindowSize(presenter.GetSdlWindow(), c.nWindowW, c.nWindowH);
      presenter.Refresh(true);  // as after the window's size-changed event
      SDL_Surface* pSurface = SDL_GetWindowSurface(presenter.GetSdlWindow());
      ASSERT_NE(pSurface, nullptr);
      ASSERT_EQ(pSurface->w, c.nWindowW);
      ASSERT_EQ(pSurface->h, c.nWindowH);
      int nWrong = 0;
      for (int y = 0; y < c.nWindowH; ++y)
        for (int x = 0; x < c.nWindowW; ++x) {
          const COVEREDCOLOUR want =
              CoveredColour(frame.data(), 640, 480, 640, c.nWindowW, c.nWindowH, x, y);
          nWrong +=
              CoveredColourOff(want, ImagePixel(pSurface, x, y)) > (want.nPixels == 1 ? 0 : 1);
        }
      EXPECT_EQ(nWrong, 0);
    }
    presenter.Close();
  }
}

// Frames the size of the window's image are written straight into it: the
// frame is still there for a screenshot, for the redraw after the window
// grew, and after the window is gone.
TEST(SdlPresenter, AFrameWrittenIntoTheWindowsImageIsKeptForScreenshotsAndRedraws) {
  ForgetFrames();
  cSdlPresenter presenter;
  ASSERT_TRUE(presenter.Open(640, 480));
  if (const std::string strWhy = WhyFramesMissTheImage(presenter); !strWhy.empty())
    GTEST_SKIP() << strWhy;
  presenter.Show(false);
  std::vector<uint32_t> frame = PatternFrame(640, 480);
  PresentFrame(frame.data(), 640, 480, 640);
  presenter.Refresh(false);  // from here on the image is lent
  for (uint32_t& px : frame) px ^= 0x00FFFFFFu;
  PresentFrame(frame.data(), 640, 480, 640);
  presenter.Refresh(false);
  EXPECT_EQ(CountWrongPixels(presenter.GetSdlWindow(), frame, 640, 480, FRAMEPLACE{0, 0, 640, 480}),
            0);

  for (uint32_t& px : frame) px = (px + 0x010203u) | 0xFF000000u;
  PresentFrame(frame.data(), 640, 480, 640);
  std::vector<uint32_t> shot;
  int w = 0, h = 0;
  ASSERT_TRUE(TakeNewFrame(shot, w, h));
  EXPECT_TRUE(w == 640 && h == 480 && shot == frame);

  SDL_SetWindowSize(presenter.GetSdlWindow(), 800, 600);
  presenter.Refresh(true);  // as after the window's size-changed event
  EXPECT_EQ(CountWrongPixels(presenter.GetSdlWindow(), frame, 640, 480, FRAMEPLACE{0, 0, 800, 600}),
            0);

  for (uint32_t& px : frame) px ^= 0x00F0F0F0u;
  PresentFrame(frame.data(), 640, 480, 640);
  presenter.Close();
  struct cSeen {
    std::vector<uint32_t> pixels;
  } seen;
  ASSERT_TRUE(ShowLastFrame(
      [](const uint32_t* p, int nW, int nH, void* ctx) {
        static_cast<cSeen*>(ctx)->pixels.assign(p, p + size_t(nW) * size_t(nH));
      },
      &seen));
  EXPECT_TRUE(seen.pixels == frame);
  ForgetFrames();
}

// A window image of its own whose showing can be held, the way a slow
// display server holds the window thread while it puts the image up.
class cHeldImage : public cFrameImageOwner {
 public:
  cHeldImage(int w, int h) : m_image(size_t(w) * size_t(h)), m_nW(w), m_nH(h) {}
  bool IsImageStale() override { return false; }
  FRAMEIMAGE PrepareImage(int, int) override {
    return FRAMEIMAGE{m_image.data(), m_nW, m_nH, m_nW};
  }
  void WriteFrame(const uint32_t* p, int w, int h) override {
    m_image.assign(p, p + size_t(w) * size_t(h));
  }
  void PutImage() override {
    std::unique_lock<std::mutex> lock(m_mtx);
    if (m_bHold) {
      m_bHeld = true;
      m_cv.notify_all();
      // Only a way out should the drawing side wait on the show: the test
      // then fails instead of hanging.
      m_bGaveUp = !m_cv.wait_for(lock, std::chrono::seconds(30), [&] { return m_bLetGo; });
      m_bHold = false;
    }
    m_shown = m_image;
  }
  void Hold() {
    std::lock_guard<std::mutex> lock(m_mtx);
    m_bHold = true;
  }
  void WaitHeld() {
    std::unique_lock<std::mutex> lock(m_mtx);
    m_cv.wait(lock, [&] { return m_bHeld; });
  }
  void LetGo() {
    std::lock_guard<std::mutex> lock(m_mtx);
    m_bLetGo = true;
    m_cv.notify_all();
  }
  // Whether the show waited in vain for the frame handed over.
  bool GaveUp() {
    std::lock_guard<std::mutex> lock(m_mtx);
    return m_bGaveUp;
  }
  std::vector<uint32_t> m_image, m_shown;

 private:
  std::mutex m_mtx;
  std::condition_variable m_cv;
  bool m_bHold = false, m_bHeld = false, m_bLetGo = false, m_bGaveUp = false;
  int m_nW, m_nH;
};

// The drawing side hands a frame over while the window thread is putting
// its image up: it does not wait for the screen, the image being shown is
// left alone, and the frame is a screenshot at once and on the screen at
// the window's next turn.
TEST(SdlPresenter, AFrameHandedOverWhileTheImageIsShownNeitherWaitsNorTouchesIt) {
  ForgetFrames();
  cHeldImage window(64, 48);
  std::vector<uint32_t> frame = PatternFrame(64, 48);
  PresentFrame(frame.data(), 64, 48, 64);
  ASSERT_TRUE(ShowFramesInImage(window, false));  // from here on the image is lent
  for (uint32_t& px : frame) px ^= 0x00FFFFFFu;
  PresentFrame(frame.data(), 64, 48, 64);
  ASSERT_TRUE(window.m_image == frame);  // written straight in
  const std::vector<uint32_t> held = frame;

  window.Hold();
  std::thread windowThread([&] { ShowFramesInImage(window, false); });
  window.WaitHeld();
  for (uint32_t& px : frame) px = (px + 0x010203u) | 0xFF000000u;
  PresentFrame(frame.data(), 64, 48, 64);
  std::vector<uint32_t> shot;
  int w = 0, h = 0;
  const bool bShot = CopyLastFrame(shot, w, h);
  window.LetGo();
  windowThread.join();
  EXPECT_FALSE(window.GaveUp());
  EXPECT_TRUE(bShot && w == 64 && h == 48 && shot == frame);
  EXPECT_TRUE(window.m_shown == held);

  EXPECT_TRUE(ShowFramesInImage(window, false));
  EXPECT_TRUE(window.m_shown == frame);
  ForgetFrames();
}

TEST(SdlEventFeed, KeysFocusAndTheCloseButtonBecomeMessages) {
  cSdlEventFeed feed;
  feed.Start();
  if (!feed.IsStarted()) GTEST_SKIP() << "SDL's events do not start here: " << SDL_GetError();
  WndHandle hWnd = CreateWnd(Ignore, nullptr);
  ReleaseAllKeys();

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  Push(key);
  SDL_Event unnamed = key;
  unnamed.key.keysym.scancode = SDL_SCANCODE_MUTE;  // no key the game can name
  Push(unnamed);
  feed.Pump(hWnd);
  EXPECT_TRUE(IsKeyDown(VK_ESCAPE));
  std::vector<MSG> got = TakeAll();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_KEYDOWN);
  EXPECT_EQ(got[0].wParam, static_cast<uintptr_t>(VK_ESCAPE));

  // Losing the focus lets every key go: none stays held while away.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  feed.Pump(hWnd);
  EXPECT_FALSE(IsKeyDown(VK_ESCAPE));
  got = TakeAll();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].message, WM_ACTIVATEAPP);
  EXPECT_EQ(got[0].wParam, 0u);
  EXPECT_EQ(got[1].message, WM_CLOSE);

  DestroyWnd(hWnd);
  feed.Stop();
}

}  // namespace
}  // namespace plat::desktop
