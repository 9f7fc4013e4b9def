// The conditions of the stage engine, as flows, items, blocks and
// backgrounds test them, all in the files condition_*.cpp: condition lists,
// the latched activation tests and the conditions on variables
// (condition_lists.cpp), the conditions on statuses, flags, states and
// distances (condition_kinds.cpp), and the key-input steps with their key
// sequences (condition_keys.cpp); with the percentage helper the status
// conditions share with the status operations. The conditions themselves
// are records (flow/cond.h); the comparison rule they share with the world
// map is flow/compare_values.h. Code below the engine tests a block's
// conditions through the play state's flow engine (stage/objects/
// flow_link.h).
#pragma once

#include <cstdint>

#include "flow/compare_values.h"
#include "flow/cond.h"

class cCharaObj;
class cFlowState;
class cGameObj;
class cInput;
class cItemObj;
class cKeyCond;
class cPlayState;
struct EDGERUN;

// a x b / 100 rounded half away from zero.
int32_t PercentOf(int32_t a, int32_t b);

// Condition lists, single conditions and the activation tests in a play
// state: a list holds when all (or any, by nMode) of its conditions do, the
// once latch aside; pChara is the character the conditions are read for.
int CheckConditionList(cPlayState& play, const COND_VECTOR& vecConds, int nMode, cGameObj* pChara);
int EvalCondition(cPlayState& play, const cCond& cond, cGameObj* pChara);
// The latched tests of a block cell (for the player), a character, an item
// (for the player) and a flow about to start.
int CheckBlockCondition(cPlayState& play, int32_t nCell);
int CheckCharaActive(cPlayState& play, cCharaObj& chara);
int CheckItemActive(cPlayState& play, cItemObj& item);
int CheckFlowCondition(cPlayState& play, cFlowState& state, cGameObj& chara);

// The conditions of kinds 4 to 7 for a character (null for a test of no
// character: those needing one fail) and the key-input steps. EvalKeyCond:
// whether one key step holds on the input's newest runs, without lengths.
int EvalStatusCond(cPlayState& play, const cCond& cond, cGameObj* pChara);
int EvalFlagCond(cPlayState& play, const cCond& cond, cGameObj* pChara);
int EvalStateCond(cPlayState& play, const cCond& cond, cGameObj* pChara);
int EvalDistanceCond(cPlayState& play, const cCond& cond, cGameObj* pChara);
int EvalKeyCond(cGameObj& chara, const cKeyCond& keys, const cInput* pInput);

// Key sequences (condition_keys.cpp). A cursor is, per channel (0..9 the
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
