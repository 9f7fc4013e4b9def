/*
 * Runs a shot's movement kind once per update step, from Step before the push and base speeds are
 * added. RunMoveKind fixes the movement speed on the first call, picks the kind from
 * m_StepDef.cMoveType and counts m_nMoveCount after the kind has run. Aim and fall wait for a turn
 * step taken from their first parameter, act once and set m_nMoveDone. Homing re-steers on each
 * step between its turn and end steps, and the wave bends the base velocity across the flight.
 */
#include "stage/combat/shot_moves.h"

#include <cmath>

#include "base/trunc_int.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "stage/objects/chara_search.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/play_state.h"
#include "stage/objects/player_obj.h"
#include "stage/objects/shot_obj.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Steps a distance of nHbl half blocks takes at dSpeed per step; beyond the
// int32 range (a speed of almost nothing) it never comes.
int32_t StepsFor(int32_t nHbl, double dSpeed) {
  // Each half block counts 16 pixels: 3 half blocks at 2.0 per step give 48 / 2 = 24 steps.
  const double d = nHbl * 16.0 / dSpeed;
  if (!(d < 2147483647.0)) return INT32_MAX;
  if (!(d > -2147483648.0)) return INT32_MIN;
  return TruncI32(d);
}

cGameObj* PlayerOrNull(cPlayState& play) {
  return play.Objects().m_Players.empty() ? nullptr : &play.Objects().Player();
}

// The nearest character of a hit group to the shot's centre, as the hit
// passes would see it (on screen only under the on-screen option).
cGameObj* NearestOfGroup(const cShotObj& shot, cPlayState& play, int32_t nGroup) {
  // A group number outside the hit groups finds nobody, so the aim or homing step turns nothing.
  if (nGroup < 0 || nGroup >= kHitGroups) return nullptr;
  CHARAFILTER f;
  f.bNoInvincible2 = 1;
  const int32_t x = shot.m_nScrLeft + shot.m_nDrawW / 2;
  const int32_t y = shot.m_nScrTop + shot.m_nDrawH / 2;
  return FindNearestChara(x, y, play.Objects().m_CharaGroups.At(nGroup),
                          play.Stage().m_bOnScreenHits ? 2 : 0, f);
}

cGameObj* LiveTarget(const cShotObj& shot) {
  return shot.m_pTarget && shot.m_pTarget->m_nDying == 0 ? shot.m_pTarget : nullptr;
}

void AimOnce(cShotObj& shot, cPlayState& play, int nKind) {
  const int32_t m1 = shot.m_Def.m_sMoveParam[0];
  const double S = shot.m_dMoveSpeed;
  // The turn step is fixed on the first call; with no first parameter or no speed it is 0, so the
  // shot acts on that first call.
  if (shot.m_nMoveCount == 0) shot.m_nTurnStep = (m1 != 0 && S != 0) ? StepsFor(m1, S) : 0;
  if (shot.m_nMoveCount != shot.m_nTurnStep) return;
  shot.UpdateScreenRect(play);
  cGameObj* pTarget = nullptr;
  if (nKind == SHOTMOVE_AIM_PLAYER)
    pTarget = PlayerOrNull(play);
  else if (nKind == SHOTMOVE_AIM_NEAREST)
    pTarget = NearestOfGroup(shot, play, shot.m_Def.m_sMoveParam[1]);
  else
    pTarget = LiveTarget(shot);
  if (pTarget) {
    VelocityToward(shot, *pTarget, play, shot.m_dBaseVX, shot.m_dBaseVY);
    if (shot.m_nAccelerating) SplitAccel(play, shot, shot.m_dBaseVX, shot.m_dBaseVY);
  }
  // Set even when no target was found, so the aim is tried on the turn step only.
  shot.m_nMoveDone = 1;
}

