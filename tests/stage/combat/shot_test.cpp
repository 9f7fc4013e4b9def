// Shots in play: the formations' angles and positions, each movement kind's
// path, aiming, where a shot's flight ends, sword frames, a shot's knock,
// and definitions that ask for too much or for nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/trunc_int.h"
#include "draw/draw_context.h"
#include "flow/flow_cmd.h"
#include "palette/common_palette.h"
#include "stage/blocks/block_grid.h"
#include "stage/combat/damage_rules.h"
#include "stage/combat/shot_moves.h"
#include "stage/combat/shot_step.h"
#include "stage/combat/shot_volley.h"
#include "stage/combat/summon_volley.h"
#include "stage/commands/command_bodies.h"
#include "stage/draw/object_paint.h"
#include "stage/objects/command_context.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/object_removal.h"
#include "stage/objects/shot_lists.h"
#include "stage/objects/shot_obj.h"
#include "stage/play_fixture.h"
#include "stage/play_state_hash.h"

namespace {

constexpr double kDeg = 57.29577951308232;

class Shots : public cPlayFixture {
 protected:
  void SetUp() override {
    cPlayFixture::SetUp();
    MakeStage(60, 15, 2);  // two update steps a frame
    Floor(14);
    Player(8, 13);
    StartPlaying();
    Shooter().UpdateScreenRect(State());
  }
  cPlayerObj& Shooter() { return ThePlayerObj(); }
  int32_t Cell(int32_t c, int32_t r) { return static_cast<int32_t>(State().Blocks().CellOf(c, r)); }

  // A straight shot definition fired left: n shots of formation f.
  static cEdShot Def(int8_t cFormation, int8_t cCount, int16_t f1 = 0) {
    cEdShot def;
    def.m_cFormation = cFormation;
    def.m_cShotCount = cCount;
    def.m_sFormationParam[0] = f1;
    def.m_cDirection = 2;
    def.m_sSpeed = 40;  // 4 pixels a frame
    def.m_cPassBlocks = 1;
    return def;
  }
  std::vector<cShotObj*> Fire(const cEdShot& def) {
    ClearShots(State());
    FireShotPattern(State(), Shooter(), nullptr, def);
    std::vector<cShotObj*> v;
    for (cShotObj& s : State().Objects().m_ShotList) v.push_back(&s);
    return v;
  }
  // One update step of a shot as the play step runs it; 1 when it goes.
  int StepShot(cShotObj& s) {
    if (::Step(State(), s)) return 1;
    s.AddGravity(State());
    MoveShotY(State(), s);
    MoveShotX(State(), s);
    return HitsBlock(State(), s);
  }
  // Steps until the shot asks to go (at most nMost); the step it did.
  int StepsToRemoval(cShotObj& s, int nMost) {
    for (int i = 1; i <= nMost; ++i)
      if (StepShot(s)) return i;
    return 0;
  }
  static double AngleOf(double vx, double vy) {
    double a = std::atan2(-vy, -vx) * kDeg;
    if (a < -1e-9) a += 360;
    return std::round(a * 1000) / 1000;
  }
  // A character of the stage list standing at a stage pixel.
  cCharaObj& CharaAt(double x, double y) {
    State().Objects().m_CharaList.emplace_back();
    cCharaObj& c = State().Objects().m_CharaList.back();
    c.m_nId = 900;
    c.m_dX = x;
    c.m_dY = y;
    c.m_nWidth = c.m_nDrawW = 32;
    c.m_nHeight = c.m_nDrawH = 32;
    c.m_nFlying = 1;
    c.m_nActive = 1;
    c.UpdateScreenRect(State());
    return c;
  }
};

TEST_F(Shots, FormationAnglesFromTheDirectionOfFire) {
  struct ROW {
    int8_t cFormation, cCount;
    int16_t f1, sAngle;
    std::vector<double> vecAngles;
  } rows[] = {
      {FORMATION_FAN, 4, 10, 0, {345, 355, 5, 15}},  // centred: -15, -5, +5, +15
      {FORMATION_FAN, 3, 20, 0, {340, 0, 20}},
      {FORMATION_EXPLOSION, 8, 0, 0, {0, 45, 90, 135, 180, 225, 270, 315}},
      {FORMATION_EXPLOSION, 4, 0, 30, {30, 120, 210, 300}},
      {FORMATION_ROW_CENTRED, 3, 1, 0, {0, 0, 0}},
  };
  for (const ROW& r : rows) {
    cEdShot def = Def(r.cFormation, r.cCount, r.f1);
    def.m_sAngle = r.sAngle;
    def.m_cMirrorAngle = 0;
    const std::vector<cShotObj*> v = Fire(def);
    ASSERT_EQ(v.size(), r.vecAngles.size()) << int(r.cFormation);
    for (size_t j = 0; j < v.size(); ++j) {
      double a = AngleOf(v[j]->m_dBaseVX, v[j]->m_dBaseVY);
      if (a >= 360 - 1e-6) a -= 360;
      EXPECT_NEAR(a, r.vecAngles[j], 1e-6) << int(r.cFormation) << " shot " << j;
      // Four pixels a frame over two update steps.
      EXPECT_NEAR(std::hypot(v[j]->m_dBaseVX, v[j]->m_dBaseVY), 2.0, 1e-9);
    }
  }
}

TEST_F(Shots, RowsStartBesideTheShooterAndTheDirectionFollowsItsFacing) {
  cPlayerObj& p = Shooter();
  const int32_t camX = TruncI32(State().Screen().m_ScrollX.m_dPos);
  const int32_t camY = TruncI32(State().Screen().m_ScrollY.m_dPos);
  const int32_t L = p.m_nScrLeft + camX, R = p.m_nScrRight + camX;
  const int32_t cy = p.m_nScrTop + camY + p.m_nDrawH / 2, B = p.m_nScrBottom + camY;
  struct ROW {
    int8_t cFormation, cDirection;
    int32_t nFacing;
    int32_t x, y, dy;  // first shot and the step down the row
    double vx;
  } rows[] = {
      {FORMATION_ROW_CENTRED, 2, 0, L - 16, cy - 2 * (8 + 8) - 8, 32, -2},
      {FORMATION_ROW_CENTRED, 3, 0, R + 1, cy - 2 * (8 + 8) - 8, 32, 2},
      {FORMATION_ROW_CENTRED, 0, 1, R + 1, cy - 2 * (8 + 8) - 8, 32, 2},  // ahead
      {FORMATION_ROW_CENTRED, 0, 0, L - 16, cy - 2 * (8 + 8) - 8, 32, -2},
      {FORMATION_ROW_CENTRED, 1, 1, L - 16, cy - 2 * (8 + 8) - 8, 32, -2},  // behind
      {FORMATION_ROW_FOOT, 3, 0, R + 1, B + 1 - 16, -32, 2},
  };
  for (const ROW& r : rows) {
    p.m_nFacing = r.nFacing;
    cEdShot def = Def(r.cFormation, 3, 1);
    def.m_cDirection = r.cDirection;
    const std::vector<cShotObj*> v = Fire(def);
    ASSERT_EQ(v.size(), 3u);
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(v[j]->m_dX, r.x) << int(r.cDirection) << " facing " << r.nFacing;
      EXPECT_EQ(v[j]->m_dY, r.y + j * r.dy) << int(r.cDirection);
      EXPECT_EQ(v[j]->m_dBaseVX, r.vx);
    }
  }
}

