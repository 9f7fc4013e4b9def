// The bundled game played from its title by key scripts, as a player would:
// a new story walked a step on the world map and saved in a slot, the
// program started again, the story continued from that slot and saved
// again in the next one, which holds the place it was continued from; and a
// new story played through every stage to its end, with exact timing and
// with a person's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/options.h"
#include "files/play_data.h"
#include "scenes/ranking.h"
#include "support/default_game.h"
#include "support/default_game_keys.h"
#include "support/keyed_run.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

namespace {

// A key pressed at a frame and let go two frames later.
std::string TapLong(int nFrame, const char* szKey) {
  return std::to_string(nFrame) + " +" + szKey + "\n" + std::to_string(nFrame + 2) + " -" + szKey +
         "\n";
}

// The world-map menu opened at frame f, its save entry chosen, the slot
// row moved down by nDown and the save question answered yes.
std::string SaveFromMap(int f, int nDown) {
  std::string str = TapLong(f, "X") + TapLong(f + 60, "Z");
  for (int i = 0; i < nDown; ++i) str += TapLong(f + 90 + 4 * i, "Down");
  return str + TapLong(f + 110, "Z") + TapLong(f + 130, "Up") + TapLong(f + 140, "Z");
}

class StoryRun : public ::testing::Test {
 protected:
  StoryRun() { CopyDefaultGame(m_Project.Path()); }
  cProcessResult Play(const std::string& strKeys, int nFrames, const std::string& strShot = "") {
    return RunWithKeys(m_Project.Path(), m_Runtime.Path(), strKeys, nFrames, strShot);
  }
  cPlayData Slot(const char* szFile) {
    cCurrentFolder in(m_Project.Path());
    cPlayData play;
    EXPECT_EQ(LoadPlayRecordFile(play, szFile), 1) << szFile;
    return play;
  }

