#include "stage/commands/code_eval.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "base/logs.h"
#include "base/safe_vector.h"
#include "files/play_data.h"
#include "files/system_data.h"
#include "stage/commands/code_words.h"
#include "stage/commands/status_refs.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/play_state.h"
#include "stage/objects/player_obj.h"

namespace {

using namespace code_words;

// Scratch buffers kept from line to line, so a line allocates nothing once
// the buffers have grown to its size: one text per bracket depth, where
// each "(" of the line is closed (and the open ones while that is found),
// and the tokens of the second pass (which never nests).
struct CODESCRATCH {
  std::vector<std::string> vecTexts;
  std::vector<size_t> vecClose;
  std::vector<size_t> vecOpen;
  std::vector<CODETOKEN> vecTokens;
  std::vector<CODETOKEN> vecOut;
};
CODESCRATCH& Scratch() {
  thread_local CODESCRATCH s;
  return s;
}

// The value a bracket group or call leaves in the text: "%d".
void AppendValue(std::string& s, int32_t nValue) {
  char buf[16];
  const auto res = std::to_chars(buf, buf + sizeof(buf), nValue);
  s.append(buf, static_cast<size_t>(res.ptr - buf));
}

}  // namespace

int32_t cCodeEval::Fail() {
  m_bCodeError = 1;
  return 0;
}

int32_t cCodeEval::EvalCodeBrackets(std::string_view text, int nDepth) {
  // Every "(" finds its ")" by depth; one pass over the whole text finds
  // them all, and a bracket group's inside is a stretch of the same text, so
  // no group is searched again at any depth.
  CODESCRATCH& scratch = Scratch();
  std::vector<size_t>& vecClose = scratch.vecClose;
  std::vector<size_t>& vecOpen = scratch.vecOpen;
  vecClose.assign(text.size(), std::string_view::npos);
  vecOpen.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') {
      vecOpen.push_back(i);
    } else if (text[i] == ')' && !vecOpen.empty()) {
      vecClose[vecOpen.back()] = i;
      vecOpen.pop_back();
    }
  }
  // Every depth's text exists before the first is written, so none moves
  // under a depth that holds its own.
  if (scratch.vecTexts.size() < kMaxCodeDepth) scratch.vecTexts.resize(kMaxCodeDepth);
  return EvalGroup(text, 0, text.size(), nDepth);
}

int32_t cCodeEval::EvalGroup(std::string_view line, size_t nFrom, size_t nTo, int nDepth) {
  if (nDepth >= kMaxCodeDepth) {
    ErrorBoxF("括弧の入れ子が深すぎます！");
    return Fail();
  }
  CODESCRATCH& scratch = Scratch();
  // The text of this depth as the pass leaves it: what lies before the
  // cursor, with every group and call before it replaced by its value; what
  // lies after the cursor is the line itself still.
  std::string& out = scratch.vecTexts[static_cast<size_t>(nDepth)];
  out.clear();
  size_t nWord = 0;  // where the word the cursor is in begins, in out
  size_t i = nFrom;
  while (i < nTo) {
    const char c = line[i];
    if (c == ' ') {
      out += c;
      nWord = out.size();
      ++i;
      continue;
    }
    if (c != '(') {
      out += c;
      ++i;
      continue;
    }
    // Its ")" by depth, within this group's text.
    const size_t nClose = scratch.vecClose[i];
    if (nClose == std::string_view::npos || nClose >= nTo) {
      ErrorBoxF("\")\"が見つかりません！");
      return Fail();
    }
    if (out.size() == nWord) {
      // A group at a word's start: its value takes its place.
      const int32_t v = EvalGroup(line, i + 1, nClose, nDepth + 1);
      AppendValue(out, v);
      i = nClose + 1;
      continue;
    }
    if (std::string_view(out).substr(nWord) != "rand") {
      // Not a function: the call stays in the text, read as ordinary
      // characters.
      out += c;
      ++i;
      continue;
    }
    // The arguments, split at the commas outside brackets; empty ones are
    // skipped.
    int32_t anArgs[2] = {0, 0};
    int nArgs = 0;
    size_t nArgStart = i + 1;
    for (size_t j = i + 1; j <= nClose; ++j) {
      const char a = line[j];
      if (a == '(') {
        j = scratch.vecClose[j];  // inside a group there is no comma of this call
        continue;
      }
      if (a != ',' && j != nClose) continue;
      if (j > nArgStart) {
        const int32_t v = EvalGroup(line, nArgStart, j, nDepth + 1);
        if (nArgs < 2) anArgs[nArgs] = v;
        if (nArgs < INT_MAX) ++nArgs;
      }
      nArgStart = j + 1;
    }
    if (nArgs != 2) {
      ErrorBoxF("関数 %s の引数が不正です！", "rand");
      return Fail();
    }
    const int32_t v = RandRange(m_Play.Work().m_Rand, anArgs[0], anArgs[1]);
    out.resize(nWord);
    AppendValue(out, v);
    i = nClose + 1;
  }
  return EvalCodeTokens(out);
}

