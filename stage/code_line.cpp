#include "stage/code_line.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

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
  ACT_GROUP,     // a bracket group: its inside's value
  ACT_RAND,      // a "rand" call: its arguments' values, then a draw
  ACT_NO_CLOSE,  // a "(" without its ")" ends the text
  ACT_TOO_DEEP,  // the text lies too deep in brackets
};

// What a token of the second pass reads.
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

// An assignment whose left operand has no storage: its error.
constexpr uint8_t OP_BAD_TARGET = 6;
// The bad-index reports of an operator without a neighbour.
constexpr uint8_t STEP_NO_LEFT = 1, STEP_NO_RIGHT = 2;
// Operands whose value is known when the line is compiled.
constexpr uint8_t STEP_KNOWN_LEFT = 1, STEP_KNOWN_RIGHT = 2;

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

// + - * / % on two values (the divisor not 0).
int32_t Operate(uint8_t cOp, int32_t l, int32_t r) {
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

// The value of character keyword k, read as its status token reads it
// (CharaStatus in its width, signed), for a token nothing assigns to.
int32_t CharaValue(cGameObj& c, int k) {
  const cEdChara& d = c.m_Def;
  switch (kCharaWords[k].nSelector) {
    case STATUS_VAR:
      return c.m_vecCharaVar.At(kCharaWords[k].nVarIndex);
    case STATUS_HP:
      return c.m_nHP;
    case STATUS_SP:
      return c.m_nSP;
    case STATUS_MAX_HP:
      return d.m_nMaxHP;
    case STATUS_MAX_SP:
      return d.m_nMaxSP;
    case STATUS_ID:
      return static_cast<int8_t>(d.m_cCharaId);
    case STATUS_Z:
      return static_cast<int8_t>(d.m_cLayer);
    case STATUS_MARK:
      return static_cast<int16_t>(d.m_sMark);
    case STATUS_SIGHT:
      return static_cast<int8_t>(d.m_cSightRange);
    case STATUS_BODY_POWER:
      return d.m_nBodyPower;
    case STATUS_BODY_IMPACT:
      return static_cast<int8_t>(d.m_cBodyImpact);
    case STATUS_DEFENCE:
      return d.m_nDefence;
    case STATUS_IMPACT_RESIST:
      return static_cast<int8_t>(d.m_cImpactResist);
    case STATUS_STOP:
      return static_cast<int16_t>(d.m_sStopEase);
    default:
      return d.m_nScore;
  }
}

}  // namespace

// One text evaluated on its own. Its second pass reads the text as the
// first pass leaves it, held here with one placeholder character where each
// group's or call's value will stand. Its tokens and the results of its
// operators are slots: the tokens first, in text order, then one per
// operator applied.
struct cCodeLine::LEVEL {
  uint32_t nActions = 0, nActionCount = 0;
  uint32_t nTokens = 0, nTokenCount = 0;  // the tokens a run reads, in text order
  uint32_t nInit = 0, nSlotCount = 0;     // the tokens' values when known
  uint32_t nSteps = 0, nStepCount = 0;
  uint32_t nResult = kNone;  // the slot of the text's value; none: 0
  bool bResultKnown = false;  // it is a token whose value is known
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

// A token that a run reads: one whose prefix names a character, or whose
// value comes from the game or from a value the first pass left.
struct cCodeLine::TOKENTPL {
  uint8_t cKind = TPL_NUMBER;
  uint8_t cPrefix = PREFIX_MY;
  int32_t n = 0;                          // number, variable index, keyword or value
  uint32_t nSlot = 0;                     // its slot
  uint32_t nTarget = kNone;               // where an assignment to it finds its storage
  uint32_t nDigits = 0, nDigitCount = 0;  // digits after a value, in strText
};

// One operator applied: the slots it joins and the one its result takes.
struct cCodeLine::STEP {
  uint8_t cOp = 0;
  uint8_t cReports = 0;  // STEP_NO_LEFT, STEP_NO_RIGHT
  uint8_t cKnown = 0;    // STEP_KNOWN_LEFT, STEP_KNOWN_RIGHT: operands read from m_vecInit
  int32_t nCount = 0;    // the token list's length the reports give
  uint32_t nLeft = 0, nRight = 0, nResult = 0;
  uint32_t nTarget = kNone;  // an assignment's left operand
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
    if (lv.bPassOne) PassTwo(lv, vecActions);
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
        // Not a function: the call stays in the text.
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
          j = m_vecClose[j];  // inside a group there is no comma of this call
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

