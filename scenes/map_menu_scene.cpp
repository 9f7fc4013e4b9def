// The world-map menu: saving, the automatic save, back to the map or the title.
#include "scenes/map_menu_scene.h"

#include <algorithm>

#include "base/number_text.h"
#include "base/text_helpers.h"
#include "base/window_requests.h"
#include "draw/blit.h"
#include "draw/composite_blits.h"
#include "draw/draw_context.h"
#include "draw/font_tables.h"
#include "files/play_data.h"
#include "files/save_slots.h"
#include "files/system_data.h"
#include "input/input.h"
#include "scenes/colour_cycle.h"
#include "scenes/menu_cursor.h"
#include "scenes/menu_surfaces.h"
#include "scenes/scene_manager.h"
#include "scenes/shown_entries.h"
#include "scenes/slot_list_draw.h"
#include "sound/system_sounds.h"

namespace {

// Loaded by Init and released by the destructor, both from this same list.
constexpr int kPictures[] = {MENUBMP_WINDOW, MENUBMP_SYMBOL, MENUBMP_ACCESSORY};
constexpr int kMenuX = 264;
constexpr int kMenuY = 192;
constexpr int kSlotListX = 152;
constexpr int kSlotListY = 160;
constexpr int kSlotRowsShown = 10;
constexpr int kSaveQuestionY = 400;
constexpr int kQuestionY = 224;
constexpr int kMessageY = 232;

// A 16 × 16 accessory image from column sx: 64 is the live cursor and 80 is the list cursor left
// behind under a question.
void DrawCursorAt(const CURSORDATA& cursor, int sx) {
  DrawAccessory(&BackBuffer, cursor.nX, cursor.nY, 16, sx, 0);
}

// Saves into a slot the story has (a damaged play record may name none).
void SaveIntoSlot(int nSlot) {
  if (nSlot >= 0 && nSlot < kStorySlotCount) g_PlayData.SaveSlot(nSlot);
}

}  // namespace

cMapMenuScene::cMapMenuScene() {
  // The position in this table is the phase number: 0 fade in, 1 item choice, 2 save, 3 auto-save,
  // 4 back to the map, 5 back to the title, 6 fade out.
  const PHASEPROC table[PHASE_COUNT] = {&cMapMenuScene::CallFadeIn, &cMapMenuScene::SelectItem,
                                        &cMapMenuScene::Save,       &cMapMenuScene::AutoSave,
                                        &cMapMenuScene::BackToMap,  &cMapMenuScene::BackToTitle,
                                        &cMapMenuScene::CallFadeOut};
  for (int i = 0; i < PHASE_COUNT; ++i) m_PhaseProc[i] = table[i];
  m_nSubStep = 0;
  m_nPhase = -1;
}

cMapMenuScene::~cMapMenuScene() {
  ReleaseMenuPictures(kPictures, static_cast<int>(std::size(kPictures)));
}

int cMapMenuScene::Run() { return RunPhases(true); }

int cMapMenuScene::Init() {
  RequestSceneMusic(1);
  LoadMenuPictures(kPictures, static_cast<int>(std::size(kPictures)));
  // m_anShown receives the item numbers of the entries shown, and the count is kept for the rows
  // and the window height.
  m_nShownCount = PickShownEntries(g_SystemData.m_vMapMenu, m_anShown, kEntryCount);
  g_Cursor.Reset();
  return 1;
}

void cMapMenuScene::DrawMenu() {
  int nWidest = 0;
  for (int i = 0; i < m_nShownCount; ++i)
    nWidest =
        std::max(nWidest, CountChars(g_SystemData.m_vMapMenu.At(m_anShown[i]).m_strLabel.c_str()));
  // One 16-pixel cell per character plus one for the cursor column, and one row per entry: a
  // widest label of 4 characters with 3 entries gives 80 × 48.
  DDBltFrame(&BackBuffer, kMenuX, kMenuY, 16 * (nWidest + 1), 16 * m_nShownCount,
             MenuPicture(MENUBMP_WINDOW), 1, 240);
  for (int i = 0; i < m_nShownCount; ++i)
    g_Font[1].DrawText(&BackBuffer, kMenuX + 16, kMenuY + 16 * i,
                       g_SystemData.m_vMapMenu.At(m_anShown[i]).m_strLabel.c_str());
}

void cMapMenuScene::DrawTotalScore() {
  const int32_t nTotal = g_PlayData.m_nBestTotal;
  // Hidden when the option is off or no positive total has been recorded.
  if (!g_SystemData.m_bMapMenuShowTotal || nTotal <= 0) return;
  const std::string& strLabel = g_SystemData.m_vTexts.At(4);
  // The label and the digits are 16 pixels each and centred on x = 320. For example, 6 label
  // characters and 1234 give 160 pixels, starting at 240.
  const int nWidth = 16 * (CountChars(strLabel.c_str()) + GetDigitNum(nTotal));
  DDFontPrintfBox(&g_Font[1], &BackBuffer, 320 - nWidth / 2, 260, nWidth, 16, "%s%d",
                  strLabel.c_str(), nTotal);
}