TEST_F(Shots, LightningColumnsAndTheRingAroundATarget) {
  cPlayerObj& p = Shooter();
  const double camX = State().Screen().m_ScrollX.m_dPos;
  const int32_t cx = p.m_nScrLeft + TruncI32(camX) + p.m_nDrawW / 2;
  const int32_t cy = p.m_nScrTop + TruncI32(State().Screen().m_ScrollY.m_dPos) + p.m_nDrawH / 2;
  for (int bCompat555 : {0, 1}) {
    g_SystemData.m_bCompat555 = bCompat555;
    cEdShot def = Def(FORMATION_LIGHTNING, 3, 1);
    def.m_sFormationParam[1] = 2;  // two columns
    def.m_sFormationParam[2] = 2;  // 32 pixels apart
    def.m_cRefObject = 2;          // around the shooter
    const std::vector<cShotObj*> v = Fire(def);
    ASSERT_EQ(v.size(), 6u);
    const int32_t nStep = bCompat555 ? 16 : 32;
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 2; ++k) {
        const cShotObj& s = *v[j * 2 + k];
        EXPECT_EQ(s.m_dX, TruncI32(camX + 640 - 16) - j * nStep) << bCompat555;
        EXPECT_EQ(s.m_dY, cy - 8 - 16 + k * 32);
      }
    }
  }
  cEdShot ring = Def(FORMATION_SURROUND, 4, 2);
  ring.m_cRefObject = 2;
  const std::vector<cShotObj*> v = Fire(ring);
  ASSERT_EQ(v.size(), 4u);
  for (const cShotObj* s : v) {
    const double dx = s->m_dX - cx, dy = s->m_dY - cy;
    // Rounded half up and then toward 0: 31 on the left and top.
    EXPECT_NEAR(std::hypot(dx, dy), 32, 1.0);
    // Inward: the speed points back at the centre.
    EXPECT_LT(dx * s->m_dBaseVX + dy * s->m_dBaseVY, 0);
  }
  // No target in the slot: nothing is fired.
  ring.m_cRefObject = 0;
  ring.m_cTargetSlot = 2;
  EXPECT_TRUE(Fire(ring).empty());
}

