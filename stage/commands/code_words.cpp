/*
 * Reads character and system keywords into tokens and stores into them. ReadCharaWord and
 * ReadSysWord fix a token's value, storage and bounds as they stand when read. AssignToken later
 * clamps to those bounds, writes, and then does the keyword's follow-up.
 */
#include "stage/commands/code_words.h"

#include "files/play_data.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/play_state.h"

namespace code_words {

void ReadCharaWord(CODETOKEN& t, cGameObj& obj, int k) {
  const CHARAWORD& w = kCharaWords[k];
  t.nKind = TOKEN_STATUS;
  t.nCharaWord = k;
  t.pChara = &obj;
  t.Storage = CharaStatus(obj, w.nSelector, w.nVarIndex);
  t.nValue = t.Storage.Get();
  t.nLow = w.nLow;
  t.nHigh = w.nHigh;
  if (w.nSelector == STATUS_HP) t.nHigh = obj.m_Def.m_nMaxHP;
  if (w.nSelector == STATUS_SP) t.nHigh = obj.m_Def.m_nMaxSP;
}

void ReadSysWord(CODETOKEN& t, cPlayState& play, int k) {
  int32_t* p = SystemValue(play, k);
  t.nKind = TOKEN_SYSTEM;
  t.nSysWord = k;
  t.Storage = STATUSREF{p, 32};
  t.nValue = *p;
  t.nLow = kSysWords[k].nLow;
  t.nHigh = kSysWords[k].nHigh;
  // Unlimited lives read as 0, with both bounds set to the marker, so any assignment stores the
  // marker back.
  if (k == SYSVAL_LIVES && *p == kUnlimitedLives) {
    t.nValue = 0;
    t.nLow = t.nHigh = kUnlimitedLives;
  }
}

int32_t AssignToken(cPlayState& play, const cGameObj& exec, const CODETOKEN& left, int32_t r) {
  const int32_t v = r < left.nLow ? left.nLow : (r > left.nHigh ? left.nHigh : r);
  left.Storage.Set(v);
  if (left.nKind == TOKEN_STATUS && left.pChara) {
    cGameObj& c = *left.pChara;
    switch (left.nCharaWord) {
      case KW_HP:
        if (&c != &exec && c.m_nHP <= 0) play.Clock().m_bCheckDefeats = 1;
        break;
      case KW_MAX_HP:
        // A lowered maximum pulls HP under it: with HP 50, setting mhp to 30 gives HP 30. Taking
        // the max with 1 keeps the clamp's range from being empty.
        c.m_nHP = std::clamp(c.m_nHP, 1, std::max(c.m_Def.m_nMaxHP, 1));
        break;
      case KW_MAX_SP:
        c.m_nSP = std::clamp(c.m_nSP, 1, std::max(c.m_Def.m_nMaxSP, 1));
        break;
      case KW_SIGHT:
        if (c.m_nControl == 0) ApplySightChange(play, c);
        break;
      default:
        break;
    }
  } else if (left.nKind == TOKEN_SYSTEM) {
    ReapplyAutoScroll(play, left.nSysWord);
  }
  return v;
}

}  // namespace code_words
