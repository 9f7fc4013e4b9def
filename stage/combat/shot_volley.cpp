/*
 * Fires a shot definition's volley. FireShotPattern resolves the direction code and refreshes the
 * screen rectangles that aiming reads. It then fills one SHOTLAUNCH per clone with speed, angle,
 * range, life and offset, stepped by the definition's increments, and hands it to RunFormation
 * with a cShotSink. The sink fires each position through FireOne, which builds the shot with
 * InitShot, copies it into the shot lists and ties the list copy to its shooter and target. At
 * kMostShotsInFlight shots the volley is cut and reported.
 */
#include "stage/combat/shot_volley.h"

#include <cmath>

#include "base/logs.h"
#include "base/trunc_int.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "flow/ed_shot.h"
#include "stage/combat/shot_moves.h"
#include "stage/combat/shot_step.h"
#include "stage/objects/chara_search.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/move_direction.h"
#include "stage/objects/play_state.h"
#include "stage/objects/rand_gen.h"
#include "stage/objects/shot_lists.h"
#include "stage/objects/shot_obj.h"

namespace {

constexpr double kDegrees = 57.29577951308232;  // per radian

cGameObj* SlotTarget(const cGameObj& chara, int8_t cSlot) {
  // Through uint8_t a negative slot becomes 128 or more (-1 becomes 255), so it finds a target
  // only in a list that long.
  const uint8_t n = static_cast<uint8_t>(cSlot);
  return n < chara.m_vecTargets.size() ? chara.m_vecTargets[n] : nullptr;
}

// The angle of a clone: mirrored for a shooter facing right when the
// definition asks, then spread at random.
int32_t CloneAngle(cPlayState& play, const cGameObj& shooter, const cEdShot& def, int32_t nIndex) {
  // Angle 10 with increase 15 gives 40 for clone 2; mirrored for a shooter facing 1 it is 320, and
  // a spread of 5 then adds a random value from RandRange over -5 to 5.
  int32_t a = def.m_sAngle + def.m_sAngleInc * nIndex;
  if (def.m_cMirrorAngle && shooter.m_nFacing == 1) a = 360 - a;
  if (def.m_sSpread != 0) a += RandRange(play.Work().m_Rand, -def.m_sSpread, def.m_sSpread);
  return a;
}

// Fires each position as a shot; stops the volley at the bound.
class cShotSink : public cLaunchSink {
 public:
  cShotSink(cPlayState& play, cGameObj& shooter, const cEdShot& def)
      : m_Play(play), m_Shooter(shooter), m_Def(def) {}
  bool Launch(const SHOTLAUNCH& launch) override {
    // A full shot list makes FireOne answer null; the sink then marks the volley cut, which ends
    // the clone loop, and answers false.
    if (!FireOne(m_Play, m_Shooter, SHOTKIND_SHOT, m_Def, launch)) {
      m_bCut = true;
      return false;
    }
    ++m_nFired;
    return true;
  }
  int32_t m_nFired = 0;
  bool m_bCut = false;

 private:
  cPlayState& m_Play;
  cGameObj& m_Shooter;
  const cEdShot& m_Def;
};

}  // namespace

int ShotDirectionCode(cPlayState& play, const cGameObj& shooter, const cFlowState* pRun,
                      const cEdShot& def) {
  return ResolveMoveDirection(play, const_cast<cGameObj&>(shooter), pRun, def.m_cDirection, 0, 0,
                              1);
}

// These angles agree with VelocityOfCode through VelocityOfAngle: 0 points along -x, 90 along -y,
// 180 along +x and 270 along +y; any other code gets 0.
int BaseAngleOfCode(int nCode) {
  switch (nCode) {
    case 3:
      return 180;
    case 6:
      return 90;
    case 7:
      return 270;
    case 8:
      return 45;
    case 9:
      return 315;
    case 10:
      return 135;
    case 11:
      return 225;
    default:
      return 0;
  }
}

void VelocityOfAngle(double dDegrees, double v, double& vx, double& vy) {
  const double r = dDegrees / kDegrees;
  vx = -std::cos(r) * v;
  vy = -std::sin(r) * v;
}

void VelocityOfCode(int nCode, double v, double& vx, double& vy) {
  // This is 1/√2, so a diagonal velocity still has length v.
  constexpr double k = 0.7071067811865476;
  switch (nCode) {
    case 3:
      vx = v, vy = 0;
      return;
    case 6:
      vx = 0, vy = -v;
      return;
    case 7:
      vx = 0, vy = v;
      return;
    case 8:
      vx = -v * k, vy = -v * k;
      return;
    case 9:
      vx = -v * k, vy = v * k;
      return;
    case 10:
      vx = v * k, vy = -v * k;
      return;
    case 11:
      vx = v * k, vy = v * k;
      return;
    default:
      vx = -v, vy = 0;
      return;
  }
}