TEST_F(Shots, AimedAnglesTowardTheTargetSlot) {
  cPlayerObj& p = Shooter();
  const int32_t x = p.m_nScrLeft + p.m_nDrawW / 2, y = p.m_nScrTop + p.m_nDrawH / 2;
  cEdShot def = Def(FORMATION_ROW_CENTRED, 1);
  SHOTLAUNCH launch;
  // No target (slot 1 holds the player itself until emptied): by the facing.
  p.m_vecTargets[0] = nullptr;
  p.m_nFacing = 1;
  EXPECT_EQ(AimAngle(State(), x, y, p, def, launch), 180);
  p.m_nFacing = 0;
  EXPECT_EQ(AimAngle(State(), x, y, p, def, launch), 0);
  struct ROW {
    double dx, dy;
    int32_t nAngle;
  } rows[] = {{100, 0, 180},   {-100, 0, 360},   {0, -100, 90},  {0, 100, 270},
              {100, 100, 225}, {-100, -100, 45}, {100, -58, 150}};
  for (const ROW& r : rows) {
    cCharaObj& t = CharaAt(p.m_dX + r.dx, p.m_dY + r.dy);
    t.m_nScrLeft = x + TruncI32(r.dx) - 16;
    t.m_nScrTop = y + TruncI32(r.dy) - 16;
    p.m_vecTargets[0] = &t;
    EXPECT_EQ(AimAngle(State(), x, y, p, def, launch), r.nAngle) << r.dx << "," << r.dy;
    p.m_vecTargets[0] = nullptr;
    State().Objects().m_CharaList.clear();
  }
}

TEST_F(Shots, EachMovementKindsPath) {
  cPlayerObj& p = Shooter();
  // A target up and to the left of the shooter, in slot 1.
  cCharaObj& t = CharaAt(p.m_dX - 200, p.m_dY - 200);
  p.m_vecTargets[0] = &t;
  struct ROW {
    int8_t cKind;
    int16_t m1, m2, m3;
    bool bTarget;
    const char* szExpect;
  } rows[] = {
      {SHOTMOVE_STRAIGHT, 0, 0, 0, true, "straight"},
      {SHOTMOVE_AIM_TARGET, 0, 0, 0, true, "aims"},
      {SHOTMOVE_AIM_TARGET, 0, 0, 0, false, "straight"},  // no target: on it flies
      {SHOTMOVE_HOME_TARGET, 0, 8, 0, true, "aims"},
      {SHOTMOVE_HOME_TARGET, 0, 0, 0, true, "straight"},  // m2 0: never steers
      {SHOTMOVE_HOME_TARGET, 0, 8, 0, false, "straight"},
      {SHOTMOVE_WAVE, 1, 10, 0, true, "waves"},
      {SHOTMOVE_FALL, 1, 0, 0, true, "falls"},
  };
  for (const ROW& r : rows) {
    cEdShot def = Def(FORMATION_ROW_CENTRED, 1);
    def.m_cMoveType = r.cKind;
    def.m_sMoveParam[0] = r.m1;
    def.m_sMoveParam[1] = r.m2;
    def.m_sMoveParam[2] = r.m3;
    def.m_cTargetSlot2 = r.bTarget ? 0 : 3;
    const std::vector<cShotObj*> v = Fire(def);
    ASSERT_EQ(v.size(), 1u);
    cShotObj& s = *v[0];
    const double x0 = s.m_dX, y0 = s.m_dY;
    double yMin = y0, yMax = y0;
    for (int i = 0; i < 80; ++i) {
      ASSERT_EQ(StepShot(s), 0) << r.szExpect << " step " << i;
      yMin = std::min(yMin, s.m_dY);
      yMax = std::max(yMax, s.m_dY);
    }
    const std::string strExpect = r.szExpect;
    if (strExpect == "straight") {
      EXPECT_DOUBLE_EQ(s.m_dX, x0 - 80 * 2.0) << int(r.cKind);
      EXPECT_DOUBLE_EQ(s.m_dY, y0) << int(r.cKind);
    } else if (strExpect == "aims") {
      // Up and left toward the target, at the same speed.
      EXPECT_LT(s.m_dBaseVX, -1) << int(r.cKind);
      EXPECT_LT(s.m_dBaseVY, -1) << int(r.cKind);
      EXPECT_NEAR(std::hypot(s.m_dBaseVX, s.m_dBaseVY), 2.0, 1e-9) << int(r.cKind);
      EXPECT_LT(s.m_dY, y0 - 80);
    } else if (strExpect == "waves") {
      // Moving left it swings up and down across its flight.
      EXPECT_LT(yMin, y0 - 1);
      EXPECT_GT(yMax, y0 + 1);
      EXPECT_LE(s.m_dBaseVX, 0);
    } else if (strExpect == "falls") {
      EXPECT_EQ(s.m_nFlying, 0);
      EXPECT_GT(s.m_dVY, 0);
      EXPECT_GT(s.m_dY, y0);
    }
  }
}

