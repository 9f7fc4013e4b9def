// A flow as it runs: starting it, stepping its commands (one after another,
// or alongside the following ones when a command is parallel), and ending,
// halting, pausing it. One command instance's own start and step are here
// too; the command bodies are reached through CmdExec.
//
// A run holds only the commands it has reached (stage/objects/
// flow_state.h): every command before m_nDoneBelow has finished in this
// run; a command it holds a record of is as the record says; any other has
// not started, and its instance is made (PrepareCmdState) as the command is
// reached, the same as the run state's build would have made it. Records
// are tidied away only when no step or start of the run is under way, so
// that nothing a step still uses moves under it.
#include <algorithm>
#include <array>

#include "base/logs.h"
#include "files/stage_data.h"
#include "flow/command_catalogue.h"
#include "flow/trigger_kinds.h"
#include "stage/commands/command_bodies.h"
#include "stage/commands/flow_engine.h"
#include "stage/commands/param_binds.h"
#include "stage/objects/command_context.h"
#include "stage/objects/command_param.h"
#include "stage/objects/command_rows.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/play_state.h"

namespace {

// A message that waits for the advance key and is not an erase: the next
// message opens plainly after it.
bool IsWaitingMessage(const cFlowCmd* pCmd) {
  return pCmd && pCmd->m_cCmdSet == 0 && pCmd->m_cKind == CMD_MESSAGE && CmdParam(*pCmd, 15) == 0 &&
         CmdParam(*pCmd, 6) == 0;
}

// The group of a trigger-0 flow is busy from the stop until the end of that
// character's flow step.
void MarkStopped(cGameObj& chara, const cFlowState& run) {
  const uint8_t cGroup = run.m_pFlow ? run.m_pFlow->Def().m_cGroup : 0;
  if (cGroup == 0) return;
  chara.m_vecStopGroups.At(cGroup) = 1;
  chara.m_nGroupRelease = 1;
}

// A command that keeps nothing in an instance: its kind prepares nothing,
// and its body does nothing or acts without an instance (the flow
// operation acts on runs, and the kinds after it are those an item's list
// runs too, where there is none). It needs no instance: its run keeps its
// time alone. A kind past the table is not one of them: its row is
// reported as it runs.
bool KeepsNothing(cPlayState& play, const cFlowCmd& cmd) {
  if (cmd.m_cKind >= CMD_KIND_COUNT) return false;
  const CMDROW& row = play.Commands().Rows[cmd.m_cKind];
  return row.pfnSetup == &SetupNone && (row.pfnBody == &CmdNone || cmd.m_cKind >= CMD_FLOW_OP);
}

// The steps such a command lasts, as the run state's build gave them:
// tenths of a second, and more per clone, in update steps (wrapping as
// 32-bit arithmetic does).
int32_t PreparedDuration(const cFlowCmd& cmd, const CMDPREP& prep, cPlayState& play) {
  const uint32_t nTenths =
      static_cast<uint32_t>(cmd.m_sTime) +
      static_cast<uint32_t>(cmd.m_sTimeInc) * static_cast<uint32_t>(prep.sClone);
  return static_cast<int32_t>(nTenths * static_cast<uint32_t>(play.Stage().m_nSteps) * 6u);
}

bool PlaceBefore(const LIVECMD& live, int32_t j) { return live.nIndex < j; }

// The record of command j, in the state or in its run, or null.
LIVECMD* FindLive(cFlowState& run, int32_t j) {
  if (run.m_One.nIndex == j) return &run.m_One;
  if (!run.m_pRun) return nullptr;
  std::vector<LIVECMD>& v = run.m_pRun->m_vecLive;
  // Most often the newest, or the next command, which has none yet.
  if (v.empty() || v.back().nIndex < j) return nullptr;
  if (v.back().nIndex == j) return &v.back();
  const auto it = std::lower_bound(v.begin(), v.end(), j, PlaceBefore);
  return it != v.end() && it->nIndex == j ? &*it : nullptr;
}

// Whether the run holds a record of command j; most runs of a flow of the
// stage's start hold none at all.
bool HoldsRecordOf(cFlowState& run, int32_t j) {
  return (run.m_One.nIndex >= 0 || run.m_pRun) && FindLive(run, j);
}

// A record for command j, which has none: the state's own when free.
LIVECMD& AddLive(cFlowState& run, int32_t j) {
  if (run.m_One.nIndex < 0) {
    run.m_One.nIndex = j;
    return run.m_One;
  }
  std::vector<LIVECMD>& v = run.Run().m_vecLive;
  // Most often after every record the run holds.
  const auto it = v.empty() || v.back().nIndex < j
                      ? v.end()
                      : std::lower_bound(v.begin(), v.end(), j, PlaceBefore);
  LIVECMD& live = *v.emplace(it);
  live.nIndex = j;
  return live;
}

// The record goes, its instance back to the play's.
void DropLive(cFlowState& run, LIVECMD& live, cPlayState& play) {
  play.Work().m_CmdStates.Give(std::move(live.pInst));
  if (&live == &run.m_One) {
    run.m_One = LIVECMD{};
    return;
  }
  std::vector<LIVECMD>& v = run.m_pRun->m_vecLive;
  v.erase(v.begin() + (&live - v.data()));
}

// Every record of the run.
template <typename FN>
void ForEachLive(cFlowState& run, FN fn) {
  if (run.m_One.nIndex >= 0) fn(run.m_One);
  if (run.m_pRun)
    for (LIVECMD& live : run.m_pRun->m_vecLive) fn(live);
}

bool IsDone(cFlowState& run, int32_t j) {
  if (j < run.m_nDoneBelow) return true;
  const LIVECMD* p = FindLive(run, j);
  return p && p->Done();
}

int32_t RemainOf(cFlowState& run, int32_t j) {
  const LIVECMD* p = FindLive(run, j);
  return p ? p->Remain() : 0;
}

void SetDone(cFlowState& run, int32_t j) {
  if (LIVECMD* p = FindLive(run, j)) {
    if (p->pInst)
      p->pInst->m_nDone = 1;
    else
      p->nDone = 1;
  }
}

// The run's pending bindings change command j, in the run's own copy of it,
// and are gone; the command as the run has it now.
const cFlowCmd* ApplyRunBinds(cFlowState& run, int32_t j, cGameObj& chara, cPlayState& play) {
  if (!run.HasBinds()) return &run.Cmd(j);
  cFlowRun& r = *run.m_pRun;
  const cFlowCmd* pCmd = &run.Cmd(j);
  if (BindsReach(r.m_lstBinds, pCmd->GetFlowKind())) {
    cFlowCmd& own = r.m_Own.Own(j, run.m_pFlow->Cmd(j));
    ApplyParamBinds(play, own, chara, &run);
    pCmd = &own;
  }
  r.m_lstBinds.clear();
  return pCmd;
}

// Command j starts without an instance: the run's pending bindings change
// it, unless it is an arrangement, whose own bindings are for the command
// after it.
void BindAtStart(cFlowState& run, int32_t j, cGameObj& chara, cPlayState& play) {
  const cFlowCmd& cmd = run.Cmd(j);
  if (cmd.m_cCmdSet == 0 && cmd.m_cKind == CMD_ARRANGE) return;
  ApplyRunBinds(run, j, chara, play);
}

// Whether an instance's next start finds it as it would find a fresh one.
bool IsFresh(const cCmdState& inst, cFlowState& run, cPlayState& play) {
  cCmdStatePool& pool = play.Work().m_CmdStates;
  std::unique_ptr<cCmdState> pFresh = pool.Take();
  PrepareCmdState(*pFresh, run.m_pFlow->Cmd(inst.m_nIndex), run.m_Prep, play);
  const bool bSame = inst.SameAtStart(*pFresh);
  pool.Give(std::move(pFresh));
  return bSame;
}

// What the run holds, tidied: a finished command goes (its instance too,
// when fresh), and once the run has stopped, or halted, every record whose
// next start would find it as a fresh one; a run that holds nothing more
// holds no room for it.
void Settle(cFlowState& run, cPlayState& play) {
  if (run.m_nInUse > 0 || !run.m_pFlow) return;
  if (run.m_nRunning && !run.m_nHalted) {
    // The finished commands from the first one not passed yet: their
    // records lie in command order, one perhaps in the state and the rest
    // side by side in the run's list. A step may have begun a great many
    // parallel ones, so they go in one pass, a record that stays (its
    // instance other than fresh) moving up over those that went.
    const int32_t nCount = run.CmdCount();
    cCmdStatePool& pool = play.Work().m_CmdStates;
    std::vector<LIVECMD>* pList = run.m_pRun ? &run.m_pRun->m_vecLive : nullptr;
    std::vector<LIVECMD>::iterator itRead, itWrite;
    if (pList)
      itRead = itWrite =
          std::lower_bound(pList->begin(), pList->end(), run.m_nDoneBelow, PlaceBefore);
    while (run.m_nDoneBelow < nCount) {
      const int32_t j = run.m_nDoneBelow;
      if (run.m_One.nIndex == j) {
        if (!run.m_One.Done()) break;
        if (!run.m_One.pInst || IsFresh(*run.m_One.pInst, run, play))
          DropLive(run, run.m_One, play);
      } else {
        if (!pList || itRead == pList->end() || itRead->nIndex != j || !itRead->Done()) break;
        if (!itRead->pInst || IsFresh(*itRead->pInst, run, play)) {
          pool.Give(std::move(itRead->pInst));
        } else {
          if (itWrite != itRead) *itWrite = std::move(*itRead);
          ++itWrite;
        }
        ++itRead;
      }
      ++run.m_nDoneBelow;
    }
    if (pList) pList->erase(itWrite, itRead);
  } else {
    // Its next start begins every command anew: only what a fresh instance
    // would not be is kept.
    run.m_nDoneBelow = 0;
    auto Goes = [&](const LIVECMD& live) { return !live.pInst || IsFresh(*live.pInst, run, play); };
    if (run.m_One.nIndex >= 0 && Goes(run.m_One)) DropLive(run, run.m_One, play);
    if (run.m_pRun) {
      for (LIVECMD& live : run.m_pRun->m_vecLive)
        if (Goes(live)) play.Work().m_CmdStates.Give(std::move(live.pInst));
      std::erase_if(run.m_pRun->m_vecLive, [](const LIVECMD& live) { return !live.pInst; });
    }
  }
  if (run.m_pRun && run.m_pRun->IsEmpty()) run.m_pRun.reset();
}

// The commands one step or start of a run runs, told to the play's watch
// of its frames as it ends.
class cRunWork {
 public:
  cRunWork(const cFlowState& run, const cGameObj& chara, cPlayState& play)
      : m_pFlow(run.m_pFlow), m_Run(run), m_Chara(chara), m_Play(play) {}
  ~cRunWork() {
    if (m_nCmds > 0 && m_pFlow)
      m_Play.Work().m_WorkWatch.NoteFlow(*m_pFlow, m_Run, m_Chara, m_nCmds);
  }
  cRunWork(const cRunWork&) = delete;
  cRunWork& operator=(const cRunWork&) = delete;
  void Count() { ++m_nCmds; }

