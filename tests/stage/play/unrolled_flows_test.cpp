// The play bounds what the loops of the lists it holds added, each distinct
// list once however many copies run it. A list built for a definition is
// kept for the stage, so a summon finds it built even when no character of
// its kind is left; when the lists kept leave no room for a new one, those
// no object runs give way. A list that does not fit ends the play with a
// line and a box that name it, and is never played cut short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/exit_status.h"
#include "base/logs.h"
#include "stage/objects/flow_bounds.h"
#include "stage/objects/object_removal.h"
#include "stage/objects/placement.h"
#include "stage/play_fixture.h"

namespace {

class UnrolledFlows : public cPlayFixture {
 protected:
  void SetUp() override {
    cPlayFixture::SetUp();
    Floor(14);
    Player(3, 13);
  }
  // A flow that repeats nRepeat times its one wait.
  static cFlow RepeatedWait(int32_t nRepeat) {
    cFlow flow;
    flow.m_vecCmds.push_back(Command(CMD_LOOP, {nRepeat, 1}));
    flow.m_vecCmds.push_back(Command(CMD_WAIT, {}));
    return flow;
  }
  // A character with that flow summoned at column 8 of row 13, for nTenths
  // tenths of a second.
  cCharaObj& SummonRepeater(int32_t nRepeat, int32_t nTenths = 1) {
    cEdChara def;
    def.m_nMaxHP = 10;
    def.m_strName = "repeater";
    def.m_vecFlows.push_back(RepeatedWait(nRepeat));
    SUMMONRULES rules;
    rules.bLifetime = 1;
    rules.nLifeTenths = nTenths;
    SummonChara(State(), State().Objects().m_CharaList, 18 * 32, 23 * 32, 0, 1, rules, def,
                State().Objects().m_nCharaSerial, nullptr);
    EXPECT_FALSE(State().Objects().m_CharaList.empty());
    return State().Objects().m_CharaList.back();
  }
  int64_t Held() { return State().Work().m_FlowBounds.HeldUnrolledCmds(); }
  static int32_t Cmds(const cCharaObj& c) { return c.m_vecFlowStates.At(0).CmdCount(); }
};

TEST_F(UnrolledFlows, WhatTheLoopsAddedCountsOnceWhileItIsHeld) {
  // Three placed characters of one flow, and an item: 998 waits once, and
  // 98 sounds for the item's two commands.
  for (int16_t c = 6; c < 9; ++c) Chara(c, 13).m_vecFlows.push_back(RepeatedWait(1000));
  cEdItem& item = Item(16, 13);
  cFlowCmd loop = Command(CMD_LOOP, {100, 1});
  loop.m_cCmdSet = 1;
  loop.m_cKind = ItemCmdKind(CMD_LOOP);
  cFlowCmd sound = Command(CMD_SOUND, {0});
  sound.m_cCmdSet = 1;
  sound.m_cKind = ItemCmdKind(CMD_SOUND);
  item.m_vecCmds.push_back(loop);
  item.m_vecCmds.push_back(sound);
  StartPlaying();
  const int64_t nPlaced = 998 + 98;
  EXPECT_EQ(Held(), nPlaced);
  // The characters' flows, the item's commands and the player's (no) flows.
  EXPECT_EQ(State().Work().m_FlowLibrary.Held(), 3u);

  // Summons of one definition, one a frame, each living six frames: one
  // list, however many hold it.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Cmds(SummonRepeater(20000)), 20000);
    EXPECT_EQ(Held(), nPlaced + 19998);
    Frames(1);
  }
  // Once the last of them is gone, the next summon finds the list built.
  Frames(10);
  EXPECT_EQ(Held(), nPlaced + 19998);
  const cPlayFlow* pBuilt = SummonRepeater(20000).m_vecFlowStates.At(0).m_pFlow;
  Frames(10);
  EXPECT_EQ(SummonRepeater(20000).m_vecFlowStates.At(0).m_pFlow, pBuilt);
  EXPECT_EQ(Held(), nPlaced + 19998);

