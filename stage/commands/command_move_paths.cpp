// The movement commands that follow a path: round a circle, a charge aimed
// once at a target character, homing on a target with a delay, and keeping
// a character inside the view.
#include <cmath>
#include <cstdlib>

#include "base/trunc_int.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "stage/commands/command_bodies.h"
#include "stage/commands/command_moves.h"
#include "stage/commands/flow_engine.h"
#include "stage/objects/chara_search.h"
#include "stage/objects/command_context.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/obj_root.h"
#include "stage/objects/play_state.h"

namespace {

// The move part of the instance's command, or null when there is no command or the command has no
// move part; each command below does nothing when this is null.
const cEdMove* MovePart(const cCmdState& inst) {
  return inst.m_pCmd ? inst.m_pCmd->m_pMove.get() : nullptr;
}

void ClearPins(cGameObj& chara) { chara.m_nPinX = chara.m_nPinY = 0; }

// The stage's step count, at least 1, so that the divisions and products by it below never see
// zero or a negative value.
int32_t Steps(cPlayState& play) { return play.Stage().m_nSteps > 0 ? play.Stage().m_nSteps : 1; }

cGameObj* Target(const cGameObj& chara, const cEdMove& move) {
  // The slot byte is read as unsigned, so a stored negative value picks a high slot such as 255. A
  // slot past the end of the list gives null.
  const size_t nSlot = static_cast<size_t>(static_cast<uint8_t>(move.m_cTargetSlot));
  return nSlot < chara.m_vecTargets.size() ? chara.m_vecTargets[nSlot] : nullptr;
}

// A negative vx gives 1 (turn left), a positive one 2 (turn right) and zero gives 0 (keep facing).
// These are the face results ApplyMoveVelocity reads.
int32_t FacingResultOf(double vx) { return vx < 0 ? 1 : vx > 0 ? 2 : 0; }

// The target's centre on the screen plus the command's offset.
void TargetPoint(const cGameObj& target, const cCmdState& inst, double& x, double& y) {
  CalcTargetPos(target, 0, 0, inst.m_nDX, inst.m_nDY, x, y);
}

}  // namespace

// The freeze flags choose the axes. With only X frozen it steps on Y alone, with neither frozen on
// both at once, and in every other case on X alone. After a single-axis step that returns true,
// StopAtTarget snaps the centre onto the point.
void StepToTargetPoint(cPlayState& play, cGameObj& chara, cCmdState& inst, const cEdMove& move,
                       const cGameObj* pTarget, double x, double y) {
  const double s = inst.m_dSpeed;
  if (move.m_cFreezeX && !move.m_cFreezeY) {
    if (StepTowardY(play, chara, inst, y, s) && move.m_cStopAtTarget)
      chara.WarpCenterY(play, y, inst);
    return;
  }
  if (!move.m_cFreezeX && !move.m_cFreezeY) {
    STEPTOWARD opt;
    opt.bArrive = 1;
    opt.bStopAtTarget = move.m_cStopAtTarget;
    StepToward(play, chara, inst, pTarget, x, y, s, opt);
    return;
  }
  if (StepTowardX(play, chara, inst, x, s)) {
    inst.m_nFaceResult = FacingResultOf(inst.m_dVX);
    if (move.m_cStopAtTarget) chara.WarpCenterX(play, x, inst);
    return;
  }
  // The facing comes from the new horizontal speed whether or not the step arrived.
  inst.m_nFaceResult = FacingResultOf(inst.m_dVX);
}