TEST_F(Shots, WhereAFlightEnds) {
  struct ROW {
    const char* szCase;
    int bLife;
    int16_t sLife;
    int bRange;
    int16_t sRange, sSpeed;
    int bStop;
    int nRemovedAt;  // 0: still flying after 100 steps
  } rows[] = {
      {"a tenth of a second lives 12 steps", 1, 1, 0, 0, 40, 0, 13},
      {"48 range pixels at 1 a step", 0, 0, 1, 4, 20, 0, 49},
      {"a range shorter than a frame takes a frame", 0, 0, 1, 2, 400, 0, 3},
      {"halted at its range, gone with its life", 1, 5, 1, 4, 20, 1, 61},
  };
  for (const ROW& r : rows) {
    cEdShot def = Def(FORMATION_ROW_CENTRED, 1);
    def.m_cLifeOn = static_cast<int8_t>(r.bLife);
    def.m_sLife = r.sLife;
    def.m_cRangeOn = static_cast<int8_t>(r.bRange);
    def.m_sRange = r.sRange;
    def.m_sSpeed = r.sSpeed;
    def.m_cRangeEndStop = static_cast<int8_t>(r.bStop);
    const std::vector<cShotObj*> v = Fire(def);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(StepsToRemoval(*v[0], 100), r.nRemovedAt) << r.szCase;
  }
  // The range speed-up covers 16 pixels in the frame's two steps.
  cEdShot fast = Def(FORMATION_ROW_CENTRED, 1);
  fast.m_cRangeOn = 1;
  fast.m_sRange = 2;
  fast.m_sSpeed = 400;
  cShotObj& s = *Fire(fast)[0];
  EXPECT_DOUBLE_EQ(s.m_dBaseVX, -8);
  // A halted shot stands.
  cEdShot halt = Def(FORMATION_ROW_CENTRED, 1);
  halt.m_cRangeOn = halt.m_cRangeEndStop = 1;
  halt.m_sRange = 2;
  halt.m_sSpeed = 20;
  cShotObj& h = *Fire(halt)[0];
  for (int i = 0; i < 20; ++i) StepShot(h);
  const double x = h.m_dX;
  for (int i = 0; i < 20; ++i) StepShot(h);
  EXPECT_EQ(h.m_dX, x);
}

TEST_F(Shots, BlocksStopShotsUnlessTheyPassThem) {
  // A wall two columns left of the player.
  State().Blocks().SetBlock(Cell(6, 13), g_Stage.m_vecBlocks.front(), 1);
  for (int bPass : {0, 1}) {
    cEdShot def = Def(FORMATION_ROW_CENTRED, 1);
    def.m_cPassBlocks = static_cast<int8_t>(bPass);
    cShotObj& s = *Fire(def)[0];
    EXPECT_EQ(StepsToRemoval(s, 40) != 0, bPass == 0) << bPass;
  }
  // A 48-pixel shot finds a block under its middle column alone.
  cEdShot big = Def(FORMATION_ROW_CENTRED, 1);
  big.m_cScale = 3;
  big.m_cPassBlocks = 0;
  cShotObj& s = *Fire(big)[0];
  const int32_t k = 20;
  s.m_dX = (k + 10) * 32.0 + 20;  // cells k, k + 1, k + 2 along x
  s.m_dY = (2 + 10) * 32.0 + 20;  // rows 2, 3, 4
  s.ClampX(State(), 2);
  s.ClampY(State(), 2);
  EXPECT_EQ(s.m_nWidth, 48);
  EXPECT_EQ(HitsBlock(State(), s), 0);
  State().Blocks().SetBlock(Cell(k + 1, 2), g_Stage.m_vecBlocks.front(), 1);
  EXPECT_EQ(HitsBlock(State(), s), 1);
}

