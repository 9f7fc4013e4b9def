// The SDL window that shows the frames.
#include "platform/desktop/sdl_presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/desktop/sdl_video_drivers.h"
#include "platform/gfx/display_config.h"
#include "platform/present/frame_place.h"

namespace plat::desktop {

namespace {

// A frame's pixels (0x00RRGGBB or 0xFFRRGGBB) as the bytes red, green, blue,
// 255, four pixels at a time.
void ToRgbaBytes(uint32_t* pDst, const uint32_t* pSrc, int nCount) {
  using V4 = uint32_t __attribute__((vector_size(16)));
  const size_t n = nCount > 0 ? size_t(nCount) : 0;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    V4 v;
    std::memcpy(&v, pSrc + i, sizeof v);
    v = (v & 0xFF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16) | 0xFF000000u;
    std::memcpy(pDst + i, &v, sizeof v);
  }
  for (; i < n; ++i) {
    const uint32_t c = pSrc[i];
    pDst[i] = (c & 0xFF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16) | 0xFF000000u;
  }
}

// A GL renderer keeps its textures as bytes red, green, blue, alpha: handed
// the frame in that order, the driver copies its rows as they stand instead
// of reordering every pixel one at a time on this thread. Other renderers
// take the frame's own order.
uint32_t TextureFormatFor(SDL_Renderer* pRenderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(pRenderer, &info) == 0 && info.name &&
      std::strncmp(info.name, "opengl", 6) == 0) {
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (info.texture_formats[i] == SDL_PIXELFORMAT_ABGR8888) return SDL_PIXELFORMAT_ABGR8888;
  }
  return SDL_PIXELFORMAT_RGB888;
}

bool IsSoftwareRenderer(SDL_Renderer* pRenderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(pRenderer, &info) == 0 && info.name &&
         std::strcmp(info.name, "software") == 0;
}

// Whether the machine has a graphics device a GL driver could draw with (a
// DRM device node, or NVIDIA's own). Without one, GL can only draw on the
// processor, and making a GL context merely to learn that maps the
// driver's shader compiler: some 50 MB and a good part of the start.
bool HasGraphicsDevice() {
  std::error_code ec;
  return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidiactl", ec);
}

// A GL renderer whose driver draws on the processor (Mesa's llvmpipe,
// softpipe or swrast: no graphics card, a virtual machine, a remote desktop).
bool DrawsOnTheProcessor(SDL_Renderer* pRenderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(pRenderer, &info) != 0 || !info.name ||
      std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  // The renderer's context is current on this thread once it is made.
  using GetStringFn = const unsigned char* (*)(unsigned int);
  auto pfnGetString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* szName = pfnGetString ? pfnGetString(kGlRenderer) : nullptr;
  if (!szName) return false;
  const std::string strName(reinterpret_cast<const char*>(szName));
  for (const char* szSoft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (strName.find(szSoft) != std::string::npos) return true;
  return false;
}

}  // namespace

SDL_Rect cSdlPresenter::PlaceIn(int nOutW, int nOutH, int nWidth, int nHeight) {
  const FRAMEPLACE place = PlaceFrame(nOutW, nOutH, nWidth, nHeight, IsFullScreen());
  return SDL_Rect{place.x, place.y, place.nWidth, place.nHeight};
}

// The bars stay black until the surface or the frame's place changes: the
// image is blackened whole only then.
void cSdlPresenter::BlackenBarsOnChange(SDL_Surface* pSurface, const SDL_Rect& dst) {
  if (pSurface == m_pSurface && pSurface->w == m_nSurfaceWidth && pSurface->h == m_nSurfaceHeight &&
      std::memcmp(&dst, &m_ShownPlace, sizeof dst) == 0)
    return;
  SDL_FillRect(pSurface, nullptr, SDL_MapRGB(pSurface->format, 0, 0, 0));
  m_pSurface = pSurface;
  m_nSurfaceWidth = pSurface->w;
  m_nSurfaceHeight = pSurface->h;
  m_ShownPlace = dst;
}

