// A bitmap turned into a texture, side by side with SDL2's surface
// conversion: an 8-bit 4096 x 4096 picture with a 256-colour table becomes
// a 32-bit ARGB image, plain, and with one colour keyed out (transparent).
// Each side makes its image anew every iteration and frees it, as a load
// does: ours a texture from the decoded bitmap (and, for the DirectDraw
// face, a surface the bitmap is copied into), SDL2 SDL_ConvertSurface of an
// 8-bit surface with the same colours (the key through SDL_SetColorKey).
// The same conversion into an image each side already holds (SDL2 through
// SDL_BlitSurface) measures the loops alone, whatever new memory costs.
// The console report ends with the ratios (bench/peer_ratios.h).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/gfx/bitmap_copy.h"
#include "platform/gfx/bmp_reader.h"
#include "platform/gfx/d3d_device.h"
#include "platform/gfx/pixel_rules.h"

namespace {

using namespace plat::gfx;

constexpr int kSide = 4096;
constexpr uint8_t kKeyIndex = 13;

// A picture of every index in short runs, as a drawn sheet has.
uint8_t IndexAt(int x, int y) { return uint8_t((x / 3 + y * 7) & 0xFF); }
GFXPALENTRY ColourOf(int i) { return {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 13), 0}; }

const cBitmap& Picture() {
  static const cBitmap bmp = [] {
    cBitmap b;
    b.m_nWidth = b.m_nHeight = kSide;
    b.m_nBitCount = 8;
    for (int i = 0; i < 256; ++i) b.m_ColorTable.push_back(ColourOf(i));
    b.m_Indices.resize(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) b.m_Indices[size_t(y) * kSide + size_t(x)] = IndexAt(x, y);
    return b;
  }();
  return bmp;
}

void OursD3D(benchmark::State& state, bool bKeyed) {
  std::unique_ptr<cD3DDevice> pDev;
  if (cD3DDevice::Create({}, false, pDev) != eGfxResult::Ok) {
    state.SkipWithError("no device");
    return;
  }
  const cBitmap& bmp = Picture();
  const GFXPALENTRY k = ColourOf(kKeyIndex);
  const uint32_t dwKey = bKeyed ? MakeArgb(255, k.byRed, k.byGreen, k.byBlue) : 0;
  for (auto _ : state) {
    cImagePtr t;
    if (pDev->CreateTextureFromBitmap(bmp, kSide, kSide, ePixelFormat::A8R8G8B8, ePool::Managed,
                                      dwKey, t) != eGfxResult::Ok) {
      state.SkipWithError("no texture");
      return;
    }
    benchmark::DoNotOptimize(t->GetBits());
  }
}

void OursDD(benchmark::State& state) {
  const cBitmap& bmp = Picture();
  for (auto _ : state) {
    cImage im(kSide, kSide, ePixelFormat::X8R8G8B8, ePool::System, false);
    CopyBitmapToImage(im, bmp, 0, 0);
    benchmark::DoNotOptimize(im.GetBits());
  }
}

void OursHeld(benchmark::State& state) {
  const cBitmap& bmp = Picture();
  cImage im(kSide, kSide, ePixelFormat::X8R8G8B8, ePool::System, false);
  for (auto _ : state) {
    CopyBitmapToImage(im, bmp, 0, 0);
    benchmark::DoNotOptimize(im.GetBits());
  }
}

// The picture as an 8-bit SDL surface (freed by the caller).
SDL_Surface* SdlPicture() {
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 8, SDL_PIXELFORMAT_INDEX8);
  if (!src) return nullptr;
  SDL_Color colours[256];
  for (int i = 0; i < 256; ++i) {
    const GFXPALENTRY e = ColourOf(i);
    colours[i] = {e.byRed, e.byGreen, e.byBlue, 255};
  }
  SDL_SetPaletteColors(src->format->palette, colours, 0, 256);
  for (int y = 0; y < kSide; ++y)
    std::memcpy(static_cast<uint8_t*>(src->pixels) + size_t(y) * size_t(src->pitch),
                Picture().GetIndexRow(y), kSide);
  return src;
}

void Sdl(benchmark::State& state, bool bKeyed) {
  SDL_Surface* src = SdlPicture();
  if (!src) {
    state.SkipWithError("SDL could not make its surface");
    return;
  }
  if (bKeyed) SDL_SetColorKey(src, SDL_TRUE, kKeyIndex);
  for (auto _ : state) {
    SDL_Surface* out = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!out) {
      state.SkipWithError("SDL could not convert");
      break;
    }
    benchmark::DoNotOptimize(out->pixels);
    SDL_FreeSurface(out);
  }
  SDL_FreeSurface(src);
}

void SdlHeld(benchmark::State& state) {
  SDL_Surface* src = SdlPicture();
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!src || !dst) {
    state.SkipWithError("SDL could not make its surfaces");
  } else {
    for (auto _ : state) {
      SDL_BlitSurface(src, nullptr, dst, nullptr);
      benchmark::DoNotOptimize(dst->pixels);
    }
  }
  SDL_FreeSurface(dst);
  SDL_FreeSurface(src);
}

[[maybe_unused]] const bool g_bRegistered = [] {
  for (bool bKeyed : {false, true}) {
    const std::string strBase =
        std::string("Peer32/Convert8To32_4096") + (bKeyed ? "Keyed" : "") + "/";
    benchmark::RegisterBenchmark((strBase + "Ours_D3D").c_str(), [=](benchmark::State& s) {
      OursD3D(s, bKeyed);
    })->Unit(benchmark::kMillisecond);
    if (!bKeyed)
      benchmark::RegisterBenchmark((strBase + "Ours_DD").c_str(), [](benchmark::State& s) {
        OursDD(s);
      })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((strBase + "SDL2").c_str(), [=](benchmark::State& s) {
      Sdl(s, bKeyed);
    })->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("Peer32/Convert8To32_4096IntoHeld/Ours_DD", OursHeld)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Peer32/Convert8To32_4096IntoHeld/SDL2", SdlHeld)
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
