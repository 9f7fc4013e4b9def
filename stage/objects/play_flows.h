// The flows and command lists that the play's characters and items run, as
// the play holds them: the lists of one definition are built once, their
// loops unrolled, and shared read-only by every object made from it (the
// copies a placement makes, the characters a summon makes, the items of one
// kind, the flows an item puts into the player's list). A list's loops
// unroll to an order of the list's own commands: a block repeated a
// thousand times is its commands once and a thousand places in the order.
// What an object changes in a command while it plays (a setting that an
// arrangement binds) goes to the object's own copy of that one command
// (cOwnCmds), which no other object sees. The play builds and keeps them
// through its flow library (stage/objects/flow_library.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "flow/flow.h"
#include "stage/objects/cmd_order.h"
#include "stage/objects/unroll_charge.h"

// An animation a flow starts when its step count reaches nStart.
struct ANIMCUE {
  int32_t nStart = 0;
  int32_t nStart2 = 0;
  int16_t sAnime = 0;      // database animation
  int16_t sSkipped = 0;    // frames already run when it starts
  int16_t sLength = 0;     // frames of the animation
  int16_t sCmdFrames = 0;  // frames of its command
  int32_t bHold = 0;       // its hold frame lasts the command's time
};

// The commands that the runs of one shared list (a definition's flow, an
// item definition's commands) ran in one frame of the play: counted by the
// play's watch of its frames (frame_work_watch.h), which numbers its frames
// from 1 and so starts a count afresh in each.
struct WORKTALLY {
  uint32_t nFrame = 0;
  int64_t nCmds = 0;
};

// A command list as the play runs it: the list as its definition holds it
// (loops and all), and the order the play runs, each entry one of those
// commands. The order points into the list, so a list is moved, never
// copied.
class cPlayCmds {
 public:
  cPlayCmds() = default;
  // The list in its own order (nothing unrolled).
  explicit cPlayCmds(CMD_VECTOR vecCmds);
  cPlayCmds(const cPlayCmds&) = delete;
  cPlayCmds& operator=(const cPlayCmds&) = delete;
  cPlayCmds(cPlayCmds&&) noexcept = default;
  cPlayCmds& operator=(cPlayCmds&&) noexcept = default;

  int32_t Count() const { return static_cast<int32_t>(m_vecOrder.size()); }
  const cFlowCmd& At(int32_t j) const { return *m_vecOrder[static_cast<size_t>(j)]; }

  CMD_VECTOR m_vecWritten;
  CMDORDER m_vecOrder;
};

// What the instance of a command is prepared from, besides the command and
// the stage: its owner's copy number (the clone value that the increases of
// its settings multiply), whether its movements are mirrored for it (it
// starts facing right), and whether a player operates it (a jump's speed
// differs). Taken from the owner as its run state is built.
struct CMDPREP {
  int16_t sClone = 0;
  uint8_t cMirror = 0;
  uint8_t bOperated = 0;

  uint32_t Key() const {
    return static_cast<uint32_t>(static_cast<uint16_t>(sClone)) | uint32_t{cMirror} << 16 |
           uint32_t{bOperated} << 24;
  }
};

// A flow as the play runs it.
class cPlayFlow {
 public:
  // The flow in its own order, its commands taken out of it.
  explicit cPlayFlow(cFlow flow);
  cPlayFlow(const cPlayFlow&) = delete;
  cPlayFlow& operator=(const cPlayFlow&) = delete;
  cPlayFlow(cPlayFlow&&) noexcept = default;
  cPlayFlow& operator=(cPlayFlow&&) noexcept = default;

  // Its trigger, ID, group, conditions and key steps. Its own command list
  // is empty: the commands are Cmd(j).
  const cFlow& Def() const { return m_Def; }
  int32_t CmdCount() const { return m_Cmds.Count(); }
  const cFlowCmd& Cmd(int32_t j) const { return m_Cmds.At(j); }

  cFlow m_Def;
  cPlayCmds m_Cmds;
  // Some command of it has a lead-in animation to cue.
  bool m_bCued = false;
  // The cues of its runs by their preparation's key (their commands' times
  // depend on it), worked out when the first such run starts.
  mutable std::map<uint32_t, std::vector<ANIMCUE>> m_mapCues;
  // What its runs ran in the frame, whoever runs them.
  mutable WORKTALLY m_Work;
};

// The flows of one definition.
class cFlowSet {
 public:
  std::vector<cPlayFlow> m_vecFlows;
  // The commands its loops added, counted in the play's tally while it is
  // held.
  cUnrollCharge m_Unrolled;
};

// The command list of one item definition.
class cCmdSet {
 public:
  cPlayCmds m_Cmds;
  cUnrollCharge m_Unrolled;
  // What the items of it ran in the frame.
  mutable WORKTALLY m_Work;
};

// The commands of a shared list that one object has changed: its own
// copies, by their place in the list.
class cOwnCmds {
 public:
  cOwnCmds() = default;
  cOwnCmds(const cOwnCmds& src);
  cOwnCmds& operator=(const cOwnCmds& src);
  cOwnCmds(cOwnCmds&&) noexcept = default;
  cOwnCmds& operator=(cOwnCmds&&) noexcept = default;

  bool empty() const { return m_vecCmds.empty(); }
  // Its copy of the command at place j, or null.
  const cFlowCmd* Find(int32_t j) const;
  // Its copy of the command at place j, made from the shared one the first
  // time.
  cFlowCmd& Own(int32_t j, const cFlowCmd& shared);

 private:
  std::vector<std::pair<int32_t, std::unique_ptr<cFlowCmd>>> m_vecCmds;  // by place
};

// An item's commands as it runs them: the shared list, and what the
// player's bindings changed in this item's commands. A list given by a
// command from a palette runs where it stands, and its changes stay there.
class cItemCmds {
 public:
  cItemCmds() = default;
  explicit cItemCmds(std::shared_ptr<const cCmdSet> pSet) : m_pSet(std::move(pSet)) {}
  explicit cItemCmds(CMD_VECTOR& vecInPlace) : m_pInPlace(&vecInPlace) {}

  int32_t Count() const;
  // Command j as this item has it.
  const cFlowCmd& At(int32_t j) const;
  // Command j to change: this item's own copy of it.
  cFlowCmd& Own(int32_t j);
  const cCmdSet* Shared() const { return m_pSet.get(); }

 private:
  std::shared_ptr<const cCmdSet> m_pSet;
  CMD_VECTOR* m_pInPlace = nullptr;
  cOwnCmds m_Own;
};
