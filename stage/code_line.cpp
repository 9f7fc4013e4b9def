#include "stage/code_line.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "base/logs.h"
#include "base/safe_vector.h"
#include "files/play_data.h"
#include "files/system_data.h"
#include "stage/code_eval.h"
#include "stage/code_words.h"
#include "stage/game_obj.h"
#include "stage/play_state.h"
#include "stage/player_obj.h"
#include "stage/rand_gen.h"

using namespace code_words;

namespace {

constexpr uint32_t kNone = UINT32_MAX;

// What a text's first pass does, in text order.
enum : uint8_t {
  ACT_GROUP,        // a bracket group: its inside's value
  ACT_RAND,         // a "rand" call: its arguments' values, then a draw
  ACT_NO_CLOSE,     // a "(" without its ")" ends the text
  ACT_TOO_DEEP,     // the text lies too deep in brackets
};

// What a token of the second pass is.
enum : uint8_t {
  TPL_OPERATOR,
  TPL_NUMBER,   // a number or a word outside the vocabulary
  TPL_VALUE,    // a group's or call's value, and any digits written after it
  TPL_COMMON,   // a common variable
  TPL_STAGE,    // a stage variable
  TPL_CHARA,    // a character keyword
  TPL_NOCHARA,  // a character keyword under "sys.": 0, no storage
  TPL_SYSTEM,   // a system keyword
};

// How the tokens of a text end: all read, or a prefix that is none.
enum : uint8_t { END_TOKENS, END_BAD_PREFIX };

// The value a group or call leaves in the text: "%d".
void AppendValue(std::string& s, int32_t nValue) {
  char buf[16];
  const auto res = std::to_chars(buf, buf + sizeof(buf), nValue);
  s.append(buf, static_cast<size_t>(res.ptr - buf));
}

// A value written into a text, read back as a decimal number together with
// the digits that follow it in its word ("(1)5" reads 15).
int32_t ValueWithDigits(int32_t nValue, std::string_view digits) {
  int64_t n = nValue < 0 ? -int64_t{nValue} : int64_t{nValue};
  for (const char c : digits) {
    if (n >= kReadCap) break;
    n = n * 10 + (c - '0');
    if (n > kReadCap) n = kReadCap;
  }
  if (nValue < 0) n = -n;
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

}  // namespace

// One text evaluated on its own. Its second pass reads the text as the
// first pass leaves it, held here with one placeholder character where each
// group's or call's value will stand.
struct cCodeLine::LEVEL {
  uint32_t nActions = 0, nActionCount = 0;
  uint32_t nTokens = 0, nTokenCount = 0;
  uint32_t nSteps = 0, nStepCount = 0;
  uint32_t nResult = kNone;  // the slot of the text's value; none: 0
  uint8_t cEnd = END_TOKENS;
  bool bPassOne = true;      // the first pass runs to its end
  bool bConst = false;       // the value is known: no reads, draws or errors
  int32_t nConst = 0;
  uint32_t nBadFrom = 0, nBadLen = 0;  // the prefix that is none, in strText
  std::string strText;
  std::vector<uint32_t> vecValuePos;  // where the values stand in strText
  std::vector<uint32_t> vecValueIds;  // and which they are
};

struct cCodeLine::ACTION {
  uint8_t cKind = ACT_GROUP;
  uint32_t nLevel = 0;  // a group's inside; a call's first argument in m_vecArgLevels
  uint32_t nArgs = 0;   // a call's arguments
  uint32_t nValue = 0;  // where the value goes
};

struct cCodeLine::TOKENTPL {
  uint8_t cKind = TPL_NUMBER;
  uint8_t cPrefix = PREFIX_MY;
  int32_t n = 0;  // operator, number, variable index, keyword or value
  uint32_t nDigits = 0, nDigitCount = 0;  // digits after a value, in strText
};

// One operator applied: the slots it joins and the one its result takes,
// and the bad-index reports of a missing operand.
struct cCodeLine::STEP {
  uint8_t cOp = 0;
  bool bNoLeft = false, bNoRight = false;
  int32_t nCount = 0;
  uint32_t nLeft = 0, nRight = 0, nResult = 0;
};

// Builds the levels by the same walk the text evaluator makes, recording
// instead of evaluating.
class cCodeLine::cCompiler {
 public:
  explicit cCompiler(cCodeLine& line) : m_Line(line), m_Text(line.m_strText) {
    // Every "(" finds its ")" by depth over the whole line, as the text
    // evaluator matches them.
    m_vecClose.assign(m_Text.size(), kNone);
    std::vector<uint32_t> vecOpen;
    for (size_t i = 0; i < m_Text.size(); ++i) {
      if (m_Text[i] == '(') {
        vecOpen.push_back(static_cast<uint32_t>(i));
      } else if (m_Text[i] == ')' && !vecOpen.empty()) {
        m_vecClose[vecOpen.back()] = static_cast<uint32_t>(i);
        vecOpen.pop_back();
      }
    }
  }

