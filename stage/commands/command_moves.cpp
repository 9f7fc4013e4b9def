// The movement commands: straight moves by direction, angle or toward a
// point, the walker that turns at ledges, cancelling movement, turning and
// jumping, with what they share (resolving a direction, the velocity a
// direction or target gives, and how a velocity is applied).
#include "stage/commands/command_moves.h"

#include <cmath>

#include "base/trunc_int.h"
#include "base/window_requests.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "input/input.h"
#include "records/record.h"
#include "scenes/scene_manager.h"
#include "stage/blocks/block_grid.h"
#include "stage/commands/command_bodies.h"
#include "stage/commands/flow_engine.h"
#include "stage/objects/block_collision.h"
#include "stage/objects/command_context.h"
#include "stage/objects/command_param.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/move_direction.h"
#include "stage/objects/play_state.h"

namespace {

// In AimAtTarget's coordinate kind 2, the target point is offset by kGridMargin * 32 + 16 dots on
// each axis.
constexpr int32_t kGridMargin = 10;
const double kDiagonal = 1.0 / std::sqrt(2.0);

// A missing command reads every parameter as 0.
int32_t Param(const cFlowCmd* pCmd, int i) { return pCmd ? CmdParam(*pCmd, i) : 0; }

const cEdMove* MovePart(const cCmdState& inst) {
  return inst.m_pCmd ? inst.m_pCmd->m_pMove.get() : nullptr;
}

bool HasFixedFacing(const cGameObj& chara) { return chara.m_Def.m_cFixedDir != 0; }
bool StartsFacingRight(const cGameObj& chara) { return chara.m_Def.m_cMoveMirror == 1; }

// Facing results: 1 turns left, 2 right, 0 keeps.
void SetFaceResult(const cGameObj& chara, cCmdState& inst, int32_t nResult) {
  // A character with m_cFixedDir set keeps whatever face result the instance already holds.
  if (!HasFixedFacing(chara)) inst.m_nFaceResult = nResult;
}

int32_t FaceResultOf(int nCode) {
  switch (nCode) {
    case 2:
    case 8:
    case 9:
      return 1;
    case 3:
    case 10:
    case 11:
      return 2;
    default:
      return 0;
  }
}

void ClearPins(cGameObj& chara) { chara.m_nPinX = chara.m_nPinY = 0; }

}  // namespace

// The code first passes through ResolveMoveDirection. A result outside 2..11 leaves the velocity
// at zero and the face result untouched, and only a flier gets a vertical part.
void SetDirVelocity(const CMDCONTEXT& ctx, double v, int nCode) {
  cGameObj& chara = ctx.m_Chara;
  cCmdState& inst = *ctx.m_pInst;
  inst.m_dVX = inst.m_dVY = 0;
  const bool bFly = chara.m_nFlying != 0;
  nCode = ResolveMoveDirection(ctx.m_Play, chara, ctx.m_pRun, nCode, 0, 1, chara.m_nFlying);
  if (nCode < 2 || nCode > 11) return;
  const double d = v * kDiagonal;
  switch (nCode) {
    case 2:
      inst.m_dVX = -v;
      break;
    case 3:
      inst.m_dVX = v;
      break;
    case 6:
      if (bFly) inst.m_dVY = -v;
      break;
    case 7:
      if (bFly) inst.m_dVY = v;
      break;
    case 8:
      inst.m_dVX = -d;
      if (bFly) inst.m_dVY = -d;
      break;
    case 9:
      inst.m_dVX = -d;
      if (bFly) inst.m_dVY = d;
      break;
    case 10:
      inst.m_dVX = d;
      if (bFly) inst.m_dVY = -d;
      break;
    case 11:
      inst.m_dVX = d;
      if (bFly) inst.m_dVY = d;
      break;
    default:
      return;  // codes 4 and 5 do not survive the resolution
  }
  SetFaceResult(chara, inst, FaceResultOf(nCode));
}