void cSdlPresenter::WriteToSurface(const uint32_t* pPixels, int nWidth, int nHeight) {
  SDL_Surface* pSurface = SDL_GetWindowSurface(m_pWindow);
  if (!pSurface || pSurface->w <= 0 || pSurface->h <= 0) return;
  const SDL_Rect dst = PlaceIn(pSurface->w, pSurface->h, nWidth, nHeight);
  if (dst.w <= 0 || dst.h <= 0) return;
  const bool bLock = SDL_MUSTLOCK(pSurface);
  if (bLock && SDL_LockSurface(pSurface) != 0) return;
  BlackenBarsOnChange(pSurface, dst);
  const uint32_t nFormat = pSurface->format->format;
  auto* pOut = static_cast<uint8_t*>(pSurface->pixels) + size_t(dst.y) * size_t(pSurface->pitch) +
               size_t(dst.x) * size_t(pSurface->format->BytesPerPixel);
  if (dst.w == nWidth && dst.h == nHeight) {
    SDL_ConvertPixels(nWidth, nHeight, SDL_PIXELFORMAT_RGB888, pPixels, nWidth * 4, nFormat, pOut,
                      pSurface->pitch);
  } else if (nFormat == SDL_PIXELFORMAT_RGB888 && pSurface->pitch % 4 == 0) {
    m_Scaler.Scale(pPixels, nWidth, nHeight, nWidth, reinterpret_cast<uint32_t*>(pOut), dst.w,
                   dst.h, pSurface->pitch / 4);
  } else {
    // An image of another format gets the scaled frame converted.
    m_vScaled.resize(size_t(dst.w) * size_t(dst.h));
    m_Scaler.Scale(pPixels, nWidth, nHeight, nWidth, m_vScaled.data(), dst.w, dst.h, dst.w);
    SDL_ConvertPixels(dst.w, dst.h, SDL_PIXELFORMAT_RGB888, m_vScaled.data(), dst.w * 4, nFormat,
                      pOut, pSurface->pitch);
  }
  if (bLock) SDL_UnlockSurface(pSurface);
}

// The window's image is made anew only when the window's size changed, or
// in full screen, where showing the window again remakes it whatever its
// size: frames are not lent it there.
bool cSdlPresenter::IsImageStale() {
  if (!m_pSurface || IsFullScreen()) return true;
  int w = 0, h = 0;
  SDL_GetWindowSize(m_pWindow, &w, &h);
  return w != m_nSurfaceWidth || h != m_nSurfaceHeight;
}

FRAMEIMAGE cSdlPresenter::PrepareImage(int nWidth, int nHeight) {
  SDL_Surface* pSurface = SDL_GetWindowSurface(m_pWindow);
  if (!pSurface || pSurface->w <= 0 || pSurface->h <= 0) return FRAMEIMAGE{};
  const bool bFrame = nWidth > 0 && nHeight > 0;
  const SDL_Rect dst = bFrame ? PlaceIn(pSurface->w, pSurface->h, nWidth, nHeight) : SDL_Rect{};
  BlackenBarsOnChange(pSurface, dst);
  // Frames go straight in only as they stand: unscaled, whole, in their own
  // pixel format (the top byte unused), in an image that needs no lock.
  if (!bFrame || dst.w != nWidth || dst.h != nHeight || SDL_MUSTLOCK(pSurface) ||
      pSurface->format->format != SDL_PIXELFORMAT_RGB888 || pSurface->pitch % 4 != 0 ||
      IsFullScreen())
    return FRAMEIMAGE{};
  auto* pTopLeft = static_cast<uint8_t*>(pSurface->pixels) +
                   size_t(dst.y) * size_t(pSurface->pitch) + size_t(dst.x) * 4;
  return FRAMEIMAGE{reinterpret_cast<uint32_t*>(pTopLeft), nWidth, nHeight, pSurface->pitch / 4};
}

void cSdlPresenter::WriteFrame(const uint32_t* pPixels, int nWidth, int nHeight) {
  WriteToSurface(pPixels, nWidth, nHeight);
  m_nShownWidth = nWidth;
  m_nShownHeight = nHeight;
}

void cSdlPresenter::PutImage() { SDL_UpdateWindowSurface(m_pWindow); }