  uint32_t Level(size_t nFrom, size_t nTo, int nDepth) {
    const auto nIndex = static_cast<uint32_t>(m_Line.m_vecLevels.size());
    m_Line.m_vecLevels.emplace_back();
    LEVEL lv;
    std::vector<ACTION> vecActions;
    std::vector<uint32_t> vecArgs;
    if (nDepth >= kMaxCodeDepth) {
      vecActions.push_back(ACTION{ACT_TOO_DEEP});
      lv.bPassOne = false;
    } else {
      PassOne(lv, vecActions, vecArgs, nFrom, nTo, nDepth);
    }
    // Arguments and actions follow those of the levels inside, so each
    // level's lie together.
    const auto nArgBase = static_cast<uint32_t>(m_Line.m_vecArgLevels.size());
    m_Line.m_vecArgLevels.insert(m_Line.m_vecArgLevels.end(), vecArgs.begin(), vecArgs.end());
    for (ACTION& a : vecActions)
      if (a.cKind == ACT_RAND) a.nLevel += nArgBase;
    lv.nActions = static_cast<uint32_t>(m_Line.m_vecActions.size());
    lv.nActionCount = static_cast<uint32_t>(vecActions.size());
    m_Line.m_vecActions.insert(m_Line.m_vecActions.end(), vecActions.begin(), vecActions.end());
    if (lv.bPassOne) PassTwo(lv);
    Fold(lv, vecActions);
    m_Line.m_vecLevels[nIndex] = std::move(lv);
    return nIndex;
  }

 private:
  void PassOne(LEVEL& lv, std::vector<ACTION>& vecActions, std::vector<uint32_t>& vecArgs, size_t nFrom,
               size_t nTo, int nDepth) {
    std::string& out = lv.strText;
    size_t nWord = 0;
    size_t i = nFrom;
    while (i < nTo) {
      const char c = m_Text[i];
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
      const uint32_t nClose = m_vecClose[i];
      if (nClose == kNone || nClose >= nTo) {
        vecActions.push_back(ACTION{ACT_NO_CLOSE});
        lv.bPassOne = false;
        return;
      }
      if (out.size() == nWord) {
        ACTION a{ACT_GROUP};
        a.nLevel = Level(i + 1, nClose, nDepth + 1);
        a.nValue = NewValue(lv, out);
        vecActions.push_back(a);
        i = nClose + 1;
        continue;
      }
      if (std::string_view(out).substr(nWord) != "rand") {
        out += c;
        ++i;
        continue;
      }
      ACTION a{ACT_RAND};
      a.nLevel = static_cast<uint32_t>(vecArgs.size());
      size_t nArgStart = i + 1;
      for (size_t j = i + 1; j <= nClose; ++j) {
        const char ch = m_Text[j];
        if (ch == '(') {
          j = m_vecClose[j];
          continue;
        }
        if (ch != ',' && j != nClose) continue;
        if (j > nArgStart) {
          vecArgs.push_back(Level(nArgStart, j, nDepth + 1));
          ++a.nArgs;
        }
        nArgStart = j + 1;
      }
      out.resize(nWord);
      a.nValue = NewValue(lv, out);
      vecActions.push_back(a);
      i = nClose + 1;
    }
  }

  // A value's place in the text. Its placeholder is a digit, as the value
  // begins with a digit or a minus, so the word it begins is never "rand".
  uint32_t NewValue(LEVEL& lv, std::string& out) {
    lv.vecValuePos.push_back(static_cast<uint32_t>(out.size()));
    lv.vecValueIds.push_back(m_Line.m_nValues);
    out += '0';
    return m_Line.m_nValues++;
  }