int32_t cCodeEval::EvalCodeTokens(std::string_view text) {
  CODESCRATCH& scratch = Scratch();
  std::vector<CODETOKEN>& tokens = scratch.vecTokens;
  tokens.clear();
  int nPrefix = 0;
  bool bAfterToken = false;
  size_t nStart = 0, nLen = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '\0';
    if (c == ' ' || i == text.size()) {
      if (nLen == 0) continue;
      const std::string_view word = text.substr(nStart, nLen);
      CODETOKEN t;
      nLen = 0;
      // An operator.
      if (word.size() == 1) {
        const char* p =
            static_cast<const char*>(std::memchr(kOperators, word[0], sizeof(kOperators)));
        if (p) {
          t.nKind = TOKEN_OPERATOR;
          t.nOperator = static_cast<int32_t>(p - kOperators);
          tokens.push_back(t);
          nPrefix = 0;
          bAfterToken = true;
          continue;
        }
      }
      // The object the prefix names, for every other token.
      cGameObj* pObj = &m_Chara;
      if (nPrefix >= 1 && nPrefix <= 5) {
        pObj = TargetSlot(m_Chara, nPrefix == 1 ? 1 : nPrefix - 1);
        if (!pObj) return Fail();  // an empty target slot ends the line without a message
      } else if (nPrefix == PREFIX_PLAYER) {
        pObj = &m_Play.Objects().Player();
      } else if (nPrefix == PREFIX_SYSTEM) {
        pObj = nullptr;
      }
      t.pChara = pObj;
      nPrefix = 0;
      bAfterToken = true;
      if (word[0] == 'C' || word[0] == 'S') {
        int32_t& v = word[0] == 'C' ? g_PlayData.m_vVars.At(ReadDecimal(word.substr(1)))
                                    : m_Play.Work().m_StageVar.At(ReadDecimal(word.substr(1)));
        t.nKind = TOKEN_VARIABLE;
        t.nValue = v;
        t.Storage = STATUSREF{&v, 32};
        tokens.push_back(t);
        continue;
      }
      if (const int k = CharaWordOf(word); k >= 0) {
        // A status of no character (under "sys.") reads 0 and takes no
        // assignment.
        t.nCharaWord = k;
        if (pObj) ReadCharaWord(t, *pObj, k);
      } else if (const int ks = SysWordOf(word); ks >= 0) {
        ReadSysWord(t, m_Play, ks);
      } else {
        t.nValue = ReadDecimal(word);
      }
      tokens.push_back(t);
      continue;
    }
    if (c == '.') {
      const std::string_view word = text.substr(nStart, nLen);
      const auto* it = std::find(std::begin(kPrefixes), std::end(kPrefixes), word);
      if (it != std::end(kPrefixes)) {
        nPrefix = static_cast<int>(it - std::begin(kPrefixes));
      } else if (!bAfterToken) {
        const std::string strWord(word);
        ErrorBoxF("オブジェクト \"%s.\" が認識できません！", strWord.c_str());
        return Fail();
      }
      nLen = 0;
      bAfterToken = false;
      continue;
    }
    if (nLen == 0) nStart = i;
    ++nLen;
  }
  if (tokens.empty()) return 0;
  int32_t nResult = tokens.back().nValue;

  // Three rounds; in each, every operator of the round from the left takes
  // the token before it and the token after it, and the three become one
  // result. The scan rebuilds the list as it goes: nothing before the last
  // result holds an operator of the round, so one pass equals scanning
  // again from the first token after every operation.
  std::vector<CODETOKEN>& out = scratch.vecOut;
  const bool bKeepRight = g_SystemData.m_bCompat752 != 0;
  for (int nRound = 0; nRound < 3; ++nRound) {
    out.clear();
    bool bAny = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
      const CODETOKEN& op = tokens[i];
      if (op.nKind != TOKEN_OPERATOR || kOperatorRound[op.nOperator] != nRound) {
        out.push_back(op);
        continue;
      }
      bAny = true;
      // An operator without a neighbour reads outside the list: that is
      // reported as a bad index, and the first token stands in.
      const int32_t nCount = static_cast<int32_t>(out.size() + (tokens.size() - i));
      const CODETOKEN first = out.empty() ? op : out.front();
      CODETOKEN left, right;
      if (out.empty()) {
        ReportBadIndex('V', -1, nCount, static_cast<int>(sizeof(CODETOKEN)));
        left = first;
      } else {
        left = out.back();
        out.pop_back();
      }
      const bool bHasRight = i + 1 < tokens.size();
      if (bHasRight) {
        right = tokens[i + 1];
      } else {
        ReportBadIndex('V', nCount, nCount, static_cast<int>(sizeof(CODETOKEN)));
        right = first;
      }
      if (bHasRight && !bKeepRight) ++i;
      const int32_t l = left.nValue, r = right.nValue;
      int32_t v = 0;
      switch (op.nOperator) {
        case 1:
          v = Wrap(int64_t{l} + r);
          break;
        case 2:
          v = Wrap(int64_t{l} - r);
          break;
        case 3:
          v = Wrap(int64_t{l} * r);
          break;
        case 4:
        case 5:
          if (r == 0) {
            const std::string strText(text);
            ErrorBoxF("0除算が行われました！(%s)", strText.c_str());
            return Fail();
          }
          if (op.nOperator == 4)
            v = Wrap(int64_t{l} / r);
          else
            v = static_cast<int32_t>(int64_t{l} % r);
          break;
        default: {  // "="
          if (!left.Storage) {
            ErrorBoxF("代入先が不正です！");
            return Fail();
          }
          v = AssignToken(m_Play, m_Chara, left, r);
          break;
        }
      }
      CODETOKEN res;
      res.nValue = v;
      out.push_back(res);
      nResult = v;
    }
    if (bAny) tokens.swap(out);
  }
  return nResult;
}

int RunCode(cPlayState& play, std::string_view text, cGameObj& chara) {
  cCodeEval eval(play, chara);
  const int32_t nHP = chara.m_nHP, nSP = chara.m_nSP;
  eval.EvalCodeBrackets(text);
  if (eval.m_bCodeError) return 0;
  if (chara.m_nHP != nHP) chara.StartHpGauge(Wrap(int64_t{chara.m_nHP} - nHP));
  if (chara.m_nSP != nSP) chara.StartSpGauge(Wrap(int64_t{chara.m_nSP} - nSP));
  return 1;
}
