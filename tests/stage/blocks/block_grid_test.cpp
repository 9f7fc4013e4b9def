// The block grid: its addressing (past its edges too), its build from the
// placed blocks, its pages (shared while empty, made only by a write, put
// back by a restart), and what a damaged stage does to it.
#include "stage/blocks/block_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "base/trunc_int.h"
#include "stage/commands/conditions.h"
#include "stage/objects/block_collision.h"
#include "stage/stage_fixture.h"

namespace {

class BlockGrid : public cStageFixture {
 protected:
  // A block whose condition holds while stage variable 0 is 0.
  static cEdBlock& ConditionalBlock(int16_t sColumn, int16_t sRow) {
    cEdBlock& block = PlaceBlock(sColumn, sRow, 1);
    block.m_vecConds.resize(1);
    block.m_vecConds[0].m_cKind = 2;
    return block;
  }

  // Every cell of two grids alike, and their definitions.
  static void ExpectSameCells(const cBlockGrid& a, const cBlockGrid& b) {
    ASSERT_EQ(a.Size(), b.Size());
    ASSERT_EQ(a.Shift(), b.Shift());
    int nDiffering = 0;
    for (int32_t i = 0; i < a.Size(); ++i) {
      const BLOCKCELL& x = a.Cell(i);
      const BLOCKCELL& y = b.Cell(i);
      const bool bSame = x.nDef == y.nDef && x.cHitType == y.cHitType && x.cExempt == y.cExempt &&
                         x.bConds == y.bConds && x.cLatch == y.cLatch && a.Def(x).Matches(b.Def(y));
      if (!bSame && ++nDiffering <= 3) ADD_FAILURE() << "cell " << i;
    }
    EXPECT_EQ(nDiffering, 0);
  }
};

TEST_F(BlockGrid, PitchIsThePowerOfTwoAboveWidthPlus19AndRowsAreHeightPlus20) {
  struct Case {
    int32_t w, h;
    int32_t nShift;
  } cases[] = {{0, 0, 5},  {12, 1, 5},      {13, 15, 6},   {44, 3, 6},
               {45, 3, 7}, {2000, 200, 11}, {2029, 1, 12}, {-5, -5, 5}};
  for (const Case& c : cases) {
    g_Stage.m_nWidth = c.w;
    g_Stage.m_nHeight = c.h;
    ASSERT_EQ(State().Blocks().Build(g_Stage), 1) << c.w;
    const int32_t nRows = (c.h < 0 ? 0 : c.h) + 20;
    EXPECT_EQ(State().Blocks().Shift(), c.nShift) << c.w;
    EXPECT_EQ(State().Blocks().Pitch(), 1 << c.nShift) << c.w;
    EXPECT_EQ(State().Blocks().Rows(), nRows) << c.w;
    EXPECT_EQ(State().Blocks().Size(), nRows << c.nShift) << c.w;
    EXPECT_EQ(GridShift(c.w), c.nShift) << c.w;
    // Stage column c and row r: (c + 10) + ((r + 10) << shift).
    EXPECT_EQ(State().Blocks().CellOf(3, 4), 13 + (int64_t{14} << c.nShift));
    EXPECT_EQ(State().Blocks().CellOf(-10, -10), 0);
    // A pixel is its column x >> 5 and row y >> 5, margin included.
    EXPECT_EQ(State().Blocks().CellAt(13 * 32 + 31, 14 * 32), State().Blocks().CellOf(3, 4));
  }
}

// Every cell of the grid is its column plus its row shifted by the pitch;
// a column or row beyond the grid, however far, is read at the grid's cell
// nearest to it: on its own row or column, never wrapped into another.
TEST_F(BlockGrid, ACellBeyondTheGridIsTheNearestCellOfItsSide) {
  cBlockGrid& grid = State().Blocks();  // 20 x 15: a pitch of 64, 35 rows
  ASSERT_EQ(grid.Pitch(), 64);
  ASSERT_EQ(grid.Rows(), 35);
  for (int32_t r = 0; r < grid.Rows(); ++r)
    for (int32_t c = 0; c < grid.Pitch(); ++c) {
      ASSERT_EQ(grid.CellAtColumnRow(c, r), c + r * 64) << c << ", " << r;
      ASSERT_EQ(grid.CellAt(c * 32 + 31, r * 32), c + r * 64) << c << ", " << r;
    }
  const int64_t kFar = int64_t{1} << 40;
  const struct {
    const char* szWhere;
    int64_t nColumn, nRow;
    int32_t nCell;  // column + row * 64
  } cases[] = {
      {"left", -1, 5, 5 * 64},
      {"far left", -kFar, 5, 5 * 64},
      {"right, past the pitch", 64, 5, 63 + 5 * 64},
      {"far right", kFar, 5, 63 + 5 * 64},
      {"above", 7, -1, 7},
      {"far above", 7, INT32_MIN, 7},
      {"below", 7, 35, 7 + 34 * 64},
      {"far below", 7, kFar, 7 + 34 * 64},
      {"above left", -1, -1, 0},
      {"above right", kFar, -kFar, 63},
      {"below left", INT32_MIN, INT32_MAX, 34 * 64},
      {"below right", 64, 35, 63 + 34 * 64},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(grid.CellAtColumnRow(c.nColumn, c.nRow), c.nCell) << c.szWhere;
    // The pixels of that cell, rounding down left of and above the grid.
    EXPECT_EQ(grid.CellAt(c.nColumn * 32, c.nRow * 32 + 31), c.nCell) << c.szWhere;
  }
  // A giant's reach of 3,200 pixels past each side.
  EXPECT_EQ(grid.CellAt(-3200, 100), 3 * 64);
  EXPECT_EQ(grid.CellAt(64 * 32 + 3200, 100), 63 + 3 * 64);
  EXPECT_EQ(grid.CellAt(100, -3200), 3);
  EXPECT_EQ(grid.CellAt(100, 35 * 32 + 3200), 3 + 34 * 64);
  // A grid of no cells (a stage refused) answers cell 0 of its own.
  cBlockGrid empty;
  EXPECT_EQ(empty.CellAt(-100, 100), 0);
  EXPECT_EQ(TakeCloses(), 0);
}

TEST_F(BlockGrid, PlacedBlocksGoToTheirCellsAndEveryOtherCellIsEmpty) {
  cEdBlock& solid = PlaceBlock(0, 0, 1);
  solid.m_cExempt = 3;
  PlaceBlock(19, 14, 2);
  PlaceBlock(-10, -10, 1);  // in the margin, still on the grid
  Rebuild();
  const BLOCKCELL& a = State().Blocks().Cell(Cell(0, 0));
  EXPECT_EQ(a.cHitType, 1);
  EXPECT_EQ(a.cExempt, 3);
  EXPECT_EQ(State().Blocks().Def(a).m_sGraphic, 1);
  EXPECT_EQ(State().Blocks().Cell(Cell(19, 14)).cHitType, 2);
  EXPECT_EQ(State().Blocks().Cell(0).cHitType, 1);
  int nSolid = 0;
  for (int32_t i = 0; i < State().Blocks().Size(); ++i) {
    const BLOCKCELL& cell = State().Blocks().Cell(i);
    nSolid += cell.cHitType != 0;
    if (cell.cHitType == 0) {
      EXPECT_EQ(State().Blocks().Def(cell).m_sGraphic, 0);
      EXPECT_EQ(State().Blocks().Def(cell).m_cSummonProof, 0);
      EXPECT_EQ(cell.cLatch, 0);
    }
  }
  EXPECT_EQ(nSolid, 3);
  EXPECT_EQ(TakeCloses(), 0);
}

TEST_F(BlockGrid, NoLatchOrBlockOfAnEarlierStageSurvivesTheNextBuild) {
  PlaceBlock(2, 2, 1).m_vecConds.resize(1);
  Rebuild();
  State().Blocks().WritableCell(Cell(2, 2)).cLatch = 1;
  State().Blocks().WritableCell(Cell(5, 5)).cHitType = 1;
  Rebuild();
  EXPECT_EQ(State().Blocks().Cell(Cell(2, 2)).cLatch, 0);
  EXPECT_EQ(State().Blocks().Cell(Cell(2, 2)).bConds, 1);
  EXPECT_EQ(State().Blocks().Cell(Cell(5, 5)).cHitType, 0);
  // The same after the stage's width changes the pitch.
  g_Stage.m_nWidth = 50;
  Rebuild();
  EXPECT_EQ(State().Blocks().Cell(Cell(2, 2)).cLatch, 0);
  EXPECT_EQ(State().Blocks().Cell(Cell(2, 2)).cHitType, 1);
}

TEST_F(BlockGrid, ADamagedStagePlaysWithoutWhatLiesOffTheGrid) {
  PlaceBlock(1, 1, 1);
  PlaceBlock(-11, 3, 1);  // left of the margin: one row up, still on the grid
  PlaceBlock(5, -11, 1);  // above the grid
  PlaceBlock(5, 25, 1);   // below the grid
  PlaceBlock(32000, 32000, 1);
  Rebuild();
  int nSolid = 0;
  for (int32_t i = 0; i < State().Blocks().Size(); ++i) nSolid += State().Blocks().Cell(i).cHitType;
  EXPECT_EQ(nSolid, 2);
  EXPECT_EQ(TakeCloses(), 0);
  EXPECT_NE(m_Dir.Read("Report_Game.txt").find("outside the stage"), std::string::npos);
}

TEST_F(BlockGrid, SizesNoStageHasAreRefusedBeforeAnythingIsAllocated) {
  for (auto [w, h] :
       {std::pair{INT_MAX, 10}, {10, INT_MAX}, {100000, 100000}, {INT_MAX, INT_MAX}}) {
    g_Stage.m_nWidth = w;
    g_Stage.m_nHeight = h;
    EXPECT_EQ(State().Blocks().Build(g_Stage), 0) << w << " x " << h;
    EXPECT_EQ(State().Blocks().Size(), 0);
  }
  // Reading a cell of the empty grid is a reported fault, not a crash.
  EXPECT_EQ(State().Blocks().Cell(5).cHitType, 0);
  EXPECT_GT(TakeCloses(), 0);
}

TEST_F(BlockGrid, SummonedBlocksShareTheirDefinitionAndClearTheLatch) {
  cEdBlock def;
  def.m_cHitType = 2;
  def.m_vecConds.resize(1);
  for (int i = 0; i < 1000; ++i) {
    State().Blocks().WritableCell(Cell(3, 3)).cLatch = 1;
    State().Blocks().SetBlock(Cell(3, 3), def, 42);
  }
  const BLOCKCELL& cell = State().Blocks().Cell(Cell(3, 3));
  EXPECT_EQ(cell.cHitType, 2);
  EXPECT_EQ(cell.bConds, 1);
  EXPECT_EQ(cell.cLatch, 0);
  const int32_t nDef = cell.nDef;
  State().Blocks().SetBlock(Cell(4, 3), def, 42);
  EXPECT_EQ(State().Blocks().Cell(Cell(4, 3)).nDef, nDef);
  State().Blocks().EraseBlock(Cell(3, 3));
  EXPECT_EQ(State().Blocks().Cell(Cell(3, 3)).cHitType, 0);
  EXPECT_EQ(State().Blocks().Cell(Cell(3, 3)).nDef, 0);
}

TEST_F(BlockGrid, AWriteIntoAnEmptyPageMakesThatPageAlone) {
  // The largest stage the grid takes, with no block: no page but the shared
  // empty one, and page tables of 12 bytes for every 256 cells.
  MakeStage(4076, 16364, 1);
  cBlockGrid& grid = State().Blocks();
  ASSERT_EQ(grid.Size(), 1 << 26);
  EXPECT_EQ(grid.BuiltPages(), 0);
  const size_t nEmpty = grid.HeldBytes();
  EXPECT_LT(nEmpty, size_t{4} << 20);
  // A second grid of the stage reads the same shared empty page.
  cBlockGrid other;
  ASSERT_EQ(other.Build(g_Stage), 1);

  cEdBlock def;
  def.m_sGraphic = 1;
  def.m_cHitType = 2;
  const int32_t nCell = Cell(2000, 8000);  // column 2010 of the grid: 10 of its page
  grid.SetBlock(nCell, def, 7);
  EXPECT_EQ(grid.MadePages(), 1);
  EXPECT_EQ(grid.Cell(nCell).cHitType, 2);
  // Its neighbours in the page, and in the pages around it, are still empty;
  // the other grid sees nothing of the write.
  for (int32_t n : {nCell - 1, nCell + 1, nCell - grid.Pitch(), nCell + grid.Pitch(), nCell - 16,
                    nCell + 16, nCell + 16 * grid.Pitch()})
    EXPECT_EQ(grid.Cell(n).nDef, 0) << n - nCell;
  EXPECT_EQ(other.Cell(nCell).nDef, 0);
  EXPECT_EQ(other.Cell(nCell).cHitType, 0);
  // A second write into the page makes no other; one into another page does.
  grid.EraseBlock(nCell + 1);
  EXPECT_EQ(grid.MadePages(), 1);
  EXPECT_EQ(grid.Cell(nCell).cHitType, 2);
  grid.WritableCell(Cell(0, 0)).cLatch = 1;
  EXPECT_EQ(grid.MadePages(), 2);
  EXPECT_EQ(other.Cell(Cell(0, 0)).cLatch, 0);
  EXPECT_LT(grid.HeldBytes() - nEmpty, size_t{16} << 10);
  EXPECT_EQ(TakeCloses(), 0);
}

TEST_F(BlockGrid, ReadsMakeNoPage) {
  MakeStage(300, 40, 1);
  ConditionalBlock(3, 3);
  PlaceBlock(4, 3, 1);
  PlaceBlock(250, 30, 2);
  Rebuild();
  cBlockGrid& grid = State().Blocks();
  const size_t nHeld = grid.HeldBytes();
  // The condition does not hold: every cell read, tested as collision tests
  // it, and read past the grid's end (a fault of the data) writes nothing.
  State().Work().m_StageVar.At(0) = 1;
  int nHits = 0;
  for (int32_t i = 0; i < grid.Size(); ++i) {
    nHits += GetCellHitType(State(), i, 0);
    EXPECT_EQ(grid.DefAt(i).m_sGraphic, grid.Cell(i).nDef ? 1 : 0);
  }
  EXPECT_EQ(nHits, 3);
  EXPECT_EQ(grid.Cell(grid.Size()).nDef, grid.Cell(0).nDef);
  EXPECT_GT(TakeCloses(), 0);
  EXPECT_EQ(grid.MadePages(), 0);
  EXPECT_EQ(grid.ChangedCells(), 0);
  EXPECT_EQ(grid.HeldBytes(), nHeld);
  // A condition that holds sets its latch once: the one write, into its
  // built page; tested again it writes nothing more.
  State().Work().m_StageVar.At(0) = 0;
  EXPECT_EQ(CheckBlockCondition(State(), Cell(3, 3)), 1);
  EXPECT_EQ(grid.Cell(Cell(3, 3)).cLatch, 1);
  EXPECT_EQ(grid.MadePages(), 0);
  EXPECT_EQ(grid.ChangedCells(), 1);
  const size_t nWritten = grid.HeldBytes();
  EXPECT_EQ(CheckBlockCondition(State(), Cell(3, 3)), 1);
  EXPECT_EQ(grid.ChangedCells(), 1);
  EXPECT_EQ(grid.HeldBytes(), nWritten);
}

TEST_F(BlockGrid, ARestartPutsBackWhatPlayChangedAndKeepsTheBuiltPages) {
  ConditionalBlock(2, 2);
  PlaceBlock(5, 5, 1);
  PlaceBlock(6, 5, 2);
  Rebuild();
  cBlockGrid& grid = State().Blocks();
  cBlockGrid fresh;
  ASSERT_EQ(fresh.Build(g_Stage), 1);
  const BLOCKCELL* pBuilt = &grid.Cell(Cell(5, 5));
  const int32_t nBuilt = grid.BuiltPages();

  // What play changes: a latch that held, a placed block erased and then
  // summoned over, a block summoned into a built page and one into an empty
  // page, and a fault of the data written into cell 0.
  EXPECT_EQ(CheckBlockCondition(State(), Cell(2, 2)), 1);
  EXPECT_EQ(grid.Cell(Cell(2, 2)).cLatch, 1);
  grid.EraseBlock(Cell(5, 5));
  cEdBlock summoned;
  summoned.m_sGraphic = 3;
  summoned.m_cHitType = 2;
  grid.SetBlock(Cell(5, 5), summoned, 42);
  grid.SetBlock(Cell(7, 5), summoned, 42);
  grid.SetBlock(Cell(15, 12), summoned, 42);
  const int32_t nSummonedDef = grid.Cell(Cell(7, 5)).nDef;
  grid.WritableCell(-1).cHitType = 2;
  EXPECT_EQ(grid.Cell(0).cHitType, 2);
  EXPECT_GT(TakeCloses(), 0);
  EXPECT_EQ(grid.MadePages(), 1);
  EXPECT_EQ(grid.ChangedCells(), 4);

  // The same stage set up again.
  Rebuild();
  EXPECT_EQ(grid.MadePages(), 0);
  EXPECT_EQ(grid.ChangedCells(), 0);
  EXPECT_EQ(grid.BuiltPages(), nBuilt);
  EXPECT_EQ(&grid.Cell(Cell(5, 5)), pBuilt);
  ExpectSameCells(grid, fresh);
  // The summoned block's definition went with the attempt: summoned again,
  // it is numbered as it was the first time.
  grid.SetBlock(Cell(7, 5), summoned, 42);
  EXPECT_EQ(grid.Cell(Cell(7, 5)).nDef, nSummonedDef);
  EXPECT_EQ(TakeCloses(), 0);
}

TEST_F(BlockGrid, AChangedStageIsBuiltAsAFreshGridBuildsIt) {
  struct CASE {
    const char* szChange;
    std::function<void()> change;
  };
  const CASE kCases[] = {
      {"a block added", [] { PlaceBlock(9, 9, 1); }},
      {"a block removed", [] { g_Stage.m_vecBlocks.erase(g_Stage.m_vecBlocks.begin() + 1); }},
      {"a block moved", [] { g_Stage.m_vecBlocks[1].m_sColumn = 11; }},
      {"a block moved off the grid", [] { g_Stage.m_vecBlocks[1].m_sRow = 30; }},
      {"a hit type", [] { g_Stage.m_vecBlocks[1].m_cHitType = 2; }},
      {"a condition", [] { g_Stage.m_vecBlocks[0].m_vecConds[0].m_nConstant = 3; }},
      {"two blocks of one cell swapped",
       [] { std::swap(g_Stage.m_vecBlocks[2], g_Stage.m_vecBlocks[3]); }},
      {"a taller stage", [] { g_Stage.m_nHeight = 40; }},
      {"a wider stage of the same pitch", [] { g_Stage.m_nWidth = 40; }},
      {"a wider pitch", [] { g_Stage.m_nWidth = 50; }},
      {"nothing", [] {}},
  };
  for (const CASE& c : kCases) {
    SCOPED_TRACE(c.szChange);
    MakeStage(20, 15, 1);
    ConditionalBlock(2, 2);
    PlaceBlock(5, 5, 1);
    PlaceBlock(6, 5, 2);
    PlaceBlock(6, 5, 1);  // the same cell: the later block stands
    Rebuild();
    EXPECT_EQ(CheckBlockCondition(State(), Cell(2, 2)), 1);
    State().Blocks().EraseBlock(Cell(5, 5));
    c.change();
    Rebuild();
    cBlockGrid fresh;
    ASSERT_EQ(fresh.Build(g_Stage), 1);
    ExpectSameCells(State().Blocks(), fresh);
  }
}

// What the block tests read of an object and answer: the cell each of its
// four edge searches, its floor search (a player's) and its corner search
// wins (as hit type and exempt group), and each wall, ceiling and floor
// test's result, contacts and foot cell, run on a fresh object each.
class BlockGridReach : public BlockGrid {
 protected:
  void SetUp() override {
    BlockGrid::SetUp();
    // A fault an earlier test made on purpose is not this one's.
    ResetRunFailure();
  }