  // Summons of definitions that differ: over the play they add more than
  // the bound. The lists kept make way for a new one when it needs their
  // room and no character runs them; a list some character runs stays.
  const int32_t nEach = 1000000;
  int64_t nMost = 0;
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(Cmds(SummonRepeater(nEach + i)), nEach + i);
    nMost = std::max(nMost, Held());
    Frames(1);
  }
  EXPECT_GT(12 * int64_t{nEach}, cFlowBounds::kHeldUnrolledCmds);
  EXPECT_LE(nMost, cFlowBounds::kHeldUnrolledCmds);
  EXPECT_FALSE(HasRunFailed());
  Frames(10);
  EXPECT_EQ(Scene().m_nPhase, PLAYPHASE_PLAY);
  EXPECT_GE(Held(), nPlaced + nEach + 11);
  // The stage's objects go, and the lists with them.
  ClearObjects(State());
  EXPECT_EQ(Held(), 0);
  EXPECT_EQ(State().Work().m_FlowLibrary.Held(), 0u);
}

// Lists that held together would add more than the bound: the one that
// does not fit ends the play, named with its size, and stays as it was
// written (the loop and its wait) while the close comes.
TEST_F(UnrolledFlows, AListThatDoesNotFitEndsThePlayAndSaysWhich) {
  StartPlaying();
  const int32_t nThird = static_cast<int32_t>(cFlowBounds::kHeldUnrolledCmds / 3) + 100;
  EXPECT_EQ(Cmds(SummonRepeater(nThird, 100)), nThird);
  Frames(1);
  EXPECT_EQ(Cmds(SummonRepeater(nThird + 1, 100)), nThird + 1);
  Frames(1);
  const int32_t nFrames = State().Clock().m_nFrames;
  ClearLastErrorBoxText();
  EXPECT_EQ(Cmds(SummonRepeater(nThird + 2, 100)), 2);
  EXPECT_TRUE(HasRunFailed());
  ResetRunFailure();
  EXPECT_EQ(TakeCloses(), 1);
  // The box names the list, and is not the one of memory that ran out.
  const std::string strBox = GetLastErrorBoxText();
  EXPECT_NE(strBox.find("flow 1 of the character \"repeater\" (2 commands as written)"),
            std::string::npos)
      << strBox;
  EXPECT_EQ(strBox.find("メモリ"), std::string::npos) << strBox;
  // Nothing more is unrolled on the way out.
  EXPECT_EQ(Cmds(SummonRepeater(3)), 2);
  Frames(3);
  EXPECT_EQ(Scene().m_bFailed, 1);
  EXPECT_EQ(State().Clock().m_nFrames, nFrames);
  FlushReportRepeats();
  const std::string strLog = m_Dir.Read("Report_Game.txt");
  EXPECT_NE(strLog.find("unroll to more than"), std::string::npos) << strLog;
  EXPECT_NE(strLog.find("the stage does not fit"), std::string::npos) << strLog;
}

// A stage whose placed character's loops never end (a loop whose block is
// the next loop makes that loop again and again) is not set up: the line
// and the box name its flow, never the box of memory that ran out. Loops
// that nest and end unroll however many steps they take one at a time.
TEST_F(UnrolledFlows, AStageWhoseLoopsDoNotEndIsRefusedByName) {
  cEdChara& chara = Chara(8, 13);
  chara.m_strName = "spinner";
  chara.m_vecFlows.push_back(RepeatedWait(static_cast<int32_t>(cFlowBounds::kUnrollSteps) + 3));
  cFlow endless;
  endless.m_vecCmds.push_back(Command(CMD_LOOP, {2, 1}));
  endless.m_vecCmds.push_back(Command(CMD_LOOP, {2, 1}));
  endless.m_vecCmds.push_back(Command(CMD_WAIT, {}));
  chara.m_vecFlows.push_back(endless);
  ClearLastErrorBoxText();
  Start();
  Frames(3);
  EXPECT_EQ(Scene().m_bFailed, 1);
  EXPECT_TRUE(State().Objects().m_CharaList.empty());
  EXPECT_TRUE(HasRunFailed());
  ResetRunFailure();
  EXPECT_GE(TakeCloses(), 1);
  const std::string strBox = GetLastErrorBoxText();
  EXPECT_NE(strBox.find("flow 2 of the character \"spinner\" (3 commands as written)"),
            std::string::npos)
      << strBox;
  EXPECT_EQ(strBox.find("メモリ"), std::string::npos) << strBox;
  FlushReportRepeats();
  const std::string strLog = m_Dir.Read("Report_Game.txt");
  EXPECT_NE(strLog.find("do not end within"), std::string::npos) << strLog;
  EXPECT_EQ(strLog.find("out of memory"), std::string::npos) << strLog;
}