// A resolved code outside the table uses base 0, so the character still moves. nAngle is cut to
// int16 before it is added. Example: code 3 (base 180) and angle 45 give θ 225, vx ≈ 0.71v, and
// for a flier vy ≈ 0.71v.
void SetAngleVelocity(const CMDCONTEXT& ctx, double v, int nCode, int32_t nAngle) {
  cGameObj& chara = ctx.m_Chara;
  cCmdState& inst = *ctx.m_pInst;
  nCode = ResolveMoveDirection(ctx.m_Play, chara, ctx.m_pRun, nCode, 0, 1, chara.m_nFlying);
  int32_t nBase = 0;
  switch (nCode) {
    case 2:
      nBase = 0;
      break;
    case 3:
      nBase = 180;
      break;
    case 6:
      nBase = 90;
      break;
    case 7:
      nBase = 270;
      break;
    case 8:
      nBase = 45;
      break;
    case 9:
      nBase = 315;
      break;
    case 10:
      nBase = 135;
      break;
    case 11:
      nBase = 225;
      break;
    default:
      nBase = 0;
      break;
  }
  if (nCode == 2 || nCode == 3 || (nCode >= 6 && nCode <= 11))
    SetFaceResult(chara, inst, FaceResultOf(nCode));
  const double dTheta = (nBase + static_cast<int16_t>(nAngle)) * (M_PI / 180.0);
  inst.m_dVX = -v * std::cos(dTheta);
  inst.m_dVY = chara.m_nFlying ? -v * std::sin(dTheta) : 0.0;
}

// The character's centre is taken as its screen position plus the camera. The coordinate kind
// picks the target: 0 is relative to the home point, 1 uses the offset itself as the heading, 2 is
// relative to the grid margin, and 3 is relative to the camera. Any other kind leaves a zero
// vector and no movement.
void AimAtTarget(const CMDCONTEXT& ctx, double v, int32_t dx, int32_t dy) {
  cGameObj& chara = ctx.m_Chara;
  cCmdState& inst = *ctx.m_pInst;
  const cEdMove* pMove = MovePart(inst);
  if (!pMove) return;
  const cPlayState& play = ctx.m_Play;
  const double dCamX = play.Screen().m_ScrollX.m_dPos, dCamY = play.Screen().m_ScrollY.m_dPos;
  const double cx = chara.m_nScrLeft + (chara.m_nDrawW >> 1) + dCamX;
  const double cy = chara.m_nScrTop + (chara.m_nDrawH >> 1) + dCamY;
  double lx = 0, ly = 0;
  switch (pMove->m_cCoordKind) {
    case 0:
      lx = chara.m_dHomeX + dx - cx;
      ly = chara.m_dHomeY + dy - cy;
      break;
    case 1:
      lx = dx;
      ly = dy;
      break;
    case 2:
      lx = kGridMargin * 32.0 + dx + 16 - cx;
      ly = kGridMargin * 32.0 + dy + 16 - cy;
      break;
    case 3:
      lx = dCamX + dx + 16 - cx;
      ly = dCamY + dy + 16 - cy;
      break;
    default:
      break;  // no target point: no movement
  }
  // An axis is dropped before normalising, so the other axis gets the whole speed. With lx 30, ly
  // 40 and v 5 the result is vx 3 and vy 4; with UseY off it is vx 5.
  if (!pMove->m_cUseX) lx = 0;
  if (!pMove->m_cUseY) ly = 0;
  const double d = std::sqrt(lx * lx + ly * ly);
  if (d != 0) {
    inst.m_dVX = pMove->m_cFreezeX ? 0 : lx / d * v;
    inst.m_dVY = pMove->m_cFreezeY ? 0 : ly / d * v;
  } else {
    inst.m_dVX = inst.m_dVY = 0;
  }
  if (!HasFixedFacing(chara))
    inst.m_nFaceResult = inst.m_dVX < -0.00000001 ? 1 : inst.m_dVX > 0.00000001 ? 2 : 0;
  // The remaining steps are distance over speed: 50 and 5 give 10. Under one step with
  // StopAtTarget, each used free axis stops, so the character does not pass the point.
  if (pMove->m_cTimeFromDist && v != 0) {
    inst.m_nRemain = TruncI32(std::fabs(d) / std::fabs(v));
    if (pMove->m_cStopAtTarget && inst.m_nRemain < 1) {
      if (pMove->m_cUseX && !pMove->m_cFreezeX) {
        inst.m_dVX = 0;
        inst.m_nFaceResult = 0;
      }
      if (pMove->m_cUseY && !pMove->m_cFreezeY) inst.m_dVY = 0;
    }
  }
}

