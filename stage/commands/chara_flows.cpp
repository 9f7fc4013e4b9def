// A character's flows of one update step, for the computer's characters and
// for the player (RunFlows), and an item's commands run on the player.

#include "files/system_data.h"
#include "flow/command_catalogue.h"
#include "stage/commands/flow_engine.h"
#include "stage/commands/param_binds.h"
#include "stage/objects/chara_obj.h"
#include "stage/objects/command_context.h"
#include "stage/objects/play_state.h"
#include "stage/objects/player_obj.h"

int RunFlows(cPlayState& play, cCharaObj& chara, int bDeathOnly) {
  play.Clock().m_bCheckDefeats = 0;
  if (!g_SystemData.m_bCompat214 && chara.m_nScrollSync == 1) {
    chara.m_dVX = play.Screen().m_ScrollX.MovingSpeed();
    if (chara.m_nFlying) chara.m_dVY = play.Screen().m_ScrollY.MovingSpeed();
  } else {
    chara.m_dVX = 0;
    // A walker keeps its vertical speed for gravity.
    if (chara.m_nFlying) chara.m_dVY = 0;
  }
  chara.m_nHeld = 0;
  chara.m_nDecayX = chara.m_nDecayY = 1;
  chara.m_nMovedByCmd = 0;
  if (chara.m_nCrushGrace > 0) --chara.m_nCrushGrace;
  StartFlowAnims(play, chara);
  play.Probe("Flows", &chara);
  if (StepFlowStates(play, chara, bDeathOnly, true)) return 1;
  FinishFlowStep(chara);
  // Nothing moved it: its standing (or flying) pose.
  if (!chara.m_nMovedByCmd && chara.m_dPushVX == 0 && chara.m_dPushVY == 0)
    chara.m_Anim.Change(chara.m_nFlying ? 2 : 0, 1);
  return chara.m_nHP <= 0 ? 1 : 0;
}

int RunFlows(cPlayState& play, cPlayerObj& player, int bDeathOnly) {
  play.Clock().m_bCheckDefeats = 0;
  const cScrollAxis& sx = play.Screen().m_ScrollX;
  const cScrollAxis& sy = play.Screen().m_ScrollY;
  if (g_SystemData.m_bCompat214) {
    if (!player.m_nFlying) {
      player.m_dVX = 0;
    } else {
      player.m_dVX = sx.MovingSpeed();
      player.m_dVY = sy.MovingSpeed();
    }
  } else if (player.m_nScrollSync == 1) {
    player.m_dVX = sx.MovingSpeed();
    if (player.m_nFlying) player.m_dVY = sy.MovingSpeed();
  } else {
    player.m_dVX = 0;
    if (player.m_nFlying) player.m_dVY = 0;
  }
  player.m_nHeld = 0;
  player.m_nDecayX = player.m_nDecayY = 1;
  player.m_nMovedByCmd = 0;
  player.m_nJumpChecked = 0;
  if (player.m_nCrushGrace > 0) --player.m_nCrushGrace;
  StartFlowAnims(play, player);
  play.Probe("Flows", &player);
  if (StepFlowStates(play, player, bDeathOnly, false)) return 1;
  for (cFlowCmd& cmd : player.m_vecPendingCmds) ChangeFlows(play, player, cmd);
  player.m_vecPendingCmds.clear();
  FinishFlowStep(player);
  if (!player.m_nMovedByCmd && player.m_dPushVX == 0 && player.m_dPushVY == 0)
    player.m_Anim.Change(player.m_nFlying ? 2 : 0, 1);
  if (!player.m_nJumpChecked) {
    player.m_nJumpHold = 0;
    player.m_nJumpReady = 1;
    player.m_nJumpBlocked = 0;
  }
  return player.m_nHP <= 0 ? 1 : 0;
}

int RunFlows(cPlayState& play, cGameObj& chara, int bDeathOnly) {
  if (auto* pPlayer = dynamic_cast<cPlayerObj*>(&chara))
    return RunFlows(play, *pPlayer, bDeathOnly);
  if (auto* pChara = dynamic_cast<cCharaObj*>(&chara)) return RunFlows(play, *pChara, bDeathOnly);
  // The base class has no flows of its own to step.
  return 0;
}

namespace {

// The item whose command is run, for a body that changes it.
class cItemCmdOwner final : public cCmdOwner {
 public:
  cItemCmdOwner(cItemCmds& cmds, int32_t j) : m_Cmds(cmds), m_nIndex(j) {}
  cFlowCmd& Own() override { return m_Cmds.Own(m_nIndex); }

 private:
  cItemCmds& m_Cmds;
  int32_t m_nIndex;
};

// The list's commands run in order (nRan of them) until one ends it.
int RunItemList(cPlayState& play, cPlayerObj& player, cItemCmds& cmds, const cGameObj* pCurrentObj,
                int64_t& nRan) {
  play.Work().m_bItemMessage = 0;
  for (int32_t j = 0; j < cmds.Count(); ++j) {
    ++nRan;
    const cFlowCmd* pCmd = &cmds.At(j);
    if (pCmd->m_cKind != ItemCmdKind(CMD_ARRANGE)) {
      // The binding changes this item's own copy of the command.
      if (BindsReach(player.m_lstBinds, pCmd->GetFlowKind())) {
        cFlowCmd& own = cmds.Own(j);
        ApplyCharaParamBinds(play, own, player);
        pCmd = &own;
      }
      player.m_lstBinds.clear();
    }
    cItemCmdOwner owner(cmds, j);
    const int r =
        RunItemCmd(CMDCONTEXT{player, nullptr, nullptr, *pCmd, play, pCurrentObj, &owner});
    if (player.m_nHP <= 0) return 2;
    if (r != 0) return r;
  }
  return player.m_nHP <= 0 ? 2 : 0;
}

}  // namespace

int RunItemCommands(cPlayState& play, cPlayerObj& player, cItemCmds& cmds,
                    const cGameObj* pCurrentObj) {
  // Gifts made while it runs are bounded as items' gifts (CmdGetItem).
  int& nLists = play.Work().m_Gifts.m_nLists;
  ++nLists;
  int64_t nRan = 0;
  const int r = RunItemList(play, player, cmds, pCurrentObj, nRan);
  --nLists;
  if (nRan > 0) play.Work().m_WorkWatch.NoteItem(cmds.Shared(), nRan);
  return r;
}
