// Compiled code lines: each does what the text evaluator does with its text
// (values, assignments and their follow-ups, random draws, error boxes and
// their texts, bad-index reports, all in the same order) on lines that
// stress where the two could part; a command's compiled line follows its
// text and operator order; lines of damaged data compile in bounded work.
#include "stage/commands/code_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/logs.h"
#include "flow/command_catalogue.h"
#include "stage/commands/code_eval.h"
#include "stage/commands/flow_engine.h"
#include "stage/objects/command_context.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/player_obj.h"
#include "stage/play_fixture.h"
#include "tools/fuzz/code_line_compare.h"

namespace {

std::string Nested(int n, const std::string& strOpen, const std::string& strInside) {
  std::string s;
  for (int i = 0; i < n; ++i) s += strOpen;
  return s + strInside + std::string(static_cast<size_t>(n), ')');
}

std::string Repeated(int n, const std::string& strPart) {
  std::string s;
  for (int i = 0; i < n; ++i) s += strPart;
  return s;
}

// Lines where reading once could part from reading every time: errors
// partway, with assignments and draws before them; groups and calls in
// every place a word can hold one; values written into words; prefixes on
// values; every kind of variable, status and system value; words outside
// the vocabulary; operators without operands; long and deep lines.
const std::vector<std::string>& TrickyLines() {
  static const std::vector<std::string> kLines = {
      // Errors partway through a line.
      "v1 = 5 v2 = 3 / 0 v3 = 1",
      "v3 = 1 foo.v1 tg2.v1 = 3",
      "v1 = 3 tg2.hp",
      "v1 = 2 (v2 = 9) (3 / 0) v3 = 4",
      "v1 = rand(1) + (v2 = 5)",
      "(v1 = 1) (v2 = 2) (v3 = rand(1, 2, 3))",
      "v1 = (1 + (2 * (3 / 0))) v2 = 8",
      "(v3 = 5) v1 = v2 = 3",
      "(v3 = rand(1, 9)) v1 = (2",
      "v4 = 1 (tg2.v1) v5 = 2",
      "v4 = C1001 v5 = 1 / 0",
      "v1 = 1 foo. v2 = 2",
      "v1 = 1 foo.bar.v2 = 2",
      "v1 = 3 + (v2 = 7) / (v2 - 4)",
      // Groups and calls, nested and in odd places.
      "v1 = ((((v2))))",
      "v1 = (1 + (2 * (3 + (4 - v2))))",
      "v1 = (((1)",
      "v1 = 1))) + 2",
      "v1 = ( )",
      "v1 = ()",
      "v1 = (1)(2)(3)",
      "v1 = a( (3))",
      "v1 = a((3))",
      "v1 = a(b( (v2 = 3) ))",
      "v1 = (v2)(v2 = 9)",
      "v1 = 5 (v1 = 3) v2 = v1",
      // Values written into words.
      "v1 = (1)5",
      "v1 = (-1)5",
      "v1 = (0)0007",
      "v1 = (2147483647)9",
      "v1 = (-2147483647 - 1)",
      "v1 = ((-2147483647 - 1))1",
      "v1 = (v2 - 9)123x",
      "v1 = (5).v2",
      "v1 = x (5).v2",
      "(7).v1 = 3",
      "v1 = (7)..v2",
      "v1 = tg. (v2)",
      "v1 = tg2. (3)",
      "v1 = pl. (3) + sys. (4)",
      "v1 = tg. + 3",
      "v1 = (3)+(4)",
      // rand in every place.
      "rand(1, 6)",
      "v1 = rand(1, 6) + rand(1, 6) * rand(1, 6)",
      "v1 = rand(rand(1, 3), rand(4, 6))",
      "v1 = rand( (1), 6)",
      "v1 = rand(1,,6)",
      "v1 = rand(,1,6,)",
      "v1 = rand(1, 2, 3)",
      "v1 = rand(1 2)",
      "v1 = +rand(1,6)",
      "v1 = rand (1, 6)",
      "v1 = rand(1,6)rand(1,6)",
      "v1 = rand(1, 6)5",
      "v1 = rand(-2147483648, 2147483647)",
      "v1 = rand(1, 6) / 0",
      "v1 = rand(1, 6",
      "v1 = rand((1, 6)",
      "v1 = rand(v2 = 3, v1)",
      "v1 = rand(1, (2 / 0))",
      "v1 = rand(1)(2)",
      "v1 = (rand(1, 6)) rand(2, 3).v2",
      "v1 = ra(1, 6) rnd(1, 2) Rand(1, 2)",
      // Division by 0, its text with the values written in.
      "v1 = 5 / 0",
      "v1 = 5 % (v2 - 4)",
      "v1 = (5 / 0) + (6 % 0)",
      "v1 = rand(0, 0) / rand(0, 0)",
      "v1 = 1 / 0 / 0",
      "v1 = (7) / (v2 - v2) + rand(3, 3)",
      // Variables of every kind.
      "C0 = 5 C1000 = C0 + 1 S999 = S0 - 1 Score = 3",
      "v1 = C1001",
      "v1 = S-1",
      "v1 = C99999999999 + S",
      "C = 4 S = C C5x = 6",
      "v1 = v2 + v3 + v4 + v5 + v6 + v7 + v8",
      "hp = 5 sp = 3 mhp = 20 msp = 7",
      "hp = 999 sp = -5 v1 = hp + sp",
      "mhp = 0 msp = -1 v1 = hp",
      "cid = 150 z = 9 mark = -5 sight = 3 power = 1000000 imp = -30 def = -1 impd = 25 stop = 300 "
      "getsc = 5",
      "v1 = cid + z + mark + sight + power + imp + def + impd + stop + getsc",
      "tg.hp = 0",
      "tg1.mhp = 0 tg1.sight = 9",
      "pl.v3 = 4 my.v4 = tg.v1",
      "sys.hp = 3",
      "v1 = sys.hp + sys.v2",
      "time = 5000 scrlx = 999 scrly = -999 score = 3 life = 9",
      "v1 = sys.time + my.time + tg.score + tg2.score",
      "v1 = life life = 500",
      "v1 = tg2.C5",
      "tg.C5 = 3 pl.S7 = 2",
      "v1 = tg1.tg2.v1",
      // Words outside the vocabulary.
      "v1 = hello + world",
      "v9 = 3",
      "HP = 2",
      "v1 = V2 + Hp",
      "v1 = 1+2",
      "v1 = 2 *(3)",
      "foo.v1 = 1",
      "1.5",
      ".v1 = 3",
      "v1 = .5",
      "v1 = tg.tg.v1",
      "v1 = my.foo.v2",
      "v1 = 12abc + -3x + +4",
      // Operators without operands, and their order.
      "=",
      "= = =",
      "v1 = 3 +",
      "+ 3",
      "v1 = + + 2",
      "v1 = v2 = 3",
      "5 = 3",
      "v1 = 2 * 3 + 4",
      "v1 = 2 * 3 + 4 * 5 - 6 / 2 % 4",
      "v1 = 8 - 3 - 2",
      "v1 = -2147483648 / -1",
      "v1 = -2147483648 % -1",
      "v1 = 65536 * 65536",
      "* v1 = 3 /",
      "v1 = 3 = 4",
      "v1 = (+) (=) (3 +)",
      // Blanks and other characters.
      "",
      "   ",
      "v1\t= 3",
      "v1  =   3  ",
      std::string("v1 = 3\0v2 = 4", 13),
      std::string("v1 = (5 / 0\0)", 13),
      "v1 = \x82\x54 + 1",
      "v1 = (\x82\x54) + rand(1, \x81)",
      // Long and deep lines.
      "v1 = " + Repeated(300, "1 + ") + "1",
      "v1 = " + Repeated(200, "(v2) * ") + "rand(1, 6)",
      "v1 = " + std::string(10000, '7') + " + (" + std::string(10000, '0') + "3)",
      "v1 = " + Nested(199, "(", "1"),
      "v1 = " + Nested(200, "(", "1"),
      "v1 = " + Nested(201, "(", "1") + " v2 = 3",
      "v1 = " + Nested(300, "rand(1, ", "6"),
      "v1 = " + Nested(5000, "(", "1"),
      "v1 = " + Nested(5000, "a(", "1") + " v2 = 7",
      Repeated(500, "(v1 = v1 + 1) ") + "v2 = v1",
      Repeated(300, "v1 = rand(1, 6) ") + "v2 = 3 / 0",
  };
  return kLines;
}

class CompiledCodeLines : public cPlayFixture {
 protected:
  // The player runs the lines; a character stands in its target slot 1,
  // slot 2 is empty.
  void SetUp() override {
    cPlayFixture::SetUp();
    MakeStage(20, 15, 1);
    Floor(14);
    Player(3, 13).m_nMaxHP = 30;
    Chara(8, 13).m_nMaxHP = 40;
    StartPlaying();
    ASSERT_FALSE(State().Objects().m_CharaList.empty());
    m_pOther = &State().Objects().m_CharaList.front();
    cPlayerObj& player = ThePlayerObj();
    player.m_vecTargets.assign(4, nullptr);
    player.m_vecTargets[0] = m_pOther;
    m_pOther->AddRefBy(&player, 0);
    TakeCloses();
  }
  void StartValues() {
    cPlayerObj& player = ThePlayerObj();
    for (int i = 1; i <= 8; ++i) player.m_vecCharaVar.At(i) = 3 * i + 1;
    m_pOther->m_vecCharaVar.At(1) = 50;
    player.m_nHP = 20;
    m_pOther->m_nHP = 40;
  }
  cGameObj* m_pOther = nullptr;
};

TEST_F(CompiledCodeLines, DoWhatTheirTextDoes) {
  code_fuzz::cCodeEffects effects;
  const std::vector<cGameObj*> vecCharas = {&ThePlayerObj(), m_pOther};
  std::shared_ptr<const cCodeLine> pLine;
  for (const int32_t nOrder : {0, 1}) {
    g_SystemData.m_bCompat752 = nOrder;
    for (const bool bUnlimitedLives : {false, true}) {
      g_PlayData.m_nLives = bUnlimitedLives ? kUnlimitedLives : 3;
      for (const std::string& strLine : TrickyLines()) {
        StartValues();
        EXPECT_EQ(
            code_fuzz::CompareCodeLine(State(), ThePlayerObj(), vecCharas, effects, pLine, strLine),
            "")
            << strLine.substr(0, 200) << " (order " << nOrder << ")";
      }
    }
  }
  g_SystemData.m_bCompat752 = 0;
}

// The comparison sees a difference: a compiled line of another text run in
// place of a line is caught.
TEST_F(CompiledCodeLines, TheComparisonSeesADifference) {
  code_fuzz::cCodeEffects effects;
  const std::vector<cGameObj*> vecCharas = {&ThePlayerObj(), m_pOther};
  StartValues();
  const std::shared_ptr<const cCodeLine> pOther =
      std::make_shared<const cCodeLine>("v1 = 2", false);
  std::shared_ptr<const cCodeLine> pLine = pOther;
  // "v1 = 2" is not "v1 = 3": compiled anew, no difference.
  EXPECT_EQ(
      code_fuzz::CompareCodeLine(State(), ThePlayerObj(), vecCharas, effects, pLine, "v1 = 3"), "");
  EXPECT_NE(pLine, pOther);
  // Two runs that differ in what they draw, assign and show.
  const code_fuzz::CODEWORLD before = code_fuzz::TakeWorld(State(), vecCharas);
  RunCodeLine(State(), cCodeLine("v1 = rand(1, 6) / 0", false), ThePlayerObj());
  const std::vector<std::string> vecShown = effects.Take();
  ASSERT_EQ(vecShown.size(), 1u);
  EXPECT_EQ(vecShown[0].rfind("box 0除算が行われました！(v1 = ", 0), 0u) << vecShown[0];
  EXPECT_EQ(code_fuzz::WorldDifference(before, code_fuzz::TakeWorld(State(), vecCharas)),
            "random numbers");
}

// The code command keeps its line compiled with its text: a new text (of
// the same length, changed in place, grown, or written by the record as a
// stage's file is read), a whole command assigned over it, and a new
// operator order are run as they are, never as the line compiled before.
TEST_F(CompiledCodeLines, AKeptLineFollowsItsText) {
  cPlayerObj& player = ThePlayerObj();
  cFlowCmd cmd;
  cmd.m_cKind = CMD_CODE;
  cCmdState inst;
  auto Run = [&] {
    CmdExec(CMDCONTEXT{player, nullptr, &inst, cmd, State(), &player});
    return player.m_vecCharaVar.At(1);
  };
  cmd.m_strText = "v1 = 2 * 3 + 4";
  EXPECT_EQ(Run(), 10);
  const void* pFirst = cmd.m_strText.Kept();
  ASSERT_TRUE(pFirst);
  Run();
  EXPECT_EQ(cmd.m_strText.Kept(), pFirst);

  cmd.m_strText = "v1 = 2 * 3 + 5";
  EXPECT_EQ(Run(), 11);
  cmd.m_strText.Edit()[4] = '-';
  EXPECT_EQ(Run(), 11) << "v1 - 2 * 3 + 5 assigns nothing";
  cmd.m_strText = "v1 = 2 * 3";
  EXPECT_EQ(Run(), 6);
  cmd.m_strText += " + 1";
  EXPECT_EQ(Run(), 7);

  cFlowCmd stored;
  stored.m_cKind = CMD_CODE;
  stored.m_strText = "v1 = 40 + 2";
  const std::vector<uint8_t> vecBytes = stored.SaveToBytes();
  ASSERT_EQ(cmd.LoadFromBytes(vecBytes.data(), vecBytes.size()), 1);
  EXPECT_EQ(Run(), 42);

  cFlowCmd other;
  other.m_cKind = CMD_CODE;
  other.m_strText = "v1 = 8";
  CmdExec(CMDCONTEXT{player, nullptr, &inst, other, State(), &player});
  cmd.m_strText = "v1 = 9";
  EXPECT_EQ(Run(), 9);
  cmd = other;
  player.m_vecCharaVar.At(1) = 0;
  EXPECT_EQ(Run(), 8);

  cmd.m_strText = "v1 = 2 * 3 + 4";
  g_SystemData.m_bCompat752 = 1;
  EXPECT_EQ(Run(), 6);
  g_SystemData.m_bCompat752 = 0;
  EXPECT_EQ(Run(), 10);
}

// Every command of one text shares one compiled line; an item's code
// command finds it too.
TEST_F(CompiledCodeLines, CommandsOfOneTextShareTheirLine) {
  cPlayerObj& player = ThePlayerObj();
  cFlowCmd cmd;
  cmd.m_cKind = CMD_CODE;
  cmd.m_strText = "v2 = v2 + 1";
  cFlowCmd copy = cmd;
  cCmdState a, b;
  CmdExec(CMDCONTEXT{player, nullptr, &a, cmd, State(), &player});
  CmdExec(CMDCONTEXT{*m_pOther, nullptr, &b, copy, State(), m_pOther});
  ASSERT_TRUE(cmd.m_strText.Kept());
  EXPECT_EQ(cmd.m_strText.Kept(), copy.m_strText.Kept());
  const size_t nLines = State().Work().m_CodeLines.Size();
  cFlowCmd itemCmd;
  itemCmd.m_cCmdSet = 1;
  itemCmd.m_cKind = ItemCmdKind(CMD_CODE);
  itemCmd.m_strText = "v2 = v2 + 1";
  const int32_t nBefore = player.m_vecCharaVar.At(2);
  EXPECT_EQ(RunItemCmd(CMDCONTEXT{player, nullptr, nullptr, itemCmd, State(), nullptr}), 0);
  EXPECT_EQ(player.m_vecCharaVar.At(2), nBefore + 1);
  EXPECT_EQ(itemCmd.m_strText.Kept(), cmd.m_strText.Kept());
  EXPECT_EQ(State().Work().m_CodeLines.Size(), nLines);
}

// Lines only damaged data holds: 256,000 nested calls that are no function,
// 256,000 nested groups and calls of "rand". Each compiles and runs both
// ways in work that grows with its length (the groups and calls past the
// deepest allowed are never compiled), and both ways agree.
TEST_F(CompiledCodeLines, HostileLinesCompileInBoundedWork) {
  code_fuzz::cCodeEffects effects;
  const std::vector<cGameObj*> vecCharas = {&ThePlayerObj(), m_pOther};
  std::shared_ptr<const cCodeLine> pLine;
  struct HOSTILE {
    std::string strLine;
    int32_t nV2;
    const char* szShown;
  };
  const HOSTILE kHostile[] = {
      {"v1 = " + Nested(256000, "a(", "1") + " v2 = 7", 7, ""},
      {"v1 = " + Nested(256000, "(", "1") + " v2 = 7", 7, "box 括弧の入れ子が深すぎます！"},
      {"v1 = " + Nested(256000, "rand(1, ", "6") + " v2 = 7", 7, "box 括弧の入れ子が深すぎます！"},
  };
  for (const HOSTILE& h : kHostile) {
    SCOPED_TRACE(h.strLine.substr(0, 20));
    StartValues();
    EXPECT_EQ(
        code_fuzz::CompareCodeLine(State(), ThePlayerObj(), vecCharas, effects, pLine, h.strLine),
        "");
    EXPECT_EQ(ThePlayerObj().m_vecCharaVar.At(2), h.nV2);
    StartValues();
    RunCodeLine(State(), *pLine, ThePlayerObj());
    const std::vector<std::string> vecShown = effects.Take();
    EXPECT_EQ(vecShown.empty() ? "" : vecShown.front(), h.szShown);
  }
}

}  // namespace
