// The vocabulary of code lines, shared by the evaluator that reads a line
// from its text and the one that runs a compiled line: the operators and
// the round each applies in, the object prefixes, the character and system
// keywords with their clamps, the token a value is read into, how numbers
// are read, and what storing into a token does.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "stage/commands/status_refs.h"

class cGameObj;
class cPlayState;

namespace code_words {

// Token kinds.
enum : int32_t {
  TOKEN_NUMBER = 0,
  TOKEN_VARIABLE = 1,
  TOKEN_STATUS = 2,
  TOKEN_SYSTEM = 3,
  TOKEN_OPERATOR = 4
};

// Operators by index, and the round in which each is applied.
inline constexpr char kOperators[] = {'=', '+', '-', '*', '/', '%'};
inline constexpr int kOperatorRound[] = {2, 1, 1, 0, 0, 0};
enum : int32_t { OP_ASSIGN = 0, OP_ADD = 1, OP_SUB = 2, OP_MUL = 3, OP_DIV = 4, OP_MOD = 5 };

// The operator a word is, or -1.
inline int OperatorOf(std::string_view word) {
  if (word.size() != 1) return -1;
  for (int k = 0; k < static_cast<int>(std::size(kOperators)); ++k)
    if (kOperators[k] == word[0]) return k;
  return -1;
}

// Object prefixes, ended by ".".
inline constexpr std::string_view kPrefixes[] = {"my",  "tg",  "tg1", "tg2",
                                                 "tg3", "tg4", "pl",  "sys"};
constexpr int PREFIX_MY = 0;
constexpr int PREFIX_PLAYER = 6;
constexpr int PREFIX_SYSTEM = 7;

// The prefix a word is, or -1.
inline int PrefixOf(std::string_view word) {
  for (int k = 0; k < static_cast<int>(std::size(kPrefixes)); ++k)
    if (kPrefixes[k] == word) return k;
  return -1;
}

// Character keywords: the status each names and the bounds an assignment
// clamps it to (the HP and SP bounds are the maxima as read).
struct CHARAWORD {
  std::string_view sv;
  int nSelector;
  int32_t nVarIndex;
  int32_t nLow, nHigh;
};
enum : int { KW_HP = 8, KW_SP = 9, KW_MAX_HP = 10, KW_MAX_SP = 11, KW_SIGHT = 15 };
inline constexpr CHARAWORD kCharaWords[] = {
    {"v1", STATUS_VAR, 1, -kStatusMax, kStatusMax},
    {"v2", STATUS_VAR, 2, -kStatusMax, kStatusMax},
    {"v3", STATUS_VAR, 3, -kStatusMax, kStatusMax},
    {"v4", STATUS_VAR, 4, -kStatusMax, kStatusMax},
    {"v5", STATUS_VAR, 5, -kStatusMax, kStatusMax},
    {"v6", STATUS_VAR, 6, -kStatusMax, kStatusMax},
    {"v7", STATUS_VAR, 7, -kStatusMax, kStatusMax},
    {"v8", STATUS_VAR, 8, -kStatusMax, kStatusMax},
    {"hp", STATUS_HP, 0, 0, 0},
    {"sp", STATUS_SP, 0, 0, 0},
    {"mhp", STATUS_MAX_HP, 0, 1, kStatusMax},
    {"msp", STATUS_MAX_SP, 0, 1, kStatusMax},
    {"cid", STATUS_ID, 0, 0, 99},
    {"z", STATUS_Z, 0, 0, 7},
    {"mark", STATUS_MARK, 0, 0, 119},
    {"sight", STATUS_SIGHT, 0, 0, 40},
    {"power", STATUS_BODY_POWER, 0, -kStatusMax, kStatusMax},
    {"imp", STATUS_BODY_IMPACT, 0, -20, 20},
    {"def", STATUS_DEFENCE, 0, 0, kStatusMax},
    {"impd", STATUS_IMPACT_RESIST, 0, 0, 20},
    {"stop", STATUS_STOP, 0, 0, 200},
    {"getsc", STATUS_SCORE, 0, -kStatusMax, kStatusMax},
};

// System keywords, by system selector.
struct SYSWORD {
  std::string_view sv;
  int32_t nLow, nHigh;
};
inline constexpr SYSWORD kSysWords[] = {
    {"time", 0, 999},         {"scrlx", -480, 480}, {"scrly", -480, 480},
    {"score", 0, kStatusMax}, {"life", 0, 99},
};

// The character keyword a word is, or -1; the same for system keywords.
inline int CharaWordOf(std::string_view word) {
  for (int k = 0; k < static_cast<int>(std::size(kCharaWords)); ++k)
    if (kCharaWords[k].sv == word) return k;
  return -1;
}
inline int SysWordOf(std::string_view word) {
  for (int k = 0; k < static_cast<int>(std::size(kSysWords)); ++k)
    if (kSysWords[k].sv == word) return k;
  return -1;
}

// One token of the second pass.
struct CODETOKEN {
  int32_t nKind = TOKEN_NUMBER;
  int32_t nValue = 0;
  STATUSREF Storage;  // what an assignment writes; empty for numbers and results
  int32_t nOperator = 0;
  int32_t nLow = -kStatusMax;
  int32_t nHigh = kStatusMax;
  int32_t nCharaWord = -1;
  int32_t nSysWord = -1;
  cGameObj* pChara = nullptr;
};

// A status token of character keyword k of a character: its value, storage
// and bounds as read now.
void ReadCharaWord(CODETOKEN& t, cGameObj& obj, int k);
// A system-value token of system keyword k.
void ReadSysWord(CODETOKEN& t, cPlayState& play, int k);

// Stores r, clamped to left's bounds, into left's storage, then does what
// follows an assignment to left's keyword (a defeat check, HP or SP
// brought under a new maximum, a sight or auto-scroll change); the value
// stored. exec is the character that runs the line.
int32_t AssignToken(cPlayState& play, const cGameObj& exec, const CODETOKEN& left, int32_t r);

// The largest magnitude a decimal number is read to before it saturates.
inline constexpr int64_t kReadCap = int64_t{INT32_MAX} + 1;

// A decimal number as the standard conversion reads one: leading blanks,
// an optional sign, the digits up to the first other character; 0 without
// digits. A number past 32 bits saturates.
inline int32_t ReadDecimal(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool bNeg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) bNeg = s[i++] == '-';
  int64_t n = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    n = n * 10 + (s[i] - '0');
    if (n > kReadCap) n = kReadCap;
  }
  if (bNeg) n = -n;
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// Two's-complement wrap to 32 bits.
inline int32_t Wrap(int64_t n) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(n)));
}

}  // namespace code_words