// Sets the circle's radius, its phases and either its speed or its duration from the move part,
// scaled by the step count and the clone index sClone. Example with 2 steps: m_sTime 5, m_sTimeInc
// 2 and clone 1 give r 7 and m_nRadiusN 224. Angle 0 and distance 360 give phases 0 and 720, a
// sweep of 720, and with a duration of 60 a speed of 6.
void InitCircleCmd(const CMDPREP& prep, cCmdState& inst, cPlayState& play) {
  const cEdMove* pMove = MovePart(inst);
  if (!pMove) return;
  const int32_t n = Steps(play);
  const int16_t sClone = prep.sClone;
  int32_t nOffset = 0;
  if (prep.cMirror == 1) {
    // Mirrored for a character that starts facing right: half a turn on,
    // the other way round (the senses that follow the facing stay).
    auto Toggle = [&inst] {
      // Only the fixed senses 0 and 1 swap; 2 and 3 follow the facing at run time. With both
      // mirror flags set, the sense swaps twice and ends where it began.
      if (inst.m_cDir == 0 || inst.m_cDir == 1) inst.m_cDir = static_cast<uint8_t>(1 - inst.m_cDir);
    };
    if (pMove->m_cMirrorX) {
      nOffset = 180;
      Toggle();
    }
    if (pMove->m_cMirrorY) Toggle();
  }
  int32_t r = pMove->m_sTime + pMove->m_sTimeInc * sClone;
  // r is clamped to 0..20. An r of 0 leaves m_nRadiusN at 0, and CmdMoveCircle then does nothing.
  r = r < 0 ? 0 : r > 20 ? 20 : r;
  inst.m_nRadiusN = r * 16 * n;
  inst.m_nStartPhase = (nOffset + pMove->m_sAngle + pMove->m_sAngleInc * sClone) * n;
  inst.m_nEndPhase = (nOffset + pMove->m_sDistance + pMove->m_sDistanceInc * sClone) * n;
  // The sweep's sign comes from the raw angle and distance, without their clone increments.
  const double dSweep = pMove->m_sDistance > pMove->m_sAngle
                            ? static_cast<double>(inst.m_nEndPhase) - inst.m_nStartPhase
                            : static_cast<double>(inst.m_nStartPhase) - inst.m_nEndPhase;
  // Mode 0 derives the speed from the duration. Mode 1 derives the duration from the speed: a
  // sweep of 720, speed 6 and 2 steps give 60. Any other mode keeps both.
  if (pMove->m_cTimingMode == 0) {
    // A circle of no time still takes a step.
    inst.m_dSpeed = dSweep / (inst.m_nDuration > 0 ? inst.m_nDuration : 1) / n;
  } else if (pMove->m_cTimingMode == 1 && inst.m_dSpeed != 0) {
    // Without a speed the time stays and the circle stands still.
    inst.m_nDuration = std::abs(TruncI32(dSweep / inst.m_dSpeed / n));
  }
}

void InitHomingCmd(const CMDPREP& prep, cCmdState& inst, cPlayState& play) {
  const cEdMove* pMove = MovePart(inst);
  if (!pMove) return;
  // The delay is counted in steps: m_sTime 3, m_sTimeInc 1, clone 2 and 2 steps give 10.
  // CmdMoveHoming re-aims every that many steps.
  inst.m_nHomingDelay = (pMove->m_sTime + pMove->m_sTimeInc * prep.sClone) * Steps(play);
  if (pMove->m_cTimingMode != 0) ComputeMoveTiming(inst, *inst.m_pCmd, prep.sClone);
}

int CmdMoveCircle(const CMDCONTEXT& ctx) {
  cGameObj& chara = ctx.m_Chara;
  cCmdState& inst = *ctx.m_pInst;
  const cEdMove* pMove = MovePart(inst);
  // A zero radius means InitCircleCmd set none or clamped it to 0, and the character is left as it
  // is.
  if (!pMove || inst.m_nRadiusN == 0) return 0;
  ClearPins(chara);
  if (!inst.m_nStarted) {
    inst.m_nStarted = 1;
    // Both phases begin at the start phase on the first step. Each later step hands them to
    // CalcWaveSpeed with the step size n * speed.
    inst.m_dPhaseX = inst.m_dPhaseY = inst.m_nStartPhase;
  }
  // Senses 2 and 3 are resolved every step from the current facing. Sense 2 gives 1 when facing is
  // 1, and sense 3 gives 1 when facing is 0, so a character that turns mid-circle changes its way
  // round.
  int nSense = inst.m_cDir;
  if (nSense == 2) nSense = chara.m_nFacing == 1 ? 1 : 0;
  if (nSense == 3) nSense = chara.m_nFacing == 0 ? 1 : 0;
  const double n = Steps(ctx.m_Play);
  const double dStep = n * inst.m_dSpeed;
  inst.m_dVX = inst.m_dVY = 0;
  if (!pMove->m_cFreezeX)
    inst.m_dVX =
        -CalcWaveSpeed(ctx.m_Play, inst.m_nRadiusN, 1, inst.m_dPhaseX, dStep, 0) * inst.m_dSpeed;
  // Only a flier moves vertically. The Y wave's phase offset of 90 or 270 sets which way round the
  // circle goes.
  if (!pMove->m_cFreezeY && chara.m_nFlying)
    inst.m_dVY = -CalcWaveSpeed(ctx.m_Play, inst.m_nRadiusN, 1, inst.m_dPhaseY, dStep,
                                nSense == 1 ? 90 : 270) *
                 inst.m_dSpeed;
  // A face result of 0 means the circle never turns the character.
  ApplyMoveVelocity(ctx.m_Play, chara, inst.m_dVX, inst.m_dVY, 0, inst, 0);
  return 0;
}

