// The common palette, and the stage palette definitions inherit from.
#include "palette/common_palette.h"
#include "palette/palette_lists.h"
#include "support/between_tests.h"

namespace {

// The stage's file installs the played stage's lists as it is built.
PALETTELISTS g_StartStagePalette;

void TakePalette() { g_StartStagePalette = GetStagePalette(); }

void FreshPalette() {
  CommonPalette = cCommonPalette();
  SetStagePalette(g_StartStagePalette);
}

const cFreshStateStep kFreshPalette(5, &FreshPalette, &TakePalette);

}  // namespace
