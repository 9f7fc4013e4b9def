// Copies of one definition share what they do not change: its flows and
// their unrolled lists, and an item's commands, are built once for every
// object made from it; what one copy changes in a command (a setting that
// an arrangement binds, the name a stage clear keeps) goes to its own copy
// of that command, and no other copy sees it. A run holds only what it has
// begun.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "base/logs.h"
#include "flow/cmd_param_info.h"
#include "flow/command_catalogue.h"
#include "stage/combat/item_pickup.h"
#include "stage/commands/flow_engine.h"
#include "stage/objects/flow_bounds.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/player_obj.h"
#include "stage/play_fixture.h"
#include "stage/shared_flows.h"

namespace {

// Every parameter of the kind, all 0.
cFlowCmd Zeroed(eCmdKind eKind, uint8_t cParallel = 0) {
  cFlowCmd cmd;
  cmd.m_cKind = static_cast<uint8_t>(eKind);
  cmd.m_cParallel = cParallel;
  cmd.m_vecParams.assign(static_cast<size_t>(g_CmdCatalogue[eKind].nParamCount), 0);
  return cmd;
}

// An arrangement that adds character variable 1 to the next status
// operation's random bounds, and that operation: stage variable 3 := a
// random number from 5 to 5.
std::vector<cFlowCmd> BoundStatusOp() {
  std::vector<cFlowCmd> cmds;
  for (int32_t nSetting = 0; nSetting < 2; ++nSetting) {
    cFlowCmd arrange = Zeroed(CMD_ARRANGE, 1);
    arrange.m_vecParams = {CMD_STATUS_OP, nSetting, 1, 2, 1};
    cmds.push_back(arrange);
  }
  cFlowCmd op = Zeroed(CMD_STATUS_OP);
  op.m_vecParams.At(0) = 1;
  op.m_vecParams.At(1) = 1;
  op.m_vecParams.At(2) = 3;
  op.m_vecParams.At(6) = 1;
  op.m_vecParams.At(8) = 5;
  op.m_vecParams.At(9) = 5;
  cmds.push_back(op);
  return cmds;
}

class SharedDefinitions : public cPlayFixture {
 protected:
  void SetUp() override {
    cPlayFixture::SetUp();
    if (g_CmdParamInfo.size() != CMD_KIND_COUNT) InitCmdParamInfo();
    Floor(14);
    Player(3, 13);
  }
  // A flow only the flow operation starts, of the given commands.
  static cFlow IdleFlow(std::vector<cFlowCmd> cmds) {
    cFlow flow;
    flow.m_cTrigger = 22;
    for (cFlowCmd& cmd : cmds) flow.m_vecCmds.push_back(std::move(cmd));
    return flow;
  }
  // Runs flow 0 of a character once, whole.
  void RunOnce(cGameObj& chara) {
    cFlowState& run = chara.m_vecFlowStates.At(0);
    ::Start(run, chara, State());
    for (int i = 0; i < 100 && run.m_nRunning; ++i)
      if (Step(run, chara, State())) Stop(run, chara, State());
  }
  cCharaObj& Nth(size_t n) {
    auto it = State().Objects().m_CharaList.begin();
    std::advance(it, n);
    return *it;
  }
  static int32_t Bounds(const cFlowCmd& op) {
    return op.m_vecParams.At(8) * 100 + op.m_vecParams.At(9);
  }
};

TEST_F(SharedDefinitions, CopiesShareTheirListsAndKeepTheirChangesToThemselves) {
  // Two copies of one placed character, and a second placement of the same
  // definition, whose flow repeats its arrangements and operation twice.
  std::vector<cFlowCmd> cmds{Command(CMD_LOOP, {2, 3})};
  for (cFlowCmd& cmd : BoundStatusOp()) cmds.push_back(cmd);
  Chara(8, 13).m_vecFlows.push_back(IdleFlow(cmds));
  g_Stage.m_vecCharas.back().m_cExtraCopies = 1;
  Chara(12, 13).m_vecFlows.push_back(IdleFlow(cmds));
  StartPlaying();
  ASSERT_EQ(State().Objects().m_CharaList.size(), 3u);
  cCharaObj& a = Nth(0);
  cCharaObj& b = Nth(1);
  cCharaObj& c = Nth(2);
  // One built list for all three: the loop unrolled once.
  const cPlayFlow* pFlow = a.m_vecFlowStates.At(0).m_pFlow;
  EXPECT_EQ(b.m_vecFlowStates.At(0).m_pFlow, pFlow);
  EXPECT_EQ(c.m_vecFlowStates.At(0).m_pFlow, pFlow);
  ASSERT_EQ(pFlow->CmdCount(), 6);
  EXPECT_EQ(State().Work().m_FlowBounds.HeldUnrolledCmds(), 2);

  // A binds its operations by its variable 1 (10): its own copies of the
  // two operations change, and stay changed for its next run.
  a.m_vecCharaVar.At(1) = 10;
  RunOnce(a);
  EXPECT_EQ(State().Work().m_StageVar.At(3), 15);
  const cFlowState& runA = a.m_vecFlowStates.At(0);
  EXPECT_NE(&runA.Cmd(2), &pFlow->Cmd(2));
  EXPECT_EQ(Bounds(runA.Cmd(2)), 1515);
  EXPECT_EQ(Bounds(runA.Cmd(5)), 1515);
  RunOnce(a);
  EXPECT_EQ(Bounds(runA.Cmd(2)), 2525);
  // The shared list and the other copies never see it.
  EXPECT_EQ(Bounds(pFlow->Cmd(2)), 505);
  for (cCharaObj* pOther : {&b, &c}) {
    EXPECT_EQ(&pOther->m_vecFlowStates.At(0).Cmd(2), &pFlow->Cmd(2));
    EXPECT_EQ(Bounds(pOther->m_vecFlowStates.At(0).Cmd(2)), 505);
  }
  b.m_vecCharaVar.At(1) = 1;
  RunOnce(b);
  EXPECT_EQ(State().Work().m_StageVar.At(3), 6);
  EXPECT_EQ(Bounds(b.m_vecFlowStates.At(0).Cmd(2)), 606);
  EXPECT_EQ(Bounds(runA.Cmd(2)), 2525);
  EXPECT_EQ(Bounds(c.m_vecFlowStates.At(0).Cmd(2)), 505);

  // The flows as A's runs have them: unrolled, with its own changes.
  const FLOW_VECTOR flows = FlowsAsTheyStand(a);
  ASSERT_EQ(flows.size(), 1u);
  ASSERT_EQ(flows[0].m_vecCmds.size(), 6u);
  EXPECT_EQ(Bounds(flows[0].m_vecCmds[2]), 2525);
  EXPECT_EQ(flows[0].m_vecCmds[0].m_cKind, CMD_ARRANGE);
}

// A stage clear keeps the name it cleared to in its command: in the copy
// that ran it, whose flows the player takes on, never in the others.
TEST_F(SharedDefinitions, AStageClearKeepsItsNameInItsOwnCopy) {
  cFlowCmd clear = Zeroed(CMD_STAGE_CLEAR);
  clear.m_vecParams.At(0) = 2;
  clear.m_strText = "stg4\\next.stg4_783";
  Chara(8, 13).m_vecFlows.push_back(IdleFlow({clear}));
  g_Stage.m_vecCharas.back().m_cExtraCopies = 1;
  StartPlaying();
  ASSERT_EQ(State().Objects().m_CharaList.size(), 2u);
  cCharaObj& a = Nth(0);
  RunOnce(a);
  EXPECT_EQ(State().End().m_strNextStage, "stg4\\next.");
  EXPECT_EQ(a.m_vecFlowStates.At(0).Cmd(0).m_strText, "stg4\\next.");
  EXPECT_EQ(Nth(1).m_vecFlowStates.At(0).Cmd(0).m_strText, "stg4\\next.stg4_783");
}

// Items of one definition share their list; a binding the player's items
// leave changes the command of the item it is given with, not the others'.
TEST_F(SharedDefinitions, ItemsShareTheirListAndKeepTheirBindingsApart) {
  cEdItem& item = Item(10, 10);
  std::vector<cFlowCmd> cmds = BoundStatusOp();
  for (cFlowCmd& cmd : cmds) {
    cmd.m_cCmdSet = 1;
    cmd.m_cKind = ItemCmdKind(static_cast<eCmdKind>(cmd.m_cKind));
  }
  // The item's arrangements name the kinds as the items number them.
  cmds[0].m_vecParams[0] = cmds[1].m_vecParams[0] = cmds[2].GetFlowKind();
  item.m_vecCmds.assign(cmds.begin(), cmds.end());
  item.m_cPickRule = 2;  // lies there for good
  g_Stage.m_vecItems.push_back(item);
  g_Stage.m_vecItems.back().m_sColumn = 12;
  StartPlaying();
  ASSERT_EQ(State().Objects().m_ItemList.size(), 2u);
  cItemObj& first = State().Objects().m_ItemList.front();
  cItemObj& second = State().Objects().m_ItemList.back();
  ASSERT_NE(first.m_Cmds.Shared(), nullptr);
  EXPECT_EQ(first.m_Cmds.Shared(), second.m_Cmds.Shared());
  ThePlayerObj().m_vecCharaVar.At(1) = 7;
  first.m_Def.m_cPickRule = 0;
  EXPECT_EQ(GiveItem(State(), &first, ThePlayerObj(), nullptr), 0);
  EXPECT_EQ(State().Work().m_StageVar.At(3), 12);
  EXPECT_EQ(Bounds(first.m_Cmds.At(2)), 1212);
  EXPECT_EQ(Bounds(second.m_Cmds.At(2)), 505);
  EXPECT_EQ(Bounds(first.m_Cmds.Shared()->m_Cmds.At(2)), 505);
}

// A run holds nothing of its commands before it starts, and a command that
// keeps nothing (a wait) takes no room of the run's while it runs.
TEST_F(SharedDefinitions, ARunHoldsOnlyWhatItHasBegun) {
  cFlowCmd wait = Zeroed(CMD_WAIT);
  wait.m_sTime = 1;
  Chara(8, 13).m_vecFlows.push_back(IdleFlow({wait, wait, wait}));
  StartPlaying();
  cCharaObj& chara = Nth(0);
  cFlowState& run = chara.m_vecFlowStates.At(0);
  EXPECT_FALSE(run.m_pRun);
  EXPECT_EQ(run.m_One.nIndex, -1);
  ::Start(run, chara, State());
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Step(run, chara, State()), 0);
    EXPECT_FALSE(run.m_pRun);
    // Each wait lasts six steps; the next begins in the step after.
    EXPECT_EQ(run.m_One.nIndex, i % 6 == 5 ? -1 : i / 6) << i;
  }
  EXPECT_EQ(run.m_nDoneBelow, 1);
  Stop(run, chara, State());
  EXPECT_FALSE(run.m_pRun);
  EXPECT_EQ(run.m_One.nIndex, -1);
}