  // The inside of the group that leaves value nId when it is known (not a
  // call's value and not read from the game), else null.
  const LEVEL* KnownGroup(const LEVEL& lv, const std::vector<ACTION>& vecActions, uint32_t nId) const {
    const auto it = std::lower_bound(lv.vecValueIds.begin(), lv.vecValueIds.end(), nId);
    // The actions leave the values in order, one each, up to the first
    // that ends the text.
    const ACTION& a = vecActions[static_cast<size_t>(it - lv.vecValueIds.begin())];
    if (a.cKind != ACT_GROUP || !m_Line.m_vecLevels[a.nLevel].bConst) return nullptr;
    return &m_Line.m_vecLevels[a.nLevel];
  }

  // The second pass's tokens as the text evaluator splits and classifies
  // them, then the operators it applies to them.
  void PassTwo(LEVEL& lv, const std::vector<ACTION>& vecActions) {
    std::vector<TOKENTPL> vecAll;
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
        t.nSlot = static_cast<uint32_t>(vecAll.size());
        if (nValue < 0) {
          if (const int op = OperatorOf(word); op >= 0) {
            t.cKind = TPL_OPERATOR;
            t.n = op;
            vecAll.push_back(t);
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
        vecAll.push_back(t);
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
    lv.nSlotCount = static_cast<uint32_t>(vecAll.size());

    // The tokens whose values are known now (operators, numbers, known
    // groups' values, under no prefix that names a character); a run reads
    // the others.
    lv.nInit = static_cast<uint32_t>(m_Line.m_vecInit.size());
    std::vector<bool> vecKnown(vecAll.size());
    bool bAllKnown = true;
    for (size_t k = 0; k < vecAll.size(); ++k) {
      const TOKENTPL& t = vecAll[k];
      int32_t nInit = 0;
      bool bKnown = t.cKind == TPL_OPERATOR;
      if (!bKnown && (t.cPrefix == PREFIX_MY || t.cPrefix == PREFIX_SYSTEM)) {
        if (t.cKind == TPL_NUMBER) {
          nInit = t.n;
          bKnown = true;
        } else if (t.cKind == TPL_NOCHARA) {
          bKnown = true;
        } else if (t.cKind == TPL_VALUE) {
          if (const LEVEL* pGroup = KnownGroup(lv, vecActions, static_cast<uint32_t>(t.n))) {
            nInit = ValueWithDigits(pGroup->nConst, std::string_view(text).substr(t.nDigits, t.nDigitCount));
            bKnown = true;
          }
        }
      }
      m_Line.m_vecInit.push_back(nInit);
      vecKnown[k] = bKnown;
      bAllKnown = bAllKnown && bKnown;
    }
    if (lv.cEnd == END_TOKENS && !vecAll.empty()) Reduce(lv, vecAll, vecKnown);
    m_Line.m_nMaxSlots = std::max(m_Line.m_nMaxSlots, lv.nSlotCount + lv.nStepCount);
    lv.nTokens = static_cast<uint32_t>(m_Line.m_vecTokens.size());
    for (size_t k = 0; k < vecAll.size(); ++k)
      if (!vecKnown[k]) m_Line.m_vecTokens.push_back(vecAll[k]);
    lv.nTokenCount = static_cast<uint32_t>(m_Line.m_vecTokens.size()) - lv.nTokens;
    if (bAllKnown) Fold(lv, vecActions);
  }

  // The operator rounds as the text evaluator runs them, on slots: each
  // result takes the next free slot.
  void Reduce(LEVEL& lv, std::vector<TOKENTPL>& vecAll, const std::vector<bool>& vecKnown) {
    const auto nTokens = static_cast<uint32_t>(vecAll.size());
    std::vector<uint32_t> vecSlots(nTokens), vecOut;
    for (uint32_t k = 0; k < nTokens; ++k) vecSlots[k] = k;
    auto OperatorOfSlot = [&](uint32_t nSlot) {
      return nSlot < nTokens && vecAll[nSlot].cKind == TPL_OPERATOR ? vecAll[nSlot].n : -1;
    };
    auto Known = [&](uint32_t nSlot) { return nSlot < nTokens && vecKnown[nSlot]; };
    std::vector<STEP>& steps = m_Line.m_vecSteps;
    lv.nSteps = static_cast<uint32_t>(steps.size());
    uint32_t nNext = nTokens;
    uint32_t nTargets = 0;
    lv.nResult = nTokens - 1;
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
        // An operator without a neighbour reads outside the list, and the
        // first token stands in.
        const uint32_t nFirst = vecOut.empty() ? vecSlots[i] : vecOut.front();
        if (vecOut.empty()) {
          st.cReports |= STEP_NO_LEFT;
          st.nLeft = nFirst;
        } else {
          st.nLeft = vecOut.back();
          vecOut.pop_back();
        }
        const bool bHasRight = i + 1 < vecSlots.size();
        st.nRight = bHasRight ? vecSlots[i + 1] : nFirst;
        if (!bHasRight) st.cReports |= STEP_NO_RIGHT;
        if (bHasRight && !m_Line.m_bKeepRight) ++i;
        if (op == OP_ASSIGN) {
          // Only a token that names a variable, status or system value has
          // storage; a token is the left operand of one operator at most.
          TOKENTPL* pLeft = st.nLeft < nTokens ? &vecAll[st.nLeft] : nullptr;
          const bool bStorage = pLeft && (pLeft->cKind == TPL_COMMON || pLeft->cKind == TPL_STAGE ||
                                          pLeft->cKind == TPL_CHARA || pLeft->cKind == TPL_SYSTEM);
          if (bStorage) {
            pLeft->nTarget = nTargets++;
            st.nTarget = pLeft->nTarget;
          } else {
            st.cOp = OP_BAD_TARGET;
          }
        }
        if (Known(st.nLeft)) st.cKnown |= STEP_KNOWN_LEFT;
        if (Known(st.nRight)) st.cKnown |= STEP_KNOWN_RIGHT;
        st.nResult = nNext++;
        steps.push_back(st);
        vecOut.push_back(st.nResult);
        lv.nResult = st.nResult;
      }
      if (bAny) vecSlots.swap(vecOut);
    }
    lv.nStepCount = static_cast<uint32_t>(steps.size()) - lv.nSteps;
    lv.bResultKnown = Known(lv.nResult);
    m_Line.m_nMaxTargets = std::max(m_Line.m_nMaxTargets, nTargets);
  }