 private:
  const cPlayFlow* m_pFlow;
  const cFlowState& m_Run;
  const cGameObj& m_Chara;
  cPlayState& m_Play;
  int64_t m_nCmds = 0;
};

// A step or start of a run under way.
class cRunInUse {
 public:
  cRunInUse(cFlowState& run, cPlayState& play) : m_Run(run), m_Play(play) { ++run.m_nInUse; }
  ~cRunInUse() {
    if (--m_Run.m_nInUse == 0) Settle(m_Run, m_Play);
  }
  cRunInUse(const cRunInUse&) = delete;
  cRunInUse& operator=(const cRunInUse&) = delete;

 private:
  cFlowState& m_Run;
  cPlayState& m_Play;
};

// The run that runs command j, for a body that changes it: the run's own
// copy, which the command's instance (when it has one) runs from then on.
class cRunCmdOwner final : public cCmdOwner {
 public:
  cRunCmdOwner(cFlowState& run, int32_t j, cCmdState* pInst)
      : m_Run(run), m_nIndex(j), m_pInst(pInst) {}
  cFlowCmd& Own() override {
    cFlowCmd& own = m_Run.Run().m_Own.Own(m_nIndex, m_Run.m_pFlow->Cmd(m_nIndex));
    if (m_pInst) m_pInst->m_pCmd = &own;
    return own;
  }
  // The same run's next command, which has no instance.
  void Aim(int32_t j) { m_nIndex = j; }