void ApplyMoveVelocity(cPlayState& play, cGameObj& chara, double vx, double vy, int32_t nFaceResult,
                       cCmdState& inst, int bForce) {
  const cEdMove* pMove = MovePart(inst);
  const bool bKeep = pMove && pMove->m_cKeepFacing;
  // A fixed-facing character turns only when bForce is set, and no character turns when the move
  // has KeepFacing.
  if ((!HasFixedFacing(chara) || bForce) && !bKeep) {
    if (nFaceResult == 1) chara.m_nFacing = 0;
    if (nFaceResult == 2) chara.m_nFacing = 1;
  }
  // With inertia the velocity acts as an acceleration of v / steps / 60 per call: v 3 and 2 steps
  // give 0.025. Against the present push it is scaled by m_dReversal; otherwise the decay count
  // restarts. The push is clamped to ±m_dSpeedCap.
  if (pMove && pMove->m_cInertia) {
    const double n = play.Stage().m_dSteps;
    auto Push = [&](double v, double& dPush, int32_t& nDecay) {
      double a = v / n / 60;
      if ((dPush < 0 && a > 0) || (dPush > 0 && a < 0))
        a *= pMove->m_dReversal;
      else
        nDecay = 0;
      dPush += a;
      if (dPush > inst.m_dSpeedCap) dPush = inst.m_dSpeedCap;
      if (dPush < -inst.m_dSpeedCap) dPush = -inst.m_dSpeedCap;
    };
    Push(vx, chara.m_dPushVX, chara.m_nDecayX);
    Push(vy, chara.m_dPushVY, chara.m_nDecayY);
  } else {
    // Without inertia the velocity is added to the character's own, so contributions made in the
    // same step sum.
    chara.m_dVX += vx;
    chara.m_dVY += vy;
  }
  // Unless the move has its own animation, the character is marked as moved by a command and
  // switched to pose 3 when flying or 1 otherwise.
  if (!pMove || !pMove->m_cOwnAnime) {
    chara.m_nMovedByCmd = 1;
    chara.m_Anim.Change(chara.m_nFlying ? 3 : 1, 1);
  }
}

void ComputeCmdAngle(cGameObj& chara, cCmdState& inst) {
  const cEdMove* pMove = MovePart(inst);
  if (!pMove) return;
  // Example: angle 10, increment 20 and setup word 1 give 30, mirrored to 330 for a right-starting
  // character. A value of 400 wraps to 40, while a negative value is left as it is.
  int32_t a = pMove->m_sAngle + pMove->m_sAngleInc * chara.m_sSetupWord;
  if (pMove->m_cMirrorAngle && StartsFacingRight(chara)) a = 360 - a;
  if (a >= 360) a %= 360;
  inst.m_nAngle = a;
}

void ComputeTargetOffset(cGameObj& chara, cCmdState& inst) {
  const cEdMove* pMove = MovePart(inst);
  if (!pMove) return;
  // Dots plus blocks of 32: 5 dots and 2 blocks give 69. The mirror flags negate it for a
  // character that starts facing right.
  inst.m_nDX = pMove->m_sTargetXDot + pMove->m_sTargetXBl * 32;
  inst.m_nDY = pMove->m_sTargetYDot + pMove->m_sTargetYBl * 32;
  if (StartsFacingRight(chara)) {
    if (pMove->m_cMirrorX) inst.m_nDX = -inst.m_nDX;
    if (pMove->m_cMirrorY) inst.m_nDY = -inst.m_nDY;
  }
}