TEST_F(Shots, ABoxFarPastTheGridReadsTheGridsEdgeCells) {
  // Shots of the largest box, 2^22 pixels square, lying past the grid on
  // one side or round it: each reads the grid's cells nearest to it, the
  // edge row or column it faces, once (a step every 32 pixels would read
  // some 17 billion cells). The floor is the only block until a block is
  // put into the grid's cell (column, row).
  const cBlockGrid& blocks = State().Blocks();
  const cBlockGrid::cAddressing grid = blocks.Addressing();
  const int32_t P = blocks.Pitch(), N = blocks.Rows();
  const int32_t kHuge = 1 << 22;
  struct ROW {
    const char* szName;
    int32_t L, T;        // the box's top left pixel
    int32_t nCol, nRow;  // the cell made solid; -1 none
    int nHits;
  };
  const ROW kRows[] = {
      {"right of the grid", P * 32 + 5000, -kHuge / 2, -1, -1, 0},
      {"right, its last column", P * 32 + 5000, -kHuge / 2, P - 1, 3, 1},
      {"right, the column before", P * 32 + 5000, -kHuge / 2, P - 2, 3, 0},
      {"left of the grid", -kHuge - 5000, -kHuge / 2, -1, -1, 0},
      {"left, its first column", -kHuge - 5000, -kHuge / 2, 0, N - 1, 1},
      {"left, the column after", -kHuge - 5000, -kHuge / 2, 1, N - 1, 0},
      {"below the grid", -kHuge / 2, N * 32 + 100, -1, -1, 0},
      {"below, its last row", -kHuge / 2, N * 32 + 100, 5, N - 1, 1},
      {"below, the row before", -kHuge / 2, N * 32 + 100, 5, N - 2, 0},
      {"above the grid", -kHuge / 2, -kHuge - 100, -1, -1, 0},
      {"above, its top corner", -kHuge / 2, -kHuge - 100, P - 1, 0, 1},
      {"above, the row after", -kHuge / 2, -kHuge - 100, P - 1, 1, 0},
      {"right and below, the corner", P * 32, N * 32, P - 1, N - 1, 1},
      {"right and below, beside it", P * 32, N * 32, P - 2, N - 1, 0},
      // Round the whole grid: the floor under it.
      {"round the grid", -kHuge / 2, -kHuge / 2, -1, -1, 1},
  };
  cEdShot big = Def(FORMATION_ROW_CENTRED, 1);
  big.m_cPassBlocks = 0;
  for (const ROW& row : kRows) {
    SCOPED_TRACE(row.szName);
    cShotObj& s = *Fire(big)[0];
    s.m_nWidth = s.m_nHeight = kHuge;
    s.m_dX = row.L;
    s.m_dY = row.T;
    s.m_dRight = s.m_dX + kHuge - 1;
    s.m_dBottom = s.m_dY + kHuge - 1;
    if (row.nCol >= 0)
      State().Blocks().SetBlock(grid.Cell(row.nCol, row.nRow), g_Stage.m_vecBlocks.front(), 1);
    EXPECT_EQ(HitsBlock(State(), s), row.nHits);
    if (row.nCol >= 0) State().Blocks().EraseBlock(grid.Cell(row.nCol, row.nRow));
  }
}

// A box wider than a block reads the cells under it at 32-pixel steps from
// its top left corner, the last step on its far edges, so a cell in the far
// column or row can be read twice. A block whose condition draws a random
// number draws at every read, and recorded replays depend on the count: the
// steps within the grid stay as they were, however the walk past it is cut.
TEST_F(Shots, AWideBoxReadsTheGridAtItsStepsWithinIt) {
  const cBlockGrid::cAddressing grid = State().Blocks().Addressing();
  // Never solid (stage variable 6, 0, against a random number of -5..-5),
  // drawing a number at each read.
  cEdBlock random = g_Stage.m_vecBlocks.front();
  random.m_vecConds.resize(1);
  cCond& cond = random.m_vecConds[0];
  cond.m_cKind = 4;
  cond.m_cLeftKind = 1;
  cond.m_cVarScope = 1;
  cond.m_sVarNum = 6;
  cond.m_cRightSource = 1;
  cond.m_nRandLow = cond.m_nRandHigh = -5;
  // The steps one side of a box took, one by one.
  auto Steps = [](int32_t nNear, int32_t nFar) {
    std::vector<int32_t> v;
    for (int64_t x = nNear;; x += 32) {
      v.push_back(static_cast<int32_t>(std::min<int64_t>(x, nFar)));
      if (v.back() >= nFar) return v;
    }
  };
  struct ROW {
    const char* szName;
    int32_t L, T, W, H;  // the box
    int32_t x, y;        // a pixel of the cell with the block
  };
  const ROW kRows[] = {
      {"far column read twice", 330, 200, 40, 20, 360, 210},
      {"far row and column read twice", 330, 200, 40, 40, 365, 235},
      {"a block in the near corner", 330, 200, 40, 40, 330, 200},
      {"a box of two blocks on the cell lines", 320, 192, 64, 64, 383, 255},
      {"a long box", 100, 300, 500, 33, 590, 330},
  };
  cEdShot def = Def(FORMATION_ROW_CENTRED, 1);
  def.m_cPassBlocks = 0;
  for (const ROW& row : kRows) {
    SCOPED_TRACE(row.szName);
    cShotObj& s = *Fire(def)[0];
    s.m_nWidth = row.W;
    s.m_nHeight = row.H;
    s.m_dX = row.L;
    s.m_dY = row.T;
    s.m_dRight = row.L + row.W - 1;
    s.m_dBottom = row.T + row.H - 1;
    const int32_t nCell = grid.CellAt(row.x, row.y);
    State().Blocks().SetBlock(nCell, random, 77);
    int nReads = 0;
    for (int32_t y : Steps(row.T, row.T + row.H - 1))
      for (int32_t x : Steps(row.L, row.L + row.W - 1)) nReads += grid.CellAt(x, y) == nCell;
    cRandGen expected = State().Work().m_Rand;
    for (int i = 0; i < nReads; ++i) expected.Next();
    EXPECT_EQ(HitsBlock(State(), s), 0);
    EXPECT_GE(nReads, 1);
    EXPECT_EQ(State().Work().m_Rand.m_nState, expected.m_nState) << nReads << " reads";
    State().Blocks().EraseBlock(nCell);
  }
}

