// Choosing the 8-bit colour table variant.
#include "draw/hbt_colours.h"

#include <string>

#include "base/logs.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/unread_files.h"
#include "draw/blend_table.h"
#include "draw/built_in_tables.h"
#include "draw/colour_key.h"
#include "draw/draw_context.h"
#include "draw/fades.h"

bool LoadHbtPalette(int n) {
  // Outside 8-bit DirectDraw there is no colour table to change, so this reports success.
  if (g_DD.lpDTCon || !g_DD.lpDDCon || g_DD.nBpp != 8) return true;
  std::string strFile;
  // For example, n = 3 gives "bmp\hbt\hbt03.dat".
  FormatString(strFile, "bmp\\hbt\\hbt%02d.dat", n);
  if (!DDLoadBlendTable(g_DD.BlendTable, strFile.c_str())) {
    ErrorBoxNeededFile(strFile, "%s の読み込みに失敗！", strFile.c_str());
    return false;
  }
  // The colour table is read again from the first image, so the layout depends on n alone and not
  // on the variant shown before.
  if (!DDLoadPaletteFromFile(g_DD.ProgramPalette, g_ImageTable[0].szFileName, bWindowed)) {
    DebugLog("DDLoadPaletteFromFile失敗");
    NoteNeededFileFailed(g_ImageTable[0].szFileName, "");
    return false;
  }
  // Numbers 0 to 11 cycle entries 16 to 207 by 16 × n; for n = 2 that is 32 entries, two blocks.
  if (n >= 0 && n < kHbtBlocks)
    DDCyclePalette(g_DD.ProgramPalette, kHbtFirstEntry,
                   kHbtFirstEntry + kHbtBlocks * kHbtBlockSize - 1, kHbtBlockSize * n, 1,
                   g_DD.ProgramPalette);
  else
    RecolourHbtBlocks(g_DD.ProgramPalette.data(), n);
  // The shown table takes the new variant, and all 256 entries go to the colour-table object.
  g_DD.DisplayPalette = g_DD.ProgramPalette;
  if (g_DD.lpDDPalette) g_DD.lpDDPalette->SetEntries(0, 256, g_DD.DisplayPalette.data());
  return true;
}
