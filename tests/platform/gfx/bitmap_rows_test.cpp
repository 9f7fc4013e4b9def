// Bitmaps into textures and surfaces: every source depth (1, 4, 8 bits
// plain and run-length encoded, 16, 24 and 32 bits, bit fields), with and
// without the colour key, into each format the engine makes, with per-frame
// mirroring, gives exactly the pixels of the plain per-pixel rules (the
// reference below: each pixel converted alone, as the loader always did).
// Also the memory the pixels live in.
#include "platform/gfx/bitmap_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/bitmap_copy.h"
#include "platform/gfx/bmp_reader.h"
#include "platform/gfx/d3d_device.h"
#include "platform/gfx/pixel_memory.h"
#include "platform/gfx/pixel_rules.h"
#include "support/test_paths.h"

namespace plat::gfx {
namespace {

// The bmpsuite pictures (127 x 64, so a 32-pixel frame leaves a partial
// one), one of each stored form.
const char* const kSources[] = {
    "g/pal1.bmp",    "g/pal1bg.bmp",      "g/pal4.bmp",    "g/pal4rle.bmp", "g/pal8.bmp",
    "g/pal8rle.bmp", "g/pal8topdown.bmp", "g/pal8os2.bmp", "g/rgb16.bmp",   "g/rgb16-565.bmp",
    "g/rgb24.bmp",   "g/rgb32.bmp",       "g/rgb32bf.bmp",
};

cBitmap LoadSource(const char* szName) {
  cBitmap bmp;
  std::string strWhy;
  EXPECT_TRUE(LoadBitmapFile(TestDataDir() + "/bmp/" + szName, bmp, &strWhy)) << szName << strWhy;
  return bmp;
}

// ---- The per-pixel rules ---------------------------------------------------

// A texel of a texture made from the bitmap: the key colour transparent
// black, every other colour opaque with its channels truncated, the padding
// transparent black.
uint32_t ReferenceTexel(const cBitmap& bmp, int x, int y, ePixelFormat f, uint32_t dwKeyArgb) {
  if (x >= bmp.GetWidth() || y >= bmp.GetHeight()) return 0;
  const uint32_t rgb = bmp.GetArgb(x, y) & 0xFFFFFF;
  if ((dwKeyArgb >> 24) == 0xFF && rgb == (dwKeyArgb & 0xFFFFFF)) return 0;
  return ArgbToTexel(0xFF000000u | rgb, f);
}

// A pixel of an image the bitmap was copied into (kept: the pixel keeps
// what it held).
uint32_t ReferenceCopy(const cBitmap& bmp, int x, int y, const cImage& im, int nMirrorWidth,
                       int nMirrorHeight, uint32_t dwKept) {
  const int sx = MirrorSource(x, nMirrorWidth, bmp.GetWidth());
  const int sy = MirrorSource(y, nMirrorHeight, bmp.GetHeight());
  if (x >= bmp.GetWidth() || y >= bmp.GetHeight() || sx < 0 || sy < 0) return dwKept;
  const uint32_t c = bmp.GetArgb(sx, sy);
  if (im.GetFormat() != ePixelFormat::P8) return ArgbToTexel(c | 0xFF000000u, im.GetFormat());
  const cPalette* pPal = im.GetPalette().get();
  if (!pPal) return bmp.IsIndexed() ? bmp.GetIndex(sx, sy) : 0;
  // An index past the colour table reads as black.
  return uint32_t(FindNearestPaletteIndex(*pPal, GetR(c), GetG(c), GetB(c)));
}

// ---- Textures ----------------------------------------------------------------

TEST(BitmapRows, TexturesFromEveryDepthHoldThePerPixelTexels) {
  std::unique_ptr<cD3DDevice> pDev;
  ASSERT_EQ(cD3DDevice::Create({}, false, pDev), eGfxResult::Ok);
  for (const char* szSource : kSources) {
    SCOPED_TRACE(szSource);
    const cBitmap bmp = LoadSource(szSource);
    ASSERT_GT(bmp.GetWidth(), 0);
    // No key; the key at the top-left pixel's colour; a key no pixel has.
    const uint32_t keys[] = {0, 0xFF000000u | bmp.GetArgb(0, 0), 0xFF123457u,
                             // A colour with a zero alpha keys nothing.
                             bmp.GetArgb(0, 0) & 0xFFFFFF};
    for (ePixelFormat f : {ePixelFormat::A8R8G8B8, ePixelFormat::A1R5G5B5}) {
      for (uint32_t dwKey : keys) {
        // The picture's own size, and rounded up to powers of two.
        for (int nPad : {0, 1}) {
          const int tw = nPad ? 128 : bmp.GetWidth(), th = nPad ? 128 : bmp.GetHeight();
          cImagePtr t;
          ASSERT_EQ(pDev->CreateTextureFromBitmap(bmp, tw, th, f, ePool::Managed, dwKey, t),
                    eGfxResult::Ok);
          int nWrong = 0;
          for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x)
              if (t->ReadPixel(x, y) != ReferenceTexel(bmp, x, y, f, dwKey) && nWrong++ < 3)
                ADD_FAILURE() << GetFormatName(f) << " key " << std::hex << dwKey << std::dec
                              << " at " << x << "," << y;
        }
      }
    }
  }
}

// ---- Surfaces ----------------------------------------------------------------

TEST(BitmapRows, SurfacesFromEveryDepthHoldThePerPixelCopy) {
  // A palette of greys and a few pure colours, for the nearest-entry search.
  auto pPal = std::make_shared<cPalette>();
  std::vector<GFXPALENTRY> entries(256);
  for (int i = 0; i < 256; ++i)
    entries[size_t(i)] = i < 240 ? GFXPALENTRY{uint8_t(i), uint8_t(i), uint8_t(i), 0}
                                 : GFXPALENTRY{uint8_t((i & 1) * 255), uint8_t((i & 2) * 127),
                                               uint8_t((i & 4) * 63), 0};
  pPal->SetEntries(0, 256, entries.data());
  struct TARGET {
    const char* szName;
    ePixelFormat Format;
    bool bPalette;
  };
  const TARGET targets[] = {
      {"P8", ePixelFormat::P8, false},
      {"P8 with palette", ePixelFormat::P8, true},
      {"R5G6B5", ePixelFormat::R5G6B5, false},
      {"X1R5G5B5", ePixelFormat::X1R5G5B5, false},
      {"X8R8G8B8", ePixelFormat::X8R8G8B8, false},
  };
  struct FRAMES {
    int nWidth, nHeight;
  };
  const FRAMES frames[] = {{0, 0}, {32, 0}, {0, 16}, {16, 24}};
  for (const char* szSource : kSources) {
    SCOPED_TRACE(szSource);
    const cBitmap bmp = LoadSource(szSource);
    for (const TARGET& target : targets) {
      for (const FRAMES& fr : frames) {
        // The picture's size, and larger (the pixels past it are not written).
        for (int nMore : {0, 3}) {
          cImage im(bmp.GetWidth() + nMore, bmp.GetHeight() + nMore, target.Format, ePool::System,
                    false);
          if (target.bPalette) im.SetPalette(pPal);
          // A new surface filled as the library fills it: whatever the copy
          // does not write keeps that fill.
          const uint32_t dwFill = target.Format == ePixelFormat::P8 ? 0xA5 : 0x5A5A;
          im.FillRaw(dwFill);
          CopyBitmapToImage(im, bmp, fr.nWidth, fr.nHeight);
          int nWrong = 0;
          for (int y = 0; y < im.GetHeight(); ++y)
            for (int x = 0; x < im.GetWidth(); ++x)
              if (im.ReadPixel(x, y) !=
                      ReferenceCopy(bmp, x, y, im, fr.nWidth, fr.nHeight, dwFill) &&
                  nWrong++ < 3)
                ADD_FAILURE() << target.szName << " frames " << fr.nWidth << "x" << fr.nHeight
                              << " +" << nMore << " at " << x << "," << y;
        }
      }
    }
  }
}

// ---- Memory ------------------------------------------------------------------

TEST(BitmapRows, LargeImagesStartZeroedOnHugePageBoundaries) {
  // 2048 x 1024 at 32 bits: 8 MiB.
  cImage im(2048, 1024, ePixelFormat::A8R8G8B8, ePool::System, false);
  const uint8_t* p = im.GetBits();
  if (IsLargePixelBlock(size_t(im.GetPitch()) * size_t(im.GetHeight()))) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (uintptr_t(2) << 20), 0u);
  }
  for (int y : {0, 511, 1023})
    for (int x : {0, 1000, 2047}) EXPECT_EQ(im.ReadPixel(x, y), 0u) << x << "," << y;
  // A fill waiting on untouched pixels is written when they are first read,
  // and dropped for a writer of every pixel.
  cImage filled(2048, 1024, ePixelFormat::A8R8G8B8, ePool::System, false);
  filled.FillRaw(0x11223344);
  EXPECT_EQ(filled.ReadPixel(2047, 1023), 0x11223344u);
  cImage overwritten(2048, 1024, ePixelFormat::A8R8G8B8, ePool::System, false);
  overwritten.FillRaw(0x11223344);
  overwritten.GetBitsToOverwrite()[0] = 7;
  EXPECT_EQ(overwritten.ReadPixel(0, 0), 7u);
  EXPECT_EQ(overwritten.ReadPixel(5, 5), 0u);
  // The pixel vectors of decoded bitmaps move between large and small
  // blocks like any vector.
  cPixelVector<uint32_t> v(size_t(3) << 20);
  v[0] = 1;
  v.back() = 2;
  EXPECT_EQ(v.back(), 2u);
  v.resize(3);
  v.shrink_to_fit();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0], 1u);
}

}  // namespace
}  // namespace plat::gfx
