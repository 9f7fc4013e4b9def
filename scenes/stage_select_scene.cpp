// The stage select: the list of stages to start.
#include "scenes/stage_select_scene.h"

#include <algorithm>
#include <cstdio>

#include "base/logs.h"
#include "base/number_text.h"
#include "base/paths.h"
#include "base/text_helpers.h"
#include "base/window_requests.h"
#include "draw/blit.h"
#include "draw/draw_context.h"
#include "draw/font_tables.h"
#include "files/play_data.h"
#include "files/stage_data.h"
#include "files/stage_load.h"
#include "files/system_data.h"
#include "input/input.h"
#include "scenes/colour_cycle.h"
#include "scenes/menu_cursor.h"
#include "scenes/menu_surfaces.h"
#include "scenes/ranking.h"
#include "scenes/scene_manager.h"
#include "sound/system_sounds.h"

namespace {

// Init loads the pictures from this list, and the destructor releases them from the same list.
constexpr int kPictures[] = {MENUBMP_ACCESSORY, MENUBMP_WINDOW};
// Rows start at y 160, 32 pixels apart, with ten shown at a time. The cursor list and DrawScreen
// both use these values.
constexpr int kRowsY = 160;
constexpr int kRowPitch = 32;
constexpr int kRowsShown = 10;
// The lives given when the challenge has unlimited lives.
constexpr int32_t kUnlimited = 999999;

// This is the challenge play mode's ranking flag, and it decides whether the ranking list and its
// switches are offered.
int32_t ChallengeRanking() { return g_SystemData.m_vModeRanking.At(PLAYMODE_CHALLENGE).m_bRanking; }

}  // namespace

cStageSelectScene::cStageSelectScene() {
  // Phase 0 fades in, 1 chooses a stage and 2 fades out. FadeIn moves to phase 1, and SelectStage
  // moves to phase 2.
  const PHASEPROC table[PHASE_COUNT] = {&cStageSelectScene::CallFadeIn,
                                        &cStageSelectScene::SelectStage,
                                        &cStageSelectScene::CallFadeOut};
  for (int i = 0; i < PHASE_COUNT; ++i) m_PhaseProc[i] = table[i];
  m_nPhase = -1;
}

cStageSelectScene::~cStageSelectScene() {
  ReleaseMenuSurfaces();
  ReleaseMenuPictures(kPictures, static_cast<int>(std::size(kPictures)));
}

int cStageSelectScene::Run() { return RunPhases(true, 15); }

std::string cStageSelectScene::StageFileName(int n) {
  char szNumber[16];
  // Stage numbers are 1-based and padded to two digits, so stage 3 gives the challenge prefix,
  // then 03-1. and the stage extension.
  std::snprintf(szNumber, sizeof szNumber, "%02d", n);
  return std::string(g_Paths[PATH_CHALLENGE_PREFIX]) + szNumber + "-1." + g_Exts[EXT_STAGE];
}

void cStageSelectScene::CountStages() {
  // When the system data opens every stage, the list covers all challenge stages. Otherwise it
  // covers only those the play record has opened.
  m_nStageCount = g_SystemData.m_bChallengeAllOpen ? g_SystemData.m_nChallengeStages
                                                   : g_PlayData.m_nChallengeOpen;
  // A list longer than the challenge's stages shows the stages it has.
  m_nStageCount = std::clamp(
      m_nStageCount, 0, g_SystemData.m_nChallengeStages < 0 ? 0 : g_SystemData.m_nChallengeStages);
  // The rows shown are the stages left below the scroll, at most ten: 13 stages scrolled by 5 show
  // 8. A scroll past the count gives a negative number, and no row is drawn.
  m_nVisible = m_nStageCount - m_nScroll < kRowsShown ? m_nStageCount - m_nScroll : kRowsShown;
}

void cStageSelectScene::SetStageFile(int n) {
  g_PlayData.SetCurStage(StageFileName(n), 0, 0, 0);
  // Rankings are loaded for the stage only when the manager's mode flag is set.
  if (g_SceneManager.m_nModeFlag)
    LoadRanking(g_Ranking, g_SceneManager.m_nSubMode, g_PlayData.m_strStageBase, 0, 0, 0);
}

int cStageSelectScene::Init() {
  RequestSceneMusic(2);
  LoadMenuPictures(kPictures, static_cast<int>(std::size(kPictures)));
  g_Cursor.Reset();
  // The row and scroll kept from the last visit are restored. Rows are 0-based, so row 0 selects
  // stage 1.
  g_Cursor.Current().nRow = g_SceneManager.m_nSelectRow;
  m_nScroll = g_SceneManager.m_nSelectScroll;
  // The stage and its ranking are set before the screen is first composed, since DrawScreen draws
  // the ranking list.
  SetStageFile(g_Cursor.Current().nRow + 1);
  CreateScreenSurface();
  m_nSubStep = 0;
  return 1;
}

