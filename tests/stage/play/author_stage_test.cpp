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
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "base/logs.h"
#include "base/safe_vector.h"
#include "base/trunc_int.h"
#include "database/database.h"
#include "database/post_load_tables.h"
#include "draw/built_in_tables.h"
#include "flow/ed_move.h"
#include "flow/ed_shot.h"
#include "stage/anime_frames.h"
#include "stage/combat/shot_volley.h"
#include "stage/curtain_stage.h"
#include "stage/drawn_play.h"
#include "stage/effect_frames.h"
#include "stage/flow_of_commands.h"
#include "stage/objects/picture_room.h"
#include "stage/objects/text_room.h"
#include "stage/play_fixture.h"
#include "stage/text_screen.h"
#include "support/draw_setup.h"
#include "tools/indexed_bmp.h"

namespace {

constexpr auto AuthorFlow = FlowOfCommands;

// What the lines of the play's bounds say, whichever bound wrote them: none
// of them may be written while an author's stage plays.
constexpr const char* kBoundLines[] = {
    "left out",     "not shown",        "not drawn",  "cut at",
    "does not fit", "the rest are not", "do not end",
};

// Pictures with their pixels: a drawing context as a run without a window
// has one (the frames drawn, their pixels left out), and the database's
// pictures 1 to 22 read from bitmap files: 1 a trail of 128 x 128, 2 a
// warning of 200 x 60 (of a colour of its own), 3 to 22 panels of the
// screen's size. All is put back when it goes.
class cPicturesWithPixels {
 public:
  static constexpr uint32_t kTrailRgb = 0x336699;
  static constexpr uint32_t kWarningRgb = 0xCC3311;

  explicit cPicturesWithPixels(const cTempFolder& dir)
      : m_Drawing(1, 32), m_Saved(Database.m_vecPicture), m_bSkipRaster(g_DD.bSkipRaster) {
    g_DD.lpImageTable = g_ImageTable;
    g_DD.bSkipRaster = 1;
    Database.m_vecPicture.resize(23);
    Database.m_vecPicture.At(1).m_strFile = Write(dir, "trail.bmp", 128, 128, kTrailRgb);
    Database.m_vecPicture.At(2).m_strFile = Write(dir, "warning.bmp", 200, 60, kWarningRgb);
    const std::string strPanel = Write(dir, "panel.bmp", 640, 480, kTrailRgb);
    for (size_t i = 3; i < 23; ++i) Database.m_vecPicture.At(i).m_strFile = strPanel;
  }
  ~cPicturesWithPixels() {
    Database.m_vecPicture = m_Saved;
    g_DD.lpImageTable = nullptr;
    g_DD.bSkipRaster = m_bSkipRaster;
  }
  cPicturesWithPixels(const cPicturesWithPixels&) = delete;
  cPicturesWithPixels& operator=(const cPicturesWithPixels&) = delete;

 private:
  static std::string Write(const cTempFolder& dir, const std::string& strName, int w, int h,
                           uint32_t dwRgb) {
    const std::vector<uint8_t> px(size_t(w) * size_t(h), 7);
    const std::vector<uint8_t> bytes =
        tools::EncodeIndexedBmp(w, h, px.data(), std::vector<uint32_t>(256, dwRgb));
    dir.Write(strName, std::string(bytes.begin(), bytes.end()));
    return dir / strName;
  }
  cHeadlessDrawing m_Drawing;
  cSafeVector<cEdPicture> m_Saved;
  int m_bSkipRaster;
};

// A play drawn into pixels, its messages written in boxes of white ink;
// pixels are left out while bSkipRaster asks it, as a run without a
// window plays.
constexpr uint32_t kInk = 0xFFFFFF;
class cDrawnTexts {
 public:
  cDrawnTexts() {
    cHeadlessDrawing::SetColours({{241, kInk}});
    m_Font.emplace();
  }
  ~cDrawnTexts() { g_DD.bSkipRaster = 0; }
  cDrawnTexts(const cDrawnTexts&) = delete;
  cDrawnTexts& operator=(const cDrawnTexts&) = delete;

