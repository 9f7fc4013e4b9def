// A character's rectangle against the block grid: which cells an edge
// touches and which of them wins, the wall, floor and ceiling tests with
// their snapping, the screen edges of auto-scrolling stages, and the
// placement tests. Every test returns 0 to go on and 2 when the contact
// kills the object.
#include "stage/objects/block_collision.h"

#include <cstdint>
#include <cstdlib>

#include "base/trunc_int.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "flow/trigger_kinds.h"
#include "stage/objects/play_state.h"

namespace {

// A flying object in block mode 0 ignores the grid, so every test below that checks this returns 0
// at once for it; in mode 2 (next line) a contact that would stop it returns 2 instead.
bool PassesThrough(const cGameObj& obj) { return obj.m_nFlying && obj.m_cBlockMode == 0; }
bool DiesOnBlocks(const cGameObj& obj) { return obj.m_nFlying && obj.m_cBlockMode == 2; }
// A deadly cell stops the computer's characters as a solid one does.
bool Stops(const cGameObj& obj, int nHit) {
  // A hit of 1 stops everything; for any object whose m_nControl is not 1, a hit of 2 does not
  // stop it, and the wall and ceiling tests return 2 for it instead.
  return nHit == 1 || (nHit == 2 && obj.m_nControl == 1);
}
// A walker moving up passes through a floor unless the old landing rule holds.
bool RefusesLanding(const cGameObj& obj) {
  // The rule is off whenever m_bCompat677 is set, and a flying object is never refused.
  return !g_SystemData.m_bCompat677 && !obj.m_nFlying && obj.m_dVY < 0;
}

// The sample that wins along a horizontal edge: the greatest hit type, and
// of equal ones the nearest to the middle.
struct HORIZONTALBEST {
  // -1 is below every hit type, so the first sample offered always wins.
  int nHit = -1;
  int64_t nDist = 0;
  int32_t nCell = 0;

  // The distance is taken in 64 bits, and a tie in both hit and distance keeps the earlier sample;
  // e.g. three solid samples at x 0, 15 and 30 with the middle at 15 leave the one at 15.
  void Offer(int nSampleHit, int64_t x, int64_t nMid, int32_t nCell0) {
    const int64_t nD = std::llabs(x - nMid);
    if (nSampleHit > nHit || (nSampleHit == nHit && nD < nDist)) {
      nHit = nSampleHit;
      nDist = nD;
      nCell = nCell0;
    }
  }
};

// A cell whose block has conditions: nothing while they do not hold.
[[gnu::noinline]] int HitTypeUnderConditions(cPlayState& play, int32_t nCell, const BLOCKCELL& cell,
                                             int32_t nGroup) {
  // The flow check comes first, so an unmet condition hides the cell even from objects of other
  // groups.
  if (!play.Flows().CheckBlockCondition(play, nCell)) return 0;
  // The exempt byte is read as a signed byte, so it can match a negative group number; an object
  // of that group sees the cell as empty.
  if (static_cast<int8_t>(cell.cExempt) == nGroup) return 0;
  return cell.cHitType;
}

// GetCellHitType, inlined into the searches that read cell after cell.
inline int HitType(cPlayState& play, int32_t nCell, int32_t nGroup) {
  // The same reads as the conditional path without the flow check; blocks without conditions never
  // reach the flows.
  const BLOCKCELL& cell = play.Blocks().Cell(nCell);
  if (cell.bConds) return HitTypeUnderConditions(play, nCell, cell, nGroup);
  if (static_cast<int8_t>(cell.cExempt) == nGroup) return 0;
  return cell.cHitType;
}

}  // namespace

// The one exported form of the lookup, used wherever only a single cell is read.
int GetCellHitType(cPlayState& play, int32_t nCell, int32_t nGroup) {
  return HitType(play, nCell, nGroup);
}