// An instance its body left other than a fresh one (a movement's velocity)
// is kept once its run has stopped, for its next start to find; one that is
// as fresh goes.
TEST_F(SharedDefinitions, AnInstanceItsBodyChangedIsKeptForItsNextStart) {
  cFlowCmd move = Zeroed(CMD_MOVE_STRAIGHT);
  move.m_sTime = 1;
  move.m_pMove = std::make_unique<cEdMove>();
  move.m_pMove->m_cDirection = 2;  // left
  move.m_pMove->m_sSpeed = 20;
  cFlowCmd wait = Zeroed(CMD_WAIT);
  Chara(8, 13).m_vecFlows.push_back(IdleFlow({move, wait}));
  StartPlaying();
  cCharaObj& chara = Nth(0);
  RunOnce(chara);
  cFlowState& run = chara.m_vecFlowStates.At(0);
  ASSERT_EQ(run.m_One.nIndex, 0);
  ASSERT_TRUE(run.m_One.pInst);
  EXPECT_FALSE(run.m_pRun);
  const cCmdState& kept = *run.m_One.pInst;
  EXPECT_EQ(kept.m_nIndex, 0);
  EXPECT_NE(kept.m_dVX, 0);
  EXPECT_EQ(&CmdInstance(run, 0, State()), &kept);
}

