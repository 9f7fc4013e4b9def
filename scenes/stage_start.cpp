/*
 * Sets up the shared play record and the scene manager's modes for starting play from a file or
 * for a new story. StartStageFile loads either a replay or a stage. At start-up,
 * PlayStageFileAtOnce then sends the manager straight to play. When a later start is refused,
 * CloseAfterRefusedStart closes the program. StartNewStory instead places a fresh record on the
 * world map.
 */
#include "scenes/stage_start.h"

#include "base/logs.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "files/key_log.h"
#include "files/play_data.h"
#include "files/replay_requests.h"
#include "files/stage_data.h"
#include "files/stage_load.h"
#include "files/system_data.h"
#include "files/world_map.h"
#include "platform/msg/messages.h"
#include "scenes/scene.h"
#include "scenes/scene_manager.h"

int StartStageFile(const std::string& strPath, int bNewest, const std::atomic<int>* pStartUpClose) {
  // Paths of MAX_PATH characters or more are refused, leaving room for the terminating null.
  if (strPath.size() > MAX_PATH - 1) return 0;
  // The play record is reset before either kind of load.
  g_PlayData.Reset();
  if (IsReplayFileName(strPath)) {
    // Through the stage path a replay's last bytes would read as a damaged
    // stage trailer.
    std::string strReplay = strPath;
    MakeRelativePathStr(strReplay);
    if (!g_KeyLog.LoadReplay(strReplay, g_Stage, g_StageCopy, g_PlayData)) return 0;
    g_Stage.m_strPath = strReplay;
    // Whatever mode chose it, a replay plays back its key log.
    g_SceneManager.m_nGameMode = GAMEMODE_REPLAY;
    g_SceneManager.m_nSubMode = PLAYMODE_REPLAY;
    g_SceneManager.m_nModeFlag = g_SystemData.m_vModeRanking.At(PLAYMODE_REPLAY).m_bRanking;
    return 1;
  }
  if (!LoadPlayStage(strPath, bNewest, &g_StageCopy, pStartUpClose)) return 0;
  g_PlayData.m_nStageNo = 1;
  g_PlayData.m_nPartNo = 1;
  // A stage named on the command line always gets unlimited lives. Otherwise the free mode's rules
  // decide, and the shown lives are one fewer than the count.
  if (bCommandLineStage || g_SystemData.m_vUnlimitedLives.At(PLAYMODE_FREE) != 0) {
    g_PlayData.m_nLifeCount = g_PlayData.m_nLives = kUnlimitedLives;
  } else {
    g_PlayData.m_nLifeCount = g_SystemData.m_vStartLives.At(PLAYMODE_FREE);
    g_PlayData.m_nLives = g_PlayData.m_nLifeCount - 1;
  }
  std::string strStage = strPath;
  MakeRelativePathStr(strStage);
  g_PlayData.SetCurStage(strStage, 0, 0, 0);
  return 1;
}

void CloseAfterRefusedStart(const std::string& strReason) {
  // When the program is already quitting, the fatal close is posted instead of a failed-run close.
  if (plat::IsQuitting())
    PostFatalClose();
  else
    FailedClose(strReason);
}

void PlayStageFileAtOnce() {
  // A replay loaded by StartStageFile keeps its replay modes.
  if (g_SceneManager.m_nGameMode != GAMEMODE_REPLAY) {
    g_SceneManager.m_nGameMode = GAMEMODE_FREE;
    g_SceneManager.m_nSubMode = PLAYMODE_FREE;
  }
  // Rankings are turned on here whatever the mode's own ranking flag says.
  g_SceneManager.m_nModeFlag = 1;
  g_SceneManager.m_nCurrentScene = SCENE_PLAY;
  g_SceneManager.m_nNextScene = SCENE_PLAY;
  g_SceneManager.m_nPrevScene = SCENE_TITLE;
}

void StartNewStory() {
  g_PlayData.Reset();
  // The start cell comes from the world map already held in g_WorldMap.
  g_PlayData.m_nMapX = g_WorldMap.m_nStartX;
  g_PlayData.m_nMapY = g_WorldMap.m_nStartY;
  if (g_SystemData.m_vUnlimitedLives.At(PLAYMODE_STORY) != 0) {
    g_PlayData.m_nLifeCount = g_PlayData.m_nLives = kUnlimitedLives;
  } else {
    g_PlayData.m_nLifeCount = g_SystemData.m_vStartLives.At(PLAYMODE_STORY);
    g_PlayData.m_nLives = g_PlayData.m_nLifeCount - 1;
  }
}