int32_t FindEdgeCell(cPlayState& play, cGameObj& obj, int32_t x1, int32_t y1, int32_t x2,
                     int32_t y2) {
  // The edge is read at scale + 1 points, from the first end and stepping by the unscaled size
  // minus one; e.g. scale 2 and base height 32 from y 100 read y 100, 131 and 162, cell rows 3, 4
  // and 5.
  const int32_t k = obj.GetScale();
  // A negative scale samples nothing and yields cell 0.
  if (k < 0) return 0;
  const int32_t nSamples = k + 1;
  const cBlockGrid::cAddressing grid = play.Blocks().Addressing();
  // Samples in 64 bits: a giant's reach past the grid is read on its own
  // side, never wrapped round to the other.
  if (x1 == x2) {
    // On a vertical edge the greatest hit wins and a tie keeps the upper sample; y2 only chose
    // this branch.
    const int64_t nStride = int64_t{obj.m_nBaseHeight} - 1;
    const int64_t nColumn = grid.Column(x1 >> 5);
    int nBest = -1;
    int32_t nBestCell = 0;
    for (int32_t i = 0; i < nSamples; ++i) {
      const int32_t nCell = grid.Cell(nColumn, grid.Row((y1 + i * nStride) >> 5));
      const int nHit = HitType(play, nCell, obj.m_nGroup);
      if (nHit > nBest) {
        nBest = nHit;
        nBestCell = nCell;
      }
    }
    return nBestCell;
  }
  if (y1 == y2) {
    const int64_t nStride = int64_t{obj.m_nBaseWidth} - 1;
    // Only the horizontal edge uses the middle, to break ties towards it; e.g. x 0 to 63 give a
    // middle of 31.
    const int64_t nMid = (int64_t{x1} + x2) >> 1;
    const int64_t nRow = grid.Row(y1 >> 5);
    HORIZONTALBEST best;
    for (int32_t i = 0; i < nSamples; ++i) {
      const int64_t x = x1 + i * nStride;
      const int32_t nCell = grid.Cell(grid.Column(x >> 5), nRow);
      best.Offer(HitType(play, nCell, obj.m_nGroup), x, nMid, nCell);
    }
    return best.nCell;
  }
  // An edge that is neither vertical nor horizontal yields cell 0.
  return 0;
}

int32_t FindFloorCell(cPlayState& play, cGameObj& obj) {
  // A scale of 0 or less (a status can set it) still samples both ends.
  int32_t k = obj.GetScale();
  if (k < 1) k = 1;
  // The count is always odd and at least 3, so one sample falls near the middle: scale 1 or 2 read
  // 3 points, scale 3 or 4 read 5.
  const int32_t nCount = (k & 1) ? k + 2 : k + 1;
  // The divisor is at least 2; the truncated step can fall short of the right end, which the last
  // sample makes up.
  const int32_t nStep = obj.m_nWidth / (nCount - 1);
  const int32_t x0 = TruncI32(obj.m_dX);
  const int32_t xr = TruncI32(obj.m_dRight);
  const int32_t y = TruncI32(obj.m_dBottom);
  const int64_t nMid = (int64_t{x0} + xr) >> 1;
  const cBlockGrid::cAddressing grid = play.Blocks().Addressing();
  const int64_t nRow = grid.Row(y >> 5);
  HORIZONTALBEST best;
  for (int32_t i = 0; i < nCount; ++i) {
    // The last sample is the exact right edge; e.g. width 64 at scale 1 reads x0, x0 + 32 and xr.
    const int64_t x = i == nCount - 1 ? xr : x0 + int64_t{i} * nStep;
    const int32_t nCell = grid.Cell(grid.Column(x >> 5), nRow);
    best.Offer(HitType(play, nCell, obj.m_nGroup), x, nMid, nCell);
  }
  return best.nCell;
}

// Only the four corner cells of the column and row box are read; the greatest hit wins, a tie
// going to the earlier in the order top-left, top-right, bottom-left, bottom-right.
int32_t FindCornerCell(cPlayState& play, int32_t nColL, int32_t nRowT, int32_t nColR, int32_t nRowB,
                       int32_t nGroup) {
  const cBlockGrid::cAddressing grid = play.Blocks().Addressing();
  const int64_t l = grid.Column(nColL), r = grid.Column(nColR);
  const int64_t t = grid.Row(nRowT), b = grid.Row(nRowB);
  const int32_t anCells[4] = {grid.Cell(l, t), grid.Cell(r, t), grid.Cell(l, b), grid.Cell(r, b)};
  int nBest = -1;
  int32_t nBestCell = 0;
  for (int32_t nCell : anCells) {
    const int nHit = HitType(play, nCell, nGroup);
    if (nHit > nBest) {
      nBest = nHit;
      nBestCell = nCell;
    }
  }
  return nBestCell;
}

