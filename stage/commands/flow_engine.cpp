#include "stage/commands/flow_engine.h"

#include <algorithm>
#include <iterator>
#include <memory>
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
#include "stage/commands/command_moves.h"
#include "stage/commands/conditions.h"
#include "stage/objects/command_context.h"
#include "stage/objects/command_param.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/move_direction.h"
#include "stage/objects/object_names.h"
#include "stage/objects/play_state.h"
#include "stage/objects/player_obj.h"

namespace {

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
    if (runs[i].m_nErased && EraseFlow(m_Chara, static_cast<int>(i))) continue;
    ++i;
  }
  m_Chara.RelinkFlowStates();
}

namespace {

// The loops of a list did not fit: the play ends, with a line and a box that
// name the list and its size. Played with the list cut short, or its loops
// left out, the stage would not be the one its author made.
void RefuseUnroll(cPlayState& play, int64_t nResult, const std::string& strWhose, int32_t nFlow,
                  size_t nWritten, int64_t nMostAdded) {
  cFlowBounds& bounds = play.Work().m_FlowBounds;
  bounds.m_bFlowsRefused = true;
  const std::string strList = (nFlow >= 0 ? "flow " + std::to_string(nFlow + 1) + " of "
                                          : std::string("the commands of ")) +
                              strWhose + " (" + std::to_string(nWritten) + " commands as written)";
  std::string strWhy;
  std::string strBox;
  if (nResult == kUnrollTooLarge) {
    strWhy = "the loops of " + strList + " unroll to more than " +
             std::to_string(static_cast<int64_t>(nWritten) + nMostAdded) + " commands: with the " +
             std::to_string(cFlowBounds::kHeldUnrolledCmds - nMostAdded) +
             " that the loops of the lists held already added, more than the " +
             std::to_string(cFlowBounds::kHeldUnrolledCmds) +
             " added commands the play holds at once; the stage does not fit";
    strBox = "ループを展開するとコマンドが多すぎるため、ステージを続けられません！\n" + strList;
  } else {
    strWhy = "the loops of " + strList +
             " cross (a loop's block reaches past the end of the block around it) and do not "
             "end within " +
             std::to_string(cFlowBounds::kUnrollSteps) + " steps of unrolling in one frame";
    strBox = "ループの展開が終わらないため、ステージを続けられません！\n" + strList;
  }
  RefusedClose(strWhy, strBox);
}

// A list's loops unrolled within the play's bounds, nAdded of the room
// taken already by the lists built with it; what the loops added, or a
// refusal (the list then stays in its written order).
int64_t UnrollPlayLoops(cPlayState& play, cPlayCmds& cmds, int64_t nAdded,
                        const std::string& strWhose, int32_t nFlow) {
  cFlowBounds& bounds = play.Work().m_FlowBounds;
  if (bounds.m_bFlowsRefused) return 0;
  int64_t nMostAdded = std::max<int64_t>(bounds.UnrollRoom() - nAdded, 0);
  int64_t nResult =
      UnrollLoops(cmds.m_vecOrder, bounds.UnrollSteps(play.Clock().m_nFrames), nMostAdded);
  // The lists kept for definitions that no object runs now make way.
  if (nResult == kUnrollTooLarge && play.Work().m_FlowLibrary.ReleaseIdle()) {
    nMostAdded = std::max<int64_t>(bounds.UnrollRoom() - nAdded, 0);
    nResult = UnrollLoops(cmds.m_vecOrder, bounds.UnrollSteps(play.Clock().m_nFrames), nMostAdded);
  }
  if (nResult >= 0) return nResult;
  RefuseUnroll(play, nResult, strWhose, nFlow, cmds.m_vecWritten.size(), nMostAdded);
  return nResult;
}

// An object's flows would take more run states than the play holds at once:
// the play ends, with a line and a box that name its flows and their size
// (once: the copies after it are not made). Played with flows left out, the
// stage would not be the one its author made.
void RefuseRuns(cPlayState& play, const cGameObj& chara, int nFlows) {
  cFlowBounds& bounds = play.Work().m_FlowBounds;
  bounds.m_bRunsRefused = true;
  if (bounds.m_bFlowsRefused) return;
  bounds.m_bFlowsRefused = true;
  const int nCopies = chara.m_Def.m_cExtraCopies + 1;
  std::string strList = std::to_string(nFlows) + " flows of " + CharaName(chara.m_Def.m_strName);
  if (nCopies > 1)
    strList +=
        " (copy " + std::to_string(chara.m_sSetupWord + 1) + " of " + std::to_string(nCopies) + ")";
  const std::string strWhy = "the " + strList + " do not fit: with the " +
                             std::to_string(bounds.HeldRuns()) +
                             " flows that the play's objects hold already, more than the " +
                             std::to_string(cFlowBounds::kHeldRuns) +
                             " flows the play holds at once; the stage does not fit";
  const std::string strBox = "フローが多すぎるため、ステージを続けられません！\n" + strList;
  RefusedClose(strWhy, strBox);
}

}  // namespace

