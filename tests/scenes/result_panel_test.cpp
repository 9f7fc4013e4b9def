// The stage-end result panel: which results it shows, its box from the
// widest caption and value, a mark for each result that entered its table;
// and the time text of clear times.
#include "scenes/result_panel.h"

#include <gtest/gtest.h>

#include "base/program_state.h"
#include "files/play_data.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "scenes/scene_manager.h"
#include "tests/scenes/panel_drawing.h"

namespace {

TEST(ResultPanel, TimeText) {
  const struct {
    int32_t t;
    const char* sz;
  } cases[] = {{6543, "01:05.43"},    {0, "00:00.00"},
               {599999, "99:59.99"},  {1234567, "205:45.67"},
               {-5, "00:00.-05"},     {-6543, "-01:-05.-43"},
               {-6500, "-01:-05.00"}, {INT32_MIN, "-357913:-56.-48"}};
  for (const auto& c : cases) {
    std::string str;
    TimeToStr(str, c.t);
    EXPECT_EQ(str, c.sz) << c.t;
  }
}

// The play and the stage whose results are shown start new and are left so.
class ResultPanelDrawing : public cPanelDrawing {
 protected:
  void SetUp() override {
    cPanelDrawing::SetUp();
    g_PlayData.Reset();
    g_Stage.Reset();
  }
  void TearDown() override {
    cPanelDrawing::TearDown();
    g_PlayData.Reset();
    g_Stage.Reset();
    bCommandLineStage = 0;
  }
};

TEST_F(ResultPanelDrawing, ShowsWhatTheStageAndThePlayRankAndMarksWhatEntered) {
  // The stage offers the score and the clear time; free play ranks the
  // score, the clear time and the HP.
  g_Stage.m_vRanking.assign(kStageRankingCount, 0);
  g_Stage.m_vRanking[0] = g_Stage.m_vRanking[2] = 1;
  g_SceneManager.m_nSubMode = 2;
  auto& criteria = g_SystemData.m_vModeRanking.At(2).m_vCriteria;
  criteria.assign(5, 0);
  criteria[0] = criteria[2] = criteria[3] = 1;
  g_SystemData.m_vTexts.At(5) = "SC";
  g_SystemData.m_vTexts.At(7) = "TIME";
  g_PlayData.m_nTotalScore = 12345;
  g_PlayData.m_nPlayTimeSum = 6543;
  const cSafeVector<int32_t> positions{-1, 3, -1, -1, 0};
  DrawResult(&BackBuffer, 100, 200, positions);
  // Captions of 4 cells at most, values of 8 (the time text): 15 cells,
  // two lines.
  EXPECT_EQ(At(99, 210), kPanelFrame);
  EXPECT_EQ(At(100 + 240, 210), kPanelFrame);
  EXPECT_EQ(At(100 + 241, 210), kPanelBack);
  EXPECT_EQ(At(150, 232), kPanelFrame);
  EXPECT_EQ(At(150, 233), kPanelBack);
  // The values start after the captions and a gap of a cell.
  EXPECT_TRUE(InkIn(100 + 96, 200, 16));
  EXPECT_FALSE(InkIn(100 + 80, 200, 16));
  EXPECT_TRUE(InkIn(100 + 96 + 7 * 16, 216, 16)) << "eight characters of time";
  // Two results entered: two marks down the left edge.
  EXPECT_EQ(At(100, 200), kPanelMark);
  EXPECT_EQ(At(115, 231), kPanelMark);
  EXPECT_NE(At(100, 232), kPanelMark);
}

TEST_F(ResultPanelDrawing, NothingWhenNoResultIsShown) {
  g_Stage.m_vRanking.assign(kStageRankingCount, 0);
  bCommandLineStage = 1;
  const cSafeVector<int32_t> positions{0, 0, 0, 0, 0};
  DrawResult(&BackBuffer, 100, 200, positions);
  EXPECT_EQ(At(99, 210), kPanelBack);
  EXPECT_EQ(At(100, 200), kPanelBack);
}

}  // namespace