  struct BOX {
    double x, y;
    int32_t w, h, nScale;
    int32_t nControl;  // 0 a player's, 1 the computer's
  };

  cCharaObj& Make(const BOX& b) {
    cCharaObj& o = BareChara(b.x, b.y, b.w, b.h, b.nScale, b.nControl);
    o.m_nGroup = 1;
    return o;
  }

  std::vector<int> Reading(const BOX& b) {
    std::vector<int> v;
    auto Cell = [&](int32_t nCell) {
      const BLOCKCELL& cell = State().Blocks().Cell(nCell);
      v.push_back(cell.cHitType);
      v.push_back(cell.cExempt);
    };
    {
      cCharaObj& o = Make(b);
      const int32_t x = TruncI32(o.m_dX), y = TruncI32(o.m_dY);
      const int32_t r = TruncI32(o.m_dRight), bottom = TruncI32(o.m_dBottom);
      Cell(FindEdgeCell(State(), o, x, y, x, bottom));
      Cell(FindEdgeCell(State(), o, r, y, r, bottom));
      Cell(FindEdgeCell(State(), o, x, y, r, y));
      Cell(FindEdgeCell(State(), o, x, bottom, r, bottom));
      Cell(FindFloorCell(State(), o));
      Cell(FindCornerCell(State(), o.m_nColL, o.m_nRowT, o.m_nColR, o.m_nRowB, o.m_nGroup));
      v.push_back(o.IsInBlock(State()));
      v.push_back(IsPlaceBlocked(State(), o));
    }
    for (int (*pTest)(cPlayState&, cGameObj&) :
         {TestWallLeft, TestWallRight, TestCeiling, TestFloor}) {
      cCharaObj& o = Make(b);
      v.push_back(pTest(State(), o));
      for (int n : {o.m_nTouchL, o.m_nTouchR, o.m_nTouchT, o.m_nTouchB}) v.push_back(n);
      v.push_back(o.m_pFootCell == NO_CELL ? -1 : State().Blocks().Cell(o.m_pFootCell).cHitType);
    }
    // The tests of a step, one after another on one box: each moves the
    // box (back onto the stage, too) before the next reads.
    cCharaObj& o = Make(b);
    TestBlocksX(State(), o);
    TestBlocksY(State(), o);
    TestFloorAndCeiling(State(), o);
    State().Objects().m_CharaList.clear();
    return v;
  }

