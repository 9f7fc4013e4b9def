#include "stage/commands/flow_engine.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "base/logs.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "flow/command_catalogue.h"
#include "flow/key_cond.h"
#include "flow/trigger_kinds.h"
#include "input/input.h"
#include "stage/commands/command_bodies.h"
#include "stage/commands/conditions.h"
#include "stage/objects/command_context.h"
#include "stage/objects/command_param.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/move_direction.h"
#include "stage/objects/play_state.h"
#include "stage/objects/player_obj.h"

namespace {

bool IsLoopCmd(const cFlowCmd& cmd) {
  return (cmd.m_cCmdSet == 0 && cmd.m_cKind == CMD_LOOP) ||
         (cmd.m_cCmdSet == 1 && cmd.m_cKind == ItemCmdKind(CMD_LOOP));
}

// Target slot n of a character takes a character (or none), the back
// references following.
void PutTarget(cGameObj& chara, size_t nSlot, cGameObj* pTarget) {
  if (nSlot >= chara.m_vecTargets.size()) return;
  chara.SetTarget(static_cast<int32_t>(nSlot), pTarget, 1);
}

// The input the key conditions read: the first player's.
const cInput* KeyInput(cPlayState& play) {
  if (!play.Objects().m_Players.empty()) {
    if (const cInput* pInput = play.Objects().m_Players[0].Input(play)) return pInput;
  }
  return play.Input().empty() ? nullptr : &play.Input().At(0);
}

}  // namespace

cFlowHold::cFlowHold(cGameObj& chara) : m_Chara(chara) { ++chara.m_nFlowHolds; }

cFlowHold::~cFlowHold() {
  if (--m_Chara.m_nFlowHolds > 0 || !m_Chara.m_nFlowsErased) return;
  m_Chara.m_nFlowsErased = 0;
  auto& runs = m_Chara.m_vecFlowStates;
  for (size_t i = 0; i < runs.size();) {
    if (runs[i].m_nErased && RemoveFlow(m_Chara, static_cast<int>(i))) continue;
    ++i;
  }
}

int64_t ExpandLoopCmds(CMD_VECTOR& vecCmds, int64_t& nSteps, int64_t nMostAdded) {
  if (std::none_of(vecCmds.begin(), vecCmds.end(), IsLoopCmd)) return 0;
  // The list as the unrolling stands: the commands before the first loop in
  // vecDone, the rest on a stack whose top is the next command. A loop puts
  // its block back on the stack n - 1 more times and goes, which leaves the
  // same list as inserting the copies in place and searching again from
  // there, at the cost of the copies alone.
  std::vector<const cFlowCmd*> vecDone;
  std::vector<const cFlowCmd*> vecRest;
  std::vector<const cFlowCmd*> vecBlock;
  vecRest.reserve(vecCmds.size());
  for (auto it = vecCmds.rbegin(); it != vecCmds.rend(); ++it) vecRest.push_back(&*it);
  const int64_t nOriginal = static_cast<int64_t>(vecCmds.size());
  // Taken from the caller's steps only once the list is whole.
  int64_t nLeft = nSteps;
  while (!vecRest.empty()) {
    const cFlowCmd* pCmd = vecRest.back();
    vecRest.pop_back();
    if (!IsLoopCmd(*pCmd)) {
      vecDone.push_back(pCmd);
      // What is done stays: the list is already longer than it may be.
      if (static_cast<int64_t>(vecDone.size()) - nOriginal > nMostAdded) return kUnrollTooLarge;
      continue;
    }
    // A loop whose block is another loop can make that loop again and
    // again (only a list no editor makes sense of): such a list never ends
    // within the steps.
    if (nLeft <= 0) return kUnrollTooLong;
    --nLeft;
    const int64_t nRepeat = CmdParam(*pCmd, 0);
    const int64_t nBlock =
        std::min<int64_t>(CmdParam(*pCmd, 1), static_cast<int64_t>(vecRest.size()));
    if (nBlock <= 0 || nRepeat <= 1) continue;
    const int64_t nPut = (nRepeat - 1) * nBlock;
    if (nPut > nLeft) return kUnrollTooLong;
    vecBlock.assign(vecRest.end() - nBlock, vecRest.end());
    for (int64_t i = 1; i < nRepeat; ++i)
      vecRest.insert(vecRest.end(), vecBlock.begin(), vecBlock.end());
    nLeft -= nPut;
  }
  nSteps = nLeft;
  CMD_VECTOR vecOut;
  vecOut.reserve(vecDone.size());
  for (const cFlowCmd* p : vecDone) vecOut.push_back(*p);
  vecCmds.swap(vecOut);
  return std::max<int64_t>(static_cast<int64_t>(vecCmds.size()) - nOriginal, 0);
}