  // The second pass's tokens as the text evaluator splits and classifies
  // them, then the operators it applies to them.
  void PassTwo(LEVEL& lv) {
    std::vector<TOKENTPL>& tokens = m_Line.m_vecTokens;
    lv.nTokens = static_cast<uint32_t>(tokens.size());
    const std::string& text = lv.strText;
    size_t nNextValue = 0;  // the first value not yet passed
    auto ValueAt = [&](size_t nPos) {
      while (nNextValue < lv.vecValuePos.size() && lv.vecValuePos[nNextValue] < nPos) ++nNextValue;
      return nNextValue < lv.vecValuePos.size() && lv.vecValuePos[nNextValue] == nPos
                 ? static_cast<int64_t>(lv.vecValueIds[nNextValue])
                 : int64_t{-1};
    };
    int nPrefix = PREFIX_MY;
    bool bAfterToken = false;
    size_t nStart = 0, nLen = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
      const char c = i < text.size() ? text[i] : '\0';
      if (c == ' ' || i == text.size()) {
        if (nLen == 0) continue;
        const std::string_view word = std::string_view(text).substr(nStart, nLen);
        const int64_t nValue = ValueAt(nStart);
        nLen = 0;
        TOKENTPL t;
        if (nValue < 0) {
          if (const int op = OperatorOf(word); op >= 0) {
            t.cKind = TPL_OPERATOR;
            t.n = op;
            tokens.push_back(t);
            nPrefix = PREFIX_MY;
            bAfterToken = true;
            continue;
          }
        }
        t.cPrefix = static_cast<uint8_t>(nPrefix);
        nPrefix = PREFIX_MY;
        bAfterToken = true;
        if (nValue >= 0) {
          t.cKind = TPL_VALUE;
          t.n = static_cast<int32_t>(nValue);
          size_t d = 1;
          while (d < word.size() && word[d] >= '0' && word[d] <= '9') ++d;
          t.nDigits = static_cast<uint32_t>(nStart + 1);
          t.nDigitCount = static_cast<uint32_t>(d - 1);
        } else if (word[0] == 'C' || word[0] == 'S') {
          t.cKind = word[0] == 'C' ? TPL_COMMON : TPL_STAGE;
          t.n = ReadDecimal(word.substr(1));
        } else if (const int k = CharaWordOf(word); k >= 0) {
          t.cKind = t.cPrefix == PREFIX_SYSTEM ? TPL_NOCHARA : TPL_CHARA;
          t.n = k;
        } else if (const int ks = SysWordOf(word); ks >= 0) {
          t.cKind = TPL_SYSTEM;
          t.n = ks;
        } else {
          t.cKind = TPL_NUMBER;
          t.n = ReadDecimal(word);
        }
        tokens.push_back(t);
        continue;
      }
      if (c == '.') {
        const std::string_view word = std::string_view(text).substr(nStart, nLen);
        const int nFound = nLen > 0 && ValueAt(nStart) >= 0 ? -1 : PrefixOf(word);
        if (nFound >= 0) {
          nPrefix = nFound;
        } else if (!bAfterToken) {
          lv.cEnd = END_BAD_PREFIX;
          lv.nBadFrom = static_cast<uint32_t>(nStart);
          lv.nBadLen = static_cast<uint32_t>(nLen);
          break;
        }
        nLen = 0;
        bAfterToken = false;
        continue;
      }
      if (nLen == 0) nStart = i;
      ++nLen;
    }
    lv.nTokenCount = static_cast<uint32_t>(tokens.size()) - lv.nTokens;
    m_Line.m_nMaxSlots = std::max(m_Line.m_nMaxSlots, lv.nTokenCount);
    if (lv.cEnd != END_TOKENS || lv.nTokenCount == 0) return;
    Reduce(lv);
  }