  // Nothing read past a list, nothing failed.
  void ExpectNoFault() {
    FlushReportRepeats();
    EXPECT_EQ(m_Dir.Read("Report_Game.txt").find("err V"), std::string::npos);
    EXPECT_FALSE(HasRunFailed());
    EXPECT_EQ(TakeCloses(), 0);
  }
};

// Boxes far outside the stage, on every side and beyond every corner, a
// giant 3,200 pixels past it among them: each block test reads and answers
// exactly as it does for the same box on a stage that goes on past the
// edge, every cell there a copy of the nearest edge cell of the grid (its
// margin). The grid's own cells are random, margins too, so that each side
// and each corner has an answer of its own.
TEST_F(BlockGridReach, BlockTestsFromFarOutsideAnswerAsTheEdgeDoes) {
  // 12 x 15: a pitch of 32, its width and margins, so that the grid's last
  // column is its right margin's.
  MakeStage(12, 15, 1);
  const int32_t nPitch = State().Blocks().Pitch(), nRows = State().Blocks().Rows();
  ASSERT_EQ(nPitch, 32);
  std::mt19937 rng(3);
  std::vector<cEdBlock> vecCells(static_cast<size_t>(nPitch * nRows));
  for (cEdBlock& cell : vecCells) {
    cell.m_cHitType = static_cast<uint8_t>(rng() % 3);
    cell.m_cExempt = rng() % 4 == 0 ? 1 : 255;
    cell.m_sGraphic = 1;
  }
  g_Stage.m_vecBlocks.clear();
  for (int32_t r = 0; r < nRows; ++r)
    for (int32_t c = 0; c < nPitch; ++c) {
      cEdBlock block = vecCells[static_cast<size_t>(c + r * nPitch)];
      block.m_sColumn = static_cast<int16_t>(c - 10);
      block.m_sRow = static_cast<int16_t>(r - 10);
      g_Stage.m_vecBlocks.push_back(block);
    }
  Rebuild();

  const double W = nPitch * 32.0, H = nRows * 32.0;
  const BOX kBoxes[] = {
      {-500, 400, 16, 24, 1, 1},        {W + 500, 400, 16, 24, 1, 1},
      {400, -500, 16, 24, 1, 1},        {400, H + 500, 16, 24, 1, 1},
      {-20, 400, 16, 24, 3, 0},         {W - 20, 400, 16, 24, 3, 0},
      {400, -40, 16, 24, 3, 0},         {400, H - 40, 16, 24, 3, 0},
      {-700, -700, 16, 24, 2, 1},       {W + 700, -700, 16, 24, 2, 0},
      {-700, H + 700, 16, 24, 2, 0},    {W + 700, H + 700, 16, 24, 2, 1},
      {-3300, -1000, 320, 320, 10, 1},  {W - 100, H - 2000, 320, 320, 10, 0},
      {-3300, H - 100, 320, 88, 10, 0}, {-100, -3300, 88, 320, 10, 1},
  };
  std::vector<std::vector<int>> vecReadings;
  for (const BOX& b : kBoxes) vecReadings.push_back(Reading(b));
  ExpectNoFault();

  // The same boxes on a stage K blocks wider on every side, each cell past
  // the first stage's grid a copy of the grid's nearest cell.
  constexpr int32_t K = 110;
  MakeStage(12 + 2 * K, 15 + 2 * K, 1);
  for (int32_t r = 0; r < nRows + 2 * K; ++r)
    for (int32_t c = 0; c < nPitch + 2 * K; ++c) {
      cEdBlock block = vecCells[static_cast<size_t>(std::clamp(c - K, 0, nPitch - 1) +
                                                    std::clamp(r - K, 0, nRows - 1) * nPitch)];
      if (block.m_cHitType == 0 && block.m_cExempt == 255) continue;
      block.m_sColumn = static_cast<int16_t>(c - 10);
      block.m_sRow = static_cast<int16_t>(r - 10);
      g_Stage.m_vecBlocks.push_back(block);
    }
  Rebuild();
  for (size_t i = 0; i < std::size(kBoxes); ++i) {
    BOX b = kBoxes[i];
    b.x += K * 32;
    b.y += K * 32;
    EXPECT_EQ(Reading(b), vecReadings[i])
        << "box " << i << " at " << kBoxes[i].x << ", " << kBoxes[i].y;
  }
  ExpectNoFault();
}

// However far past the stage a box lies, it reads what it reads just past
// the grid's edge on that side; a position that is no number reads a corner.
TEST_F(BlockGridReach, BoxesAnyDistanceAwayReadTheSameEdge) {
  std::mt19937 rng(9);
  for (int32_t r = -10; r < 25; ++r)
    for (int32_t c = -10; c < 54; ++c)
      if (rng() % 3 == 0) PlaceBlock(static_cast<int16_t>(c), static_cast<int16_t>(r), 1);
  Rebuild();
  const double W = State().Blocks().Pitch() * 32.0, H = State().Blocks().Rows() * 32.0;
  for (int32_t nScale : {1, 10}) {
    for (double dFar : {1e4, 1e6, 1e9}) {
      SCOPED_TRACE(testing::Message() << nScale << " at " << dFar);
      const double w = 16.0 * nScale, h = 24.0 * nScale;
      // Just past each side, then as far again and more.
      const struct {
        double x, y, dx, dy;
      } sides[] = {{-w - 1, 300, -1, 0}, {W + 1, 300, 1, 0},       {300, -h - 1, 0, -1},
                   {300, H + 1, 0, 1},   {-w - 1, -h - 1, -1, -1}, {W + 1, H + 1, 1, 1}};
      for (const auto& side : sides) {
        const std::vector<int> near = Reading({side.x, side.y, 16, 24, nScale, 0});
        EXPECT_EQ(Reading({side.x + side.dx * dFar, side.y + side.dy * dFar, 16, 24, nScale, 0}),
                  near)
            << side.x << ", " << side.y;
      }
    }
  }
  const std::vector<int> corner = Reading({-17, -25, 16, 24, 1, 0});
  EXPECT_EQ(Reading({NAN, NAN, 16, 24, 1, 0}), corner);
  ExpectNoFault();
}

}  // namespace
