// A character's rectangle against the block grid, row by row: the object,
// the blocks around it and the test run give its position, its contact
// words, the cell under its feet and the test's result.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/exit_status.h"
#include "base/logs.h"
#include "stage/objects/block_collision.h"
#include "stage/stage_fixture.h"

namespace {

// The object a row builds, in aggregate order x, y, w, h, nScale, nControl, nFlight, vx, vy,
// nGroup. MakeObj hands the first six to BareChara and sets the rest on the object it gets back.
struct OBJSPEC {
  double x, y;
  int32_t w, h;  // at scale 1
  int32_t nScale;
  int32_t nControl;  // 0 a player's, 1 the computer's
  // In the rows, 0 walks, 1 passes through blocks, 2 is stopped by them, and 3 makes TestBlocksX
  // return 2 without moving.
  int32_t nFlight;
  double vx, vy;
  int32_t nGroup;
};

// One block of a row: column c and row r (the rows also use negative numbers), the hit kind cHit
// (1 a solid, 2 a deadly one in the rows) and cExempt, the group whose objects pass it, or NX for
// none.
struct BLK {
  int16_t c, r;
  uint8_t cHit;
  uint8_t cExempt;
};

// Picks which of the five block tests RunTest calls for a row.
enum eTest { T_X, T_Y, T_FLOOR, T_CEILING, T_FLOOR_CEILING };

// One case: the object and blocks it sets up, the test and the old-rule flag, then all that is
// expected after the run: position x and y, the touch words L, R, T and B, the foot cell (only
// when bFoot) and the test's return value.
struct ROW {
  const char* szName;
  OBJSPEC obj;
  std::vector<BLK> blocks;
  eTest nTest;
  // Copied into g_SystemData.m_bCompat677 before the row runs. Only the "old rule" row sets it,
  // and there a rising walker still lands.
  int bCompat677;
  double x, y;
  int L, R, T, B;
  bool bFoot;  // a cell under the feet
  int16_t footC, footR;
  // The test's return value: 0 in most rows, and 2 where a player's object meets a deadly block or
  // a dying flyer meets any block.
  int nResult;
};

class Collision : public cStageFixture {
 protected:
  // Builds the object with BareChara, then sets the flight kind, speeds and group on the returned
  // reference, which the row's checks read after the test.
  cCharaObj& MakeObj(const OBJSPEC& s) {
    cCharaObj& o = BareChara(s.x, s.y, s.w, s.h, s.nScale, s.nControl);
    o.SetFlightKind(s.nFlight);
    o.m_dVX = s.vx;
    o.m_dVY = s.vy;
    o.m_nGroup = s.nGroup;
    return o;
  }

  // Replaces the stage's block list with the row's blocks and sets each block's exempt group on
  // the block just placed. Rebuild runs once, after all of them.
  void Blocks(const std::vector<BLK>& blocks) {
    g_Stage.m_vecBlocks.clear();
    for (const BLK& b : blocks) PlaceBlock(b.c, b.r, b.cHit).m_cExempt = b.cExempt;
    Rebuild();
  }

