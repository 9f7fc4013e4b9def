/*
 * Gives conditions, the status operation and code lines one way into numeric statuses. CharaStatus
 * maps a selector to a field and its width, and STATUSREF reads it sign-extended and writes it cut
 * to that width. CharaStatusRange gives the same selector's clamp range, and SystemValue gives the
 * game-wide values. ApplyStatusOpWidth does the arithmetic in the status's width and clamps the
 * result. ComputeStatusOperand yields the right-hand value, and the refresh helpers recompute what
 * a scroll speed, sight range or stopping status feeds.
 */
#include "stage/commands/status_refs.h"

#include <algorithm>
#include <climits>

#include "files/play_data.h"
#include "files/stage_data.h"
#include "stage/commands/conditions.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/play_screen_layout.h"
#include "stage/objects/play_state.h"
#include "stage/objects/rand_gen.h"

int32_t STATUSREF::Get() const {
  switch (cBits) {
    case 8:
      return *static_cast<const int8_t*>(p);
    case 16:
      return *static_cast<const int16_t*>(p);
    default:
      return *static_cast<const int32_t*>(p);
  }
}

void STATUSREF::Set(int32_t v) const {
  // The value is cut to the width, keeping its low bits: 300 stored in 8 bits reads back as 44.
  switch (cBits) {
    case 8:
      *static_cast<int8_t*>(p) = static_cast<int8_t>(v);
      break;
    case 16:
      *static_cast<int16_t*>(p) = static_cast<int16_t>(v);
      break;
    default:
      *static_cast<int32_t*>(p) = v;
      break;
  }
}

STATUSREF CharaStatus(cGameObj& chara, int nSelector, int32_t nVarIndex) {
  // Selectors from STATUS_MAX_HP on reach fields of m_Def; the variables, HP and SP are fields of
  // the character itself.
  cEdChara& d = chara.m_Def;
  switch (nSelector) {
    case STATUS_VAR:
      return {&chara.m_vecCharaVar.At(nVarIndex), 32};
    case STATUS_HP:
      return {&chara.m_nHP, 32};
    case STATUS_SP:
      return {&chara.m_nSP, 32};
    case STATUS_MAX_HP:
      return {&d.m_nMaxHP, 32};
    case STATUS_MAX_SP:
      return {&d.m_nMaxSP, 32};
    case STATUS_ID:
      return {&d.m_cCharaId, 8};
    case STATUS_Z:
      return {&d.m_cLayer, 8};
    case STATUS_MARK:
      return {&d.m_sMark, 16};
    case STATUS_SIGHT:
      return {&d.m_cSightRange, 8};
    case STATUS_BODY_POWER:
      return {&d.m_nBodyPower, 32};
    case STATUS_BODY_IMPACT:
      return {&d.m_cBodyImpact, 8};
    case STATUS_DEFENCE:
      return {&d.m_nDefence, 32};
    case STATUS_IMPACT_RESIST:
      return {&d.m_cImpactResist, 8};
    case STATUS_STOP:
      return {&d.m_sStopEase, 16};
    case STATUS_SCORE:
      return {&d.m_nScore, 32};
    default:
      return {};
  }
}

void CharaStatusRange(int nSelector, int32_t& nLow, int32_t& nHigh) {
  struct RANGE {
    int32_t nLow, nHigh;
  };
  // One row per selector in enum order, so the table must stay in step with the STATUS_
  // enumeration: selector 6 keeps to 0..7, selector 10 to -20..20. A selector outside it gets
  // ±kStatusMax.
  static constexpr RANGE kRanges[STATUS_CHARA_COUNT] = {
      {-kStatusMax, kStatusMax},
      {0, kStatusMax},
      {0, kStatusMax},
      {0, kStatusMax},
      {0, kStatusMax},
      {0, 99},
      {0, 7},
      {0, 119},
      {0, 40},
      {-kStatusMax, kStatusMax},
      {-20, 20},
      {0, kStatusMax},
      {0, 20},
      {0, 200},
      {-kStatusMax, kStatusMax},
  };
  if (nSelector < 0 || nSelector >= STATUS_CHARA_COUNT) {
    nLow = -kStatusMax;
    nHigh = kStatusMax;
    return;
  }
  nLow = kRanges[nSelector].nLow;
  nHigh = kRanges[nSelector].nHigh;
}

