// Flows started from inside another flow's step: whom the started flow's
// commands and groups act for, and flows erased or changed while a caller
// still steps or starts them (which must wait for that caller, whatever the
// nesting).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/objects/flow_state.h"
#include "stage/objects/player_obj.h"
#include "stage/play_fixture.h"
#include "stage/shared_flows.h"

namespace {

enum : int32_t { NEST_START = 0, NEST_ERASE = 4, NEST_OTHERS = 1, NEST_BY_ID = 2 };

// A flow of an ID; one that lasts ten seconds when given no commands.
cFlow NestFlow(uint8_t cTrigger, uint8_t cId, std::vector<cFlowCmd> cmds = {}) {
  cFlow flow;
  flow.m_cTrigger = cTrigger;
  flow.m_cId = cId;
  for (cFlowCmd& c : cmds) flow.m_vecCmds.push_back(std::move(c));
  cFlowCmd wait;
  wait.m_cKind = CMD_WAIT;
  wait.m_sTime = 100;
  flow.m_vecCmds.push_back(wait);
  return flow;
}

// A flow of the stage's start that only a flow operation starts: its
// condition (stage variable 0 is 1) fails when the stage starts.
cFlow LateStartFlow(uint8_t cId, std::vector<cFlowCmd> cmds) {
  cFlow flow;
  flow.m_cTrigger = 21;
  flow.m_cId = cId;
  for (cFlowCmd& c : cmds) flow.m_vecCmds.push_back(std::move(c));
  cCond cond;
  cond.m_cKind = 2;
  cond.m_nConstant = 1;
  flow.m_vecConds.push_back(cond);
  return flow;
}

std::string FlowIds(const cGameObj& chara) {
  std::string s;
  for (const cFlowState& r : chara.m_vecFlowStates)
    s += r.m_pFlow ? static_cast<char>('A' + r.m_pFlow->Def().m_cId - 1) : '?';
  return s;
}

class FlowNesting : public cPlayFixture {
 protected:
  // "フローの操作" on the flows of an ID of the acting character (object 0)
  // or of its target 1 (object 1).
  static cFlowCmd NestFlowOp(int32_t nOp, int32_t nId, int32_t nObject, uint8_t cParallel = 0) {
    return Command(CMD_FLOW_OP, {nOp, NEST_BY_ID, nId, nObject}, cParallel);
  }
  // Item 0 of the stage's palette: "フローの変更" erasing the flows of a key
  // (0: all); and the command of a flow of the stage's start that gives it.
  static cFlowCmd GiveErasingItem(int32_t nKey) {
    cFlowCmd erase;
    erase.m_cCmdSet = 1;
    erase.m_cKind = ITEM_CMD_CHANGE_FLOW;
    erase.m_vecParams = {2, nKey};
    g_Stage.m_vecPalItems.resize(1);
    g_Stage.m_vecPalItems[0].m_vecCmds.push_back(erase);
    return Command(CMD_GET_ITEM, {1, 0}, 1);
  }
  // The player and one character on a floor, each with its flows and the
  // other in its target slot 1; the play is under way, no frame played.
  void StartWith(std::vector<cFlow> playerFlows, std::vector<cFlow> charaFlows) {
    Floor(14);
    cPlayFixture::Player(3, 13).m_vecFlows = std::move(playerFlows);
    cPlayFixture::Chara(8, 13).m_vecFlows = std::move(charaFlows);
    StartPlaying();
    Player().m_vecTargets.at(0) = &Chara();
    Chara().m_vecTargets.at(0) = &Player();
    State().Work().m_StageVar.At(0) = 1;
  }
  cPlayerObj& Player() { return ThePlayerObj(); }
  cGameObj& Chara() { return State().Objects().m_CharaList.front(); }
};

// The player's running flow A starts the character's flow B of the stage's
// start; B's commands run at once, for the player (whose flows are being
// stepped), not for B's owner: an erase aimed at "target 1" erases the
// player's target's flows, while the character's run B is being started.
TEST_F(FlowNesting, AStartedFlowErasesForTheCharacterThatStartedIt) {
  StartWith({NestFlow(0, 1, {NestFlowOp(NEST_START, 2, 1)})},
            {NestFlow(22, 1), LateStartFlow(2, {NestFlowOp(NEST_ERASE, 1, 1, 1)})});
  Frames(1);
  EXPECT_EQ(FlowIds(Player()), "A");
  EXPECT_EQ(Player().m_vecFlowStates[0].m_nRunning, 1);
  EXPECT_EQ(FlowIds(Chara()), "B");
  EXPECT_TRUE(RunsHoldTheirFlows(Chara()));
  Frames(2);
  EXPECT_EQ(FlowIds(Player()), "A");
  EXPECT_EQ(TakeCloses(), 0);
}

// The same start through an item: its "フローの変更" erases the player's
// running flow only when the player's flow step is done.
TEST_F(FlowNesting, AStartedFlowsItemChangesThePlayersFlowsAfterItsStep) {
  StartWith({NestFlow(0, 1, {NestFlowOp(NEST_START, 2, 1)}), NestFlow(22, 3)},
            {LateStartFlow(2, {GiveErasingItem(1)})});
  Frames(1);
  EXPECT_EQ(FlowIds(Player()), "C");
  EXPECT_TRUE(Player().m_vecPendingCmds.empty());
  EXPECT_EQ(FlowIds(Chara()), "B");
  EXPECT_EQ(TakeCloses(), 0);
}

// The character's flow starts the player's flow B of the stage's start,
// whose item erases every flow of the player while B is being started: the
// change waits for the player's next flow step, as a change made while the
// player's own flows run does.
TEST_F(FlowNesting, APlayersFlowChangedWhileAnotherStartsItWaitsForItsStep) {
  StartWith({NestFlow(22, 1), LateStartFlow(2, {GiveErasingItem(0)})},
            {NestFlow(0, 3, {NestFlowOp(NEST_START, 2, 1)})});
  Frames(1);
  EXPECT_EQ(FlowIds(Player()), "AB");
  EXPECT_EQ(Player().m_vecPendingCmds.size(), 1u);
  Frames(1);
  EXPECT_EQ(FlowIds(Player()), "");
  EXPECT_TRUE(Player().m_vecPendingCmds.empty());
  EXPECT_EQ(FlowIds(Chara()), "C");
  EXPECT_EQ(TakeCloses(), 0);
}

// Flows erased, at one depth of starts or two, while a caller still steps
// them (the starter's running flow) or starts them (the started flow
// itself, or the one that started it): each goes once its caller is done
// with it, and what the callers use stays whole meanwhile (the sanitizer
// build sees every access).
TEST_F(FlowNesting, NoRunACallerStillStepsOrStartsIsFreed) {
  struct ROW {
    const char* szWhat;
    std::vector<cFlow> player, chara;
    const char *szPlayer, *szChara;  // the flows left after a frame
  };
  const ROW rows[] = {
      {"the starter's running flow, by ID",
       {NestFlow(0, 1, {NestFlowOp(NEST_START, 2, 1)})},
       {LateStartFlow(2, {NestFlowOp(NEST_ERASE, 1, 0, 1)})},
       "",
       "B"},
      {"every flow of the starter but the started one",
       {NestFlow(0, 1, {NestFlowOp(NEST_START, 2, 1)}), NestFlow(22, 3)},
       {LateStartFlow(2, {Command(CMD_FLOW_OP, {NEST_ERASE, NEST_OTHERS, 0, 0}, 1)})},
       "",
       "B"},
      {"the started flow itself, another's",
       {NestFlow(22, 1), LateStartFlow(2, {NestFlowOp(NEST_ERASE, 2, 1, 1)}), NestFlow(22, 4)},
       {NestFlow(0, 3, {NestFlowOp(NEST_START, 2, 1)})},
       "AD",
       "C"},
      {"the flow that started it, two starts deep",
       {NestFlow(22, 1), LateStartFlow(2, {NestFlowOp(NEST_START, 3, 1, 1)}),
        LateStartFlow(3, {NestFlowOp(NEST_ERASE, 2, 1, 1)})},
       {NestFlow(0, 4, {NestFlowOp(NEST_START, 2, 1)})},
       "AC",
       "D"},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.szWhat);
    MakeStage(20, 15, 1);
    StartWith(row.player, row.chara);
    Frames(1);
    EXPECT_EQ(FlowIds(Player()), row.szPlayer);
    EXPECT_EQ(FlowIds(Chara()), row.szChara);
    const cGameObj* const both[] = {&Player(), &Chara()};
    for (const cGameObj* pChara : both) EXPECT_TRUE(RunsHoldTheirFlows(*pChara));
    Frames(2);
    EXPECT_EQ(TakeCloses(), 0);
  }
}