int TestWallLeft(cPlayState& play, cGameObj& obj) {
  if (PassesThrough(obj)) return 0;
  const int32_t x = TruncI32(obj.m_dX);
  const int32_t nCell = FindEdgeCell(play, obj, x, TruncI32(obj.m_dY), x, TruncI32(obj.m_dBottom));
  // The winning cell is read again through the exported lookup, conditions included.
  const int nHit = GetCellHitType(play, nCell, obj.m_nGroup);
  if (!Stops(obj, nHit)) return nHit == 2 ? 2 : 0;
  // A mode-2 flyer dies on a stopping contact before any snapping or triggers.
  if (DiesOnBlocks(obj)) return 2;
  // A stop sets the touch flag, drops the push speed, snaps, reports the move and fires the
  // general, sides and left triggers in that order; e.g. x 70 gives x & 31 = 6, so the object
  // moves 26 pixels to 96.
  obj.m_nTouchL = 1;
  obj.m_dPushVX = 0;
  // To the next cell boundary on the right; the fraction stays.
  obj.m_dX += 32 - (x & 31);
  obj.OnMovedX(play);
  obj.m_nWallSide = 0;
  obj.FireTrigger(play, TRIGGER_BLOCK);
  obj.FireTrigger(play, TRIGGER_BLOCK_SIDES);
  obj.FireTrigger(play, TRIGGER_BLOCK_LEFT);
  return 0;
}

int TestWallRight(cPlayState& play, cGameObj& obj) {
  if (PassesThrough(obj)) return 0;
  const int32_t xr = TruncI32(obj.m_dRight);
  const int32_t nCell =
      FindEdgeCell(play, obj, xr, TruncI32(obj.m_dY), xr, TruncI32(obj.m_dBottom));
  const int nHit = GetCellHitType(play, nCell, obj.m_nGroup);
  if (!Stops(obj, nHit)) return nHit == 2 ? 2 : 0;
  if (DiesOnBlocks(obj)) return 2;
  obj.m_nTouchR = 1;
  obj.m_dPushVX = 0;
  // The right edge snaps to the last pixel of the cell before; e.g. xr 70 moves back 7 and xr 95
  // moves back 32, both leaving the edge at 63.
  obj.m_dX -= (xr & 31) + 1;
  obj.OnMovedX(play);
  obj.m_nWallSide = 1;
  obj.FireTrigger(play, TRIGGER_BLOCK);
  obj.FireTrigger(play, TRIGGER_BLOCK_SIDES);
  obj.FireTrigger(play, TRIGGER_BLOCK_RIGHT);
  return 0;
}

int TestBlocksX(cPlayState& play, cGameObj& obj) {
  // A mode-1 flyer tests both walls, and both always run; everything else tests the side it moves
  // towards first (left when still), and a death there skips the other side.
  if (obj.m_nFlying && obj.m_cBlockMode == 1) {
    const int r1 = TestWallRight(play, obj);
    const int r2 = TestWallLeft(play, obj);
    return (r1 == 2 || r2 == 2) ? 2 : 0;
  }
  if (obj.m_dVX > 0) {
    if (TestWallRight(play, obj) == 2) return 2;
    return TestWallLeft(play, obj);
  }
  if (TestWallLeft(play, obj) == 2) return 2;
  return TestWallRight(play, obj);
}

// Both walls are always tested, right first, whatever the first result.
int TestBlocksXBoth(cPlayState& play, cGameObj& obj) {
  const int r1 = TestWallRight(play, obj);
  const int r2 = TestWallLeft(play, obj);
  return (r1 == 2 || r2 == 2) ? 2 : 0;
}