SDL_Rect cSdlPresenter::RendererPlace(int nWidth, int nHeight) {
  int nOutW = 0, nOutH = 0;
  if (!m_pRenderer || SDL_GetRendererOutputSize(m_pRenderer, &nOutW, &nOutH) != 0)
    return SDL_Rect{};
  return PlaceIn(nOutW, nOutH, nWidth, nHeight);
}

bool cSdlPresenter::IsTextureStale() {
  if (!m_pTexture || m_nShownWidth <= 0 || m_nShownHeight <= 0) return false;
  int nWidth = m_nShownWidth, nHeight = m_nShownHeight;
  TextureSizeFor(RendererPlace(nWidth, nHeight), nWidth, nHeight);
  return nWidth != m_nTexWidth || nHeight != m_nTexHeight;
}

// The frame as it stands, or, where it is shown smaller than it is on
// either side, scaled down to the place it is shown at: the graphics card
// would bring it down smoothly, mixing only the few texels nearest each
// pixel's middle and passing the rest over.
void cSdlPresenter::TextureSizeFor(const SDL_Rect& dst, int& nWidth, int& nHeight) {
  if (dst.w > 0 && dst.h > 0 && (dst.w < nWidth || dst.h < nHeight)) {
    nWidth = dst.w;
    nHeight = dst.h;
  }
}

void cSdlPresenter::Upload(const uint32_t* pPixels, int nFrameWidth, int nFrameHeight) {
  if (!m_pRenderer) return;
  m_nShownWidth = nFrameWidth;
  m_nShownHeight = nFrameHeight;
  int nWidth = nFrameWidth, nHeight = nFrameHeight;
  TextureSizeFor(RendererPlace(nFrameWidth, nFrameHeight), nWidth, nHeight);
  if (nWidth != nFrameWidth || nHeight != nFrameHeight) {
    m_vScaled.resize(size_t(nWidth) * size_t(nHeight));
    m_Scaler.Scale(pPixels, nFrameWidth, nFrameHeight, nFrameWidth, m_vScaled.data(), nWidth,
                   nHeight, nWidth);
    pPixels = m_vScaled.data();
  }
  if (!m_pTexture || m_nTexWidth != nWidth || m_nTexHeight != nHeight) {
    if (m_pTexture) SDL_DestroyTexture(m_pTexture);
    m_pTexture =
        SDL_CreateTexture(m_pRenderer, m_nTexFormat, SDL_TEXTUREACCESS_STREAMING, nWidth, nHeight);
    m_nTexWidth = nWidth;
    m_nTexHeight = nHeight;
  }
  if (!m_pTexture) return;
  if (m_nTexFormat == SDL_PIXELFORMAT_ABGR8888) {
    void* pOut = nullptr;
    int nPitch = 0;
    if (SDL_LockTexture(m_pTexture, nullptr, &pOut, &nPitch) != 0) return;
    for (int y = 0; y < nHeight; ++y)
      ToRgbaBytes(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pOut) + size_t(y) * nPitch),
                  pPixels + size_t(y) * nWidth, nWidth);
    SDL_UnlockTexture(m_pTexture);
  } else {
    SDL_UpdateTexture(m_pTexture, nullptr, pPixels, nWidth * static_cast<int>(sizeof(uint32_t)));
  }
}

