// Stages whose data asks for work without bound: flows of the stage's start
// that start each other, loops of characters placed with many copies that
// never end, a code line of nested calls, blocks off the grid, texts and
// pictures shown until the stage ends, a crowd's effects of minutes started
// at every step, and a picture stretched far past the screen; items that
// give themselves, characters and items summoned at every step, and flows
// of every step that start each other; and stages
// whose loops an author may make, which unroll whole beside them. Each is
// set up and played for some frames: the work a frame or the set-up does
// and what the play holds stay within the play's bounds, and the report
// log stays small; a stage that does not fit is refused.
//
// The same stages, at a size the fuzzer takes, are seeds of the play fuzz
// target in tests/data/fuzz/play: BRIMVALE_RECORD_FUZZ_SEEDS=1 writes them
// again. BRIMVALE_WRITE_HOSTILE_STAGES=DIR writes them as stage files into
// DIR at the sizes they were measured at with the program itself, as
// <name>-<size>.stg4_783.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "base/logs.h"
#include "database/post_load_tables.h"
#include "draw/built_in_tables.h"
#include "flow/command_catalogue.h"
#include "flow/ed_shot.h"
#include "stage/combat/shot_volley.h"
#include "stage/commands/command_display.h"
#include "stage/drawn_play.h"
#include "stage/effect_frames.h"
#include "stage/flow_of_commands.h"
#include "stage/objects/effect_obj.h"
#include "stage/objects/flow_bounds.h"
#include "stage/objects/gift_bounds.h"
#include "stage/objects/picture_room.h"
#include "stage/objects/placement.h"
#include "stage/objects/start_bounds.h"
#include "stage/objects/text_room.h"
#include "stage/play_fixture.h"
#include "support/default_game.h"
#include "support/draw_setup.h"
#include "support/test_paths.h"