// Walks forward at the instance speed along the facing. When pushed aside, it turns back instead;
// otherwise it turns toward the foot that still has ground.
void TurnAroundStep(const CMDCONTEXT& ctx) {
  cGameObj& chara = ctx.m_Chara;
  cCmdState& inst = *ctx.m_pInst;
  inst.m_dVY = 0;
  inst.m_nFaceResult = 0;
  inst.m_dVX = chara.FacingSign() * inst.m_dSpeed;
  // The reversed speed takes on the ride's movement since its snapshot. That movement counts twice
  // when it goes the new way and once otherwise. The flag is cleared, so this happens once per
  // push.
  if (chara.m_nPushedAside) {
    const bool bRight = chara.m_nFacing == 1;
    inst.m_nFaceResult = bRight ? 1 : 2;
    inst.m_dVX = -inst.m_dVX;
    for (const cCharaObj& c : ctx.m_Play.Objects().m_CharaList) {
      if (c.m_nId != chara.m_nRideId) continue;
      const double d = c.m_dX - chara.m_RideSnap.dX;
      if ((bRight && d < 0) || (!bRight && d > 0))
        inst.m_dVX += 2 * d;
      else
        inst.m_dVX += d;
      break;
    }
    chara.m_nPushedAside = 0;
    return;
  }
  cPlayState& play = ctx.m_Play;
  // The row under the feet; beyond the grid its nearest cells answer.
  const int32_t nRow = TruncI32(chara.m_dBottom + 1.1) >> 5;
  auto Ground = [&](int32_t nCol) {
    return GetCellHitType(play, play.Blocks().CellAtColumnRow(nCol, nRow), chara.m_nGroup) != 0;
  };
  const bool bLeft = Ground(chara.m_nColL), bRight = Ground(chara.m_nColR);
  // Ground under only one foot turns toward that side; with both or neither, the face result stays
  // 0 and the character keeps walking.
  if (bLeft && !bRight) inst.m_nFaceResult = 1;
  if (bRight && !bLeft) inst.m_nFaceResult = 2;
}

void ComputeMoveTiming(cCmdState& inst, const cFlowCmd& cmd, int16_t sClone) {
  const cEdMove* pMove = cmd.m_pMove.get();
  if (!pMove) return;
  double d = pMove->m_sDistance + static_cast<double>(pMove->m_sDistanceInc) * sClone;
  // The distance is in units of 16 dots unless m_cDistUnit is 1: a distance of 10 with duration 40
  // gives a mode-1 speed of 160 / 40 = 4.
  if (pMove->m_cDistUnit != 1) d *= 16;
  if (pMove->m_cTimingMode == 1) {
    // A command of no time still takes one step.
    inst.m_dSpeed = d / (inst.m_nDuration > 0 ? inst.m_nDuration : 1);
  } else if (pMove->m_cTimingMode == 2) {
    // No speed: the time stays and nothing moves.
    if (inst.m_dSpeed == 0) return;
    int32_t n = TruncI32(d / inst.m_dSpeed);
    // Unless m_bCompat695 is set, a negative count is made positive. INT32_MIN maps to INT32_MAX
    // because negating it would overflow.
    if (!g_SystemData.m_bCompat695 && n < 0) n = n == INT32_MIN ? INT32_MAX : -n;
    inst.m_nDuration = n;
  }
}

void InitMoveCmdTiming(const CMDPREP& prep, cCmdState& inst, cPlayState& /*play*/) {
  const cEdMove* pMove = MovePart(inst);
  // Mode 0 keeps the speed and duration the instance already has.
  if (pMove && pMove->m_cTimingMode != 0) ComputeMoveTiming(inst, *inst.m_pCmd, prep.sClone);
}

