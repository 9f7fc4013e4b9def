// Condition lists: all or any, the once latch, and the percentages.
#include <gtest/gtest.h>

#include "stage/commands/conditions.h"
#include "stage/stage_fixture.h"

namespace {

// Stage variable n compared with c by op; kind 0 never holds.
cCond StageVarCond(int16_t n, int nOp, int32_t c) {
  // Kind 2 reads stage variable n. Compare 0 holds on equality, and compare 2 holds when the
  // variable is at least c, as the 10, 3, 12, 0 rows below show.
  cCond cond;
  cond.m_cKind = 2;
  cond.m_sVarNum = n;
  cond.m_cCompare = static_cast<uint8_t>(nOp);
  cond.m_nConstant = c;
  return cond;
}

class ConditionLists : public cStageFixture {};

TEST_F(ConditionLists, AllAnyAndOtherModes) {
  State().Work().m_StageVar[1] = 5;
  const cCond yes = StageVarCond(1, 0, 5);
  const cCond no = StageVarCond(1, 1, 5);
  cCond none;  // kind 0
  struct Case {
    COND_VECTOR conds;
    int nMode;
    int nHolds;
  } cases[] = {
      {{}, 0, 1},          {{}, 1, 0},          {{}, 2, 0},        {{yes, yes}, 0, 1},
      {{yes, no}, 0, 0},   {{yes, none}, 0, 0}, {{no, yes}, 1, 1}, {{no, no}, 1, 0},
      {{none, yes}, 1, 1}, {{yes}, 2, 0},       {{yes}, 255, 0},
  };
  // Mode 0 needs every condition and holds on an empty list. Mode 1 needs just one and fails on an
  // empty list. Modes 2 and 255 never hold, even for an empty list. A kind 0 entry counts as a
  // failing condition in both modes.
  for (const Case& c : cases)
    EXPECT_EQ(CheckConditionList(State(), c.conds, c.nMode, nullptr), c.nHolds)
        << c.conds.size() << " mode " << c.nMode;
}

TEST_F(ConditionLists, CharactersAndItemsHoldOnceTheirListHeldWithTheOnceByte) {
  struct Case {
    int nMode;
    uint8_t cOnce;
    int anHolds[4];  // variable 10, 3, 12, 0
  } cases[] = {
      {0, 0, {1, 0, 1, 0}},
      {0, 1, {1, 1, 1, 1}},
      {1, 1, {1, 1, 1, 1}},
      {2, 1, {0, 0, 0, 0}},  // another mode never holds, so never latches
  };
  // Fresh objects for each case keep a latch from carrying over. With the once byte at 1, the
  // first hold at variable 10 keeps every later call true, even at 3 and 0.
  for (const Case& c : cases) {
    cCharaObj chara;
    chara.m_Def.m_vecConds = {StageVarCond(3, 2, 10)};
    chara.m_Def.m_cCondMode = static_cast<uint8_t>(c.nMode);
    chara.m_Def.m_cLatch = c.cOnce;
    cItemObj item;
    item.m_Def.m_vecConds = chara.m_Def.m_vecConds;
    item.m_Def.m_cCondMode = chara.m_Def.m_cCondMode;
    item.m_Def.m_cLatch = c.cOnce;
    const int32_t anVar[4] = {10, 3, 12, 0};
    for (int i = 0; i < 4; ++i) {
      State().Work().m_StageVar[3] = anVar[i];
      EXPECT_EQ(CheckCharaActive(State(), chara), c.anHolds[i]) << c.nMode << " " << i;
      EXPECT_EQ(CheckItemActive(State(), item), c.anHolds[i]) << c.nMode << " " << i;
    }
    // The latch is set whenever the list held, once byte or not.
    EXPECT_EQ(chara.m_cCondLatch, c.nMode < 2 ? 1 : 0);
  }
  // An empty list holds whatever its mode.
  cCharaObj empty;
  // Mode 7 never holds a non-empty list, yet the empty list still holds, and it does so without
  // setting the latch.
  empty.m_Def.m_cCondMode = 7;
  EXPECT_EQ(CheckCharaActive(State(), empty), 1);
  EXPECT_EQ(empty.m_cCondLatch, 0);
}

TEST_F(ConditionLists, VariableConditionsReadTheirVariable) {
  g_PlayData.m_vVars[7] = -6;
  State().Work().m_StageVar[8] = 4;
  cCharaObj chara;
  chara.m_vecCharaVar[2] = 9;
  cCond c;
  c.m_cCompare = 0;
  // Kind 1 reads the common variables, kind 2 the stage's and kind 3 the character's own. Kind 3
  // fails without a character.
  c.m_cKind = 1, c.m_sVarNum = 7, c.m_nConstant = -6;
  EXPECT_EQ(EvalCondition(State(), c, &chara), 1);
  c.m_cKind = 2, c.m_sVarNum = 8, c.m_nConstant = 4;
  EXPECT_EQ(EvalCondition(State(), c, &chara), 1);
  c.m_cKind = 3, c.m_sVarNum = 2, c.m_nConstant = 9;
  EXPECT_EQ(EvalCondition(State(), c, &chara), 1);
  EXPECT_EQ(EvalCondition(State(), c, nullptr), 0);
  c.m_cKind = 0;
  EXPECT_EQ(EvalCondition(State(), c, &chara), 0);
  EXPECT_EQ(TakeCloses(), 0);
  // A variable number beyond the variables is a fault of the data.
  c.m_cKind = 2, c.m_sVarNum = 5000;
  // The result goes unchecked here; only the reported fault counts.
  EvalCondition(State(), c, &chara);
  EXPECT_GT(TakeCloses(), 0);
}

TEST(PercentOf, RoundsHalfAwayFromZero) {
  struct Case {
    int32_t a, b, n;
  } cases[] = {{50, 3, 2}, {-50, 3, -2}, {10, 4, 0}, {100, 37, 37}, {-1, 50, -1}, {1, 49, 0}};
  // PercentOf is a times b over 100, rounded half away from zero. So 50 and 3 give 1.5, hence 2,
  // and -50 and 3 give -2. Likewise -1 and 50 give -0.5, hence -1, and 1 and 49 give 0.49, hence
  // 0.
  for (const Case& c : cases) EXPECT_EQ(PercentOf(c.a, c.b), c.n) << c.a << " " << c.b;
}

}  // namespace
