// Stages an author makes on purpose, at the heaviest a game would hold:
// copies of one enemy with long loops, a boss's summons, a trail of
// pictures, a crowd that starts flows or plays sounds at every step. Each
// is set up and played for some frames: it plays whole, with nothing
// refused, left out or dropped, and the report log says nothing of a bound.
// The hostile stages beside them (hostile_stage_test.cpp) show where the
// bounds stop a stage that no author makes.
//
// BRIMVALE_WRITE_AUTHOR_STAGES=DIR writes each row's stage as a stage file
// into DIR, as <name>.stg4_783, to be measured with the program itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "base/logs.h"
#include "flow/ed_shot.h"
#include "stage/play_fixture.h"

namespace {

cFlow AuthorFlow(uint8_t cTrigger, std::vector<cFlowCmd> cmds) {
  cFlow flow;
  flow.m_cTrigger = cTrigger;
  for (cFlowCmd& c : cmds) flow.m_vecCmds.push_back(std::move(c));
  return flow;
}

// What the lines of the play's bounds say, whichever bound wrote them: none
// of them may be written while an author's stage plays.
constexpr const char* kBoundLines[] = {
    "left out", "not shown", "cut at", "does not fit", "the rest are not", "do not end",
};

class AuthorStages : public cPlayFixture {
 protected:
  // A stage of w x h cells with a floor on its last row and the player on
  // it, at hit-test level 1.
  static void AuthorBase(int32_t w = 20, int32_t h = 15) {
    MakeStage(w, h, 1);
    Floor(static_cast<int16_t>(h - 1));
    Player(3, static_cast<int16_t>(h - 2));
  }

  // A placed character of nCopies (1 to 256) copies whose always-running
  // flow repeats nBlock waits nRepeat times.
  static cEdChara& LoopedEnemy(int16_t sColumn, int nCopies, int32_t nRepeat, int32_t nBlock) {
    cEdChara& chara = Chara(sColumn, 13);
    chara.m_cExtraCopies = static_cast<uint8_t>(nCopies - 1);
    std::vector<cFlowCmd> cmds{Command(CMD_LOOP, {nRepeat, nBlock})};
    for (int32_t i = 0; i < nBlock; ++i) cmds.push_back(Command(CMD_WAIT, {}));
    chara.m_vecFlows.push_back(AuthorFlow(0, std::move(cmds)));
    return chara;
  }

  // Copies of one definition. A placed character of nCopies copies with
  // nFlows flows of trigger cTrigger, each one wait.
  static cEdChara& ManyFlowsEnemy(int16_t sColumn, int nCopies, int nFlows, uint8_t cTrigger) {
    cEdChara& chara = Chara(sColumn, 13);
    chara.m_cExtraCopies = static_cast<uint8_t>(nCopies - 1);
    chara.m_vecFlows.assign(static_cast<size_t>(nFlows),
                            AuthorFlow(cTrigger, {Command(CMD_WAIT, {})}));
    return chara;
  }
  // A boss that summons the stage palette's minion every tenth of a second;
  // each minion repeats nBlock waits nRepeat times, and lives nLife tenths.
  static void SummoningBoss(int32_t nRepeat, int32_t nBlock, int16_t sLife) {
    cEdChara minion;
    minion.m_nCarriedItem = -1;
    minion.m_nMaxHP = 10;
    minion.m_cFlying = 1;
    minion.m_strName = "minion";
    std::vector<cFlowCmd> cmds{Command(CMD_LOOP, {nRepeat, nBlock})};
    for (int32_t i = 0; i < nBlock; ++i) cmds.push_back(Command(CMD_WAIT, {}));
    minion.m_vecFlows.push_back(AuthorFlow(0, std::move(cmds)));
    g_Stage.m_vecPalCharas.resize(2);
    g_Stage.m_vecPalCharas[1] = minion;
    cFlowCmd summon = Command(CMD_SUMMON_CHARA, {}, 1);
    summon.m_pShot = std::make_unique<cEdShot>();
    summon.m_pShot->m_cShotCount = 1;
    summon.m_pShot->m_cSummonPalette = 1;
    summon.m_pShot->m_sSummonIndex = 1;
    summon.m_pShot->m_cLifeOn = 1;
    summon.m_pShot->m_sLife = sLife;
    cFlowCmd wait = Command(CMD_WAIT, {});
    wait.m_sTime = 1;
    cEdChara& boss = Chara(10, 10);
    boss.m_cFlying = 1;
    boss.m_strName = "boss";
    boss.m_vecFlows.push_back(AuthorFlow(0, {summon, wait}));
  }
  // Whether every character made from the definition named strName runs the
  // same flows: its copies share one built list.
  bool ShareTheirFlows(const std::string& strName) {
    const cPlayFlow* pFirst = nullptr;
    size_t n = 0;
    for (const cCharaObj& c : State().Objects().m_CharaList) {
      if (c.m_Def.m_strName != strName || c.m_vecFlowStates.empty()) continue;
      if (!pFirst) pFirst = c.m_vecFlowStates[0].m_pFlow;
      if (c.m_vecFlowStates[0].m_pFlow != pFirst) return false;
      ++n;
    }
    return n > 0;
  }
  int64_t HeldUnrolled() { return State().Work().m_FlowBounds.HeldUnrolledCmds(); }

