// A shot's set-up and its update step: its own speeds, acceleration, life
// and range, a sword's frames around its owner, the axis moves and the
// block test.
#include "stage/combat/shot_step.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/trunc_int.h"
#include "database/database.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "stage/blocks/block_grid.h"
#include "stage/combat/shot_moves.h"
#include "stage/objects/anim_player.h"
#include "stage/objects/block_collision.h"
#include "stage/objects/object_removal.h"
#include "stage/objects/play_state.h"
#include "stage/objects/shot_obj.h"
#include "stage/objects/shot_view.h"

namespace {

// The sword type a definition names; one the list does not hold has no
// frame, and its swing ends at once (the sword command swings only a type
// the list holds, and says so of any other).
const cEdSwordType& SwordTypeOf(const cEdShot& def) {
  static const cEdSwordType kNoFrames = [] {
    cEdSwordType type;
    type.m_vecFrame.clear();
    return type;
  }();
  const size_t nType = static_cast<uint8_t>(def.m_cMoveType);
  return nType < Database.m_vecSwordType.size() ? Database.m_vecSwordType[nType] : kNoFrames;
}

// Steps of a count worked out in doubles: beyond the int32 range it never
// comes (NaN included).
int32_t StepCount(double d) {
  if (!(d < 2147483647.0)) return INT32_MAX;
  return TruncI32(d);
}

}  // namespace

void InitShot(cPlayState& play, cShotObj& shot, int32_t nId, cGameObj& shooter, int32_t nKind,
              const cEdShot& def, const SHOTLAUNCH& launch) {
  const cStageData& stage = play.Stage();
  const double n = stage.m_dSteps;
  shot.m_Def = def;
  if (shot.m_Def.m_cScale < 1) shot.m_Def.m_cScale = 1;
  const int32_t nScale = shot.m_Def.m_cScale;

  int32_t nFacing = shooter.m_nFacing;
  if (launch.dVX > 0)
    nFacing = 1;
  else if (launch.dVX < 0)
    nFacing = 0;

  int32_t w = 16, h = 16;
  const bool bSword = nKind == SHOTKIND_SWORD;
  if (bSword) {
    const cEdSwordType& type = SwordTypeOf(shot.m_Def);
    if (static_cast<int32_t>(type.m_vecFrame.size()) > 0) {
      w = type.m_vecFrame.At(0).m_nWidth;
      h = type.m_vecFrame.At(0).m_nHeight;
    }
  }
  shot.m_nIsShot = bSword ? 0 : 1;

  shot.m_nOwnerId = shooter.m_nId;
  shot.cObjRoot::Init(nId, shooter.m_nControl, shooter.m_nSetupValue, shot.m_Def.m_cFaction,
                      shot.m_Def.m_sGraphic, g_ShotAnimTables, bSword ? 0 : 1, 0, 0, w, h, 16, 16,
                      nFacing, FLIGHT_THROUGH, static_cast<int16_t>(launch.nIndex));
  if (shot.m_Def.m_cFactionFromShooter) {
    shot.m_nGroup = shooter.m_Def.m_cFaction;
    shot.m_Def.m_cFaction = static_cast<int8_t>(shot.m_nGroup);
  }

  if (bSword) {
    shot.m_HitBox.Set(0, 0, w, h);
  } else {
    const bool bPlayers = shooter.m_nControl == 0;
    const int32_t bw = bPlayers ? stage.m_nPlayerShotHitW : stage.m_nOtherShotHitW;
    const int32_t bh = bPlayers ? stage.m_nPlayerShotHitH : stage.m_nOtherShotHitH;
    shot.m_HitBox.Set(8 - (bw >> 1), 8 - (bh >> 1), bw, bh);
  }
  shot.SetScale(play, nScale, 1);

  shot.m_dX = launch.nX;
  shot.ClampX(play, 2);
  shot.m_dY = launch.nY;
  shot.ClampY(play, 2);

  shot.m_dBaseVX = launch.dVX / n;
  shot.m_dBaseVY = launch.dVY / n;

  if (shot.m_Def.m_cAccelOn) {
    shot.m_nAccelerating = 1;
    shot.m_dAccel =
        (shot.m_Def.m_sAccel + shot.m_Def.m_sAccelInc * static_cast<double>(launch.nIndex)) * 0.1 /
        n;
    SplitAccel(play, shot, launch.dVX, launch.dVY);
  } else {
    shot.m_nAccelerating = 0;
    shot.m_dAccel = 0;
    shot.m_dPushVX = shot.m_dPushVY = 0;
  }

  shot.m_dVX = shot.m_dVY = 0;
  shot.m_nScrollSync = shot.m_Def.m_cScrollSync;

  shot.m_nLifeSteps = 0;
  if (shot.m_Def.m_cLifeOn) shot.m_nLifeSteps = StepCount(launch.nLife * n * 6);

  shot.m_nRangeSteps = 0;
  if (shot.m_Def.m_cRangeOn) {
    double d = launch.nRange * 16.0 - shot.m_nWidth;
    if (d < 0) d = 0;
    const double s = std::fabs(launch.dSpeed / n);
    if (d > 0 && s > 0)
      shot.m_nRangeSteps = StepCount(d / s);
    else if (TruncI32(n * s) > shot.m_nWidth)
      shot.m_nRangeSteps = StepCount(shot.m_nWidth / s);
    else
      shot.m_nRangeSteps = stage.m_nSteps;
    if (shot.m_nRangeSteps < stage.m_nSteps) {
      // The range is shorter than one frame's flight: it is covered in
      // exactly one frame instead.
      const double dSum = std::fabs(launch.dVX) + std::fabs(launch.dVY);
      shot.m_dBaseVX = dSum > 0 ? launch.dVX * (d / n) / dSum : 0;
      shot.m_dBaseVY = dSum > 0 ? launch.dVY * (d / n) / dSum : 0;
      shot.m_nRangeSteps = stage.m_nSteps;
    }
  }

  shot.m_nSubStep = shot.m_nMoveCount = 0;
  shot.m_nTurnStep = shot.m_nEndStep = shot.m_nMoveDone = 0;
  shot.m_dMoveSpeed = 0;
  shot.m_dWavePhase = shot.m_dWaveAxis = shot.m_dWaveAmplitude = shot.m_dWaveWork = 0;
  shot.m_lstHit.clear();
  const uint8_t cSlot = static_cast<uint8_t>(shot.m_Def.m_cTargetSlot2);
  shot.m_pTarget = cSlot < shooter.m_vecTargets.size() ? shooter.m_vecTargets[cSlot] : nullptr;
  shot.m_pShooter = &shooter;
  shot.m_nDead = 0;
  shot.m_nCredit = shot.m_Def.m_cReportHits;
  shot.m_cKey = shot.m_Def.m_cReportSelector;
  shot.m_StepDef.cMoveType = shot.m_Def.m_cMoveType;
  shot.m_StepDef.cLifeOn = shot.m_Def.m_cLifeOn;
  shot.m_StepDef.cRangeOn = shot.m_Def.m_cRangeOn;
  shot.m_StepDef.cPassBlocks = shot.m_Def.m_cPassBlocks;
}