// A flow whose few loops cross, beside a nest of loops in the same flow
// that is more commands than the steps of a round: only the crossing loops'
// own work takes steps, so a list that ends plays whole, and one that is
// refused says the reason that holds for it: loops that repeat without
// end, or a list larger than the play holds.
TEST_F(UnrolledFlows, CrossingLoopsBesideANestAreRefusedOnlyForWhatHolds) {
  // 4 x (a quarter of the round's steps + 1): one at a time, more steps
  // than a round has.
  const int32_t nInner = static_cast<int32_t>(cFlowBounds::kUnrollSteps / 4) + 1;
  const cFlowCmd wait = Command(CMD_WAIT, {});
  auto Loop = [](int32_t n, int32_t b) { return Command(CMD_LOOP, {n, b}); };
  // [loop(2,2), W, loop(2,1), W]: the inner block reaches past the outer
  // one; the list ends, with five waits.
  const std::vector<cFlowCmd> ending = {Loop(2, 2), wait, Loop(2, 1), wait};
  // [loop(2,1), loop(2,1), W]: each copy of the second loop takes in the
  // next copy of itself, for ever.
  const std::vector<cFlowCmd> endless = {Loop(2, 1), Loop(2, 1), wait};
  struct CASE {
    const char* szName;
    std::vector<cFlowCmd> crossing;
    int32_t nOuter;  // the nest: nOuter x nInner2 waits
    int32_t nInner2;
    int64_t nCmds;      // unrolled, or 0: refused
    const char* szWhy;  // the refusal's line says this, and not szNot
    const char* szNot;
  } kCases[] = {
      {"ends", ending, 4, nInner, 5 + 4 * int64_t{nInner}, nullptr, nullptr},
      {"never ends", endless, 4, nInner, 0, "do not end within", "does not fit"},
      // 9,000,000 waits: more than the play holds.
      {"too large", ending, 1000, 9000, 0, "does not fit", "do not end"},
  };
  for (const CASE& c : kCases) {
    SCOPED_TRACE(c.szName);
    MakeStage(20, 15, 1);
    Floor(14);
    Player(3, 13);
    cEdChara& chara = Chara(8, 13);
    chara.m_strName = "weaver";
    cFlow flow;
    flow.m_vecCmds = c.crossing;
    flow.m_vecCmds.push_back(Loop(c.nOuter, 2));
    flow.m_vecCmds.push_back(Loop(c.nInner2, 1));
    flow.m_vecCmds.push_back(wait);
    chara.m_vecFlows.push_back(flow);
    FlushReportRepeats();
    const size_t nLogBefore = m_Dir.Read("Report_Game.txt").size();
    ClearLastErrorBoxText();
    Start();
    Frames(3);
    FlushReportRepeats();
    const std::string strLog = m_Dir.Read("Report_Game.txt").substr(nLogBefore);
    if (c.nCmds > 0) {
      EXPECT_EQ(Scene().m_bFailed, 0);
      EXPECT_FALSE(HasRunFailed());
      ASSERT_EQ(State().Objects().m_CharaList.size(), 1u);
      EXPECT_EQ(State().Objects().m_CharaList.front().m_vecFlowStates.At(0).CmdCount(), c.nCmds);
      EXPECT_EQ(strLog.find("the loops of"), std::string::npos) << strLog;
      continue;
    }
    EXPECT_EQ(Scene().m_bFailed, 1);
    EXPECT_TRUE(HasRunFailed());
    ResetRunFailure();
    EXPECT_GE(TakeCloses(), 1);
    const std::string strWritten = "flow 1 of the character \"weaver\" (" +
                                   std::to_string(flow.m_vecCmds.size()) + " commands as written)";
    EXPECT_NE(GetLastErrorBoxText().find(strWritten), std::string::npos) << GetLastErrorBoxText();
    EXPECT_NE(strLog.find(c.szWhy), std::string::npos) << strLog;
    EXPECT_EQ(strLog.find(c.szNot), std::string::npos) << strLog;
  }
}

}  // namespace