int32_t* SystemValue(cPlayState& play, int nSelector) {
  switch (nSelector) {
    case SYSVAL_TIME:
      return &play.Clock().m_nTime;
    case SYSVAL_SCROLL_X:
      return &play.Stage().m_nAutoSpeedX;
    case SYSVAL_SCROLL_Y:
      return &play.Stage().m_nAutoSpeedY;
    case SYSVAL_SCORE:
      return &g_PlayData.m_nStageScore;
    case SYSVAL_LIVES:
      return &g_PlayData.m_nLives;
    default:
      return nullptr;
  }
}

void ReapplyAutoScroll(cPlayState& play, int nSelector) {
  // Only the two scroll selectors do anything; an axis scrolls automatically only while its scroll
  // kind is 1, at the stage's stored speed.
  if (nSelector == SYSVAL_SCROLL_X)
    play.Screen().m_ScrollX.SetAutoScroll(play.Stage().m_nScrollKindX == 1,
                                          play.Stage().m_nAutoSpeedX, play.Stage().m_dSteps);
  else if (nSelector == SYSVAL_SCROLL_Y)
    play.Screen().m_ScrollY.SetAutoScroll(play.Stage().m_nScrollKindY == 1,
                                          play.Stage().m_nAutoSpeedY, play.Stage().m_dSteps);
}

void ApplySightChange(cPlayState& play, cGameObj& chara) {
  // The range is read as a signed byte in 16-pixel units: 5 gives 80 pixels, and a byte of 255
  // gives -16.
  chara.m_nSightRange = 16 * static_cast<int8_t>(chara.m_Def.m_cSightRange);
  // Only a sight shape has surfaces to build (as at the stage's set-up).
  if (chara.m_nControl == 0 && chara.m_Def.m_cSightShape != 0) play.CreateSightSurfaces();
}

void RefreshStopDecay(cPlayState& play, cGameObj& chara) {
  // A percentage spread over the squared step count: 50 with m_dStepsSquared 4 gives 0.125 per
  // step.
  chara.m_dDecay = chara.m_Def.m_sStopEase * 0.01 / play.Stage().m_dStepsSquared;
}

cGameObj* TargetSlot(const cGameObj& chara, int nSlot) {
  // Slots count from 1; slot 0 or a negative slot wraps to a huge index, fails the bound check and
  // gives null like an empty slot.
  const size_t n = static_cast<size_t>(nSlot - 1);
  return n < chara.m_vecTargets.size() ? chara.m_vecTargets[n] : nullptr;
}

int32_t CutToWidth(int64_t n, int nBits) {
  switch (nBits) {
    case 8:
      // Keeps the low bits and reads them as signed: 200 at 8 bits gives -56, and 70000 at 16 bits
      // gives 4464.
      return static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint64_t>(n)));
    case 16:
      return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(n)));
    default:
      return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(n)));
  }
}

int32_t ApplyStatusOpWidth(int32_t t, int32_t x, int32_t nOp, int32_t nLow, int32_t nHigh,
                           int nBits) {
  x = CutToWidth(x, nBits);
  int64_t r = t;
  switch (nOp) {
    case 0:
      r = x;
      break;
    case 1:
      // Sums and differences wrap in the width before the clamp: at 8 bits, 100 plus 50 gives
      // -106, which a range of 0..119 clamps to 0.
      r = CutToWidth(static_cast<int64_t>(t) + x, nBits);
      break;
    case 2:
      r = CutToWidth(static_cast<int64_t>(t) - x, nBits);
      break;
    case 3:
      // The true product: a saturating multiply saturates on the side it
      // lies on, whatever a wrapped product would say.
      r = static_cast<int64_t>(t) * x;
      break;
    case 4:
      // A zero divisor leaves t unchanged, as does an unknown operation. The quotient is cut
      // because -128 / -1 at 8 bits is 128, which wraps to -128.
      if (x != 0) r = CutToWidth(static_cast<int64_t>(t) / x, nBits);
      break;
    case 5:
      if (x != 0) r = static_cast<int64_t>(t) % x;
      break;
    case 6:
      r = nBits == 8 ? PercentOfByte(x, t) : nBits == 16 ? PercentOfShort(x, t) : PercentOf(x, t);
      break;
    default:
      break;
  }
  // The clamp works on the 64-bit value, so a product past int32_t lands on nHigh when positive
  // and nLow when negative instead of wrapping.
  return static_cast<int32_t>(std::clamp<int64_t>(r, nLow, nHigh));
}