cUnrollCharge ExpandPlayLoopCmds(cPlayState& play, CMD_VECTOR& vecCmds) {
  cFlowBounds& bounds = play.Work().m_FlowBounds;
  if (bounds.m_bUnrollFailed) return {};
  const int64_t nAdded =
      ExpandLoopCmds(vecCmds, bounds.UnrollSteps(play.Clock().m_nFrames), bounds.UnrollRoom());
  if (nAdded >= 0) return bounds.ChargeUnrolled(nAdded);
  // Played with this list cut short, or its loops left out, the stage would
  // not be the one its author made: the play ends instead.
  bounds.m_bUnrollFailed = true;
  const std::string strWhy =
      nAdded == kUnrollTooLarge
          ? "the loops of the stage's command lists unroll to more than " +
                std::to_string(cFlowBounds::kHeldUnrolledCmds) +
                " added commands held at once: the stage does not fit in memory"
          : "the loops of a command list do not end within " +
                std::to_string(cFlowBounds::kUnrollSteps) + " steps of unrolling in one frame";
  ReportRepeatF("%s", strWhy.c_str());
  FailedClose(strWhy, "");
  return {};
}

void FireFlows(cPlayState& play, cGameObj& chara, int8_t cKind, cGameObj* pPartner, int8_t cKey) {
  const bool bEarlyOnce = g_SystemData.m_bCompat744 && !g_SystemData.m_bCompat525;
  const bool bLateOnce = !g_SystemData.m_bCompat744 && !g_SystemData.m_bCompat525;
  // A player-operated character reads its own pad for the start direction,
  // the computer's characters player 1's.
  const size_t nPad = chara.m_nControl == 0 ? chara.m_Def.m_cInputPlayer : 0;
  const cFlowHold hold(chara);
  for (size_t i = 0; i < chara.m_vecFlowStates.size(); ++i) {
    cFlowState& r = chara.m_vecFlowStates[i];
    if (!r.m_pFlow || r.m_nErased || r.m_pFlow->m_cTrigger != static_cast<uint8_t>(cKind)) continue;
    const cFlow& f = *r.m_pFlow;
    if (bEarlyOnce) {
      if (r.m_nFiredThisFrame) continue;
      r.m_nFiredThisFrame = 1;
    }
    if (r.m_nRunning || r.m_nPaused || r.m_nHalted || r.m_nStartedThisFrame) continue;
    if (cKind == 0 && f.m_cGroup != 0 &&
        (chara.m_vecRunGroups.At(f.m_cGroup) || chara.m_vecStartGroups.At(f.m_cGroup)))
      continue;
    if (cKey >= 1 && f.m_cId != static_cast<uint8_t>(cKey)) continue;
    if (bLateOnce) {
      if (r.m_nFiredThisFrame) continue;
      r.m_nFiredThisFrame = 1;
    }
    if (f.m_cStorePartner && pPartner) {
      const size_t nSlot = f.m_cPartnerSlot;
      cGameObj* pOld = nSlot < chara.m_vecTargets.size() ? chara.m_vecTargets[nSlot] : nullptr;
      PutTarget(chara, nSlot, pPartner);
      if (!CheckFlowCondition(play, r, chara) || !CheckKeyConds(chara, r, KeyInput(play))) {
        PutTarget(chara, nSlot, pOld);
        continue;
      }
    } else if (!CheckFlowCondition(play, r, chara) || !CheckKeyConds(chara, r, KeyInput(play))) {
      continue;
    }
    r.m_nInputDir = nPad < play.Input().size() ? GetInputDirection(play.Input()[nPad]) : 0;
    Start(r, chara, play);
  }
}

void FireTrigger(cPlayState& play, cGameObj& chara, int8_t cKind) {
  FireFlows(play, chara, cKind, nullptr, 0);
}

void ClearFlowFrameFlags(cGameObj& chara) {
  for (cFlowState& state : chara.m_vecFlowStates) {
    state.m_nFiredThisFrame = 0;
    state.m_nStartedThisFrame = 0;
  }
  std::fill(chara.m_vecStartGroups.begin(), chara.m_vecStartGroups.end(), 0);
}