  // A text whose tokens are all known, whose groups are known and whose
  // operators cannot fail is worked out now: its value does not depend on
  // the game, draws nothing and reports nothing.
  void Fold(LEVEL& lv, const std::vector<ACTION>& vecActions) {
    if (lv.cEnd != END_TOKENS) return;
    for (const ACTION& a : vecActions)
      if (a.cKind != ACT_GROUP || !m_Line.m_vecLevels[a.nLevel].bConst) return;
    std::vector<int32_t> vecSlot(lv.nSlotCount + lv.nStepCount);
    std::copy_n(m_Line.m_vecInit.begin() + lv.nInit, lv.nSlotCount, vecSlot.begin());
    for (uint32_t k = 0; k < lv.nStepCount; ++k) {
      const STEP& st = m_Line.m_vecSteps[lv.nSteps + k];
      if (st.cReports || st.cOp == OP_ASSIGN || st.cOp == OP_BAD_TARGET) return;
      const int32_t l = vecSlot[st.nLeft], r = vecSlot[st.nRight];
      if ((st.cOp == OP_DIV || st.cOp == OP_MOD) && r == 0) return;
      vecSlot[st.nResult] = Operate(st.cOp, l, r);
    }
    lv.bConst = true;
    lv.nConst = lv.nResult == kNone ? 0 : vecSlot[lv.nResult];
  }