 private:
  cFlowState& m_Run;
  int32_t m_nIndex;
  cCmdState* m_pInst;
};

// One step of the body of command j (cmd, as the run has it), which keeps
// nothing in an instance (its row pfnBody), for owner aimed at it.
[[gnu::always_inline]] inline void ActAlone(cFlowState& run, int32_t j, const cFlowCmd& cmd,
                                            CMDBODY pfnBody, cRunCmdOwner& owner, cGameObj& chara,
                                            cPlayState& play) {
  if (pfnBody == &CmdNone) return;
  owner.Aim(j);
  pfnBody(CMDCONTEXT{chara, &run, nullptr, cmd, play, &chara, &owner});
}

// Command j is reached (or run at once in the stage's start): its instance
// made when the run has none (its fresh words then in *pFresh, when asked
// for: true), then its start.
bool BeginCmd(cFlowState& run, int32_t j, cGameObj& chara, cPlayState& play,
              CMDKEPT* pFresh = nullptr) {
  LIVECMD* p = FindLive(run, j);
  if (p && p->pInst) {
    Init(*p->pInst, chara, run, play);
    return false;
  }
  const cFlowCmd& shared = run.m_pFlow->Cmd(j);
  if (!p && !KeepsNothing(play, shared)) {
    std::unique_ptr<cCmdState> pInst = play.Work().m_CmdStates.Take();
    PrepareCmdState(*pInst, shared, run.m_Prep, play);
    if (pFresh) pInst->KeptWords(*pFresh);
    pInst->m_nIndex = j;
    if (run.m_pRun)
      if (const cFlowCmd* pOwn = run.m_pRun->m_Own.Find(j)) pInst->m_pCmd = pOwn;
    cCmdState& inst = *pInst;
    AddLive(run, j).pInst = std::move(pInst);
    Init(inst, chara, run, play);
    return pFresh != nullptr;
  }
  // Nothing but its time: its steps and whether it finished.
  if (!p) p = &AddLive(run, j);
  p->nRemain = PreparedDuration(shared, run.m_Prep, play);
  p->nDone = 0;
  BindAtStart(run, j, chara, play);
  return false;
}

// One update step of command j, which has begun.
int StepCmd(cFlowState& run, int32_t j, cGameObj& chara, cPlayState& play) {
  LIVECMD* p = FindLive(run, j);
  if (!p) return 1;
  if (p->pInst) {
    // The instance stays where it is whatever the body does.
    cCmdState& inst = *p->pInst;
    return Step(inst, chara, run, play);
  }
  // Its body keeps nothing: it acts, and its time passes. The body may
  // start the run again, which moves its records.
  const cFlowCmd& cmd = run.Cmd(j);
  cRunCmdOwner owner(run, j, nullptr);
  ActAlone(run, j, cmd, GetCmdRow(play.Commands(), cmd).pfnBody, owner, chara, play);
  p = FindLive(run, j);
  if (!p) return 1;
  if (--p->nRemain > 0) return 0;
  p->nRemain = 0;
  return 1;
}

// Every command of the run not started: Stop and Halt.
void ClearRemain(cFlowState& run) {
  ForEachLive(run, [](LIVECMD& live) {
    if (live.pInst)
      live.pInst->m_nRemain = 0;
    else
      live.nRemain = 0;
  });
}

// The commands of a flow of the stage's start that take no time, all run
// in its start. The caller holds the owner's flows (cFlowHold), so the
// commands cannot take this run away under the loop; one that erased it
// ends the loop.
void RunAtStageStart(cFlowState& run, cGameObj& chara, cPlayState& play, cRunWork& work) {
  const std::array<CMDROW, CMD_KIND_COUNT>& rows = play.Commands().Rows;
  cRunCmdOwner owner(run, 0, nullptr);
  run.m_cBreak = 0;
  for (int32_t j = 0; j < run.CmdCount(); ++j) {
    const cFlowCmd& cmd = run.Cmd(j);
    // The kinds before the flow operation move, turn, fire or summon.
    if (cmd.m_cKind < CMD_FLOW_OP || cmd.m_cParallel == 0) continue;
    work.Count();
    if (KeepsNothing(play, cmd) && !HoldsRecordOf(run, j)) {
      // A command that keeps nothing, and that the run holds nothing of,
      // runs as a plain list runs it: its bindings, its one step, and
      // nothing for the run to keep, since the run stops right after.
      const cFlowCmd* pCmd = &cmd;
      if (run.HasBinds()) {
        BindAtStart(run, j, chara, play);
        pCmd = &run.Cmd(j);
      }
      ActAlone(run, j, *pCmd, rows[cmd.m_cKind].pfnBody, owner, chara, play);
      const cFlowCmd& shared = run.m_pFlow->Cmd(j);
      if ((shared.m_sTime != 0 || shared.m_sTimeInc != 0) &&
          PreparedDuration(shared, run.m_Prep, play) > 1)
        ReportRepeatF("使用時間0なので、ここにくることはあり得ないはず！");
      if (run.m_cBreak || run.m_nErased) break;
      continue;
    }
    CMDKEPT fresh;
    const bool bNew = BeginCmd(run, j, chara, play, &fresh);
    if (!StepCmd(run, j, chara, play))
      ReportRepeatF("使用時間0なので、ここにくることはあり得ないはず！");
    if (run.m_cBreak || run.m_nErased) break;
    SetDone(run, j);
    // The run stops once its commands have run: what its start alone holds
    // of a command goes now, unless the instance is other than fresh.
    if (run.m_nInUse != 1) continue;
    if (LIVECMD* p = FindLive(run, j)) {
      if (!p->pInst || (bNew ? p->pInst->SameAtStart(fresh) : IsFresh(*p->pInst, run, play)))
        DropLive(run, *p, play);
    }
  }
}

}  // namespace