namespace {

// A fresh run state for flow i of a character whose clone value is sClone.
void BuildFlowState(cFlowState& state, cFlow& flow, int32_t nIndex, cGameObj& chara,
                    cPlayState& play) {
  const int16_t sClone = chara.m_sSetupWord;
  int32_t& nSerial = chara.m_nFlowSerial;
  state = cFlowState{};
  state.m_nIndex = nIndex;
  state.m_nSerial = nSerial++;
  state.m_pFlow = &flow;
  for (cKeyCond& key : flow.m_vecKeys) state.m_vecKeys.push_back(&key);
  const int32_t n = play.Stage().m_nSteps;
  state.m_vecCmds.resize(flow.m_vecCmds.size());
  for (size_t j = 0; j < flow.m_vecCmds.size(); ++j) {
    cFlowCmd& cmd = flow.m_vecCmds[j];
    cCmdState& inst = state.m_vecCmds[j];
    inst.m_pCmd = &cmd;
    // Tenths of a second, and more per clone, in update steps (wrapping as
    // 32-bit arithmetic does).
    const uint32_t nTenths = static_cast<uint32_t>(cmd.m_sTime) +
                             static_cast<uint32_t>(cmd.m_sTimeInc) * static_cast<uint32_t>(sClone);
    inst.m_nDuration = static_cast<int32_t>(nTenths * static_cast<uint32_t>(n) * 6u);
    if (cmd.m_pMove) {
      const cEdMove& move = *cmd.m_pMove;
      inst.m_dSpeed = (move.m_sSpeed + move.m_sSpeedInc * sClone) * 0.1 / n;
      if (move.m_cInertia) inst.m_dSpeedCap = move.m_sSpeedCap * 0.1 / n;
      inst.m_cDir = static_cast<uint8_t>(move.m_cDirection);
    }
    InitCmdInstance(CMDCONTEXT{chara, &state, &inst, cmd, play, &chara});
  }
}

}  // namespace

int InsertFlows(cPlayState& play, cGameObj& chara, FLOW_VECTOR& vecSource, bool bInsert,
                int nIndex) {
  FLOW_VECTOR& flows = chara.m_Def.m_vecFlows;
  const int nCount = static_cast<int>(vecSource.size());
  // What the loops of flow j added, counted while its run state holds it.
  std::vector<cUnrollCharge> vecCharges;
  vecCharges.reserve(vecSource.size());
  if (bInsert) {
    // The copies unroll, not the source: that is an item's command or this
    // character's own list, and stays as it is.
    FLOW_VECTOR copies(vecSource);
    for (cFlow& flow : copies) vecCharges.push_back(ExpandPlayLoopCmds(play, flow.m_vecCmds));
    if (nIndex >= 0 && nIndex < static_cast<int>(flows.size())) {
      flows.insert(flows.begin() + nIndex, std::make_move_iterator(copies.begin()),
                   std::make_move_iterator(copies.end()));
      chara.m_vecFlowStates.insert(chara.m_vecFlowStates.begin() + nIndex, copies.size(),
                                   cFlowState{});
    } else {
      nIndex = static_cast<int>(chara.m_vecFlowStates.size());
      flows.insert(flows.end(), std::make_move_iterator(copies.begin()),
                   std::make_move_iterator(copies.end()));
      chara.m_vecFlowStates.resize(chara.m_vecFlowStates.size() + copies.size());
    }
  } else {
    for (cFlow& flow : vecSource) vecCharges.push_back(ExpandPlayLoopCmds(play, flow.m_vecCmds));
    chara.m_vecFlowStates.clear();
    chara.m_vecFlowStates.resize(flows.size());
    nIndex = 0;
  }
  for (int j = 0; j < nCount && static_cast<size_t>(nIndex + j) < flows.size(); ++j) {
    cFlowState& state = chara.m_vecFlowStates[nIndex + j];
    BuildFlowState(state, flows[nIndex + j], nIndex + j, chara, play);
    state.m_Unrolled = std::move(vecCharges[static_cast<size_t>(j)]);
    // A key already held when the flow arrives must be let go first.
    if (bInsert) state.m_nKeyHeld = flows[nIndex + j].m_cKeyRepeat ? 0 : 1;
  }
  if (bInsert) chara.RelinkFlowStates();
  for (int j = 0; j < nCount && static_cast<size_t>(nIndex + j) < chara.m_vecFlowStates.size(); ++j)
    BuildFlowCues(play, chara.m_vecFlowStates[nIndex + j]);
  return nCount;
}

bool RemoveFlow(cGameObj& chara, int nIndex) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= chara.m_vecFlowStates.size()) return false;
  cFlowState& state = chara.m_vecFlowStates[nIndex];
  Stop(state, chara);
  RemoveFlowAnims(chara, state.m_nSerial);
  if (chara.m_nFlowHolds > 0) {
    state.m_nErased = 1;
    chara.m_nFlowsErased = 1;
    return false;
  }
  chara.m_vecFlowStates.erase(chara.m_vecFlowStates.begin() + nIndex);
  if (static_cast<size_t>(nIndex) < chara.m_Def.m_vecFlows.size())
    chara.m_Def.m_vecFlows.erase(chara.m_Def.m_vecFlows.begin() + nIndex);
  chara.RelinkFlowStates();
  return true;
}

void RemoveFlowAnims(cGameObj& chara, int32_t nSerial) {
  chara.m_AnimList.remove_if([nSerial](const cAnimPlay& a) { return a.m_nSerial == nSerial; });
}