  // The operator rounds as the text evaluator runs them, on slots: the
  // tokens are slots 0 to n - 1, each result takes the next free one.
  void Reduce(LEVEL& lv) {
    const TOKENTPL* pTokens = &m_Line.m_vecTokens[lv.nTokens];
    std::vector<uint32_t> vecSlots(lv.nTokenCount), vecOut;
    for (uint32_t k = 0; k < lv.nTokenCount; ++k) vecSlots[k] = k;
    auto OperatorOfSlot = [&](uint32_t nSlot) {
      return nSlot < lv.nTokenCount && pTokens[nSlot].cKind == TPL_OPERATOR ? pTokens[nSlot].n : -1;
    };
    std::vector<STEP>& steps = m_Line.m_vecSteps;
    lv.nSteps = static_cast<uint32_t>(steps.size());
    uint32_t nNext = lv.nTokenCount;
    lv.nResult = lv.nTokenCount - 1;
    for (int nRound = 0; nRound < 3; ++nRound) {
      vecOut.clear();
      bool bAny = false;
      for (size_t i = 0; i < vecSlots.size(); ++i) {
        const int op = OperatorOfSlot(vecSlots[i]);
        if (op < 0 || kOperatorRound[op] != nRound) {
          vecOut.push_back(vecSlots[i]);
          continue;
        }
        bAny = true;
        STEP st;
        st.cOp = static_cast<uint8_t>(op);
        st.nCount = static_cast<int32_t>(vecOut.size() + (vecSlots.size() - i));
        const uint32_t nFirst = vecOut.empty() ? vecSlots[i] : vecOut.front();
        if (vecOut.empty()) {
          st.bNoLeft = true;
          st.nLeft = nFirst;
        } else {
          st.nLeft = vecOut.back();
          vecOut.pop_back();
        }
        const bool bHasRight = i + 1 < vecSlots.size();
        st.nRight = bHasRight ? vecSlots[i + 1] : nFirst;
        st.bNoRight = !bHasRight;
        if (bHasRight && !m_Line.m_bKeepRight) ++i;
        st.nResult = nNext++;
        steps.push_back(st);
        vecOut.push_back(st.nResult);
        lv.nResult = st.nResult;
      }
      if (bAny) vecSlots.swap(vecOut);
    }
    lv.nStepCount = static_cast<uint32_t>(steps.size()) - lv.nSteps;
    m_Line.m_nMaxSlots = std::max(m_Line.m_nMaxSlots, nNext);
  }

  // A text whose value cannot depend on the game, draw a number or fail is
  // worked out now: numbers and known values only, no prefix that reaches
  // a character, no assignment, no division by 0, no missing operand.
  void Fold(LEVEL& lv, const std::vector<ACTION>& vecActions) {
    if (!lv.bPassOne || lv.cEnd != END_TOKENS) return;
    for (const ACTION& a : vecActions)
      if (a.cKind != ACT_GROUP || !m_Line.m_vecLevels[a.nLevel].bConst) return;
    // Every action is a group, and leaves the value of its own number.
    auto KnownValue = [&](int32_t nId) {
      const auto it = std::lower_bound(lv.vecValueIds.begin(), lv.vecValueIds.end(), static_cast<uint32_t>(nId));
      return m_Line.m_vecLevels[vecActions[static_cast<size_t>(it - lv.vecValueIds.begin())].nLevel].nConst;
    };
    std::vector<int32_t> vecSlot(lv.nTokenCount + lv.nStepCount);
    for (uint32_t k = 0; k < lv.nTokenCount; ++k) {
      const TOKENTPL& t = m_Line.m_vecTokens[lv.nTokens + k];
      if (t.cKind != TPL_OPERATOR && t.cPrefix != PREFIX_MY && t.cPrefix != PREFIX_SYSTEM) return;
      switch (t.cKind) {
        case TPL_OPERATOR:
        case TPL_NOCHARA:
          vecSlot[k] = 0;
          break;
        case TPL_NUMBER:
          vecSlot[k] = t.n;
          break;
        case TPL_VALUE:
          vecSlot[k] = ValueWithDigits(KnownValue(t.n), std::string_view(lv.strText).substr(t.nDigits, t.nDigitCount));
          break;
        default:
          return;
      }
    }
    for (uint32_t k = 0; k < lv.nStepCount; ++k) {
      const STEP& st = m_Line.m_vecSteps[lv.nSteps + k];
      if (st.bNoLeft || st.bNoRight || st.cOp == OP_ASSIGN) return;
      const int32_t l = vecSlot[st.nLeft], r = vecSlot[st.nRight];
      if ((st.cOp == OP_DIV || st.cOp == OP_MOD) && r == 0) return;
      vecSlot[st.nResult] = Operate(st.cOp, l, r);
    }
    lv.bConst = true;
    lv.nConst = lv.nResult == kNone ? 0 : vecSlot[lv.nResult];
  }

 public:
  // + - * / % on two values (the divisor not 0).
  static int32_t Operate(uint8_t cOp, int32_t l, int32_t r) {
    switch (cOp) {
      case OP_ADD:
        return Wrap(int64_t{l} + r);
      case OP_SUB:
        return Wrap(int64_t{l} - r);
      case OP_MUL:
        return Wrap(int64_t{l} * r);
      case OP_DIV:
        return Wrap(int64_t{l} / r);
      default:
        return static_cast<int32_t>(int64_t{l} % r);
    }
  }

 private:
  cCodeLine& m_Line;
  const std::string& m_Text;
  std::vector<uint32_t> m_vecClose;
};