void PrepareCmdState(cCmdState& inst, const cFlowCmd& cmd, const CMDPREP& prep, cPlayState& play) {
  inst.m_pCmd = &cmd;
  const int32_t n = play.Stage().m_nSteps;
  inst.m_nDuration = PreparedDuration(cmd, prep, play);
  if (cmd.m_pMove) {
    const cEdMove& move = *cmd.m_pMove;
    inst.m_dSpeed = (move.m_sSpeed + move.m_sSpeedInc * prep.sClone) * 0.1 / n;
    if (move.m_cInertia) inst.m_dSpeedCap = move.m_sSpeedCap * 0.1 / n;
    inst.m_cDir = static_cast<uint8_t>(move.m_cDirection);
  }
  InitCmdInstance(prep, inst, play);
}

cCmdState& CmdInstance(cFlowState& run, int32_t j, cPlayState& play) {
  LIVECMD* p = FindLive(run, j);
  if (p && p->pInst) return *p->pInst;
  std::unique_ptr<cCmdState> pInst = play.Work().m_CmdStates.Take();
  PrepareCmdState(*pInst, run.m_pFlow->Cmd(j), run.m_Prep, play);
  pInst->m_nIndex = j;
  pInst->m_pCmd = &run.Cmd(j);
  // As the run stands: a command that keeps nothing may have begun already.
  if (p) {
    pInst->m_nRemain = p->nRemain;
    pInst->m_nDone = p->nDone;
  } else {
    pInst->m_nDone = j < run.m_nDoneBelow ? 1 : 0;
    p = &AddLive(run, j);
  }
  p->pInst = std::move(pInst);
  return *p->pInst;
}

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
  // An instance outside its run's list (a test's) has no command of the
  // run's to change.
  if (inst.m_nIndex >= 0 && inst.m_nIndex < run.CmdCount())
    inst.m_pCmd = ApplyRunBinds(run, inst.m_nIndex, chara, play);
  else if (run.m_pRun)
    run.m_pRun->m_lstBinds.clear();
}

