// Building, deleting and polling for the scenes.
#include "scenes/scene_manager.h"

#include <new>

#include "base/frame_limit.h"
#include "base/key_script.h"
#include "base/logs.h"
#include "base/out_of_memory.h"
#include "base/program_state.h"
#include "base/window_requests.h"
#include "draw/draw_context.h"
#include "draw/fades.h"
#include "files/system_data.h"

// The one manager the scene functions below read and write; its destructor deletes whatever scenes
// are still built.
cSceneManager g_SceneManager;

namespace {

// Until the program installs its scenes, no scene is built.
cScene* BuildNoScene(int) { return nullptr; }

// BuildScene calls through this for every id, and SetSceneFactory replaces it.
SCENEFACTORY g_pfnSceneFactory = BuildNoScene;

}  // namespace

void SetSceneFactory(SCENEFACTORY pfnFactory) {
  // A null factory falls back to BuildNoScene, so BuildScene never calls through a null pointer.
  g_pfnSceneFactory = pfnFactory ? pfnFactory : BuildNoScene;
}

cScene* BuildScene(int nSceneId) { return g_pfnSceneFactory(nSceneId); }

// The average is refreshed only when the ring wraps. Sixteen times of 16 ms sum to 256, and 256 >>
// 4 gives 16. Between wraps dwAverage keeps the last full ring's value.
void cFrameStats::AddFrameTime(uint32_t dwMs) {
  dwRing[nPos] = dwMs;
  if (++nPos >= 16) {
    nPos = 0;
    uint32_t dwSum = 0;
    for (uint32_t dw : dwRing) dwSum += dw;
    dwAverage = dwSum >> 4;
  }
}

// Hands back the slot itself so callers can delete or fill it. Any id outside the five named
// cases, out-of-range ones included, maps to the options slot, which is why GetScene checks the
// range first.
cScene*& cSceneManager::SceneSlot(int nSceneId) {
  switch (nSceneId) {
    case SCENE_TITLE:
      return m_pTitle;
    case SCENE_WORLDMAP:
      return m_pWorldMap;
    case SCENE_MAPMENU:
      return m_pMapMenu;
    case SCENE_STAGESELECT:
      return m_pStageSelect;
    case SCENE_PLAY:
      return m_pPlay;
    default:
      return m_pOption;
  }
}

cScene* cSceneManager::GetScene(int nSceneId) const {
  if (nSceneId < 0 || nSceneId >= SCENE_COUNT) return nullptr;
  return const_cast<cSceneManager*>(this)->SceneSlot(nSceneId);
}

// Deleting a null slot does nothing, so this may be called for a scene that was never built.
void cSceneManager::DeleteScene(int nSceneId) {
  cScene*& pScene = SceneSlot(nSceneId);
  delete pScene;
  pScene = nullptr;
}

void cSceneManager::ChangeScene(int nSceneId) {
  static const int kDeleteOrder[SCENE_COUNT] = {SCENE_TITLE,       SCENE_MAPMENU, SCENE_WORLDMAP,
                                                SCENE_STAGESELECT, SCENE_PLAY,    SCENE_OPTION};
  for (int nId : kDeleteOrder) {
    // Every other built scene is deleted in this fixed order before the wanted one is built, so
    // after the loop no slot but this id's holds a scene.
    if (nId != nSceneId && SceneSlot(nId)) DeleteScene(nId);
  }
  // Leaving for another id clears the failure mark, so a scene whose construction threw is tried
  // again on a later return to it.
  if (nSceneId != m_nFailedScene) m_nFailedScene = -1;
  if (nSceneId < 0 || nSceneId >= SCENE_COUNT || SceneSlot(nSceneId)) return;
  if (nSceneId == m_nFailedScene) return;
  cScene* pScene = nullptr;
  try {
    // A factory that returns null leaves the slot empty, and the next call tries again.
    pScene = BuildScene(nSceneId);
  } catch (const std::bad_alloc& e) {
    // The place stays empty; the next frame tries again until the close lands.
    OutOfMemoryClose(OutOfMemoryWhile("building a scene", e));
    return;
  } catch (const char*) {
    // The id is remembered before the text is thrown on, so later calls with the same id return
    // early instead of throwing again.
    m_nFailedScene = nSceneId;
    throw;
  }
  SceneSlot(nSceneId) = pScene;
}

void cSceneManager::DeleteAllScenes() {
  static const int kDeleteOrder[SCENE_COUNT] = {SCENE_TITLE,       SCENE_WORLDMAP, SCENE_MAPMENU,
                                                SCENE_STAGESELECT, SCENE_OPTION,   SCENE_PLAY};
  // Each of the six slots is deleted and nulled, whether or not it was built.
  for (int nId : kDeleteOrder) DeleteScene(nId);
}

void cSceneManager::PollInput(cSafeVector<cInput>& inputs) {
  // A scripted run's keys change as the frame they are due in polls.
  ApplyKeyScript(GetFramesRun());
  // Only the first entry of inputs is polled. It reads the key configuration when that is on, and
  // fixed keys otherwise.
  cInput& player1 = inputs.At(0);
  if (g_KeyConfig.bUseConfig)
    player1.PollConfigured(1, 60);
  else
    player1.PollFixed(0, 3, 60);
}

// A fade whose speed does not move it on would never end: it ends at once.
bool SceneFadeInStep() {
  const int32_t nStep = g_SceneManager.m_nFadeStep;
  return DDFadeIn(g_DD.DisplayPalette, 0, 255, 0, 0, 0, nStep, g_DD.ProgramPalette,
                  nStep <= 0 ? 1 : 0) != 0;
}

// Works like SceneFadeInStep toward black, with the same handling of a step that is zero or less.
bool SceneFadeOutStep() {
  const int32_t nStep = g_SceneManager.m_nFadeStep;
  return DDFadeOut(g_DD.DisplayPalette, 0, 255, 0, 0, 0, nStep, g_DD.ProgramPalette,
                   nStep <= 0 ? 1 : 0) != 0;
}

void FinishSceneFadeOut(int nOwnSceneId) {
  // The current id becomes whatever the leaving scene put in m_nNextScene, and the previous id
  // records the scene that faded out.
  g_SceneManager.m_nPrevScene = nOwnSceneId;
  g_SceneManager.m_nCurrentScene = g_SceneManager.m_nNextScene;
}

void RequestSceneMusic(int nTrack) {
  const int32_t nMusic = g_SystemData.m_vSceneBgm.At(nTrack);
  // A zero music number never counts as already playing. If tracks 0 and 1 both hold music 5,
  // going from the title to the world map asks for nothing new.
  if (nMusic != 0 && nMusic == g_SceneManager.m_nMusicNo) return;
  g_SceneManager.m_nMusicNo = nMusic;
  // The request names the track, while m_nMusicNo keeps that track's music number for the next
  // comparison.
  RequestMusic(nTrack, 0, 0);
}