cCodeLine::cCodeLine(std::string_view text, bool bKeepRight) : m_strText(text), m_bKeepRight(bKeepRight) {
  cCompiler compiler(*this);
  compiler.Level(0, m_strText.size(), 0);
}

cCodeLine::~cCodeLine() = default;

// One run of a compiled line.
class cCodeRun {
 public:
  cCodeRun(const cCodeLine& line, cPlayState& play, cGameObj& chara, int32_t* pValues, CODETOKEN* pSlots)
      : m_Line(line), m_Play(play), m_Chara(chara), m_pValues(pValues), m_pSlots(pSlots) {}

  int32_t Level(uint32_t nLevel) {
    const cCodeLine::LEVEL& lv = m_Line.m_vecLevels[nLevel];
    if (lv.bConst) return lv.nConst;
    const cCodeLine::ACTION* pActions = m_Line.m_vecActions.data() + lv.nActions;
    for (uint32_t k = 0; k < lv.nActionCount; ++k) {
      const cCodeLine::ACTION& a = pActions[k];
      switch (a.cKind) {
        case ACT_GROUP:
          m_pValues[a.nValue] = Level(a.nLevel);
          break;
        case ACT_RAND: {
          int32_t anArgs[2] = {0, 0};
          for (uint32_t n = 0; n < a.nArgs; ++n) {
            const int32_t v = Level(m_Line.m_vecArgLevels[a.nLevel + n]);
            if (n < 2) anArgs[n] = v;
          }
          if (a.nArgs != 2) {
            ErrorBoxF("関数 %s の引数が不正です！", "rand");
            return Fail();
          }
          m_pValues[a.nValue] = RandRange(m_Play.Work().m_Rand, anArgs[0], anArgs[1]);
          break;
        }
        case ACT_NO_CLOSE:
          ErrorBoxF("\")\"が見つかりません！");
          return Fail();
        default:
          ErrorBoxF("括弧の入れ子が深すぎます！");
          return Fail();
      }
    }
    return PassTwo(lv);
  }

  int m_bError = 0;

 private:
  int32_t Fail() {
    m_bError = 1;
    return 0;
  }

  int32_t PassTwo(const cCodeLine::LEVEL& lv) {
    const cCodeLine::TOKENTPL* pTokens = m_Line.m_vecTokens.data() + lv.nTokens;
    CODETOKEN* s = m_pSlots;
    for (uint32_t k = 0; k < lv.nTokenCount; ++k)
      if (!Bind(lv, pTokens[k], s[k])) return Fail();
    if (lv.cEnd == END_BAD_PREFIX) {
      const std::string strWord = Render(lv, lv.nBadFrom, lv.nBadLen);
      ErrorBoxF("オブジェクト \"%s.\" が認識できません！", strWord.c_str());
      return Fail();
    }
    if (lv.nTokenCount == 0) return 0;
    const cCodeLine::STEP* pSteps = m_Line.m_vecSteps.data() + lv.nSteps;
    for (uint32_t k = 0; k < lv.nStepCount; ++k) {
      const cCodeLine::STEP& st = pSteps[k];
      // An operator without a neighbour reads outside the token list.
      if (st.bNoLeft) ReportBadIndex('V', -1, st.nCount, static_cast<int>(sizeof(CODETOKEN)));
      if (st.bNoRight) ReportBadIndex('V', st.nCount, st.nCount, static_cast<int>(sizeof(CODETOKEN)));
      const CODETOKEN& left = s[st.nLeft];
      const int32_t l = left.nValue, r = s[st.nRight].nValue;
      int32_t v;
      if (st.cOp == OP_ASSIGN) {
        if (!left.Storage) {
          ErrorBoxF("代入先が不正です！");
          return Fail();
        }
        v = AssignToken(m_Play, m_Chara, left, r);
      } else if ((st.cOp == OP_DIV || st.cOp == OP_MOD) && r == 0) {
        const std::string strText = Render(lv, 0, static_cast<uint32_t>(lv.strText.size()));
        ErrorBoxF("0除算が行われました！(%s)", strText.c_str());
        return Fail();
      } else {
        v = cCodeLine::cCompiler::Operate(st.cOp, l, r);
      }
      CODETOKEN& res = s[st.nResult];
      res.nValue = v;
      res.Storage.p = nullptr;
    }
    return s[lv.nResult].nValue;
  }

