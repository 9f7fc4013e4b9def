// The flow engine as the stage objects call it: starting flows on events,
// stepping the running ones, building and re-linking their run states,
// loops unrolled, the command executor and what the movement commands
// share; the conditions a flow starts on are in condition_lists.h. The bodies themselves are
// reached through the table of kinds (stage/commands/command_table.h).
#pragma once

#include <cstdint>
#include <list>

#include "base/safe_vector.h"
#include "flow/flow.h"
#include "stage/objects/flow_bounds.h"

class cGameObj;
class cPlayerObj;
class cPlayState;
class cInput;
class cCmdState;
class cFlowState;
struct CMDCONTEXT;
struct EDGERUN;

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

// Unrolls every loop command of a list (a loop repeats the block of
// commands after it); nested loops multiply. A list is never unrolled
// beyond kMaxUnrolledCmds commands, nor beyond the commands the room still
// lets the round add: a loop that would is cut short there. A list whose
// loops take more than kMaxListUnrollSteps steps, or the round's last one,
// keeps every loop's block once. ExpandPlayLoopCmds unrolls a list a
// character or item of the play takes, in the room of the play's round.
constexpr size_t kMaxUnrolledCmds = 16384;
constexpr int64_t kMaxListUnrollSteps = int64_t{1} << 16;
void ExpandLoopCmds(CMD_VECTOR& vecCmds, UNROLLROOM& room);
void ExpandPlayLoopCmds(cPlayState& play, CMD_VECTOR& vecCmds);

// The command executor (flow_exec.cpp), through the table of kinds the
// play state holds: one update step of a flow's command, the preparation of
// an instance when its run state is built, and an item's command, which
// gives 0 or the outcome that ends the item's list. Kinds outside the table
// act as kind 0.
void CmdExec(const CMDCONTEXT& ctx);
void InitCmdInstance(const CMDCONTEXT& ctx);
int RunItemCmd(const CMDCONTEXT& ctx);

// A move's direction code as the character resolves it (move_direction.cpp).
// A direction of the input (code 12) is the one the run started with, or
// the current one.
int ResolveMoveDirection(cPlayState& play, cGameObj& chara, const cFlowState* pRun, int nCode,
                         int bCurrentInput, int bPlain, int bDiagonals);
int InputToDirection(int nChannel, int bPlain, int nFacing);
// The animation cues of a run state whose commands are in place
// (flow_cues.cpp).
void BuildFlowCues(cPlayState& play, cFlowState& state);

// The change of the player's flows that an item's "フローの変更" makes (its
// body waits with it while the player's own flows run, or while a caller
// holds them); the player's flows must not be held.
void ChangeFlows(cPlayState& play, cPlayerObj& player, cFlowCmd& cmd);
// Removes the flows whose ID is the key (key 0: every flow); the index of
// the first one removed, -1 when none (0 for key 0).
int RemoveFlowsByKey(cGameObj& chara, int8_t cKey);
