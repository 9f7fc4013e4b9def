// The flow engine as each update step runs it on a character: the step's
// resets and the speeds of the scroll (RunFlows), the jump command's step
// for the player and a computer's character, and loops unrolled as flows
// and command lists are taken.
#include "stage/commands/flow_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The list unrolled in a round of its own, with all the room of a play.
void Unroll(CMD_VECTOR& v) {
  int64_t nSteps = cFlowBounds::kUnrollSteps;
  EXPECT_GE(ExpandLoopCmds(v, nSteps, cFlowBounds::kHeldUnrolledCmds), 0);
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

// A list unrolls whole, giving what it added, or, when it would add more
// commands than it may or its loops cross and need more steps than are
// left, stays exactly as it was and takes nothing: it is never cut short.
// Loops that nest take no steps, however many they would be one at a time.
TEST(ExpandLoopCmds, AListUnrollsWholeOrNotAtAll) {
  auto Looped = [](int32_t n, int32_t b, std::initializer_list<int> labels) {
    CMD_VECTOR v = Cmds(labels);
    v.insert(v.begin(), Loop(n, b));
    return v;
  };
  CMD_VECTOR endless = Cmds({9});
  for (int i = 0; i < 3; ++i) endless.insert(endless.begin(), Loop(2, 1));
  CMD_VECTOR nested = Cmds({1});
  for (int i = 0; i < 10; ++i) nested.insert(nested.begin(), Loop(1000, 1 + i));
  // 999 times a loop of 100 times one command: 100,000 steps one at a
  // time.
  CMD_VECTOR idler = Cmds({5});
  idler.insert(idler.begin(), Loop(100, 1));
  idler.insert(idler.begin(), Loop(999, 2));
  // [loop(2,2), A, loop(2,1), B]: the inner block reaches past the outer
  // one into the next copy (A), then into B; the list still ends.
  CMD_VECTOR crossing = Cmds({1, 2});
  crossing.insert(crossing.begin() + 1, Loop(2, 1));
  crossing.insert(crossing.begin(), Loop(2, 2));
  // That pair beside a nest of 100 times 100 commands, which takes no
  // steps however many it would take one at a time.
  CMD_VECTOR besideANest = crossing;
  besideANest.push_back(Loop(100, 2));
  besideANest.push_back(Loop(100, 1));
  besideANest.push_back(Cmds({3})[0]);
  // [loop(1000,2), A, loop(2,1), B]: the outer loop crosses and puts back
  // 999 copies of A and of the inner loop, whose blocks then nest.
  CMD_VECTOR manyCopies = crossing;
  manyCopies.front() = Loop(1000, 2);
  struct Case {
    const char* szName;
    CMD_VECTOR cmds;
    int64_t nSteps, nMostAdded;
    int64_t nResult;
    std::vector<int> out;  // empty: as it was
    int64_t nStepsLeft;
  } cases[] = {
      {"fits", Looped(4, 2, {1, 2}), 0, 5, 5, {1, 2, 1, 2, 1, 2, 1, 2}, 0},
      {"one command too many", Looped(4, 2, {1, 2}), 100, 4, kUnrollTooLarge, {}, 100},
      {"a loop that only goes", Looped(1, 5, {1, 2}), 100, 0, 0, {1, 2}, 100},
      {"no loop", Cmds({1, 2}), 0, 0, 0, {1, 2}, 0},
      {"a huge repeat count",
       Looped(INT_MAX, 2, {1, 2}),
       cFlowBounds::kUnrollSteps,
       cFlowBounds::kHeldUnrolledCmds,
       kUnrollTooLarge,
       {},
       cFlowBounds::kUnrollSteps},
      {"nested loops of many steps", idler, 0, 99900 - 3, 99900 - 3, {}, 0},
      // Ten nested loops of a thousand: 10^30 commands.
      {"loops that multiply", nested, 1 << 20, 1 << 16, kUnrollTooLarge, {}, 1 << 20},
      // A step for the crossing loop and one for the loop among the copies
      // it puts back; the blocks of that loop then nest, and take none.
      {"crossing loops that end", crossing, 100, 100, 1, {1, 1, 1, 2, 2}, 98},
      {"crossing loops one step short", crossing, 1, 100, kUnrollTooLong, {}, 1},
      // Only the crossing loops' own work takes steps; the nest's commands
      // count against the room, and a nest too large does not fit.
      {"crossing loops beside a nest", besideANest, 2, 10000, 5 + 10000 - 7, {}, 0},
      {"crossing loops beside a nest too large", besideANest, 2, 9997, kUnrollTooLarge, {}, 2},
      // 2,001 commands in the end: 1 + 999 x 2 + 2. A step for the outer
      // loop and one for each inner loop it puts back.
      {"crossing copies that fit", manyCopies, 1000, 1997, 1997, {}, 0},
      {"crossing copies one step short", manyCopies, 999, 1997, kUnrollTooLong, {}, 999},
      // The copies put back hold more commands than the room: the list does
      // not fit, however few steps are left.
      {"crossing copies that do not fit", manyCopies, 1, 996, kUnrollTooLarge, {}, 1},
      // A loop whose block is the next loop makes that loop again and again.
      {"loops that never end", endless, 1 << 16, 1 << 16, kUnrollTooLong, {}, 1 << 16},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.szName);
    const std::vector<int> before = Labels(c.cmds);
    int64_t nSteps = c.nSteps;
    EXPECT_EQ(ExpandLoopCmds(c.cmds, nSteps, c.nMostAdded), c.nResult);
    if (c.nResult < 0 || !c.out.empty()) {
      EXPECT_EQ(Labels(c.cmds), c.out.empty() ? before : c.out);
    }
    EXPECT_EQ(nSteps, c.nStepsLeft);
  }
}