TEST_F(Shots, ShotsLeavePastTheScreenEdgeAndTheStage) {
  g_Stage.m_aRules[3].Set(1, 1, 1, 1, 0, 0, 0, 0);  // the player's shots
  cEdShot def = Def(FORMATION_ROW_CENTRED, 1);
  def.m_sSpeed = 200;  // 10 pixels a step
  Fire(def);
  const double x0 = State().Objects().m_ShotList.front().m_dX;
  const double dCamX = State().Screen().m_ScrollX.m_dPos;
  int nFrames = 0;
  while (!State().Objects().m_ShotList.empty() && nFrames < 200) {
    Frames(1);
    ++nFrames;
  }
  EXPECT_TRUE(State().Objects().m_ShotList.empty());
  // Not before it passed the screen's left edge.
  EXPECT_GE(nFrames, static_cast<int>((x0 + 16 - dCamX) / 20.0));
}

TEST_F(Shots, SwordFramesFollowTheOwnerAndEndWithIt) {
  cEdSwordType type;
  type.m_vecFrame.clear();
  for (int32_t nPlace : {SWORD_PLACE_FRONT, SWORD_PLACE_ABOVE}) {
    cEdSwordFrame f;
    f.m_nPlace = nPlace;
    f.m_nWidth = 24;
    f.m_nHeight = 8;
    f.m_nTime = 1;  // 12 steps at two a frame
    f.m_nOffsetX = 0;
    type.m_vecFrame.push_back(f);
  }
  Database.m_vecSwordType.clear();
  Database.m_vecSwordType.push_back(type);
  cPlayerObj& p = Shooter();
  p.m_nFacing = 1;
  cEdShot def;
  def.m_cPassBlocks = 1;
  SHOTLAUNCH launch;
  cShotObj* pSword = FireOne(State(), p, SHOTKIND_SWORD, def, launch);
  ASSERT_NE(pSword, nullptr);
  EXPECT_EQ(pSword->m_nIsShot, 0);
  ASSERT_EQ(StepShot(*pSword), 0);
  p.UpdateScreenRect(State());
  const int32_t camX = TruncI32(State().Screen().m_ScrollX.m_dPos);
  const int32_t camY = TruncI32(State().Screen().m_ScrollY.m_dPos);
  EXPECT_EQ(pSword->m_dX, p.m_nScrRight + camX + 1);
  EXPECT_EQ(pSword->m_dY, p.m_nScrTop + camY + p.m_nDrawH / 2 - 4);
  EXPECT_EQ(pSword->m_nWidth, 24);
  int nStep = 1;
  while (pSword->m_nMoveCount == 0 && nStep < 50) {
    StepShot(*pSword);
    ++nStep;
  }
  EXPECT_EQ(nStep, 12);
  StepShot(*pSword);
  EXPECT_EQ(pSword->m_dY, p.m_nScrTop + camY - 8);  // above now
  EXPECT_EQ(StepsToRemoval(*pSword, 50), 11);
  // An owner gone takes its sword in the next step.
  cShotObj* pSecond = FireOne(State(), p, SHOTKIND_SWORD, def, launch);
  ASSERT_NE(pSecond, nullptr);
  pSecond->m_nOwnerId = 12345;
  EXPECT_EQ(StepShot(*pSecond), 1);
  // So does a character taken off the stage, and one that follows it is
  // found by its id in the list.
  cCharaObj& c = CharaAt(1000, 400);
  cShotObj* pThird = FireOne(State(), c, SHOTKIND_SWORD, def, launch);
  ASSERT_NE(pThird, nullptr);
  EXPECT_EQ(StepShot(*pThird), 0);
  RemoveChara(State(), c);
  EXPECT_EQ(pThird->m_pShooter, nullptr);
  EXPECT_EQ(StepShot(*pThird), 1);
  cCharaObj& d = CharaAt(1000, 400);
  d.m_nId = 901;
  pThird->m_nOwnerId = 901;
  EXPECT_EQ(StepShot(*pThird), 0);
  Database.m_vecSwordType.clear();
}