void cStageSelectScene::CreateScreenSurface() {
  // Any earlier screen surface is released first, so a rebuild never holds two.
  ReleaseMenuSurfaces();
  m_pScreenSD = CreateMenuSurface(640, 480, 0);
  DrawScreen();
}

void cStageSelectScene::DrawScreen() {
  // Without a screen surface nothing is composed.
  if (!m_pScreenSD) return;
  DDSURFACEDATA* pSD = m_pScreenSD;
  Font& font16 = g_Font[1];
  Font& font32 = g_Font[2];
  DDFillSurface(pSD, 16);
  font32.DrawFrame(pSD, 1, 1, 638, 478);
  const std::string& strHeading = g_SystemData.m_vTitleMenu.At(GAMEMODE_CHALLENGE).m_strLabel;
  // The heading is centred for the 32-pixel font: half a character is 16, so a 5-character heading
  // starts at 320 - 80 = 240.
  DDFontPrintf(&font32, pSD, 320 - 16 * CountChars(strHeading.c_str()), 32, "%s",
               strHeading.c_str());
  const int32_t nTotal = g_PlayData.m_nBestTotal;
  const std::string& strTotal = g_SystemData.m_vTexts.At(4);
  // The best total shows only when it is positive. The 16-pixel font centres at 8 pixels per
  // character, counting the number's digits.
  if (g_SystemData.m_bSelectShowTotal && nTotal > 0)
    DDFontPrintf(&font16, pSD, 320 - 8 * (CountChars(strTotal.c_str()) + GetDigitNum(nTotal)), 88,
                 "%s%d", strTotal.c_str(), nTotal);
  const bool bRanking = ChallengeRanking() && g_PlayData.m_bMapRanking;
  // The high-score heading is left out while the ranking list takes its place.
  if (!bRanking && g_SystemData.m_bSelectShowHiScore)
    DDFontPrintf(&font32, pSD, 32, 128, "         %s", g_SystemData.m_vTexts.At(3).c_str());
  CountStages();
  const std::string& strStage = g_SystemData.m_vTexts.At(0);
  const int nLabel = CountChars(strStage.c_str());
  // Each row is drawn at y = 160 + 32 i and labelled with its 1-based stage number.
  for (int i = 0; i < m_nVisible; ++i) {
    const int nStage = m_nScroll + i;
    const int y = kRowsY + kRowPitch * i;
    DDFontPrintf(&font32, pSD, 64, y, "%s%d", strStage.c_str(), nStage + 1);
    // A list shorter than the stages (an old challenge file) has no marks
    // for the rest.
    if (nStage < 0 || nStage >= static_cast<int>(g_PlayData.m_vChallenge.size())) continue;
    const cChallengeRecord& record = g_PlayData.m_vChallenge[nStage];
    // The cleared mark sits four characters past the label, and the best score 192 pixels past it.
    if (record.m_bCleared) DrawAccessory(pSD, 32 * (nLabel + 4), y, 32, 96, 0);
    if (g_SystemData.m_bSelectShowHiScore)
      DDFontPrintf(&font32, pSD, 32 * nLabel + 192, y, "%d", record.m_nBest);
  }
  // A genre a damaged challenge file names past the tables shows none.
  const int nGenre = g_PlayData.m_nRankGenre;
  // The list is drawn only for a genre index inside the ranking tables.
  if (bRanking && nGenre >= 0 && nGenre < static_cast<int>(g_Ranking.m_vTables.size()))
    g_Ranking.DrawList(pSD, 292, 108, nGenre, -1);
}

void cStageSelectScene::Draw() {
  if (m_pScreenSD) {
    // A surface restored blank after a loss is composed again and its flag cleared, so this
    // happens once for each loss.
    if (m_pScreenSD->bLost) {
      DrawScreen();
      m_pScreenSD->bLost = 0;
    }
    DDBlt(&BackBuffer, 0, 0, 640, 480, m_pScreenSD, 0, 0, 0);
  }
  // The palette cycles every frame, whether or not the screen surface exists.
  CyclePalette();
}

int cStageSelectScene::FadeIn() {
  // In an indexed colour mode the screen is composed again on each fade step.
  if (IsIndexedColourMode()) DrawScreen();
  Draw();
  // Selection starts on the step that completes the fade.
  if (SceneFadeInStep()) m_nPhase = 1;
  return 1;
}

