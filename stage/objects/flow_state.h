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

#include <array>
#include <cstddef>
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

// The plain words of a command's instance: first those that stay from one
// run of the command to the next (a start does not set them again), then
// those a start sets.
struct CMDWORDS {
  double m_dSpeed = 0;  // dots per step; a jump's start speed
  double m_dVX = 0;     // velocity this command gives
  double m_dVY = 0;
  double m_dSpeedCap = 0;  // of an accelerated movement
  double m_dPhaseX = 0;    // a circle's running phases
  double m_dPhaseY = 0;
  int32_t m_nDuration = 0;  // update steps the command lasts
  // Movement state of the movement commands.
  int32_t m_nDX = 0;  // target offsets
  int32_t m_nDY = 0;
  int32_t m_nAngle = 0;
  int32_t m_nFaceResult = 0;  // 0 keep, 1 face left, 2 face right
  int32_t m_nPrevFacing = 0;
  // Prepared with the instance: a circle's radius and its start and end
  // phases (degrees), all times the update steps per frame, and a homing
  // movement's re-aiming period in steps.
  int32_t m_nRadiusN = 0;
  int32_t m_nStartPhase = 0;
  int32_t m_nEndPhase = 0;
  int32_t m_nHomingDelay = 0;
  uint8_t m_cDir = 0;  // resolved direction, or the turning sense
  // What a start sets again.
  int32_t m_nIndex = -1;             // the command's place in its flow
  int32_t m_nDone = 0;               // finished in this run
  int32_t m_nRemain = 0;             // steps left; 0 not started (or finished)
  int32_t m_nCount = 0;              // steps run
  int32_t m_nStarted = 0;            // a jump was started
  int32_t m_nJumpDone = 0;           // this jump instance may not start another jump
  int32_t m_anWork[11] = {};         // per-kind scratch of the other command bodies
  const cFlowCmd* m_pCmd = nullptr;  // the flow's command, or the run's own copy

  // Every word as a default instance has it (word by word: no block
  // operation that a processor may not forward to what reads them next).
  void Clear();
};

// The words that stay from one run of a command to the next, from the first
// to the direction, as bytes: what a fresh instance of it has.
constexpr size_t kKeptWordBytes = 6 * sizeof(double) + 10 * sizeof(int32_t) + 1;
using CMDKEPT = std::array<unsigned char, kKeptWordBytes>;

// One command of a running flow.
class cCmdState : public CMDWORDS {
 public:
  std::list<POSITIOND> m_lstPositions;  // a homing movement's target positions

  // Fresh again, as a default one.
  void Reset() {
    Clear();
    m_lstPositions.clear();
  }
  // The words its next start finds.
  void KeptWords(CMDKEPT& kept) const;
  // Whether its next start finds it as it would find a fresh instance with
  // those words: every word that the start (cmd Init) does not set again is
  // the same, to the bit, and it remembers no positions.
  bool SameAtStart(const CMDKEPT& fresh) const;
  bool SameAtStart(const cCmdState& fresh) const;
};

// A command of a run that has begun in this run (or finished in it), or
// whose instance its body left other than a fresh one.
struct LIVECMD {
  LIVECMD() = default;
  LIVECMD(const LIVECMD& src);
  LIVECMD& operator=(const LIVECMD& src);
  LIVECMD(LIVECMD&&) noexcept = default;
  LIVECMD& operator=(LIVECMD&&) noexcept = default;

  int32_t nIndex = -1;  // its command's place; -1: no command
  // A command whose body keeps nothing has no instance: its steps left and
  // whether it finished in this run.
  int32_t nRemain = 0;
  int32_t nDone = 0;
  std::unique_ptr<cCmdState> pInst;

  int32_t Remain() const { return pInst ? pInst->m_nRemain : nRemain; }
  int32_t Done() const { return pInst ? pInst->m_nDone : nDone; }
};

// Instances of commands no run holds any more, kept for the next command
// that begins: a flow that runs many commands at once, again and again,
// takes no memory from the system for each.
class cCmdStatePool {
 public:
  static constexpr size_t kMostKept = 4096;
  // A fresh instance.
  std::unique_ptr<cCmdState> Take();
  void Give(std::unique_ptr<cCmdState> pInst);

 private:
  std::vector<std::unique_ptr<cCmdState>> m_vecFree;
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

  std::vector<LIVECMD> m_vecLive;  // by place, beside the state's own one
  // Bindings left by an "アレンジ" command for the next command: five values
  // each (kind, setting, operation, source, variable).
  std::list<cSafeVector<int32_t>> m_lstBinds;
  // The commands whose settings its bindings changed; they stay changed.
  cOwnCmds m_Own;
};

// One flow of a character as it runs. A copy runs the commands its source
// runs until its character relinks it (cGameObj::AddFlowState).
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
  const cFlowCmd& Cmd(int32_t j) const { return m_pRun ? CmdOfRun(j) : m_pFlow->Cmd(j); }
  // The pending bindings.
  std::list<cSafeVector<int32_t>>& Binds();
  bool HasBinds() const { return m_pRun && !m_pRun->m_lstBinds.empty(); }
  cFlowRun& Run();

  // The place of its flow in its character's list, and the run's commands
  // as the instances of the commands it has begun run them: its own copies
  // of the commands it changed, the flow's for the others. A character
  // puts them right (cGameObj::RelinkFlowStates) whenever the list changes
  // and whenever it takes a copy of a run.
  void Relink(int32_t nIndex);

  const cPlayFlow* m_pFlow = nullptr;  // shared with the copies of its definition
  std::unique_ptr<cFlowRun> m_pRun;
  // One command that has begun, kept here rather than in the run: most
  // runs have no other at a time.
  LIVECMD m_One;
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
  // Counts the run's starts, so that a step sees one of its own commands
  // start the run again.
  uint32_t m_nStarts = 0;
  // Every command before this one has finished in this run.
  int32_t m_nDoneBelow = 0;
  // Steps and starts of this run under way, one inside another: what the
  // run holds is tidied only when none is.
  int32_t m_nInUse = 0;
  uint8_t m_cMessageShown = 0;
  uint8_t m_cBreak = 0;
  uint8_t m_cCondLatch = 0;  // the flow's conditions held once
  uint8_t m_cKeyMatched = 0;
  uint8_t m_cKeyHeld = 0;
  uint8_t m_cFiredThisFrame = 0;
  uint8_t m_cStartedThisFrame = 0;
  CMDPREP m_Prep;        // what its commands' instances are prepared from
  int32_t m_nIndex = 0;  // the place of its flow in its character's list

 private:
  const cFlowCmd& CmdOfRun(int32_t j) const;
};
