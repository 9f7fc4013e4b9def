// The short way of a blit of its source's size against the general way, in
// every mode of the matrix: the same pixels and the same result over a table
// of sources (plain, sharing another record's pixels, mirrored, in system
// memory, the screen), targets (a surface, the screen, the virtual screen),
// places against every edge, with and without the key, queued in a batch or
// drawn at once, tinted or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/blit.h"
#include "draw/draw_context.h"
#include "draw/scene_batch.h"
#include "draw/surface_lock.h"
#include "draw/surfaces.h"
#include "effect_fixture.h"

using namespace drawtest;

namespace {

constexpr int kSrcW = 12, kSrcH = 10, kDstW = 24, kDstH = 16;
// How much of each corner of a screen is read back.
constexpr int kCornerW = 40, kCornerH = 32;

enum class eSource { Plain, Shared, Mirrored, MirroredFrames, System, Screen };
enum class eTarget { Surface, Screen, VirtualScreen };

// A place: x and y from the target's left and top, or (bFar) from its
// right and bottom edges.
struct PLACE {
  int x, y, w, h, sx, sy;
  bool bFar = false;
};
const PLACE kPlaces[] = {
    {2, 3, 12, 10, 0, 0},         {-5, 1, 12, 10, 0, 0},       {4, -4, 9, 8, 2, 1},
    {0, 0, 1, 1, 11, 9},          {3, 2, 12, 10, -3, -2},      {5, 4, 20, 20, 4, 3},
    {-12, 0, 12, 10, 0, 0},       {0, 0, 0, 10, 0, 0},         {0, 0, 5, -2, 0, 0},
    {1, 1, 8, 6, 12, 0},          {10, 4, 12, 10, 0, 0, true}, {4, 7, 12, 10, 1, 2, true},
    {12, 10, 12, 10, 0, 0, true}, {0, 0, 12, 10, 0, 0, true},  {-3, 30, 9, 5, 3, 4, true},
};

class cSameSizeBlitTest : public cEffectTest {
 protected:
  void SetUp() override {
    cEffectTest::SetUp();
    Blank(m_Src, kSrcW, kSrcH);
    Blank(m_System, kSrcW, kSrcH, true);
    Blank(m_Dst, kDstW, kDstH);
    // Texels keyed one by one, in runs and not at all, row by row.
    const uint32_t dwClear = IsD3D() ? 0 : Key();
    for (DDSURFACEDATA* lpSD : {&m_Src, &m_System})
      for (int y = 0; y < kSrcH; ++y)
        for (int x = 0; x < kSrcW; ++x) {
          const bool bKeyed = y % 3 == 0 ? x % 2 == 0 : y % 3 == 1 && x >= 4 && x < 8;
          Poke(lpSD, x, y, bKeyed ? dwClear : Colour(x, y));
        }
    // Records of no pixels of their own showing the plain source's.
    for (DDSURFACEDATA* lpSD : {&m_Shared, &m_Mirrored, &m_MirroredFrames}) {
      ASSERT_TRUE(DDCreateSurface(lpSD, kSrcW, kSrcH, 1, 0, 0, 1, 0));
      lpSD->lpShareSD = &m_Src;
    }
    m_Mirrored.nMirrorWidth = kSrcW;
    m_MirroredFrames.nMirrorWidth = 4;
  }
  void TearDown() override {
    if (g_DD.lpDTCon) DDSetVirtualBackBuffer(0);
    for (DDSURFACEDATA* lpSD : {&m_Shared, &m_Mirrored, &m_MirroredFrames, &m_System})
      DDReleaseSurface(lpSD);
    cEffectTest::TearDown();
  }

  // A texel's colour in the mode's layout, never the key (green is never 0).
  uint32_t Colour(int x, int y) const {
    if (Bpp() == 8) return uint32_t(1 + (x * 3 + y * 7) % 200);
    return Raw((x * 3 + y) % (Max(0) + 1), 1 + (x + y * 5) % Max(1), (x * y) % (Max(2) + 1));
  }

  DDSURFACEDATA* Source(eSource s) {
    switch (s) {
      case eSource::Plain:
        return &m_Src;
      case eSource::Shared:
        return &m_Shared;
      case eSource::Mirrored:
        return &m_Mirrored;
      case eSource::MirroredFrames:
        return &m_MirroredFrames;
      case eSource::System:
        return &m_System;
      case eSource::Screen:
        return &BackBuffer;
    }
    return nullptr;
  }

  // Raw pixels of the windows, under one lock.
  static std::vector<uint32_t> ReadWindows(DDSURFACEDATA* lpSD,
                                           const std::vector<plat::gfx::GFXRECT>& windows) {
    std::vector<uint32_t> v;
    cSurfaceLock lock;
    EXPECT_TRUE(lock.Lock(lpSD));
    if (!lock.m_lpBits) return v;
    for (const plat::gfx::GFXRECT& r : windows)
      for (int y = r.nTop; y < r.nBottom; ++y)
        for (int x = r.nLeft; x < r.nRight; ++x) {
          const uint8_t* p =
              lock.m_lpBits + (size_t(y) * lock.m_nPitch + x) * size_t(lock.m_nBytesPerPixel);
          uint32_t n = 0;
          for (int i = 0; i < lock.m_nBytesPerPixel; ++i) n |= uint32_t(p[i]) << (8 * i);
          v.push_back(n);
        }
    return v;
  }
  static void FillWindows(DDSURFACEDATA* lpSD, const std::vector<plat::gfx::GFXRECT>& windows,
                          uint32_t v) {
    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(lpSD));
    for (const plat::gfx::GFXRECT& r : windows)
      for (int y = r.nTop; y < r.nBottom; ++y)
        for (int x = r.nLeft; x < r.nRight; ++x) {
          uint8_t* p =
              lock.m_lpBits + (size_t(y) * lock.m_nPitch + x) * size_t(lock.m_nBytesPerPixel);
          for (int i = 0; i < lock.m_nBytesPerPixel; ++i) p[i] = uint8_t(v >> (8 * i));
        }
  }

