// The world map: walking between stages and entering one.
#include "scenes/world_map_scene.h"

#include <algorithm>
#include <string>

#include "base/logs.h"
#include "base/number_text.h"
#include "base/text_helpers.h"
#include "base/window_requests.h"
#include "draw/blit.h"
#include "draw/built_in_tables.h"
#include "draw/draw_context.h"
#include "draw/font_tables.h"
#include "files/play_data.h"
#include "files/save_slots.h"
#include "files/stage_data.h"
#include "files/stage_load.h"
#include "files/system_data.h"
#include "files/world_map.h"
#include "input/input.h"
#include "scenes/menu_surfaces.h"
#include "scenes/ranking.h"
#include "scenes/scene_manager.h"
#include "sound/system_sounds.h"

namespace {

// The same list is loaded in Init and released in the destructor, so an entry added here is
// handled both times.
constexpr int kPictures[] = {MENUBMP_MAPBACK, MENUBMP_MAPCHIP, MENUBMP_MAPEVENT, MENUBMP_ACCESSORY,
                             MENUBMP_WINDOW};
// Cells are 32 pixels square, so a view of 20 by 15 cells exactly fills the 640 by 480 map
// surface.
constexpr int kCell = 32;
constexpr int kViewColumns = 20;
constexpr int kViewRows = 15;
// The player icon stands at this cell of the view, drawn at (288, 224).
constexpr int kIconColumn = 9;
constexpr int kIconRow = 7;
constexpr int kIconX = kIconColumn * kCell;
constexpr int kIconY = kIconRow * kCell;
constexpr int kRankingX = 367;
constexpr int kRankingY = 64;
constexpr int kQuestionY = 260;
// A life count of this value is drawn as ∞ and is counted as one digit when the lives box is
// sized.
constexpr int32_t kUnlimited = 999999;

// The view origin the map surface was last rendered for, and the count of
// drawn frames that animates the player icon: program-wide, as they
// outlast the scene.
int32_t g_nRenderedViewX = -1;
int32_t g_nRenderedViewY = -1;
int32_t g_nIconCounter = 0;

// Nonzero when story mode keeps rankings; this gates both the ranking panel and the ranking
// buttons.
int32_t StoryRanking() { return g_SystemData.m_vModeRanking.At(PLAYMODE_STORY).m_bRanking; }

// Text 2 is used as the label in front of the best score.
const std::string& SystemText(int n) { return g_SystemData.m_vTexts.At(n); }

void ShowStageLoadError(const std::string& strFile) {
  ErrorBoxF("ステージファイル %s が読み込めません！", strFile.c_str());
}

}  // namespace

// The phase numbers set elsewhere index this table: 0 fades in, 1 walks, 2 asks about entering a
// stage, 3 fades out. FadeIn moves to 1, Walk to 2 or 3, and EnterStage back to 1 or on to 3.
cWorldMapScene::cWorldMapScene() {
  const PHASEPROC table[PHASE_COUNT] = {&cWorldMapScene::CallFadeIn, &cWorldMapScene::Walk,
                                        &cWorldMapScene::EnterStage, &cWorldMapScene::CallFadeOut};
  for (int i = 0; i < PHASE_COUNT; ++i) m_PhaseProc[i] = table[i];
  m_nPhase = -1;
}

cWorldMapScene::~cWorldMapScene() {
  ReleaseMenuSurfaces();
  ReleaseMenuPictures(kPictures, static_cast<int>(std::size(kPictures)));
}

int cWorldMapScene::Run() { return RunPhases(true, 15); }

// --- queries ------------------------------------------------------------------

const cWorldStage* cWorldMapScene::FindActiveStage(const cWorldPoint* pPoint) {
  // A null point has no entry, which lets callers pass FindPoint's result straight through.
  return pPoint ? pPoint->FindCurrentEntry(g_PlayData) : nullptr;
}

bool cWorldMapScene::IsCleared(const cWorldStage* pStage) {
  if (!pStage) return false;
  // A stage number outside the flags (a damaged map) was never cleared.
  const int32_t n = pStage->m_nStageNo;
  if (n < 0 || n >= static_cast<int32_t>(g_PlayData.m_vCleared.size())) return false;
  return g_PlayData.m_vCleared[n] != 0;
}