  // Dispatches on the row's test. It returns -1 only for a value outside eTest, and no row expects
  // that.
  int RunTest(eTest nTest, cCharaObj& o) {
    switch (nTest) {
      case T_X:
        return TestBlocksX(State(), o);
      case T_Y:
        return TestBlocksY(State(), o);
      case T_FLOOR:
        return TestFloor(State(), o);
      case T_CEILING:
        return TestCeiling(State(), o);
      case T_FLOOR_CEILING:
        return TestFloorAndCeiling(State(), o);
    }
    return -1;
  }
};

constexpr uint8_t NX = 255;  // exempts no group

TEST_F(Collision, Rows) {
  // Landing: y 77.4 and height 24 give a bottom of 100.4. The object rises to 72.4, bottom 95.4,
  // just above the boundary 96, with B set and foot cell (1, -7). The ceiling row goes from 70.3
  // to 96.3, its top on that boundary. In the scale-2 rows the 48-wide feet span three cells. The
  // deadly middle one is the foot cell for both controls, but only the computer's object lands on
  // it.
  const ROW rows[] = {
      // Walls move to the next cell boundary, the fraction kept.
      {"left wall",
       {40.7, 352, 16, 24, 1, 1, 0, -1, 0, 1},
       {{-9, 1, 1, NX}},
       T_X,
       0,
       64.7,
       352,
       1,
       0,
       0,
       0,
       false,
       0,
       0,
       0},
      {"right wall",
       {80.2, 352, 16, 24, 1, 1, 0, 1, 0, 1},
       {{-8, 1, 1, NX}},
       T_X,
       0,
       48.2,
       352,
       0,
       1,
       0,
       0,
       false,
       0,
       0,
       0},
      {"deadly wall, computer",
       {40.7, 352, 16, 24, 1, 1, 0, -1, 0, 1},
       {{-9, 1, 2, NX}},
       T_X,
       0,
       64.7,
       352,
       1,
       0,
       0,
       0,
       false,
       0,
       0,
       0},
      {"deadly wall, player",
       {40.7, 352, 16, 24, 1, 0, 0, -1, 0, 1},
       {{-9, 1, 2, NX}},
       T_X,
       0,
       40.7,
       352,
       0,
       0,
       0,
       0,
       false,
       0,
       0,
       2},
      {"exempt group passes",
       {40.7, 352, 16, 24, 1, 1, 0, -1, 0, 1},
       {{-9, 1, 1, 1}},
       T_X,
       0,
       40.7,
       352,
       0,
       0,
       0,
       0,
       false,
       0,
       0,
       0},
      {"exempt of another group",
       {40.7, 352, 16, 24, 1, 1, 0, -1, 0, 2},
       {{-9, 1, 1, 1}},
       T_X,
       0,
       64.7,
       352,
       1,
       0,
       0,
       0,
       false,
       0,
       0,
       0},
      // Flying: through blocks, stopped (right wall first), killed.
      {"flies through",
       {40.7, 352, 16, 24, 1, 1, 1, -1, 0, 1},
       {{-9, 1, 1, NX}},
       T_X,
       0,
       40.7,
       352,
       0,
       0,
       0,
       0,
       false,
       0,
       0,
       0},
      {"flies, stopped",
       {40.7, 352, 16, 24, 1, 1, 2, -1, 0, 1},
       {{-9, 1, 1, NX}},
       T_X,
       0,
       16.7,
       352,
       0,
       1,
       0,
       0,
       false,
       0,
       0,
       0},
      {"flies, dies on blocks",
       {40.7, 352, 16, 24, 1, 1, 3, -1, 0, 1},
       {{-9, 1, 1, NX}},
       T_X,
       0,
       40.7,
       352,
       0,
       0,
       0,
       0,
       false,
       0,
       0,
       2},
      // A giant's side is sampled every base height - 1 from its top.
      {"scale 3 finds its lowest sample",
       {376, 352, 16, 30, 3, 1, 0, -1, 0, 1},
       {{1, 3, 1, NX}},
       T_X,
       0,
       384,
       352,
       1,
       0,
       0,
       0,
       false,
       0,
       0,
       0},
      {"a tall base skips the middle row",
       {376, 352, 16, 70, 1, 1, 0, -1, 0, 1},
       {{1, 2, 1, NX}},
       T_X,
       0,
       376,
       352,
       0,
       0,
       0,
       0,
       false,
       0,
       0,
       0},
      // Landing: the feet go to the cell boundary.
      {"landing",
       {352, 77.4, 16, 24, 1, 1, 0, 0, 1, 1},
       {{1, -7, 1, NX}},
       T_Y,
       0,
       352,
       72.4,
       0,
       0,
       0,
       1,
       true,
       1,
       -7,
       0},
      {"ceiling",
       {352, 70.3, 16, 24, 1, 1, 0, 0, -3, 1},
       {{1, -8, 1, NX}},
       T_Y,
       0,
       352,
       96.3,
       0,
       0,
       1,
       0,
       false,
       0,
       0,
       0},
      {"deadly ceiling, player",
       {352, 70.3, 16, 24, 1, 0, 0, 0, -3, 1},
       {{1, -8, 2, NX}},
       T_Y,
       0,
       352,
       70.3,
       0,
       0,
       0,
       0,
       false,
       0,
       0,
       2},
      // Of the feet's cells the strongest wins: a deadly cell between solids.
      {"deadly between solids, computer",
       {352, 400, 48, 24, 2, 1, 0, 0, 1, 1},
       {{1, 3, 1, NX}, {2, 3, 2, NX}, {3, 3, 1, NX}},
       T_Y,
       0,
       352,
       368,
       0,
       0,
       0,
       1,
       true,
       2,
       3,
       0},
      {"deadly between solids, player",
       {352, 400, 48, 24, 2, 0, 0, 0, 1, 1},
       {{1, 3, 1, NX}, {2, 3, 2, NX}, {3, 3, 1, NX}},
       T_Y,
       0,
       352,
       400,
       0,
       0,
       0,
       0,
       true,
       2,
       3,
       2},
      // Of equal cells the one nearest the middle of the feet; the player
      // samples its middle too.
      {"equal cells, computer",
       {376, 417, 16, 24, 1, 1, 0, 0, 1, 1},
       {{1, 3, 1, NX}, {2, 3, 1, NX}},
       T_Y,
       0,
       376,
       392,
       0,
       0,
       0,
       1,
       true,
       1,
       3,
       0},
      {"equal cells, player",
       {376, 417, 16, 24, 1, 0, 0, 0, 1, 1},
       {{1, 3, 1, NX}, {2, 3, 1, NX}},
       T_Y,
       0,
       376,
       392,
       0,
       0,
       0,
       1,
       true,
       2,
       3,
       0},
      // A walker moving up does not land unless the old rule is on.
      {"rising walker passes",
       {352, 77.4, 16, 24, 1, 1, 0, 0, -1, 1},
       {{1, -7, 1, NX}},
       T_FLOOR,
       0,
       352,
       77.4,
       0,
       0,
       0,
       0,
       true,
       1,
       -7,
       0},
      {"rising walker lands (old rule)",
       {352, 77.4, 16, 24, 1, 1, 0, 0, -1, 1},
       {{1, -7, 1, NX}},
       T_FLOOR,
       1,
       352,
       72.4,
       0,
       0,
       0,
       1,
       true,
       1,
       -7,
       0},
      {"rising walker stops the combined test",
       {352, 77.4, 16, 24, 1, 1, 0, 0, -1, 1},
       {{1, -7, 1, NX}, {1, -8, 1, NX}},
       T_FLOOR_CEILING,
       0,
       352,
       77.4,
       0,
       0,
       0,
       0,
       false,
       0,
       0,
       0},
      {"floor then ceiling",
       {352, 77.4, 16, 24, 1, 1, 0, 0, 1, 1},
       {{1, -7, 1, NX}, {1, -8, 1, NX}},
       T_FLOOR_CEILING,
       0,
       352,
       96.4,
       0,
       0,
       1,
       1,
       true,
       1,
       -7,
       0},
      {"deadly floor, player",
       {352, 77.4, 16, 24, 1, 0, 0, 0, 1, 1},
       {{1, -7, 2, NX}},
       T_FLOOR_CEILING,
       0,
       352,
       77.4,
       0,
       0,
       0,
       0,
       true,
       1,
       -7,
       2},
  };
  // Each row resets the old-rule flag, the blocks and the character list, so no row depends on the
  // ones before it.
  for (const ROW& row : rows) {
    // Set on every row, not only on the one that wants 1, so the old rule does not leak into later
    // rows.
    g_SystemData.m_bCompat677 = row.bCompat677;
    Blocks(row.blocks);
    // Emptied before MakeObj, so the row's object is the only character in the list when the test
    // runs.
    State().Objects().m_CharaList.clear();
    cCharaObj& o = MakeObj(row.obj);
    EXPECT_EQ(RunTest(row.nTest, o), row.nResult) << row.szName;
    EXPECT_DOUBLE_EQ(o.m_dX, row.x) << row.szName;
    EXPECT_DOUBLE_EQ(o.m_dY, row.y) << row.szName;
    // Any move of x must carry the right edge with it: width 16 at 64.7 gives 79.7.
    EXPECT_DOUBLE_EQ(o.m_dRight, o.m_dX + o.m_nWidth - 1) << row.szName;
    EXPECT_EQ(o.m_nTouchL, row.L) << row.szName;
    EXPECT_EQ(o.m_nTouchR, row.R) << row.szName;
    EXPECT_EQ(o.m_nTouchT, row.T) << row.szName;
    EXPECT_EQ(o.m_nTouchB, row.B) << row.szName;
    // Compared as a cell number: the expected cell through Cell, or NO_CELL where the row expects
    // none.
    EXPECT_EQ(o.m_pFootCell, row.bFoot ? Cell(row.footC, row.footR) : NO_CELL) << row.szName;
    // A landing also records the land cell as the foot cell and stops the vertical speed.
    if (row.B) {
      EXPECT_EQ(o.m_pLandCell, o.m_pFootCell) << row.szName;
      EXPECT_EQ(o.m_dVY, 0) << row.szName;
    }
  }
  // TakeCloses counts the data faults reported since its last call. None of the rows may report
  // one.
  EXPECT_EQ(TakeCloses(), 0);
}

// For n from 1 to 3 (the third MakeStage argument), a standing object with no floor goes 8 * n
// floorless steps before m_nFalling is set. With n = 2, steps 1 to 15 read 0 and steps 16 to 18
// read 1, while m_nNoFloorSteps counts every step.
TEST_F(Collision, WalkingOffAnEdgeCountsAfterEightFrames) {
  for (int32_t n = 1; n <= 3; ++n) {
    MakeStage(20, 15, n);
    for (int32_t nControl : {1, 0}) {
      State().Objects().m_CharaList.clear();
      cCharaObj& o = MakeObj({352, 352, 16, 24, 1, nControl, 0, 0, 1, 1});
      // Cleared so each step's m_nFalling comes from TestFloor alone.
      o.m_nFalling = 0;
      // Cleared so the check after the loop shows TestFloor setting it for a player's object
      // (control 0) and leaving it at 0 for the computer's.
      State().Objects().m_Players[0].m_nJumpReady = 0;
      for (int32_t nStep = 1; nStep <= 8 * n + 2; ++nStep) {
        EXPECT_EQ(TestFloor(State(), o), 0);
        EXPECT_EQ(o.m_nFalling, nStep >= 8 * n ? 1 : 0) << "n " << n << " step " << nStep;
        EXPECT_EQ(o.m_nNoFloorSteps, nStep);
      }
      EXPECT_EQ(State().Objects().m_Players[0].m_nJumpReady, nControl == 0 ? 1 : 0);
      // Riding a block character, a player's character does not fall.
      o.m_nFalling = 0;
      // With m_nRiding set, one more floorless step sets m_nFalling again for the computer's
      // object, but not for a player's.
      o.m_nRiding = 1;
      TestFloor(State(), o);
      EXPECT_EQ(o.m_nFalling, nControl == 1 ? 1 : 0);
    }
  }
}

// A block with one condition is absent while common variable 3 is below 10 and present at 10. With
// m_cLatch 1 it stays present when the variable drops back to 9, until the next Rebuild.
TEST_F(Collision, ConditionsOfACellDecideWhetherItIsThereAndMayLatch) {
  for (uint8_t cOnce : {0, 1}) {
    cEdBlock& block = PlaceBlock(1, 1, 1);
    cCond cond;
    cond.m_cKind = 1;  // common variable 3 >= 10
    cond.m_sVarNum = 3;
    cond.m_cCompare = 2;
    cond.m_nConstant = 10;
    block.m_vecConds.push_back(cond);
    block.m_cLatch = cOnce;
    // Rebuilt after the condition and the latch are set, so the cell is read with both.
    Rebuild();
    const int32_t nCell = Cell(1, 1);
    g_PlayData.m_vVars[3] = 0;
    EXPECT_EQ(GetCellHitType(State(), nCell, 1), 0);
    g_PlayData.m_vVars[3] = 10;
    EXPECT_EQ(GetCellHitType(State(), nCell, 1), 1);
    g_PlayData.m_vVars[3] = 9;
    EXPECT_EQ(GetCellHitType(State(), nCell, 1), cOnce ? 1 : 0) << int(cOnce);
    // A new set-up forgets the latch.
    Rebuild();
    EXPECT_EQ(GetCellHitType(State(), nCell, 1), 0);
    // Cleared so the second pass places its block on an empty list.
    g_Stage.m_vecBlocks.clear();
  }
}

// This uses the blocks of the "equal cells" rows and the same player object. For scales 0, 255 and
// 128 the floor search still picks (2, 3). As int8_t, 255 and 128 are -1 and -128, so the edge
// search over x 376 to 391 at y 440 finds (1, 3) only for scale 0.
TEST_F(Collision, FloorSearchOfAScaleZeroOrNegativeStillSamplesBothEnds) {
  Blocks({{1, 3, 1, NX}, {2, 3, 1, NX}});
  for (uint8_t cScale : {0, 255, 128}) {
    State().Objects().m_CharaList.clear();
    cCharaObj& o = MakeObj({376, 417, 16, 24, 1, 0, 0, 0, 1, 1});
    o.m_Def.m_cGiant = cScale;
    EXPECT_EQ(FindFloorCell(State(), o), Cell(2, 3)) << int(cScale);
    // The edge search samples nothing for a negative scale: cell 0.
    EXPECT_EQ(FindEdgeCell(State(), o, 376, 440, 391, 440),
              static_cast<int8_t>(cScale) < 0 ? 0 : Cell(1, 3));
  }
  EXPECT_EQ(TakeCloses(), 0);
}

// Each test reads the cells the object covers: outside the grid, however
// far (or at no number at all), it reads the grid's edge, and nothing is a
// fault of the data.
TEST_F(Collision, AnObjectOffTheGridReadsTheEdgeWithoutAFault) {
  // Seven objects: one far right, one far down, one far up-left, one at NaN, one of size 0, and
  // two of huge size at scale 127, one of which is also far left.
  const OBJSPEC cases[] = {
      {100000, 352, 16, 24, 1, 1, 0, 1, 1, 1},
      {352, 1e9, 16, 24, 1, 1, 0, 1, 1, 1},
      {-5000, -5000, 16, 24, 1, 0, 0, -1, -1, 1},
      {NAN, NAN, 16, 24, 1, 0, 0, 0, 0, 1},
      {352, 352, 0, 0, 1, 1, 0, 0, 1, 1},
      {352, 352, 100000, 100000, 127, 1, 0, 0, 1, 1},
      {-1e9, 352, 4194304, 4194304, 127, 0, 0, 0, 0, 1},
  };
  for (const OBJSPEC& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.x << ", " << c.y << " (" << c.w << " x " << c.h << " at " << c.nScale << ")");
    // Cleared for each case, so HasRunFailed reflects this case alone.
    ResetRunFailure();
    // Only the report text written after this point is compared, so lines from earlier cases do
    // not count.
    const size_t nBefore = m_Dir.Read("Report_Game.txt").size();
    State().Objects().m_CharaList.clear();
    cCharaObj& o = MakeObj(c);
    TestBlocksX(State(), o);
    TestBlocksY(State(), o);
    TestFloorAndCeiling(State(), o);
    IsPlaceBlocked(State(), o);
    o.IsInBlock(State());
    // Called before the report is read, so anything it writes is held against the empty
    // expectation.
    FlushReportRepeats();
    EXPECT_EQ(m_Dir.Read("Report_Game.txt").substr(nBefore), "");
    EXPECT_FALSE(HasRunFailed());
    EXPECT_EQ(TakeCloses(), 0);
  }
}

}  // namespace
