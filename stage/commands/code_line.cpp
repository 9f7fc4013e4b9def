#include "stage/commands/code_line.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <memory>

#include "base/logs.h"
#include "base/safe_vector.h"
#include "files/play_data.h"
#include "files/system_data.h"
#include "flow/cmd_text.h"
#include "stage/commands/code_eval.h"
#include "stage/commands/code_words.h"
#include "stage/objects/code_line_cache.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/play_state.h"
#include "stage/objects/player_obj.h"
#include "stage/objects/rand_gen.h"

using namespace code_words;

namespace {

constexpr uint32_t kNone = UINT32_MAX;

// An operand is a slot that a run fills, or, with this bit, a value known
// when the line was compiled.
constexpr uint32_t kKnown = 0x80000000u;

// What a run does.
enum : uint8_t {
  I_READ,  // a token's value (and the storage of one assigned to)
  // The reads that need no object looked up and cannot fail, each in its
  // own instruction: a variable of the executing character, a stage or a
  // common variable (the _AT forms also keep where an assignment writes),
  // another status of the executing character, a system value.
  I_READ_MYVAR,
  I_READ_MYVAR_AT,
  I_READ_STAGE,
  I_READ_STAGE_AT,
  I_READ_COMMON,
  I_READ_COMMON_AT,
  I_READ_MYSTAT,
  I_READ_SYSTEM,
  I_ADD,  // the operators
  I_SUB,
  I_MUL,
  I_DIV,
  I_MOD,
  I_ASSIGN,
  I_ASSIGN_AT,     // an assignment to a variable kept by an _AT read
  I_ASSIGN_MYVAR,  // one to a variable of the executing character, unread
  I_MOVE,          // a text's value handed on
  I_RAND,          // a "rand" call's draw
  I_REPORT,        // the bad index of an operator without a neighbour
  I_BAD_TARGET,    // errors: an assignment to no storage,
  I_BAD_ARGS,      // "rand" without exactly two arguments,
  I_NO_CLOSE,      // a "(" without its ")",
  I_TOO_DEEP,      // a text too deep in brackets,
  I_BAD_PREFIX,    // a prefix that is none
};

// The operator instruction of each operator.
constexpr uint8_t kOperatorInstr[] = {I_ASSIGN, I_ADD, I_SUB, I_MUL, I_DIV, I_MOD};

// What a token reads.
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

// The operators on two values, in 32 bits, wrapping (the divisor not 0).
inline int32_t Operate(uint8_t cInstr, int32_t l, int32_t r) {
  switch (cInstr) {
    case I_ADD:
      return Wrap(int64_t{l} + r);
    case I_SUB:
      return Wrap(int64_t{l} - r);
    case I_MUL:
      return Wrap(int64_t{l} * r);
    case I_DIV:
      return r == -1 ? Wrap(-int64_t{l}) : l / r;
    default:
      return r == -1 ? 0 : l % r;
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

// A text as its first pass leaves it, with one placeholder character where
// each group's or call's value stands, and the operands of those values.
struct cCodeLine::TEXT {
  std::string strText;
  std::vector<uint32_t> vecValuePos;
  std::vector<uint32_t> vecValueOps;
};

struct cCodeLine::INSTR {
  uint8_t cOp = I_READ;
  uint8_t cKind = TPL_NUMBER;   // I_READ: what the token reads
  uint8_t cPrefix = PREFIX_MY;  // I_READ: the object its prefix names
  int32_t n = 0;  // I_READ: number, index, keyword or value operand; I_REPORT: the index
  uint32_t nA = 0,
           nB = 0;    // operands; I_READ: a value's digits, I_BAD_PREFIX: the prefix, in the text
  uint32_t nOut = 0;  // the slot it fills
  uint32_t nTarget = kNone;  // the storage an assignment writes
  uint32_t nText = 0;        // the text it belongs to
  uint32_t nFail = 0;        // where a run goes on when it fails: its text's end
  uint32_t nFailOut = 0;     // the slot of its text's value, 0 then
};

// Builds the program by the same walk the text evaluator makes, writing
// down what it would do instead of doing it.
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

  // One text, line[nFrom, nTo) at a depth: the operand of its value.
  uint32_t Text(size_t nFrom, size_t nTo, int nDepth) {
    std::vector<INSTR>& prog = m_Line.m_vecProgram;
    const size_t nStart = prog.size();
    const uint32_t nSlotStart = m_Line.m_nSlots;
    const auto nText = static_cast<uint32_t>(m_Line.m_vecTexts.size());
    m_Line.m_vecTexts.emplace_back();
    TEXT text;
    std::vector<size_t> vecOwn;  // its own instructions, which end it when they fail
    auto Emit = [&](INSTR in) {
      in.nText = nText;
      vecOwn.push_back(prog.size());
      prog.push_back(in);
      return prog.size() - 1;
    };
    bool bPassTwo = true;
    if (nDepth >= kMaxCodeDepth) {
      Emit(INSTR{I_TOO_DEEP});
      bPassTwo = false;
    } else {
      bPassTwo = PassOne(text, Emit, nFrom, nTo, nDepth);
    }
    const uint32_t nValue = bPassTwo ? PassTwo(text, Emit) : kNone;
    m_Line.m_vecTexts[nText] = std::move(text);
    // A text that reads nothing from the game, draws nothing and cannot
    // fail has its value now.
    int32_t nFolded = 0;
    if (Fold(nStart, nSlotStart, nValue, nFolded)) {
      prog.resize(nStart);
      return Known(nFolded);
    }
    // Its value is the slot of its last result, which an error sets to 0
    // (nothing reads that slot again once the text has failed); a known
    // value is moved into a slot of its own, as the text may still fail.
    uint32_t nDest = nValue;
    if (nValue == kNone || IsKnown(nValue)) {
      nDest = NewSlot();
      if (nValue != kNone) {
        INSTR move{I_MOVE};
        move.nA = nValue;
        move.nOut = nDest;
        Emit(move);
      }
    }
    for (size_t k : vecOwn) {
      prog[k].nFail = static_cast<uint32_t>(prog.size());
      prog[k].nFailOut = nDest;
    }
    return nDest;
  }

 private:
  uint32_t NewSlot() { return m_Line.m_nSlots++; }
  uint32_t Known(int32_t v) {
    m_Line.m_vecKnown.push_back(v);
    return static_cast<uint32_t>(m_Line.m_vecKnown.size() - 1) | kKnown;
  }
  static bool IsKnown(uint32_t op) { return (op & kKnown) != 0; }
  int32_t KnownValue(uint32_t op) const { return m_Line.m_vecKnown[op & ~kKnown]; }

  // The first pass: groups and calls, in text order. False when it ends the
  // text with an error.
  template <typename EMIT>
  bool PassOne(TEXT& text, EMIT& Emit, size_t nFrom, size_t nTo, int nDepth) {
    std::string& out = text.strText;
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
        Emit(INSTR{I_NO_CLOSE});
        return false;
      }
      if (out.size() == nWord) {
        const uint32_t op = Text(i + 1, nClose, nDepth + 1);
        NewValue(text, op);
        i = nClose + 1;
        continue;
      }
      if (std::string_view(out).substr(nWord) != "rand") {
        // Not a function: the call stays in the text.
        out += c;
        ++i;
        continue;
      }
      uint32_t anArgs[2] = {Known(0), Known(0)};
      uint32_t nArgs = 0;
      size_t nArgStart = i + 1;
      for (size_t j = i + 1; j <= nClose; ++j) {
        const char ch = m_Text[j];
        if (ch == '(') {
          j = m_vecClose[j];  // inside a group there is no comma of this call
          continue;
        }
        if (ch != ',' && j != nClose) continue;
        if (j > nArgStart) {
          const uint32_t op = Text(nArgStart, j, nDepth + 1);
          if (nArgs < 2) anArgs[nArgs] = op;
          ++nArgs;
        }
        nArgStart = j + 1;
      }
      if (nArgs != 2) {
        Emit(INSTR{I_BAD_ARGS});
        return false;
      }
      INSTR draw{I_RAND};
      draw.nA = anArgs[0];
      draw.nB = anArgs[1];
      draw.nOut = NewSlot();
      Emit(draw);
      out.resize(nWord);
      NewValue(text, draw.nOut);
      i = nClose + 1;
    }
    return true;
  }