bool cWorldMapScene::IsPassable(const cWorldStage* pStage) {
  // A null entry is never passable. A non-null one is passable when it is marked as passable or
  // when it is cleared.
  return pStage && (pStage->m_bPass != 0 || IsCleared(pStage));
}

int32_t cWorldMapScene::GetCellIndex(int32_t x, int32_t y) { return g_WorldMap.GetCellIndex(x, y); }

int32_t cWorldMapScene::GetCursorCellIndex(const CURSORDATA& level) {
  return GetCellIndex(level.nColumn, level.nRow);
}

// Only entries of the stage kind can be entered; other kinds, such as walls, show no stage facts.
bool cWorldMapScene::IsEnterable() const {
  return m_pStage && m_pStage->m_nKind == WORLDSTAGE_STAGE;
}

namespace {

// The terrain kind of a cell, or null for a cell or kind the map does not
// have (a damaged map): such a cell is open ground with no tile.
const cWorldTerrain* TerrainAt(int32_t x, int32_t y) {
  // The bounds check comes first, so GetCellIndex never sees a cell outside the map. Such cells
  // are normal near an edge: with the icon at column 3 the view starts at column -6.
  if (x < 0 || y < 0 || x >= g_WorldMap.m_nWidth || y >= g_WorldMap.m_nHeight) return nullptr;
  const int32_t nIndex = g_WorldMap.GetCellIndex(x, y);
  if (nIndex < 0 || nIndex >= static_cast<int32_t>(g_WorldMap.m_vCells.size())) return nullptr;
  const int32_t nKind = g_WorldMap.m_vCells[nIndex];
  if (nKind < 0 || nKind >= static_cast<int32_t>(g_WorldMap.m_vecTerrain.size())) return nullptr;
  return &g_WorldMap.m_vecTerrain[nKind];
}

}  // namespace

// Refreshes the point and entry under the cursor. It must run after every change to the cursor's
// cell, because IsEnterable, Draw and the phases read only m_pPoint and m_pStage.
void cWorldMapScene::FindCurrent() {
  m_pPoint = g_WorldMap.FindPoint(g_Cursor.Current());
  m_pStage = FindActiveStage(m_pPoint);
}

// --- set-up ---------------------------------------------------------------------

int cWorldMapScene::Init() {
  RequestSceneMusic(1);
  // The background entry takes the map's own picture.
  DDSetSurfaceName(g_ImageTable[MENUBMP_MAPBACK].szFileName, g_WorldMap.m_strPicture.c_str());
  // The background's file name is set just above, before this load, so the load reads the map's
  // picture.
  LoadMenuPictures(kPictures, static_cast<int>(std::size(kPictures)));
  g_Cursor.Reset();
  g_PlayData.CalcTotalScore();
  CURSORDATA& level = g_Cursor.Current();
  level.nColumn = g_PlayData.m_nMapX;
  level.nRow = g_PlayData.m_nMapY;
  level.nX = kIconX;
  level.nY = kIconY;
  // The view origin is placed so the icon's cell lands on view cell (9, 7). For example, map cell
  // (3, 10) gives a view origin of (-6, 3).
  m_nViewX = level.nColumn - kIconColumn;
  m_nViewY = level.nRow - kIconRow;
  // m_nDir indexes the four rows of kFrames, so a stored direction outside 0..3 is clamped.
  m_nDir = std::clamp(g_PlayData.m_nMapDir, 0, 3);
  FindCurrent();
  // Until the first step, an undone move or a left question returns the icon to this starting
  // cell.
  m_Saved = level;
  // This call also makes the map surface, so it has to come before RenderMap.
  CreateRankingSurface();
  if (IsEnterable()) SelectStagePoint();
  // Back from a stage with automatic saving on: the story goes into the
  // slot last saved to.
  if (g_PlayData.m_bAutoSave && g_SceneManager.m_nPrevScene == SCENE_PLAY &&
      g_PlayData.m_nLastSlot >= 0 && g_PlayData.m_nLastSlot < kStorySlotCount)
    g_PlayData.SaveSlot(g_PlayData.m_nLastSlot);
  RenderMap();
  m_nSubStep = 0;
  return 1;
}

