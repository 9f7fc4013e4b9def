/*
 * Changes one numeric setting of a command before it starts, from a binding read by position:
 * command kind, setting, operation, source and variable number. ApplyParamBind finds where the
 * command keeps the setting, reads the source variable and combines it with the current value. It
 * writes the result back clamped to the setting's range. The two list appliers pass a run's or a
 * player's bindings in list order, so a later binding sees what an earlier one wrote.
 */
#include "stage/commands/param_binds.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/trunc_int.h"
#include "files/play_data.h"
#include "flow/cmd_param_info.h"
#include "flow/cmd_settings.h"
#include "flow/flow_cmd.h"
#include "stage/commands/status_refs.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/play_state.h"
#include "stage/objects/player_obj.h"

void ApplyParamBind(cPlayState& play, cFlowCmd& cmd, const PARAMBIND& bind, cGameObj& x) {
  const int k = cmd.GetFlowKind();
  if (k != bind.At(0)) return;
  const int n = bind.At(1);
  // Where the kind's row keeps setting n; a kind no binding reaches drops it.
  CMDSETTINGPLACE place;
  if (!FindCmdSetting(cmd, k, n, place)) return;
  const STATUSREF ref{place.field.p, place.field.cBits};
  // With no field behind the setting, the current value counts as 0 and nothing is written back at
  // the end.
  const int32_t nCurrent = ref ? ref.Get() : 0;
  // The source value; an index outside its variables changes nothing.
  int32_t v = 0;
  const int32_t nVar = bind.At(4);
  // Source 0 is the common variables and 1 the stage's, both counted from 1; source 2 is the
  // character's own, counted from 0.
  switch (bind.At(3)) {
    case 0:
      if (nVar < 1 || nVar >= static_cast<int32_t>(g_PlayData.m_vVars.size())) return;
      v = g_PlayData.m_vVars.At(nVar);
      break;
    case 1:
      if (nVar < 1 || nVar >= static_cast<int32_t>(play.Work().m_StageVar.size())) return;
      v = play.Work().m_StageVar.At(nVar);
      break;
    case 2:
      if (nVar < 0 || nVar >= static_cast<int32_t>(x.m_vecCharaVar.size())) return;
      v = x.m_vecCharaVar.At(nVar);
      break;
    default:
      return;  // a source the editor does not offer binds nothing
  }
  const CMDPARAMINFO& info = g_CmdParamInfo.At(k).At(n);
  int32_t nMin = info.nMin, nMax = info.nMax;
  // A formation's or movement type's own value has that one's range.
  if (place.pOwnRange) {
    nMin = place.pOwnRange->sMin;
    nMax = place.pOwnRange->sMax;
  }
  int64_t r = nCurrent;
  switch (bind.At(2)) {
    case 0:
      r = v;
      break;
    case 1:
      // Addition and subtraction wrap in 32 bits before the clamp: 2147483647 plus 1 becomes
      // -2147483648, which then clamps to nMin.
      r = static_cast<int32_t>(static_cast<uint32_t>(nCurrent) + static_cast<uint32_t>(v));
      break;
    case 2:
      r = static_cast<int32_t>(static_cast<uint32_t>(nCurrent) - static_cast<uint32_t>(v));
      break;
    case 3:
      // The true product: an overflow saturates on the side it lies on.
      r = int64_t{nCurrent} * v;
      break;
    case 4:
      // A zero divisor leaves the current value as it was, as does an unknown operation.
      if (v != 0) r = int64_t{nCurrent} / v;
      break;
    case 5:
      if (v != 0) r = int64_t{nCurrent} % v;
      break;
    case 6: {
      // A percentage rounded half away from zero: 50 by 25 gives 12.5, stored as 13, and -50 by 25
      // gives -13.
      const double d = static_cast<double>(int64_t{nCurrent} * v) / 100.0;
      r = static_cast<int64_t>(d >= 0 ? std::floor(d + 0.5) : std::ceil(d - 0.5));
      break;
    }
    default:
      break;
  }
  if (r < nMin)
    r = nMin;
  else if (r > nMax)
    r = nMax;
  if (ref) ref.Set(static_cast<int32_t>(r));
}

void ApplyParamBinds(cPlayState& play, cFlowCmd& cmd, cGameObj& chara, const cFlowState* pRun) {
  if (!pRun || !pRun->m_pRun) return;
  for (const PARAMBIND& bind : pRun->m_pRun->m_lstBinds) ApplyParamBind(play, cmd, bind, chara);
}

void ApplyCharaParamBinds(cPlayState& play, cFlowCmd& cmd, cPlayerObj& player) {
  for (const PARAMBIND& bind : player.m_lstBinds) ApplyParamBind(play, cmd, bind, player);
}

bool BindsReach(const std::list<PARAMBIND>& binds, int k) {
  return std::any_of(binds.begin(), binds.end(),
                     [k](const PARAMBIND& bind) { return bind.empty() || bind[0] == k; });
}
