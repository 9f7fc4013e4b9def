// A code line read once: what the text evaluator (stage/commands/code_eval.h) works
// out from a line's text every time it runs (where each bracket group and
// "rand" call stands, how the text splits into tokens, what each token is,
// and which tokens each operator joins) is worked out when the line is
// compiled, and a run only reads the values, draws the random numbers and
// applies the operators. A run does what the text evaluator does with the
// same text, in the same order: the same values, assignments, random draws,
// error boxes (with the same texts) and bad-index reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class cCmdText;
class cGameObj;
class cPlayState;

class cCodeLine {
 public:
  // Compiles a line for one order of applying operators: bKeepRight is the
  // order of old projects, in which an operator's right operand stays
  // beside its result. The work grows with the text's length alone.
  cCodeLine(std::string_view text, bool bKeepRight);
  ~cCodeLine();
  cCodeLine(const cCodeLine&) = delete;
  cCodeLine& operator=(const cCodeLine&) = delete;

  // Whether the line was compiled from this very text for this order.
  bool IsFor(std::string_view text, bool bKeepRight) const;

  // Runs the line for the executing character: its value, 0 after an
  // error; bError is set when an error was found.
  int32_t Eval(cPlayState& play, cGameObj& chara, int& bError) const;

 private:
  friend class cCodeRun;
  friend int RunCodeCached(cPlayState& play, const cCmdText& text, cGameObj& chara);
  struct TEXT;
  struct INSTR;
  class cCompiler;

  std::string m_strText;
  bool m_bKeepRight = false;
  // What a run does, in order: read the tokens, draw the random numbers,
  // apply the operators, show the errors; each text (the line, a bracket
  // group's inside, a call's argument) ends by handing its value on, and an
  // error ends its text at once with the value 0.
  std::vector<INSTR> m_vecProgram;
  // The values known when compiled, which a run's slots begin with.
  std::vector<int32_t> m_vecKnown;
  // The texts whose second pass an error message may quote.
  std::vector<TEXT> m_vecTexts;
  uint32_t m_nSlots = 0;    // the known values and the values a run works out
  uint32_t m_nTargets = 0;  // the tokens a run assigns to through their token
  uint32_t m_nPlaces = 0;   // the variables a run assigns to through their place
  uint32_t m_nValue = 0;    // the line's value
};

// Runs a compiled line for the executing character as RunCode runs a text:
// 1 when it ran without error (the character's HP and SP gauges then show
// their changes), 0 after one.
int RunCodeLine(cPlayState& play, const cCodeLine& line, cGameObj& chara);

// Runs a command's text through the compiled line kept with it (a kept form
// is always of the text as it stands, flow/cmd_text.h). When it keeps none,
// or one of another operator order, the text takes the play's line of it
// (stage/objects/code_line_cache.h), compiled then if the play has none.
int RunCodeCached(cPlayState& play, const cCmdText& text, cGameObj& chara);
