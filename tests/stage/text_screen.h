// Texts on a drawn screen, for the tests of the play's texts: the message
// font (font 1 of the font table) drawing boxes of known sizes
// (support/box_glyphs.h), writing whose lines tell themselves apart, and
// where such a line is found in the pixels of a record. A drawing context
// stands around them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw/font.h"
#include "draw/font_tables.h"
#include "support/box_glyphs.h"
#include "support/draw_setup.h"

// Font 1 drawing boxes while it lives, with or without its glyph sheets, in
// the colour palette entry 241 has as it is made.
class cBoxMessageFont {
 public:
  explicit cBoxMessageFont(int nFontCache = 0) {
    const DDFONTDATA& d = g_FontSpec[1];
    g_Font[1].Create(d.szFace, d.nWidth, d.nHeight, d.nPitch, d.nLineHeight, d.nPalNum, nullptr,
                     d.nFrameThickness, d.nFrameColor, nullptr, nFontCache);
  }
  ~cBoxMessageFont() { g_Font[1].Release(); }
  cBoxMessageFont(const cBoxMessageFont&) = delete;
  cBoxMessageFont& operator=(const cBoxMessageFont&) = delete;

 private:
  boxglyphs::cUseGlyphs m_Glyphs;
};

// Writing whose lines tell themselves apart: line i is 1 + i % 23 copies
// of the character 0x40 + i % 16, whose box is 1 + i % 16 pixels high.
inline std::string NumberedLines(int nLines) {
  std::string str;
  for (int i = 0; i < nLines; ++i) {
    if (i) str += '\n';
    str.append(static_cast<size_t>(1 + i % 23), static_cast<char>(0x40 + i % 16));
  }
  return str;
}

// A 32-bit record's pixels as 0xRRGGBB, read once.
struct PIXELS {
  explicit PIXELS(DDSURFACEDATA* pSD)
      : v(cHeadlessDrawing::RgbPixels(pSD)), w(pSD->nWidth), h(pSD->nHeight) {}
  uint32_t At(int x, int y) const {
    return x < 0 || y < 0 || x >= w || y >= h || v.empty() ? 0xDEADBEEF
                                                           : v[size_t(y) * size_t(w) + size_t(x)];
  }
  std::vector<uint32_t> v;
  int w, h;
};

// Whether line i of that writing is drawn in dwInk with its first cell's
// corner at x, y: its first and last characters' boxes (8 wide, 2 in from
// their cells), and nothing past them.
inline bool LineShown(const PIXELS& px, uint32_t dwInk, int i, int x, int y) {
  const int n = 1 + i % 23, h = 1 + i % 16;
  auto Ink = [&](int x, int y) { return px.At(x, y) == dwInk; };
  const int xLast = x + (n - 1) * 16 + 2;
  return Ink(x + 2, y) && Ink(x + 2, y + h - 1) && (h == 16 || !Ink(x + 2, y + h)) &&
         Ink(xLast + 7, y + h - 1) && !Ink(xLast + 16, y);
}