void cWorldMapScene::CreateRankingSurface() {
  ReleaseMenuSurfaces();
  // The full-screen map surface is made here. The 272 by 352 ranking panel is drawn at (367, 64),
  // so it reaches the screen's right edge at x 639.
  m_pMapSD = CreateMenuSurface(640, 480, 0);
  m_pRankingSD = CreateMenuSurface(272, 352, 0);
  DrawRanking();
}

void cWorldMapScene::DrawRanking() {
  if (!m_pRankingSD) return;
  DDFillSurface(m_pRankingSD, 16);
  // A genre a damaged save names past the tables shows none.
  const int nGenre = g_PlayData.m_nRankGenre;
  if (nGenre >= 0 && nGenre < static_cast<int>(g_Ranking.m_vTables.size()))
    g_Ranking.DrawList(m_pRankingSD, 0, 0, nGenre, -1);
}

// Makes the entry under the icon the current stage and looks up its best score. When the scene
// manager's mode flag is set, it also loads and redraws that stage's ranking.
void cWorldMapScene::SelectStagePoint() {
  if (!m_pStage) return;
  g_PlayData.SetCurStage(m_pStage->m_strStageFile, m_pStage->m_bSuffix, m_pStage->m_nSuffix1,
                         m_pStage->m_nSuffix2);
  m_nBestScore = g_PlayData.GetStageScore(g_PlayData.m_strStageKey);
  if (g_SceneManager.m_nModeFlag) {
    LoadRanking(g_Ranking, g_SceneManager.m_nSubMode, g_PlayData.m_strStageBase,
                g_PlayData.m_bSuffix, g_PlayData.m_nSuffix1, g_PlayData.m_nSuffix2);
    g_PlayData.StepSelection(g_SceneManager.m_nSubMode, 0);
    DrawRanking();
  }
}

void cWorldMapScene::PrepareStagePlay() {
  g_PlayData.m_Run.pMapEntry = m_pStage;
  const std::string strPath =
      g_Stage.m_strPath.empty() ? m_pStage->m_strStageFile : g_Stage.m_strPath;
  g_PlayData.SetCurStage(strPath, m_pStage->m_bSuffix, m_pStage->m_nSuffix1, m_pStage->m_nSuffix2);
  g_PlayData.m_nStageNo = m_pStage->m_nStageNo;
  g_PlayData.m_nPartNo = 1;
  // A stage cleared on to its next part plays that part, as in the
  // challenge.
  g_PlayData.m_bChain = 1;
  // When lives are kept, the count is either unlimited or one more than the lives now held. For
  // example, 3 lives give a life count of 4. When lives are not kept, the story's starting lives
  // are used.
  if (g_SystemData.m_bStoryKeepLives)
    g_PlayData.m_nLifeCount = g_SystemData.m_vUnlimitedLives.At(PLAYMODE_STORY) != 0
                                  ? kUnlimited
                                  : g_PlayData.m_nLives + 1;
  else
    g_PlayData.m_nLifeCount = g_SystemData.m_vStartLives.At(PLAYMODE_STORY);
}

// --- drawing --------------------------------------------------------------------