int TestFloor(cPlayState& play, cGameObj& obj) {
  if (PassesThrough(obj)) return 0;
  const int32_t yb = TruncI32(obj.m_dBottom);
  obj.m_pFootCell = FindEdgeCell(play, obj, TruncI32(obj.m_dX), yb, TruncI32(obj.m_dRight), yb);
  const int nHit = GetCellHitType(play, obj.m_pFootCell, obj.m_nGroup);
  // With no floor the foot cell is cleared and the no-floor count grows; from m_nSteps8 on, a
  // control-1 object falls, and any other falls only when not riding, also setting the first
  // player's jump-ready flag if there is a player.
  if (nHit == 0) {
    obj.m_pFootCell = NO_CELL;
    obj.m_nNoFloorSteps += 1;
    // 8 frames without a floor: walked off an edge.
    if (obj.m_nNoFloorSteps >= play.Stage().m_nSteps8) {
      if (obj.m_nControl == 1) {
        obj.m_nFalling = 1;
      } else if (!obj.m_nRiding) {
        obj.m_nFalling = 1;
        if (!play.Objects().m_Players.empty()) play.Objects().m_Players[0].m_nJumpReady = 1;
      }
    }
    return 0;
  }
  // On a solid floor a control-0 object picks its foot cell again with the denser floor sampling
  // before landing; a refused landing leaves the foot cell set but does not land.
  if (nHit == 1) {
    if (DiesOnBlocks(obj)) return 2;
    if (RefusesLanding(obj)) return 0;
    if (obj.m_nControl == 0) obj.m_pFootCell = FindFloorCell(play, obj);
    obj.m_pLandCell = obj.m_pFootCell;
    obj.LandOnBlock(play);
    return 0;
  }
  // Any other hit type records the land cell first, then kills every object but a control-1 one,
  // which lands on it as on solid ground.
  obj.m_pLandCell = obj.m_pFootCell;
  if (obj.m_nControl != 1 || DiesOnBlocks(obj)) return 2;
  if (RefusesLanding(obj)) return 0;
  obj.LandOnBlock(play);
  return 0;
}

int TestCeiling(cPlayState& play, cGameObj& obj) {
  if (PassesThrough(obj)) return 0;
  const int32_t y = TruncI32(obj.m_dY);
  const int32_t nCell = FindEdgeCell(play, obj, TruncI32(obj.m_dX), y, TruncI32(obj.m_dRight), y);
  const int nHit = GetCellHitType(play, nCell, obj.m_nGroup);
  if (Stops(obj, nHit)) {
    if (DiesOnBlocks(obj)) return 2;
    obj.HitCeiling(play);
    return 0;
  }
  return nHit == 2 ? 2 : 0;
}

int TestBlocksY(cPlayState& play, cGameObj& obj) {
  // Cleared first so that an object the floor test returns early for is left with no foot cell.
  obj.m_pFootCell = NO_CELL;
  if (obj.m_nFlying && obj.m_cBlockMode == 1) {
    const int r1 = TestFloor(play, obj);
    const int r2 = TestCeiling(play, obj);
    return (r1 == 2 || r2 == 2) ? 2 : 0;
  }
  // Moving down tests the floor first; moving up or still tests the ceiling first; a death in the
  // first test skips the second.
  if (obj.m_dVY > 0) {
    if (TestFloor(play, obj) == 2) return 2;
    return TestCeiling(play, obj);
  }
  if (TestCeiling(play, obj) == 2) return 2;
  return TestFloor(play, obj);
}

// Unlike the plain floor test, an empty floor leaves the foot cell and the no-floor count
// untouched, and a refused landing returns before the ceiling is tested.
int TestFloorAndCeiling(cPlayState& play, cGameObj& obj) {
  if (PassesThrough(obj)) return 0;
  const int32_t yb = TruncI32(obj.m_dBottom);
  int32_t nCell = FindEdgeCell(play, obj, TruncI32(obj.m_dX), yb, TruncI32(obj.m_dRight), yb);
  const int nHit = GetCellHitType(play, nCell, obj.m_nGroup);
  if (nHit == 1) {
    if (DiesOnBlocks(obj)) return 2;
    if (RefusesLanding(obj)) return 0;
    if (obj.m_nControl == 0) nCell = FindFloorCell(play, obj);
    obj.m_pFootCell = obj.m_pLandCell = nCell;
    obj.LandOnBlock(play);
  } else if (nHit == 2) {
    // Here a control-0 object refines the cell on a deadly floor too, and the foot cell is set
    // before it dies.
    if (obj.m_nControl == 0) nCell = FindFloorCell(play, obj);
    obj.m_pFootCell = obj.m_pLandCell = nCell;
    if (obj.m_nControl != 1 || DiesOnBlocks(obj)) return 2;
    if (RefusesLanding(obj)) return 0;
    obj.LandOnBlock(play);
  }
  return TestCeiling(play, obj);
}

