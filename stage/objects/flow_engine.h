// The flow engine as the stage objects call it: starting flows on events,
// stepping the running ones, building and re-linking their run states,
// loops unrolled, the key-input conditions, the command executor and what
// the movement commands share. The bodies themselves are reached through the
// table of kinds (command_table.h).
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

// The conditions of kinds 4 to 7 for a character (null for a test of no
// character: those needing one fail) and the key-input steps. EvalKeyCond:
// whether one key step holds on the input's newest runs, without lengths.
int EvalStatusCond(cPlayState& play, const cCond& cond, cGameObj* pChara);
int EvalFlagCond(cPlayState& play, const cCond& cond, cGameObj* pChara);
int EvalStateCond(cPlayState& play, const cCond& cond, cGameObj* pChara);
int EvalDistanceCond(cPlayState& play, const cCond& cond, cGameObj* pChara);
int EvalKeyCond(cGameObj& chara, const cKeyCond& keys, const cInput* pInput);

// Key sequences (flow_keys.cpp). A cursor is, per channel (0..9 the
// directions, 10..18 the buttons), a run of its log (0 the newest) and a
// position in that run counted from its oldest frame.
struct KEYCURSOR {
  int32_t anRun[19] = {};
  int32_t anPos[19] = {};
  void AtPresent(const cInput& input);
};
bool MatchKey(const EDGERUN& run, int32_t p, const cKeyCond& step, uint8_t cState);
// Whether a step holds at the cursor; nLength takes the position that the
// step's rule picks among the matching keys.
bool MatchKeyStep(const cKeyCond& step, const KEYCURSOR& cur, const cInput& input, bool bFacesLeft,
                  int32_t& nLength);
// Moves every channel's cursor by whole frames: back when nFrames <= 0.
void ShiftKeyCursor(KEYCURSOR& cur, const cInput& input, int32_t nFrames);
bool MatchKeySequence(cFlowState& run, const cInput& input, int32_t nTolerance, bool bFacesLeft);
// The key gate of a flow about to start, with its edge and repeat latches.
bool CheckKeyConds(cGameObj& chara, cFlowState& run, const cInput* pInput);
// The first direction channel whose newest run is on, 0 when none.
int GetInputDirection(const cInput& input);

// The command executor (flow_exec.cpp), through the table of kinds
// (command_table.h): one update step of a flow's command, the preparation of
// an instance when its run state is built, and an item's command, which
// gives 0 or the outcome that ends the item's list. Kinds outside the table
// act as kind 0.
void CmdExec(const CMDCONTEXT& ctx);
void InitCmdInstance(const CMDCONTEXT& ctx);
int RunItemCmd(const CMDCONTEXT& ctx);

// What the movement commands share (flow_move.cpp). A direction of the
// input (code 12) is the one the run started with, or the current one.
int ResolveMoveDirection(cPlayState& play, cGameObj& chara, const cFlowState* pRun, int nCode,
                         int bCurrentInput, int bPlain, int bDiagonals);
int InputToDirection(int nChannel, int bPlain, int nFacing);
void SetDirVelocity(const CMDCONTEXT& ctx, double v, int nCode);
void SetAngleVelocity(const CMDCONTEXT& ctx, double v, int nCode, int32_t nAngle);
void AimAtTarget(const CMDCONTEXT& ctx, double v, int32_t dx, int32_t dy);
void ApplyMoveVelocity(cPlayState& play, cGameObj& chara, double vx, double vy, int32_t nFaceResult,
                       cCmdState& inst, int bForce);
void ComputeCmdAngle(cGameObj& chara, cCmdState& inst);
void ComputeTargetOffset(cGameObj& chara, cCmdState& inst);
void TurnAroundStep(const CMDCONTEXT& ctx);
void ComputeMoveTiming(cCmdState& inst, const cFlowCmd& cmd, int16_t sClone);
// Tenths of a second a jump of cHeight hbl takes to its top, plus one.
int32_t JumpTimeFromHeight(cPlayState& play, const cGameObj& chara, int32_t nHeight);

// The animation cues of a run state whose commands are in place
// (flow_cues.cpp).
void BuildFlowCues(cPlayState& play, cFlowState& state);

// What circle, charge, homing and edge-avoiding movement share
// (flow_move_paths.cpp).
void AvoidScreenEdge(const CMDCONTEXT& ctx, const cEdMove& move);
// A step toward a point of the screen, on the axes the freeze flags leave.
void StepToTargetPoint(cPlayState& play, cGameObj& chara, cCmdState& inst, const cEdMove& move,
                       const cGameObj* pTarget, double x, double y);

// The change of the player's flows that an item's "フローの変更" makes (its
// body waits with it while the player's own flows run, or while a caller
// holds them); the player's flows must not be held.
void ChangeFlows(cPlayState& play, cPlayerObj& player, cFlowCmd& cmd);
// Removes the flows whose ID is the key (key 0: every flow); the index of
// the first one removed, -1 when none (0 for key 0).
int RemoveFlowsByKey(cGameObj& chara, int8_t cKey);
