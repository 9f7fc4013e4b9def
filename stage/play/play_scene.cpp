// The play scene's life: construction, the first frame's set-up, the fades
// and the hand-over to the next scene, lives and the pause key.
#include "stage/play/play_scene.h"

#include "base/logs.h"
#include "base/program_state.h"
#include "base/window_requests.h"
#include "files/key_log.h"
#include "files/play_data.h"
#include "files/stage_data.h"
#include "input/input.h"
#include "platform/input/keyboard.h"
#include "scenes/menu_cursor.h"
#include "scenes/menu_surfaces.h"
#include "scenes/ranking.h"
#include "scenes/scene_manager.h"
#include "scenes/stage_start.h"
#include "sound/system_sounds.h"
#include "stage/commands/flow_engine_link.h"
#include "stage/draw/message_release.h"
#include "stage/objects/object_removal.h"
#include "stage/objects/play_state.h"
#include "stage/objects/stage_surfaces.h"

namespace {

// A replay plays on the play record its file gives for its run's start; a
// file too old to hold one plays on the record in memory, started afresh as
// any play is.
bool PlaysOnItsStartRecord(bool bReplay) { return bReplay && !g_KeyLog.m_bNoPlayRecord; }

}  // namespace

cPlayScene::cPlayScene() : m_State(g_Stage, FlowEngineLink()) {
  m_State.SetHost(this);
  const PHASEPROC table[PHASE_COUNT] = {&cPlayScene::CallFadeIn,      &cPlayScene::PhaseReady,
                                        &cPlayScene::PhasePlay,       &cPlayScene::PhasePause,
                                        &cPlayScene::PhaseStageEnd,   &cPlayScene::PhaseContinue,
                                        &cPlayScene::PhaseWaitButton, &cPlayScene::CallFadeOut};
  for (int i = 0; i < PHASE_COUNT; ++i) m_PhaseProc[i] = table[i];
  m_nPhase = -1;
  // So that the first set-up starts the stage's music.
  g_PlayData.m_nBgm = 0;
}

cPlayScene::~cPlayScene() {
  // The warnings the play counted are written as it ends.
  FlushReportRepeats();
  ReleasePictures(m_State);
  ReleaseMessageSurfaces(m_State);
  ReleasePlayBitmaps();
  ReleaseMenuSurfaces();
  // The objects of the stage go with the scene that played them.
  ClearObjects(m_State);
  m_State.Objects().m_Players.clear();
}

// The play scene reads raw input: no menu filters.
int cPlayScene::Run() { return RunPhases(false); }

void cPlayScene::EndStage() {
  StageEnd();
  m_nPhase = PLAYPHASE_STAGEEND;
}

bool cPlayScene::IsReplay() const { return g_SceneManager.m_nGameMode == GAMEMODE_REPLAY; }

int cPlayScene::TakeLife() {
  if (bCommandLineStage) return 1;
  if (g_PlayData.m_nLives == kUnlimitedLives) return 1;
  if (g_PlayData.m_nLives <= 0) return 0;
  --g_PlayData.m_nLives;
  return 1;
}

int cPlayScene::CheckPauseKey() {
  if (!plat::IsKeyDown(plat::VK_SPACE)) return 0;
  PlaySE(SE_MENU_OPEN);
  m_nPausedPhase = m_nPhase;
  m_nPausedSubStep = m_nSubStep;
  return 1;
}

void cPlayScene::ResetPlayCounters() {
  cPlayData& play = g_PlayData;
  // A replay plays on the play record its run began with, as its file gives
  // it, from the first run on as every later run does: the lives, the start
  // place and the part the player had then, whatever started the replay.
  if (!PlaysOnItsStartRecord(IsReplay())) {
    if (!IsReplay() && play.m_bSuffix) play.m_vVars.At(play.m_nSuffix1) = play.m_nSuffix2;
    play.m_nLives = play.m_nLifeCount;
    play.m_bStartOverride = 0;
    if (bCommandLineStage) play.m_nPartNo = 1;
  }
  play.m_nStageScore = 0;
  play.m_nTotalScore = 0;
  play.m_nTimeSum = play.m_nPlayTimeSum = play.m_nHPSum = play.m_nSPSum = 0;
  m_State.Screen().m_ScrollX.m_dPos = m_State.Screen().m_ScrollY.m_dPos = 0;
  m_nSubStep = 0;
  m_State.Clock().m_nPhaseFrames = m_State.Clock().m_nWordFrames = 0;
  m_State.Wait().m_bHoldButton = 0;
  m_State.Clock().m_nTime = 0;
  m_State.End().m_bRankEntered = 0;
  m_State.Screen().m_TextList.clear();
  if (!IsReplay()) {
    g_KeyLog.Reset();
    g_KeyLogPrev.Reset();
  }
  if (g_SceneManager.m_nModeFlag)
    LoadRanking(g_Ranking, g_SceneManager.m_nSubMode, play.m_strStageBase, play.m_bSuffix,
                play.m_nSuffix1, play.m_nSuffix2);
}

int cPlayScene::Init() {
  m_State.End().m_RankPos.assign(kRankTables, 0);
  m_State.End().m_RankValue.assign(kRankTables, 0);
  const bool bFromPlay = g_SceneManager.m_nPrevScene == SCENE_PLAY;
  if (!bFromPlay) {
    // Without them nothing is set up to play: the scene gives up, and its
    // phases never run.
    if (!LoadPlayBitmaps()) {
      FailedBitmapClose();
      return 0;
    }
    BuildShotSheets();
    LoadCharaBitmaps();
    LoadSwordImages();
    LoadEffectImages();
    ResetPlayCounters();
    // The life a replay's run took is in its record already.
    if (!PlaysOnItsStartRecord(IsReplay())) TakeLife();
  } else if (!LoadBackgroundBitmaps()) {
    FailedBitmapClose();
  }
  SetStage(bFromPlay ? 1 : 0, 1);
  g_Cursor.Reset();
  m_nSubStep = 0;
  return 1;
}

int cPlayScene::FadeIn() {
  Probe("FadeIn");
  Draw(0, 1, 0, 1);
  if (FadeStep(0)) m_nPhase = PLAYPHASE_READY;
  return 1;
}

int cPlayScene::FadeOut() {
  Probe("FadeOut");
  if (!FadeStep(1)) return 1;
  FillBackBuffer(16);
  const bool bFree = g_SceneManager.m_nGameMode == GAMEMODE_FREE;
  if ((!bFree || g_PlayData.m_bChain) && !bCommandLineStage) {
    g_SceneManager.m_nFrameRate = 60;
    FinishSceneFadeOut(SCENE_PLAY);
    m_nPhase = -1;
    return 1;
  }
  // Free play without a chain, and a file named at start: the same file
  // again.
  g_PlayData.m_bChain = 0;
  const std::string strFile = m_State.Stage().m_strPath;
  if (!StartStageFile(strFile, 0)) CloseAfterRefusedStart("cannot play " + strFile + " again");
  g_SceneManager.m_nFrameRate = 60;
  FinishSceneFadeOut(SCENE_PLAY);
  m_nPhase = -1;
  return 1;
}