 private:
  cDrawnPlay m_Play;
  std::optional<cBoxMessageFont> m_Font;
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
    CrowdStarting(nPlaced, nCopies, nCmds, AuthorFlow(0, {Command(CMD_FLOW_OP, {0, 2, 1, 0})}));
  }
  // nPlaced characters of nCopies copies each, with a flow of the stage's
  // start (ID 1) of nCmds code lines, the first counting its runs in the
  // character's variable 1, the others in variable 2, and the flow
  // starting that does.
  static void CrowdStarting(int nPlaced, int nCopies, int nCmds, const cFlow& starting) {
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
      chara.m_vecFlows.push_back(starting);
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
  // Picture n at the centre of the view until the stage ends, shown by a
  // command that lasts nTenths (at every step of it; 0: one step).
  static cFlowCmd PictureInTheMiddle(int32_t n, int16_t nTenths = 0) {
    cFlowCmd picture = Command(CMD_PICTURE, {n, 0, 0, 0, 0, 0, 1, 100, 1, 0, 0, 0, 0, 0, 0});
    picture.m_sTime = nTenths;
    return picture;
  }
  static cFlowCmd Wait(int16_t nTenths) {
    cFlowCmd wait = Command(CMD_WAIT, {});
    wait.m_sTime = nTenths;
    return wait;
  }
  // The picture of the list that is picture n, last of them; null when none.
  const cPictureObj* Shown(int32_t n) {
    const cPictureObj* pFound = nullptr;
    for (const cPictureObj& p : State().Screen().m_PictureList)
      if (p.m_nPicture == n) pFound = &p;
    return pFound;
  }
  // Whether the last drawing of the screen gave the picture a blit.
  bool Blitted(const cPictureObj& picture) {
    return cPictureList::IsDrawn(picture, State().Screen().m_PictureList.LastDrawPass());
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

  // A credits roll: a stage nRows tall that scrolls down by itself 16
  // pixels a frame, and the player's flow showing a roll of nLines lines
  // (NumberedLines) at the stage's left, a screen below its top, until the
  // stage ends.
  static void CreditsRoll(int32_t nRows, int nLines) {
    MakeStage(20, nRows, 1);
    g_Stage.m_nScrollKindY = 1;
    g_Stage.m_nAutoSpeedY = 160;
    cEdChara& player = Player(3, 5);
    player.m_cFlying = 1;
    cFlowCmd roll = Command(CMD_MESSAGE, {8, 0, 0, 40, 480, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    roll.m_strText = NumberedLines(nLines);
    cFlowCmd wait = Command(CMD_WAIT, {});
    wait.m_sTime = 32767;
    player.m_vecFlows.push_back(AuthorFlow(0, {roll, wait}));
  }
  // The lines of NumberedLines writing drawn at x, y (its surface's
  // corner) that the screen shows whole, each found where it belongs;
  // false when one is not.
  static bool LinesOnScreen(int32_t x, int32_t y, int nLines, std::vector<int>& vShown) {
    const PIXELS screen(&BackBuffer);
    for (int i = 0; i < nLines; ++i) {
      const int64_t nTop = int64_t{y} + 1 + 16 * i;
      if (nTop < 0 || nTop + 16 > 480) continue;
      if (!LineShown(screen, kInk, i, x + 1, static_cast<int>(nTop))) return false;
      vShown.push_back(i);
    }
    return true;
  }
  // A flow that waits nTenths, then shows nLines lines of NumberedLines at
  // the screen's centre for three seconds.
  static void LateMessage(int16_t sTenths, int nLines) {
    cFlowCmd wait = Command(CMD_WAIT, {});
    wait.m_sTime = sTenths;
    cFlowCmd late = Command(CMD_MESSAGE, {0, 0, 0, 0, 0, 0, 2, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    late.m_strText = NumberedLines(nLines);
    cFlowCmd rest = Command(CMD_WAIT, {});
    rest.m_sTime = 32767;
    g_Stage.m_vecCharas.front().m_vecFlows.push_back(AuthorFlow(0, {wait, late, rest}));
  }

  // Animations and effects. 256 copies of a character at the highest
  // hit-test level whose flow of every step moves it straight on (against
  // a wall) for a tenth of a second and then waits a tenth with a lead-in
  // animation, database animation 1.
  static void CuedWaitCrowd() {
    AuthorBase();
    g_Stage.SetHitLevel(10);
    Block(5, 13);
    cFlowCmd move = Command(CMD_MOVE_STRAIGHT, {});
    move.m_pMove = std::make_unique<cEdMove>();
    move.m_sTime = 1;
    cFlowCmd wait = Command(CMD_WAIT, {});
    wait.m_sTime = 1;
    wait.m_sAnime = 1;
    cEdChara& chara = Chara(8, 13);
    chara.m_cExtraCopies = 255;
    chara.m_vecFlows.push_back(AuthorFlow(0, {std::move(move), wait}));
  }
  // One character with nFlows flows of every step, each starting database
  // animation 1 on it.
  static void AnimatingFlows(size_t nFlows) {
    AuthorBase();
    Chara(8, 13).m_vecFlows.assign(nFlows, AuthorFlow(0, {Command(CMD_ANIME, {1})}));
  }
  // nCopies copies of a character at the highest hit-test level, each
  // starting effect 1 on itself at every update step.
  static void EffectEveryStep(int nCopies) {
    AuthorBase();
    g_Stage.SetHitLevel(10);
    cEdChara& chara = Chara(8, 13);
    chara.m_cExtraCopies = static_cast<uint8_t>(nCopies - 1);
    chara.m_vecFlows.push_back(
        AuthorFlow(0, std::vector<cFlowCmd>(10, Command(CMD_EFFECT, {1, 1, 0, 0, 0, 0, 100, 0}))));
  }
  // What each character holds of its animations, at most.
  size_t MostAnimsHeld() {
    size_t n = 0;
    for (const cCharaObj& c : State().Objects().m_CharaList) n = std::max(n, c.m_AnimList.size());
    return n;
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

  // Loops and subroutines. nEnemies enemies, each placed alone, each with
  // an always-running flow of nBlock waits repeated nRepeat times; enemy i's
  // first wait lasts i tenths, so no two share a list.
  static void DifferentLoopers(int nEnemies, int32_t nRepeat, int32_t nBlock) {
    AuthorBase();
    for (int i = 0; i < nEnemies; ++i) {
      cEdChara& enemy = LoopedEnemy(static_cast<int16_t>(1 + i % 18), 1, nRepeat, nBlock);
      enemy.m_sRow = static_cast<int16_t>(13 - i / 18);
      enemy.m_vecFlows.back().m_vecCmds[1].m_sTime = static_cast<int16_t>(i);
    }
  }
  // nEnemies enemies idling in a loop of nRepeat around a loop of nRepeat
  // of one wait (enemy i's wait lasting i tenths).
  static void NestedIdlers(int nEnemies, int32_t nRepeat) {
    AuthorBase();
    for (int i = 0; i < nEnemies; ++i) {
      cEdChara& enemy = Chara(static_cast<int16_t>(4 + 2 * i), 13);
      cFlowCmd wait = Command(CMD_WAIT, {});
      wait.m_sTime = static_cast<int16_t>(i);
      enemy.m_vecFlows.push_back(
          AuthorFlow(0, {Command(CMD_LOOP, {nRepeat, 2}), Command(CMD_LOOP, {nRepeat, 1}), wait}));
    }
  }
  // nPlaced characters of nCopies copies each, at 10 update steps a frame,
  // each calling at every step a subroutine: its flow of the stage's start
  // of nCmds code lines (CrowdStarting).
  static void CallingCrowd(int nPlaced, int nCopies, int nCmds) {
    MakeStage(20, 15, 10);
    Floor(14);
    Player(3, 13);
    CrowdStarting(nPlaced, nCopies, nCmds,
                  AuthorFlow(0, {Command(CMD_LOOP, {999, 1}), Command(CMD_FLOW_OP, {0, 2, 1, 0})}));
  }
  // Every character but the player ran its subroutine as often as the
  // first, whole, and more than after the frame before.
  void EachCalledWhole(int nCmds) {
    const int32_t n = State().Objects().m_CharaList.front().m_vecCharaVar.At(1);
    EXPECT_GT(n, m_nStarted);
    m_nStarted = n;
    for (const cCharaObj& c : State().Objects().m_CharaList) {
      ASSERT_EQ(c.m_vecCharaVar.At(1), n) << c.m_nId;
      ASSERT_EQ(c.m_vecCharaVar.At(2), (nCmds - 1) * n) << c.m_nId;
    }
  }

  struct CASE {
    const char* szName;
    std::function<void()> build;
    int nFrames;  // play frames the test plays (the program plays more)
    // What the case checks once the play is set up, and after each frame.
    std::function<void()> afterSetUp = nullptr;
    std::function<void()> afterFrame = nullptr;
    // The stage is cleared within its frames (the play ends there).
    bool bClears = false;
  };

  // Plays each row whole: status 0, nothing left out, cut or closed.
  void PlayRows(const std::vector<CASE>& kCases) {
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
        if (c.bClears && Scene().m_nPhase != PLAYPHASE_PLAY) break;
      }
      EXPECT_EQ(Scene().m_nPhase, c.bClears ? PLAYPHASE_STAGEEND : PLAYPHASE_PLAY);
      EXPECT_EQ(TakeCloses(), 0);
      EXPECT_FALSE(HasRunFailed());
      ResetRunFailure();
      EXPECT_EQ(BoundLines(), "");
      delete m_pScene;
      m_pScene = nullptr;
      m_LongEffect.reset();
      m_Pictures.reset();
      m_Drawn.reset();
      m_Anime.reset();
    }
  }

  int32_t m_nStarted = 0;
  // Effect 1 lasting ten seconds, as a game's fire or aura may, for the
  // case that asks for it.
  std::optional<cEffectOneFrames> m_LongEffect;
  // Pictures with their pixels, for the cases that ask for them.
  std::optional<cPicturesWithPixels> m_Pictures;
  // The play drawn into pixels, for the cases that look at its texts.
  std::optional<cDrawnTexts> m_Drawn;
  // Animation 1 as the case that asks for it has it.
  std::optional<cAnimeOneFrames> m_Anime;
};

TEST_F(AuthorStages, CopiesAndTheirLoopsPlayWhole) {
  PlayRows({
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
  });
}

TEST_F(AuthorStages, TheBlockGridHoldsTheLargestStages) {
  PlayRows({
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
  });
}

TEST_F(AuthorStages, TrailsLabelsAndEffectsStayWithinTheirRooms) {
  PlayRows({
      // Pictures, texts and effects. A trail of pictures left at the
      // player's place past the 1,024 the screen once held: every one kept.
      {"picture-trail",
       [] {
         AuthorBase();
         ShownEveryStep(PictureAtThePlayer());
       },
       1100, nullptr,
       [this, nShown = int64_t{0}]() mutable {
         const int64_t n = State().Screen().m_PictureList.Copies();
         if (nShown) {
           EXPECT_EQ(n, nShown + 1);
         }
         nShown = n;
       }},
      // A label shown at every step until the stage ends (a slip easily
      // made), past the 4,096 texts the screen once held: each copy is
      // drawn over the one before, which it hides, and the screen holds
      // one. (A sign that waits after them is a wait-loop test: a wait
      // needs the loop's frames.)
      {"labels-every-step",
       [] {
         AuthorBase();
         ShownEveryStep(LabelAboveThePlayer());
       },
       4200, nullptr, [this] { EXPECT_EQ(State().Screen().m_TextList.size(), 1u); }},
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
  });
}

TEST_F(AuthorStages, CrowdsKeepEveryStartSummonShotAndSound) {
  PlayRows({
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
  });
}

TEST_F(AuthorStages, LoopsAndSubroutinesPlayWhole) {
  PlayRows({
      // Loops and subroutines: lists whose loops end unroll whole however
      // long their set-up takes, and a crowd's subroutines keep every call.
      // 215 different enemies, each repeating 20 waits 999 times: 4.3
      // million commands added, each list its own.
      {"different-loopers", [] { DifferentLoopers(215, 999, 20); }, 3,
       [this] {
         EXPECT_EQ(State().Objects().m_CharaList.size(), 215u);
         EXPECT_EQ(HeldUnrolled(), 215 * (999 * 20 - 21));
       }},
      // Five enemies idling in a loop of 999 around a loop of 999: a million
      // waits each.
      {"nested-loop-idlers", [] { NestedIdlers(5, 999); }, 3,
       [this] {
         for (const cCharaObj& c : State().Objects().m_CharaList)
           EXPECT_EQ(c.m_vecFlowStates.At(0).CmdCount(), 999 * 999);
         EXPECT_EQ(HeldUnrolled(), 5 * (999 * 999 - 3));
       }},
      // 100 characters each calling a subroutine of 501 commands at every
      // one of the ten steps of a frame.
      {"a-crowd-calling-subroutines", [] { CallingCrowd(4, 25, 501); }, 10,
       [this] {
         ASSERT_EQ(State().Objects().m_CharaList.size(), 100u);
         m_nStarted = 0;
       },
       [this] { EachCalledWhole(501); }},
  });
}

TEST_F(AuthorStages, RepeatedPicturesCostOnceAndLaterOnesShow) {
  PlayRows({
      // Copies that cover each other cost one, and a picture shown after
      // them always shows. A 128 x 128 picture left at the standing hero at
      // every step for an hour (216,000 copies), and a warning shown after
      // the hour: it shows on its frame, drawn over the trail.
      {"picture-trail-an-hour",
       [] {
         AuthorBase();
         ShownEveryStep(PictureAtThePlayer());
         ShownEveryStep(PictureInTheMiddle(2));
         cFlow& warning = g_Stage.m_vecCharas.front().m_vecFlows.back();
         warning.m_vecCmds.insert(warning.m_vecCmds.begin(), {Wait(18000), Wait(18000)});
       },
       216002, [this] { m_Pictures.emplace(m_Dir); },
       [this, nFrames = 0, nShownAt = 0]() mutable {
         ++nFrames;
         const cPictureList& pictures = State().Screen().m_PictureList;
         const cPictureObj* pWarning = Shown(2);
         if (!pWarning) {
           ASSERT_EQ(pictures.Copies(), nFrames);
           ASSERT_EQ(pictures.size(), 1u);
           return;
         }
         // The frame it shows in: after the hour, on top of every copy.
         if (!nShownAt) {
           nShownAt = nFrames;
           EXPECT_EQ(nFrames, 216001);
           EXPECT_EQ(pWarning, &pictures.back());
         }
         // Drawn in every frame; the trail goes on over it.
         EXPECT_TRUE(Blitted(*pWarning));
         EXPECT_EQ(pictures.Copies(), nFrames + 1);
         EXPECT_LE(pictures.size(), 3u);
       }},
      // Twenty panels of the screen's size, one over the other, each shown
      // by a command that lasts a tenth of a second at hit-test level 10 (a
      // copy at every update step: 60 a panel), then a warning: every panel
      // and the warning show, and a frame blits only the top panel and the
      // warning over it.
      {"stacked-panels",
       [] {
         AuthorBase();
         g_Stage.SetHitLevel(10);
         std::vector<cFlowCmd> cmds;
         for (int32_t n = 3; n < 23; ++n) cmds.push_back(PictureInTheMiddle(n, 1));
         cmds.push_back(PictureInTheMiddle(2));
         cmds.push_back(Wait(32767));
         g_Stage.m_vecCharas.front().m_vecFlows.push_back(AuthorFlow(0, std::move(cmds)));
       },
       130, [this] { m_Pictures.emplace(m_Dir); },
       [this, nFrames = 0]() mutable {
         ++nFrames;
         const cPictureList& pictures = State().Screen().m_PictureList;
         // A panel's sixty copies come in six frames of ten.
         if (nFrames <= 120) {
           ASSERT_EQ(pictures.Copies(), nFrames * 10) << nFrames;
           EXPECT_EQ(Shown(2), nullptr);
           const cPictureObj& top = pictures.back();
           EXPECT_EQ(top.m_nPicture, 3 + (nFrames - 1) / 6);
           EXPECT_TRUE(Blitted(top));
           for (const cPictureObj& p : pictures) ASSERT_EQ(Blitted(p), &p == &top);
           return;
         }
         const cPictureObj* pWarning = Shown(2);
         ASSERT_NE(pWarning, nullptr) << nFrames;
         EXPECT_EQ(pictures.Copies(), 1201);
         EXPECT_EQ(pictures.Looks(), 21u);
         EXPECT_TRUE(Blitted(*pWarning));
         EXPECT_TRUE(Blitted(*std::prev(pictures.end(), 2)));
       }},
      // Pictures found by their ID: a crowd of 256 showing one picture by
      // its ID at every update step, beside 60,000 pictures of a trail that
      // alternates two pictures at the hero, twenty a frame (no copy joins
      // another).
      // The ID's picture keeps one record, at its place in the order.
      {"id-pictures-beside-a-long-trail",
       [] {
         AuthorBase();
         g_Stage.SetHitLevel(10);
         // Twenty at once, a frame (the flow starts again in the next).
         std::vector<cFlowCmd> trail;
         for (int32_t i = 0; i < 20; ++i)
           trail.push_back(Command(
               CMD_PICTURE, {1 + i % 2, 2, 0, 0, 0, 0, 1, 100, 1, 0, 0, 0, 0, 0, 0}, i < 19));
         g_Stage.m_vecCharas.front().m_vecFlows.push_back(AuthorFlow(0, std::move(trail)));
         cEdChara& chara = Chara(8, 13);
         chara.m_cExtraCopies = 255;
         chara.m_vecFlows.push_back(AuthorFlow(
             0, {Command(CMD_PICTURE, {3, 1, 0, 0, 0, 0, 1, 100, 1, 0, 0, 0, 1, 77, 0})}));
       },
       3000, [this] { m_Pictures.emplace(m_Dir); },
       [this, nFrames = 0]() mutable {
         ++nFrames;
         cPictureList& pictures = State().Screen().m_PictureList;
         const auto itId = pictures.FindId(77);
         ASSERT_NE(itId, pictures.end());
         EXPECT_EQ(itId->m_nPicture, 3);
         // The first step of play put it after the trail's first twenty.
         if (nFrames <= 10) {
           EXPECT_EQ(std::distance(pictures.begin(), itId), 20);
         }
         ASSERT_EQ(pictures.size(), static_cast<size_t>(nFrames) * 20 + 1);
       }},
  });
}

TEST_F(AuthorStages, AWalkingTrailPlaysWholeAndLaterPicturesShow) {
  PlayRows({
      // A hero walking two pixels a frame leaves a 128 x 128 picture at its
      // place at every frame for over ten minutes (36,060 pictures, each a
      // record of its own: no copy joins another), and a warning is shown
      // at 6:00: every picture of the trail is kept, the warning shows in
      // its frame, drawn over the trail (its pixels on the screen), and a
      // frame blits no more of the trail than the screen shows of it. (The
      // frames are played without pixels but for those around the warning.)
      {"walking-trail-ten-minutes",
       [] {
         AuthorBase(2400);
         cFlowCmd walk = Command(CMD_MOVE_STRAIGHT, {});
         walk.m_pMove = std::make_unique<cEdMove>();
         walk.m_pMove->m_cDirection = 3;  // right
         walk.m_pMove->m_sSpeed = 20;
         walk.m_pMove->m_cTimeFromDist = 0;
         walk.m_sTime = 30;
         ShownEveryStep(walk);
         ShownEveryStep(PictureAtThePlayer());
         ShownEveryStep(PictureInTheMiddle(2));
         cFlow& warning = g_Stage.m_vecCharas.front().m_vecFlows.back();
         warning.m_vecCmds.insert(warning.m_vecCmds.begin(), Wait(3600));
         warning.m_vecCmds.push_back(Wait(32767));
       },
       36060, [this] { m_Pictures.emplace(m_Dir); },
       [this, nFrames = int64_t{0}, nShownAt = int64_t{0}]() mutable {
         ++nFrames;
         const cPictureList& pictures = State().Screen().m_PictureList;
         if (nFrames == 21595) g_DD.bSkipRaster = 0;
         if (!nShownAt && pictures.back().m_nPicture == 2) {
           nShownAt = nFrames;
           const cPictureObj& warning = pictures.back();
           EXPECT_EQ(nFrames, 21601);
           EXPECT_TRUE(Blitted(warning));
           const PIXELS screen(&BackBuffer);
           const int32_t x = TruncI32(warning.m_dX) - TruncI32(State().Screen().CameraX());
           const int32_t y = TruncI32(warning.m_dY) - TruncI32(State().Screen().CameraY());
           // At the middle of the view it was shown in (the camera has
           // followed the hero since, in the same step).
           EXPECT_NEAR(x, 320 - 100, 2);
           EXPECT_EQ(y, 240 - 30);
           for (const auto& [dx, dy] : {std::pair{0, 0}, {199, 0}, {0, 59}, {199, 59}, {100, 30}})
             EXPECT_EQ(screen.At(x + dx, y + dy), cPicturesWithPixels::kWarningRgb) << dx << dy;
           EXPECT_NE(screen.At(x - 1, y - 1), cPicturesWithPixels::kWarningRgb);
           // The trail below it: the frame's own picture of it, the right
           // end of the trail, from its top row down to the screen's edge.
           const cPictureObj& trail = *std::prev(pictures.end(), 2);
           ASSERT_EQ(trail.m_nPicture, 1);
           const int32_t xRight = TruncI32(trail.m_dX) - TruncI32(State().Screen().CameraX()) + 127;
           const int32_t yTop = TruncI32(trail.m_dY) - TruncI32(State().Screen().CameraY());
           ASSERT_GE(yTop, y + 60);
           const uint32_t kTrail = cPicturesWithPixels::kTrailRgb;
           EXPECT_EQ(screen.At(xRight, yTop), kTrail);
           EXPECT_EQ(screen.At(xRight, std::min(yTop + 127, 479)), kTrail);
           EXPECT_NE(screen.At(xRight + 1, yTop), kTrail);
           EXPECT_NE(screen.At(xRight, yTop - 1), kTrail);
         }
         if (nFrames == 21605) g_DD.bSkipRaster = 1;
         // A record a frame, each kept, and the warning with them.
         ASSERT_EQ(pictures.Copies(), nFrames + (nShownAt ? 1 : 0)) << nFrames;
         ASSERT_EQ(static_cast<int64_t>(pictures.size()), pictures.Copies()) << nFrames;
         if (nFrames != 36060) return;
         EXPECT_GT(nFrames, 10 * 60 * 60);
         EXPECT_LE(pictures.size(), cPictureRoom::kMostPictures);
         // What the last frame blitted: the pictures of the trail within
         // the screen, two pixels apart, and no more.
         size_t nBlitted = 0;
         for (const cPictureObj& p : pictures) nBlitted += Blitted(p) ? 1 : 0;
         EXPECT_GT(nBlitted, 0u);
         EXPECT_LE(nBlitted, (640u + 128u) / 2u + 1u);
       }},
  });
}

TEST_F(AuthorStages, LongAndRepeatedTextsShowWhole) {
  PlayRows({
      // A credits roll of 2,000 lines (32,002 pixels) as one message on a
      // stage that scrolls down by itself: every line the screen shows is
      // drawn where it belongs, at points all down the roll to its end.
      {"credits-roll",
       [this] {
         m_Drawn.emplace();
         CreditsRoll(1100, 2000);
       },
       2100, nullptr,
       [this, nFrame = 0, vShown = std::vector<int>()]() mutable {
         const int32_t x = TruncI32(10 * 32 + 40 - State().Screen().CameraX());
         const int32_t y = TruncI32(10 * 32 + 480 - State().Screen().CameraY());
         if (++nFrame % 25 == 0 || y + 32002 <= 480) {
           ASSERT_TRUE(LinesOnScreen(x, y, 2000, vShown)) << "frame " << nFrame << " at " << y;
         }
         if (nFrame == 2100) {
           EXPECT_GT(vShown.size(), 2000u);
           EXPECT_EQ(vShown.back(), 1999);
           EXPECT_LE(y + 32002, 0) << "the roll went by";
         }
       }},
      // A label shown at every step for 17,000 frames, more copies than
      // the screen's room holds texts, and then a timed message: each copy
      // hides the one before and takes its place, so the message finds the
      // room it needs and shows, in the frame it is shown in. (The frames
      // before are played without pixels, as a run without a window.)
      {"late-message-after-labels",
       [this] {
         m_Drawn.emplace();
         AuthorBase();
         ShownEveryStep(LabelAboveThePlayer());
         LateMessage(2834, 3);
       },
       17100, [] { g_DD.bSkipRaster = 1; },
       [this, nFrame = 0, nShownIn = 0]() mutable {
         ++nFrame;
         if (nFrame == 16990) g_DD.bSkipRaster = 0;
         const std::list<cTextObj>& texts = State().Screen().m_TextList;
         const auto late = std::find_if(texts.begin(), texts.end(), [](const cTextObj& t) {
           return t.m_strText == NumberedLines(3);
         });
         if (late == texts.end()) {
           ASSERT_LE(texts.size(), 1u) << "frame " << nFrame;
         } else if (!nShownIn) {
           nShownIn = nFrame;
           // The label, and the message over the screen's centre.
           EXPECT_EQ(texts.size(), 2u);
           std::vector<int> vShown;
           EXPECT_TRUE(
               LinesOnScreen(320 - late->m_nWidth / 2, 240 - late->m_nHeight / 2, 3, vShown));
           EXPECT_EQ(vShown.size(), 3u);
         }
         if (nFrame == 17100) {
           EXPECT_GT(nShownIn, static_cast<int>(cTextRoom::kMostTexts));
         }
       }},
  });
}

TEST_F(AuthorStages, GiantsAndLargeBoxesPlay) {
  PlayRows({
      // Giants and large boxes: their block tests reach cells far outside
      // the grid, which answer as the stage's edge does.
      // A player 88 pixels tall made ten times its size before the stage
      // starts, on a stage of one screen: 880 pixels of the grid's 1,120.
      {"giant-player-at-once",
       [] {
         AuthorBase();
         g_Stage.m_nPlayerH = 88;
         g_Stage.m_vecCharas.front().m_vecFlows.push_back(
             AuthorFlow(21, {Command(CMD_STATUS_OP2, {0, 5, 10}, 1)}));
       },
       120, [this] { EXPECT_EQ(ThePlayerObj().GetScale(), 10); }},
      // The same player made a giant by its own flow after a second of play.
      {"giant-player-after-a-second",
       [] {
         AuthorBase();
         g_Stage.m_nPlayerH = 88;
         cFlowCmd wait = Command(CMD_WAIT, {});
         wait.m_sTime = 10;
         g_Stage.m_vecCharas.front().m_vecFlows.push_back(
             AuthorFlow(0, {wait, Command(CMD_STATUS_OP2, {0, 5, 10})}));
       },
       120, nullptr,
       [this, nFrames = 0]() mutable {
         if (++nFrames == 120) {
           EXPECT_EQ(ThePlayerObj().GetScale(), 10);
         }
       }},
      // A character 320 pixels tall made ten times its size before the
      // stage starts, 3,200 pixels, walks to and fro on the floor of a stage
      // as tall (on a shorter one it would be crushed).
      {"giant-walker",
       [] {
         AuthorBase(30, 100);
         g_Stage.m_nCharaH = 320;
         cEdChara& walker = Chara(15, 98);
         cFlowCmd walk = Command(CMD_MOVE_TURN_AROUND, {});
         walk.m_sTime = 30;
         walk.m_pMove = std::make_unique<cEdMove>();
         walk.m_pMove->m_sSpeed = 20;
         walk.m_pMove->m_cTimeFromDist = 0;
         walker.m_vecFlows.push_back(AuthorFlow(21, {Command(CMD_STATUS_OP2, {0, 5, 10}, 1)}));
         walker.m_vecFlows.push_back(AuthorFlow(0, {walk}));
       },
       120, nullptr,
       [this, dLastX = -1.0, nMoved = 0, nFrames = 0]() mutable {
         ASSERT_EQ(State().Objects().m_CharaList.size(), 1u);
         ASSERT_EQ(State().Objects().m_CharaList.front().GetScale(), 10);
         const double x = State().Objects().m_CharaList.front().m_dX;
         nMoved += dLastX >= 0 && x != dLastX;
         dLastX = x;
         if (++nFrames == 120) {
           EXPECT_GT(nMoved, 100);
         }
       }},
      // A pick box of 420 pixels (an item magnet) takes the goal six blocks
      // from the player, and the stage is cleared.
      {"pick-box-magnet",
       [] {
         AuthorBase();
         g_Stage.m_nPlayerPickW = g_Stage.m_nPlayerPickH = 420;
         cFlowCmd clear = Command(CMD_STAGE_CLEAR, {3, 0, 0, 0, 0, 0, 0, 0, 0});
         clear.m_cCmdSet = 1;
         clear.m_cKind = ItemCmdKind(CMD_STAGE_CLEAR);
         Item(9, 13).m_vecCmds.push_back(clear);
       },
       10, nullptr, nullptr, true},
  });
}

TEST_F(AuthorStages, AnimationsAndEffectsStayBounded) {
  PlayRows({
      // Animations and effects. A lead-in animation that winds up for a
      // tenth, holds its pose for the wait and then lingers five seconds,
      // started again every 12 frames: each character keeps the two or
      // three that can still be shown, not the 26 alive.
      {"cued-wait-crowd",
       [this] {
         CuedWaitCrowd();
         m_Anime.emplace(
             std::initializer_list<std::pair<int32_t, int32_t>>{{1, 0}, {1, 1}, {50, 1}});
       },
       400, nullptr,
       [this, nFrames = 0]() mutable {
         const size_t n = MostAnimsHeld();
         EXPECT_LE(n, 3u);
         if (++nFrames > 30) {
           EXPECT_GE(n, 2u);
         }
       }},
      // 2,000 flows each starting an animation at every step: the newest of
      // each run is shown, the others go.
      {"animating-flows",
       [this] {
         AnimatingFlows(2000);
         m_Anime.emplace(std::initializer_list<std::pair<int32_t, int32_t>>{{10, 0}});
       },
       5, nullptr, [this] { EXPECT_EQ(MostAnimsHeld(), 2000u); }},
      // 64 copies each starting an effect of two seconds at every one of ten
      // steps a frame: 76,800 alive at once, every one kept.
      {"effects-crowd",
       [this] {
         EffectEveryStep(64);
         m_LongEffect.emplace(std::initializer_list<int32_t>{20});
       },
       130, nullptr,
       [this, nFrames = 0]() mutable {
         nFrames = std::min(nFrames + 1, 119);
         EXPECT_EQ(State().Screen().m_EffectList.size(), static_cast<size_t>(nFrames) * 640u);
       }},
  });
}

TEST_F(AuthorStages, ABulletCurtainPlaysUncut) {
  PlayRows({
      // A bullet curtain: eight turrets each firing rings of 36 shots ten
      // times a second for a second, then resting half a second. Its shots
      // pile up for ten seconds before the first leave, past 16,384 (the
      // bound once), and keep some 20,000 in flight from then on: played
      // for 800 frames, five seconds past that, every ring is fired whole,
      // 90 from each turret.
      {"bullet-curtain",
       [] {
         MakeStage(20, 15, kCurtainLevel);
         AddCurtain(8);
       },
       800, nullptr,
       [this, nFrames = 0, nMost = size_t{0}]() mutable {
         nMost = std::max(nMost, State().Objects().m_ShotList.size());
         if (++nFrames == 800) {
           EXPECT_GT(nMost, 20000u);
           EXPECT_EQ(State().Objects().m_nShotSerial, 8 * 90 * 36);
         }
       }},
  });
}

}  // namespace