void Home(cShotObj& shot, cPlayState& play, int nKind) {
  const int32_t m1 = shot.m_Def.m_sMoveParam[0];
  const int32_t m2 = shot.m_Def.m_sMoveParam[1];
  const double S = shot.m_dMoveSpeed;
  if (shot.m_nMoveCount == 0) {
    shot.m_nTurnStep = (m1 != 0 && S != 0) ? StepsFor(m1, S) : 0;
    shot.m_nEndStep = m2 != 0 ? (S != 0 ? StepsFor(m2, S) : INT32_MAX) : 0;
  }
  if (shot.m_nMoveCount >= shot.m_nEndStep) {
    shot.m_nMoveDone = 1;
    return;
  }
  // From the turn step up to the end step the shot is re-steered on every step.
  if (shot.m_nMoveCount < shot.m_nTurnStep) return;
  shot.UpdateScreenRect(play);
  cGameObj* pTarget = nullptr;
  if (nKind == SHOTMOVE_HOME_PLAYER)
    pTarget = PlayerOrNull(play);
  else if (nKind == SHOTMOVE_HOME_TARGET)
    pTarget = LiveTarget(shot);
  else
    pTarget = NearestOfGroup(shot, play, shot.m_Def.m_sMoveParam[2]);
  if (pTarget) HomingSteer(shot, *pTarget, play);
}

// A component that changed sign in this step stops at 0.
double NoReversal(double dOld, double dNew) {
  // Going from 2.0 to -0.5 gives 0; a component already at 0 may take either sign.
  if ((dOld > 0 && dNew < 0) || (dOld < 0 && dNew > 0)) return 0;
  return dNew;
}

void Wave(const cPlayState& play, cShotObj& shot) {
  const double n = play.Stage().m_dSteps;
  const double dPeriod = shot.m_Def.m_sMoveParam[1];
  if (shot.m_nSubStep == 0) {
    // First step only: the amplitude in pixels from half blocks, and a starting phase from the
    // angle in the third parameter, turned by 180 when the facing is not 1.
    shot.m_dWaveAmplitude = shot.m_Def.m_sMoveParam[0] * 16.0;
    shot.m_nSubStep = 1;
    const double a = shot.m_Def.m_sMoveParam[2] + (shot.m_nFacing == 1 ? 0 : 180);
    // A period of 0 makes no wave; its phase stays at the start.
    shot.m_dWavePhase = dPeriod != 0 ? n * a / dPeriod : 0;
    const double d = CalcWaveSpeed(play, shot.m_dWaveAmplitude, dPeriod, shot.m_dWavePhase, 1, 0);
    double dAngle = std::atan2(shot.m_dBaseVY, shot.m_dBaseVX);
    if (dAngle < 0) dAngle += 2 * kPi;
    // The axis is the heading turned back by 90 degrees: flight along +x (angle 0) gives an axis
    // of -90 degrees, so the wave speed acts along -y.
    shot.m_dWaveAxis = (dAngle * 180 / kPi - 90) * kPi / 180;
    shot.m_dBaseVX += d * std::cos(shot.m_dWaveAxis);
    shot.m_dBaseVY += d * std::sin(shot.m_dWaveAxis);
  } else {
    const double d = CalcWaveSpeedY(play, shot.m_dWaveAmplitude, dPeriod, shot.m_dWavePhase, 1, 0);
    const double vx = shot.m_dBaseVX + d * std::cos(shot.m_dWaveAxis);
    const double vy = shot.m_dBaseVY + d * std::sin(shot.m_dWaveAxis);
    // The wave may slow a component to 0 but never flips its sign.
    shot.m_dBaseVX = NoReversal(shot.m_dBaseVX, vx);
    shot.m_dBaseVY = NoReversal(shot.m_dBaseVY, vy);
  }
  if (shot.m_nAccelerating) SplitAccel(play, shot, shot.m_dBaseVX, shot.m_dBaseVY);
}

void Fall(cShotObj& shot) {
  const int32_t m1 = shot.m_Def.m_sMoveParam[0];
  const double S = shot.m_dMoveSpeed;
  if (shot.m_nMoveCount == 0) shot.m_nTurnStep = (m1 != 0 && S != 0) ? StepsFor(m1, S) : 0;
  if (shot.m_nMoveCount < shot.m_nTurnStep) return;
  // The shot stops flying: Step then neither restarts nor adds to m_dVY, so the vertical speed
  // carries over between steps from this base value.
  shot.m_dVY = shot.m_dBaseVY;
  shot.m_nFlying = 0;
  shot.m_nMoveDone = 1;
}

}  // namespace