// The parallel commands a step began and finished go from the run as the
// step ends, all of them at once, but those whose instance their body
// changed: these stay, each in its place, for the run's next start, while
// the command that takes time runs on.
TEST_F(SharedDefinitions, AStepLetsGoOfItsFinishedCommandsButTheChangedOnes) {
  cFlowCmd move = Zeroed(CMD_MOVE_STRAIGHT, 1);
  move.m_pMove = std::make_unique<cEdMove>();
  move.m_pMove->m_cDirection = 2;  // left
  move.m_pMove->m_sSpeed = 20;
  const cFlowCmd sound = Zeroed(CMD_SOUND, 1);
  cFlowCmd wait = Zeroed(CMD_WAIT);
  wait.m_sTime = 1;
  // Moves at 0, 2, 3 and 6; sounds between them; the wait last.
  Chara(8, 13).m_vecFlows.push_back(IdleFlow({move, sound, move, move, sound, sound, move, wait}));
  StartPlaying();
  cCharaObj& chara = Nth(0);
  cFlowState& run = chara.m_vecFlowStates.At(0);
  ::Start(run, chara, State());
  EXPECT_EQ(Step(run, chara, State()), 0);
  EXPECT_EQ(run.m_nDoneBelow, 7);
  auto Held = [&run] {
    std::vector<int32_t> vecHeld;
    if (run.m_One.nIndex >= 0) vecHeld.push_back(run.m_One.nIndex);
    if (run.m_pRun)
      for (const LIVECMD& live : run.m_pRun->m_vecLive) vecHeld.push_back(live.nIndex);
    return vecHeld;
  };
  EXPECT_EQ(Held(), (std::vector<int32_t>{0, 2, 3, 6, 7}));
  std::vector<const cCmdState*> vecMoves;
  for (int32_t j : {0, 2, 3, 6}) {
    const cCmdState& inst = CmdInstance(run, j, State());
    EXPECT_EQ(inst.m_nIndex, j);
    EXPECT_EQ(inst.m_nDone, 1);
    EXPECT_NE(inst.m_dVX, 0);
    vecMoves.push_back(&inst);
  }
  for (int i = 0; i < 100 && run.m_nRunning; ++i)
    if (Step(run, chara, State())) Stop(run, chara, State());
  EXPECT_EQ(run.m_nRunning, 0);
  EXPECT_EQ(Held(), (std::vector<int32_t>{0, 2, 3, 6}));
  // The next start finds the same instances.
  ::Start(run, chara, State());
  EXPECT_EQ(Step(run, chara, State()), 0);
  EXPECT_EQ(Held(), (std::vector<int32_t>{0, 2, 3, 6, 7}));
  for (size_t k = 0; k < vecMoves.size(); ++k)
    EXPECT_EQ(&CmdInstance(run, vecMoves[k]->m_nIndex, State()), vecMoves[k]);
}