  // A value's place in the text. Its placeholder is a digit, as the value
  // begins with a digit or a minus, so the word it begins is never "rand".
  static void NewValue(TEXT& text, uint32_t op) {
    text.vecValuePos.push_back(static_cast<uint32_t>(text.strText.size()));
    text.vecValueOps.push_back(op);
    text.strText += '0';
  }

  struct TOKEN {
    uint8_t cKind = TPL_NUMBER;
    uint8_t cPrefix = PREFIX_MY;
    int32_t n = 0;
    uint32_t nDigits = 0, nDigitCount = 0;
  };

  // The second pass: the tokens as the text evaluator splits and classifies
  // them, read in text order, then the operators it applies to them. The
  // operand of the text's value; kNone when a bad prefix ends it.
  template <typename EMIT>
  uint32_t PassTwo(const TEXT& text, EMIT& Emit) {
    const std::string& s = text.strText;
    std::vector<uint32_t> vecOps;     // each token's operand
    std::vector<size_t> vecReads;     // the instruction that reads it, or kNone
    std::vector<int> vecOperators;    // each token's operator, or -1
    std::vector<uint8_t> vecStorage;  // whether it has storage
    size_t nNextValue = 0;
    auto ValueAt = [&](size_t nPos) {
      while (nNextValue < text.vecValuePos.size() && text.vecValuePos[nNextValue] < nPos)
        ++nNextValue;
      return nNextValue < text.vecValuePos.size() && text.vecValuePos[nNextValue] == nPos
                 ? static_cast<int64_t>(nNextValue)
                 : int64_t{-1};
    };
    int nPrefix = PREFIX_MY;
    bool bAfterToken = false;
    size_t nStart = 0, nLen = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
      const char c = i < s.size() ? s[i] : '\0';
      if (c == ' ' || i == s.size()) {
        if (nLen == 0) continue;
        const std::string_view word = std::string_view(s).substr(nStart, nLen);
        const int64_t nValue = ValueAt(nStart);
        nLen = 0;
        if (nValue < 0) {
          if (const int op = OperatorOf(word); op >= 0) {
            vecOps.push_back(Known(0));
            vecReads.push_back(kNone);
            vecOperators.push_back(op);
            vecStorage.push_back(0);
            nPrefix = PREFIX_MY;
            bAfterToken = true;
            continue;
          }
        }
        TOKEN t;
        t.cPrefix = static_cast<uint8_t>(nPrefix);
        nPrefix = PREFIX_MY;
        bAfterToken = true;
        if (nValue >= 0) {
          t.cKind = TPL_VALUE;
          t.n = static_cast<int32_t>(text.vecValueOps[static_cast<size_t>(nValue)]);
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
        vecOperators.push_back(-1);
        vecStorage.push_back(t.cKind == TPL_COMMON || t.cKind == TPL_STAGE ||
                             t.cKind == TPL_CHARA || t.cKind == TPL_SYSTEM);
        // A token that names no character and reads nothing from the game
        // needs no reading.
        const bool bNoObject = t.cPrefix == PREFIX_MY || t.cPrefix == PREFIX_SYSTEM;
        const auto op = static_cast<uint32_t>(t.n);
        if (bNoObject && t.cKind == TPL_NUMBER) {
          vecOps.push_back(Known(t.n));
          vecReads.push_back(kNone);
        } else if (bNoObject && t.cKind == TPL_NOCHARA) {
          vecOps.push_back(Known(0));
          vecReads.push_back(kNone);
        } else if (bNoObject && t.cKind == TPL_VALUE && t.nDigitCount == 0) {
          vecOps.push_back(op);
          vecReads.push_back(kNone);
        } else if (bNoObject && t.cKind == TPL_VALUE && IsKnown(op)) {
          vecOps.push_back(
              Known(ValueWithDigits(KnownValue(op), s.substr(t.nDigits, t.nDigitCount))));
          vecReads.push_back(kNone);
        } else {
          INSTR read{I_READ};
          read.cKind = t.cKind;
          read.cPrefix = t.cPrefix;
          read.n = t.n;
          read.nA = t.nDigits;
          read.nB = t.nDigitCount;
          read.nOut = NewSlot();
          vecOps.push_back(read.nOut);
          vecReads.push_back(Emit(read));
        }
        continue;
      }
      if (c == '.') {
        const std::string_view word = std::string_view(s).substr(nStart, nLen);
        const int nFound = nLen > 0 && ValueAt(nStart) >= 0 ? -1 : PrefixOf(word);
        if (nFound >= 0) {
          nPrefix = nFound;
        } else if (!bAfterToken) {
          INSTR bad{I_BAD_PREFIX};
          bad.nA = static_cast<uint32_t>(nStart);
          bad.nB = static_cast<uint32_t>(nLen);
          Emit(bad);
          return kNone;
        }
        nLen = 0;
        bAfterToken = false;
        continue;
      }
      if (nLen == 0) nStart = i;
      ++nLen;
    }
    if (vecOps.empty()) return Known(0);

    // The operator rounds, on items: the tokens 0 to n - 1, then each
    // result as it is made.
    const auto nTokens = static_cast<uint32_t>(vecOps.size());
    std::vector<uint32_t> vecItems(nTokens), vecOut;
    for (uint32_t k = 0; k < nTokens; ++k) vecItems[k] = k;
    uint32_t nResult = vecOps.back();
    for (int nRound = 0; nRound < 3; ++nRound) {
      vecOut.clear();
      bool bAny = false;
      for (size_t i = 0; i < vecItems.size(); ++i) {
        const uint32_t item = vecItems[i];
        const int op = item < nTokens ? vecOperators[item] : -1;
        if (op < 0 || kOperatorRound[op] != nRound) {
          vecOut.push_back(item);
          continue;
        }
        bAny = true;
        const auto nCount = static_cast<uint32_t>(vecOut.size() + (vecItems.size() - i));
        // An operator without a neighbour reads outside the list, and the
        // first token stands in.
        const uint32_t nFirst = vecOut.empty() ? item : vecOut.front();
        uint32_t nLeft;
        if (vecOut.empty()) {
          INSTR report{I_REPORT};
          report.n = -1;
          report.nA = nCount;
          Emit(report);
          nLeft = nFirst;
        } else {
          nLeft = vecOut.back();
          vecOut.pop_back();
        }
        const bool bHasRight = i + 1 < vecItems.size();
        const uint32_t nRight = bHasRight ? vecItems[i + 1] : nFirst;
        if (!bHasRight) {
          INSTR report{I_REPORT};
          report.n = static_cast<int32_t>(nCount);
          report.nA = nCount;
          Emit(report);
        }
        if (bHasRight && !m_Line.m_bKeepRight) ++i;
        INSTR step{kOperatorInstr[op]};
        step.nA = vecOps[nLeft];
        step.nB = vecOps[nRight];
        step.nOut = NewSlot();
        if (op == OP_ASSIGN) {
          // Only a token that names a variable, status or system value has
          // storage; a token is the left operand of one operator at most.
          if (nLeft < nTokens && vecStorage[nLeft]) {
            step.nTarget = m_Line.m_nTargets++;
            m_Line.m_vecProgram[vecReads[nLeft]].nTarget = step.nTarget;
          } else {
            step.cOp = I_BAD_TARGET;
          }
        }
        Emit(step);
        const auto nItem = static_cast<uint32_t>(vecOps.size());
        vecOps.push_back(step.nOut);
        vecOut.push_back(nItem);
        nResult = step.nOut;
      }
      if (bAny) vecItems.swap(vecOut);
    }
    return nResult;
  }