int Step(cCmdState& inst, cGameObj& chara, cFlowState& run, cPlayState& play) {
  if (inst.m_pCmd) {
    // An instance outside its run's list (a test's) has no command of the
    // run's to change.
    cRunCmdOwner owner(run, inst.m_nIndex, &inst);
    const bool bOwned = run.m_pFlow && inst.m_nIndex >= 0 && inst.m_nIndex < run.CmdCount();
    CmdExec(CMDCONTEXT{chara, &run, &inst, *inst.m_pCmd, play, &chara, bOwned ? &owner : nullptr});
  }
  if (--inst.m_nRemain > 0) return 0;
  inst.m_nRemain = 0;
  return 1;
}

void Start(cFlowState& run, cGameObj& chara, cPlayState& play) {
  run.m_nRunning = 1;
  ++run.m_nStarts;
  run.m_nCurrent = 0;
  run.m_nStepCount = 0;
  run.m_cMessageShown = 0;
  // Every command of the run not finished.
  run.m_nDoneBelow = 0;
  ForEachLive(run, [](LIVECMD& live) {
    if (live.pInst)
      live.pInst->m_nDone = 0;
    else
      live.nDone = 0;
  });
  run.m_cStartedThisFrame = 1;
  if (!run.m_pFlow) return;
  const cFlow& flow = run.m_pFlow->Def();
  const uint8_t cGroup = flow.m_cGroup;
  if (flow.m_cTrigger == TRIGGER_ALWAYS && cGroup != 0) {
    chara.m_vecRunGroups.At(cGroup) = 1;
    chara.m_vecStartGroups.At(cGroup) = 1;
  }
  if (run.CmdCount() == 0 || flow.m_cTrigger != TRIGGER_STAGE_START) return;
  // Before the stage starts only what takes no time runs, all at once.
  const cRunInUse use(run, play);
  cRunWork work(run, chara, play);
  RunAtStageStart(run, chara, play, work);
  Stop(run, chara, play);
}

