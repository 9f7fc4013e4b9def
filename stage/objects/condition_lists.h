// The comparison of a condition and the percentage helper shared by the
// status conditions and operations.
#pragma once

#include <cstdint>

#include "flow/compare_values.h"
#include "flow/cond.h"

class cCharaObj;
class cFlowState;
class cGameObj;
class cItemObj;
class cPlayState;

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