TEST_F(Shots, AShotsKnockFollowsItsFlightASwingsItsFacing) {
  cCharaObj& c = CharaAt(1000, 400);
  cEdShot def = Def(FORMATION_ROW_CENTRED, 1);
  def.m_cImpact = 10;
  cShotObj shot;
  shot.m_Def = def;
  shot.m_dVX = -2;
  shot.m_dVY = 0;
  ImpactFromShot(State(), c, shot);
  EXPECT_LT(c.m_dKnockX, 0);
  EXPECT_EQ(c.m_nKnocked, 1);
  shot.m_nIsShot = 0;  // a swing facing right pushes right whatever its speed
  shot.m_nFacing = 1;
  ImpactFromShot(State(), c, shot);
  EXPECT_GT(c.m_dKnockX, 0);
  // No impact, no knock.
  c.m_dKnockX = 0;
  shot.m_Def.m_cImpact = 0;
  ImpactFromShot(State(), c, shot);
  EXPECT_EQ(c.m_dKnockX, 0);
}

TEST_F(Shots, DefinitionsAskingTooMuchOrNothing) {
  // No shots, no clones.
  EXPECT_TRUE(Fire(Def(FORMATION_EXPLOSION, 0)).empty());
  cEdShot none = Def(FORMATION_FAN, 3, 10);
  none.m_cCopies = -1;
  EXPECT_TRUE(Fire(none).empty());
  // A giant factor of 0 is 1.
  cEdShot flat = Def(FORMATION_ROW_CENTRED, 1);
  flat.m_cScale = 0;
  const std::vector<cShotObj*> v = Fire(flat);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0]->m_nWidth, 16);
  EXPECT_EQ(v[0]->GetScale(), 1);
  // 127 shots in 128 clones, over and over: the list stops at its bound.
  cEdShot flood = Def(FORMATION_EXPLOSION, 127);
  flood.m_cCopies = 127;
  ClearShots(State());
  for (int i = 0; i < 3; ++i) FireShotPattern(State(), Shooter(), nullptr, flood);
  EXPECT_EQ(State().Objects().m_ShotList.size(), kMostShotsInFlight);
  // Lightning of no columns, a ring of no radius: nothing, or all at the
  // centre.
  cEdShot dry = Def(FORMATION_LIGHTNING, 5);
  dry.m_cRefObject = 2;
  EXPECT_TRUE(Fire(dry).empty());
  // Homing with no character in the group flies straight on.
  cEdShot homing = Def(FORMATION_ROW_CENTRED, 1);
  homing.m_cMoveType = SHOTMOVE_HOME_NEAREST;
  homing.m_sMoveParam[1] = 20;
  homing.m_sMoveParam[2] = 7;
  cShotObj& h = *Fire(homing)[0];
  const double vx = h.m_dBaseVX;
  for (int i = 0; i < 10; ++i) StepShot(h);
  EXPECT_EQ(h.m_dBaseVX, vx);
  // Graphics beyond the shot image draw nothing, and nothing breaks.
  for (int32_t g : {-1, 119, 120, 30000}) {
    h.m_nKindValue = g;
    h.UpdateScreenRect(State());
    DrawShot(h, &BackBuffer, 0);
    DrawShot(h, &BackBuffer, 1);
  }
  // A sword of a type that is not there has no frame: its swing ends at
  // its first step, and the game goes on.
  Database.m_vecSwordType.clear();
  Database.m_vecSwordType.resize(1);
  cEdShot sword;
  sword.m_cMoveType = 9;
  SHOTLAUNCH launch;
  TakeCloses();
  cShotObj* pSword = FireOne(State(), Shooter(), SHOTKIND_SWORD, sword, launch);
  ASSERT_NE(pSword, nullptr);
  DrawShot(*pSword, &BackBuffer, 0);
  EXPECT_EQ(StepSword(State(), *pSword), 1);
  EXPECT_EQ(TakeCloses(), 0);
  Database.m_vecSwordType.clear();
}

TEST_F(Shots, AShotCommandFiresEveryTenthOfASecondASwordCommandOnce) {
  cFlowCmd cmd;
  NewEdShot(cmd.m_pShot);
  *cmd.m_pShot = Def(FORMATION_ROW_CENTRED, 2);
  Database.m_vecSwordType.clear();
  Database.m_vecSwordType.resize(1);
  ClearShots(State());
  cCmdState shots, sword;
  const CMDCONTEXT shot{Shooter(), nullptr, &shots, cmd, State(), &Shooter()};
  const CMDCONTEXT swing{Shooter(), nullptr, &sword, cmd, State(), &Shooter()};
  // Two update steps a frame: a volley at steps 0, 12 and 24.
  for (int i = 0; i < 25; ++i) CmdShot(shot);
  EXPECT_EQ(State().Objects().m_ShotList.size(), 6u);
  for (int i = 0; i < 25; ++i) CmdSword(swing);
  EXPECT_EQ(State().Objects().m_ShotList.size(), 7u);
  EXPECT_EQ(State().Objects().m_ShotList.back().m_nIsShot, 0);
  // The shooter knows its shots, so its end clears their links.
  EXPECT_EQ(Shooter().m_vecRefBy2.size(), 7u);
  Database.m_vecSwordType.clear();
}