void PauseFlowAnims(cGameObj& chara, int32_t nSerial) {
  for (cAnimPlay& a : chara.m_AnimList)
    if (a.m_nSerial == nSerial) a.m_nPaused = 1;
}

void ResumeFlowAnims(cGameObj& chara, int32_t nSerial) {
  for (cAnimPlay& a : chara.m_AnimList)
    if (a.m_nSerial == nSerial) a.m_nPaused = 0;
}

int StepFlowStates(cPlayState& play, cGameObj& chara, int bDeathOnly, bool bVanishEnds) {
  const cFlowHold hold(chara);
  for (size_t i = 0; i < chara.m_vecFlowStates.size(); ++i) {
    if (!chara.m_vecFlowStates[i].m_nRunning) continue;
    const cFlow* pFlow = chara.m_vecFlowStates[i].m_pFlow;
    if (!pFlow || pFlow->m_vecCmds.empty()) {
      Stop(chara.m_vecFlowStates[i], chara);
      continue;
    }
    if (chara.m_vecFlowStates[i].m_nPaused || chara.m_vecFlowStates[i].m_nHalted) continue;
    const uint8_t cTrigger = pFlow->m_cTrigger;
    if (bDeathOnly && cTrigger != TRIGGER_DEATH) continue;
    if (Step(chara.m_vecFlowStates[i], chara, play) && i < chara.m_vecFlowStates.size())
      Stop(chara.m_vecFlowStates[i], chara);
    if ((bVanishEnds && chara.m_nVanish) ||
        (!bDeathOnly && cTrigger != TRIGGER_DEATH && chara.m_nHP <= 0))
      return 1;
  }
  return 0;
}

void FinishFlowStep(cGameObj& chara) {
  if (chara.m_nFlowRemoval) {
    for (size_t i = 0; i < chara.m_vecFlowStates.size();) {
      if (chara.m_vecFlowStates[i].m_nRemoval && RemoveFlow(chara, static_cast<int>(i))) continue;
      ++i;
    }
    chara.m_nFlowRemoval = 0;
  }
  if (chara.m_nGroupRelease) {
    for (size_t g = 0; g < chara.m_vecStopGroups.size() && g < chara.m_vecRunGroups.size(); ++g) {
      if (chara.m_vecStopGroups[g]) {
        chara.m_vecRunGroups[g] = 0;
        chara.m_vecStopGroups[g] = 0;
      }
    }
    chara.m_nGroupRelease = 0;
  }
}

int RemoveFlowsByKey(cGameObj& chara, int8_t cKey) {
  if (cKey == 0) {
    for (cFlowState& state : chara.m_vecFlowStates) Stop(state, chara);
    chara.m_vecFlowStates.clear();
    chara.m_Def.m_vecFlows.clear();
    chara.m_AnimList.clear();
    chara.RelinkFlowStates();
    return 0;
  }
  int nFirst = -1;
  for (size_t i = 0; i < chara.m_Def.m_vecFlows.size();) {
    const uint8_t cId = chara.m_Def.m_vecFlows[i].m_cId;
    if (cId == 0 || cId != static_cast<uint8_t>(cKey)) {
      ++i;
      continue;
    }
    if (nFirst < 0) nFirst = static_cast<int>(i);
    if (!RemoveFlow(chara, static_cast<int>(i))) ++i;
  }
  return nFirst;
}

int ItemCmdChangeFlow(const CMDCONTEXT& ctx) {
  // Item commands run on the player alone (cPlayerObj::RunItemCommands).
  cPlayerObj& player = static_cast<cPlayerObj&>(ctx.m_Chara);
  // While the player's own flows run, the change waits for their end; so it
  // does while another's command starts one of them (the player's flows
  // are held then), until the player's next flow step ends.
  if ((!ctx.m_Play.Objects().m_Players.empty() &&
       ctx.m_pCurrentObj == &ctx.m_Play.Objects().m_Players[0]) ||
      player.m_nFlowHolds > 0) {
    player.m_vecPendingCmds.push_back(ctx.m_Cmd);
    return 0;
  }
  ChangeFlows(ctx.m_Play, player, ctx.m_Cmd);
  return 0;
}

void ChangeFlows(cPlayState& play, cPlayerObj& player, cFlowCmd& cmd) {
  const int8_t cKey = static_cast<int8_t>(CmdParam(cmd, 1) & 0xff);
  switch (CmdParam(cmd, 0)) {
    case 0:
      InsertFlows(play, player, cmd.m_vecFlows, true, -1);
      break;
    case 1: {
      const int nAt = RemoveFlowsByKey(player, cKey);
      InsertFlows(play, player, cmd.m_vecFlows, true, nAt);
      break;
    }
    case 2:
      RemoveFlowsByKey(player, cKey);
      break;
    default:
      break;
  }
}
