// What the movement commands share (command_moves.cpp): the velocity a
// direction, an angle or a target gives, how a velocity is applied, the
// turn-around walker's step and the timing of a move; and what circle,
// charge, homing and edge-avoiding movement share (command_move_paths.cpp).
#pragma once

#include <cstdint>

class cCharaObj;
class cCmdState;
class cEdMove;
class cFlowCmd;
class cFlowState;
class cGameObj;
class cPlayState;
class cPlayerObj;
struct CMDCONTEXT;

void SetDirVelocity(const CMDCONTEXT& ctx, double v, int nCode);
void SetAngleVelocity(const CMDCONTEXT& ctx, double v, int nCode, int32_t nAngle);
void AimAtTarget(const CMDCONTEXT& ctx, double v, int32_t dx, int32_t dy);
void ApplyMoveVelocity(cPlayState& play, cGameObj& chara, double vx, double vy, int32_t nFaceResult,
                       cCmdState& inst, int bForce);
void ComputeCmdAngle(cGameObj& chara, cCmdState& inst);
void ComputeTargetOffset(cGameObj& chara, cCmdState& inst);
void TurnAroundStep(const CMDCONTEXT& ctx);
void ComputeMoveTiming(cCmdState& inst, const cFlowCmd& cmd, int16_t sClone);
// The jump command's step for a character of either class
// (command_jump.cpp); the run it belongs to holds its key conditions.
void Jump(cPlayState& play, cCharaObj& chara, cCmdState& state, const cFlowState* pRun);
void Jump(cPlayState& play, cPlayerObj& player, cCmdState& state, const cFlowState* pRun);
void Jump(cPlayState& play, cGameObj& chara, cCmdState& state, const cFlowState* pRun);
// Tenths of a second a jump of cHeight hbl takes to its top, plus one, for
// a character a player operates (bOperated) or not.
int32_t JumpTimeFromHeight(cPlayState& play, bool bOperated, int32_t nHeight);
// A jump command keeps the time its height needs: written into it as its
// flow is built for characters a player operates or not.
void PrepareJumpTime(cPlayState& play, bool bOperated, cFlowCmd& cmd);

// The velocity that brings a character gone past the screen's edge back in,
// toward its move's direction.
void AvoidScreenEdge(const CMDCONTEXT& ctx, const cEdMove& move);
// A step toward a point of the screen, on the axes the freeze flags leave.
void StepToTargetPoint(cPlayState& play, cGameObj& chara, cCmdState& inst, const cEdMove& move,
                       const cGameObj* pTarget, double x, double y);