  cCodeLine& m_Line;
  const std::string& m_Text;
  std::vector<uint32_t> m_vecClose;
};

cCodeLine::cCodeLine(std::string_view text, bool bKeepRight) : m_strText(text), m_bKeepRight(bKeepRight) {
  cCompiler compiler(*this);
  compiler.Level(0, m_strText.size(), 0);
}

cCodeLine::~cCodeLine() = default;

bool cCodeLine::IsFor(std::string_view text, bool bKeepRight) const {
  // Compared here rather than by the library's call: the lines are short
  // and compared at every run.
  if (m_bKeepRight != bKeepRight || m_strText.size() != text.size()) return false;
  const char* a = m_strText.data();
  const char* b = text.data();
  size_t n = text.size();
  for (; n >= 8; n -= 8, a += 8, b += 8) {
    uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
  }
  for (; n > 0; --n, ++a, ++b)
    if (*a != *b) return false;
  return true;
}

// One run of a compiled line.
class cCodeRun {
 public:
  cCodeRun(const cCodeLine& line, cPlayState& play, cGameObj& chara, int32_t* pValues, int32_t* pSlots,
           CODETOKEN* pTargets)
      : m_Line(line), m_Play(play), m_Chara(chara), m_pValues(pValues), m_pSlots(pSlots), m_pTargets(pTargets) {}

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
    int32_t* s = m_pSlots;
    const int32_t* pKnown = m_Line.m_vecInit.data() + lv.nInit;
    const cCodeLine::TOKENTPL* pTokens = m_Line.m_vecTokens.data() + lv.nTokens;
    for (uint32_t k = 0; k < lv.nTokenCount; ++k)
      if (!Read(lv, pTokens[k])) return Fail();
    if (lv.cEnd == END_BAD_PREFIX) {
      const std::string strWord = Render(lv, lv.nBadFrom, lv.nBadLen);
      ErrorBoxF("オブジェクト \"%s.\" が認識できません！", strWord.c_str());
      return Fail();
    }
    if (lv.nSlotCount == 0) return 0;
    const cCodeLine::STEP* pSteps = m_Line.m_vecSteps.data() + lv.nSteps;
    for (uint32_t k = 0; k < lv.nStepCount; ++k) {
      const cCodeLine::STEP& st = pSteps[k];
      if (st.cReports) {
        if (st.cReports & STEP_NO_LEFT) ReportBadIndex('V', -1, st.nCount, static_cast<int>(sizeof(CODETOKEN)));
        if (st.cReports & STEP_NO_RIGHT)
          ReportBadIndex('V', st.nCount, st.nCount, static_cast<int>(sizeof(CODETOKEN)));
      }
      const int32_t l = (st.cKnown & STEP_KNOWN_LEFT ? pKnown : s)[st.nLeft];
      const int32_t r = (st.cKnown & STEP_KNOWN_RIGHT ? pKnown : s)[st.nRight];
      int32_t v;
      switch (st.cOp) {
        case OP_ADD:
          v = Wrap(int64_t{l} + r);
          break;
        case OP_SUB:
          v = Wrap(int64_t{l} - r);
          break;
        case OP_MUL:
          v = Wrap(int64_t{l} * r);
          break;
        case OP_DIV:
        case OP_MOD:
          if (r == 0) {
            const std::string strText = Render(lv, 0, static_cast<uint32_t>(lv.strText.size()));
            ErrorBoxF("0除算が行われました！(%s)", strText.c_str());
            return Fail();
          }
          v = Operate(st.cOp, l, r);
          break;
        case OP_ASSIGN:
          v = AssignToken(m_Play, m_Chara, m_pTargets[st.nTarget], r);
          break;
        default:
          ErrorBoxF("代入先が不正です！");
          return Fail();
      }
      s[st.nResult] = v;
    }
    return (lv.bResultKnown ? pKnown : s)[lv.nResult];
  }

