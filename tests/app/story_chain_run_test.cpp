// The built program plays a story stage of two parts from the world map: the
// first part's clear names the second, which is played before the story
// goes back to the map with the stage cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/play_data.h"
#include "files/stage_data.h"
#include "flow/flow.h"
#include "support/default_game_keys.h"
#include "support/keyed_run.h"
#include "support/menu_project.h"
#include "support/run_process.h"
#include "support/temp_folder.h"

namespace {

cFlowCmd StoryCommand(uint8_t cKind, std::vector<int32_t> params, const std::string& strText = "") {
  cFlowCmd cmd;
  cmd.m_cKind = cKind;
  cmd.m_vecParams.assign(params.begin(), params.end());
  cmd.m_strText = strText;
  return cmd;
}

// The demo stage with a player whose first step runs the commands, and an
// end that goes on by itself.
void WritePart(const char* szFile, std::vector<cFlowCmd> cmds) {
  cStageData stage;
  ASSERT_TRUE(stage.Load("data\\stg4\\demo.stg4_783"));
  stage.m_bNoResult = 1;
  stage.m_bStartCaption = stage.m_bStartCaption2 = stage.m_bClearCaption = 0;
  cFlow flow;
  for (cFlowCmd& cmd : cmds) flow.m_vecCmds.push_back(std::move(cmd));
  for (cEdChara& chara : stage.m_vecCharas)
    if (chara.m_cOperator == 0) chara.m_vecFlows.push_back(flow);
  ASSERT_TRUE(stage.Save(szFile));
}

constexpr uint8_t kCmdStageClear = 17;
constexpr uint8_t kCmdCode = 37;

TEST(StoryChainRun, AStageClearedOnToItsSecondPartPlaysItThenTheMapShowsItCleared) {
  cTempFolder project;
  cTempFolder runtime;
  menutest::WriteMenuProject(project.Path(), false);
  {
    cCurrentFolder in(project.Path());
    // Stage B of the map: its first part names part 2, which marks common
    // variable 5 and ends the chain.
    WritePart("data\\stg4\\w2.stg4_783",
              {StoryCommand(kCmdStageClear, {1, 2, 0, 0, 0, 0, 0, 0, 0})});
    WritePart("data\\stg4\\w2-2.stg4_783",
              {StoryCommand(kCmdCode, {}, "C5 = 7"),
               StoryCommand(kCmdStageClear, {3, 0, 0, 0, 0, 0, 0, 0, 0})});
    // The saved story stands on stage B, which must be played, and saves
    // itself in its slot whenever the map is reached from a stage.
    cPlayData slot;
    ASSERT_EQ(LoadPlayRecordFile(slot, "user_data\\story\\Story02.dat"), 1);
    slot.m_nMapX = 9;
    slot.m_bAutoSave = 1;
    ASSERT_TRUE(slot.Save("user_data\\story\\Story02.dat"));
  }
  // Continue, the second slot: the map fades in and enters stage B at once.
  cKeyScript keys;
  keys.Tap(40, "Down");
  keys.Tap(44, "Z");
  keys.Tap(55, "Down");
  keys.Tap(60, "Z");
  const cProcessResult r = RunWithKeys(project.Path(), runtime.Path(), keys.Text(), 900);
  ASSERT_TRUE(r.bExited);
  ASSERT_EQ(r.nExitCode, 0) << r.strErr;
  EXPECT_EQ(project.Read("Report_Game.txt").find("err V["), std::string::npos);

  // The slot was saved as the map came back after the stage.
  cCurrentFolder in(project.Path());
  cPlayData saved;
  ASSERT_EQ(LoadPlayRecordFile(saved, "user_data\\story\\Story02.dat"), 1);
  EXPECT_EQ(saved.m_vVars.At(5), 7) << "the second part was not played";
  EXPECT_EQ(saved.m_vCleared.At(2), 1);
}

}  // namespace
