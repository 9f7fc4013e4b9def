// The boot settings record.
#include "app/boot_data.h"

#include "base/paths.h"

cBootData g_BootData;

cBootData::cBootData() {
  Clear();
  // Set after Clear(), so these values, not whatever Clear leaves, are what the record holds
  // before Boot.dat is read.
  m_nDrawMode = BOOT_DRAW_DIRECT3D;
  m_bNoAsk = 0;
}

void cBootData::RegisterFields(int32_t) {
  ClearFields();
  AddDword(&m_nDrawMode, 1);
  AddDword(&m_bNoAsk, 1);
}

void LoadBootDataAtStart() { LoadPlayerFile(g_BootData, g_Paths[PATH_BOOT_DAT]); }