void cWorldMapScene::RenderMap() {
  if (!m_pMapSD) return;
  // The view this render was made for is recorded, so later moves re-render only when the view
  // origin changes.
  g_nRenderedViewX = m_nViewX;
  g_nRenderedViewY = m_nViewY;
  DDFillSurface(m_pMapSD, static_cast<uint32_t>(g_WorldMap.m_nBackColour));
  // A negative view origin shifts where the picture is drawn, and a positive one shifts where it
  // is read from. A view x of -6 draws the picture from screen x 192, reading from source x 0. A
  // view x of 4 draws from screen x 0, reading from source x 128.
  if (g_WorldMap.m_bPicture)
    DDBlt(m_pMapSD, kCell * std::max(-m_nViewX, 0), kCell * std::max(-m_nViewY, 0), 640, 480,
          MenuPicture(MENUBMP_MAPBACK), kCell * std::max(m_nViewX, 0),
          kCell * std::max(m_nViewY, 0), 0);
  DDSURFACEDATA* pChips = MenuPicture(MENUBMP_MAPCHIP);
  for (int r = 0; r < kViewRows; ++r)
    for (int c = 0; c < kViewColumns; ++c) {
      const cWorldTerrain* pTerrain = TerrainAt(m_nViewX + c, m_nViewY + r);
      // Cells outside the map, or with an unknown terrain kind, keep the background colour.
      if (!pTerrain) continue;
      const int nTile = pTerrain->m_nTile;
      // The chip sheet is 5 tiles wide, so tile 7 is read from (64, 32).
      DDBlt(m_pMapSD, kCell * c, kCell * r, kCell, kCell, pChips, kCell * (nTile % 5),
            kCell * (nTile / 5), 1);
    }
  DDSURFACEDATA* pIcons = MenuPicture(MENUBMP_MAPEVENT);
  for (const cWorldPoint& point : g_WorldMap.m_vecPoints) {
    // Points outside the view's range are skipped before their entry is looked up.
    if (point.m_nX < m_nViewX || point.m_nX > m_nViewX + kViewColumns || point.m_nY < m_nViewY ||
        point.m_nY > m_nViewY + kViewRows)
      continue;
    const cWorldStage* pStage = FindActiveStage(&point);
    if (!pStage) continue;
    // The icon column is 0 for an uncleared stage and 32 for a cleared one; the row is taken from
    // the entry.
    DDBlt(m_pMapSD, kCell * (point.m_nX - m_nViewX), kCell * (point.m_nY - m_nViewY), kCell, kCell,
          pIcons, IsCleared(pStage) ? kCell : 0, kCell * pStage->m_nIconRow, 1);
  }
}

void cWorldMapScene::DrawPlayerIcon() {
  // Each row, indexed by m_nDir, gives the source of frame 0; frame 1 lies 32 pixels to its right.
  static constexpr int kFrames[4][2] = {{0, 64}, {64, 64}, {64, 96}, {0, 96}};
  // The counter runs from 0 to 79, one step per drawn frame, so each of the two frames shows for
  // 40 draws.
  const int nFrame = g_nIconCounter < 40 ? 0 : 1;
  DrawAccessory(&BackBuffer, kIconX, kIconY, kCell, kFrames[m_nDir][0] + kCell * nFrame,
                kFrames[m_nDir][1]);
  if (++g_nIconCounter >= 80) g_nIconCounter = 0;
}

void cWorldMapScene::Draw(bool bStageInfo) {
  if (m_pMapSD) {
    // A lost surface is re-rendered before it is copied, so the screen never shows its stale
    // contents.
    if (m_pMapSD->bLost) {
      m_pMapSD->bLost = 0;
      RenderMap();
    }
    DDBlt(&BackBuffer, 0, 0, 640, 480, m_pMapSD, 0, 0, 0);
  }
  DrawPlayerIcon();
  Font& font = g_Font[1];
  if (g_SystemData.m_bMapShowLives) {
    const int32_t nLives = g_PlayData.m_nLives;
    const int nDigits = nLives == kUnlimited ? 1 : GetDigitNum(nLives);
    // The box grows leftward from x 605. For example, 12 lives give 2 digits, so x is 573 and the
    // box is 48 wide: the heart icon, then the digits.
    const int x = 605 - 16 * nDigits;
    font.DrawFrame(&BackBuffer, x, 17, 16 * (nDigits + 1), 20);
    DrawAccessory(&BackBuffer, x, 19, 16, 0, 48);
    if (nLives == kUnlimited)
      font.DrawText(&BackBuffer, x + 16, 19, "∞");
    else
      DDFontPrintf(&font, &BackBuffer, x + 16, 19, "%d", nLives);
  }
  // The title, score and ranking show only when asked for and when standing on an enterable stage.
  if (!bStageInfo || !IsEnterable()) return;
  if (StoryRanking() && g_PlayData.m_bMapRanking && m_pRankingSD) {
    if (m_pRankingSD->bLost) {
      m_pRankingSD->bLost = 0;
      DrawRanking();
    }
    DDBlt(&BackBuffer, kRankingX, kRankingY, 272, 352, m_pRankingSD, 0, 0, 0);
  }
  const bool bScore = g_SystemData.m_bMapShowScore && m_nBestScore > 0;
  // With a score line, the title sits at y 184 and the score at 204. Without one, the title alone
  // sits at 204.
  const int y = bScore ? 184 : 204;
  const std::string& strTitle = m_pStage->m_strTitle;
  const int nChars = CountChars(strTitle.c_str());
  if (nChars >= 1) {
    // The text is centred on x 304, taking 16 pixels per character. For example, 5 characters give
    // x 264 and a width of 80.
    const int x = 304 - 8 * nChars;
    font.DrawFrame(&BackBuffer, x, y, 16 * nChars, 16);
    font.DrawText(&BackBuffer, x, y, strTitle.c_str());
  }
  if (bScore) {
    const std::string& strLabel = SystemText(2);
    const int nWidth = 16 * (CountChars(strLabel.c_str()) + GetDigitNum(m_nBestScore));
    const int x = 304 - nWidth / 2;
    font.DrawFrame(&BackBuffer, x, y + 20, nWidth, 16);
    DDFontPrintf(&font, &BackBuffer, x, y + 20, "%s%d", strLabel.c_str(), m_nBestScore);
  }
}