void cMapMenuScene::Draw() {
  DDFillSurface(&BackBuffer, 16);
  DrawMenu();
  DrawTotalScore();
  // Called once per drawn frame, so the cycling advances one step per frame.
  CyclePalette();
}

void cMapMenuScene::DrawQuestion(int nFirstText, int nCount, int y) {
  DDFillSurface(&BackBuffer, 16);
  DrawMenuTextWindow(&BackBuffer, GetMenuTextLeft(320, nFirstText, nCount, 1), y, nFirstText,
                     nCount, 1);
  CyclePalette();
  DrawCursorAt(g_Cursor.Current(), 64);
}

void cMapMenuScene::DrawSlotList() {
  DDFillSurface(&BackBuffer, 16);
  DrawStorySlotInfo(&BackBuffer, kSlotListX, kSlotListY, g_SaveSlots, m_nScroll, m_nVisible);
  CyclePalette();
}

int cMapMenuScene::FadeIn() {
  Draw();
  // During the fade the cursor sits on the first row, whatever g_Cursor holds.
  DrawCursorAt(CURSORDATA{0, 0, kMenuX, kMenuY}, 64);
  if (SceneFadeInStep()) m_nPhase = 1;
  return 1;
}

int cMapMenuScene::FadeOut() {
  // Each call steps the fade; the scene only changes when the step reports that it is done.
  if (!SceneFadeOutStep()) return 1;
  // The next scene starts from a screen of palette colour 16; it resets
  // the cursor itself.
  DDFillSurface(&BackBuffer, 16);
  FinishSceneFadeOut(SCENE_MAPMENU);
  m_nPhase = -1;
  return 1;
}

int cMapMenuScene::SelectItem() {
  const cInput& input = g_Input.At(0);
  g_Cursor.MoveGrid(input, kMenuX, kMenuY, 0, 16, 1, m_nShownCount);
  PlayCursorSound(input, 2, SE_CURSOR);
  if (input.m_wButton & 1) {
    PlaySE(SE_CONFIRM);
    const int nRow = std::clamp(g_Cursor.Current().nRow, 0, m_nShownCount - 1);
    // An item number plus 2 is its phase: item 0 saves, 1 sets auto-save, 2 returns to the map,
    // and 3 returns to the title.
    m_nPhase = m_anShown[nRow] + 2;
    m_nSubStep = 0;
    // Opens a cursor level for the chosen sub-menu; each sub-menu pops it on the way back to phase
    // 1.
    g_Cursor.Push(0);
  } else if (input.m_wButton & 2) {
    PlaySE(SE_CANCEL);
    m_nSubStep = 0;
    // Cancel behaves like choosing "back to the map".
    m_nPhase = 4;
  } else {
    Draw();
    DrawCursorAt(g_Cursor.Current(), 64);
  }
  return 1;
}

int cMapMenuScene::Save() {
  const cInput& input = g_Input.At(0);
  const int nSlots = static_cast<int>(g_SaveSlots.size());
  // Sub-step 0 runs once on entry: it clears the pushed level and reads the slot information.
  if (m_nSubStep == 0) {
    CURSORDATA& level = g_Cursor.Current();
    level = CURSORDATA{};
    level.nRow = g_PlayData.m_nLastSlot;
    m_nSubStep = 1;
    ReadStorySlotInfo(g_SaveSlots);
    // At most 10 rows are shown, so 25 slots show 10 and 4 slots show 4.
    m_nVisible = std::min(nSlots, kSlotRowsShown);
    // The last used slot opens at the top of the list.
    m_nScroll = level.nRow;
  }
  if (m_nSubStep == 1) {
    g_Cursor.MoveList(input, 1, m_nScroll, kSlotListY, 16, kSlotListX, m_nVisible, nSlots, 1);
    PlayCursorSound(input, 3, SE_CURSOR);
    if (input.m_wButton & 1) {
      PlaySE(SE_CONFIRM);
      g_Cursor.Push(0);
      m_nSubStep = 2;
      // The question opens on its second answer; only row 0 saves.
      g_Cursor.Current().nRow = 1;
    } else if (input.m_wButton & 2) {
      PlaySE(SE_CANCEL);
      // Drops the list level and returns to the item choice.
      g_Cursor.Pop(1);
      m_nPhase = 1;
      m_nSubStep = 0;
    } else {
      DrawSlotList();
      DrawCursorAt(g_Cursor.Current(), 64);
    }
    return 1;
  }
  const int x = GetMenuTextLeft(320, 12, 2, 1);
  g_Cursor.MoveGrid(input, x, kSaveQuestionY, 0, 16, 1, 2);
  PlayCursorSound(input, 2, SE_CURSOR);
  if (input.m_wButton & 3) {
    if (!(input.m_wButton & 1)) {
      PlaySE(SE_CANCEL);
    } else if (g_Cursor.Current().nRow == 0) {
      PlaySE(SE_GAME_SAVED);
      // The slot is the row of the list level underneath the question level.
      const int nSlot = g_Cursor.Parent() ? g_Cursor.Parent()->nRow : 0;
      // Recorded so that the next save opens the list at this slot and auto-save has a slot to
      // use.
      g_PlayData.m_nLastSlot = nSlot;
      SaveIntoSlot(nSlot);
    } else {
      PlaySE(SE_CONFIRM);
    }
    // Either answer closes the question and returns to the slot list.
    g_Cursor.Pop(1);
    m_nSubStep = 1;
    return 1;
  }
  DrawSlotList();
  DrawMenuTextWindow(&BackBuffer, x, kSaveQuestionY, 12, 2, 1);
  if (const CURSORDATA* pList = g_Cursor.Parent()) DrawCursorAt(*pList, 80);
  DrawCursorAt(g_Cursor.Current(), 64);
  return 1;
}