  // Whether the instructions from nStart on only apply + - * / % to known
  // values without a division by 0, so that they can go; nValue is then the
  // value of operand op.
  bool Fold(size_t nStart, uint32_t nSlotStart, uint32_t op, int32_t& nValue) const {
    if (op == kNone) return false;
    std::vector<int32_t> vecSlots(m_Line.m_nSlots - nSlotStart);
    auto Get = [&](uint32_t x) { return IsKnown(x) ? KnownValue(x) : vecSlots[x - nSlotStart]; };
    for (size_t k = nStart; k < m_Line.m_vecProgram.size(); ++k) {
      const INSTR& in = m_Line.m_vecProgram[k];
      if (in.cOp < I_ADD || in.cOp > I_MOD) return false;
      const int32_t r = Get(in.nB);
      if ((in.cOp == I_DIV || in.cOp == I_MOD) && r == 0) return false;
      vecSlots[in.nOut - nSlotStart] = Operate(in.cOp, Get(in.nA), r);
    }
    nValue = Get(op);
    return true;
  }

  cCodeLine& m_Line;
  const std::string& m_Text;
  std::vector<uint32_t> m_vecClose;

 public:
  // Once the whole line is compiled: the reads that need no object looked
  // up get their own instructions, an assignment to a variable writes
  // through the place its read kept, and every operand becomes an index
  // into one array of slots that begins with the known values.
  void Finish() {
    std::vector<INSTR>& prog = m_Line.m_vecProgram;
    // Whole groups of four, which a run copies four at a time.
    m_Line.m_vecKnown.resize((m_Line.m_vecKnown.size() + 3) / 4 * 4);
    const auto nKnown = static_cast<uint32_t>(m_Line.m_vecKnown.size());
    auto Map = [nKnown](uint32_t op) { return IsKnown(op) ? op & ~kKnown : nKnown + op; };
    // Each target: a place (an int32_t variable, no follow-up) or a token.
    std::vector<uint32_t> vecTarget(m_Line.m_nTargets, kNone);
    std::vector<uint8_t> vecPlace(m_Line.m_nTargets, 0);
    uint32_t nTokens = 0, nPlaces = 0;
    for (INSTR& in : prog) {
      if (in.cOp != I_READ) continue;
      // A prefix of a target slot may name an empty one: that read fails.
      const bool bNoLookup =
          in.cPrefix == PREFIX_MY || in.cPrefix == PREFIX_PLAYER || in.cPrefix == PREFIX_SYSTEM;
      const bool bTarget = in.nTarget != kNone;
      uint8_t cOp = I_READ;
      if (in.cPrefix == PREFIX_MY && in.cKind == TPL_CHARA &&
          kCharaWords[in.n].nSelector == STATUS_VAR) {
        cOp = bTarget ? I_READ_MYVAR_AT : I_READ_MYVAR;
        in.n = kCharaWords[in.n].nVarIndex;
      } else if (bNoLookup && in.cKind == TPL_STAGE) {
        cOp = bTarget ? I_READ_STAGE_AT : I_READ_STAGE;
      } else if (bNoLookup && in.cKind == TPL_COMMON) {
        cOp = bTarget ? I_READ_COMMON_AT : I_READ_COMMON;
      } else if (in.cPrefix == PREFIX_MY && in.cKind == TPL_CHARA && !bTarget) {
        cOp = I_READ_MYSTAT;
      } else if (bNoLookup && in.cKind == TPL_SYSTEM && !bTarget) {
        cOp = I_READ_SYSTEM;
      }
      in.cOp = cOp;
      if (!bTarget) continue;
      const bool bPlace = cOp != I_READ;
      vecPlace[in.nTarget] = bPlace ? 1 : 0;
      vecTarget[in.nTarget] = bPlace ? nPlaces++ : nTokens++;
      in.nTarget = vecTarget[in.nTarget];
    }
    for (INSTR& in : prog) {
      switch (in.cOp) {
        case I_READ:
          if (in.cKind == TPL_VALUE) in.n = static_cast<int32_t>(Map(static_cast<uint32_t>(in.n)));
          break;
        case I_ASSIGN:
          if (vecPlace[in.nTarget]) in.cOp = I_ASSIGN_AT;
          in.nTarget = vecTarget[in.nTarget];
          in.nA = Map(in.nA);
          in.nB = Map(in.nB);
          break;
        case I_ADD:
        case I_SUB:
        case I_MUL:
        case I_DIV:
        case I_MOD:
        case I_RAND:
        case I_BAD_TARGET:
          in.nA = Map(in.nA);
          in.nB = Map(in.nB);
          break;
        case I_MOVE:
          in.nA = Map(in.nA);
          break;
        default:
          break;
      }
      in.nOut += nKnown;
      in.nFailOut += nKnown;
    }
    for (TEXT& text : m_Line.m_vecTexts)
      for (uint32_t& op : text.vecValueOps) op = Map(op);
    m_Line.m_nValue = Map(m_Line.m_nValue);
    m_Line.m_nSlots += nKnown;
    m_Line.m_nTargets = nTokens;
    m_Line.m_nPlaces = nPlaces;
    DropUnreadTargets();
  }

