// The jump command's step as each character class takes it: a computer's
// character jumps at the command's speed once it can; the player's jump
// rises while its key is held (for the kinds whose height the key sets) and
// takes its height from its inertial speed for kind 2.
#include <cmath>

#include "base/trunc_int.h"
#include "base/window_requests.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "stage/commands/command_moves.h"
#include "stage/commands/conditions.h"
#include "stage/objects/chara_obj.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/play_state.h"
#include "stage/objects/player_obj.h"

void Jump(cPlayState& play, cCharaObj& chara, cCmdState& state, const cFlowState* /*pRun*/) {
  const bool bCannotJump =
      chara.m_nFalling || chara.m_nJumpBlocked || chara.m_nKnocked || chara.m_nNoFloorSteps;
  if (!g_SystemData.m_bCompat749) {
    if (state.m_nStarted) {
      if (chara.IsOnGround(play)) {
        chara.m_nJumpBlocked = 0;
        chara.m_nKnocked = 0;
        state.m_nRemain = 0;
      }
      return;
    }
    if (bCannotJump) {
      // Not able to jump for 4 frames: the command gives up without a jump.
      if (state.m_nCount >= 4 * play.Stage().m_nSteps) {
        state.m_nStarted = 1;
        chara.m_nJumpBlocked = 0;
        chara.m_nKnocked = 0;
        state.m_nRemain = 0;
      }
      return;
    }
  } else if (bCannotJump) {
    return;
  }
  state.m_nStarted = 1;
  PlayDatabaseSE(state.m_pCmd ? state.m_pCmd->m_sSound : 0);
  chara.m_dVY = state.m_dSpeed;
  chara.m_nJumping = 1;
  chara.m_nJumpCut = 1;
  chara.m_nRiding = 0;
}

void Jump(cPlayState& play, cPlayerObj& player, cCmdState& state, const cFlowState* pRun) {
  if (player.m_nFlying || player.m_nJumpChecked) return;
  const int32_t n = play.Stage().m_nSteps;
  const cFlowCmd* pCmd = state.m_pCmd;
  auto Param = [pCmd](int i) -> int32_t {
    if (!pCmd || i < 0 || static_cast<size_t>(i) >= pCmd->m_vecParams.size()) return 0;
    return pCmd->m_vecParams[i];
  };
  const int32_t nKind = Param(0);
  const cFlow* pFlow = pRun && pRun->m_pFlow ? &pRun->m_pFlow->Def() : nullptr;
  const bool bKeyConds = pFlow && !pFlow->m_vecKeys.empty();
  bool bHeld = true;
  if (nKind != 0)
    bHeld = bKeyConds && EvalKeyCond(player, pFlow->m_vecKeys.back(), player.Input(play));

  if (nKind == 2) {
    // The height follows the inertial speed between two settings.
    const double a = std::fabs(player.m_dPushVX);
    const double p1 = Param(1) / (10.0 * n);
    const double p3 = Param(3) / (10.0 * n);
    int32_t nHeight;
    if (a >= p1)
      nHeight = Param(2);
    else if (a <= p3)
      nHeight = Param(4);
    else
      nHeight = TruncI32(Param(4) + (Param(2) - Param(4)) * a / p1);
    state.m_dSpeed = player.JumpSpeedFromHeight(play, static_cast<double>(nHeight) * 16);
  }
  const int32_t T = state.m_nDuration;
  const double V = state.m_dSpeed;

  if (bHeld && !player.m_nNoJump) {
    player.m_nJumpHold += 1;
    if (player.m_nJumpHold >= T && player.m_nJumpReady && !player.m_nJumpBlocked &&
        (!player.m_nJumpCut || player.m_nRiding) && (player.m_dVY < 0 || player.m_nRiding)) {
      // Held for the whole time: the rise ends here.
      player.m_nJumpCut = 1;
      player.m_nJumpReady = 0;
    } else if (!player.m_nFalling && player.m_nJumpHold <= n &&
               (!player.m_nJumpCut || player.m_nRiding) && player.m_nJumpReady &&
               !player.m_nJumpBlocked && !player.m_nKnocked && !state.m_nJumpDone) {
      player.m_nJumping = 1;
      bool bJumped = false;
      if (!player.m_nRiding) {
        player.m_dVY = V;
        bJumped = true;
      } else if (play.Clock().m_nStepNo == n) {
        // Off a character only in the frame's last update step.
        player.m_nRiding = 0;
        player.m_dVY = V * static_cast<double>(1.02f);
        bJumped = true;
      }
      if (bJumped) {
        state.m_nJumpDone = 1;
        PlayDatabaseSE(pCmd ? pCmd->m_sSound : 0);
      }
    }
  } else {
    // Let go early: the rise keeps 30 % of its speed.
    if (0 < player.m_nJumpHold && player.m_nJumpHold < T && !player.m_nJumpCut &&
        !player.m_nJumpBlocked && !player.m_nNoJump && !player.m_nKnocked) {
      player.m_nRiding = 0;
      if (player.m_dVY < 0) player.m_dVY *= 0.3;
      player.m_nJumpCut = 1;
    }
    player.m_nJumpHold = 0;
    player.m_nJumpReady = 1;
    player.m_nJumpBlocked = 0;
  }

  if (player.IsOnGround(play) && player.m_dVY >= 0 && (!bKeyConds || !bHeld)) {
    player.m_nJumpHold = 0;
    player.m_nJumpReady = 1;
    player.m_nJumpBlocked = 0;
    player.m_nKnocked = 0;
    if (!bKeyConds)
      state.m_nJumpDone = 0;  // the command may jump again
    else
      state.m_nRemain = 0;  // the key is up: the command ends
    player.m_nJumpChecked = 1;
    return;
  }
  player.m_nJumpChecked = 1;
}

void Jump(cPlayState& play, cGameObj& chara, cCmdState& state, const cFlowState* pRun) {
  if (auto* pPlayer = dynamic_cast<cPlayerObj*>(&chara)) return Jump(play, *pPlayer, state, pRun);
  if (auto* pChara = dynamic_cast<cCharaObj*>(&chara)) Jump(play, *pChara, state, pRun);
}