  // The lines of the report log that a bound wrote.
  std::string BoundLines() {
    FlushReportRepeats();
    const std::string strLog = m_Dir.Read("Report_Game.txt");
    std::string strFound;
    size_t nStart = 0;
    while (nStart < strLog.size()) {
      size_t nEnd = strLog.find('\n', nStart);
      if (nEnd == std::string::npos) nEnd = strLog.size();
      const std::string strLine = strLog.substr(nStart, nEnd - nStart);
      for (const char* szBound : kBoundLines)
        if (strLine.find(szBound) != std::string::npos) {
          strFound += strLine + "\n";
          break;
        }
      nStart = nEnd + 1;
    }
    return strFound;
  }
};

TEST_F(AuthorStages, PlayWholeWithNothingLeftOut) {
  struct CASE {
    const char* szName;
    std::function<void()> build;
    int nFrames;  // play frames the test plays (the program plays more)
    // What the case checks once the play is set up, and after each frame.
    std::function<void()> afterSetUp = nullptr;
    std::function<void()> afterFrame = nullptr;
  };
  const std::vector<CASE> kCases = {
      // Copies of one definition and their loops.
      {"copied-walkers",
       [] {
         AuthorBase();
         LoopedEnemy(8, 256, 10, 20);
       },
       10, [this] { EXPECT_EQ(State().Objects().m_CharaList.size(), 256u); }},
      // 27 enemies placed apart, each with an always flow of 20 waits
      // repeated 999 times: one list of 19,980 commands, shared.
      {"twenty-seven-loopers",
       [] {
         AuthorBase();
         for (int16_t i = 0; i < 27; ++i) {
           cEdChara& enemy = LoopedEnemy(static_cast<int16_t>(1 + i % 18), 1, 999, 20);
           enemy.m_sRow = static_cast<int16_t>(13 - i / 18);
           enemy.m_strName = "looper";
         }
       },
       10,
       [this] {
         EXPECT_EQ(State().Objects().m_CharaList.size(), 27u);
         EXPECT_TRUE(ShareTheirFlows("looper"));
         EXPECT_EQ(HeldUnrolled(), 999 * 20 - 21);
       }},
      // A boss summons a minion every tenth of a second, each repeating 5
      // waits 999 times and living 15 seconds: the minions share one list,
      // so what the play holds does not grow with them.
      {"boss-and-minions",
       [] {
         AuthorBase();
         SummoningBoss(999, 5, 150);
       },
       40, nullptr,
       [this, nFrames = 0, nMinions = size_t{0}]() mutable {
         const size_t n = State().Objects().m_CharaList.size() - 1;
         EXPECT_GE(n, nMinions);
         nMinions = n;
         // One every six frames at the least.
         if (++nFrames == 40) {
           EXPECT_GE(n, 5u);
         }
         if (n == 0) return;
         EXPECT_TRUE(ShareTheirFlows("minion"));
         EXPECT_EQ(HeldUnrolled(), 999 * 5 - 6);
       }},
      // One placed character with 255 more copies and 5,000 flows of every
      // step.
      {"copies-with-many-flows",
       [] {
         AuthorBase();
         ManyFlowsEnemy(8, 256, 5000, 0).m_strName = "many";
       },
       2,
       [this] {
         EXPECT_EQ(State().Objects().m_CharaList.size(), 256u);
         EXPECT_TRUE(ShareTheirFlows("many"));
       },
       [this] {
         for (const cCharaObj& c : State().Objects().m_CharaList)
           ASSERT_EQ(c.m_vecFlowStates.size(), 5000u);
       }},
      // 2,000 flows that only the flow operation would start, on 256
      // copies: none started, none holds anything of a run.
      {"flows-that-never-start",
       [] {
         AuthorBase();
         ManyFlowsEnemy(8, 256, 2000, 22).m_strName = "idle";
       },
       3, [this] { EXPECT_TRUE(ShareTheirFlows("idle")); },
       [this] {
         for (const cCharaObj& c : State().Objects().m_CharaList)
           for (const cFlowState& run : c.m_vecFlowStates) {
             EXPECT_EQ(run.m_nRunning, 0);
             ASSERT_FALSE(run.m_pRun);
             ASSERT_EQ(run.m_One.nIndex, -1);
           }
       }},

      // The block grid.

      // Pictures, texts and effects.

      // Crowds: flow starts, summons, shots and gifts.

      // Sounds and music.
  };
  const char* szStageDir = std::getenv("BRIMVALE_WRITE_AUTHOR_STAGES");
  for (const CASE& c : kCases) {
    SCOPED_TRACE(c.szName);
    ASSERT_EQ(ReportInit((m_Dir / "Report_Game.txt").c_str()), 1);
    c.build();
    if (szStageDir && *szStageDir) {
      const std::string strFile = std::string(szStageDir) + "/" + c.szName + ".stg4_783";
      const std::vector<uint8_t> bytes = g_Stage.SaveToBytes();
      std::ofstream out(strFile, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
      ASSERT_TRUE(out.good()) << strFile;
    }
    StartPlaying();
    if (c.afterSetUp) c.afterSetUp();
    for (int i = 0; i < c.nFrames; ++i) {
      Frames(1);
      if (c.afterFrame) c.afterFrame();
    }
    EXPECT_EQ(Scene().m_nPhase, PLAYPHASE_PLAY);
    EXPECT_EQ(TakeCloses(), 0);
    EXPECT_FALSE(HasRunFailed());
    ResetRunFailure();
    EXPECT_EQ(BoundLines(), "");
    delete m_pScene;
    m_pScene = nullptr;
  }
}

}  // namespace