// --- phases ---------------------------------------------------------------------

int cWorldMapScene::FadeIn() {
  if (IsIndexedColourMode()) DrawRanking();
  // The stage facts are hidden while returning from a stage the player gave up.
  Draw(!g_PlayData.m_bReturnPos);
  // The frame ends here until the fade-in step reports that it is done; only then does the phase
  // change.
  if (!SceneFadeInStep()) return 1;
  m_nPhase = 1;
  // On a non-stage cell there is nothing to start or return from.
  if (!IsEnterable()) return 1;
  if (g_PlayData.m_bReturnPos) {
    // Back from a stage the player gave up: off the point again, unless it
    // was cleared after all.
    g_PlayData.m_bReturnPos = 0;
    if (!IsCleared(m_pStage)) {
      CURSORDATA& level = g_Cursor.Current();
      level.nColumn = g_PlayData.m_nReturnX;
      level.nRow = g_PlayData.m_nReturnY;
      m_nViewX = level.nColumn - kIconColumn;
      m_nViewY = level.nRow - kIconRow;
      FindCurrent();
      RenderMap();
    }
    return 1;
  }
  // Standing on a stage that must be played starts it, unless the player
  // just came back from the menu.
  if (g_SceneManager.m_nPrevScene != SCENE_MAPMENU && !IsPassable(m_pStage)) {
    if (LoadPlayStage(m_pStage->m_strStageFile, 1, &g_StageCopy)) {
      PrepareStagePlay();
      g_PlayData.m_nReturnX = g_Cursor.Current().nColumn;
      g_PlayData.m_nReturnY = g_Cursor.Current().nRow;
      m_nSubStep = 0;
      g_SceneManager.m_nNextScene = SCENE_PLAY;
      // The scene fades out and hands over to play.
      m_nPhase = 3;
    } else {
      // A story that cannot go on without this stage ends here.
      ShowStageLoadError(m_pStage->m_strStageFile);
      // After the error box, the program is closed.
      FailedClose("the story cannot go on without a stage it must play");
    }
  }
  return 1;
}

int cWorldMapScene::FadeOut() {
  Draw(true);
  if (!SceneFadeOutStep()) return 1;
  // The next scene starts from a screen of palette colour 16.
  DDFillSurface(&BackBuffer, 16);
  g_Cursor.Reset();
  FinishSceneFadeOut(SCENE_WORLDMAP);
  return 1;
}