std::shared_ptr<const cFlowSet> SharedFlows(cPlayState& play, FLOW_VECTOR vecFlows,
                                            uint8_t bOperated, const std::string& strName) {
  cFlowLibrary& library = play.Work().m_FlowLibrary;
  std::string strKey = cFlowLibrary::FlowsKey(vecFlows, bOperated);
  if (std::shared_ptr<const cFlowSet> pFound = library.FindFlows(strKey)) return pFound;
  auto pSet = std::make_shared<cFlowSet>();
  pSet->m_vecFlows.reserve(vecFlows.size());
  int64_t nAdded = 0;
  bool bRefused = false;
  for (size_t f = 0; f < vecFlows.size(); ++f) {
    cPlayFlow& flow = pSet->m_vecFlows.emplace_back(std::move(vecFlows[f]));
    // A jump keeps in its command the time its height needs, as its
    // instance is prepared (InitJumpCmd) for whoever operates it.
    for (cFlowCmd& cmd : flow.m_Cmds.m_vecWritten)
      if (cmd.m_cKind == CMD_JUMP) PrepareJumpTime(play, bOperated != 0, cmd);
    if (bRefused) continue;
    const int64_t nResult =
        UnrollPlayLoops(play, flow.m_Cmds, nAdded, CharaName(strName), static_cast<int32_t>(f));
    if (nResult < 0 || play.Work().m_FlowBounds.m_bFlowsRefused)
      bRefused = true;
    else
      nAdded += nResult;
  }
  pSet->m_Unrolled = play.Work().m_FlowBounds.ChargeUnrolled(nAdded);
  if (!bRefused) library.KeepFlows(std::move(strKey), pSet);
  return pSet;
}

std::shared_ptr<const cCmdSet> SharedCmds(cPlayState& play, CMD_VECTOR vecCmds,
                                          const std::string& strName) {
  cFlowLibrary& library = play.Work().m_FlowLibrary;
  std::string strKey = cFlowLibrary::CmdsKey(vecCmds);
  if (std::shared_ptr<const cCmdSet> pFound = library.FindCmds(strKey)) return pFound;
  auto pSet = std::make_shared<cCmdSet>();
  pSet->m_Cmds = cPlayCmds(std::move(vecCmds));
  const int64_t nResult = UnrollPlayLoops(play, pSet->m_Cmds, 0, ItemName(strName), -1);
  if (nResult < 0 || play.Work().m_FlowBounds.m_bFlowsRefused) return pSet;
  pSet->m_Unrolled = play.Work().m_FlowBounds.ChargeUnrolled(nResult);
  library.KeepCmds(std::move(strKey), pSet);
  return pSet;
}