int32_t AimAngle(cPlayState& play, int32_t x, int32_t y, cGameObj& shooter, const cEdShot& def,
                 SHOTLAUNCH& launch) {
  const cGameObj* pTarget = SlotTarget(shooter, def.m_cTargetSlot);
  // Without a target the shot points ahead of the shooter: 180 (+x) for facing 1, else 0.
  if (!pTarget) return shooter.m_nFacing == 1 ? 180 : 0;
  // x and y must be in the same screen coordinates as the target's rectangle.
  const double tx = pTarget->m_nScrLeft + pTarget->m_nDrawW / 2;
  const double ty = pTarget->m_nScrTop + pTarget->m_nDrawH / 2;
  const bool bScrolling =
      play.Screen().m_ScrollX.IsScrolling() || play.Screen().m_ScrollY.IsScrolling();
  // Plain aim: a target straight along +x gives an atan2 of 0, plus 180, so 180; the added 0.5
  // rounds to the nearest degree.
  if (!bScrolling || def.m_cScrollSync != 1 || pTarget->m_nScrollSync != 1)
    return TruncI32(std::atan2(ty - y, tx - x) * kDegrees + 180 + 0.5);
  // Shot and target move with the scroll: the world speed that meets it.
  const double n = play.Stage().m_dSteps;
  // Speed per step, worked out as RunMoveKind does, with the clone index in place of the set-up
  // word.
  const double s = (def.m_sSpeed + def.m_sSpeedInc * static_cast<double>(launch.nIndex)) * 0.1 / n;
  const double dx = tx - x, dy = ty - y;
  double dLen = std::sqrt(dx * dx + dy * dy);
  if (dLen == 0) dLen = 1;
  double vx = dx / dLen * s, vy = dy / dLen * s;
  const double Sx = play.Screen().m_ScrollX.IsScrolling() ? play.Screen().m_ScrollX.m_dSpeed : 0;
  const double Sy = play.Screen().m_ScrollY.IsScrolling() ? play.Screen().m_ScrollY.m_dSpeed : 0;
  if (g_SystemData.m_bCompat214) {
    vx += Sx;
    vy += Sy;
  } else {
    SolveScrolledVelocity(dx, dy, s, Sx, Sy, vx, vy);
  }
  // The launch speed becomes the solved speed per frame, so InitShot works out the range steps
  // from it.
  launch.dSpeed = std::sqrt(vx * vx + vy * vy) * n;
  return TruncI32(std::atan2(vy, vx) * kDegrees + 180);
}

cShotObj& AddShot(cPlayState& play, const cShotObj& shot) { return JoinShotLists(play, shot); }

cShotObj* FireOne(cPlayState& play, cGameObj& shooter, int32_t nKind, const cEdShot& def,
                  const SHOTLAUNCH& launch) {
  if (play.Objects().m_ShotList.size() >= kMostShotsInFlight) return nullptr;
  cShotObj shot;
  // The serial becomes the new shot's id and is advanced only after the shot has joined the lists.
  InitShot(play, shot, play.Objects().m_nShotSerial, shooter, nKind, def, launch);
  cShotObj& added = AddShot(play, shot);
  ++play.Objects().m_nShotSerial;
  // Only the copy in the list is known to the characters it points at (a
  // shot just made is in none of their lists yet); the one made here goes
  // without looking for itself in theirs.
  shot.m_pTarget = shot.m_pShooter = nullptr;
  const int nMove = added.m_Def.m_cMoveType;
  // Only a shot that aims at or homes on its target keeps it; swords and every other kind drop it.
  const bool bHoldsTarget =
      nKind == SHOTKIND_SHOT && (nMove == SHOTMOVE_AIM_TARGET || nMove == SHOTMOVE_HOME_TARGET);
  if (bHoldsTarget && added.m_pTarget)
    added.EnterRefOf(*added.m_pTarget, 0);
  else
    added.m_pTarget = nullptr;
  if (added.m_pShooter) added.EnterRefOf(*added.m_pShooter, REF_PARENT);
  return &added;
}

int32_t FireShotPattern(cPlayState& play, cGameObj& shooter, const cFlowState* pRun,
                        const cEdShot& def) {
  const int32_t nScale = def.m_cScale < 1 ? 1 : def.m_cScale;
  const int nCode = ShotDirectionCode(play, shooter, pRun, def);
  // Rectangles of characters whose control is not 0 are refreshed before aiming reads them.
  if (shooter.m_nControl != 0) shooter.UpdateScreenRect(play);
  for (int8_t cSlot : {def.m_cTargetSlot, def.m_cTargetSlot2}) {
    cGameObj* p = SlotTarget(shooter, cSlot);
    if (p && p->m_nControl != 0) p->UpdateScreenRect(play);
  }

  cShotSink sink(play, shooter, def);
  SHOTLAUNCH launch;
  launch.nWidth = launch.nHeight = 16 * nScale;
  launch.nDirection = nCode;
  double dSpeed = def.m_sSpeed * 0.1;
  int32_t nAngle = CloneAngle(play, shooter, def, 0);
  int32_t nRange = def.m_sRange;
  int32_t nLife = def.m_sLife;
  // There are m_cCopies + 1 clones: speed 40 with increase 5 gives 4.0, 4.5 and 5.0 per frame for
  // 2 copies; a cut volley stops before the next clone.
  for (int32_t i = 0; i <= def.m_cCopies && !sink.m_bCut; ++i) {
    launch.nIndex = i;
    launch.dSpeed = dSpeed;
    launch.nAngle = nAngle;
    launch.nRange = nRange;
    launch.nLife = nLife;
    launch.nOffX = TruncI32(def.GetPosX(i, shooter.m_nFacing));
    launch.nOffY = TruncI32(def.GetPosY(i, shooter.m_nFacing));
    RunFormation(play, shooter, def, launch, sink);
    dSpeed += def.m_sSpeedInc * 0.1;
    // This also draws after the last clone, so a volley of n clones takes n + 1 spread draws from
    // the random generator.
    nAngle = CloneAngle(play, shooter, def, i + 1);
    nRange += def.m_sRangeInc;
    nLife += def.m_sLifeInc;
  }
  if (sink.m_bCut)
    ReportRepeatF("shot volley cut at %zu shots in flight (character %d)", kMostShotsInFlight,
                  shooter.m_nId);
  return sink.m_nFired;
}