void cWorldMapScene::MovePlayerIcon() {
  // Only the first input moves the icon.
  const cInput& input = g_Input.At(0);
  CURSORDATA& level = g_Cursor.Current();
  const uint16_t wDir = input.m_wDir;
  // Any direction saves the cell before the step, both as the return point and as the place an
  // undone step goes back to.
  if (wDir & (DIR_LEFT | DIR_RIGHT | DIR_UP | DIR_DOWN)) {
    g_PlayData.m_nReturnX = level.nColumn;
    g_PlayData.m_nReturnY = level.nRow;
    m_Saved = level;
  }
  // Only one direction is taken per frame, checked in the order left, right, up, down. The facing
  // changes even when the step is then blocked.
  if (wDir & DIR_LEFT) {
    m_nDir = 2;
    level.nColumn = std::max(level.nColumn - 1, 0);
  } else if (wDir & DIR_RIGHT) {
    m_nDir = 3;
    // The upper clamp comes first and the lower one last, so on a map of width 0 the column stays
    // 0.
    level.nColumn = std::max(std::min(level.nColumn + 1, g_WorldMap.m_nWidth - 1), 0);
  } else if (wDir & DIR_UP) {
    m_nDir = 1;
    level.nRow = std::max(level.nRow - 1, 0);
  } else if (wDir & DIR_DOWN) {
    m_nDir = 0;
    level.nRow = std::max(std::min(level.nRow + 1, g_WorldMap.m_nHeight - 1), 0);
  }
  FindCurrent();
  const cWorldTerrain* pTerrain = TerrainAt(level.nColumn, level.nRow);
  // A point's active entry decides whether the cell blocks: only a wall entry blocks, whatever the
  // terrain. On cells with no entry, the terrain's flag decides, and a cell without terrain is
  // open.
  const bool bBlocked =
      m_pStage ? m_pStage->m_nKind == WORLDSTAGE_WALL : (pTerrain && pTerrain->m_bBlocked != 0);
  if (bBlocked) {
    // The step is undone; the icon stays turned.
    level = m_Saved;
    FindCurrent();
  } else {
    m_nViewX = level.nColumn - kIconColumn;
    m_nViewY = level.nRow - kIconRow;
    g_PlayData.m_nMapDir = m_nDir;
    // A blocked step never reaches this branch, so the view and the saved direction stay as they
    // were.
    if (m_nViewX != g_nRenderedViewX || m_nViewY != g_nRenderedViewY) RenderMap();
  }
  // The icon is always drawn at the same screen place; only the view scrolls.
  level.nX = kIconX;
  level.nY = kIconY;
}

void cWorldMapScene::RankingButtons(const cInput& input) {
  // Button 4 toggles the ranking panel where the story keeps rankings. Otherwise it can only
  // switch the panel off.
  if (input.m_wButton & 4) {
    if (StoryRanking()) {
      PlaySE(SE_RANKING_SWITCH);
      g_PlayData.m_bMapRanking = !g_PlayData.m_bMapRanking;
      DrawRanking();
    } else if (g_PlayData.m_bMapRanking) {
      g_PlayData.m_bMapRanking = 0;
      DrawRanking();
    }
  } else if ((input.m_wButton & 8) && StoryRanking()) {
    // Button 8 steps through the enabled entries only when there are at least two, but the panel
    // is redrawn either way.
    if (g_SystemData.CountEnabledEntries(g_SceneManager.m_nSubMode) >= 2) {
      PlaySE(SE_RANKING_SWITCH);
      g_PlayData.StepSelection(g_SceneManager.m_nSubMode, 1);
    }
    DrawRanking();
  }
}

