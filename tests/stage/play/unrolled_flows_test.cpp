// The play bounds what the loops of its lists added while those lists are
// held, not what it ever unrolled: characters whose loops add much come and
// go all through a play. A list that does not fit ends the play, and is
// never played cut short.
#include <gtest/gtest.h>

#include <string>

#include "base/exit_status.h"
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
  // A character with that flow summoned at column 8 of row 13, for a tenth
  // of a second.
  cCharaObj& SummonRepeater(int32_t nRepeat) {
    cEdChara def;
    def.m_nMaxHP = 10;
    def.m_vecFlows.push_back(RepeatedWait(nRepeat));
    SUMMONRULES rules;
    rules.bLifetime = 1;
    rules.nLifeTenths = 1;
    SummonChara(State(), State().Objects().m_CharaList, 18 * 32, 23 * 32, 0, 1, rules, def,
                State().Objects().m_nCharaSerial, nullptr);
    EXPECT_FALSE(State().Objects().m_CharaList.empty());
    return State().Objects().m_CharaList.back();
  }
  int64_t Held() { return State().Work().m_FlowBounds.HeldUnrolledCmds(); }
};

TEST_F(UnrolledFlows, WhatTheLoopsAddedCountsWhileItsHolderLives) {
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
  // 1,000 waits for the loop and its wait on each character, 100 sounds for
  // the item's two commands.
  const int64_t nPlaced = 3 * 998 + 98;
  EXPECT_EQ(Held(), nPlaced);
  // Each lives six frames: more than the bound over the play, some 140,000
  // at most at once.
  const int64_t nEach = 19998;
  int64_t nMost = 0;
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(SummonRepeater(20000).m_Def.m_vecFlows.At(0).m_vecCmds.size(), 20000u);
    nMost = std::max(nMost, Held());
    Frames(1);
  }
  EXPECT_GT(30 * nEach, cFlowBounds::kHeldUnrolledCmds);
  EXPECT_LT(nMost, cFlowBounds::kHeldUnrolledCmds);
  EXPECT_FALSE(HasRunFailed());
  Frames(10);
  EXPECT_EQ(Scene().m_nPhase, PLAYPHASE_PLAY);
  EXPECT_EQ(Held(), nPlaced);
  ClearObjects(State());
  EXPECT_EQ(Held(), 0);
}

TEST_F(UnrolledFlows, AListThatDoesNotFitEndsThePlay) {
  StartPlaying();
  const int32_t nFrames = State().Clock().m_nFrames;
  // Its list stays as it was (the loop and its wait) while the close comes.
  EXPECT_EQ(
      SummonRepeater(cFlowBounds::kHeldUnrolledCmds + 3).m_Def.m_vecFlows.At(0).m_vecCmds.size(),
      2u);
  EXPECT_TRUE(HasRunFailed());
  ResetRunFailure();
  EXPECT_EQ(TakeCloses(), 1);
  // Nothing more is unrolled on the way out.
  EXPECT_EQ(SummonRepeater(3).m_Def.m_vecFlows.At(0).m_vecCmds.size(), 2u);
  Frames(3);
  EXPECT_EQ(Scene().m_bFailed, 1);
  EXPECT_EQ(State().Clock().m_nFrames, nFrames);
  const std::string strLog = m_Dir.Read("Report_Game.txt");
  EXPECT_NE(strLog.find("does not fit in memory"), std::string::npos) << strLog;
}

}  // namespace