void cSdlPresenter::Draw() {
  if (m_bDirect) {
    SDL_Surface* pSurface = SDL_GetWindowSurface(m_pWindow);
    if (!pSurface) return;
    if (pSurface != m_pSurface || pSurface->w != m_nSurfaceWidth ||
        pSurface->h != m_nSurfaceHeight) {
      // A surface made anew (the window's size changed) and no frame yet.
      SDL_FillRect(pSurface, nullptr, SDL_MapRGB(pSurface->format, 0, 0, 0));
      m_pSurface = pSurface;
      m_nSurfaceWidth = pSurface->w;
      m_nSurfaceHeight = pSurface->h;
      m_ShownPlace = SDL_Rect{};
    }
    SDL_UpdateWindowSurface(m_pWindow);
    WaitSimulatedBlank();
    return;
  }
  if (!m_pRenderer) return;
  // The texture keeps the frame shown last, for a redraw after an expose.
  const bool bFrame = m_pTexture && m_nShownWidth > 0 && m_nShownHeight > 0;
  int nOutW = 0, nOutH = 0;
  SDL_GetRendererOutputSize(m_pRenderer, &nOutW, &nOutH);
  SDL_Rect dst{0, 0, nOutW, nOutH};
  if (bFrame) dst = PlaceIn(nOutW, nOutH, m_nShownWidth, m_nShownHeight);
  // Made before the window's picture is begun: the enlarged frame is drawn
  // into a texture of its own.
  bool bSmooth = false;
  SDL_Texture* pSource = bFrame && dst.w > 0 && dst.h > 0 ? TextureFor(dst, bSmooth) : nullptr;
  // Black bars only where the frame leaves some: a frame that fills the
  // window is not drawn over a cleared one.
  if (!pSource || dst.x > 0 || dst.y > 0 || dst.w < nOutW || dst.h < nOutH) {
    SDL_SetRenderDrawColor(m_pRenderer, 0, 0, 0, 255);
    SDL_RenderClear(m_pRenderer);
  }
  if (pSource) {
    SDL_SetTextureScaleMode(pSource, bSmooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopy(m_pRenderer, pSource, nullptr, &dst);
  }
  SDL_RenderPresent(m_pRenderer);
}

// A whole multiple of the frame's size takes each texel as it stands. Any
// other size is drawn smoothly from the frame enlarged by whole steps to at
// least that size with its texels as they stand: the smoothing then blends
// only across the edges between texels, over about one pixel of the window,
// and each texel's inside stays its own colour, as the window's image gets
// it where frames are scaled on the processor.
SDL_Texture* cSdlPresenter::TextureFor(const SDL_Rect& dst, bool& bSmooth) {
  // Scaled down already, to this size; or to another, until the frame
  // comes again.
  if (m_nTexWidth == dst.w && m_nTexHeight == dst.h) {
    bSmooth = false;
    return m_pTexture;
  }
  if (m_nTexWidth != m_nShownWidth || m_nTexHeight != m_nShownHeight) {
    bSmooth = true;
    return m_pTexture;
  }
  const int nWidth = m_nShownWidth, nHeight = m_nShownHeight;
  bSmooth = dst.w % nWidth != 0 || dst.h % nHeight != 0;
  if (!bSmooth) return m_pTexture;
  const int nStepsX = (dst.w + nWidth - 1) / nWidth, nStepsY = (dst.h + nHeight - 1) / nHeight;
  if ((nStepsX > 1 || nStepsY > 1) && EnlargeFrame(nStepsX, nStepsY)) return m_pEnlarged;
  return m_pTexture;
}

bool cSdlPresenter::EnlargeFrame(int nStepsX, int nStepsY) {
  if (!SDL_RenderTargetSupported(m_pRenderer)) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(m_pRenderer, &info) != 0) return false;
  // A renderer that limits its textures gets fewer steps.
  if (info.max_texture_width > 0)
    nStepsX = std::min(nStepsX, info.max_texture_width / m_nShownWidth);
  if (info.max_texture_height > 0)
    nStepsY = std::min(nStepsY, info.max_texture_height / m_nShownHeight);
  if (nStepsX < 1 || nStepsY < 1) return false;
  const int nWidth = m_nShownWidth * nStepsX, nHeight = m_nShownHeight * nStepsY;
  if (!m_pEnlarged || m_nEnlargedWidth != nWidth || m_nEnlargedHeight != nHeight) {
    if (m_pEnlarged) SDL_DestroyTexture(m_pEnlarged);
    m_pEnlarged =
        SDL_CreateTexture(m_pRenderer, m_nTexFormat, SDL_TEXTUREACCESS_TARGET, nWidth, nHeight);
    m_nEnlargedWidth = m_pEnlarged ? nWidth : 0;
    m_nEnlargedHeight = m_pEnlarged ? nHeight : 0;
    if (!m_pEnlarged) return false;
    SDL_SetTextureBlendMode(m_pEnlarged, SDL_BLENDMODE_NONE);
  }
  if (SDL_SetRenderTarget(m_pRenderer, m_pEnlarged) != 0) return false;
  SDL_SetTextureScaleMode(m_pTexture, SDL_ScaleModeNearest);
  const bool bDrawn = SDL_RenderCopy(m_pRenderer, m_pTexture, nullptr, nullptr) == 0;
  SDL_SetRenderTarget(m_pRenderer, nullptr);
  return bDrawn;
}

