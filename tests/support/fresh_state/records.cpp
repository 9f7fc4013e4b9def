// The record framework: the versions of the file being read and of the
// data, and the hooks the floors above install.
#include "records/database_refs.h"
#include "records/palette_sizes.h"
#include "records/record.h"
#include "support/between_tests.h"

namespace {

// The palette installs its measure as it is built.
PALETTESIZEPROC g_pfnStartPaletteSize = nullptr;

void TakeRecords() { g_pfnStartPaletteSize = GetPaletteSizeProc(); }

void FreshRecords() {
  nDataVersion = kCurrentDataVersion;
  nFileVersion = 0;
  bFileTooNew = 0;
  bStripCR = 1;
  wDiscardField = 0;
  nDiscardField = 0;
  SetDbRefSource(nullptr);
  SetPaletteSizeProc(g_pfnStartPaletteSize);
}

const cFreshStateStep kFreshRecords(3, &FreshRecords, &TakeRecords);

}  // namespace