namespace {

constexpr auto HostileFlow = FlowOfCommands;

int64_t FlowStarts(const cGameObj& chara) {
  int64_t n = 0;
  for (const cFlowState& run : chara.m_vecFlowStates) n += run.m_nStarts;
  return n;
}

size_t CountOf(const std::string& strText, const std::string& strPart) {
  size_t n = 0;
  for (size_t at = strText.find(strPart); at != std::string::npos;
       at = strText.find(strPart, at + 1))
    ++n;
  return n;
}

// What the texts on the screen hold, counted from the texts themselves.
struct TEXTSHELD {
  int64_t nPixels = 0;
  int64_t nBytes = 0;
};
TEXTSHELD TextsHeld(const cPlayState& play) {
  TEXTSHELD held;
  for (const cTextObj& t : play.Screen().m_TextList) {
    held.nPixels += t.RoomPixels();
    held.nBytes += static_cast<int64_t>(t.m_strText.size() + t.m_strSource.size());
  }
  return held;
}

// The stages are built as the play stage, each of size n, on a 20 x 15
// stage with a floor and the player on it.
class HostileStages : public cPlayFixture {
 protected:
  static void HostileBase() {
    MakeStage(20, 15, 1);
    Floor(14);
    Player(3, 13);
  }
  // n flows of the stage's start, each starting all the others at once,
  // and one flow that starts them all on every update step.
  static void StartsEachOther(int n) {
    HostileBase();
    cEdChara& chara = Chara(8, 13);
    for (int i = 0; i < n; ++i)
      chara.m_vecFlows.push_back(HostileFlow(21, {Command(CMD_FLOW_OP, {0, 1, 0, 0}, 1)}));
    chara.m_vecFlows.push_back(HostileFlow(0, {Command(CMD_FLOW_OP, {0, 1, 0, 0})}));
  }
  // n characters, each placed with 255 more copies, each with a flow of
  // ten nested loops (1000 times the 10 commands after it, 1000 times the 9
  // after it, ... the 1 after it) before a wait.
  static void LoopsPerCopy(int n) {
    HostileBase();
    for (int i = 0; i < n; ++i) {
      cEdChara& chara = Chara(static_cast<int16_t>(1 + i % 18), 13);
      chara.m_cExtraCopies = 255;
      std::vector<cFlowCmd> cmds;
      for (int32_t b = 10; b >= 1; --b) cmds.push_back(Command(CMD_LOOP, {1000, b}));
      cmds.push_back(Command(CMD_WAIT, {}));
      chara.m_vecFlows.push_back(HostileFlow(0, std::move(cmds)));
    }
  }
  // The player's flow of a loop of n times 20 commands, started once as
  // the stage starts: the first of the 20 counts in the player's variable 1
  // how often the block ran, and all of them finish in the step they
  // start in, so the whole list runs in one step.
  static void LoopRunsWhole(int n) {
    HostileBase();
    cEdChara& player = g_Stage.m_vecCharas.front();
    cFlowCmd count = Command(CMD_CODE, {}, 1);
    count.m_strText = "v1 = v1 + 1";
    std::vector<cFlowCmd> cmds{Command(CMD_LOOP, {n, 20}), count};
    for (int i = 1; i < 20; ++i) cmds.push_back(Command(CMD_WAIT, {}, 1));
    cFlow looped = HostileFlow(22, std::move(cmds));
    looped.m_cId = 1;
    player.m_vecFlows.push_back(std::move(looped));
    player.m_vecFlows.push_back(HostileFlow(21, {Command(CMD_FLOW_OP, {0, 2, 1, 0}, 1)}));
  }
  // The player's flow of the stage's start, a loop of n times 100 commands
  // that run at once, started again by the flow operation at every step:
  // more than a round's room of starts, so each round gives it the room
  // whole once.
  static void StartFlowRunsWhole(int n) {
    HostileBase();
    cEdChara& player = g_Stage.m_vecCharas.front();
    cFlowCmd count = Command(CMD_CODE, {}, 1);
    count.m_strText = "v1 = v1 + 1";
    cFlowCmd other = Command(CMD_CODE, {}, 1);
    other.m_strText = "v2 = 1";
    std::vector<cFlowCmd> cmds{Command(CMD_LOOP, {n, 100}), count};
    for (int i = 1; i < 100; ++i) cmds.push_back(other);
    cFlow looped = HostileFlow(21, std::move(cmds));
    looped.m_cId = 1;
    player.m_vecFlows.push_back(std::move(looped));
    player.m_vecFlows.push_back(HostileFlow(0, {Command(CMD_FLOW_OP, {0, 2, 1, 0})}));
  }
  // 40 characters, character i with a flow of a loop of n - i times 5
  // waits, placed in that order or (bReversed) the other way round.
  static void FortyPatterns(int n, bool bReversed) {
    HostileBase();
    for (int k = 0; k < 40; ++k) {
      const int i = bReversed ? 39 - k : k;
      cEdChara& chara = Chara(static_cast<int16_t>(1 + i % 18), static_cast<int16_t>(12 - i / 18));
      chara.m_strName = std::to_string(i);
      std::vector<cFlowCmd> cmds{Command(CMD_LOOP, {n - i, 5})};
      for (int w = 0; w < 5; ++w) cmds.push_back(Command(CMD_WAIT, {}));
      chara.m_vecFlows.push_back(HostileFlow(0, std::move(cmds)));
    }
  }
  // The player's code line of n nested calls that are no function, then an
  // assignment that shows the line ran to its end.
  static void NestedCalls(int n) {
    HostileBase();
    cFlowCmd code = Command(CMD_CODE, {});
    code.m_strText = "v1 = ";
    for (int i = 0; i < n; ++i) code.m_strText += "a(";
    code.m_strText += "1" + std::string(static_cast<size_t>(n), ')') + " v2 = 7";
    g_Stage.m_vecCharas.front().m_vecFlows.push_back(HostileFlow(0, {code}));
  }
  // The player's always-running flow of n code lines at once, each
  // dividing by zero: an error box every line, every step.
  static void BoxEveryFrame(int n) {
    HostileBase();
    cFlowCmd code = Command(CMD_CODE, {}, 1);
    code.m_strText = "v1 = 1 / 0";
    std::vector<cFlowCmd> cmds(static_cast<size_t>(n), code);
    cmds.push_back(Command(CMD_WAIT, {}));
    g_Stage.m_vecCharas.front().m_vecFlows.push_back(HostileFlow(0, std::move(cmds)));
  }
  // What a flow piles up on the screen, and a picture stretched far past
  // it. The player's flow of every step shows nAtOnce messages at once,
  // each of n KB of writing in lines of 255 letters, until the stage ends.
  static void MessagesUntilStageEnd(int n, int nAtOnce) {
    HostileBase();
    cFlowCmd message =
        Command(CMD_MESSAGE, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1);
    for (int i = 0; i < 4 * n; ++i) message.m_strText += std::string(255, 'W') + "\n";
    g_Stage.m_vecCharas.front().m_vecFlows.push_back(
        HostileFlow(0, std::vector<cFlowCmd>(static_cast<size_t>(nAtOnce), message)));
  }
  // The same with n pictures (picture 1 of the database).
  static void PicturesUntilStageEnd(int n) {
    HostileBase();
    const cFlowCmd picture =
        Command(CMD_PICTURE, {1, 0, 0, 0, 0, 0, 1, 100, 1, 0, 0, 0, 0, 0, 0}, 1);
    g_Stage.m_vecCharas.front().m_vecFlows.push_back(
        HostileFlow(0, std::vector<cFlowCmd>(static_cast<size_t>(n), picture)));
  }
  // Picture 1 shown once, at n per cent of its size, until the stage ends.
  static void StretchedPicture(int n) {
    HostileBase();
    cFlowCmd wait = Command(CMD_WAIT, {});
    wait.m_sTime = 32767;
    g_Stage.m_vecCharas.front().m_vecFlows.push_back(HostileFlow(
        0, {Command(CMD_PICTURE, {1, 0, 0, 0, 0, 0, 1, n, 1, 0, 0, 0, 0, 0, 0}), wait}));
  }
  // n characters placed with 255 more copies each, each starting effect 1
  // on itself ten times at once in every frame.
  static void EffectsEveryFrame(int n) {
    HostileBase();
    for (int i = 0; i < n; ++i) {
      cEdChara& chara = Chara(static_cast<int16_t>(4 + i % 16), 13);
      chara.m_cExtraCopies = 255;
      chara.m_vecFlows.push_back(HostileFlow(
          0, std::vector<cFlowCmd>(10, Command(CMD_EFFECT, {1, 1, 0, 0, 0, 0, 100, 0}, 1))));
    }
  }
  // n blocks placed far below the stage.
  static void BlocksOffTheGrid(int n) {
    HostileBase();
    for (int i = 0; i < n; ++i) Block(static_cast<int16_t>(i % 20), 30000);
  }