namespace {

// SDL falls back to drivers that show nothing when it finds no display:
// they are taken only when asked for by name (SDL_VIDEODRIVER), as tests do.
bool IsInvisibleDriver(const char* szDriver) {
  return szDriver &&
         (SDL_strcasecmp(szDriver, "offscreen") == 0 || SDL_strcasecmp(szDriver, "dummy") == 0);
}

bool WasAskedFor(const char* szDriver) {
  const char* szAsked = std::getenv("SDL_VIDEODRIVER");
  return szAsked && szDriver && SDL_strcasecmp(szAsked, szDriver) == 0;
}

// The displays the environment names: "the display :0", "the Wayland
// display wayland-0", or both; empty when it names none.
std::string NamedDisplays() {
  const char* szX = std::getenv("DISPLAY");
  const char* szWayland = std::getenv("WAYLAND_DISPLAY");
  std::string str = szX && *szX ? std::string("the display ") + szX : "";
  if (szWayland && *szWayland)
    str += (str.empty() ? "" : " or ") + std::string("the Wayland display ") + szWayland;
  return str;
}

// Why no window could be opened, naming the display that could not be.
std::string NoDisplayReason(const std::string& strDetail) {
  const std::string strNamed = NamedDisplays();
  const std::string strWhy =
      strNamed.empty()
          ? "no display (DISPLAY and WAYLAND_DISPLAY are not set)"
          : "cannot open " + strNamed + (strDetail.empty() ? "" : " (" + strDetail + ")");
  return strWhy + "; run with --headless to play without a window";
}

int DisplayConnectionOf(SDL_Window* pWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(pWindow, &info)) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
    return ConnectionNumber(info.info.x11.display);
#endif
  return -1;
}

// Displays sold as 60 Hz often run at 59.94, which SDL may round either way.
int RefreshRateOf(int nHz) { return nHz >= 59 && nHz <= 61 ? 60 : nHz; }

}  // namespace

