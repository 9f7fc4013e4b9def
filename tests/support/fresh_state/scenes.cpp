// Scenes: the scene manager and the scenes it holds, the menu cursor, the
// ranking, the surfaces of the menus, messages and play, and the world
// map's view.
#include "draw/surfaces.h"
#include "scenes/menu_cursor.h"
#include "scenes/menu_surfaces.h"
#include "scenes/message_surfaces.h"
#include "scenes/play_surfaces.h"
#include "scenes/ranking.h"
#include "scenes/scene_manager.h"
#include "scenes/world_map_scene.h"
#include "support/between_tests.h"

namespace {

void FreshSceneManager() {
  g_SceneManager.DeleteAllScenes();
  const cSceneManager fresh;
  g_SceneManager.m_nCurrentScene = fresh.m_nCurrentScene;
  g_SceneManager.m_nNextScene = fresh.m_nNextScene;
  g_SceneManager.m_nPrevScene = fresh.m_nPrevScene;
  g_SceneManager.m_nGameMode = fresh.m_nGameMode;
  g_SceneManager.m_nSubMode = fresh.m_nSubMode;
  g_SceneManager.m_nSelectRow = fresh.m_nSelectRow;
  g_SceneManager.m_nSelectScroll = fresh.m_nSelectScroll;
  g_SceneManager.m_nModeFlag = fresh.m_nModeFlag;
  g_SceneManager.m_nFrameRate = fresh.m_nFrameRate;
  g_SceneManager.m_nFadeStep = fresh.m_nFadeStep;
  g_SceneManager.m_nMusicNo = fresh.m_nMusicNo;
  g_SceneManager.m_FrameStats = fresh.m_FrameStats;
  g_SceneManager.m_ColourCycle = fresh.m_ColourCycle;
  SetSceneFactory(nullptr);
}

// Released before the drawing library below them lets go of everything.
template <class SURFACES, class IMAGES>
void ReleaseAndEmpty(SURFACES& surfaces, IMAGES& images) {
  for (DDSURFACEDATA& sd : surfaces) DDReleaseSurface(&sd);
  surfaces.clear();
  images.clear();
}

void FreshScenes() {
  FreshSceneManager();
  g_Cursor.Reset();
  g_Ranking = cRanking();
  ReleaseAndEmpty(g_MenuSurfaces, g_MenuImages);
  ReleaseAndEmpty(Off_Msg, g_MsgImages);
  ReleaseAndEmpty(g_CharaBmpSurfaces, g_CharaBmpImages);
  ReleaseAndEmpty(g_SwordSurfaces, g_SwordImages);
  ReleaseAndEmpty(g_EffectSurfaces, g_EffectImages);
  ReleaseAndEmpty(g_PictureSurfaces, g_PictureImages);
  ForgetWorldMapView();
}

const cFreshStateStep kFreshScenes(7, &FreshScenes);

}  // namespace