int32_t ApplyStatusOp(int32_t t, int32_t x, int32_t nOp, int32_t nLow, int32_t nHigh) {
  return ApplyStatusOpWidth(t, x, nOp, nLow, nHigh, 32);
}
int32_t ApplyStatusOpShort(int32_t t, int32_t x, int32_t nOp, int32_t nLow, int32_t nHigh) {
  return ApplyStatusOpWidth(t, x, nOp, nLow, nHigh, 16);
}
int32_t ApplyStatusOpByte(int32_t t, int32_t x, int32_t nOp, int32_t nLow, int32_t nHigh) {
  return ApplyStatusOpWidth(t, x, nOp, nLow, nHigh, 8);
}

int32_t PercentOfByte(int32_t a, int32_t b) {
  // Both the first factor and the result are cut: a of 200 becomes -56, and -56 percent of 50
  // gives -28.
  return CutToWidth(PercentOf(CutToWidth(a, 8), b), 8);
}
int32_t PercentOfShort(int32_t a, int32_t b) {
  return CutToWidth(PercentOf(CutToWidth(a, 16), b), 16);
}

namespace {

// A status read as an operand; false when the comparison is to fail and
// the operation to do nothing.
bool StatusOfOperand(cPlayState& play, cGameObj& chara, const STATUSOPERAND& o, int32_t& x) {
  // Subject 5 is the system: unlimited time or unlimited lives reads as 0, as does a selector past
  // the catalogue.
  if (o.nSubject == 5) {
    switch (o.nSelector) {
      case SYSVAL_TIME:
        x = play.Clock().m_bNoTimeLimit ? 0 : play.Clock().m_nTime;
        break;
      case SYSVAL_LIVES:
        x = g_PlayData.m_nLives == kUnlimitedLives ? 0 : g_PlayData.m_nLives;
        break;
      default: {
        const int32_t* p = SystemValue(play, o.nSelector);
        x = p ? *p : 0;
        break;
      }
    }
    return true;
  }
  cGameObj* pObj = &chara;
  // Subjects 1 to 4 are target slots and fail on an empty one; any other subject means the
  // character itself.
  if (o.nSubject >= 1 && o.nSubject <= 4) {
    pObj = TargetSlot(chara, o.nSubject);
    if (!pObj) return false;
  }
  // The sight of a character whose control is not 0 fails instead of being read, and reading the
  // stopping status also recomputes that character's deceleration.
  if (o.nSelector == STATUS_SIGHT && pObj->m_nControl != 0) return false;
  const STATUSREF ref = CharaStatus(*pObj, o.nSelector, o.nIndex);
  x = ref ? ref.Get() : 0;
  if (o.nSelector == STATUS_STOP) RefreshStopDecay(play, *pObj);
  return true;
}

}  // namespace

// The variable of a scope (0 common, 1 stage) and index; null for another
// scope. The index goes through the checked access.
int32_t* ScopedVariable(cPlayState& play, int32_t nScope, int32_t nIndex) {
  if (nScope == 0) return &g_PlayData.m_vVars.At(nIndex);
  if (nScope == 1) return &play.Work().m_StageVar.At(nIndex);
  return nullptr;
}

bool ComputeStatusOperand(cPlayState& play, cGameObj& chara, const STATUSOPERAND& o, int32_t& x) {
  // An unknown kind or a variable of an unknown scope reads as 0 and still succeeds; only a status
  // operand can fail.
  switch (o.nKind) {
    case 0:
      x = o.nConstant;
      return true;
    case 1:
      x = RandRange(play.Work().m_Rand, o.nLow, o.nHigh);
      return true;
    case 2:
      return StatusOfOperand(play, chara, o, x);
    case 3: {
      const int32_t* p = ScopedVariable(play, o.nScope, o.nIndex);
      x = p ? *p : 0;
      return true;
    }
    default:
      x = 0;
      return true;
  }
}
