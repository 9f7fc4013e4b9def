// The stage's box sizes (the player's and the characters' sizes, body,
// shot and pick boxes, the items' and the shots' hit sizes) at the ends of
// their range: every size the arithmetic holds is played as stored; one it
// would not hold is brought into range as the stage is set up, and the
// report log says so once for the stage file, not again at its restarts;
// play goes on, and never ends on a checked access.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "base/logs.h"
#include "flow/ed_shot.h"
#include "stage/objects/box_sizes.h"
#include "stage/play_fixture.h"

namespace {

class BoxSizes : public cPlayFixture {
 protected:
  // A stage with the player, walking and flying characters of every block
  // hit range, an item, a turret firing at the player and a character that
  // falls out of the stage through a gap in the floor: every box is set
  // up, tested against the others and against the blocks, at the stage's
  // edges too. Every character, the player and the item are giants of
  // cGiant.
  static void BoxStage(uint8_t cGiant) {
    MakeStage(20, 15, 1);
    Floor(14, 0, 16);
    Player(3, 13);
    Chara(18, 12);
    Chara(0, 0).m_cFlying = 1;
    for (uint8_t cRange = 0; cRange < 4; ++cRange) {
      cEdChara& walker = Chara(static_cast<int16_t>(5 + cRange), 13);
      walker.m_cBlockHitRange = cRange;
      cEdChara& flyer = Chara(static_cast<int16_t>(10 + cRange), 10);
      flyer.m_cBlockHitRange = cRange;
      flyer.m_cFlying = 1;
    }
    Item(4, 13);
    cEdChara& turret = Chara(16, 13);
    cFlowCmd shot = Command(CMD_SHOT, {});
    shot.m_pShot = std::make_unique<cEdShot>();
    shot.m_pShot->m_sSpeed = 20;
    turret.m_vecFlows.push_back(cFlow{});
    turret.m_vecFlows.back().m_vecCmds.push_back(std::move(shot));
    for (cEdChara& chara : g_Stage.m_vecCharas) chara.m_cGiant = cGiant;
    for (cEdItem& item : g_Stage.m_vecItems) item.m_cGiant = cGiant;
  }
};

// Each size in turn, with every object at its own size and as a giant of
// 10 (on a stage of one screen a giant is often taller than the stage, and
// its block tests reach far past the grid).
TEST_F(BoxSizes, SizesThatCannotBePlayedAreFittedAndPlayGoesOn) {
  const int32_t kSizes[] = {INT32_MIN,        -1, 0,   INT32_MAX, kMostBoxSize,
                            kMostBoxSize + 1, 64, 320, 420,       100000};
  for (const BOXSIZEFIELD& field : BoxSizeFields()) {
    for (int32_t nSize : kSizes) {
      for (uint8_t cGiant : {1, 10}) {
        SCOPED_TRACE(std::string(field.szName) + " " + std::to_string(nSize) + " x" +
                     std::to_string(cGiant));
        ASSERT_EQ(ReportInit((m_Dir / "Report_Game.txt").c_str()), 1);
        BoxStage(cGiant);
        g_Stage.*field.pnSize = nSize;
        StartPlaying();
        Frames(30);
        EXPECT_EQ(Scene().m_nPhase, PLAYPHASE_PLAY);
        EXPECT_EQ(TakeCloses(), 0);
        EXPECT_FALSE(HasRunFailed());
        ResetRunFailure();
        FlushReportRepeats();
        const std::string strLog = m_Dir.Read("Report_Game.txt");
        EXPECT_EQ(strLog.find("err "), std::string::npos) << strLog;
        const bool bFits = nSize >= 0 && nSize <= kMostBoxSize;
        const std::string strLine =
            std::string(field.szName) + " of " + std::to_string(nSize) + " pixels";
        EXPECT_EQ(strLog.find(strLine) != std::string::npos, !bFits) << strLog;
        // The play takes the fitted size; the stage as loaded keeps its own.
        EXPECT_EQ(State().Stage().*field.pnSize, std::clamp(nSize, 0, kMostBoxSize));
        EXPECT_EQ(g_StageCopy.*field.pnSize, nSize);
        delete m_pScene;
        m_pScene = nullptr;
      }
    }
  }
}

// A stage whose every size is out of range, whose player falls out of it
// and starts again and again: the 28 lines are written at its first set-up
// alone, and every set-up plays the same fitted sizes.
TEST_F(BoxSizes, AStageFileTellsItsSizesOnceHoweverOftenItStartsAgain) {
  MakeStage(20, 15, 1);
  Player(3, 0);
  g_PlayData.m_nLifeCount = kUnlimitedLives;
  for (const BOXSIZEFIELD& field : BoxSizeFields())
    g_Stage.*field.pnSize = field.pnSize == &cStageData::m_nPlayerH ? INT32_MAX : -5;
  StartPlaying();
  int nStarts = 1;
  int32_t nLastFrames = 0;
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    if (State().Clock().m_nFrames < nLastFrames) {
      ++nStarts;
      EXPECT_EQ(State().Stage().m_nPlayerH, kMostBoxSize);
      EXPECT_EQ(State().Stage().m_nItemW, 0);
    }
    nLastFrames = State().Clock().m_nFrames;
  }
  EXPECT_GE(nStarts, 4);
  EXPECT_FALSE(HasRunFailed());
  FlushReportRepeats();
  const std::string strLog = m_Dir.Read("Report_Game.txt");
  size_t nLines = 0;
  for (size_t at = strLog.find("cannot be played"); at != std::string::npos;
       at = strLog.find("cannot be played", at + 1))
    ++nLines;
  EXPECT_EQ(nLines, BoxSizeFields().size()) << strLog;
  EXPECT_NE(strLog.find("the player's height of 2147483647 pixels cannot be played; it is played "
                        "as 4194304"),
            std::string::npos)
      << strLog;
}

}  // namespace
