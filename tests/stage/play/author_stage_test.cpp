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

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "base/logs.h"
#include "base/safe_vector.h"
#include "bench/curtain_stage.h"
#include "database/database.h"
#include "database/post_load_tables.h"
#include "flow/ed_shot.h"
#include "stage/combat/shot_volley.h"
#include "stage/effect_frames.h"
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
  // Crowds. nPlaced characters, each placed with nCopies copies, each with
  // a flow of the stage's start (ID 1) of nCmds code lines that run at once,
  // the first counting its runs in the character's variable 1, and a flow
  // of every step that starts it.
  static void StartingCrowd(int nPlaced, int nCopies, int nCmds) {
    AuthorBase();
    cFlowCmd count = Command(CMD_CODE, {}, 1);
    count.m_strText = "v1 = v1 + 1";
    cFlowCmd other = Command(CMD_CODE, {}, 1);
    other.m_strText = "v2 = v2 + 1";
    std::vector<cFlowCmd> cmds{count};
    for (int i = 1; i < nCmds; ++i) cmds.push_back(other);
    cFlow started = AuthorFlow(21, std::move(cmds));
    started.m_cId = 1;
    for (int i = 0; i < nPlaced; ++i) {
      cEdChara& chara = Chara(static_cast<int16_t>(4 + i % 16), 13);
      chara.m_cExtraCopies = static_cast<uint8_t>(nCopies - 1);
      chara.m_vecFlows.push_back(started);
      chara.m_vecFlows.push_back(AuthorFlow(0, {Command(CMD_FLOW_OP, {0, 2, 1, 0})}));
    }
  }
  // nPlaced characters far right of the player, each placed with 256
  // copies, whose flow of every step fires a fan of nShots slow shots that
  // live nLife tenths of a second, then waits half a second.
  static void FiringCrowd(int nPlaced, int8_t cShots, int16_t sLife) {
    AuthorBase();
    cFlowCmd shot = Command(CMD_SHOT, {});
    shot.m_pShot = std::make_unique<cEdShot>();
    shot.m_pShot->m_cFormation = FORMATION_FAN;
    shot.m_pShot->m_cShotCount = cShots;
    shot.m_pShot->m_sSpread = 60;
    shot.m_pShot->m_sSpeed = 5;
    shot.m_pShot->m_cPassBlocks = 1;
    shot.m_pShot->m_cLifeOn = 1;
    shot.m_pShot->m_sLife = sLife;
    cFlowCmd wait = Command(CMD_WAIT, {});
    wait.m_sTime = 5;
    for (int i = 0; i < nPlaced; ++i) {
      cEdChara& chara = Chara(static_cast<int16_t>(14 + i % 6), 13);
      chara.m_cExtraCopies = 255;
      chara.m_cFlying = 1;
      chara.m_vecFlows.push_back(AuthorFlow(0, {shot, wait}));
    }
  }
  // nPlaced characters, each placed with 250 copies, each summoning one
  // character of the stage palette (a flier that stays where it is put)
  // once, all in the first frame of play.
  static void SummoningCrowd(int nPlaced) {
    AuthorBase();
    cEdChara minion;
    minion.m_cOperator = 1;
    minion.m_nCarriedItem = -1;
    minion.m_nMaxHP = 10;
    minion.m_cFlying = 1;
    g_Stage.m_vecPalCharas.resize(2);
    g_Stage.m_vecPalCharas[1] = minion;
    cFlowCmd summon = Command(CMD_SUMMON_CHARA, {});
    summon.m_pShot = std::make_unique<cEdShot>();
    summon.m_pShot->m_cFormation = FORMATION_EXPLOSION;
    summon.m_pShot->m_cShotCount = 1;
    summon.m_pShot->m_cSummonPalette = 1;
    summon.m_pShot->m_sSummonIndex = 1;
    cFlowCmd wait = Command(CMD_WAIT, {});
    wait.m_sTime = 32767;
    for (int i = 0; i < nPlaced; ++i) {
      cEdChara& chara = Chara(static_cast<int16_t>(4 + i % 16), 10);
      chara.m_cExtraCopies = 249;
      chara.m_cFlying = 1;
      chara.m_vecFlows.push_back(AuthorFlow(0, {summon, wait}));
    }
  }

  // Every character but the player started its flow n times, whole.
  void EachStarted(int32_t n) {
    for (const cCharaObj& c : State().Objects().m_CharaList) {
      ASSERT_EQ(c.m_vecCharaVar.At(1), n) << c.m_nId;
      ASSERT_EQ(c.m_vecCharaVar.At(2), 249 * n) << c.m_nId;
    }
  }

  // A stage of w x h cells whose player stands on its top row over nothing:
  // it falls out of the stage, dies and starts again, its lives never
  // running out.
  static void FallingPlayerStage(int32_t w, int32_t h) {
    MakeStage(w, h, 1);
    Player(3, 0);
    g_PlayData.m_nLifeCount = kUnlimitedLives;
  }

  // Four placed characters of 256 copies each (1,024 in all), on the
  // screen, whose always-running flow gives the command at every step.
  static void StepCrowd(const cFlowCmd& cmd) {
    AuthorBase();
    for (int16_t sColumn : {6, 9, 12, 15}) {
      cEdChara& chara = Chara(sColumn, 13);
      chara.m_cExtraCopies = 255;
      chara.m_vecFlows.push_back(AuthorFlow(0, {cmd}));
    }
  }

  // The screen's objects: a flow of the player's at every step, showing
  // cmd until the stage ends.
  static void ShownEveryStep(cFlowCmd cmd) {
    g_Stage.m_vecCharas.front().m_vecFlows.push_back(AuthorFlow(0, {std::move(cmd)}));
  }
  // Picture 1 at the player's place, at its own size, until the stage ends.
  static cFlowCmd PictureAtThePlayer() {
    return Command(CMD_PICTURE, {1, 2, 0, 0, 0, 0, 1, 100, 1, 0, 0, 0, 0, 0, 0});
  }
  // A label above the player until the stage ends, without an ID.
  static cFlowCmd LabelAboveThePlayer() {
    cFlowCmd label = Command(CMD_MESSAGE, {4, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    label.m_strText = "HELLO";
    return label;
  }
  // A crowd of nCopies copies of one character, each starting effect 1 on
  // itself at every step.
  static void CrowdOfEffects(int nCopies) {
    cEdChara& chara = Chara(8, 13);
    chara.m_cExtraCopies = static_cast<uint8_t>(nCopies - 1);
    chara.m_vecFlows.push_back(AuthorFlow(0, {Command(CMD_EFFECT, {1, 1, 0, 0, 0, 0, 100, 0})}));
  }

  // A crowd of nCopies copies of one character, each starting effect 1 on
  // itself every half second.
  static void CrowdOfEffectsEveryHalfSecond(int nCopies) {
    cEdChara& chara = Chara(8, 13);
    chara.m_cExtraCopies = static_cast<uint8_t>(nCopies - 1);
    cFlowCmd wait = Command(CMD_WAIT, {});
    wait.m_sTime = 5;
    chara.m_vecFlows.push_back(
        AuthorFlow(0, {Command(CMD_EFFECT, {1, 1, 0, 0, 0, 0, 100, 0}), wait}));
  }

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

  int32_t m_nStarted = 0;
  // Effect 1 lasting ten seconds, as a game's fire or aura may, for the
  // case that asks for it.
  std::optional<cEffectOneFrames> m_LongEffect;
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
      {"largest-grid",
       [] {
         // The largest stage the grid takes (2^26 cells with its margins),
         // with a floor and a few blocks far apart.
         AuthorBase(4076, 16364);
         Block(0, 0);
         Block(4075, 0);
         Block(2000, 8000);
       },
       10, [this] { EXPECT_EQ(State().Blocks().Size(), 1 << 26); }},
      {"one-row-restarts", [] { FallingPlayerStage(2097100, 1); }, 200,
       [this] { EXPECT_EQ(State().Blocks().Size(), 21 << 21); },
       // The player falls out and dies, and the stage starts again (its
       // frames counted from 0), every 63 frames.
       [this] { EXPECT_LE(State().Clock().m_nFrames, 62); }},

      // Pictures, texts and effects. A trail of pictures left at the
      // player's place past the 1,024 the screen once held: every one kept.
      {"picture-trail",
       [] {
         AuthorBase();
         ShownEveryStep(PictureAtThePlayer());
       },
       1100, nullptr,
       [this, nShown = size_t{0}]() mutable {
         const size_t n = State().Screen().m_PictureList.size();
         if (nShown) {
           EXPECT_EQ(n, nShown + 1);
         }
         nShown = n;
       }},
      // A label shown at every step until the stage ends (a slip easily
      // made), past the 4,096 texts the screen once held: every one kept.
      // (A sign that waits after them is a wait-loop test: a wait needs
      // the loop's frames.)
      {"labels-every-step",
       [] {
         AuthorBase();
         ShownEveryStep(LabelAboveThePlayer());
       },
       4200, nullptr,
       [this, nShown = size_t{0}]() mutable {
         const size_t n = State().Screen().m_TextList.size();
         if (nShown) {
           EXPECT_EQ(n, nShown + 1);
         }
         nShown = n;
       }},
      // A crowd of 1,024 exploding at every step: an explosion of a tenth
      // of a second from each, 5,120 alive at once.
      {"crowd-explosions",
       [] {
         AuthorBase();
         for (int i = 0; i < 4; ++i) CrowdOfEffects(256);
         BuildEffectFrameTable(g_EffectFrameTable);
       },
       30, nullptr,
       [this, nFrames = size_t{0}]() mutable {
         nFrames = std::min<size_t>(nFrames + 1, 5);
         EXPECT_EQ(State().Screen().m_EffectList.size(), nFrames * 1024);
       }},
      // The same crowd each starting an effect of ten seconds every half
      // second: none has ended by the tenth start, 10,240 alive at once,
      // and a game of these holds some 20,000 for as long as it plays. (The
      // effect is the game's own again after the case.)
      {"crowd-long-effects",
       [this] {
         AuthorBase();
         for (int i = 0; i < 4; ++i) CrowdOfEffectsEveryHalfSecond(256);
         m_LongEffect.emplace(std::initializer_list<int32_t>{100});
       },
       300, nullptr,
       [this, nFrames = 0]() mutable {
         // Started in the first frame and every 31 after it (a wait of 30,
         // then the flow's start again).
         ++nFrames;
         EXPECT_EQ(State().Screen().m_EffectList.size(),
                   static_cast<size_t>((nFrames - 1) / 31 + 1) * 1024u)
             << nFrames;
       }},

      // Crowds: flow starts, summons, shots and gifts.
      // A thousand copies, each starting a flow of the stage's start of 250
      // commands at every step: the last in the list starts it as the
      // first does.
      {"a-crowd-starting-flows", [] { StartingCrowd(4, 250, 250); }, 10,
       [this] {
         ASSERT_EQ(State().Objects().m_CharaList.size(), 1000u);
         m_nStarted = State().Objects().m_CharaList.front().m_vecCharaVar.At(1);
         EachStarted(m_nStarted);
       },
       [this] { EachStarted(++m_nStarted); }},
      // 256 copies firing fans of five shots that live four seconds, twice a
      // second: some ten thousand shots in flight.
      {"a-firing-crowd", [] { FiringCrowd(1, 5, 40); }, 240, nullptr,
       [this, nFrames = 0]() mutable {
         if (++nFrames == 240) {
           EXPECT_GT(State().Objects().m_ShotList.size(), 9000u);
         }
       }},
      // 1,500 copies, each summoning one character in the same frame.
      {"a-summoning-crowd", [] { SummoningCrowd(6); }, 3, nullptr,
       [this] { EXPECT_EQ(State().Objects().m_CharaList.size(), 3000u); }},

      // Sounds and music.
      {"footstep-crowd", [] { StepCrowd(Command(CMD_SOUND, {1})); }, 10,
       [] { Requests() = PLAYREQUESTS{}; },
       [] {
         // Every character's step sound (database sound 1) reaches the window.
         EXPECT_EQ(Requests().vecSounds, std::vector<int>(1024, 17));
         Requests() = PLAYREQUESTS{};
       }},
      {"music-crowd",
       [] {
         StepCrowd(Command(CMD_BGM, {1, 1}));
       },
       10, [] { Requests() = PLAYREQUESTS{}; },
       [] {
         EXPECT_EQ(Requests().vecMusic, std::vector<int>(1024, 1));
         EXPECT_EQ(g_PlayData.m_nBgm, 1);
         Requests() = PLAYREQUESTS{};
       }},

      // Shots in flight.
      // A bullet curtain: eight turrets each firing rings of 36 shots ten
      // times a second for a second, then resting half a second. Its shots
      // pile up for ten seconds, past the 16,384 once the most in flight,
      // before the first leave: every one is fired.
      {"bullet-curtain",
       [] {
         MakeStage(20, 15, kCurtainLevel);
         AddCurtain(8);
       },
       660, nullptr,
       [this, nFrames = 0, nMost = size_t{0}]() mutable {
         nMost = std::max(nMost, State().Objects().m_ShotList.size());
         if (++nFrames == 660) {
           EXPECT_GT(nMost, 18000u);
         }
       }},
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
    m_LongEffect.reset();
  }
}

}  // namespace