// Each copy holds a run state for every flow of its definition, counted
// while it lives.
TEST_F(SharedDefinitions, CopiesCountTheRunStatesOfTheirFlows) {
  cEdChara& few = Chara(8, 13);
  few.m_cExtraCopies = 2;
  few.m_vecFlows.assign(4, IdleFlow({Command(CMD_WAIT, {})}));
  Start();
  ASSERT_EQ(State().Objects().m_CharaList.size(), 3u);
  int64_t nPlayers = 0;
  for (const cPlayerObj& p : State().Objects().m_Players)
    nPlayers += static_cast<int64_t>(p.m_vecFlowStates.size());
  EXPECT_EQ(State().Work().m_FlowBounds.HeldRuns(), 3 * 4 + nPlayers);
  State().Objects().m_CharaList.pop_back();
  EXPECT_EQ(State().Work().m_FlowBounds.HeldRuns(), 2 * 4 + nPlayers);
}

// Copies whose flows would take more run states than the play holds are
// refused before any of them is made, by a line and a box that name the
// flows and their copies, never by the box of memory that ran out.
TEST_F(SharedDefinitions, CopiesWhoseFlowsDoNotFitAreRefusedByName) {
  cEdChara& crowd = Chara(8, 13);
  crowd.m_strName = "crowd";
  crowd.m_cExtraCopies = 255;
  const int64_t nFlows = cFlowBounds::kHeldRuns / 256 + 1;
  crowd.m_vecFlows.assign(static_cast<size_t>(nFlows), IdleFlow({Command(CMD_WAIT, {})}));
  ClearLastErrorBoxText();
  Start();
  Frames(3);
  EXPECT_EQ(Scene().m_bFailed, 1);
  EXPECT_TRUE(State().Objects().m_CharaList.empty());
  EXPECT_EQ(State().Work().m_FlowBounds.HeldRuns(), 0);
  EXPECT_TRUE(HasRunFailed());
  ResetRunFailure();
  EXPECT_GE(TakeCloses(), 1);
  const std::string strBox = GetLastErrorBoxText();
  EXPECT_NE(
      strBox.find(std::to_string(nFlows) + " flows of the character \"crowd\" (copy 1 of 256)"),
      std::string::npos)
      << strBox;
  EXPECT_EQ(strBox.find("メモリ"), std::string::npos) << strBox;
  FlushReportRepeats();
  const std::string strLog = m_Dir.Read("Report_Game.txt");
  EXPECT_NE(strLog.find("flows the play holds at once; the stage does not fit"), std::string::npos)
      << strLog;
  EXPECT_EQ(strLog.find("out of memory"), std::string::npos) << strLog;
}