void KeepInScreenX(cPlayState& play, cGameObj& obj) {
  // Runs only under horizontal auto-scrolling or for flying objects; the base-class screen
  // rectangle is refreshed first so the tests read this frame's position.
  if (!play.Screen().m_ScrollX.m_bAuto && !obj.m_nFlying) return;
  obj.cObjRoot::UpdateScreenRect(play);
  if (obj.m_nScrLeft + obj.m_nDrawDX < 0) {
    obj.m_nTouchL = 1;
    obj.m_dX = play.Screen().m_ScrollX.m_dPos;
    obj.OnMovedX(play);
  } else if (obj.m_nScrRight - obj.m_nDrawDX + 1 >= 640) {
    obj.m_nTouchR = 1;
    // The view is 640 pixels wide; e.g. a scroll position of 1000 and width 32 place the object at
    // 1607.
    obj.m_dX = play.Screen().m_ScrollX.m_dPos + 640 - obj.m_nWidth - 1;
    obj.OnMovedX(play);
  }
}

int KeepInScreenY(cPlayState& play, cGameObj& obj) {
  // The same clamping on the 480-pixel height, but this test alone can kill.
  if (!play.Screen().m_ScrollY.m_bAuto && !obj.m_nFlying) return 0;
  obj.cObjRoot::UpdateScreenRect(play);
  if (obj.m_nScrTop + obj.m_nDrawDY < 0) {
    obj.m_nTouchT = 1;
    obj.m_dY = play.Screen().m_ScrollY.m_dPos;
    obj.OnMovedY(play);
  } else if (obj.m_nScrBottom - obj.m_nDrawDY + 1 >= 480) {
    obj.m_nTouchB = 1;
    obj.m_dY = play.Screen().m_ScrollY.m_dPos + 480 - obj.m_nHeight - 1;
    obj.OnMovedY(play);
    // Pressed against the bottom of the view: a walker is crushed.
    if (!obj.m_nFlying) return 2;
  }
  return 0;
}

int IsPlaceBlocked(cPlayState& play, cGameObj& obj) {
  // Any nonzero hit in the corner cells blocks with 1, not 2; only a clear grid goes on to the
  // block characters.
  if (PassesThrough(obj)) return 0;
  const int32_t nCell =
      FindCornerCell(play, obj.m_nColL, obj.m_nRowT, obj.m_nColR, obj.m_nRowB, obj.m_nGroup);
  if (GetCellHitType(play, nCell, obj.m_nGroup) != 0) return 1;
  return OverlapsBlockChara(play, obj);
}

int OverlapsBlockChara(cPlayState& play, cGameObj& obj, int32_t nSkipId) {
  if (PassesThrough(obj)) return 0;
  for (cCharaObj& c : play.Objects().m_CharaList) {
    // Block characters that are dying or inactive, the object itself and nSkipId (-1 by default)
    // are skipped.
    if (!c.IsBlockChara() || c.m_nDying || !c.m_nActive) continue;
    if (c.m_nId == obj.m_nId || c.m_nId == nSkipId) continue;
    // The edges are inclusive, so boxes that only touch count as overlapping.
    if (c.m_dX <= obj.m_dRight && c.m_dRight >= obj.m_dX && c.m_dY <= obj.m_dBottom &&
        c.m_dBottom >= obj.m_dY)
      return 1;
  }
  return 0;
}

// The same corner test as IsPlaceBlocked without the pass-through check or the block characters.
int cObjRoot::IsInBlock(cPlayState& play) {
  const int32_t nCell = FindCornerCell(play, m_nColL, m_nRowT, m_nColR, m_nRowB, m_nGroup);
  return GetCellHitType(play, nCell, m_nGroup) != 0 ? 1 : 0;
}