  DDSURFACEDATA m_System, m_Shared, m_Mirrored, m_MirroredFrames;
};

TEST_P(cSameSizeBlitTest, ShortWayDrawsWhatTheGeneralWayDraws) {
  const eSource sources[] = {eSource::Plain,          eSource::Shared, eSource::Mirrored,
                             eSource::MirroredFrames, eSource::System, eSource::Screen};
  const eTarget targets[] = {eTarget::Surface, eTarget::Screen, eTarget::VirtualScreen};
  const uint32_t dwUnder = Raw(Max(0) / 2, Max(1) / 3, Max(2));
  for (eTarget target : targets) {
    if (target == eTarget::VirtualScreen && !IsD3D()) continue;
    if (g_DD.lpDTCon) DDSetVirtualBackBuffer(target == eTarget::VirtualScreen ? 1 : 0);
    DDSURFACEDATA* lpDst = target == eTarget::Surface ? &m_Dst : &BackBuffer;
    // What is read back: the surface whole, or the screen's corners (the
    // virtual screen's while it takes the screen's place).
    DDSURFACEDATA* lpRead = target == eTarget::VirtualScreen ? &VirBackBuffer : lpDst;
    const std::vector<plat::gfx::GFXRECT> windows =
        target == eTarget::Surface
            ? std::vector<plat::gfx::GFXRECT>{plat::gfx::MakeRect(0, 0, kDstW, kDstH)}
            : std::vector<plat::gfx::GFXRECT>{
                  plat::gfx::MakeRect(0, 0, kCornerW, kCornerH),
                  plat::gfx::MakeRect(lpRead->nWidth - kCornerW, lpRead->nHeight - kCornerH,
                                      kCornerW, kCornerH)};
    for (eSource source : sources) {
      // The screen as a source is drawn onto a surface only.
      if (source == eSource::Screen && target != eTarget::Surface) continue;
      DDSURFACEDATA* lpSrc = Source(source);
      for (const PLACE& p : kPlaces)
        for (int nFlags : {0, 1})
          for (bool bBatch : {false, true})
            for (bool bTint : {false, true}) {
              if ((bBatch || bTint) && !IsD3D()) continue;
              const int x = p.bFar ? lpDst->nWidth - p.x : p.x;
              const int y = p.bFar ? lpDst->nHeight - p.y : p.y;
              std::vector<uint32_t> pixels[2];
              int nResult[2];
              for (int nWay = 0; nWay < 2; ++nWay) {
                FillWindows(lpRead, windows, dwUnder);
                if (bBatch) DDBatchBegin(0);
                if (bTint) DDSetBltColor(0xC0FF8040);
                nResult[nWay] = nWay == 0 ? DDBlt(lpDst, x, y, p.w, p.h, lpSrc, p.sx, p.sy, nFlags)
                                          : DDBltStretchGeneral(lpDst, x, y, p.w, p.h, lpSrc, p.sx,
                                                                p.sy, p.w, p.h, nFlags);
                if (bTint) DDResetBltColor();
                if (bBatch) DDBatchEnd();
                pixels[nWay] = ReadWindows(lpRead, windows);
              }
              const std::string strCase = "target " + std::to_string(int(target)) + " source " +
                                          std::to_string(int(source)) + " at " + std::to_string(x) +
                                          "," + std::to_string(y) + " " + std::to_string(p.w) +
                                          "x" + std::to_string(p.h) + " from " +
                                          std::to_string(p.sx) + "," + std::to_string(p.sy) +
                                          " flags " + std::to_string(nFlags) + " batch " +
                                          std::to_string(bBatch) + " tint " + std::to_string(bTint);
              ASSERT_EQ(nResult[0], nResult[1]) << strCase;
              ASSERT_FALSE(pixels[0].empty()) << strCase;
              ASSERT_EQ(pixels[0], pixels[1]) << strCase;
            }
    }
  }
}

// A batch of many blits, the short way against the general way: the run
// goes to the device from the queue as it lies.
TEST_P(cSameSizeBlitTest, BatchOfBlitsDrawsWhatTheGeneralWayDraws) {
  const std::vector<plat::gfx::GFXRECT> windows{plat::gfx::MakeRect(0, 0, kDstW, kDstH)};
  std::vector<uint32_t> pixels[2];
  for (int nWay = 0; nWay < 2; ++nWay) {
    FillWindows(&m_Dst, windows, Raw(1, 1, 1));
    DDBatchBegin(1);
    DDBatchRegister(&m_Src);
    for (const PLACE& p : kPlaces)
      for (DDSURFACEDATA* lpSrc : {&m_Src, &m_Shared, &m_MirroredFrames}) {
        if (nWay == 0)
          DDBlt(&m_Dst, p.x, p.y, p.w, p.h, lpSrc, p.sx, p.sy, 1);
        else
          DDBltStretchGeneral(&m_Dst, p.x, p.y, p.w, p.h, lpSrc, p.sx, p.sy, p.w, p.h, 1);
      }
    DDBatchEnd();
    pixels[nWay] = ReadWindows(&m_Dst, windows);
  }
  ASSERT_FALSE(pixels[0].empty());
  EXPECT_EQ(pixels[0], pixels[1]);
}

INSTANTIATE_TEST_SUITE_P(Modes, cSameSizeBlitTest, testing::ValuesIn(kModes), ModeName);

}  // namespace
