// The project's records a test changes are put back before the next test,
// and what the program's objects install as they are built stays: the
// played stage's palette lists and the palette's measure of them.
#include "support/between_tests.h"

#include <gtest/gtest.h>

#include "files/stage_data.h"
#include "files/system_data.h"
#include "palette/palette_entry.h"
#include "palette/palette_lists.h"
#include "records/palette_sizes.h"

TEST(FreshState, RecordsStartOverAndWhatTheProgramInstalledStays) {
  const PALETTELISTS installed = GetStagePalette();
  ASSERT_EQ(installed.pCharas, &g_Stage.m_vecPalCharas);
  const PALETTESIZEPROC pfnMeasure = GetPaletteSizeProc();
  ASSERT_NE(pfnMeasure, nullptr);
  const int32_t bRecord = cSystemData().m_bReplayRecord;
  g_SystemData.m_bReplayRecord = !bRecord;
  g_Stage.m_strName = "left behind";
  const size_t nCharas = cStageData().m_vecPalCharas.size();
  g_Stage.m_vecPalCharas.resize(nCharas + 3);
  SetStagePalette(PALETTELISTS{});
  SetPaletteSizeProc(nullptr);

  PutFreshState();

  EXPECT_EQ(g_SystemData.m_bReplayRecord, bRecord);
  EXPECT_EQ(g_Stage.m_strName, "");
  EXPECT_EQ(GetStagePalette().pCharas, installed.pCharas);
  EXPECT_EQ(GetPaletteSizeProc(), pfnMeasure);
  EXPECT_EQ(GetPaletteListSize(INHERIT_STAGE, PALETTE_CHARA), nCharas);
}