int cStageSelectScene::FadeOut() {
  // Nothing else happens until the fade to black completes.
  if (!SceneFadeOutStep()) return 1;
  // The next scene starts from a screen of palette colour 16.
  DDFillSurface(&BackBuffer, 16);
  g_Cursor.Reset();
  // Hands over to m_nNextScene, which SelectStage set before moving to phase 2.
  FinishSceneFadeOut(SCENE_STAGESELECT);
  return 1;
}

int cStageSelectScene::SelectStage() {
  const cInput& input = g_Input.At(0);
  // The stages are counted every frame because the cursor move below needs the current scroll and
  // stage count.
  CountStages();
  g_Cursor.MoveList(input, 1, m_nScroll, kRowsY, kRowPitch, 32, m_nVisible, m_nStageCount, 1);
  PlayCursorSound(input, 3, SE_CURSOR);
  const int nRow = g_Cursor.Current().nRow;
  // Any direction pressed loads the row's stage file and ranking and redraws the screen, whether
  // or not the row changed.
  if (input.m_wDir & (DIR_LEFT | DIR_RIGHT | DIR_UP | DIR_DOWN)) {
    SetStageFile(nRow + 1);
    DrawScreen();
  }
  if (input.m_wButton & 1) {
    // No stage to start in an empty list.
    if (m_nStageCount <= 0) {
      PlaySE(SE_REFUSE);
      return 1;
    }
    const std::string strFile = StageFileName(nRow + 1);
    // The stage is loaded before anything is committed, so on failure the scene stays in
    // selection.
    if (!LoadPlayStage(strFile, 1, &g_StageCopy)) {
      PlaySE(SE_REFUSE);
      ErrorBoxF("ステージファイル %s が読み込めません！", strFile.c_str());
      return 1;
    }
    PlaySE(SE_CONFIRM);
    // The path the loader stored is preferred, and an empty one falls back to the built name.
    g_PlayData.SetCurStage(g_Stage.m_strPath.empty() ? strFile : g_Stage.m_strPath, 0, 0, 0);
    g_PlayData.m_nPartNo = 1;
    g_PlayData.m_nStageNo = nRow + 1;
    if (g_SystemData.m_vUnlimitedLives.At(PLAYMODE_CHALLENGE) != 0) {
      // With unlimited lives both counts are set to 999999. Otherwise the count is the start lives
      // and the shown lives are one fewer, so 3 start lives show 2.
      g_PlayData.m_nLifeCount = g_PlayData.m_nLives = kUnlimited;
    } else {
      g_PlayData.m_nLifeCount = g_SystemData.m_vStartLives.At(PLAYMODE_CHALLENGE);
      g_PlayData.m_nLives = g_PlayData.m_nLifeCount - 1;
    }
    g_PlayData.m_bChain = 1;
    // The row and scroll are kept in the manager so the next visit opens on this stage.
    g_SceneManager.m_nSelectRow = nRow;
    g_SceneManager.m_nSelectScroll = m_nScroll;
    g_SceneManager.m_nNextScene = SCENE_PLAY;
    g_SceneManager.m_nPrevScene = SCENE_STAGESELECT;
    m_nPhase = 2;
    return 1;
  }
  // Cancel returns to the title through the fade-out.
  if (input.m_wButton & 2) {
    PlaySE(SE_CANCEL);
    g_SceneManager.m_nNextScene = SCENE_TITLE;
    g_SceneManager.m_nPrevScene = SCENE_STAGESELECT;
    m_nPhase = 2;
    return 1;
  }
  if (input.m_wButton & 4) {
    // The ranking view toggles only when the challenge has rankings; otherwise the flag is forced
    // off.
    if (ChallengeRanking()) {
      PlaySE(SE_RANKING_SWITCH);
      g_PlayData.m_bMapRanking = !g_PlayData.m_bMapRanking;
      DrawScreen();
    } else {
      g_PlayData.m_bMapRanking = 0;
    }
  } else if ((input.m_wButton & 8) && ChallengeRanking()) {
    // The selection steps only when at least two entries are enabled, but the screen is redrawn
    // either way.
    if (g_SystemData.CountEnabledEntries(g_SceneManager.m_nSubMode) >= 2) {
      PlaySE(SE_RANKING_SWITCH);
      g_PlayData.StepSelection(g_SceneManager.m_nSubMode, 1);
    }
    DrawScreen();
  }
  Draw();
  const CURSORDATA& cursor = g_Cursor.Current();
  // The cursor is drawn after the screen so that it sits on top.
  DrawAccessory(&BackBuffer, cursor.nX, cursor.nY, 32, 0, 0);
  return 1;
}
