// The flow engine: starting flows on events, stepping the running ones
// (a character's flows of one update step, RunFlows), building their run
// states, loops unrolled, the command executor and an item's commands. The
// conditions a flow starts on are in conditions.h; the bodies are reached
// through the table of kinds (command_table.h). The code below the engine
// reaches it through the play state (stage/objects/flow_link.h, implemented
// in flow_engine_link.h).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "base/safe_vector.h"
#include "flow/flow.h"
#include "stage/commands/loop_unroll.h"
#include "stage/objects/flow_bounds.h"
#include "stage/objects/play_flows.h"

class cCharaObj;
class cGameObj;
class cPlayerObj;
class cPlayState;
class cInput;
class cCmdState;
class cFlowState;
struct CMDCONTEXT;

// Holds a character's flows while a caller steps, starts or scans them: a
// flow erased meanwhile is only stopped and marked, and goes when the last
// hold ends, so no run, command or flow that a caller (at any depth of
// commands starting flows) still uses is freed or moved under it.
class cFlowHold {
 public:
  explicit cFlowHold(cGameObj& chara);
  ~cFlowHold();
  cFlowHold(const cFlowHold&) = delete;
  cFlowHold& operator=(const cFlowHold&) = delete;

 private:
  cGameObj& m_Chara;
};

// A definition's flows, or an item's commands, as the play runs them: found
// in the play's library when flows (commands) that are the same were built
// already, else built from vecFlows (vecCmds) and kept there: every flow's
// loops unrolled within the play's bounds, and (for flows) every jump's
// time prepared for characters a player operates (bOperated) or not. A list
// whose loops do not fit ends the play, with a line and a box that name it
// (by its definition's name, strName) and its size; its loops then stay as
// they are written, and it is not kept.
std::shared_ptr<const cFlowSet> SharedFlows(cPlayState& play, FLOW_VECTOR vecFlows,
                                            uint8_t bOperated, const std::string& strName);
std::shared_ptr<const cCmdSet> SharedCmds(cPlayState& play, CMD_VECTOR vecCmds,
                                          const std::string& strName);
// The flows of a character as they stand, each with its commands as its run
// has them (unrolled, and changed where its bindings changed them): what the
// player takes into the next stage.
FLOW_VECTOR FlowsAsTheyStand(const cGameObj& chara);

// Starting flows (flow_engine.cpp): the flows of trigger kind cKind whose
// conditions and keys hold start, unless running, paused, halted or started
// in this frame (a partner is stored in the flow's slot; cKey >= 1 starts
// only the flows of that ID). FireTrigger: with no partner or key.
void FireFlows(cPlayState& play, cGameObj& chara, int8_t cKind, cGameObj* pPartner, int8_t cKey);
void FireTrigger(cPlayState& play, cGameObj& chara, int8_t cKind);
// A new frame: every flow may fire and start again.
void ClearFlowFrameFlags(cGameObj& chara);
// Run states for the flows of a set put into the character's list at
// nIndex (bInsert; at the end when nIndex is outside), or for the whole
// list anew; the flows put in. The states share the set's flows and keep
// it while the character lives; each holds what its commands' instances
// are prepared from, taken from the character now.
int InsertFlows(cPlayState& play, cGameObj& chara, const std::shared_ptr<const cFlowSet>& pSet,
                bool bInsert, int nIndex);
// Stops flow i and takes it away with its run: at once (true), or, while
// a caller holds the flows (cFlowHold), when the last hold ends. EraseFlow
// leaves the runs to be relinked (cGameObj::RelinkFlowStates) by its
// caller, once all its removals are done.
bool RemoveFlow(cGameObj& chara, int nIndex);
bool EraseFlow(cGameObj& chara, int nIndex);
// The animations a flow run started (tagged with its serial): removed,
// held still, or let run on again.
void RemoveFlowAnims(cGameObj& chara, int32_t nSerial);
void PauseFlowAnims(cGameObj& chara, int32_t nSerial);
void ResumeFlowAnims(cGameObj& chara, int32_t nSerial);
// Steps the running flows of one RunFlows (the loop both classes share);
// 1 when RunFlows is to end at once: HP gone, or (bVanishEnds) vanished.
int StepFlowStates(cPlayState& play, cGameObj& chara, int bDeathOnly, bool bVanishEnds);
// The end of RunFlows: removals asked for, groups released.
void FinishFlowStep(cGameObj& chara);

