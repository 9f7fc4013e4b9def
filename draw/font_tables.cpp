// The program's fonts and digit sheets.
#include "draw/font_tables.h"

#include <cstring>

#include "base/global_order.h"
#include "draw/blit.h"
#include "draw/device_restore.h"
#include "draw/surfaces.h"

GLOBAL_OBJECT(GLOBAL_FONTS) Font g_Font[kFontCount];
GLOBAL_OBJECT(GLOBAL_NUMBER_SHEETS) DDSURFACEDATA g_NumberSheet[kFontCount];

namespace {

// Each font's cell is square: the cell size is both the pitch and the line height, and width 0
// keeps the face's own width. For example, FontSpec(16, 16, 2) gives 16-pixel characters in 16 ×
// 16 cells, with the font cache following the System.ini drawing-mode setting.
DDFONTDATA FontSpec(int nHeight, int nCell, int nFontCache) {
  DDFONTDATA d;
  // Start-up puts the face the game chose in its place.
  std::strcpy(d.szFace, "ＭＳ ゴシック");
  d.nWidth = 0;
  d.nHeight = nHeight;
  d.nPitch = nCell;
  d.nLineHeight = nCell;
  d.nPalNum = 241;
  d.nWindowSheet = 45;  // bmp\Window.bmp
  d.nFrameThickness = 1;
  d.nFrameColor = 240;
  d.nSymbolSheet = 50;  // bmp\Symbol.bmp
  d.nFontCache = nFontCache;
  return d;
}

// Only the colour key is switched on; memory and sharing keep their defaults.
constexpr DDIMAGEDATA NumberSheetImage() {
  DDIMAGEDATA d;
  d.bColorKey = 1;
  return d;
}

}  // namespace

GLOBAL_OBJECT(GLOBAL_FONT_SPECS)
DDFONTDATA g_FontSpec[kFontCount] = {FontSpec(9, 10, 2), FontSpec(16, 16, 2), FontSpec(30, 32, 0)};
GLOBAL_OBJECT(GLOBAL_NUMBER_IMAGES)
const DDIMAGEDATA g_NumberSheetImage[kFontCount] = {NumberSheetImage(), NumberSheetImage(),
                                                    NumberSheetImage()};

int DDCreateNumberSheets(DDSURFACEDATA* lpSheets, const DDIMAGEDATA* lpImages, int nCount,
                         Font* lpFonts, DDFONTDATA* lpSpecs) {
  for (int i = 0; i < nCount; ++i) {
    const DDIMAGEDATA& img = lpImages[i];
    // The sheet is ten cells wide and one cell high. For font 1 (pitch 16) that is 160 × 16.
    DDCreateSurface(&lpSheets[i], lpSpecs[i].nPitch * 10, lpSpecs[i].nLineHeight, img.bColorKey,
                    img.nMemory, img.nMemoryType, img.bShare, 0);
    DDRenderNumberSheet(&lpSheets[i], &lpFonts[i]);
  }
  // This always returns 1.
  return 1;
}

void DDRenderNumberSheet(DDSURFACEDATA* lpSheet, Font* lpFont) {
  if (!lpSheet || !lpFont) return;
  // The fill clears the sheet first, so nothing drawn earlier stays under the digits when the
  // sheet is drawn again after a restore.
  DDFillRect(lpSheet, 0, 0, lpSheet->nWidth, lpSheet->nHeight, 0);
  lpFont->DrawText(lpSheet, 0, 0, "0123456789");
}

void DDInstallFontRestore() {
  DDFONTRESTORE hooks;
  hooks.pfnRestore = [] {
    // Every font in g_FontList renders its glyph sheets again.
    for (Font* pFont : g_FontList) pFont->Restore();
  };
  hooks.pfnRenderNumberSheet = [](DDSURFACEDATA* lpSheet, int nFont) {
    // Font numbers outside 0 to kFontCount - 1 are ignored.
    if (nFont >= 0 && nFont < kFontCount) DDRenderNumberSheet(lpSheet, &g_Font[nFont]);
  };
  DDSetFontRestore(hooks);
}