// A copy of a character takes each of its runs as it stands: the copy's
// begun commands run the copy's own copies of the commands the source's
// bindings changed, never the source's; it holds the sets of the flows it
// runs, and the play counts its runs. The source may go: the copy runs on.
TEST_F(SharedDefinitions, ACopyTakesEachRunWithItsOwnCommands) {
  cFlowCmd arrange = Zeroed(CMD_ARRANGE, 1);
  arrange.m_vecParams = {CMD_MOVE_STRAIGHT, 4, 1, 2, 1};  // angle + character variable 1
  cFlowCmd move = Zeroed(CMD_MOVE_STRAIGHT);
  move.m_sTime = 10;
  move.m_pMove = std::make_unique<cEdMove>();
  move.m_pMove->m_cDirection = 2;  // left
  move.m_pMove->m_sSpeed = 20;
  Chara(8, 13).m_vecFlows.push_back(IdleFlow({Command(CMD_WAIT, {})}));
  g_Stage.m_vecCharas.back().m_vecFlows.push_back(IdleFlow({arrange, move}));
  StartPlaying();
  cCharaObj& a = Nth(0);
  a.m_vecCharaVar.At(1) = 90;
  cFlowState& runA = a.m_vecFlowStates.At(1);
  ::Start(runA, a, State());
  Step(runA, a, State());
  const cFlowCmd& ownA = runA.Cmd(1);
  ASSERT_NE(&ownA, &runA.m_pFlow->Cmd(1));
  EXPECT_EQ(CmdInstance(runA, 1, State()).m_pCmd, &ownA);
  EXPECT_EQ(CmdInstance(runA, 1, State()).m_nRemain, 59);
  const int64_t nRuns = State().Work().m_FlowBounds.HeldRuns();

  State().Objects().m_CharaList.push_back(a);
  cCharaObj& copy = State().Objects().m_CharaList.back();
  ASSERT_EQ(copy.m_vecFlowStates.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(copy.m_vecFlowStates.At(i).m_nIndex, i);
  cFlowState& run = copy.m_vecFlowStates.At(1);
  EXPECT_EQ(run.m_pFlow, runA.m_pFlow);
  EXPECT_NE(&run.Cmd(1), &ownA);
  EXPECT_EQ(CmdInstance(run, 1, State()).m_pCmd, &run.Cmd(1));
  EXPECT_EQ(CmdInstance(run, 1, State()).m_nRemain, 59);
  EXPECT_EQ(run.Cmd(1).m_pMove->m_sAngle, 90);
  EXPECT_TRUE(RunsHoldTheirFlows(copy));
  EXPECT_EQ(copy.m_vecFlowSets.size(), a.m_vecFlowSets.size());
  EXPECT_EQ(State().Work().m_FlowBounds.HeldRuns(), nRuns + 2);

  State().Objects().m_CharaList.pop_front();
  EXPECT_EQ(State().Work().m_FlowBounds.HeldRuns(), nRuns);
  for (int i = 0; i < 100 && run.m_nRunning; ++i)
    if (Step(run, copy, State())) Stop(run, copy, State());
  EXPECT_EQ(run.m_nRunning, 0);
}

// After its flow list changes, a character's runs pair with its flows
// again: each run's index is its place, it holds the sets of the flows it
// runs and no other (a set an item gave goes with its last flow; the play
// keeps it built for the stage), and the play counts the runs there are.
TEST_F(SharedDefinitions, RunsPairWithTheirFlowsAfterTheListChanges) {
  cFlow own = IdleFlow({Command(CMD_WAIT, {})});
  own.m_cId = 1;
  g_Stage.m_vecCharas.front().m_vecFlows.push_back(own);
  StartPlaying();
  cPlayerObj& player = ThePlayerObj();
  const cFlowBounds& bounds = State().Work().m_FlowBounds;
  const int64_t nRuns = bounds.HeldRuns(), nUnrolled = bounds.HeldUnrolledCmds();
  auto AtTheirPlaces = [&player] {
    for (size_t i = 0; i < player.m_vecFlowStates.size(); ++i)
      if (player.m_vecFlowStates.At(i).m_nIndex != static_cast<int32_t>(i)) return false;
    return true;
  };
  // An item's "フローの変更": op on the flows of key, giving two flows of
  // ID 2, each a loop of ten waits (eight more than written).
  auto Change = [&](int32_t nOp, int32_t nKey) {
    cFlowCmd change;
    change.m_cCmdSet = 1;
    change.m_cKind = ITEM_CMD_CHANGE_FLOW;
    change.m_vecParams = {nOp, nKey};
    cFlow given = IdleFlow({Command(CMD_LOOP, {10, 1}), Command(CMD_WAIT, {})});
    given.m_cId = 2;
    change.m_vecFlows = {given, given};
    ChangeFlows(State(), player, change);
  };
  Change(1, 1);  // the player's own flow replaced, at its place
  EXPECT_EQ(FlowLetters(player), "BB");
  EXPECT_TRUE(AtTheirPlaces());
  ASSERT_EQ(player.m_vecFlowSets.size(), 1u);
  EXPECT_EQ(bounds.HeldRuns(), nRuns + 1);
  EXPECT_EQ(bounds.HeldUnrolledCmds(), nUnrolled + 16);
  Change(0, 0);  // added: the same set, held once
  EXPECT_EQ(FlowLetters(player), "BBBB");
  EXPECT_TRUE(AtTheirPlaces());
  EXPECT_EQ(player.m_vecFlowSets.size(), 1u);
  EXPECT_EQ(bounds.HeldRuns(), nRuns + 3);
  RemoveFlow(player, 1);
  EXPECT_TRUE(AtTheirPlaces());
  EXPECT_EQ(bounds.HeldRuns(), nRuns + 2);
  Change(2, 2);  // every flow of ID 2 erased: the player lets the set go
  EXPECT_EQ(FlowLetters(player), "");
  EXPECT_TRUE(player.m_vecFlowSets.empty());
  EXPECT_EQ(bounds.HeldRuns(), nRuns - 1);
  EXPECT_TRUE(RunsHoldTheirFlows(player));
  // The play keeps the list it built for the stage: given again, the flows
  // are found built.
  EXPECT_EQ(bounds.HeldUnrolledCmds(), nUnrolled + 16);
  Change(0, 0);
  EXPECT_EQ(FlowLetters(player), "BB");
  EXPECT_EQ(bounds.HeldUnrolledCmds(), nUnrolled + 16);
  EXPECT_TRUE(RunsHoldTheirFlows(player));
}

}  // namespace