// A started flow's commands change the starter's variables, and a started
// flow of a group marks the group busy for the starter.
TEST_F(FlowNesting, AStartedFlowsCommandsAndGroupAreTheStarters) {
  cFlowCmd code = Command(CMD_CODE, {}, 1);
  code.m_strText = "v1 = 7";
  cFlow grouped = NestFlow(22, 4);
  grouped.m_cTrigger = 0;
  grouped.m_cGroup = 5;
  grouped.m_vecConds = LateStartFlow(4, {}).m_vecConds;
  StartWith({NestFlow(0, 1, {NestFlowOp(NEST_START, 2, 1), NestFlowOp(NEST_START, 4, 1)})},
            {LateStartFlow(2, {code}), grouped});
  State().Work().m_StageVar.At(0) = 0;  // the grouped flow does not start by itself
  Frames(1);
  Frames(1);
  EXPECT_EQ(Player().m_vecCharaVar.At(1), 7);
  EXPECT_EQ(Chara().m_vecCharaVar.At(1), 0);
  EXPECT_EQ(Chara().m_vecFlowStates[1].m_nRunning, 1);
  EXPECT_EQ(Player().m_vecRunGroups.At(5), 1);
  EXPECT_EQ(Chara().m_vecRunGroups.At(5), 0);
}

}  // namespace
