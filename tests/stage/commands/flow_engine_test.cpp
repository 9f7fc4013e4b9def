// The flow engine as each update step runs it on a character: the step's
// resets and the speeds of the scroll (RunFlows), the jump command's step
// for the player and a computer's character, and loops unrolled as flows
// and command lists are taken.
#include "stage/commands/flow_engine.h"

#include <gtest/gtest.h>

#include <climits>

#include "flow/command_catalogue.h"
#include "input/input.h"
#include "stage/commands/command_moves.h"
#include "stage/stage_fixture.h"

namespace {

class FlowEngine : public cStageFixture {
 protected:
  void SetUp() override {
    cStageFixture::SetUp();
    g_Input.resize(1);
  }
};

TEST_F(FlowEngine, EveryStepStartsWithTheSpeedsOfTheScroll) {
  MakeStage(60, 15, 1);
  g_Stage.m_nScrollKindX = 1;
  g_Stage.m_nAutoSpeedX = 10;
  Rebuild();
  State().Screen().m_ScrollX.m_dPos = 400;
  State().Screen().m_ScrollX.ClampPosition();
  struct Case {
    uint8_t cFlying, cSync;
    double vx, vy;  // at the start of the step, from 5 and 7
  } cases[] = {{0, 0, 0, 7}, {1, 0, 0, 0}, {0, 1, 1, 7}, {1, 1, 1, 0}};
  for (const Case& k : cases) {
    cEdChara def;
    def.m_cFlying = k.cFlying;
    def.m_cScrollSync = k.cSync;
    cCharaObj& c = Chara(def, 400, 400);
    c.m_dVX = 5;
    c.m_dVY = 7;
    c.m_nCrushGrace = 2;
    c.m_Anim.Set(1, 1);
    EXPECT_EQ(c.RunFlows(State(), 0), 0);
    EXPECT_EQ(c.m_dVX, k.vx);
    EXPECT_EQ(c.m_dVY, k.vy);
    EXPECT_EQ(c.m_nCrushGrace, 1);
    // Nothing moved it: its standing pose.
    EXPECT_EQ(c.m_Anim.m_nAnim, k.cFlying ? 2 : 0);
  }
  // At the end of the scroll the synchronised character gets no speed.
  State().Screen().m_ScrollX.m_dPos = 1e9;
  State().Screen().m_ScrollX.ClampPosition();
  cEdChara def;
  def.m_cScrollSync = 1;
  cCharaObj& c = Chara(def, 400, 400);
  c.RunFlows(State(), 0);
  EXPECT_EQ(c.m_dVX, 0);
  c.m_nHP = 0;
  EXPECT_EQ(c.RunFlows(State(), 0), 1);
}

TEST_F(FlowEngine, PlayerJumpStartsOnceWithinTheFrameAndComputerJumpGivesUpAfterFourFrames) {
  g_Stage.m_vecBlocks.clear();
  for (int16_t c = 0; c < 20; ++c) PlaceBlock(c, 4, 1);
  Rebuild();
  cEdChara def;
  def.m_cOperator = 0;
  cPlayerObj& p = State().Objects().m_Players[0];
  p.SetUp(State(), def, 0, 0, 0);
  p.SetCell(State(), 5, 3);
  p.m_nFalling = 0;
  p.m_pFootCell = Cell(5, 4);
  cFlowCmd cmd;
  cmd.m_vecParams.assign(5, 0);  // kind 0: the height cannot be held
  cCmdState jump;
  jump.m_pCmd = &cmd;
  jump.m_nDuration = 20;
  jump.m_dSpeed = -5;
  p.m_nJumpChecked = 0;
  Jump(State(), p, jump, nullptr);
  EXPECT_EQ(p.m_dVY, -5);
  EXPECT_EQ(p.m_nJumping, 1);
  EXPECT_EQ(jump.m_nJumpDone, 1);
  p.m_dVY = 0;
  Jump(State(), p, jump, nullptr);  // handled once per step
  EXPECT_EQ(p.m_dVY, 0);

  cEdChara cdef;
  cCharaObj& c = Chara(cdef, 400, 400);
  ASSERT_EQ(c.m_nFalling, 1);
  cCmdState cjump;
  cjump.m_nRemain = 10;
  cjump.m_dSpeed = -4;
  for (cjump.m_nCount = 0; cjump.m_nCount < 4; ++cjump.m_nCount) {
    Jump(State(), c, cjump, nullptr);
    EXPECT_EQ(cjump.m_nStarted, 0);
  }
  Jump(State(), c, cjump, nullptr);
  EXPECT_EQ(cjump.m_nStarted, 1);
  EXPECT_EQ(cjump.m_nRemain, 0);
  EXPECT_EQ(c.m_dVY, 0);
}

// Commands of a loop body, by their sound setting as a label.
CMD_VECTOR Cmds(std::initializer_list<int> labels) {
  CMD_VECTOR v;
  for (int n : labels) {
    cFlowCmd cmd;
    cmd.m_sSound = static_cast<int16_t>(n);
    v.push_back(cmd);
  }
  return v;
}

cFlowCmd Loop(int32_t nRepeat, int32_t nBlock) {
  cFlowCmd cmd;
  cmd.m_cKind = CMD_LOOP;
  cmd.m_vecParams = {nRepeat, nBlock};
  return cmd;
}

std::vector<int> Labels(const CMD_VECTOR& v) {
  std::vector<int> out;
  for (const cFlowCmd& c : v) out.push_back(c.m_sSound);
  return out;
}

// The list unrolled in a round of its own.
void Unroll(CMD_VECTOR& v) {
  UNROLLROOM room{cFlowBounds::kUnrollSteps, cFlowBounds::kUnrolledCmds};
  ExpandLoopCmds(v, room);
}

TEST(ExpandLoopCmds, LoopsRepeatTheBlockAfterThem) {
  struct Case {
    int32_t n, b;
    std::vector<int> out;
  } cases[] = {{3, 2, {1, 2, 1, 2, 1, 2, 3}},
               {3, 5, {1, 2, 3, 1, 2, 3, 1, 2, 3}},
               {1, 2, {1, 2, 3}},
               {0, 2, {1, 2, 3}},
               {-5, 2, {1, 2, 3}},
               {4, 0, {1, 2, 3}}};
  for (const Case& c : cases) {
    CMD_VECTOR v = Cmds({1, 2, 3});
    v.insert(v.begin(), Loop(c.n, c.b));
    Unroll(v);
    EXPECT_EQ(Labels(v), c.out) << c.n << " x " << c.b;
  }
  // Nested: [loop(2,3), loop(2,1), X, Y] gives X X Y X X Y.
  CMD_VECTOR v = Cmds({7, 8});
  v.insert(v.begin(), Loop(2, 1));
  v.insert(v.begin(), Loop(2, 3));
  Unroll(v);
  EXPECT_EQ(Labels(v), (std::vector<int>{7, 7, 8, 7, 7, 8}));
}

TEST(ExpandLoopCmds, AHugeRepeatCountIsCutShortNotAllocated) {
  CMD_VECTOR v = Cmds({1, 2});
  v.insert(v.begin(), Loop(INT_MAX, 2));
  Unroll(v);
  EXPECT_LE(v.size(), kMaxUnrolledCmds);
  EXPECT_GT(v.size(), kMaxUnrolledCmds - 3);
  // Nested loops multiply; the bound holds for the whole list.
  CMD_VECTOR w = Cmds({1});
  for (int i = 0; i < 10; ++i) w.insert(w.begin(), Loop(1000, 1 + i));
  Unroll(w);
  EXPECT_LE(w.size(), kMaxUnrolledCmds);
  // A loop whose block is the next loop makes that loop again and again:
  // the unrolling gives up and leaves the rest once.
  CMD_VECTOR x = Cmds({9});
  for (int i = 0; i < 3; ++i) x.insert(x.begin(), Loop(2, 1));
  Unroll(x);
  EXPECT_EQ(Labels(x), std::vector<int>{9});
}

// The round's room is shared by every list it unrolls: once its commands
// are taken, a later list keeps each block once; a list whose loops only
// make loops spends steps, not the commands other lists may add.
TEST(ExpandLoopCmds, ARoundUnrollsWithinItsRoom) {
  UNROLLROOM room{cFlowBounds::kUnrollSteps, 10};
  CMD_VECTOR a = Cmds({1, 2});
  a.insert(a.begin(), Loop(4, 2));
  ExpandLoopCmds(a, room);
  EXPECT_EQ(Labels(a), (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(room.nCmds, 5);
  CMD_VECTOR endless = Cmds({9});
  for (int i = 0; i < 3; ++i) endless.insert(endless.begin(), Loop(2, 1));
  ExpandLoopCmds(endless, room);
  EXPECT_EQ(Labels(endless), std::vector<int>{9});
  EXPECT_EQ(room.nCmds, 5);
  CMD_VECTOR b = Cmds({5});
  b.insert(b.begin(), Loop(100, 1));
  ExpandLoopCmds(b, room);
  EXPECT_EQ(Labels(b), std::vector<int>(7, 5));
  EXPECT_EQ(room.nCmds, 0);
  // With no room left a loop's block can still take the loop's own place.
  CMD_VECTOR c = Cmds({6, 7});
  c.insert(c.begin() + 1, Loop(3, 1));
  ExpandLoopCmds(c, room);
  EXPECT_EQ(Labels(c), (std::vector<int>{6, 7, 7}));
  // Out of steps, every loop goes at once.
  room.nSteps = 0;
  room.nCmds = 100;
  CMD_VECTOR d = Cmds({3});
  d.insert(d.begin(), Loop(3, 1));
  ExpandLoopCmds(d, room);
  EXPECT_EQ(Labels(d), std::vector<int>{3});
}

}  // namespace
