// The status operation of flows and items: a variable, a character's status
// or a system value changed by an operand that is a constant, a random
// number, another status or a variable.
#include <algorithm>

#include "files/play_data.h"
#include "stage/commands/command_bodies.h"
#include "stage/commands/conditions.h"
#include "stage/commands/flow_engine.h"
#include "stage/commands/status_refs.h"
#include "stage/objects/command_param.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/play_state.h"

// Computes the operand first and does nothing if that fails. Param 0 picks the target kind: 1 a
// scoped variable, 0 a status or system value, anything else nothing. Every path returns 0.
int CmdStatusOp(const CMDCONTEXT& ctx) {
  cGameObj& chara = ctx.m_Chara;
  const cFlowCmd& cmd = ctx.m_Cmd;
  cPlayState& play = ctx.m_Play;
  // Params 6 to 13 form the operand in the same field order as the status condition's operand.
  const STATUSOPERAND o{CmdParam(cmd, 6),  CmdParam(cmd, 7),  CmdParam(cmd, 8),  CmdParam(cmd, 9),
                        CmdParam(cmd, 10), CmdParam(cmd, 11), CmdParam(cmd, 12), CmdParam(cmd, 13)};
  int32_t x = 0;
  if (!ComputeStatusOperand(play, chara, o, x)) return 0;
  const int32_t nOp = CmdParam(cmd, 5);
  const bool bPercent = CmdParam(cmd, 14) != 0;
  // The operation on a value kept in nBits, the percentage taken in them.
  auto Apply = [&](int32_t t, int32_t nLow, int32_t nHigh, int nBits) {
    // With the percent flag, the operand becomes x percent of the current value, computed at the
    // value's width. For 32 bits, t 200 and x 50 give 10000 × 0.01 + 0.5, truncated to 100.
    int32_t nX = x;
    if (bPercent)
      nX = nBits == 8 ? PercentOfByte(t, x) : nBits == 16 ? PercentOfShort(t, x) : PercentOf(t, x);
    return ApplyStatusOpWidth(t, nX, nOp, nLow, nHigh, nBits);
  };
  if (CmdParam(cmd, 0) == 1) {
    // A variable that ScopedVariable cannot resolve is left alone. Otherwise it stays within
    // ±kStatusMax.
    if (int32_t* p = ScopedVariable(play, CmdParam(cmd, 1), CmdParam(cmd, 2)))
      *p = Apply(*p, -kStatusMax, kStatusMax, 32);
    return 0;
  }
  if (CmdParam(cmd, 0) != 0) return 0;
  const int32_t nSubject = CmdParam(cmd, 3), nSelector = CmdParam(cmd, 4);
  // Subject 5 is a system value, indexed into kHigh by the selector.
  if (nSubject == 5) {
    int32_t* p = SystemValue(play, nSelector);
    if (!p) return 0;
    // Unlimited lives are never changed by the operation.
    if (nSelector == SYSVAL_LIVES && *p == kUnlimitedLives) return 0;
    static constexpr int32_t kHigh[SYSVAL_COUNT] = {999, 480, 480, kStatusMax, 99};
    const int32_t nHigh = kHigh[nSelector];
    // Only the two scroll values may go negative, down to minus their ceiling.
    const bool bSpeed = nSelector == SYSVAL_SCROLL_X || nSelector == SYSVAL_SCROLL_Y;
    *p = Apply(*p, bSpeed ? -nHigh : 0, nHigh, 32);
    ReapplyAutoScroll(play, nSelector);
    return 0;
  }
  // A subject the editor does not offer names no character.
  if (nSubject < 0 || nSubject > 4) return 0;
  // Subject 0 is the executing character and 1 to 4 are its target slots. An empty slot does
  // nothing.
  cGameObj* pTarget = nSubject == 0 ? &chara : TargetSlot(chara, nSubject);
  if (!pTarget) return 0;
  cGameObj& t = *pTarget;
  // With param 17 set, an invincible target is skipped.
  if (CmdParam(cmd, 17) && t.m_Def.m_cInvincible != 0) return 0;
  auto CheckDefeat = [&]() {
    // Only another character whose HP reaches 0 or below raises the clock's defeat check.
    if (&t != &chara && t.m_nHP <= 0) play.Clock().m_bCheckDefeats = 1;
  };
  switch (nSelector) {
    case STATUS_HP:
    case STATUS_SP: {
      const bool bHP = nSelector == STATUS_HP;
      const int32_t nCur = bHP ? t.m_nHP : t.m_nSP;
      const int32_t nMax = bHP ? t.m_Def.m_nMaxHP : t.m_Def.m_nMaxSP;
      int32_t w = nCur;
      // Param 15 is 0 for the operand as is, 1 for x percent of max, and 2 for x percent of the
      // current value. For example, max 200 with x 25 in mode 1 operates by 50. Any other mode
      // leaves w, so the change is 0.
      switch (CmdParam(cmd, 15)) {
        case 0:
          w = ApplyStatusOp(w, x, nOp, 0, kStatusMax);
          break;
        case 1:
          w = ApplyStatusOp(w, PercentOf(nMax, x), nOp, 0, kStatusMax);
          break;
        case 2:
          w = ApplyStatusOp(w, PercentOf(nCur, x), nOp, 0, kStatusMax);
          break;
        default:
          break;
      }
      // The difference is taken in unsigned arithmetic so it wraps instead of overflowing. It goes
      // through ChangeHP or ChangeSP rather than a direct store.
      const int32_t nChange =
          static_cast<int32_t>(static_cast<uint32_t>(w) - static_cast<uint32_t>(nCur));
      if (bHP) {
        t.ChangeHP(nChange, 1, CmdParam(cmd, 16));
        CheckDefeat();
      } else {
        t.ChangeSP(nChange, CmdParam(cmd, 16));
      }
      return 0;
    }
    case STATUS_MAX_HP:
      t.m_Def.m_nMaxHP = Apply(t.m_Def.m_nMaxHP, 0, kStatusMax, 32);
      // Current HP is cut to a lowered maximum, so a maximum of 0 can defeat the target.
      t.m_nHP = std::min(t.m_nHP, t.m_Def.m_nMaxHP);
      CheckDefeat();
      return 0;
    case STATUS_MAX_SP:
      t.m_Def.m_nMaxSP = Apply(t.m_Def.m_nMaxSP, 0, kStatusMax, 32);
      t.m_nSP = std::min(t.m_nSP, t.m_Def.m_nMaxSP);
      return 0;
    default:
      break;
  }
  // The remaining selectors go through a status reference, with param 2 as its index. No reference
  // means nothing is changed.
  const STATUSREF ref = CharaStatus(t, nSelector, CmdParam(cmd, 2));
  if (!ref) return 0;
  // Sight is not changed while m_nControl is nonzero.
  if (nSelector == STATUS_SIGHT && t.m_nControl != 0) return 0;
  int32_t nLow = 0, nHigh = 0;
  CharaStatusRange(nSelector, nLow, nHigh);
  ref.Set(Apply(ref.Get(), nLow, nHigh, ref.cBits));
  if (nSelector == STATUS_SIGHT) ApplySightChange(play, t);
  if (nSelector == STATUS_STOP) RefreshStopDecay(play, t);
  return 0;
}