int cWorldMapScene::Walk() {
  const cInput& input = g_Input.At(0);
  MovePlayerIcon();
  PlayCursorSound(input, 3, SE_CURSOR);
  FindCurrent();
  CURSORDATA& level = g_Cursor.Current();
  if (IsEnterable()) {
    // The stage facts are reloaded only when the icon reaches a new cell, not on every frame.
    if (level.nColumn != m_LastSeen.nColumn || level.nRow != m_LastSeen.nRow) {
      SelectStagePoint();
      m_LastSeen = level;
    }
    const bool bCleared = IsCleared(m_pStage);
    // Stepping onto a stage that is not passable opens the question at once. Button 1 opens it for
    // an uncleared stage, or for a cleared stage that allows replay.
    if (!IsPassable(m_pStage) || ((input.m_wButton & 1) && (!bCleared || m_pStage->m_bReplay))) {
      // The map cell is stored for Init's next run. The cursor is pushed for the question, and
      // EnterStage pops it again.
      g_PlayData.m_nMapX = level.nColumn;
      g_PlayData.m_nMapY = level.nRow;
      g_Cursor.Push(0);
      m_nSubStep = 0;
      m_nPhase = 2;
      return 1;
    }
    // A cleared stage that cannot be played again: the button does nothing.
    if (input.m_wButton & 1) return 1;
    RankingButtons(input);
  }
  if (input.m_wButton & 2) {
    PlaySE(SE_MENU_OPEN);
    g_PlayData.m_nMapX = level.nColumn;
    g_PlayData.m_nMapY = level.nRow;
    m_nSubStep = 0;
    g_SceneManager.m_nNextScene = SCENE_MAPMENU;
    m_nPhase = 3;
    return 1;
  }
  Draw(true);
  return 1;
}

int cWorldMapScene::EnterStage() {
  const cInput& input = g_Input.At(0);
  if (!m_pStage) {
    // Nothing to enter (cannot happen while the question is open).
    g_Cursor.Pop(1);
    m_nPhase = 1;
    return 1;
  }
  if (m_nSubStep == 0) {
    PlaySE(SE_CONFIRM);
    // The file is read once, on the question's first frame. If reading fails, the error is shown
    // but the question still opens.
    m_bLoaded = LoadPlayStage(m_pStage->m_strStageFile, 1, &g_StageCopy);
    if (!m_bLoaded) ShowStageLoadError(m_pStage->m_strStageFile);
    // The question opens on its second row, so a confirm at once does not start the stage.
    g_Cursor.Current().nRow = 1;
    m_nSubStep = 1;
  }
  const int x = GetMenuTextLeft(304, 10, 2, 1);
  // The question is one column of two rows, 16 pixels apart, placed at the menu text's left edge.
  g_Cursor.MoveGrid(input, x, kQuestionY, 0, 16, 1, 2);
  PlayCursorSound(input, 2, SE_CURSOR);
  bool bLeave = false;
  if (input.m_wButton & 1) {
    PlaySE(SE_CONFIRM);
    // Only the first row with a loaded file plays. Confirming anything else leaves, like
    // cancelling.
    if (g_Cursor.Current().nRow == 0 && m_bLoaded) {
      g_PlayData.m_nMapDir = m_nDir;
      PrepareStagePlay();
      m_nSubStep = 0;
      g_SceneManager.m_nNextScene = SCENE_PLAY;
      m_nPhase = 3;
      return 1;
    }
    bLeave = true;
  } else if (input.m_wButton & 2) {
    PlaySE(SE_CANCEL);
    bLeave = true;
  } else {
    RankingButtons(input);
    Draw(true);
    DrawMenuTextWindow(&BackBuffer, x, kQuestionY, 10, 2, 1);
    const CURSORDATA& cursor = g_Cursor.Current();
    DrawAccessory(&BackBuffer, cursor.nX, cursor.nY, 16, 64, 0);
    return 1;
  }
  if (bLeave) {
    g_Cursor.Pop(1);
    // A stage that had to be played sends the icon back where it came from.
    if (!IsPassable(m_pStage)) {
      // The icon goes back to the cell it stood on before stepping onto the stage.
      g_Cursor.Current() = m_Saved;
      FindCurrent();
      m_nViewX = m_Saved.nColumn - kIconColumn;
      m_nViewY = m_Saved.nRow - kIconRow;
      if (m_nViewX != g_nRenderedViewX || m_nViewY != g_nRenderedViewY) RenderMap();
    }
    m_nSubStep = 0;
    m_nPhase = 1;
  }
  return 1;
}

// The -1 values mark the view as not yet rendered, and the icon animation restarts at frame 0.
void ForgetWorldMapView() {
  g_nRenderedViewX = -1;
  g_nRenderedViewY = -1;
  g_nIconCounter = 0;
}