namespace {

// The speeds an update step starts from: the auto scroll for a shot that
// moves with it, else none.
void RestartStepSpeeds(cShotObj& shot, const cPlayState& play) {
  if (!g_SystemData.m_bCompat214 && shot.m_nScrollSync == 1) {
    shot.m_dVX = play.Screen().m_ScrollX.MovingSpeed();
    if (shot.m_nFlying) shot.m_dVY = play.Screen().m_ScrollY.MovingSpeed();
  } else {
    shot.m_dVX = 0;
    if (shot.m_nFlying) shot.m_dVY = 0;
  }
}

}  // namespace

int Step(cPlayState& play, cShotObj& shot) {
  if (shot.m_nIsShot == 0) return StepSword(play, shot);
  RestartStepSpeeds(shot, play);
  RunMoveKind(shot, play);
  if (shot.m_nAccelerating) {
    shot.m_dBaseVX += shot.m_dPushVX;
    if (shot.m_nFlying)
      shot.m_dBaseVY += shot.m_dPushVY;
    else
      shot.m_dVY += shot.m_dPushVY;
  }
  shot.m_dVX += shot.m_dBaseVX;
  if (shot.m_nFlying) shot.m_dVY += shot.m_dBaseVY;
  if (shot.m_StepDef.cLifeOn) {
    if (shot.m_nLifeSteps <= 0) return 1;
    --shot.m_nLifeSteps;
  }
  if (shot.m_dVX != 0) shot.m_nFacing = shot.m_dVX >= 0 ? 1 : 0;
  if (shot.m_StepDef.cRangeOn) {
    if (shot.m_nRangeSteps > 0) {
      --shot.m_nRangeSteps;
    } else {
      if (!shot.m_Def.m_cRangeEndStop) return 1;
      // Halted at the end of its range: it moves with the scroll only,
      // until its life ends.
      shot.m_dBaseVX = shot.m_dBaseVY = 0;
      shot.m_Def.m_cMoveType = shot.m_StepDef.cMoveType = 0;
      RestartStepSpeeds(shot, play);
    }
  }
  return 0;
}