void SplitAccel(const cPlayState& play, cShotObj& shot, double vx, double vy) {
  const double a = shot.m_dAccel;
  // The acceleration runs along the velocity: velocity (3, 4) and acceleration 0.5 give pushes of
  // 0.3 and 0.4 before ToStepSpeed; a velocity of 0 gives no push.
  if (vx != 0 && vy != 0) {
    const double dLen = std::sqrt(vx * vx + vy * vy);
    shot.m_dPushVX = ToStepSpeed(play, a * vx / dLen);
    shot.m_dPushVY = ToStepSpeed(play, a * vy / dLen);
  } else if (vx != 0) {
    shot.m_dPushVX = vx > 0 ? ToStepSpeed(play, a) : -ToStepSpeed(play, a);
    shot.m_dPushVY = 0;
  } else if (vy != 0) {
    shot.m_dPushVX = 0;
    shot.m_dPushVY = vy > 0 ? ToStepSpeed(play, a) : -ToStepSpeed(play, a);
  } else {
    shot.m_dPushVX = shot.m_dPushVY = 0;
  }
}

void VelocityToward(const cShotObj& shot, const cGameObj& chara, const cPlayState& play, double& vx,
                    double& vy) {
  const double s = shot.m_dMoveSpeed;
  const double dx = (chara.m_nScrLeft + chara.m_nDrawW / 2) - (shot.m_nScrLeft + shot.m_nDrawW / 2);
  const double dy = (chara.m_nScrTop + chara.m_nDrawH / 2) - (shot.m_nScrTop + shot.m_nDrawH / 2);
  double dLen = std::sqrt(dx * dx + dy * dy);
  // Coincident centres would divide by zero; with a length of 1 the velocity comes out 0.
  if (dLen == 0) dLen = 1;
  vx = dx / dLen * s;
  vy = dy / dLen * s;
  if (shot.m_nScrollSync != 1) return;
  const double Sx = play.Screen().m_ScrollX.IsScrolling() ? play.Screen().m_ScrollX.m_dSpeed : 0;
  const double Sy = play.Screen().m_ScrollY.IsScrolling() ? play.Screen().m_ScrollY.m_dSpeed : 0;
  // The compatibility mode just adds the scroll speed; otherwise the velocity is solved only when
  // the character also moves with the scroll and the screen scrolls.
  if (g_SystemData.m_bCompat214) {
    vx += Sx;
    vy += Sy;
  } else if (chara.m_nScrollSync == 1 && (Sx != 0 || Sy != 0)) {
    SolveScrolledVelocity(dx, dy, s, Sx, Sy, vx, vy);
  }
}

void HomingSteer(cShotObj& shot, const cGameObj& chara, const cPlayState& play) {
  double vx = 0, vy = 0;
  VelocityToward(shot, chara, play, vx, vy);
  if (!shot.m_nAccelerating) {
    shot.m_dBaseVX = vx;
    shot.m_dBaseVY = vy;
    return;
  }
  // An accelerating shot whose homing starts at once takes the aimed velocity outright; after that
  // only its push turns toward the character, and Step adds that push to the base velocity each
  // step.
  if (shot.m_nTurnStep == 0) {
    shot.m_dBaseVX = vx;
    shot.m_dBaseVY = vy;
  }
  SplitAccel(play, shot, vx, vy);
}

void RunMoveKind(cShotObj& shot, cPlayState& play) {
  if (shot.m_nMoveDone) return;
  if (shot.m_nMoveCount == 0) {
    // Tenths per frame spread over the frame's steps: 40 with no increase at 2 steps per frame
    // gives 40 × 0.1 / 2 = 2.0 per step.
    shot.m_dMoveSpeed =
        (shot.m_Def.m_sSpeed + shot.m_Def.m_sSpeedInc * static_cast<double>(shot.m_sSetupWord)) *
        0.1 / play.Stage().m_dSteps;
  }
  const int nKind = shot.m_StepDef.cMoveType;
  switch (nKind) {
    case SHOTMOVE_AIM_PLAYER:
    case SHOTMOVE_AIM_NEAREST:
    case SHOTMOVE_AIM_TARGET:
      AimOnce(shot, play, nKind);
      break;
    case SHOTMOVE_HOME_PLAYER:
    case SHOTMOVE_HOME_NEAREST:
    case SHOTMOVE_HOME_TARGET:
    case SHOTMOVE_HOME_NEAREST_ANEW:
      Home(shot, play, nKind);
      break;
    case SHOTMOVE_WAVE:
      Wave(play, shot);
      break;
    case SHOTMOVE_FALL:
      Fall(shot);
      break;
    default:  // straight on
      break;
  }
  // Counted after the kind runs, so each kind sees 0 on its first call.
  ++shot.m_nMoveCount;
}
