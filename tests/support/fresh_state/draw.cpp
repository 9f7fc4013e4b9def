// The drawing library: its device and screen records, the built-in
// surfaces and fonts, the batches, the fades under way, the font restore
// hooks and the tables start-up fills in.
#include <algorithm>
#include <iterator>

#include "draw/built_in_tables.h"
#include "draw/device_restore.h"
#include "draw/draw_context.h"
#include "draw/fades.h"
#include "draw/font.h"
#include "draw/font_tables.h"
#include "draw/scene_batch.h"
#include "draw/surface_data.h"
#include "draw/surfaces.h"
#include "support/between_tests.h"

namespace {

// The tables as the program's objects were built.
struct DRAWTABLES {
  DDFONTDATA aFontSpec[kFontCount];
  DDIMAGEDATA aImageTable[kBuiltInSurfaceCount];
};
DRAWTABLES g_StartDrawTables;

void TakeDraw() {
  std::copy(std::begin(g_FontSpec), std::end(g_FontSpec), g_StartDrawTables.aFontSpec);
  std::copy(std::begin(g_ImageTable), std::end(g_ImageTable), g_StartDrawTables.aImageTable);
}

void FreshDraw() {
  for (Font& font : g_Font) font.Release();
  for (DDSURFACEDATA& sd : g_NumberSheet) DDReleaseSurface(&sd);
  DDReleaseAll();
  for (DDSURFACEDATA* lpSD : {&PrimarySD, &BackBuffer, &VirBackBuffer, &WorkSD, &SystemWorkSD})
    DDZeroSurface(lpSD);
  SpriteBatch = DDSPRITEBATCH{};
  FillBatch = DDFILLBATCH{};
  g_DD = DDCONTEXT{};
  DDForgetFades();
  DDSetFontRestore({});
  std::copy(std::begin(g_StartDrawTables.aFontSpec), std::end(g_StartDrawTables.aFontSpec),
            g_FontSpec);
  std::copy(std::begin(g_StartDrawTables.aImageTable), std::end(g_StartDrawTables.aImageTable),
            g_ImageTable);
}

const cFreshStateStep kFreshDraw(3, &FreshDraw, &TakeDraw);

}  // namespace