  cTempFolder m_Project;
  cTempFolder m_Runtime;
};

TEST_F(StoryRun, ASavedStoryContinuesAfterARestart) {
  // A new game, one step right on the road, saved in the first slot.
  cProcessResult r = Play(TapLong(60, "Z") + TapLong(150, "Right") + SaveFromMap(180, 0), 420);
  ASSERT_TRUE(r.bExited);
  ASSERT_EQ(r.nExitCode, 0) << r.strErr;
  const cPlayData first = Slot("user_data\\story\\Story01.dat");
  EXPECT_EQ(first.m_nMapX, 10);
  EXPECT_EQ(first.m_nMapY, 7);

  // Started again: continue, the first slot, and at once saved in the
  // second.
  r = Play(TapLong(60, "Down") + TapLong(70, "Z") + TapLong(100, "Z") + SaveFromMap(200, 1), 420);
  ASSERT_TRUE(r.bExited);
  ASSERT_EQ(r.nExitCode, 0) << r.strErr;
  const cPlayData second = Slot("user_data\\story\\Story02.dat");
  EXPECT_EQ(second.m_nMapX, 10);
  EXPECT_EQ(second.m_nMapY, 7);
  EXPECT_EQ(second.m_nLastSlot, 1);
  EXPECT_EQ(second.m_nLifeCount, first.m_nLifeCount);
  EXPECT_EQ(second.m_nLives, first.m_nLives);
}

// From the world-map point the hero stands on, Right held from frame f
// until the next stage nSteps cells along the road bars the way and asks
// whether to play it; its question opens with the cursor on "not now", so
// up, then the choice. The frame of the choice, which starts the stage.
int WalkToStage(cKeyScript& keys, int f, int nSteps) {
  const int nLetGo = f + 20 * nSteps + 40;
  keys.Hold(f, nLetGo, "Right");
  keys.Tap(nLetGo + 25, "Up");
  keys.Tap(nLetGo + 50, "Z");
  return nLetGo + 50;
}

// Button 1 on a cleared stage's results: with the options set to enter them
// by themselves, the results go into the stage's ranking and its table
// shows until button 1 again; then the story goes on. The frame the table
// closes.
int EnterResults(cKeyScript& keys, int f) {
  keys.Tap(f, "Z");
  keys.Tap(f + 40, "Z");
  return f + 40;
}

// A new story from the title to its end: every stage reached on the world
// map, played and its results entered. The frame by which the fort, the
// last stage, has ended the story on the title again.
int StoryKeys(cKeyScript& keys) {
  keys.Tap(90, "Z");                  // the title's new game
  int f = WalkToStage(keys, 160, 3);  // three steps to the meadow
  f = EnterResults(keys, defaultgame::PlayMeadow(keys, f));
  f = WalkToStage(keys, f + 80, 4);  // back on the map: four steps to the cave
  f = EnterResults(keys, defaultgame::PlayCave(keys, f));
  f = WalkToStage(keys, f + 80, 4);  // and four to the fort, the last stage
  f = EnterResults(keys, defaultgame::PlayFort(keys, f));
  return f + 150;
}

// The options enter each cleared stage's results under their own name,
// so every clear leaves its ranking file behind.
void EnterResultsByThemselves(const std::string& strProject) {
  std::filesystem::create_directories(std::filesystem::path(strProject) / "user_data");
  cCurrentFolder in(strProject);
  cOptionData options;
  options.m_nRankMode = 3;
  options.m_strName = "HRO";
  ASSERT_EQ(options.Save("user_data\\Option.dat"), 1);
}

// What a stage's story ranking holds: its first score, and whether a clear
// time came with it and no second result.
struct CLEARED {
  bool bValid = false;
  std::string strName;
  int32_t nScore = 0;
  bool bTimed = false;
  bool bOnlyOne = false;
};

CLEARED ClearOf(const std::string& strProject, const char* szStage) {
  cCurrentFolder in(strProject);
  cRanking ranking;
  CLEARED c;
  if (LoadRanking(ranking, PLAYMODE_STORY, szStage, 0, 0, 0) != 1) return c;
  const cRankData& score = ranking.m_vTables.At(0).m_vRows.At(0);
  const cRankData& time = ranking.m_vTables.At(kRankingTimeTable).m_vRows.At(0);
  c.bValid = score.m_bValid;
  c.strName = score.m_strName;
  c.nScore = score.m_nValue;
  c.bTimed = time.m_bValid && time.m_nValue > 0;
  c.bOnlyOne = !ranking.m_vTables.At(0).m_vRows.At(1).m_bValid;
  return c;
}

TEST_F(StoryRun, ANewStoryIsPlayedThroughEveryStageToItsEnd) {
  ASSERT_NO_FATAL_FAILURE(EnterResultsByThemselves(m_Project.Path()));
  // Without the frame-rate box, whose figures follow the machine's load,
  // the last picture can be held against another run's.
  SetDrawingMode(m_Project.Path(), true);
  cKeyScript keys;
  const int nEnd = StoryKeys(keys);
  // The fort ends the story: the title again, its cursor on new game.
  const cProcessResult r = Play(keys.Text(), nEnd, m_Runtime / "end.png");
  ASSERT_TRUE(r.bExited);
  ASSERT_EQ(r.nExitCode, 0) << r.strErr;
  EXPECT_EQ(m_Project.Read("Report_Game.txt").find("err V["), std::string::npos);

  // Each stage's ranking holds the one clear: its score (the fort's with the
  // guard's 100 beside its three coins) and a clear time.
  struct Want {
    const char* szStage;  // the stage's base name, as its ranking file is named
    int32_t nScore;
  };
  for (const Want& want : {Want{"meadow.", 30}, Want{"cave.", 0}, Want{"fort.", 130}}) {
    const CLEARED got = ClearOf(m_Project.Path(), want.szStage);
    EXPECT_TRUE(got.bValid) << want.szStage;
    EXPECT_EQ(got.strName, "HRO") << want.szStage;
    EXPECT_EQ(got.nScore, want.nScore) << want.szStage;
    EXPECT_TRUE(got.bOnlyOne) << want.szStage;
    EXPECT_TRUE(got.bTimed) << want.szStage;
  }

  // The last picture is the title as a new start shows it.
  ASSERT_EQ(Play("", 200, m_Runtime / "title.png").nExitCode, 0);
  EXPECT_EQ(ReadTestFile(m_Runtime / "end.png"), ReadTestFile(m_Runtime / "title.png"));
}

// The same story played with a person's timing: every press and release of
// its keys comes up to six frames early or late, each by its own amount. The
// game leaves room for that everywhere (a lift that waits, a guard that
// comes again), so every stage is still cleared. Each seed is one fixed
// person.
class StoryByHand : public StoryRun, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(StoryByHand, ClearsEveryStageWithTimingThatIsNeverExact) {
  ASSERT_NO_FATAL_FAILURE(EnterResultsByThemselves(m_Project.Path()));
  cKeyScript keys;
  const int nEnd = StoryKeys(keys);
  const cProcessResult r = Play(keys.Jittered(GetParam(), 6).Text(), nEnd);
  ASSERT_TRUE(r.bExited);
  ASSERT_EQ(r.nExitCode, 0) << r.strErr;
  for (const char* szStage : {"meadow.", "cave.", "fort."})
    EXPECT_TRUE(ClearOf(m_Project.Path(), szStage).bValid) << szStage << " not cleared";
}

INSTANTIATE_TEST_SUITE_P(Seeds, StoryByHand, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

}  // namespace