 private:
  // A variable of the executing character that is assigned to and whose
  // value nothing reads needs no read: the assignment finds it itself (a
  // character's variables are always all there, so finding one never
  // reports a bad index, and reading one changes nothing).
  void DropUnreadTargets() {
    std::vector<INSTR>& prog = m_Line.m_vecProgram;
    std::vector<uint8_t> vecRead(m_Line.m_nSlots, 0);
    for (const INSTR& in : prog) {
      switch (in.cOp) {
        case I_READ:
          if (in.cKind == TPL_VALUE) vecRead[static_cast<uint32_t>(in.n)] = 1;
          break;
        case I_ADD:
        case I_SUB:
        case I_MUL:
        case I_DIV:
        case I_MOD:
        case I_RAND:
          vecRead[in.nA] = vecRead[in.nB] = 1;
          break;
        case I_ASSIGN:
        case I_ASSIGN_AT:
          vecRead[in.nB] = 1;
          break;
        case I_MOVE:
          vecRead[in.nA] = 1;
          break;
        default:
          break;
      }
    }
    for (const TEXT& text : m_Line.m_vecTexts)
      for (const uint32_t op : text.vecValueOps) vecRead[op] = 1;
    vecRead[m_Line.m_nValue] = 1;
    // The variable index of each place whose read goes.
    std::vector<int32_t> vecDropped(m_Line.m_nPlaces, -1);
    // Where each instruction goes, and where a failing one's text ends.
    std::vector<uint32_t> vecNewPos(prog.size() + 1);
    uint32_t nKept = 0;
    for (size_t k = 0; k < prog.size(); ++k) {
      vecNewPos[k] = nKept;
      const INSTR& in = prog[k];
      if (in.cOp == I_READ_MYVAR_AT && !vecRead[in.nOut]) {
        vecDropped[in.nTarget] = in.n;
        continue;
      }
      ++nKept;
    }
    vecNewPos[prog.size()] = nKept;
    if (nKept == prog.size()) return;
    std::vector<INSTR> vecProgram;
    vecProgram.reserve(nKept);
    for (INSTR in : prog) {
      if (in.cOp == I_READ_MYVAR_AT && !vecRead[in.nOut]) continue;
      if (in.cOp == I_ASSIGN_AT && vecDropped[in.nTarget] >= 0) {
        in.cOp = I_ASSIGN_MYVAR;
        in.n = vecDropped[in.nTarget];
      }
      in.nFail = vecNewPos[in.nFail];
      vecProgram.push_back(in);
    }
    prog.swap(vecProgram);
  }