// A list as the random lists below draw it: a loop (repeat count, block
// length) or a command (its label).
struct DRAWN {
  bool bLoop;
  int32_t n, b;
  int nLabel;
};

// The loops unrolled as written: the first loop's block inserted after it
// n - 1 times and the loop erased, again until no loop is left; false when
// that takes more than nPasses passes or the list grows past nMostSize.
bool UnrollAsWritten(std::vector<DRAWN>& v, int nPasses, size_t nMostSize) {
  for (int nPass = 0; nPass < nPasses; ++nPass) {
    const auto it = std::find_if(v.begin(), v.end(), [](const DRAWN& d) { return d.bLoop; });
    if (it == v.end()) return true;
    const int32_t n = it->n;
    const size_t nAt = static_cast<size_t>(it - v.begin());
    const size_t nAfter = v.size() - nAt - 1;
    const size_t b = it->b <= 0 ? 0 : std::min(static_cast<size_t>(it->b), nAfter);
    if (b > 0 && n > 1) {
      if (v.size() + (static_cast<size_t>(n) - 1) * b > nMostSize) return false;
      const std::vector<DRAWN> block(v.begin() + static_cast<std::ptrdiff_t>(nAt + 1),
                                     v.begin() + static_cast<std::ptrdiff_t>(nAt + 1 + b));
      for (int32_t i = 1; i < n; ++i)
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(nAt + 1), block.begin(), block.end());
    }
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(nAt));
  }
  return false;
}

// Short lists of loops and commands drawn at random, nested, crossing and
// endless alike, unroll as written: to the same commands in the same order,
// or, where the written unrolling does not end or grows past the room, not
// at all.
TEST(ExpandLoopCmds, UnrollsAsTheLoopsAreWritten) {
  uint32_t nSeed = 12345;
  auto Rand = [&](uint32_t n) {
    nSeed = nSeed * 1103515245u + 12345u;
    return (nSeed >> 16) % n;
  };
  constexpr size_t kRoom = 500;
  constexpr int kCases = 5000;
  int nEnded = 0, nCrossingEnded = 0;
  for (int nCase = 0; nCase < kCases; ++nCase) {
    std::vector<DRAWN> drawn;
    const uint32_t nLength = 1 + Rand(9);
    for (uint32_t i = 0; i < nLength; ++i) {
      if (Rand(2))
        drawn.push_back(
            {true, static_cast<int32_t>(Rand(5)) - 1, static_cast<int32_t>(Rand(6)) - 1, 0});
      else
        drawn.push_back({false, 0, 0, static_cast<int>(i + 1)});
    }
    CMD_VECTOR v;
    for (const DRAWN& d : drawn) v.push_back(d.bLoop ? Loop(d.n, d.b) : Cmds({d.nLabel})[0]);
    std::vector<DRAWN> expected = drawn;
    bool bEnds = UnrollAsWritten(expected, 2000, kRoom);
    CMD_VECTOR got = v;
    int64_t nSteps = 1 << 15;
    const int64_t nAdded = ExpandLoopCmds(got, nSteps, static_cast<int64_t>(kRoom - v.size()));
    // Ended after all, past the passes the draw was given.
    if (!bEnds && nAdded >= 0) {
      expected = drawn;
      bEnds = UnrollAsWritten(expected, 1 << 20, kRoom);
    }
    SCOPED_TRACE(nCase);
    if (bEnds) {
      std::vector<int> labels;
      for (const DRAWN& d : expected) labels.push_back(d.nLabel);
      ASSERT_GE(nAdded, 0);
      ASSERT_EQ(Labels(got), labels);
      ++nEnded;
      nCrossingEnded += nSteps < (1 << 15) ? 1 : 0;
    } else {
      ASSERT_LT(nAdded, 0);
      ASSERT_EQ(Labels(got), Labels(v));
    }
  }
  // The draw holds all three kinds.
  EXPECT_GT(nEnded, kCases / 2);
  EXPECT_GT(nCrossingEnded, 50);
  EXPECT_GT(kCases - nEnded, 100);
}

}  // namespace
