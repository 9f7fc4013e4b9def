// A flow as it runs: starting it, stepping its commands (one after another,
// or alongside the following ones when a command is parallel), and ending,
// halting, pausing it. One command instance's own start and step are here
// too; the command bodies are reached through CmdExec.
#include <algorithm>

#include "base/logs.h"
#include "flow/command_catalogue.h"
#include "flow/trigger_kinds.h"
#include "stage/commands/flow_engine.h"
#include "stage/commands/param_binds.h"
#include "stage/objects/command_context.h"
#include "stage/objects/command_param.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/game_obj.h"

namespace {

// A message that waits for the advance key and is not an erase: the next
// message opens plainly after it.
bool IsWaitingMessage(const cFlowCmd* pCmd) {
  return pCmd && pCmd->m_cCmdSet == 0 && pCmd->m_cKind == CMD_MESSAGE && CmdParam(*pCmd, 15) == 0 &&
         CmdParam(*pCmd, 6) == 0;
}

// The group of a trigger-0 flow is busy from the stop until the end of that
// character's flow step.
void MarkStopped(cGameObj& chara, const cFlow* pFlow) {
  const uint8_t cGroup = pFlow ? pFlow->m_cGroup : 0;
  if (cGroup == 0) return;
  chara.m_vecStopGroups.At(cGroup) = 1;
  chara.m_nGroupRelease = 1;
}

}  // namespace

void Init(cCmdState& inst, cGameObj& chara, cFlowState& run, cPlayState& play) {
  inst.m_nRemain = inst.m_nDuration;
  inst.m_nDone = 0;
  // A body starts from its first step again whenever the command is reached.
  inst.m_nCount = 0;
  inst.m_nStarted = 0;
  inst.m_nJumpDone = 0;
  for (int32_t& n : inst.m_anWork) n = 0;
  const bool bArrange =
      inst.m_pCmd && inst.m_pCmd->m_cCmdSet == 0 && inst.m_pCmd->m_cKind == CMD_ARRANGE;
  // The bindings an arrangement left are for exactly this command.
  if (bArrange) return;
  if (inst.m_pCmd) ApplyParamBinds(play, *inst.m_pCmd, chara, &run);
  run.m_lstBinds.clear();
}

int Step(cCmdState& inst, cGameObj& chara, cFlowState& run, cPlayState& play) {
  if (inst.m_pCmd) CmdExec(CMDCONTEXT{chara, &run, &inst, *inst.m_pCmd, play, &chara});
  if (--inst.m_nRemain > 0) return 0;
  inst.m_nRemain = 0;
  return 1;
}

void Start(cFlowState& run, cGameObj& chara, cPlayState& play) {
  run.m_nRunning = 1;
  ++run.m_nStarts;
  run.m_nCurrent = 0;
  run.m_nStepCount = 0;
  run.m_nMessageShown = 0;
  for (cCmdState& inst : run.m_vecCmds) inst.m_nDone = 0;
  run.m_nStartedThisFrame = 1;
  if (!run.m_pFlow) return;
  const uint8_t cGroup = run.m_pFlow->m_cGroup;
  if (run.m_pFlow->m_cTrigger == TRIGGER_ALWAYS && cGroup != 0) {
    chara.m_vecRunGroups.At(cGroup) = 1;
    chara.m_vecStartGroups.At(cGroup) = 1;
  }
  if (run.m_vecCmds.empty() || run.m_pFlow->m_cTrigger != TRIGGER_STAGE_START) return;
  // Before the stage starts only what takes no time runs, all at once. The
  // caller holds the owner's flows (cFlowHold), so the commands cannot take
  // this run away under the loop; one that erased it ends the loop.
  run.m_nBreak = 0;
  for (cCmdState& inst : run.m_vecCmds) {
    const cFlowCmd* pCmd = inst.m_pCmd;
    // The kinds before the flow operation move, turn, fire or summon.
    if (!pCmd || pCmd->m_cKind < CMD_FLOW_OP || pCmd->m_cParallel == 0) continue;
    Init(inst, chara, run, play);
    if (!Step(inst, chara, run, play))
      ReportRepeatF("使用時間0なので、ここにくることはあり得ないはず！");
    if (run.m_nBreak || run.m_nErased) break;
    inst.m_nDone = 1;
  }
  Stop(run, chara);
}

int Step(cFlowState& run, cGameObj& chara, cPlayState& play) {
  run.m_nBreak = 0;
  const int32_t nCount = static_cast<int32_t>(run.m_vecCmds.size());
  if (nCount == 0) return 1;
  // A crowd's instances and commands do not stay in the cache from one
  // update step to the next: when the step will reach several, they are
  // asked for all at once, so that they arrive together rather than one by
  // one.
  const int32_t nAhead = std::min(run.m_nCurrent + 1, nCount);
  if (nAhead > 1) {
    for (int32_t i = 0; i < nAhead; ++i) __builtin_prefetch(&run.m_vecCmds[i]);
    for (int32_t i = 0; i < nAhead; ++i) __builtin_prefetch(run.m_vecCmds[i].m_pCmd);
  }
  // A parallel last command that still runs moves current past the end:
  // the bound keeps the loop inside the list.
  for (int32_t i = 0; i <= run.m_nCurrent && i < nCount; ++i) {
    cCmdState& inst = run.m_vecCmds[i];
    if (inst.m_nDone) continue;
    const cFlowCmd* pCmd = inst.m_pCmd;
    if (inst.m_nRemain == 0) {
      Init(inst, chara, run, play);
      if (!IsWaitingMessage(pCmd) && pCmd && pCmd->m_cParallel == 0) run.m_nMessageShown = 0;
    }
    const uint32_t nStarts = run.m_nStarts;
    if (pCmd && pCmd->m_cParallel == 1) {
      const int nFinished = Step(inst, chara, run, play);
      // Started again by this command: the run goes on from its first
      // command in the next step, the last command ending nothing.
      if (run.m_nStarts != nStarts) return 0;
      if (nFinished) {
        inst.m_nDone = 1;
        if (i == nCount - 1) return 1;
      }
      if (i == run.m_nCurrent) ++run.m_nCurrent;
      if (run.m_nBreak) return 0;
      continue;
    }
    const int nFinished = Step(inst, chara, run, play);
    if (run.m_nStarts != nStarts) return 0;
    if (!nFinished) {
      if (run.m_nBreak) return 0;
      continue;
    }
    inst.m_nDone = 1;
    if (IsWaitingMessage(pCmd)) run.m_nMessageShown = 1;
    if (i == nCount - 1) return 1;
    ++run.m_nCurrent;
    break;  // the next command starts in the next update step
  }
  if (run.m_vecCmds[nCount - 1].m_nDone) return 1;
  ++run.m_nStepCount;
  return 0;
}

int Stop(cFlowState& run, cGameObj& chara) {
  if (!run.m_nRunning) return 0;
  run.m_nRunning = 0;
  run.m_lstBinds.clear();
  for (cCmdState& inst : run.m_vecCmds) inst.m_nRemain = 0;
  MarkStopped(chara, run.m_pFlow);
  return 1;
}

void Halt(cFlowState& run, cGameObj& chara) {
  run.m_nHalted = 1;
  if (!run.m_nRunning) return;
  for (cCmdState& inst : run.m_vecCmds) inst.m_nRemain = 0;
  MarkStopped(chara, run.m_pFlow);
}
