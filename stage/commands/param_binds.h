// Parameter bindings: an "アレンジ" command leaves a binding (five values:
// the command kind it is for, the bindable setting, the operation, the
// source and the variable number) that changes one numeric setting of the
// next command before it starts, by a variable's value, clamped into the
// setting's range. The change is written into the command and stays: into
// the run's (or the item's) own copy of it, as the flow engine hands it
// over, so that no other copy of the definition sees it.
#pragma once

#include <cstdint>
#include <list>

#include "base/safe_vector.h"

class cFlowCmd;
class cFlowState;
class cGameObj;
class cPlayState;
class cPlayerObj;

using PARAMBIND = cSafeVector<int32_t>;

// Whether a binding of the list changes a command of kind k: one for
// another kind leaves it as it is (a binding without even a kind, only in
// damaged data, is let through to be reported).
bool BindsReach(const std::list<PARAMBIND>& binds, int k);
// One binding on one command, the character x giving the character
// variables.
void ApplyParamBind(cPlayState& play, cFlowCmd& cmd, const PARAMBIND& bind, cGameObj& x);
// A flow run's pending bindings in order; nothing without a run.
void ApplyParamBinds(cPlayState& play, cFlowCmd& cmd, cGameObj& chara, const cFlowState* pRun);
// The player's pending bindings for an item's next command.
void ApplyCharaParamBinds(cPlayState& play, cFlowCmd& cmd, cPlayerObj& player);
