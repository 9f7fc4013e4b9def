// The window system's bitmap copy, as the DirectDraw-shaped face needs it.
#include "platform/gfx/bitmap_copy.h"

#include <array>
#include <cstdint>
#include <functional>

#include "platform/gfx/bitmap_rows.h"
#include "platform/gfx/pixel_rules.h"

namespace plat::gfx {

int FindNearestPaletteIndex(const cPalette& palette, int r, int g, int b) {
  int nBest = 0;
  int nBestDist = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    const GFXPALENTRY& e = palette.GetEntry(i);
    const int dr = e.byRed - r, dg = e.byGreen - g, db = e.byBlue - b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < nBestDist) {
      nBestDist = d;
      nBest = i;
      if (d == 0) break;
    }
  }
  return nBest;
}

namespace {

// The nearest palette entry of colours met before: a picture of few
// colours searches the palette once for each of them, not for every pixel.
class cNearestIndexCache {
 public:
  explicit cNearestIndexCache(const cPalette& palette) : m_Palette(palette) { m_Keys.fill(kNone); }
  uint8_t operator()(uint32_t c) {
    const uint32_t rgb = c & 0xFFFFFF;
    const size_t nSlot = (rgb * 0x9E3779B1u) >> (32 - kSlotBits);
    if (m_Keys[nSlot] != rgb) {
      m_Keys[nSlot] = rgb;
      m_Indices[nSlot] = uint8_t(FindNearestPaletteIndex(m_Palette, GetR(c), GetG(c), GetB(c)));
    }
    return m_Indices[nSlot];
  }

 private:
  static constexpr int kSlotBits = 12;
  static constexpr uint32_t kNone = 0xFFFFFFFFu;  // no 24-bit colour
  const cPalette& m_Palette;
  std::array<uint32_t, size_t(1) << kSlotBits> m_Keys;
  std::array<uint8_t, size_t(1) << kSlotBits> m_Indices;
};

}  // namespace

void CopyBitmapToImage(cImage& dst, const cBitmap& bmp, int nMirrorWidth, int nMirrorHeight) {
  const ePixelFormat f = dst.GetFormat();
  const cPalette* pPal = dst.GetPalette().get();
  // Pixels of a partial last frame are not drawn: they keep what they hold.
  const bool bWholeFrames =
      (nMirrorWidth <= 0 || MirrorSource(dst.GetWidth() - 1, nMirrorWidth, bmp.GetWidth()) >= 0) &&
      (nMirrorHeight <= 0 ||
       MirrorSource(dst.GetHeight() - 1, nMirrorHeight, bmp.GetHeight()) >= 0);
  const bool bEveryPixel =
      bWholeFrames && dst.GetWidth() <= bmp.GetWidth() && dst.GetHeight() <= bmp.GetHeight();
  uint8_t* pBits = bEveryPixel ? dst.GetBitsToOverwrite() : dst.GetBits();
  const size_t nPitch = size_t(dst.GetPitch());
  const int w = dst.GetWidth(), h = dst.GetHeight();
  if (f == ePixelFormat::P8) {
    if (bmp.IsIndexed()) {
      // By index: each colour-table entry's nearest palette entry, found
      // once; without a palette the indices themselves.
      std::array<uint8_t, 256> table;
      for (int i = 0; i < 256; ++i) {
        const GFXPALENTRY e =
            i < int(bmp.GetColorTable().size()) ? bmp.GetColorTable()[size_t(i)] : GFXPALENTRY{};
        table[size_t(i)] =
            pPal ? uint8_t(FindNearestPaletteIndex(*pPal, e.byRed, e.byGreen, e.byBlue))
                 : uint8_t(i);
      }
      WriteIndexRows(pBits, nPitch, w, h, bmp, table, nMirrorWidth, nMirrorHeight);
    } else if (pPal) {
      cNearestIndexCache nearest(*pPal);
      WriteBitmapRows<uint8_t>(pBits, nPitch, w, h, bmp, std::ref(nearest), nMirrorWidth,
                               nMirrorHeight);
    } else {
      WriteBitmapRows<uint8_t>(
          pBits, nPitch, w, h, bmp, [](uint32_t) { return uint8_t{0}; }, nMirrorWidth,
          nMirrorHeight);
    }
    return;
  }
  VisitTexelRule(f, [&](auto texel, auto opaque) {
    WriteBitmapRows<decltype(texel)>(pBits, nPitch, w, h, bmp, opaque, nMirrorWidth, nMirrorHeight);
  });
}

}  // namespace plat::gfx