 public:
};

cCodeLine::cCodeLine(std::string_view text, bool bKeepRight)
    : m_strText(text), m_bKeepRight(bKeepRight) {
  cCompiler compiler(*this);
  m_nValue = compiler.Text(0, m_strText.size(), 0);
  compiler.Finish();
}

cCodeLine::~cCodeLine() = default;

bool cCodeLine::IsFor(std::string_view text, bool bKeepRight) const {
  return m_bKeepRight == bKeepRight && m_strText == text;
}

namespace {

// Slots and assignment targets kept from run to run for the lines too big
// for the run's own small arrays, and for those that assign through tokens,
// so a run allocates nothing once they have grown to its line.
struct CODELINESCRATCH {
  std::vector<int32_t> vecSlots;
  std::vector<int32_t*> vecPlaces;
  std::vector<CODETOKEN> vecTargets;
};

}  // namespace

// One run of a compiled line.
class cCodeRun {
 public:
  static int32_t RunInFrame(const cCodeLine& line, cPlayState& play, cGameObj& chara, int& bError);
  static int RunCompiled(cPlayState& play, const cCodeLine& line, cGameObj& chara);

  cCodeRun(const cCodeLine& line, cPlayState& play, cGameObj& chara, int32_t* pSlots,
           int32_t** ppPlaces, CODETOKEN* pTargets)
      : m_Line(line),
        m_Play(play),
        m_Chara(chara),
        m_pSlots(pSlots),
        m_ppPlaces(ppPlaces),
        m_pTargets(pTargets) {}