int32_t JumpTimeFromHeight(cPlayState& play, bool bOperated, int32_t nHeight) {
  const int32_t n = play.Stage().m_nSteps > 0 ? play.Stage().m_nSteps : 1;
  // Only the low byte counts, read as signed: 0xFE is -2, or -32 dots.
  const double dHeight = static_cast<double>(static_cast<int8_t>(nHeight & 0xff)) * 16;
  int32_t nSteps = cGameObj::StepsToApex(play, cGameObj::JumpSpeedFor(play, bOperated, dHeight));
  // Without gravity there is no top: the jump takes its least time.
  if (nSteps < 0) nSteps = 0;
  // Example: 60 steps to the apex with a step count of 2 gives 60 / 2 / 6 + 1 = 6.
  return nSteps / n / 6 + 1;
}

void PrepareJumpTime(cPlayState& play, bool bOperated, cFlowCmd& cmd) {
  cmd.m_sTime = static_cast<int16_t>(JumpTimeFromHeight(play, bOperated, CmdParam(cmd, 2)));
}

// The duration reverses JumpTimeFromHeight's scale: a stored time of 6 with 2 steps gives 72
// steps.
void InitJumpCmd(const CMDPREP& prep, cCmdState& inst, cPlayState& play) {
  if (!inst.m_pCmd) return;
  const int32_t nHeight = Param(inst.m_pCmd, 2);
  inst.m_dSpeed = cGameObj::JumpSpeedFor(
      play, prep.bOperated, static_cast<double>(static_cast<int8_t>(nHeight & 0xff)) * 16);
  // The command keeps the time its height needs: its flow's build wrote it
  // there (PrepareJumpTime).
  inst.m_nDuration = inst.m_pCmd->m_sTime * play.Stage().m_nSteps * 6;
}

int CmdMoveStraight(const CMDCONTEXT& ctx) {
  cGameObj& chara = ctx.m_Chara;
  cCmdState& inst = *ctx.m_pInst;
  ClearPins(chara);
  const cEdMove* pMove = MovePart(inst);
  if (!pMove) return 0;
  const bool bFly = chara.m_nFlying != 0;
  // Only the first step computes the velocity; later steps reuse it, reversed when needed.
  if (!inst.m_nStarted) {
    inst.m_nStarted = 1;
    ComputeCmdAngle(chara, inst);
    if (pMove->m_cMode == 1) ComputeTargetOffset(chara, inst);
    if (pMove->m_cMode == 0) {
      if (inst.m_nAngle != 0)
        SetAngleVelocity(ctx, inst.m_dSpeed, inst.m_cDir, inst.m_nAngle);
      else
        SetDirVelocity(ctx, inst.m_dSpeed, inst.m_cDir);
    } else if (pMove->m_cMode == 1) {
      AimAtTarget(ctx, inst.m_dSpeed, inst.m_nDX, inst.m_nDY);
    }
    if (!bFly) inst.m_dVY = 0;
  } else {
    if (!bFly) inst.m_dVY = 0;
    // The stored velocity reverses when the facing changed since the previous step, for a
    // fixed-facing character with m_cReverseWithFacing, in mode 0 or under m_bCompat783.
    if (pMove->m_cReverseWithFacing && HasFixedFacing(chara) &&
        chara.m_nFacing != inst.m_nPrevFacing &&
        (g_SystemData.m_bCompat783 || pMove->m_cMode == 0)) {
      inst.m_dVX = -inst.m_dVX;
      inst.m_dVY = -inst.m_dVY;
    }
  }
  // Under m_bCompat773 the freeze flags do not zero the axes here.
  if (!g_SystemData.m_bCompat773) {
    if (pMove->m_cFreezeX) inst.m_dVX = 0;
    if (pMove->m_cFreezeY) inst.m_dVY = 0;
  }
  ApplyMoveVelocity(ctx.m_Play, chara, inst.m_dVX, inst.m_dVY, inst.m_nFaceResult, inst, 0);
  // Stored for the next step's reversal check.
  inst.m_nPrevFacing = chara.m_nFacing;
  return 0;
}