int StepSword(cPlayState& play, cShotObj& shot) {
  // The owner's link, kept while it lives (its release clears it), finds it
  // without a walk over the characters: swords in flight are as many as the
  // characters that swing them.
  cGameObj* pOwner = shot.m_pShooter && shot.m_pShooter->m_nId == shot.m_nOwnerId
                         ? shot.m_pShooter
                         : FindObjEntry(play, shot.m_nOwnerId);
  if (!pOwner) return 1;
  cGameObj& owner = *pOwner;
  shot.m_nFacing = owner.m_nFacing;
  const cEdSwordType& type = SwordTypeOf(shot.m_Def);
  if (shot.m_nMoveCount < 0 || shot.m_nMoveCount >= static_cast<int32_t>(type.m_vecFrame.size()))
    return 1;
  const cEdSwordFrame& frame = type.m_vecFrame.At(shot.m_nMoveCount);
  const int32_t g = shot.GetScale();
  if (shot.m_nSubStep == 0) {
    shot.m_nBaseWidth = shot.m_nBaseDrawW = frame.m_nWidth;
    shot.m_nBaseHeight = shot.m_nBaseDrawH = frame.m_nHeight;
    shot.m_nWidth = shot.m_nDrawW = frame.m_nWidth * g;
    shot.m_nHeight = shot.m_nDrawH = frame.m_nHeight * g;
    shot.m_HitBox.Set(0, 0, frame.m_nWidth, frame.m_nHeight);
    shot.m_HitBox.Scale(g);
  }

  // Around the owner's drawing rectangle, in stage pixels.
  owner.UpdateScreenRect(play);
  const int32_t nCamX = TruncI32(play.Screen().m_ScrollX.m_dPos);
  const int32_t nCamY = TruncI32(play.Screen().m_ScrollY.m_dPos);
  const int32_t L = owner.m_nScrLeft + nCamX, R = owner.m_nScrRight + nCamX;
  const int32_t T = owner.m_nScrTop + nCamY, B = owner.m_nScrBottom + nCamY;
  const int32_t cx = L + owner.m_nDrawW / 2, cy = T + owner.m_nDrawH / 2;
  const bool bRight = owner.m_nFacing == 1;
  int32_t x = 0, y = 0;
  switch (frame.m_nPlace) {
    case SWORD_PLACE_BACK:
      shot.m_nFacing = bRight ? 0 : 1;
      x = bRight ? L - shot.m_nWidth : R + 1;
      y = cy - shot.m_nHeight / 2;
      break;
    case SWORD_PLACE_ABOVE:
      x = cx - shot.m_nWidth / 2;
      y = T - shot.m_nHeight;
      break;
    case SWORD_PLACE_BELOW:
      x = cx - shot.m_nWidth / 2;
      y = B + 1;
      break;
    default:  // in front
      x = bRight ? R + 1 : L - shot.m_nWidth;
      y = cy - shot.m_nHeight / 2;
      break;
  }
  int32_t ox = frame.m_nOffsetX * g, oy = frame.m_nOffsetY * g;
  if (bRight && frame.m_bFlipX) ox = -ox;
  if (bRight && frame.m_bFlipY) oy = -oy;
  shot.m_dX = x + ox;
  shot.m_dY = y + oy;
  shot.ClampX(play, 2);
  shot.ClampY(play, 2);

  ++shot.m_nSubStep;
  if (shot.m_nSubStep >= StepCount(frame.m_nTime * play.Stage().m_dSteps * 6)) {
    shot.m_nSubStep = 0;
    if (++shot.m_nMoveCount >= static_cast<int32_t>(type.m_vecFrame.size())) return 1;
  }
  return 0;
}

int MoveShotX(cPlayState& play, cShotObj& shot) {
  if (shot.m_dPushVX != 0) shot.m_dVX += shot.m_dPushVX;
  if (shot.m_dVX != 0) shot.AxisMoveInStageX(play);
  return 0;
}

int MoveShotY(cPlayState& play, cShotObj& shot) {
  if (shot.m_dPushVY != 0) shot.m_dVY += shot.m_dPushVY;
  // The vertical move ends in the clamp (a second clamp at the same place
  // would change nothing).
  if (shot.m_dVY != 0) shot.AxisMoveInStageY(play);
  return 0;
}