  [[gnu::always_inline]] int32_t Run() {
    const cCodeLine::INSTR* pProgram = m_Line.m_vecProgram.data();
    const auto nCount = static_cast<uint32_t>(m_Line.m_vecProgram.size());
    int32_t* const s = m_pSlots;
    uint32_t pc = 0;
    while (pc < nCount) {
      const cCodeLine::INSTR& in = pProgram[pc];
      switch (in.cOp) {
        case I_READ:
          if (!Read(in)) {
            pc = Fail(in);  // an empty target slot: no message
            continue;
          }
          break;
        case I_READ_MYVAR:
          s[in.nOut] = m_Chara.m_vecCharaVar.At(in.n);
          break;
        case I_READ_MYVAR_AT: {
          int32_t& var = m_Chara.m_vecCharaVar.At(in.n);
          s[in.nOut] = var;
          m_ppPlaces[in.nTarget] = &var;
          break;
        }
        case I_READ_STAGE:
          s[in.nOut] = m_Play.Work().m_StageVar.At(in.n);
          break;
        case I_READ_STAGE_AT: {
          int32_t& var = m_Play.Work().m_StageVar.At(in.n);
          s[in.nOut] = var;
          m_ppPlaces[in.nTarget] = &var;
          break;
        }
        case I_READ_COMMON:
          s[in.nOut] = g_PlayData.m_vVars.At(in.n);
          break;
        case I_READ_COMMON_AT: {
          int32_t& var = g_PlayData.m_vVars.At(in.n);
          s[in.nOut] = var;
          m_ppPlaces[in.nTarget] = &var;
          break;
        }
        case I_READ_MYSTAT:
          s[in.nOut] = CharaValue(m_Chara, in.n);
          break;
        case I_READ_SYSTEM: {
          const int32_t* p = SystemValue(m_Play, in.n);
          s[in.nOut] = in.n == SYSVAL_LIVES && *p == kUnlimitedLives ? 0 : *p;
          break;
        }
        case I_ADD:
          s[in.nOut] = Wrap(int64_t{s[in.nA]} + s[in.nB]);
          break;
        case I_SUB:
          s[in.nOut] = Wrap(int64_t{s[in.nA]} - s[in.nB]);
          break;
        case I_MUL:
          s[in.nOut] = Wrap(int64_t{s[in.nA]} * s[in.nB]);
          break;
        case I_DIV:
        case I_MOD: {
          const int32_t r = s[in.nB];
          if (r == 0) {
            const std::string strText = Render(in.nText, 0, kNone);
            ErrorBoxF("0除算が行われました！(%s)", strText.c_str());
            pc = Fail(in);
            continue;
          }
          s[in.nOut] = Operate(in.cOp, s[in.nA], r);
          break;
        }
        case I_ASSIGN:
          s[in.nOut] = AssignToken(m_Play, m_Chara, m_pTargets[in.nTarget], s[in.nB]);
          break;
        case I_ASSIGN_AT: {
          // A variable: kept within the status bounds, nothing follows.
          const int32_t v = std::clamp(s[in.nB], -kStatusMax, kStatusMax);
          *m_ppPlaces[in.nTarget] = v;
          s[in.nOut] = v;
          break;
        }
        case I_ASSIGN_MYVAR: {
          const int32_t v = std::clamp(s[in.nB], -kStatusMax, kStatusMax);
          m_Chara.m_vecCharaVar.At(in.n) = v;
          s[in.nOut] = v;
          break;
        }
        case I_MOVE:
          s[in.nOut] = s[in.nA];
          break;
        case I_RAND:
          s[in.nOut] = RandRange(m_Play.Work().m_Rand, s[in.nA], s[in.nB]);
          break;
        case I_REPORT:
          ReportBadIndex('V', in.n, static_cast<int>(in.nA), static_cast<int>(sizeof(CODETOKEN)));
          break;
        case I_BAD_TARGET:
          ErrorBoxF("代入先が不正です！");
          pc = Fail(in);
          continue;
        case I_BAD_ARGS:
          ErrorBoxF("関数 %s の引数が不正です！", "rand");
          pc = Fail(in);
          continue;
        case I_NO_CLOSE:
          ErrorBoxF("\")\"が見つかりません！");
          pc = Fail(in);
          continue;
        case I_TOO_DEEP:
          ErrorBoxF("括弧の入れ子が深すぎます！");
          pc = Fail(in);
          continue;
        case I_BAD_PREFIX: {
          const std::string strWord = Render(in.nText, in.nA, in.nB);
          ErrorBoxF("オブジェクト \"%s.\" が認識できません！", strWord.c_str());
          pc = Fail(in);
          continue;
        }
        default:  // the compiler writes no other
          __builtin_unreachable();
      }
      ++pc;
    }
    return s[m_Line.m_nValue];
  }