int CmdMoveTurnAround(const CMDCONTEXT& ctx) {
  cGameObj& chara = ctx.m_Chara;
  cCmdState& inst = *ctx.m_pInst;
  // A flier is left untouched.
  if (chara.m_nFlying) return 0;
  ClearPins(chara);
  // While knocked back, it keeps walking forward without the ledge or push checks.
  if (chara.m_dKnockX != 0 || chara.m_dKnockY != 0) {
    inst.m_dVX = chara.FacingSign() * inst.m_dSpeed;
    inst.m_dVY = 0;
    inst.m_nFaceResult = 0;
  } else {
    TurnAroundStep(ctx);
  }
  // bForce lets a fixed-facing character turn too.
  ApplyMoveVelocity(ctx.m_Play, chara, inst.m_dVX, inst.m_dVY, inst.m_nFaceResult, inst, 1);
  return 0;
}

int CmdMoveCancel(const CMDCONTEXT& ctx) {
  cGameObj& chara = ctx.m_Chara;
  ClearPins(chara);
  // Every velocity source is cleared, including push and knock-back, and the character is marked
  // held.
  chara.m_dVX = chara.m_dVY = 0;
  chara.m_dPushVX = chara.m_dPushVY = 0;
  chara.m_dKnockX = chara.m_dKnockY = 0;
  chara.m_nHeld = 1;
  return 0;
}

int CmdTurn(const CMDCONTEXT& ctx) {
  cGameObj& chara = ctx.m_Chara;
  cCmdState& inst = *ctx.m_pInst;
  // Only characters with m_cFixedDir set are turned by this command.
  if (!HasFixedFacing(chara)) return 0;
  if (inst.m_nCount == 0) {
    const int32_t nChoice = Param(inst.m_pCmd, 0);
    if (nChoice >= 2 && nChoice <= 9) {
      // Choices 2 and 3 pick slot 0, 4 and 5 slot 1, and so on up to 8 and 9 for slot 3. Even
      // choices face toward the target and odd ones away, comparing horizontal centres.
      const size_t nSlot = static_cast<size_t>((nChoice - 2) / 2);
      cGameObj* pTarget = nSlot < chara.m_vecTargets.size() ? chara.m_vecTargets[nSlot] : nullptr;
      // A missing target returns before the count moves, so the turn is tried again next step.
      if (!pTarget) return 0;
      const int32_t nTheirs = TruncI32(pTarget->m_dX) + (pTarget->m_nWidth >> 1);
      const int32_t nMine = TruncI32(chara.m_dX) + (chara.m_nWidth >> 1);
      PlayDatabaseSE(inst.m_pCmd ? inst.m_pCmd->m_sSound : 0);
      const bool bToward = nChoice % 2 == 0;
      const int32_t nRight = nTheirs > nMine ? 1 : 0;
      chara.m_nFacing = bToward ? nRight : 1 - nRight;
    } else {
      PlayDatabaseSE(inst.m_pCmd ? inst.m_pCmd->m_sSound : 0);
      if (nChoice == 0) chara.m_nFacing = 0;
      if (nChoice == 1) chara.m_nFacing = 1;
      // Choices 10 and 11 face the wall side or away from it, only when m_nWallSide is 0 or 1.
      if ((nChoice == 10 || nChoice == 11) && (chara.m_nWallSide == 0 || chara.m_nWallSide == 1))
        chara.m_nFacing = nChoice == 10 ? chara.m_nWallSide : 1 - chara.m_nWallSide;
    }
  }
  // The count wraps every 6 * steps, so the turn repeats once per period while the command lasts.
  if (++inst.m_nCount >= 6 * ctx.m_Play.Stage().m_nSteps) inst.m_nCount = 0;
  return 0;
}

int CmdJump(const CMDCONTEXT& ctx) {
  cGameObj& chara = ctx.m_Chara;
  cCmdState& inst = *ctx.m_pInst;
  ClearPins(chara);
  Jump(ctx.m_Play, chara, inst, ctx.m_pRun);
  // The count grows after Jump has read it.
  ++inst.m_nCount;
  return 0;
}
