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
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "base/logs.h"
#include "base/safe_vector.h"
#include "database/database.h"
#include "database/post_load_tables.h"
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

  // Effect 1 lasts ten seconds, as a game's fire or aura may (bLong), or
  // is the game's again; its frame table is built again either way.
  void LongEffect(bool bLong) {
    if (bLong) {
      m_SavedEffects = Database.m_vecEffect;
      Database.m_vecEffect.resize(std::max<size_t>(Database.m_vecEffect.size(), 2));
      Database.m_vecEffect[1].m_vecFrame.assign(1, cEdEffectFrame());
      Database.m_vecEffect[1].m_vecFrame[0].m_nTime = 100;
    } else {
      Database.m_vecEffect = m_SavedEffects;
    }
    BuildEffectFrameTable(g_EffectFrameTable);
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

  cSafeVector<cEdEffect> m_SavedEffects;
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

      // The block grid.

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
      // effect is the game's own again after the last frame.)
      {"crowd-long-effects",
       [this] {
         AuthorBase();
         for (int i = 0; i < 4; ++i) CrowdOfEffectsEveryHalfSecond(256);
         LongEffect(true);
       },
       300, nullptr,
       [this, nFrames = 0]() mutable {
         // Started in the first frame and every 31 after it (a wait of 30,
         // then the flow's start again).
         ++nFrames;
         EXPECT_EQ(State().Screen().m_EffectList.size(),
                   static_cast<size_t>((nFrames - 1) / 31 + 1) * 1024u)
             << nFrames;
         if (nFrames == 300) LongEffect(false);
       }},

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