  // Reads one token as the text evaluator classifies it; false when its
  // prefix names an empty target slot.
  bool Bind(const cCodeLine::LEVEL& lv, const cCodeLine::TOKENTPL& tpl, CODETOKEN& t) {
    t.Storage.p = nullptr;
    if (tpl.cKind == TPL_OPERATOR) {
      t.nValue = 0;
      return true;
    }
    // The object the prefix names, for every other token.
    cGameObj* pObj = &m_Chara;
    if (tpl.cPrefix != PREFIX_MY) {
      if (tpl.cPrefix <= 5) {
        pObj = TargetSlot(m_Chara, tpl.cPrefix == 1 ? 1 : tpl.cPrefix - 1);
        if (!pObj) return false;
      } else if (tpl.cPrefix == PREFIX_PLAYER) {
        pObj = &m_Play.Objects().Player();
      }
    }
    switch (tpl.cKind) {
      case TPL_NUMBER:
        t.nValue = tpl.n;
        break;
      case TPL_VALUE:
        t.nValue = tpl.nDigitCount == 0
                       ? m_pValues[tpl.n]
                       : ValueWithDigits(m_pValues[tpl.n],
                                         std::string_view(lv.strText).substr(tpl.nDigits, tpl.nDigitCount));
        break;
      case TPL_COMMON:
      case TPL_STAGE: {
        int32_t& v = tpl.cKind == TPL_COMMON ? g_PlayData.m_vVars.At(tpl.n) : m_Play.Work().m_StageVar.At(tpl.n);
        t.nKind = TOKEN_VARIABLE;
        t.nValue = v;
        t.Storage = STATUSREF{&v, 32};
        t.nLow = -kStatusMax;
        t.nHigh = kStatusMax;
        break;
      }
      case TPL_CHARA:
        ReadCharaWord(t, *pObj, tpl.n);
        break;
      case TPL_SYSTEM:
        ReadSysWord(t, m_Play, tpl.n);
        break;
      default:  // TPL_NOCHARA
        t.nValue = 0;
        break;
    }
    return true;
  }

  // A stretch of a text as its first pass left it, the values written in.
  std::string Render(const cCodeLine::LEVEL& lv, uint32_t nFrom, uint32_t nLen) const {
    std::string s;
    size_t v = 0;
    for (uint32_t i = nFrom; i < nFrom + nLen; ++i) {
      while (v < lv.vecValuePos.size() && lv.vecValuePos[v] < i) ++v;
      if (v < lv.vecValuePos.size() && lv.vecValuePos[v] == i)
        AppendValue(s, m_pValues[lv.vecValueIds[v]]);
      else
        s += lv.strText[i];
    }
    return s;
  }

  const cCodeLine& m_Line;
  cPlayState& m_Play;
  cGameObj& m_Chara;
  int32_t* m_pValues;
  CODETOKEN* m_pSlots;
};

namespace {

// Values and slots kept from run to run, so a run allocates nothing once
// they have grown to its line.
struct CODELINESCRATCH {
  std::vector<int32_t> vecValues;
  std::vector<CODETOKEN> vecSlots;
};

}  // namespace

int32_t cCodeLine::Eval(cPlayState& play, cGameObj& chara, int& bError) const {
  thread_local CODELINESCRATCH scratch;
  if (scratch.vecValues.size() < m_nValues) scratch.vecValues.resize(m_nValues);
  if (scratch.vecSlots.size() < m_nMaxSlots) scratch.vecSlots.resize(m_nMaxSlots);
  cCodeRun run(*this, play, chara, scratch.vecValues.data(), scratch.vecSlots.data());
  const int32_t v = run.Level(0);
  bError = run.m_bError;
  return v;
}

int RunCodeLine(cPlayState& play, const cCodeLine& line, cGameObj& chara) {
  const int32_t nHP = chara.m_nHP, nSP = chara.m_nSP;
  int bError = 0;
  line.Eval(play, chara, bError);
  if (bError) return 0;
  if (chara.m_nHP != nHP) chara.StartHpGauge(Wrap(int64_t{chara.m_nHP} - nHP));
  if (chara.m_nSP != nSP) chara.StartSpGauge(Wrap(int64_t{chara.m_nSP} - nSP));
  return 1;
}

int RunCodeCached(cPlayState& play, std::shared_ptr<const cCodeLine>& pLine, std::string_view text,
                  cGameObj& chara) {
  const bool bKeepRight = g_SystemData.m_bCompat752 != 0;
  if (!pLine || !pLine->IsFor(text, bKeepRight)) pLine = std::make_shared<const cCodeLine>(text, bKeepRight);
  return RunCodeLine(play, *pLine, chara);
}
