// Writing a decoded bitmap into rows of pixels: the one loop behind every
// picture that becomes a texture or a surface. It works row by row with
// the conversion inlined into a tight loop: an indexed bitmap converts each
// of its 256 colours once and then looks every pixel up in that table; a
// direct-colour one converts every pixel with a function object the loop
// inlines. Per-frame mirroring is worked out once a frame, not per pixel.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/gfx/bmp_reader.h"
#include "platform/gfx/pixel_rules.h"

namespace plat::gfx {

// Source coordinate of destination coordinate n under per-frame mirroring
// of a picture nSize long: whole frames of nFrame are mirrored in place; -1
// for the coordinates of a partial last frame, which a mirrored copy leaves
// alone. nFrame 0 (or less) copies straight.
constexpr int MirrorSource(int n, int nFrame, int nSize) {
  if (nFrame <= 0) return n;
  if (n >= nSize / nFrame * nFrame) return -1;
  return nFrame * (n / nFrame + 1) - (n % nFrame) - 1;
}

namespace bitmap_rows_detail {

// The loops count with size_t: the build wraps int arithmetic, and an int
// index would cost a sign extension at every pixel.

// One destination row of w pixels from the source row s (nSourceWidth
// long), through map.
template <class TEXEL, class SOURCE, class MAP>
inline void WriteRow(TEXEL* d, const SOURCE* s, int w, int nSourceWidth, int nFrame, MAP& map) {
  if (nFrame <= 0) {
    for (size_t x = 0, n = size_t(w); x < n; ++x) d[x] = static_cast<TEXEL>(map(s[x]));
    return;
  }
  const size_t nWhole = size_t(std::min(w, nSourceWidth / nFrame * nFrame));
  const size_t nStep = size_t(nFrame);
  for (size_t x0 = 0; x0 < nWhole; x0 += nStep) {
    const SOURCE* f = s + x0 + nStep - 1;  // the frame's last column, read backwards
    TEXEL* o = d + x0;
    const size_t n = std::min(nStep, nWhole - x0);
    for (size_t i = 0; i < n; ++i) o[i] = static_cast<TEXEL>(map(*(f - i)));
  }
}

// One row of pixels looked up by index, eight indices a load: the loop
// then runs on loads from the table and stores alone.
template <class TEXEL>
inline void LookUpRow(TEXEL* d, const uint8_t* s, int w, const TEXEL* table) {
  const uint8_t* const pEnd = s + w;
  for (const uint8_t* const pEnd8 = s + (w & ~7); s < pEnd8; s += 8, d += 8) {
    uint64_t v;
    std::memcpy(&v, s, 8);
    d[0] = table[v & 0xFF];
    d[1] = table[v >> 8 & 0xFF];
    d[2] = table[v >> 16 & 0xFF];
    d[3] = table[v >> 24 & 0xFF];
    d[4] = table[v >> 32 & 0xFF];
    d[5] = table[v >> 40 & 0xFF];
    d[6] = table[v >> 48 & 0xFF];
    d[7] = table[v >> 56];
  }
  while (s < pEnd) *d++ = table[*s++];
}

template <class TEXEL, class SOURCE, class ROW, class MAP>
inline void WriteRows(uint8_t* pBits, size_t nPitch, int w, int h, const cBitmap& bmp,
                      int nMirrorWidth, int nMirrorHeight, ROW row, MAP map,
                      const TEXEL* pTable = nullptr) {
  w = std::min(w, bmp.GetWidth());
  h = std::min(h, bmp.GetHeight());
  for (int y = 0; y < h; ++y) {
    const int sy = MirrorSource(y, nMirrorHeight, bmp.GetHeight());
    if (sy < 0) continue;
    auto* d = reinterpret_cast<TEXEL*>(pBits + size_t(y) * nPitch);
    const SOURCE* s = row(sy);
    if constexpr (sizeof(SOURCE) == 1) {
      if (pTable && nMirrorWidth <= 0) {
        LookUpRow(d, s, w, pTable);
        continue;
      }
    }
    WriteRow(d, s, w, bmp.GetWidth(), nMirrorWidth, map);
  }
}

}  // namespace bitmap_rows_detail

// Writes an indexed bitmap into pixel rows of TEXEL by its indices, as
// WriteBitmapRows below: pixel (x, y) receives table[index].
template <class TEXEL>
void WriteIndexRows(uint8_t* pBits, size_t nPitch, int w, int h, const cBitmap& bmp,
                    const std::array<TEXEL, 256>& table, int nMirrorWidth = 0,
                    int nMirrorHeight = 0) {
  using namespace bitmap_rows_detail;
  auto lookUp = [&table](uint8_t i) { return table[i]; };
  WriteRows<TEXEL, uint8_t>(
      pBits, nPitch, w, h, bmp, nMirrorWidth, nMirrorHeight,
      [&bmp](int y) { return bmp.GetIndexRow(y); }, lookUp, table.data());
}

// Writes the bitmap into pixel rows of TEXEL (nPitch bytes apart, w x h
// pixels, cut to the bitmap's size): pixel (x, y) receives convert (the
// bitmap's ARGB at (x, y), alpha as read) or, with frame sizes, at its
// per-frame mirror image; the columns and rows of a partial last frame are
// not written. An indexed bitmap's pixels take their colour-table entry (an
// index past the table's end: opaque black), converted once per index.
template <class TEXEL, class CONVERT>
void WriteBitmapRows(uint8_t* pBits, size_t nPitch, int w, int h, const cBitmap& bmp,
                     CONVERT convert, int nMirrorWidth = 0, int nMirrorHeight = 0) {
  using namespace bitmap_rows_detail;
  if (bmp.IsIndexed()) {
    std::array<TEXEL, 256> table;
    const auto& colours = bmp.GetColorTable();
    for (size_t i = 0; i < table.size(); ++i) {
      const uint32_t c = i < colours.size() ? MakeArgb(255, colours[i].byRed, colours[i].byGreen,
                                                       colours[i].byBlue)
                                            : 0xFF000000u;
      table[i] = static_cast<TEXEL>(convert(c));
    }
    WriteIndexRows(pBits, nPitch, w, h, bmp, table, nMirrorWidth, nMirrorHeight);
    return;
  }
  WriteRows<TEXEL, uint32_t>(
      pBits, nPitch, w, h, bmp, nMirrorWidth, nMirrorHeight,
      [&bmp](int y) { return bmp.GetColorRow(y); }, convert);
}

// ArgbToTexel's rule for an opaque colour (the alpha byte is ignored and
// taken as 255) in each direct-colour format, as shifts and masks the row
// loops vectorise. VisitTexelRule calls fn(TEXEL{}, rule) with the texel
// type and the rule of the format; false for P8 and Unknown.
struct cOpaqueTexel8888 {
  constexpr uint32_t operator()(uint32_t c) const { return c | 0xFF000000u; }
};
struct cOpaqueTexel565 {
  constexpr uint16_t operator()(uint32_t c) const {
    return uint16_t((c >> 8 & 0xF800) | (c >> 5 & 0x07E0) | (c >> 3 & 0x001F));
  }
};
struct cOpaqueTexel1555 {
  constexpr uint16_t operator()(uint32_t c) const {
    return uint16_t(0x8000 | (c >> 9 & 0x7C00) | (c >> 6 & 0x03E0) | (c >> 3 & 0x001F));
  }
};

template <class FN>
bool VisitTexelRule(ePixelFormat f, FN&& fn) {
  switch (f) {
    case ePixelFormat::A8R8G8B8:
    case ePixelFormat::X8R8G8B8:
      fn(uint32_t{}, cOpaqueTexel8888{});
      return true;
    case ePixelFormat::R5G6B5:
      fn(uint16_t{}, cOpaqueTexel565{});
      return true;
    case ePixelFormat::X1R5G5B5:
    case ePixelFormat::A1R5G5B5:
      fn(uint16_t{}, cOpaqueTexel1555{});
      return true;
    default:
      return false;
  }
}

// The rules above are ArgbToTexel's: each channel lands in its own field, so
// checking every value of each channel alone checks every colour.
constexpr bool OpaqueTexelRulesHold() {
  for (uint32_t v = 0; v < 256; ++v)
    for (int nShift : {0, 8, 16}) {
      const uint32_t c = v << nShift;
      const uint32_t a = c | 0xFF000000u;
      if (cOpaqueTexel8888{}(c) != ArgbToTexel(a, ePixelFormat::A8R8G8B8) ||
          cOpaqueTexel8888{}(c) != ArgbToTexel(a, ePixelFormat::X8R8G8B8) ||
          cOpaqueTexel565{}(c) != ArgbToTexel(a, ePixelFormat::R5G6B5) ||
          cOpaqueTexel1555{}(c) != ArgbToTexel(a, ePixelFormat::X1R5G5B5) ||
          cOpaqueTexel1555{}(c) != ArgbToTexel(a, ePixelFormat::A1R5G5B5))
        return false;
    }
  return true;
}
static_assert(OpaqueTexelRulesHold());

}  // namespace plat::gfx