  // Growth: what a stage multiplies from a few definitions (gifts, summons,
  // flows that start each other).
  static cFlowCmd GiftCommand(eCmdKind eKind, std::vector<int32_t> params) {
    cFlowCmd cmd = Command(eKind, std::move(params));
    cmd.m_cCmdSet = 1;
    cmd.m_cKind = ItemCmdKind(eKind);
    return cmd;
  }
  // A summon of copies of the stage palette's entry 1, laid out as an
  // explosion from the summoner's centre.
  static cFlowCmd SummonCommand(eCmdKind eKind, int8_t cCount, uint8_t cParallel = 0) {
    cFlowCmd cmd = Command(eKind, {}, cParallel);
    cmd.m_pShot = std::make_unique<cEdShot>();
    cmd.m_pShot->m_cFormation = FORMATION_EXPLOSION;
    cmd.m_pShot->m_cShotCount = cCount;
    cmd.m_pShot->m_cSummonPalette = 1;
    cmd.m_pShot->m_sSummonIndex = 1;
    return cmd;
  }
  // The stage palette's item 1 gives itself n times and counts its lists
  // run in the player's v1; one lies where the player stands.
  static void GivesItself(int n) {
    HostileBase();
    cEdItem gift;
    gift.m_sGraphic = 3;
    cFlowCmd count = GiftCommand(CMD_CODE, {});
    count.m_strText = "v1 = v1 + 1";
    gift.m_vecCmds.push_back(count);
    for (int i = 0; i < n; ++i) gift.m_vecCmds.push_back(GiftCommand(CMD_GET_ITEM, {1, 1}));
    g_Stage.m_vecPalItems.resize(2);
    g_Stage.m_vecPalItems[1] = gift;
    Item(3, 13).m_vecCmds = gift.m_vecCmds;
  }
  // A turret beside the player that summons its own palette entry at every
  // step, placed n times with 255 more copies; a summoned one lives for
  // nLife tenths of a second (0: for ever).
  static void SummonsItself(int n, int16_t sLife = 0) {
    HostileBase();
    cEdChara turret;
    turret.m_cOperator = 1;
    turret.m_nCarriedItem = -1;
    turret.m_nMaxHP = 10;
    turret.m_cFlying = 1;
    cFlowCmd summon = SummonCommand(CMD_SUMMON_CHARA, 1);
    summon.m_pShot->m_cLifeOn = sLife > 0;
    summon.m_pShot->m_sLife = sLife;
    turret.m_vecFlows.push_back(HostileFlow(0, {summon}));
    g_Stage.m_vecPalCharas.resize(2);
    g_Stage.m_vecPalCharas[1] = turret;
    for (int i = 0; i < n; ++i) {
      turret.m_sColumn = static_cast<int16_t>(4 + i % 16);
      turret.m_sRow = 13;
      turret.m_cExtraCopies = n > 1 ? 255 : 0;
      g_Stage.m_vecCharas.push_back(turret);
    }
  }
  // The player's flow of the stage's every step: n parallel summons of 127
  // items around it, of pickup rule cRule (2: they cannot be taken; 1: once
  // a touch), each living sLife tenths of a second (0: for ever).
  static void SummonsItems(int n, uint8_t cRule = 2, int16_t sLife = 0) {
    HostileBase();
    cEdItem item;
    item.m_sGraphic = 3;
    item.m_cPickRule = cRule;
    g_Stage.m_vecPalItems.resize(2);
    g_Stage.m_vecPalItems[1] = item;
    cFlowCmd summon = SummonCommand(CMD_SUMMON_ITEM, 127, 1);
    summon.m_pShot->m_cLifeOn = sLife > 0;
    summon.m_pShot->m_sLife = sLife;
    std::vector<cFlowCmd> cmds;
    for (int i = 0; i < n; ++i) cmds.push_back(summon);
    cmds.push_back(Command(CMD_WAIT, {}));
    g_Stage.m_vecCharas.front().m_vecFlows.push_back(HostileFlow(0, std::move(cmds)));
  }
  // A turret whose flow of every step fires 127 shots in each of n + 1
  // clones (at most 128), shots that stand where they are fired for ever.
  static void FiresWithoutEnd(int n) {
    HostileBase();
    cFlowCmd shot = Command(CMD_SHOT, {});
    shot.m_pShot = std::make_unique<cEdShot>();
    shot.m_pShot->m_cFormation = FORMATION_EXPLOSION;
    shot.m_pShot->m_cShotCount = 127;
    shot.m_pShot->m_cCopies = static_cast<int8_t>(std::min(n, 127));
    shot.m_pShot->m_cPassBlocks = 1;
    Chara(16, 13).m_vecFlows.push_back(HostileFlow(0, {shot}));
  }
  // One character's n flows of every step, each starting all the others.
  static void StartEachOtherEveryStep(int n) {
    HostileBase();
    cEdChara& chara = Chara(8, 13);
    for (int i = 0; i < n; ++i)
      chara.m_vecFlows.push_back(HostileFlow(0, {Command(CMD_FLOW_OP, {0, 1, 0, 0})}));
  }
  // n characters, each placed with 255 more copies, each with a flow of a
  // loop of 999 times the next loop, which is a loop of 999 times the loop
  // after it: its block is the next copy of itself, again and again
  // (character i's wait lasts i tenths, so no two share the list).
  static void LoopsThatNeverEnd(int n) {
    HostileBase();
    for (int i = 0; i < n; ++i) {
      cEdChara& chara = Chara(static_cast<int16_t>(1 + i % 18), 13);
      chara.m_cExtraCopies = 255;
      cFlowCmd wait = Command(CMD_WAIT, {});
      wait.m_sTime = static_cast<int16_t>(i);
      chara.m_vecFlows.push_back(HostileFlow(
          0, {Command(CMD_LOOP, {999, 1}), Command(CMD_LOOP, {999, 1}), std::move(wait)}));
    }
  }
  // The stage is cleared half a second in, and the play leaves it without
  // results: a seed that reaches its bound soon and is not played on there
  // for hundreds of frames (the fuzz target's tests play every seed).
  static void EndsSoon() {
    g_Stage.m_bNoResult = 1;
    g_Stage.m_bClearCaption = 0;
    cFlowCmd wait = Command(CMD_WAIT, {});
    wait.m_sTime = 5;
    g_Stage.m_vecCharas.front().m_vecFlows.push_back(
        HostileFlow(0, {wait, Command(CMD_STAGE_CLEAR, {3, 0, 0, 0, 0, 0, 0, 0, 0})}));
  }
  // How many times the report log was asked for a line that contains
  // strCause (the lines written and those counted), as it stands after the
  // counts were written.
  int64_t TimesReported(const std::string& strCause) {
    FlushReportRepeats();
    const std::string strLog = m_Dir.Read("Report_Game.txt");
    int64_t n = 0;
    for (size_t at = strLog.find(strCause); at != std::string::npos;
         at = strLog.find(strCause, at + 1)) {
      const size_t nEnd = strLog.find('\n', at);
      const std::string strLine = strLog.substr(at, nEnd - at);
      long long nMore = 0;
      const size_t nAnd = strLine.find("(and ");
      if (nAnd != std::string::npos) nMore = std::atoll(strLine.c_str() + nAnd + 5);
      n += 1 + nMore;
    }
    return n;
  }
};

// The longest input scripts/fuzz gives the fuzzer (-max_len).
constexpr size_t kMostFuzzInputBytes = 65536;

TEST_F(HostileStages, SetUpAndFramesStayBounded) {
  struct CASE {
    const char* szName;
    std::function<void(int)> build;
    int nSize;  // the size that hung the play or ran it out of memory, or near it
    // As a fuzz seed (at most 64 KB); 0: none (a variant of a seed, as
    // costly to play).
    int nSeedSize;
    // What the case checks once the play is set up, and after each frame.
    std::function<void()> afterSetUp;
    std::function<void()> afterFrame;
    // The stage does not fit: its set-up is refused with a line and a box
    // that name what does not fit, and the run ends as failed.
    bool bRefused = false;
    bool bDrawn = false;  // played with a drawing context, into pixels
    // The seed's stage, when it is not build's of nSeedSize.
    std::function<void()> buildSeed = nullptr;
    bool bLongEffect = false;  // played with effect 1 lasting ten minutes
  };
  // Every start of the flow operation takes at least 1 of the character's
  // rooms (its own and the shared one); the event that starts each flow of
  // the stage's start once (or the one of every step once a frame) starts
  // too.
  int64_t nStarts = 0;
  auto StartsAfterSetUp = [&] {
    nStarts = FlowStarts(State().Objects().m_CharaList.front());
    EXPECT_LE(nStarts, cStartBounds::kOwnWork + cStartBounds::kSharedWork + 9);
    EXPECT_GT(nStarts, 1000);
  };
  auto StartsPerFrame = [&] {
    const int64_t n = FlowStarts(State().Objects().m_CharaList.front());
    EXPECT_LE(n - nStarts, cStartBounds::kOwnWork + cStartBounds::kSharedWork + 9);
    nStarts = n;
  };
  // Character i of the forty holds 999 - i times its 5 waits.
  auto EachPatternWhole = [this] {
    ASSERT_EQ(State().Objects().m_CharaList.size(), 40u);
    for (const cCharaObj& c : State().Objects().m_CharaList) {
      const int i = std::stoi(c.m_Def.m_strName);
      ASSERT_EQ(c.m_vecFlowStates.size(), 1u);
      EXPECT_EQ(c.m_vecFlowStates.At(0).CmdCount(), 5 * (999 - i)) << i;
    }
  };
  auto TextsWithinTheirRoom = [this] {
    const TEXTSHELD held = TextsHeld(State());
    EXPECT_LE(held.nPixels, cTextRoom::kMostPixels);
    EXPECT_LE(held.nBytes, cTextRoom::kMostBytes);
    EXPECT_EQ(held.nPixels, State().Screen().m_TextRoom.Pixels());
    EXPECT_EQ(held.nBytes, State().Screen().m_TextRoom.Bytes());
    EXPECT_LE(CountOf(m_Dir.Read("Report_Game.txt"), "message not shown"),
              static_cast<size_t>(kReportRepeatsShown));
  };
  auto TouchesKept = [this] {
    EXPECT_LE(State().Objects().m_ItemList.size(), kMostItemsSummoned);
    EXPECT_LE(ThePlayerObj().m_lstTouching.size(), State().Objects().m_ItemList.size());
  };
  const CASE kCases[] = {
      {"starts-each-other", StartsEachOther, 8, 8, StartsAfterSetUp, StartsPerFrame},
      // At a hit-test level asking for a million steps a frame and two
      // billion hit tests: ten steps, and the room is still the frame's.
      {"starts-each-other-at-the-highest-level",
       [](int n) {
         StartsEachOther(n);
         g_Stage.m_nHitLevel = 1000000;
         g_Stage.m_nAttackTests = INT32_MAX;
       },
       8, 8,
       [&] {
         StartsAfterSetUp();
         EXPECT_EQ(g_Stage.m_nSteps, 10);
       },
       StartsPerFrame},
      // Ten nested loops of a thousand would be 10^30 commands: the list
      // gives up, once for all the copies, and its line names it.
      {"loops-per-copy", LoopsPerCopy, 16, 1,
       [this] {
         const std::string strLog = m_Dir.Read("Report_Game.txt");
         EXPECT_EQ(CountOf(strLog, "the loops of flow 1 of a character"), 1u) << strLog;
         EXPECT_EQ(CountOf(strLog, "out of memory"), 0u) << strLog;
       },
       nullptr, true},
      // Legal loops unroll whole, whatever else the stage holds and in
      // whatever order: the player's block of 20 runs 999 times, and each
      // of 40 characters gets its whole pattern.
      {"loop-runs-whole", LoopRunsWhole, 999, 999, nullptr,
       [this] { EXPECT_EQ(ThePlayerObj().m_vecCharaVar.At(1), 999); }},
      // A flow of the stage's start longer than a round's room of starts is
      // started whole, once a round, never cut.
      {"start-flow-runs-whole", StartFlowRunsWhole, 999, 999, nullptr,
       [this] {
         const int32_t nRuns = ThePlayerObj().m_vecCharaVar.At(1);
         EXPECT_EQ(nRuns % 999, 0);
         EXPECT_GE(nRuns, 2 * 999);
       }},
      {"forty-patterns", [](int n) { FortyPatterns(n, false); }, 999, 100, EachPatternWhole,
       nullptr},
      {"forty-patterns-reversed", [](int n) { FortyPatterns(n, true); }, 999, 100, EachPatternWhole,
       nullptr},
      {"nested-calls", NestedCalls, 256000, 20000, nullptr,
       [this] { EXPECT_EQ(ThePlayerObj().m_vecCharaVar.At(2), 7); }},
      {"blocks-off-the-grid", BlocksOffTheGrid, 100000, 800,
       [this] {
         const std::string strLog = m_Dir.Read("Report_Game.txt");
         EXPECT_EQ(CountOf(strLog, "lies outside the stage"),
                   static_cast<size_t>(kReportRepeatsShown) + 1);
         EXPECT_EQ(CountOf(strLog, "(and 99996 more like it)"), 1u) << strLog;
       },
       nullptr},
      {"box-every-frame", BoxEveryFrame, 20, 20, nullptr, nullptr},
      // A flow's texts and pictures until the stage ends: what the screen
      // holds stays within its bounds, and the report log says so once.
      {"messages-until-stage-end", [](int n) { MessagesUntilStageEnd(n, 30); }, 64, 1, nullptr,
       TextsWithinTheirRoom},
      {"a-message-a-step", [](int n) { MessagesUntilStageEnd(n, 1); }, 64, 16, nullptr,
       TextsWithinTheirRoom},
      {"pictures-until-stage-end", PicturesUntilStageEnd, 128, 30, nullptr,
       [this] {
         EXPECT_LE(State().Screen().m_PictureList.size(), cPictureRoom::kMostPictures);
         EXPECT_LE(CountOf(m_Dir.Read("Report_Game.txt"), "not shown: the pictures"),
                   static_cast<size_t>(kReportRepeatsShown));
       }},
      // A crowd of 1,536 each starting ten effects of ten minutes in every
      // frame: the effects alive stay at their bound from the seventh frame
      // on, and those left out are counted.
      {"long-effects", EffectsEveryFrame, 6, 4, nullptr,
       [this, nFrames = 0]() mutable {
         const size_t nAlive = State().Screen().m_EffectList.size();
         EXPECT_LE(nAlive, kMostEffects);
         if (++nFrames < 7) return;
         EXPECT_EQ(nAlive, kMostEffects);
         EXPECT_GE(TimesReported("effect 1 left out"), 1);
       },
       false, false, nullptr, true},
      // Drawn: every frame walks the screen once, not the picture.
      {"stretched-picture", StretchedPicture, 10000, 10000,
       [] { g_DD.lpDTCon->nSoftwarePixels = 0; },
       [] {
         EXPECT_EQ(g_DD.lpDTCon->nSoftwarePixels, 640 * 480);
         g_DD.lpDTCon->nSoftwarePixels = 0;
       },
       false, true},
      // Growth. Two gifts an item make 2^17 - 1 lists without a bound on
      // their work; each gift of the item takes 4 of the round's room.
      {"gives-itself", GivesItself, 2, 4, nullptr,
       [this] {
         const int32_t nLists = ThePlayerObj().m_vecCharaVar.At(1);
         EXPECT_GT(nLists, cGiftBounds::kMaxDepth);
         EXPECT_LE(nLists, cGiftBounds::kGiftWork / 4 + 1);
       }},
      // 4 x 256 placed turrets: their summons, a thousand a frame, fill the
      // stage to its bound in five frames, and no more come.
      {"summons-itself", [](int n) { SummonsItself(n); }, 4, 1,
       [this] { EXPECT_EQ(State().Objects().m_nPlacedCharas, 4u * 256u); },
       [this, nFrames = 0]() mutable {
         const size_t nBound = 4 * 256 + kMostCharasSummoned;
         EXPECT_LE(State().Objects().m_CharaList.size(), nBound);
         if (++nFrames < 10) return;
         EXPECT_EQ(State().Objects().m_CharaList.size(), nBound);
         EXPECT_GE(TimesReported("summon left out"), 1);
       },
       false, false,
       [] {
         SummonsItself(1);
         EndsSoon();
       }},
      // Hundreds summoned and gone in every frame: the player's list of
      // those that point at it (every character, and the player itself)
      // stays the list of them.
      {"summons-itself-briefly", [](int n) { SummonsItself(n, 1); }, 1, 0, nullptr,
       [this] {
         EXPECT_LE(State().Objects().m_CharaList.size(), 1 + kMostCharasSummoned);
         EXPECT_EQ(ThePlayerObj().m_vecRefBy.size(), State().Objects().m_CharaList.size() + 1);
       }},
      {"summons-items", [](int n) { SummonsItems(n); }, 30, 30, nullptr,
       [this] { EXPECT_LE(State().Objects().m_ItemList.size(), kMostItemsSummoned); }, false, false,
       [] {
         SummonsItems(30);
         EndsSoon();
       }},
      // Items taken once a touch, all over the player: it remembers the
      // touches of the items there are, not of every item there was.
      {"summons-touch-items", [](int n) { SummonsItems(n, 1); }, 30, 30, nullptr, TouchesKept,
       false, false,
       [] {
         SummonsItems(30, 1);
         EndsSoon();
       }},
      {"summons-touch-items-briefly", [](int n) { SummonsItems(n, 1, 1); }, 30, 0, nullptr,
       TouchesKept},
      // A start left out ends the operation's walk: once the frame's room
      // is gone, each of the n flows is refused once, not n - 1 times.
      {"start-each-other-every-step", StartEachOtherEveryStep, 1000, 100, nullptr,
       [this, nFrames = 0]() mutable {
         ++nFrames;
         EXPECT_LE(TimesReported("this start is left out"), 1000 * nFrames);
       }},
      // Shots that never leave: the list fills to its bound in three frames
      // and stays there.
      {"fires-without-end", FiresWithoutEnd, 127, 127, nullptr,
       [this] {
         EXPECT_LE(State().Objects().m_ShotList.size(), kMostShotsInFlight);
         EXPECT_LE(CountOf(m_Dir.Read("Report_Game.txt"), "shot volley cut"),
                   static_cast<size_t>(kReportRepeatsShown));
       }},
      // Loops. Loops whose blocks cross never end: the first list gives up
      // within the round's steps, once for all the copies, and names why.
      {"loops-that-never-end", LoopsThatNeverEnd, 16, 1,
       [this] {
         const std::string strLog = m_Dir.Read("Report_Game.txt");
         EXPECT_EQ(CountOf(strLog, "the loops of flow 1 of a character"), 1u) << strLog;
         EXPECT_EQ(CountOf(strLog, "cross"), 1u) << strLog;
         EXPECT_EQ(CountOf(strLog, "out of memory"), 0u) << strLog;
       },
       nullptr, true},
  };
  // The sizes each stage is played at headless, to be measured.
  const std::map<std::string, std::vector<int>> kMeasured = {
      {"starts-each-other", {6, 8}},
      {"starts-each-other-at-the-highest-level", {8}},
      {"loops-per-copy", {1, 16}},
      {"loop-runs-whole", {999}},
      {"start-flow-runs-whole", {999}},
      {"forty-patterns", {999}},
      {"forty-patterns-reversed", {999}},
      {"nested-calls", {64000, 128000, 256000}},
      {"blocks-off-the-grid", {1000000}},
      {"box-every-frame", {20}},
      {"messages-until-stage-end", {64}},
      {"a-message-a-step", {64}},
      {"pictures-until-stage-end", {30}},
      {"long-effects", {6, 12}},
      {"stretched-picture", {1000, 10000}},
      {"gives-itself", {3, 4}},
      {"summons-itself", {1}},
      {"summons-itself-briefly", {1}},
      {"summons-items", {30}},
      {"summons-touch-items", {30}},
      {"summons-touch-items-briefly", {30}},
      {"start-each-other-every-step", {100, 1000, 4000}},
      {"fires-without-end", {127}},
      {"loops-that-never-end", {1, 16}},
  };
  const char* szRecord = std::getenv("BRIMVALE_RECORD_FUZZ_SEEDS");
  const char* szStageDir = std::getenv("BRIMVALE_WRITE_HOSTILE_STAGES");
  for (const CASE& c : kCases) {
    SCOPED_TRACE(c.szName);
    // Every row with a seed size is a seed of the fuzz target, as it
    // builds now: a row added or changed without its seed written again
    // fails here.
    if (c.nSeedSize > 0) {
      if (c.buildSeed)
        c.buildSeed();
      else
        c.build(c.nSeedSize);
      std::vector<uint8_t> seed = {0};  // a stage, not a replay
      const std::vector<uint8_t> stage = g_Stage.SaveToBytes();
      seed.insert(seed.end(), stage.begin(), stage.end());
      const std::string strSeed = TestDataDir() + "/fuzz/play/hostile-" + c.szName;
      if (szRecord && *szRecord) {
        std::ofstream out(strSeed, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.data()),
                  static_cast<std::streamsize>(seed.size()));
      }
      EXPECT_LE(seed.size(), kMostFuzzInputBytes);
      EXPECT_TRUE(ReadTestFile(strSeed) == seed)
          << strSeed << " is not the row's stage: BRIMVALE_RECORD_FUZZ_SEEDS=1 writes it";
    }
    if (szStageDir && *szStageDir) {
      for (int nSize : kMeasured.at(c.szName)) {
        c.build(nSize);
        const std::string strFile =
            std::string(szStageDir) + "/" + c.szName + "-" + std::to_string(nSize) + ".stg4_783";
        const std::vector<uint8_t> bytes = g_Stage.SaveToBytes();
        std::ofstream out(strFile, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << strFile;
      }
    }
    ASSERT_EQ(ReportInit((m_Dir / "Report_Game.txt").c_str()), 1);
    testing::internal::CaptureStderr();
    std::optional<cDrawnPlay> drawn;
    if (c.bDrawn) drawn.emplace();
    // Effect 1 lasts ten minutes, as a game's long effect may.
    std::optional<cEffectOneFrames> longEffect;
    if (c.bLongEffect) longEffect.emplace(std::initializer_list<int32_t>{6000});
    c.build(c.nSize);
    if (c.bRefused) {
      Start();
      Frames(10);
      if (c.afterSetUp) c.afterSetUp();
      EXPECT_EQ(Scene().m_bFailed, 1);
      EXPECT_TRUE(State().Objects().m_CharaList.empty());
      EXPECT_TRUE(HasRunFailed());
      ResetRunFailure();
      EXPECT_GE(TakeCloses(), 1);
    } else {
      StartPlaying();
      if (c.afterSetUp) c.afterSetUp();
      for (int i = 0; i < 10; ++i) {
        Frames(1);
        if (c.afterFrame) c.afterFrame();
      }
      EXPECT_EQ(Scene().m_nPhase, PLAYPHASE_PLAY);
      EXPECT_EQ(TakeCloses(), 0);
    }
    delete m_pScene;
    m_pScene = nullptr;
    drawn.reset();
    longEffect.reset();
    EXPECT_LT(m_Dir.Read("Report_Game.txt").size(), 100u * 1024u);
    // So does the transcript of the boxes nobody is there to answer.
    const std::string strTranscript = testing::internal::GetCapturedStderr();
    EXPECT_LT(strTranscript.size(), 4096u) << strTranscript.substr(0, 4096);
  }
}

}  // namespace
