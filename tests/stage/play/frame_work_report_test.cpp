// A list whose loops nest to a great many instant commands runs whole each
// time it is entered: a frame that so runs a second or more is named in the
// report log, once a stage, with the list that did most of its work; a
// frame in its time, or one that took its time for anything but its lists'
// commands, writes nothing. The clock is the test clock, made to pass as
// the frame runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "stage/far_past_lines.h"
#include "stage/objects/game_obj.h"
#include "stage/play_fixture.h"

namespace {

class FrameWorkReport : public cPlayFixture {
 protected:
  void SetUp() override {
    cPlayFixture::SetUp();
    Floor(14);
    Player(3, 13);
  }
  // The nesting: a loop of nOuter around a loop of 1000 around one
  // instant command (a sound that plays nothing), in the numbering of
  // cCmdSet (0 flows, 1 items).
  static std::vector<cFlowCmd> Nest(int32_t nOuter, uint8_t cCmdSet) {
    std::vector<cFlowCmd> cmds = {Command(CMD_LOOP, {nOuter, 2}), Command(CMD_LOOP, {1000, 1}),
                                  Command(CMD_SOUND, {0}, 1)};
    for (cFlowCmd& cmd : cmds) {
      cmd.m_cCmdSet = cCmdSet;
      if (cCmdSet) cmd.m_cKind = ItemCmdKind(static_cast<eCmdKind>(cmd.m_cKind));
    }
    return cmds;
  }
  // A character "hog" whose first flow starts its second, a flow of the
  // stage's start of nOuter x 1000 commands, at every step.
  static void Hog(int32_t nOuter) {
    cEdChara& hog = Chara(8, 13);
    hog.m_strName = "hog";
    cFlow caller;
    caller.m_vecCmds.push_back(Command(CMD_FLOW_OP, {0, 2, 1, 0}));
    cFlow called;
    called.m_cTrigger = 21;
    called.m_cId = 1;
    for (cFlowCmd& cmd : Nest(nOuter, 0)) called.m_vecCmds.push_back(std::move(cmd));
    hog.m_vecFlows.push_back(std::move(caller));
    hog.m_vecFlows.push_back(std::move(called));
  }
  // An item "gem" under the player whose list is nOuter x 1000 commands.
  static void Gem(int32_t nOuter) {
    cEdItem& gem = Item(3, 13);
    gem.m_strName = "gem";
    for (cFlowCmd& cmd : Nest(nOuter, 1)) gem.m_vecCmds.push_back(std::move(cmd));
  }
  std::vector<std::string> Lines() { return FarPastLines(m_Dir.Read("Report_Game.txt")); }
};

TEST_F(FrameWorkReport, AFrameThatRunsASecondNamesTheListThatDidItsWork) {
  const struct {
    const char* szName;
    std::function<void()> fnStage;
    const char* szSlow;   // the object whose flow step takes a second; null: none
    const char* szNamed;  // in the one line; null: no line
  } cases[] = {
      {"a subroutine at every step", [] { Hog(200); }, "hog",
       "flow 2 of the character \"hog\" ran 200000 commands in it, of the "},
      {"an item at its pickup", [] { Gem(200); }, "player",
       "the commands of the item \"gem\" ran 200000 commands in it, of the "},
      {"the subroutine in its time", [] { Hog(200); }, nullptr, nullptr},
      // Its 50,000 commands a frame, frame after frame, are no great work.
      {"a second a frame, and a small subroutine", [] { Hog(50); }, "hog", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    MakeStage(20, 15, 1);
    Floor(14);
    Player(3, 13);
    c.fnStage();
    ReportInit((m_Dir / "Report_Game.txt").c_str());
    const std::string strSlow = c.szSlow ? c.szSlow : "";
    m_Probe.m_fnFlows = [&strSlow](cGameObj& obj) {
      if (obj.m_Def.m_strName == strSlow) plat::AdvanceTestClock(1000);
    };
    StartPlaying();
    Frames(5);
    // The stage set up again, as after a lost life: the same stage, named
    // once.
    Scene().SetStage(1, 0);
    Frames(5);
    m_Probe.m_fnFlows = nullptr;
    EXPECT_EQ(Scene().m_nPhase, PLAYPHASE_PLAY);
    const std::vector<std::string> vecLines = Lines();
    if (!c.szNamed) {
      EXPECT_TRUE(vecLines.empty()) << vecLines.front();
      continue;
    }
    ASSERT_EQ(vecLines.size(), 1u);
    EXPECT_EQ(vecLines[0].rfind("frame ", 0), 0u) << vecLines[0];
    EXPECT_NE(vecLines[0].find(" ran 1000 ms, far past its time: "), std::string::npos)
        << vecLines[0];
    EXPECT_NE(vecLines[0].find(c.szNamed), std::string::npos) << vecLines[0];
  }
}

}  // namespace