bool cSdlPresenter::Open(int nClientWidth, int nClientHeight) {
  m_strOpenError.clear();
  m_bNoDisplay = false;
  ChooseVideoDrivers();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string strSdl = SDL_GetError();
    m_strOpenError = NoDisplayReason(strSdl.empty() ? "" : "SDL: " + strSdl);
    m_bNoDisplay = true;
    return false;
  }
  const char* szDriver = SDL_GetCurrentVideoDriver();
  if (IsInvisibleDriver(szDriver) && !WasAskedFor(szDriver)) {
    // Every driver that shows a window failed to open the display.
    m_strOpenError = NoDisplayReason("");
    m_bNoDisplay = true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  m_pWindow = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, nClientWidth,
                               nClientHeight, SDL_WINDOW_HIDDEN);
  if (!m_pWindow) {
    m_strOpenError = std::string("cannot make the window (SDL: ") + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  const bool bRendererNamed = std::getenv("SDL_RENDER_DRIVER") != nullptr;
  if (bRendererNamed || HasGraphicsDevice()) m_pRenderer = SDL_CreateRenderer(m_pWindow, -1, 0);
  if (!bRendererNamed &&
      (!m_pRenderer || IsSoftwareRenderer(m_pRenderer) || DrawsOnTheProcessor(m_pRenderer))) {
    // A driver that draws on the processor wakes a thread per core to draw
    // one picture a frame, and turns every pixel handed to it around on the
    // way; SDL's own software renderer copies each frame twice on this
    // thread, into its texture and from there into the window's image. The
    // frame goes straight into the window's image instead, the display's
    // own (not a GL texture, unless the environment asks), for a fraction
    // of the processor time. A renderer the environment names is kept.
    if (m_pRenderer) SDL_DestroyRenderer(m_pRenderer);
    m_pRenderer = nullptr;
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    m_bDirect = SDL_GetWindowSurface(m_pWindow) != nullptr;
    if (!m_bDirect) m_pRenderer = SDL_CreateRenderer(m_pWindow, -1, 0);
  }
  if (!m_pRenderer && !m_bDirect)
    m_pRenderer = SDL_CreateRenderer(m_pWindow, -1, SDL_RENDERER_SOFTWARE);
  if (!m_pRenderer && !m_bDirect) {
    m_strOpenError = std::string("cannot draw into the window (SDL: ") + SDL_GetError() + ")";
    SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  if (m_pRenderer) m_nTexFormat = TextureFormatFor(m_pRenderer);
  // After the renderer, which may have made the window anew for itself.
  BlackenGrownArea();
  m_bVideo = true;
  m_nDisplayFd = DisplayConnectionOf(m_pWindow);
  // The drawing side keeps vertical sync only for a display that runs at
  // the game's 60 frames a second: it needs the real rate (0: unknown).
  SDL_DisplayMode mode{};
  const int nDisplay = std::max(0, SDL_GetWindowDisplayIndex(m_pWindow));
  if (SDL_GetCurrentDisplayMode(nDisplay, &mode) == 0) {
    gfx::GFXDISPLAYCONFIG config = gfx::GetDisplayConfig();
    config.nRefreshRate = RefreshRateOf(mode.refresh_rate);
    gfx::SetDisplayConfig(config);
  }
  return true;
}

bool cSdlPresenter::SetVSync(bool bOn) {
  if (m_bDirect) {
    // The window's image has no vertical blank to wait for: it is kept to
    // the display's rate by the clock, as SDL's renderer keeps it then.
    SDL_DisplayMode mode{};
    const int nHz = SDL_GetWindowDisplayMode(m_pWindow, &mode) == 0 && mode.refresh_rate > 0
                        ? mode.refresh_rate
                        : 60;
    m_dwBlankIntervalMs = bOn ? uint32_t(1000 / nHz) : 0;
    return bOn;
  }
  if (!m_pRenderer) return false;
  if (SDL_RenderSetVSync(m_pRenderer, bOn ? 1 : 0) != 0) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(m_pRenderer, &info) != 0) return false;
  return bOn && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

void cSdlPresenter::Close() {
  if (m_bDirect) TakeBackFrameImage();
  if (m_pEnlarged) SDL_DestroyTexture(m_pEnlarged);
  if (m_pTexture) SDL_DestroyTexture(m_pTexture);
  if (m_pRenderer) SDL_DestroyRenderer(m_pRenderer);
  if (m_pWindow) SDL_DestroyWindow(m_pWindow);
  if (m_bVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  *this = cSdlPresenter{};
}

void cSdlPresenter::Show(bool bFullScreen) {
  if (!m_pWindow) return;
  if (m_bDirect) TakeBackFrameImage();
  SDL_SetWindowFullscreen(m_pWindow, bFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_ShowWindow(m_pWindow);
  Draw();
}

void cSdlPresenter::SetTitle(const std::string& strTitleUtf8) {
  if (m_pWindow) SDL_SetWindowTitle(m_pWindow, strTitleUtf8.c_str());
}

bool cSdlPresenter::GetFrameBorders(int& nTop, int& nLeft) const {
  int nBottom = 0, nRight = 0;
  nTop = nLeft = 0;
  if (SDL_GetWindowBordersSize(m_pWindow, &nTop, &nLeft, &nBottom, &nRight) == 0) return true;
  nTop = nLeft = 0;
  return false;
}

// SDL places and reports the inner area of a window the window manager has
// framed. A window not yet shown has no frame: a place asked for then is
// where the manager puts the frame's corner when it shows the window.
void cSdlPresenter::Move(int x, int y) {
  if (!m_pWindow) return;
  int nTop = 0, nLeft = 0;
  if ((SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_SHOWN) != 0) GetFrameBorders(nTop, nLeft);
  SDL_SetWindowPosition(m_pWindow, x + nLeft, y + nTop);
}

bool cSdlPresenter::GetPosition(int& x, int& y) {
  if (!m_pWindow) return false;
  SDL_GetWindowPosition(m_pWindow, &x, &y);
  int nTop = 0, nLeft = 0;
  GetFrameBorders(nTop, nLeft);
  x -= nLeft;
  y -= nTop;
  return true;
}

bool cSdlPresenter::GetClientOrigin(int& x, int& y) {
  if (!m_pWindow) return false;
  SDL_GetWindowPosition(m_pWindow, &x, &y);
  return true;
}

bool cSdlPresenter::GetClientSize(int& nWidth, int& nHeight) {
  if (!m_pWindow) return false;
  SDL_GetWindowSize(m_pWindow, &nWidth, &nHeight);
  return true;
}

void cSdlPresenter::SetClientSize(int nWidth, int nHeight) {
  if (!m_pWindow) return;
  // The window's image goes with its old size.
  if (m_bDirect) TakeBackFrameImage();
  SDL_SetWindowSize(m_pWindow, nWidth, nHeight);
}

void cSdlPresenter::SetResizable(bool bResizable) {
  if (m_pWindow) SDL_SetWindowResizable(m_pWindow, bResizable ? SDL_TRUE : SDL_FALSE);
}

void cSdlPresenter::SetSizeLimits(int nMinWidth, int nMinHeight, int nMaxWidth, int nMaxHeight) {
  if (!m_pWindow) return;
  if (nMinWidth > 0 && nMinHeight > 0) SDL_SetWindowMinimumSize(m_pWindow, nMinWidth, nMinHeight);
  if (nMaxWidth > 0 && nMaxHeight > 0) SDL_SetWindowMaximumSize(m_pWindow, nMaxWidth, nMaxHeight);
}

bool cSdlPresenter::GetDesktopSize(int& nWidth, int& nHeight) {
  if (!m_pWindow) return false;
  SDL_Rect rc;
  if (SDL_GetDisplayUsableBounds(0, &rc) != 0) return false;
  nWidth = rc.x + rc.w;
  nHeight = rc.y + rc.h;
  return true;
}

bool cSdlPresenter::GetCursorPosition(int& x, int& y) {
  if (!m_pWindow) return false;
  SDL_GetGlobalMouseState(&x, &y);
  return true;
}

// Shows are spaced a blank's interval apart on a timeline that moves on by
// whole intervals, started again after a second without a show.
void cSdlPresenter::WaitSimulatedBlank() {
  const uint32_t dwInterval = m_dwBlankIntervalMs;
  if (dwInterval == 0) return;
  uint32_t dwNow = SDL_GetTicks();
  if (dwNow - m_dwLastShow < dwInterval) {
    SDL_Delay(dwInterval - (dwNow - m_dwLastShow));
    dwNow = SDL_GetTicks();
  }
  const uint32_t dwElapsed = dwNow - m_dwLastShow;
  if (m_dwLastShow == 0 || dwElapsed > 1000)
    m_dwLastShow = dwNow;
  else
    m_dwLastShow += dwElapsed / dwInterval * dwInterval;
}

void cSdlPresenter::Refresh(bool bForce) {
  if (!m_pWindow) return;
  if (m_bDirect) {
    // The window's image is lent to the frame store, which the drawing side
    // writes the frames straight into; it is lost with a change of the
    // window's size, so a forced show draws the newest frame into it again.
    if (bForce) m_pSurface = nullptr;  // bars drawn again as well
    if (ShowFramesInImage(*this, bForce) || bForce) WaitSimulatedBlank();
    return;
  }
  // The newest frame goes from the frame store straight into the texture.
  const FrameShowFn fnShow = [](const uint32_t* pPixels, int nWidth, int nHeight, void* pContext) {
    static_cast<cSdlPresenter*>(pContext)->Upload(pPixels, nWidth, nHeight);
  };
  bool bNew = ShowNewFrame(fnShow, this);
  // A window that now shows the frame at another size smaller than the
  // frame takes it scaled down again.
  if (!bNew && bForce && IsTextureStale()) bNew = ShowLastFrame(fnShow, this);
  if (bNew || bForce) Draw();
}

bool cSdlPresenter::IsFullScreen() {
  return m_pWindow && (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool cSdlPresenter::IsMinimised() {
  return m_pWindow && (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_MINIMIZED) != 0;
}

bool cSdlPresenter::IsOnDesktop() const {
  if (!m_pWindow) return false;
  const Uint32 dwFlags = SDL_GetWindowFlags(m_pWindow);
  return (dwFlags & SDL_WINDOW_SHOWN) != 0 && (dwFlags & SDL_WINDOW_MINIMIZED) == 0;
}

bool cSdlPresenter::IsMaximised() {
  return m_pWindow && (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_MAXIMIZED) != 0;
}

void cSdlPresenter::Maximise() {
  if (m_pWindow && m_bDirect) TakeBackFrameImage();
  if (m_pWindow) SDL_MaximizeWindow(m_pWindow);
}

bool cSdlPresenter::DescribeDisplay(DISPLAYFACTS& facts) {
  if (!m_bVideo) return false;
  facts = DISPLAYFACTS{};
  const char* szDriver = SDL_GetCurrentVideoDriver();
  facts.strVideoDriver = szDriver ? szDriver : "";
  const int nDisplay = m_pWindow ? std::max(0, SDL_GetWindowDisplayIndex(m_pWindow)) : 0;
  const char* szName = SDL_GetDisplayName(nDisplay);
  facts.strDisplayName = szName ? szName : "";
  facts.nDisplays = std::max(0, SDL_GetNumVideoDisplays());
  SDL_version linked;
  SDL_GetVersion(&linked);
  facts.nLibraryMajor = linked.major;
  facts.nLibraryMinor = linked.minor;
  facts.nLibraryPatch = linked.patch;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(nDisplay, &mode) == 0) {
    facts.nWidth = mode.w;
    facts.nHeight = mode.h;
    facts.nRefreshRate = mode.refresh_rate;
    // A 24-bit desktop keeps its pixels in 32 bits.
    facts.nBpp = SDL_BITSPERPIXEL(mode.format) == 24 ? 32 : SDL_BITSPERPIXEL(mode.format);
  }
  SDL_RendererInfo info;
  if (m_bDirect) facts.strRenderer = "software";
  if (m_pRenderer && SDL_GetRendererInfo(m_pRenderer, &info) == 0) {
    facts.strRenderer = info.name ? info.name : "";
    facts.bAccelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    facts.nMaxTextureWidth = info.max_texture_width;
    facts.nMaxTextureHeight = info.max_texture_height;
  }
  return true;
}

// SDL makes its X11 window without a background: where the window grows,
// the display shows whatever was there (the frame's white, the old picture
// at its old size) until the next picture is drawn. Black instead, which
// the display puts there itself the moment the window's size changes.
// Xlib is SDL's, already loaded: the program does not link it, so a
// headless run never maps it.
void cSdlPresenter::BlackenGrownArea() {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(m_pWindow, &info) || info.subsystem != SDL_SYSWM_X11) return;
  void* pXlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!pXlib) return;
  using SetBackgroundFn = int (*)(Display*, Window, unsigned long);
  using BlackPixelFn = unsigned long (*)(Display*, int);
  using DefaultScreenFn = int (*)(Display*);
  auto pfnSet = reinterpret_cast<SetBackgroundFn>(dlsym(pXlib, "XSetWindowBackground"));
  auto pfnBlack = reinterpret_cast<BlackPixelFn>(dlsym(pXlib, "XBlackPixel"));
  auto pfnScreen = reinterpret_cast<DefaultScreenFn>(dlsym(pXlib, "XDefaultScreen"));
  Display* pDisplay = info.info.x11.display;
  if (pfnSet && pfnBlack && pfnScreen)
    pfnSet(pDisplay, info.info.x11.window, pfnBlack(pDisplay, pfnScreen(pDisplay)));
  dlclose(pXlib);
#endif
}

unsigned long cSdlPresenter::GetX11Window() const {
  if (!m_pWindow) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(m_pWindow, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return static_cast<unsigned long>(info.info.x11.window);
#endif
  return 0;
}

}  // namespace plat::desktop