FLOW_VECTOR FlowsAsTheyStand(const cGameObj& chara) {
  FLOW_VECTOR vecFlows;
  vecFlows.reserve(chara.m_vecFlowStates.size());
  for (const cFlowState& run : chara.m_vecFlowStates) {
    if (!run.m_pFlow || run.m_nErased) continue;
    cFlow& flow = vecFlows.emplace_back(run.m_pFlow->Def());
    flow.m_vecCmds.reserve(static_cast<size_t>(run.CmdCount()));
    for (int32_t j = 0; j < run.CmdCount(); ++j) flow.m_vecCmds.push_back(run.Cmd(j));
  }
  return vecFlows;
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
    if (!r.m_pFlow || r.m_nErased || r.m_pFlow->Def().m_cTrigger != static_cast<uint8_t>(cKind))
      continue;
    const cFlow& f = r.m_pFlow->Def();
    if (bEarlyOnce) {
      if (r.m_cFiredThisFrame) continue;
      r.m_cFiredThisFrame = 1;
    }
    if (r.m_nRunning || r.m_nPaused || r.m_nHalted || r.m_cStartedThisFrame) continue;
    if (cKind == 0 && f.m_cGroup != 0 &&
        (chara.m_vecRunGroups.At(f.m_cGroup) || chara.m_vecStartGroups.At(f.m_cGroup)))
      continue;
    if (cKey >= 1 && f.m_cId != static_cast<uint8_t>(cKey)) continue;
    if (bLateOnce) {
      if (r.m_cFiredThisFrame) continue;
      r.m_cFiredThisFrame = 1;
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
    state.m_cFiredThisFrame = 0;
    state.m_cStartedThisFrame = 0;
  }
  std::fill(chara.m_vecStartGroups.begin(), chara.m_vecStartGroups.end(), 0);
}

int InsertFlows(cPlayState& play, cGameObj& chara, const std::shared_ptr<const cFlowSet>& pSet,
                bool bInsert, int nIndex) {
  cSafeVector<cFlowState>& runs = chara.m_vecFlowStates;
  const int nCount = pSet ? static_cast<int>(pSet->m_vecFlows.size()) : 0;
  if (!bInsert) {
    runs.clear();
    chara.m_vecFlowSets.clear();
    chara.m_RunCharge = cUnrollCharge();
  }
  cFlowBounds& bounds = play.Work().m_FlowBounds;
  if (nCount == 0 || bounds.m_bRunsRefused) return 0;
  // A character's copies are made one after another, each as its flows
  // come: the room is asked for the copies still to come too, so a stage
  // that does not fit is refused before it takes the memory.
  int64_t nCopiesLeft = 1;
  if (!bInsert && chara.m_nControl != 0)
    nCopiesLeft = std::max(chara.m_Def.m_cExtraCopies + 1 - chara.m_sSetupWord, 1);
  const int64_t nRuns = static_cast<int64_t>(runs.size()) + nCount;
  if (nRuns - chara.m_RunCharge.Cmds() + (nCopiesLeft - 1) * nCount > bounds.RunRoom()) {
    RefuseRuns(play, chara, nCount);
    return 0;
  }
  chara.m_RunCharge = bounds.ChargeRuns(nRuns);
  if (std::find(chara.m_vecFlowSets.begin(), chara.m_vecFlowSets.end(), pSet) ==
      chara.m_vecFlowSets.end())
    chara.m_vecFlowSets.push_back(pSet);
  if (bInsert && nIndex >= 0 && nIndex < static_cast<int>(runs.size())) {
    runs.insert(runs.begin() + nIndex, static_cast<size_t>(nCount), cFlowState{});
  } else {
    nIndex = static_cast<int>(runs.size());
    runs.resize(runs.size() + static_cast<size_t>(nCount));
  }
  // What the owner's commands are prepared from; no instance is made until
  // its run reaches its command.
  CMDPREP prep;
  prep.sClone = chara.m_sSetupWord;
  prep.cMirror = chara.m_Def.m_cMoveMirror;
  prep.bOperated = chara.m_nControl == 0 ? 1 : 0;
  for (int j = 0; j < nCount; ++j) {
    cFlowState& state = runs[static_cast<size_t>(nIndex + j)];
    const cPlayFlow& flow = pSet->m_vecFlows[static_cast<size_t>(j)];
    state.m_nSerial = chara.m_nFlowSerial++;
    state.m_pFlow = &flow;
    state.m_Prep = prep;
    // A key already held when the flow arrives must be let go first.
    if (bInsert) state.m_cKeyHeld = flow.Def().m_cKeyRepeat ? 0 : 1;
  }
  chara.RelinkFlowStates();
  return nCount;
}

bool EraseFlow(cGameObj& chara, int nIndex) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= chara.m_vecFlowStates.size()) return false;
  cFlowState& state = chara.m_vecFlowStates[nIndex];
  StopGoingRun(state, chara);
  RemoveFlowAnims(chara, state.m_nSerial);
  if (chara.m_nFlowHolds > 0) {
    state.m_nErased = 1;
    chara.m_nFlowsErased = 1;
    return false;
  }
  chara.m_vecFlowStates.erase(chara.m_vecFlowStates.begin() + nIndex);
  return true;
}

