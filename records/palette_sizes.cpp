// The installed measure of the palette lists.
#include "records/palette_sizes.h"

#include <atomic>

namespace {
std::atomic<PALETTESIZEPROC> g_pfnPaletteSize{nullptr};
}

void SetPaletteSizeProc(PALETTESIZEPROC pfnSize) { g_pfnPaletteSize = pfnSize; }

PALETTESIZEPROC GetPaletteSizeProc() { return g_pfnPaletteSize.load(); }

uint32_t GetPaletteListSize(int nSource, ePaletteKind eKind) {
  // The measure is loaded once, so the pointer tested for null is the one called, even if another
  // thread installs a new measure in between.
  PALETTESIZEPROC pfn = g_pfnPaletteSize.load();
  return pfn ? pfn(nSource, eKind) : 0;
}
