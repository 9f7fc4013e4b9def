// The boot settings (user_data\Boot.dat): the drawing mode the player chose
// in the start dialog and whether to ask again at the next start.
#pragma once

#include <cstdint>

#include "records/record.h"

constexpr int32_t BOOT_DRAW_DIRECT3D = 1;
constexpr int32_t BOOT_DRAW_DIRECTDRAW = 0;

class cBootData : public cRecord {
 public:
  // Kept as the file holds them, whatever the values: start-up takes
  // Direct3D for 1 alone and shows the dialog for 0 alone.
  int32_t m_nDrawMode = BOOT_DRAW_DIRECT3D;
  int32_t m_bNoAsk = 0;  // not 0: start without the start dialog

  cBootData();
  void RegisterFields(int32_t nVersion) override;
};

extern cBootData g_BootData;

// Start-up: user_data\Boot.dat over the defaults. A missing, short, damaged
// or too new file leaves the record as it was, without a box; one that is
// there is set aside and the report log says so.
void LoadBootDataAtStart();