bool RemoveFlow(cGameObj& chara, int nIndex) {
  if (!EraseFlow(chara, nIndex)) return false;
  chara.RelinkFlowStates();
  return true;
}

void RemoveFlowAnims(cGameObj& chara, int32_t nSerial) { chara.m_AnimList.EraseRun(nSerial); }

void PauseFlowAnims(cGameObj& chara, int32_t nSerial) { chara.m_AnimList.SetRunPaused(nSerial, 1); }

void ResumeFlowAnims(cGameObj& chara, int32_t nSerial) {
  chara.m_AnimList.SetRunPaused(nSerial, 0);
}

int StepFlowStates(cPlayState& play, cGameObj& chara, int bDeathOnly, bool bVanishEnds) {
  const cFlowHold hold(chara);
  for (size_t i = 0; i < chara.m_vecFlowStates.size(); ++i) {
    if (!chara.m_vecFlowStates[i].m_nRunning) continue;
    const cPlayFlow* pFlow = chara.m_vecFlowStates[i].m_pFlow;
    if (!pFlow || pFlow->CmdCount() == 0) {
      Stop(chara.m_vecFlowStates[i], chara, play);
      continue;
    }
    if (chara.m_vecFlowStates[i].m_nPaused || chara.m_vecFlowStates[i].m_nHalted) continue;
    const uint8_t cTrigger = pFlow->Def().m_cTrigger;
    if (bDeathOnly && cTrigger != TRIGGER_DEATH) continue;
    if (Step(chara.m_vecFlowStates[i], chara, play) && i < chara.m_vecFlowStates.size())
      Stop(chara.m_vecFlowStates[i], chara, play);
    if ((bVanishEnds && chara.m_nVanish) ||
        (!bDeathOnly && cTrigger != TRIGGER_DEATH && chara.m_nHP <= 0))
      return 1;
  }
  return 0;
}

void FinishFlowStep(cGameObj& chara) {
  if (chara.m_nFlowRemoval) {
    for (size_t i = 0; i < chara.m_vecFlowStates.size();) {
      if (chara.m_vecFlowStates[i].m_nRemoval && EraseFlow(chara, static_cast<int>(i))) continue;
      ++i;
    }
    chara.RelinkFlowStates();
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
    for (cFlowState& state : chara.m_vecFlowStates) StopGoingRun(state, chara);
    chara.m_vecFlowStates.clear();
    chara.m_AnimList.clear();
    chara.RelinkFlowStates();
    return 0;
  }
  int nFirst = -1;
  for (size_t i = 0; i < chara.m_vecFlowStates.size();) {
    const cPlayFlow* pFlow = chara.m_vecFlowStates[i].m_pFlow;
    const uint8_t cId = pFlow ? pFlow->Def().m_cId : 0;
    if (cId == 0 || cId != static_cast<uint8_t>(cKey)) {
      ++i;
      continue;
    }
    if (nFirst < 0) nFirst = static_cast<int>(i);
    if (!EraseFlow(chara, static_cast<int>(i))) ++i;
  }
  chara.RelinkFlowStates();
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

void ChangeFlows(cPlayState& play, cPlayerObj& player, const cFlowCmd& cmd) {
  const int8_t cKey = static_cast<int8_t>(CmdParam(cmd, 1) & 0xff);
  // The flows come from the item's command, which stays as it is: the
  // player's list takes them built as the play builds them.
  auto ItsFlows = [&] {
    return SharedFlows(play, cmd.m_vecFlows, player.m_nControl == 0 ? 1 : 0,
                       player.m_Def.m_strName);
  };
  switch (CmdParam(cmd, 0)) {
    case 0:
      InsertFlows(play, player, ItsFlows(), true, -1);
      break;
    case 1: {
      const int nAt = RemoveFlowsByKey(player, cKey);
      InsertFlows(play, player, ItsFlows(), true, nAt);
      break;
    }
    case 2:
      RemoveFlowsByKey(player, cKey);
      break;
    default:
      break;
  }
}