int Step(cFlowState& run, cGameObj& chara, cPlayState& play) {
  run.m_cBreak = 0;
  const int32_t nCount = run.CmdCount();
  if (nCount == 0) return 1;
  const cRunInUse use(run, play);
  cRunWork work(run, chara, play);
  // A parallel last command that still runs moves current past the end:
  // the bound keeps the loop inside the list. The commands before the
  // first unfinished one are passed over as finished.
  for (int32_t i = run.m_nDoneBelow; i <= run.m_nCurrent && i < nCount; ++i) {
    if (IsDone(run, i)) continue;
    if (RemainOf(run, i) == 0) {
      BeginCmd(run, i, chara, play);
      const cFlowCmd& cmd = run.Cmd(i);
      if (!IsWaitingMessage(&cmd) && cmd.m_cParallel == 0) run.m_cMessageShown = 0;
    }
    const uint32_t nStarts = run.m_nStarts;
    work.Count();
    if (run.Cmd(i).m_cParallel == 1) {
      const int nFinished = StepCmd(run, i, chara, play);
      // Started again by this command: the run goes on from its first
      // command in the next step, the last command ending nothing.
      if (run.m_nStarts != nStarts) return 0;
      if (nFinished) {
        SetDone(run, i);
        if (i == nCount - 1) return 1;
      }
      if (i == run.m_nCurrent) ++run.m_nCurrent;
      if (run.m_cBreak) return 0;
      continue;
    }
    const int nFinished = StepCmd(run, i, chara, play);
    if (run.m_nStarts != nStarts) return 0;
    if (!nFinished) {
      if (run.m_cBreak) return 0;
      continue;
    }
    SetDone(run, i);
    if (IsWaitingMessage(&run.Cmd(i))) run.m_cMessageShown = 1;
    if (i == nCount - 1) return 1;
    ++run.m_nCurrent;
    break;  // the next command starts in the next update step
  }
  if (IsDone(run, nCount - 1)) return 1;
  ++run.m_nStepCount;
  return 0;
}

int StopGoingRun(cFlowState& run, cGameObj& chara) {
  if (!run.m_nRunning) return 0;
  run.m_nRunning = 0;
  if (run.m_pRun) run.m_pRun->m_lstBinds.clear();
  ClearRemain(run);
  MarkStopped(chara, run);
  return 1;
}

int Stop(cFlowState& run, cGameObj& chara, cPlayState& play) {
  if (!StopGoingRun(run, chara)) return 0;
  Settle(run, play);
  return 1;
}

void Halt(cFlowState& run, cGameObj& chara, cPlayState& play) {
  run.m_nHalted = 1;
  if (!run.m_nRunning) return;
  ClearRemain(run);
  MarkStopped(chara, run);
  Settle(run, play);
}