  // Reads one token into its slot as the text evaluator reads it, and the
  // storage of one that is assigned to; false when its prefix names an
  // empty target slot.
  bool Read(const cCodeLine::LEVEL& lv, const cCodeLine::TOKENTPL& tpl) {
    // The object the prefix names.
    cGameObj* pObj = &m_Chara;
    if (tpl.cPrefix != PREFIX_MY) {
      if (tpl.cPrefix <= 5) {
        pObj = TargetSlot(m_Chara, tpl.cPrefix == 1 ? 1 : tpl.cPrefix - 1);
        if (!pObj) return false;
      } else if (tpl.cPrefix == PREFIX_PLAYER) {
        pObj = &m_Play.Objects().Player();
      }
    }
    int32_t& v = m_pSlots[tpl.nSlot];
    switch (tpl.cKind) {
      case TPL_NUMBER:
        v = tpl.n;
        break;
      case TPL_VALUE:
        v = tpl.nDigitCount == 0
                ? m_pValues[tpl.n]
                : ValueWithDigits(m_pValues[tpl.n], std::string_view(lv.strText).substr(tpl.nDigits, tpl.nDigitCount));
        break;
      case TPL_COMMON:
      case TPL_STAGE: {
        int32_t& var = tpl.cKind == TPL_COMMON ? g_PlayData.m_vVars.At(tpl.n) : m_Play.Work().m_StageVar.At(tpl.n);
        v = var;
        if (tpl.nTarget != kNone) {
          CODETOKEN& t = m_pTargets[tpl.nTarget];
          t.nKind = TOKEN_VARIABLE;
          t.Storage = STATUSREF{&var, 32};
          t.nLow = -kStatusMax;
          t.nHigh = kStatusMax;
        }
        break;
      }
      case TPL_CHARA:
        if (tpl.nTarget == kNone) {
          v = CharaValue(*pObj, tpl.n);
        } else {
          CODETOKEN& t = m_pTargets[tpl.nTarget];
          ReadCharaWord(t, *pObj, tpl.n);
          v = t.nValue;
        }
        break;
      case TPL_SYSTEM: {
        CODETOKEN& t = tpl.nTarget == kNone ? m_Scratch : m_pTargets[tpl.nTarget];
        ReadSysWord(t, m_Play, tpl.n);
        v = t.nValue;
        break;
      }
      default:  // TPL_NOCHARA
        v = 0;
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
  int32_t* m_pSlots;
  CODETOKEN* m_pTargets;
  CODETOKEN m_Scratch;  // a system value nothing assigns to
};

namespace {

// Values, slots and assignment targets kept from run to run, so a run
// allocates nothing once they have grown to its line.
struct CODELINESCRATCH {
  std::vector<int32_t> vecValues;
  std::vector<int32_t> vecSlots;
  std::vector<CODETOKEN> vecTargets;
};

}  // namespace

int32_t cCodeLine::Eval(cPlayState& play, cGameObj& chara, int& bError) const {
  thread_local CODELINESCRATCH scratch;
  if (scratch.vecValues.size() < m_nValues) scratch.vecValues.resize(m_nValues);
  if (scratch.vecSlots.size() < m_nMaxSlots) scratch.vecSlots.resize(m_nMaxSlots);
  if (scratch.vecTargets.size() < m_nMaxTargets) scratch.vecTargets.resize(m_nMaxTargets);
  cCodeRun run(*this, play, chara, scratch.vecValues.data(), scratch.vecSlots.data(), scratch.vecTargets.data());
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
  if (!pLine || !pLine->IsFor(text, bKeepRight)) pLine = play.Work().m_CodeLines.Get(text, bKeepRight);
  return RunCodeLine(play, *pLine, chara);
}