int cMapMenuScene::AutoSave() {
  const cInput& input = g_Input.At(0);
  if (m_nSubStep == 0) {
    CURSORDATA& level = g_Cursor.Current();
    level = CURSORDATA{};
    level.nRow = g_PlayData.m_bAutoSave ? 0 : 1;
    // With no slot saved yet, only the message is shown; otherwise the yes/no question is. This
    // set-up frame draws nothing.
    m_nSubStep = g_PlayData.m_nLastSlot == -1 ? 2 : 1;
    return 1;
  }
  if (m_nSubStep == 2) {
    // No slot to save into yet: the message alone, closed by either button.
    if (input.m_wButton & 3) {
      PlaySE((input.m_wButton & 1) ? SE_CONFIRM : SE_CANCEL);
      g_Cursor.Pop(1);
      m_nSubStep = 0;
      m_nPhase = 1;
      return 1;
    }
    DDFillSurface(&BackBuffer, 16);
    DrawMenuTextWindow(&BackBuffer, GetMenuTextLeft(320, 16, 1, 0), kMessageY, 16, 1, 0);
    CyclePalette();
    return 1;
  }
  g_Cursor.MoveGrid(input, GetMenuTextLeft(320, 14, 2, 1), kQuestionY, 0, 16, 1, 2);
  PlayCursorSound(input, 2, SE_CURSOR);
  if (input.m_wButton & 3) {
    if (input.m_wButton & 1) {
      PlaySE(SE_CONFIRM);
      if (g_Cursor.Current().nRow == 0) {
        // "Yes" also saves at once into the last slot; "No" only switches auto-save off.
        SaveIntoSlot(g_PlayData.m_nLastSlot);
        g_PlayData.m_bAutoSave = 1;
      } else {
        g_PlayData.m_bAutoSave = 0;
      }
    } else {
      PlaySE(SE_CANCEL);
    }
    g_Cursor.Pop(1);
    m_nSubStep = 0;
    m_nPhase = 1;
    return 1;
  }
  DrawQuestion(14, 2, kQuestionY);
  return 1;
}

int cMapMenuScene::BackToMap() {
  m_nSubStep = 0;
  m_nPhase = 6;
  // Nothing to ask: the scene goes straight to the fade-out, with the world map named as the next
  // scene.
  g_SceneManager.m_nNextScene = SCENE_WORLDMAP;
  return 1;
}

int cMapMenuScene::BackToTitle() {
  const cInput& input = g_Input.At(0);
  if (m_nSubStep == 0) {
    g_Cursor.Current() = CURSORDATA{};
    // The question opens on its second answer, so an immediate confirm stays in the menu.
    g_Cursor.Current().nRow = 1;
    m_nSubStep = 1;
  }
  g_Cursor.MoveGrid(input, GetMenuTextLeft(320, 17, 2, 1), kQuestionY, 0, 16, 1, 2);
  PlayCursorSound(input, 2, SE_CURSOR);
  if (input.m_wButton & 1) {
    PlaySE(SE_CONFIRM);
    if (g_Cursor.Current().nRow == 0) {
      // The pushed level is not popped here; the fade-out leaves the cursor for the next scene to
      // reset.
      m_nPhase = 6;
      g_SceneManager.m_nNextScene = SCENE_TITLE;
      return 1;
    }
    g_Cursor.Pop(1);
    m_nSubStep = 0;
    m_nPhase = 1;
  } else if (input.m_wButton & 2) {
    PlaySE(SE_CANCEL);
    g_Cursor.Pop(1);
    m_nSubStep = 0;
    m_nPhase = 1;
  } else {
    DrawQuestion(17, 2, kQuestionY);
  }
  return 1;
}