// Aims only on the first step; every later step applies the same stored velocity again, and a
// non-flier loses its vertical speed on those steps.
int CmdMoveCharge(const CMDCONTEXT& ctx) {
  cGameObj& chara = ctx.m_Chara;
  cCmdState& inst = *ctx.m_pInst;
  const cEdMove* pMove = MovePart(inst);
  if (!pMove) return 0;
  ClearPins(chara);
  const bool bFly = chara.m_nFlying != 0;
  if (!inst.m_nStarted) {
    inst.m_nStarted = 1;
    ComputeCmdAngle(chara, inst);
    ComputeTargetOffset(chara, inst);
    const cGameObj* pTarget = Target(chara, *pMove);
    // Without a target the velocity is zeroed. Because m_nStarted is already set, the charge never
    // aims again and each later step applies a zero velocity.
    if (!pTarget) {
      inst.m_dVX = inst.m_dVY = 0;
      return 0;
    }
    if (pTarget->m_nDying) return 0;  // it never aims again
    const double s = inst.m_dSpeed;
    if (bFly) {
      double x = 0, y = 0;
      TargetPoint(*pTarget, inst, x, y);
      StepToTargetPoint(ctx.m_Play, chara, inst, *pMove, pTarget, x, y);
    } else if (pMove->m_cFreezeX) {
      // A walker frozen on X gets no horizontal speed.
      inst.m_dVX = 0;
    } else {
      const double x = pTarget->m_nScrLeft + pTarget->m_nDrawW / 2 + inst.m_nDX;
      StepTowardX(ctx.m_Play, chara, inst, x, s);
      inst.m_nFaceResult = FacingResultOf(inst.m_dVX);
    }
    // Outside the m_bCompat728 path, the aim's direction is recovered on the scale
    // SetAngleVelocity uses (0 leftward, 180 rightward), cut to whole degrees and turned by
    // m_nAngle. Example: a rightward aim of speed 4 turned by 90 gives θ 270, vx 0, and for a
    // flier vy 4.
    if (inst.m_nAngle != 0) {
      // The aim turned by the command's angle.
      constexpr double kDeg = 180.0 / M_PI;
      double dTheta;
      if (!g_SystemData.m_bCompat728) {
        dTheta = static_cast<int16_t>(TruncI32(std::atan2(inst.m_dVY, inst.m_dVX) * kDeg + 180)) +
                 inst.m_nAngle;
        inst.m_dVX = -s * std::cos(dTheta / kDeg);
      } else {
        dTheta = static_cast<int16_t>(TruncI32(std::atan2(inst.m_dVX, inst.m_dVY) * kDeg + 90)) +
                 inst.m_nAngle;
        inst.m_dVX = s * std::cos(dTheta / kDeg);
      }
      if (bFly) inst.m_dVY = -s * std::sin(dTheta / kDeg);
    }
  } else if (!bFly) {
    inst.m_dVY = 0;
  }
  ApplyMoveVelocity(ctx.m_Play, chara, inst.m_dVX, inst.m_dVY, inst.m_nFaceResult, inst, 0);
  return 0;
}

// Re-aims at where the target was m_nHomingDelay steps earlier, and between re-aims applies the
// last velocity again. With a delay of 4: step 0 stores P0 and aims at it, step 4 aims at P0 and
// stores P4, step 8 aims at P4. The list thus holds one point.
int CmdMoveHoming(const CMDCONTEXT& ctx) {
  cGameObj& chara = ctx.m_Chara;
  cCmdState& inst = *ctx.m_pInst;
  const cEdMove* pMove = MovePart(inst);
  if (!pMove) return 0;
  const cGameObj* pTarget = Target(chara, *pMove);
  // A missing or dying target ends the step before the pins are cleared or the step is counted.
  if (!pTarget || pTarget->m_nDying) return 0;
  ClearPins(chara);
  if (!inst.m_nStarted) {
    inst.m_nStarted = 1;
    ComputeTargetOffset(chara, inst);
  }
  const int32_t d = inst.m_nHomingDelay;
  double x = 0, y = 0;
  TargetPoint(*pTarget, inst, x, y);
  const bool bFly = chara.m_nFlying != 0;
  // A walker frozen on X returns here, before m_nCount is incremented.
  if (!bFly && pMove->m_cFreezeX) return 0;
  auto Aim = [&](double px, double py) {
    if (bFly) {
      StepToTargetPoint(ctx.m_Play, chara, inst, *pMove, pTarget, px, py);
    } else {
      StepTowardX(ctx.m_Play, chara, inst, px, inst.m_dSpeed);
      inst.m_nFaceResult = FacingResultOf(inst.m_dVX);
    }
  };
  if (!bFly) inst.m_dVY = 0;
  // A delay of 0 or less aims at the current point every step.
  if (d <= 0) {
    Aim(x, y);
  } else if (inst.m_nCount == 0) {
    inst.m_lstPositions.clear();
    inst.m_lstPositions.push_back({x, y});
    Aim(x, y);
  } else if (inst.m_nCount % d == 0) {
    // Where the target was one period ago.
    const POSITIOND old =
        inst.m_lstPositions.empty() ? POSITIOND{x, y} : inst.m_lstPositions.front();
    Aim(old.dX, old.dY);
    inst.m_lstPositions.push_back({x, y});
    if (!inst.m_lstPositions.empty()) inst.m_lstPositions.pop_front();
  }
  if (!bFly) inst.m_dVY = 0;
  ApplyMoveVelocity(ctx.m_Play, chara, inst.m_dVX, inst.m_dVY, inst.m_nFaceResult, inst, 0);
  ++inst.m_nCount;
  return 0;
}

