// A move's direction code as a character resolves it (move_direction.cpp),
// for the movement commands and the shots a character fires.
#pragma once

class cFlowState;
class cGameObj;
class cInput;
class cPlayState;

// A direction of the input (code 12) is the one the run started with, or
// the current one.
int ResolveMoveDirection(cPlayState& play, cGameObj& chara, const cFlowState* pRun, int nCode,
                         int bCurrentInput, int bPlain, int bDiagonals);
int InputToDirection(int nChannel, int bPlain, int nFacing);
// The first direction channel whose newest run is on, 0 when none.
int GetInputDirection(const cInput& input);
