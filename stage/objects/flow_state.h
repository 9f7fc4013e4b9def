// The run state of one flow of a character and the instances of its
// commands: what the flow engine keeps while a flow runs. The objects hold
// these records; the engine that starts, steps and stops them is in
// stage/commands/flow_engine.h.
//
// The flow and its commands are shared with every object made from the
// same definition (stage/objects/play_flows.h); a run state holds only what
// is its own. A flow that has not started holds no instance of any
// command: an instance is made, from what its command and its owner
// prepare, when the run reaches its command, and goes again once it has
// finished unless its body left it other than a fresh one (a movement's
// speed, a homing movement's remembered positions), which its next start
// must find. A command whose body keeps nothing (a wait) never has an
// instance: its steps left are all there is of it.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "base/safe_vector.h"
#include "flow/flow.h"
#include "stage/objects/play_flows.h"

// A remembered position of a homing movement.
struct POSITIOND {
  double dX = 0;
  double dY = 0;
};

// One command of a running flow.
class cCmdState {
 public:
  const cFlowCmd* m_pCmd = nullptr;  // the flow's command, or the run's own copy
  int32_t m_nIndex = -1;             // the command's place in its flow
  int32_t m_nDone = 0;               // finished in this run
  int32_t m_nDuration = 0;           // update steps the command lasts
  int32_t m_nRemain = 0;             // steps left; 0 not started (or finished)
  uint8_t m_cDir = 0;                // resolved direction, or the turning sense
  // Movement state of the movement commands.
  int32_t m_nDX = 0;  // target offsets
  int32_t m_nDY = 0;
  double m_dSpeed = 0;  // dots per step; a jump's start speed
  int32_t m_nAngle = 0;
  double m_dVX = 0;  // velocity this command gives
  double m_dVY = 0;
  int32_t m_nFaceResult = 0;  // 0 keep, 1 face left, 2 face right
  int32_t m_nCount = 0;       // steps run
  int32_t m_nStarted = 0;     // a jump was started
  double m_dSpeedCap = 0;     // of an accelerated movement
  int32_t m_nPrevFacing = 0;
  int32_t m_nJumpDone = 0;  // this jump instance may not start another jump
  std::list<POSITIOND> m_lstPositions;
  // Prepared with the instance: a circle's radius and its start and end
  // phases (degrees), all times the update steps per frame, and a homing
  // movement's re-aiming period in steps.
  int32_t m_nRadiusN = 0;
  int32_t m_nStartPhase = 0;
  int32_t m_nEndPhase = 0;
  int32_t m_nHomingDelay = 0;
  double m_dPhaseX = 0;  // a circle's running phases
  double m_dPhaseY = 0;
  int32_t m_anWork[11] = {};  // per-kind scratch of the other command bodies

  // Whether its next start finds it as it would find a fresh instance:
  // every word that the start (cmd Init) does not set again is the same, to
  // the bit.
  bool SameAtStart(const cCmdState& fresh) const;
};

// A command of a run that has begun in this run (or finished in it), or
// whose instance its body left other than a fresh one.
struct LIVECMD {
  int32_t nIndex = 0;
  // A command whose body keeps nothing has no instance: its steps left and
  // whether it finished in this run.
  int32_t nRemain = 0;
  int32_t nDone = 0;
  std::unique_ptr<cCmdState> pInst;

  int32_t Remain() const { return pInst ? pInst->m_nRemain : nRemain; }
  int32_t Done() const { return pInst ? pInst->m_nDone : nDone; }
};

// What a run keeps beyond its state's words, while it has something to
// keep: its commands that have begun (but the one its state keeps), its
// pending bindings, the commands it changed.
class cFlowRun {
 public:
  cFlowRun() = default;
  cFlowRun(const cFlowRun& src);
  cFlowRun& operator=(const cFlowRun&) = delete;

  bool IsEmpty() const { return m_vecLive.empty() && m_lstBinds.empty() && m_Own.empty(); }

  std::vector<LIVECMD> m_vecLive;  // by place
  // Bindings left by an "アレンジ" command for the next command: five values
  // each (kind, setting, operation, source, variable).
  std::list<cSafeVector<int32_t>> m_lstBinds;
  // The commands whose settings its bindings changed; they stay changed.
  cOwnCmds m_Own;
};

// One flow of a character as it runs.
class cFlowState {
 public:
  cFlowState() = default;
  cFlowState(const cFlowState& src);
  cFlowState& operator=(const cFlowState& src);
  cFlowState(cFlowState&&) noexcept = default;
  cFlowState& operator=(cFlowState&&) noexcept = default;

  void Pause() { m_nPaused = 1; }
  void Resume() { m_nPaused = 0; }

  int32_t CmdCount() const { return m_pFlow ? m_pFlow->CmdCount() : 0; }
  // Command j as this run has it: its own copy once a binding changed it.
  const cFlowCmd& Cmd(int32_t j) const;
  // The pending bindings.
  std::list<cSafeVector<int32_t>>& Binds();
  bool HasBinds() const { return m_pRun && !m_pRun->m_lstBinds.empty(); }
  cFlowRun& Run();

  const cPlayFlow* m_pFlow = nullptr;  // shared with the copies of its definition
  std::unique_ptr<cFlowRun> m_pRun;
  int32_t m_nSerial = 0;  // tags the animations the run starts
  int32_t m_nRunning = 0;
  int32_t m_nPaused = 0;
  int32_t m_nHalted = 0;
  int32_t m_nRemoval = 0;  // erase this flow at the end of the character's step
  // Erased while a caller held the character's flows: stopped, never
  // started again, and gone when the last hold ends (cFlowHold).
  int32_t m_nErased = 0;
  int32_t m_nCurrent = 0;  // first command not yet passed
  int32_t m_nStepCount = 0;
  int32_t m_nInputDir = 0;  // input direction channel when the flow started
  int32_t m_nMessageShown = 0;
  int32_t m_nBreak = 0;
  // Counts the run's starts, so that a step sees one of its own commands
  // start the run again.
  uint32_t m_nStarts = 0;
  // Every command before this one has finished in this run.
  int32_t m_nDoneBelow = 0;
  // Steps and starts of this run under way, one inside another: what the
  // run holds is tidied only when none is.
  int32_t m_nInUse = 0;
  // The one command without an instance that has begun, kept here rather
  // than in the run (-1 none): most runs have no other.
  int32_t m_nLightAt = -1;
  int32_t m_nLightRemain = 0;
  uint8_t m_cLightDone = 0;
  uint8_t m_cCondLatch = 0;  // the flow's conditions held once
  uint8_t m_cKeyMatched = 0;
  uint8_t m_cKeyHeld = 0;
  uint8_t m_cFiredThisFrame = 0;
  uint8_t m_cStartedThisFrame = 0;
  CMDPREP m_Prep;  // what its commands' instances are prepared from
};