  int m_bError = 0;

 private:
  // An error ends the text the instruction belongs to with the value 0; the
  // text around it goes on.
  uint32_t Fail(const cCodeLine::INSTR& in) {
    m_bError = 1;
    m_pSlots[in.nFailOut] = 0;
    return in.nFail;
  }

  // Reads one token into its slot as the text evaluator reads it, and the
  // storage of one that is assigned to; false when its prefix names an
  // empty target slot.
  bool Read(const cCodeLine::INSTR& in) {
    // The object the prefix names.
    cGameObj* pObj = &m_Chara;
    if (in.cPrefix != PREFIX_MY) {
      if (in.cPrefix <= 5) {
        pObj = TargetSlot(m_Chara, in.cPrefix == 1 ? 1 : in.cPrefix - 1);
        if (!pObj) return false;
      } else if (in.cPrefix == PREFIX_PLAYER) {
        pObj = &m_Play.Objects().Player();
      }
    }
    int32_t& v = m_pSlots[in.nOut];
    switch (in.cKind) {
      case TPL_NUMBER:
        v = in.n;
        break;
      case TPL_VALUE: {
        const int32_t nValue = m_pSlots[static_cast<uint32_t>(in.n)];
        v = in.nB == 0
                ? nValue
                : ValueWithDigits(
                      nValue,
                      std::string_view(m_Line.m_vecTexts[in.nText].strText).substr(in.nA, in.nB));
        break;
      }
      case TPL_COMMON:
      case TPL_STAGE: {
        int32_t& var = in.cKind == TPL_COMMON ? g_PlayData.m_vVars.At(in.n)
                                              : m_Play.Work().m_StageVar.At(in.n);
        v = var;
        if (in.nTarget != kNone) {
          CODETOKEN& t = m_pTargets[in.nTarget];
          t.nKind = TOKEN_VARIABLE;
          t.Storage = STATUSREF{&var, 32};
          t.nLow = -kStatusMax;
          t.nHigh = kStatusMax;
        }
        break;
      }
      case TPL_CHARA:
        if (in.nTarget == kNone) {
          v = CharaValue(*pObj, in.n);
        } else {
          CODETOKEN& t = m_pTargets[in.nTarget];
          ReadCharaWord(t, *pObj, in.n);
          v = t.nValue;
        }
        break;
      case TPL_SYSTEM: {
        CODETOKEN scratch;  // a system value nothing assigns to
        CODETOKEN& t = in.nTarget == kNone ? scratch : m_pTargets[in.nTarget];
        ReadSysWord(t, m_Play, in.n);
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
  std::string Render(uint32_t nText, uint32_t nFrom, uint32_t nLen) const {
    const cCodeLine::TEXT& text = m_Line.m_vecTexts[nText];
    const size_t nEnd = nLen == kNone ? text.strText.size() : size_t{nFrom} + nLen;
    std::string s;
    size_t v = 0;
    for (size_t i = nFrom; i < nEnd; ++i) {
      while (v < text.vecValuePos.size() && text.vecValuePos[v] < i) ++v;
      if (v < text.vecValuePos.size() && text.vecValuePos[v] == i)
        AppendValue(s, m_pSlots[text.vecValueOps[v]]);
      else
        s += text.strText[i];
    }
    return s;
  }

  const cCodeLine& m_Line;
  cPlayState& m_Play;
  cGameObj& m_Chara;
  int32_t* m_pSlots;     // the known values, then the values worked out
  int32_t** m_ppPlaces;  // where the assignments to variables write
  CODETOKEN* m_pTargets;
};

// Runs a line in the run's own small arrays, or in the scratch ones when it
// does not fit them or assigns through tokens; bError is set after an error.
[[gnu::always_inline]] inline int32_t cCodeRun::RunInFrame(const cCodeLine& line, cPlayState& play,
                                                           cGameObj& chara, int& bError) {
  // The lines games write fit in these.
  constexpr uint32_t kOwnSlots = 48, kOwnPlaces = 8;
  int32_t anSlots[kOwnSlots];
  int32_t* apPlaces[kOwnPlaces];
  int32_t* pSlots = anSlots;
  int32_t** ppPlaces = apPlaces;
  CODETOKEN* pTargets = nullptr;
  if (line.m_nSlots > kOwnSlots || line.m_nPlaces > kOwnPlaces || line.m_nTargets > 0)
      [[unlikely]] {
    thread_local CODELINESCRATCH scratch;
    if (scratch.vecSlots.size() < line.m_nSlots) scratch.vecSlots.resize(line.m_nSlots);
    if (scratch.vecPlaces.size() < line.m_nPlaces) scratch.vecPlaces.resize(line.m_nPlaces);
    if (scratch.vecTargets.size() < line.m_nTargets) scratch.vecTargets.resize(line.m_nTargets);
    pSlots = scratch.vecSlots.data();
    ppPlaces = scratch.vecPlaces.data();
    pTargets = scratch.vecTargets.data();
  }
  // The known values, in the groups of four they are kept in: too few for
  // a call to the library's copy to pay.
  const int32_t* pKnown = line.m_vecKnown.data();
  const size_t nKnown = line.m_vecKnown.size();
  for (size_t i = 0; i < nKnown; i += 4) std::memcpy(pSlots + i, pKnown + i, 4 * sizeof(int32_t));
  cCodeRun run(line, play, chara, pSlots, ppPlaces, pTargets);
  const int32_t v = run.Run();
  bError = run.m_bError;
  return v;
}

[[gnu::always_inline]] inline int cCodeRun::RunCompiled(cPlayState& play, const cCodeLine& line,
                                                        cGameObj& chara) {
  // A line whose value was known when it was compiled does nothing.
  if (line.m_vecProgram.empty()) return 1;
  const int32_t nHP = chara.m_nHP, nSP = chara.m_nSP;
  int bError = 0;
  RunInFrame(line, play, chara, bError);
  if (bError) return 0;
  if (chara.m_nHP != nHP) chara.StartHpGauge(Wrap(int64_t{chara.m_nHP} - nHP));
  if (chara.m_nSP != nSP) chara.StartSpGauge(Wrap(int64_t{chara.m_nSP} - nSP));
  return 1;
}

int32_t cCodeLine::Eval(cPlayState& play, cGameObj& chara, int& bError) const {
  return cCodeRun::RunInFrame(*this, play, chara, bError);
}

int RunCodeLine(cPlayState& play, const cCodeLine& line, cGameObj& chara) {
  return cCodeRun::RunCompiled(play, line, chara);
}

int RunCodeCached(cPlayState& play, const cCmdText& text, cGameObj& chara) {
  const bool bKeepRight = g_SystemData.m_bCompat752 != 0;
  const auto* pLine = static_cast<const cCodeLine*>(text.Kept());
  if (!pLine || pLine->m_bKeepRight != bKeepRight) {
    cCodeLineCache& cache = play.Work().m_CodeLines;
    std::shared_ptr<const cCodeLine> pFound = cache.Find(text.str(), bKeepRight);
    if (!pFound) {
      pFound = std::make_shared<const cCodeLine>(text.str(), bKeepRight);
      cache.Keep(text.str(), bKeepRight, pFound);
    }
    pLine = pFound.get();
    text.Keep(std::move(pFound));
  }
  return cCodeRun::RunCompiled(play, *pLine, chara);
}