void AvoidScreenEdge(const CMDCONTEXT& ctx, const cEdMove& /*move*/) {
  const cGameObj& chara = ctx.m_Chara;
  cCmdState& inst = *ctx.m_pInst;
  const bool bRight = chara.m_nFacing == 1;
  // Codes 0 and 1 become 2 or 3, and codes 4 and 5 become 6 or 7, by the facing. Facing right, 0
  // becomes 3, 1 becomes 2, 4 becomes 7 and 5 becomes 6; the other facing gives the reverse.
  int nCode = inst.m_cDir;
  if (nCode == 0)
    nCode = bRight ? 3 : 2;
  else if (nCode == 1)
    nCode = bRight ? 2 : 3;
  else if (nCode == 4)
    nCode = bRight ? 7 : 6;
  else if (nCode == 5)
    nCode = bRight ? 6 : 7;
  // Left and right parts exclude each other, as do up and down, so each axis gets at most one
  // push.
  const bool bLeft = nCode == 2 || nCode == 8 || nCode == 9;
  const bool bRightPart = !bLeft && (nCode == 3 || nCode == 10 || nCode == 11);
  const bool bUp = nCode == 6 || nCode == 8 || nCode == 10;
  const bool bDown = !bUp && (nCode == 7 || nCode == 9 || nCode == 11);
  const double s = inst.m_dSpeed;
  inst.m_dVX = inst.m_dVY = 0;
  const cScrollAxis& ax = ctx.m_Play.Screen().m_ScrollX;
  const cScrollAxis& ay = ctx.m_Play.Screen().m_ScrollY;
  // With the X scroll still or at its limit, fixed screen bounds decide, for both axes. A push is
  // set only on an axis the code includes and only once that edge is beyond its bound: a leftward
  // code with m_nScrLeft 610 gets vx -s.
  if (ax.m_dSpeed == 0 || ax.m_bAtLimit) {
    if (bLeft && chara.m_nScrLeft > 608) inst.m_dVX = -s;
    if (bRightPart && chara.m_nScrRight < 32) inst.m_dVX = s;
    if (bUp && chara.m_nScrTop > 448) inst.m_dVY = -s;
    if (bDown && chara.m_nScrBottom < 32) inst.m_dVY = s;
    return;
  }
  // While the view scrolls, the scroll speed is added so the push keeps pace with it, and each
  // bound shifts by |speed + 1|. A push applies only while the scroll position stays between 0 and
  // m_nMax less 640 on X, or 480 on Y.
  const double c = ax.m_dSpeed, e = ay.m_dSpeed;
  const double cx = ax.m_dPos, cy = ay.m_dPos;
  const double w = ax.m_nMax, h = ay.m_nMax;
  if (bLeft && chara.m_nScrLeft > 608 - std::fabs(c + 1) && cx > 0 && cx + c <= w - 640)
    inst.m_dVX = c - s;
  if (bRightPart && chara.m_nScrRight < std::fabs(c + 1) + 32 && cx + c > 0 && cx < w - 640)
    inst.m_dVX = c + s;
  if (bUp && chara.m_nScrTop > 448 - std::fabs(e + 1) && cy > 0 && cy + e <= h - 480)
    inst.m_dVY = e - s;
  if (bDown && chara.m_nScrBottom < std::fabs(e + 1) + 32 && cy + e > 0 && cy < h - 480)
    inst.m_dVY = e + s;
}

int CmdMoveAvoidEdge(const CMDCONTEXT& ctx) {
  cGameObj& chara = ctx.m_Chara;
  cCmdState& inst = *ctx.m_pInst;
  const cEdMove* pMove = MovePart(inst);
  if (!pMove) return 0;
  ClearPins(chara);
  AvoidScreenEdge(ctx, *pMove);
  // A non-flier never moves vertically here, and each call counts a step.
  if (!chara.m_nFlying) inst.m_dVY = 0;
  ApplyMoveVelocity(ctx.m_Play, chara, inst.m_dVX, inst.m_dVY, inst.m_nFaceResult, inst, 0);
  ++inst.m_nCount;
  return 0;
}