TEST_F(Shots, SummonsLayOutPaletteEntriesAsAVolleyLaysOutShots) {
  const CHARA_VECTOR savedCharas = CommonPalette.m_vecChara;
  const ITEM_VECTOR savedItems = CommonPalette.m_vecItem;
  CommonPalette.m_vecChara.resize(3);
  CommonPalette.m_vecChara[1].m_cOperator = 1;
  CommonPalette.m_vecChara[1].m_nCarriedItem = -1;
  CommonPalette.m_vecChara[1].m_cFlying = 2;
  CommonPalette.m_vecChara[2].m_cOperator = 0;  // the player's kind: never summoned
  CommonPalette.m_vecItem.resize(2);
  struct ROW {
    int16_t sIndex;
    size_t nCharas;
  } rows[] = {{1, 2}, {2, 0}, {9, 0}, {-1, 0}};
  for (const ROW& r : rows) {
    State().Objects().m_CharaList.clear();
    cEdShot def = Def(FORMATION_ROW_CENTRED, 2);
    def.m_cDirection = 6;      // a row over the shooter's head
    def.m_cSummonPalette = 0;  // common
    def.m_sSummonIndex = r.sIndex;
    def.m_cSummonFaction = 1;  // the summoner's side
    FireCharaSummon(State(), Shooter(), nullptr, def);
    EXPECT_EQ(State().Objects().m_CharaList.size(), r.nCharas) << r.sIndex;
    for (const cCharaObj& c : State().Objects().m_CharaList) {
      EXPECT_EQ(c.m_nGroup, Shooter().m_nGroup);
      EXPECT_EQ(c.m_pParent, &Shooter());
      EXPECT_EQ(c.m_nFacing, Shooter().m_nFacing);  // fired upward: the summoner's
    }
  }
  State().Objects().m_CharaList.clear();
  const size_t nItems = State().Objects().m_ItemList.size();
  cEdShot items = Def(FORMATION_EXPLOSION, 3);
  items.m_sSummonIndex = 1;
  FireItemSummon(State(), Shooter(), nullptr, items);
  EXPECT_EQ(State().Objects().m_ItemList.size(), nItems + 3);
  CommonPalette.m_vecChara = savedCharas;
  CommonPalette.m_vecItem = savedItems;
}

// A computer's character whose flow fires spread, homing volleys at the
// player and a player whose flow swings a sword: the play fires them, and
// two plays of the same stage agree frame by frame.
class ShotFlows : public cPlayFixture {
 protected:
  std::vector<uint64_t> Play(int nFrames) {
    MakeStage(30, 15, 2);
    Floor(14);
    Database.m_vecSwordType.clear();
    Database.m_vecSwordType.resize(1);
    cEdChara& hero = Player(3, 13);
    hero.m_vecFlows.push_back(FlowOf(SHOTKIND_SWORD, cEdShot{}));
    cEdChara& enemy = Chara(12, 13);
    enemy.m_cActRange = 3;
    cEdShot volley;
    volley.m_cFormation = FORMATION_EXPLOSION;
    volley.m_cShotCount = 4;
    volley.m_sSpeed = 30;
    volley.m_sSpread = 20;
    volley.m_cMoveType = SHOTMOVE_HOME_PLAYER;
    volley.m_sMoveParam[1] = 20;
    volley.m_cPassBlocks = 1;
    volley.m_cLifeOn = 1;
    volley.m_sLife = 5;
    enemy.m_vecFlows.push_back(FlowOf(SHOTKIND_SHOT, volley));
    StartPlaying();
    std::vector<uint64_t> vecDigests;
    for (int i = 0; i < nFrames; ++i) {
      Frames(1);
      vecDigests.push_back(HashPlayState(Scene()));
      m_nMostShots = std::max(m_nMostShots, State().Objects().m_ShotList.size());
      for (const cShotObj& shot : State().Objects().m_ShotList) m_nSwords += shot.m_nIsShot == 0;
    }
    delete m_pScene;
    m_pScene = nullptr;
    Database.m_vecSwordType.clear();
    return vecDigests;
  }
  // An always-running flow of one command of a kind, lasting a second.
  static cFlow FlowOf(uint8_t cKind, const cEdShot& shot) {
    cFlowCmd cmd;
    cmd.m_cKind = cKind;
    cmd.m_sTime = 10;
    NewEdShot(cmd.m_pShot);
    *cmd.m_pShot = shot;
    cFlow flow;
    flow.m_cTrigger = 0;
    flow.m_vecCmds.push_back(std::move(cmd));
    return flow;
  }
  size_t m_nMostShots = 0;
  int m_nSwords = 0;
};

TEST_F(ShotFlows, FlowsFireVolleysAndSwingsAndTwoPlaysAgree) {
  const std::vector<uint64_t> first = Play(90);
  EXPECT_GE(m_nMostShots, 8u);
  EXPECT_GT(m_nSwords, 0);
  const std::vector<uint64_t> second = Play(90);
  EXPECT_EQ(first, second);
}

}  // namespace