namespace {

// Walks the steps along one side of a shot's box: from its near edge every
// 32 pixels, the last step on its far edge (a far edge before the near one
// is the only step), and answers whether a step found a block. Past the
// grid's nCount cells on that side every step reads the same nearest cell,
// so the steps before the grid are taken as one and the first step after it
// ends the walk: a box within the grid is read step by step as it always
// was (a block whose conditions draw a random number draws at each step), and
// one reaching millions of pixels past the grid costs no more than the grid's
// cells under it.
template <class STEP>
bool AnyStep(int32_t nNear, int32_t nFar, int64_t nCount, STEP&& step) {
  for (int64_t v = nNear;; v += 32) {
    const int64_t vv = std::min<int64_t>(v, nFar);
    if (step(vv)) return true;
    // The far edge, or a step past the grid (every later one is too).
    if (vv >= nFar || (vv >> 5) >= nCount) return false;
    if (vv < 0) {
      // Before the grid: on to the last step that still lies before it.
      if (nFar < 0) return false;
      v += (-v - 1) / 32 * 32;
    }
  }
}

}  // namespace

int HitsBlock(cPlayState& play, cShotObj& shot) {
  if (shot.m_StepDef.cPassBlocks == 1) return 0;
  const int32_t L = TruncI32(shot.m_dX), T = TruncI32(shot.m_dY);
  const int32_t R = TruncI32(shot.m_dRight), B = TruncI32(shot.m_dBottom);
  const cBlockGrid::cAddressing grid = play.Blocks().Addressing();
  auto Solid = [&](int64_t x, int64_t y) {
    return GetCellHitType(play, grid.CellAt(x, y), shot.m_nGroup) != 0;
  };
  if (shot.m_nWidth > 32) {
    // Every cell under the rectangle, row after row.
    const int64_t nColumns = play.Blocks().Pitch(), nRows = play.Blocks().Rows();
    const bool bHit = AnyStep(T, B, nRows, [&](int64_t y) {
      return AnyStep(L, R, nColumns, [&](int64_t x) { return Solid(x, y); });
    });
    return bHit ? 1 : 0;
  }
  return Solid(L, T) || Solid(R, T) || Solid(L, B) || Solid(R, B) ? 1 : 0;
}

void StepShots(cPlayState& play, int32_t nStep) {
  play.Probe("Shots");
  cHitWork& h = play.Hits();
  cPlayObjects& objects = play.Objects();
  for (std::vector<cHitWork::SHOTBOX>& boxes : h.m_vecStepBoxes) boxes.clear();
  bool bBoxes = true;
  for (cListWalk<cShotObj> walk(play.Objects().m_ShotWalks, play.Objects().m_ShotList);
       !walk.AtEnd(); walk.Next()) {
    cShotObj& shot = walk.Get();
    // Seen as the step began, before it moves.
    UpdateShotView(play, shot);
    if (Step(play, shot)) {
      RemoveShot(play, walk.It());
      continue;
    }
    shot.AddGravity(play);
    MoveShotY(play, shot);
    MoveShotX(play, shot);
    // Shots leave by the removal rules only in a frame's first step; sword
    // swings never do.
    if (nStep == 1 && shot.m_nIsShot == 1 &&
        shot.IsOutOfRange(play, shot.m_nControl == 0 ? RULE_PLAYER_SHOTS : RULE_OTHER_SHOTS)) {
      RemoveShot(play, walk.It());
      continue;
    }
    if (HitsBlock(play, shot)) {
      RemoveShot(play, walk.It());
      continue;
    }
    // Where the shot ends its step, for the hit passes, by the group whose
    // list it joined (a shot of a group beyond the lists, which the checked
    // access put into the first, leaves the passes to the lists).
    const int32_t g = shot.m_nGroup;
    if (g < 0 || g >= kHitGroups) {
      bBoxes = false;
      continue;
    }
    const HITBOX& box = shot.m_HitBox;
    h.m_vecStepBoxes[g].push_back(
        cHitWork::SHOTBOX{PAIRBOX{box.dLeft, box.dTop, box.dRight, box.dBottom}, &shot});
  }
  h.m_nBoxesStep = bBoxes ? play.Clock().m_nStepCount : -1;
  h.m_nBoxesJoined = objects.m_nShotsJoined;
  h.m_nBoxesRemoved = objects.m_nShotsRemoved;
}