// A character's flows of one update step (chara_flows.cpp): speeds and
// flags of the step reset, the cued animations started, the flows stepped;
// 1 when they defeated it. The player's also applies the flow changes its
// items left meanwhile and its jump's end. A character of either class.
int RunFlows(cPlayState& play, cCharaObj& chara, int bDeathOnly);
int RunFlows(cPlayState& play, cPlayerObj& player, int bDeathOnly);
int RunFlows(cPlayState& play, cGameObj& chara, int bDeathOnly);
// An item's commands on the player: 0, 2 (the player's HP is gone) or the
// first non-zero command result. pCurrentObj: the current object of the
// flow command that handed the item over, null for an item taken in the
// stage.
int RunItemCommands(cPlayState& play, cPlayerObj& player, cItemCmds& cmds,
                    const cGameObj* pCurrentObj);

// A flow as it runs (flow_run.cpp). Start and stepping (Step gives 1 when
// the flow has ended); Stop gives 0 when it was not running. Step's
// character is the flow's owner, whose flow step it is. Start's is the
// current object: the owner when an event starts the flow, but the
// character whose command starts it when that is another's; the started
// flow's group and, for a flow of the stage's start, its commands are that
// character's. Stop and Halt take the owner.
void Start(cFlowState& run, cGameObj& chara, cPlayState& play);
int Step(cFlowState& run, cGameObj& chara, cPlayState& play);
int Stop(cFlowState& run, cGameObj& chara, cPlayState& play);
void Halt(cFlowState& run, cGameObj& chara, cPlayState& play);
// Stops a run whose flow is being taken away: what it holds goes with it.
int StopGoingRun(cFlowState& run, cGameObj& chara);
// One command instance of a run: its first preparation when the command is
// reached (the run's pending bindings change the command first, in the
// run's own copy of it), and one update step; Step gives 1 when the command
// has finished. Both act for the current object, the character whose flows
// are being stepped or started (see Start), which need not be the run's
// owner.
void Init(cCmdState& inst, cGameObj& chara, cFlowState& run, cPlayState& play);
int Step(cCmdState& inst, cGameObj& chara, cFlowState& run, cPlayState& play);
// The instance of command j of a run as its next start finds it: the one
// the run keeps, or one made now as its run state's build would have made
// it (and kept by the run from now on).
cCmdState& CmdInstance(cFlowState& run, int32_t j, cPlayState& play);
// A fresh instance of a command for a run state's owner (prep): its
// duration, speeds and direction, and what the kind prepares.
void PrepareCmdState(cCmdState& inst, const cFlowCmd& cmd, const CMDPREP& prep, cPlayState& play);

// The command executor (flow_exec.cpp), through the table of kinds the
// play state holds: one update step of a flow's command, the kind's
// preparation of an instance (inst.m_pCmd), and an item's command, which
// gives 0 or the outcome that ends the item's list. Kinds outside the table
// act as kind 0.
void CmdExec(const CMDCONTEXT& ctx);
void InitCmdInstance(const CMDPREP& prep, cCmdState& inst, cPlayState& play);
int RunItemCmd(const CMDCONTEXT& ctx);

// The animation cues of a flow whose commands last vecDurations steps, and
// those of a run (its flow's, as its owner's preparation times them; worked
// out once for the flow and that preparation), and the cued animations that
// start in this step of the character's running flows (flow_cues.cpp).
std::vector<ANIMCUE> BuildFlowCues(cPlayState& play, const cPlayFlow& flow,
                                   const std::vector<int32_t>& vecDurations);
const std::vector<ANIMCUE>& FlowCues(cPlayState& play, const cFlowState& run);
void StartFlowAnims(cPlayState& play, cGameObj& chara);

// The change of the player's flows that an item's "フローの変更" makes (its
// body waits with it while the player's own flows run, or while a caller
// holds them); the player's flows must not be held.
void ChangeFlows(cPlayState& play, cPlayerObj& player, const cFlowCmd& cmd);
// Removes the flows whose ID is the key (key 0: every flow); the index of
// the first one removed, -1 when none (0 for key 0).
int RemoveFlowsByKey(cGameObj& chara, int8_t cKey);
