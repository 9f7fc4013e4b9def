// What showing a frame at another size costs the window thread: the
// 640x480 frame scaled sharp into the window's image at the sizes a player
// gives the window (maximised on a 1920x1080 desktop, the picture across the
// whole of it; in full screen there, as large as the screen lets it be at
// the picture's shape; one and a half times; a whole multiple; smaller than
// the picture, down to the smallest window), and the
// presenter's whole turn for a new frame in a 1920x1080 window on SDL's
// dummy video driver (the frame taken from the store and scaled into the
// window's image, which the dummy driver puts nowhere).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/desktop/sdl_presenter.h"
#include "platform/gfx/sharp_scaler.h"
#include "platform/present/frame_place.h"
#include "platform/present/presenter.h"

namespace {

constexpr int kFrameW = 640;
constexpr int kFrameH = 480;

std::vector<uint32_t> TitleLikeFrame() {
  std::vector<uint32_t> frame(size_t(kFrameW) * kFrameH);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint32_t(i) * 2654435761u >> 8;
  return frame;
}

// Into an image of nAreaW x nAreaH, where the frame goes as the window or
// the full screen places it.
void BM_ScaleFrame(benchmark::State& state, int nAreaW, int nAreaH, bool bFullScreen) {
  const std::vector<uint32_t> frame = TitleLikeFrame();
  std::vector<uint32_t> image(size_t(nAreaW) * size_t(nAreaH));
  const plat::FRAMEPLACE place = plat::PlaceFrame(nAreaW, nAreaH, kFrameW, kFrameH, bFullScreen);
  plat::gfx::cSharpScaler scaler;
  uint32_t* pOut = image.data() + size_t(place.y) * size_t(nAreaW) + size_t(place.x);
  for (auto _ : state) {
    scaler.Scale(frame.data(), kFrameW, kFrameH, kFrameW, pOut, place.nWidth, place.nHeight,
                 nAreaW);
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_ScaleFrame, Window1920x1080, 1920, 1080, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleFrame, FullScreen1920x1080, 1920, 1080, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleFrame, Window960x720, 960, 720, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleFrame, Window1280x960, 1280, 960, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleFrame, Window320x240, 320, 240, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleFrame, Window200x150, 200, 150, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleFrame, Window100x100, 100, 100, false)->Unit(benchmark::kMillisecond);

// The window thread's turn for each new frame, the frame handed over first.
void BM_PresentFrameInWindow1920x1080(benchmark::State& state) {
  // Only SDL's dummy driver, named as the tests name it, opens a window
  // that shows nothing.
  const char* szOld = std::getenv("SDL_VIDEODRIVER");
  const std::string strOld = szOld ? szOld : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  plat::desktop::cSdlPresenter presenter;
  const bool bOpen = presenter.Open(kFrameW, kFrameH) && presenter.HasWindow();
  if (szOld)
    setenv("SDL_VIDEODRIVER", strOld.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  if (!bOpen) {
    state.SkipWithError("SDL's dummy video driver does not start here");
    return;
  }
  presenter.Show(false);
  SDL_SetWindowSize(presenter.GetSdlWindow(), 1920, 1080);
  presenter.Refresh(true);
  std::vector<uint32_t> frame = TitleLikeFrame();
  for (auto _ : state) {
    state.PauseTiming();
    frame[0] += 1;
    plat::PresentFrame(frame.data(), kFrameW, kFrameH, kFrameW);
    state.ResumeTiming();
    presenter.Refresh(false);
  }
  presenter.Close();
  plat::ForgetFrames();
}
BENCHMARK(BM_PresentFrameInWindow1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace
