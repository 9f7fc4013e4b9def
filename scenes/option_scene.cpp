// The options screen.
#include "scenes/option_scene.h"

#include <algorithm>
#include <string>

#include "base/logs.h"
#include "base/paths.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/window_requests.h"
#include "draw/blit.h"
#include "draw/draw_context.h"
#include "draw/font_tables.h"
#include "draw/hbt_colours.h"
#include "files/options.h"
#include "files/system_data.h"
#include "input/input.h"
#include "platform/clock/clock.h"
#include "scenes/colour_cycle.h"
#include "scenes/menu_cursor.h"
#include "scenes/menu_surfaces.h"
#include "scenes/scene_manager.h"
#include "scenes/shown_entries.h"
#include "sound/bgm.h"
#include "sound/sound_effects.h"
#include "sound/system_sounds.h"

namespace {

// The menu pictures Init loads and the destructor releases, each passed with its count.
constexpr int kPictures[] = {MENUBMP_ACCESSORY, MENUBMP_WINDOW};
// The first option row's y; rows are 16 pixels apart, so row i sits at 96 + 16i (row 2 at 128),
// and the cursor grid starts at the same y.
constexpr int kRowsY = 96;
constexpr int kLabelX = 64;
constexpr int kValueX = 208;
// Options-menu entry ids; the first four also index kRanges, so both orders must match.
enum : int {
  OPTION_PALETTE = 0,
  OPTION_MUSIC = 1,
  OPTION_VOLUME = 2,
  OPTION_RANKMODE = 3,
  OPTION_NAME = 4,
  OPTION_BACK = 5,
};

// A member pointer into the option record with its inclusive bounds; SelectOption edits the chosen
// field through it.
struct OPTIONRANGE {
  int32_t cOptionData::*pField;
  int32_t nMin;
  int32_t nMax;
};
constexpr OPTIONRANGE kRanges[] = {
    {&cOptionData::m_nPalette, 0, 23},
    {&cOptionData::m_bMusic, 0, 1},
    {&cOptionData::m_nVolume, 0, 10},
    {&cOptionData::m_nRankMode, 0, 3},
};

// Gives the text of an option's current value; a rank mode outside the system data's text list
// shows as an empty string.
std::string ValueText(int nOption) {
  switch (nOption) {
    case OPTION_PALETTE:
      return std::to_string(g_Option.m_nPalette);
    case OPTION_MUSIC:
      return g_Option.m_bMusic ? "ON" : "OFF";
    case OPTION_VOLUME:
      return std::to_string(g_Option.m_nVolume);
    case OPTION_RANKMODE: {
      const auto& texts = g_SystemData.m_vRankEntryModes;
      const int n = g_Option.m_nRankMode;
      return n >= 0 && n < static_cast<int>(texts.size()) ? texts[n] : std::string();
    }
    case OPTION_NAME:
      return g_Option.m_strName;
    default:
      return std::string();
  }
}

// Sets every listed sound's volume from the option's level.
void ApplyVolume() {
  for (DSSOUNDDATA& entry : g_SoundList)
    DSSetVolume(entry, 0, DSVolumeFromLevel(g_Option.m_nVolume), 0);
}

}  // namespace

// Phase 0 fades in, 1 selects and 2 fades out; phase -1 makes BeginFrame run Init on the first
// frame.
cOptionScene::cOptionScene() {
  const PHASEPROC table[PHASE_COUNT] = {&cOptionScene::CallFadeIn, &cOptionScene::SelectOption,
                                        &cOptionScene::CallFadeOut};
  for (int i = 0; i < PHASE_COUNT; ++i) m_PhaseProc[i] = table[i];
  m_nPhase = -1;
}

cOptionScene::~cOptionScene() {
  ReleaseMenuSurfaces();
  ReleaseMenuPictures(kPictures, static_cast<int>(std::size(kPictures)));
}

int cOptionScene::Run() { return RunPhases(true); }

int cOptionScene::Init() {
  RequestSceneMusic(3);
  LoadMenuPictures(kPictures, static_cast<int>(std::size(kPictures)));
  g_Cursor.Reset();
  // Each shown row maps to an options-menu entry through m_anShown, so a row number need not equal
  // its option id.
  m_nShownCount = PickShownEntries(g_SystemData.m_vOptionMenu, m_anShown, kOptionCount);
  CreateScreenSurface();
  // Sub-step 0 makes SelectOption reset the cursor on its first frame.
  m_nSubStep = 0;
  return 1;
}

void cOptionScene::CreateScreenSurface() {
  ReleaseMenuSurfaces();
  m_pScreenSD = CreateMenuSurface(640, 480, 0);
  DrawScreen();
}

// Renders the whole static screen into the off-screen surface; it is called after each value
// change, so Draw only has to blit.
void cOptionScene::DrawScreen() {
  if (!m_pScreenSD) return;
  DDSURFACEDATA* pSD = m_pScreenSD;
  DDFillSurface(pSD, 16);
  g_Font[2].DrawFrame(pSD, 1, 1, 638, 478);
  const std::string& strHeading = g_SystemData.m_vTitleMenu.At(GAMEMODE_OPTIONS).m_strLabel;
  // The heading's x is 320 - 16 × its character count, so a 6-character heading starts at 224.
  DDFontPrintf(&g_Font[2], pSD, 320 - 16 * CountChars(strHeading.c_str()), 32, "%s",
               strHeading.c_str());
  for (int i = 0; i < m_nShownCount; ++i) {
    const int nOption = m_anShown[i];
    const int y = kRowsY + 16 * i;
    g_Font[1].DrawText(pSD, kLabelX, y, g_SystemData.m_vOptionMenu.At(nOption).m_strLabel.c_str());
    const std::string strValue = ValueText(nOption);
    g_Font[1].DrawText(pSD, kValueX, y, strValue.c_str());
  }
}

void cOptionScene::Draw() {
  if (m_pScreenSD) {
    // A lost surface has lost its pixels, so they are redrawn before the blit.
    if (m_pScreenSD->bLost) {
      DrawScreen();
      m_pScreenSD->bLost = 0;
    }
    DDBlt(&BackBuffer, 0, 0, 640, 480, m_pScreenSD, 0, 0, 0);
  }
  CyclePalette();
}

// Only the palette and the volume take effect at once; the other options change nothing here.
void cOptionScene::ApplyEffect() {
  if (m_nEdited == OPTION_PALETTE) LoadHbtPalette(g_Option.m_nPalette);
  if (m_nEdited == OPTION_VOLUME) ApplyVolume();
}

// Acts only when the music state differs from the option; in the matching case it returns without
// touching the scene manager's music number.
void cOptionScene::ApplyBgmSetting() {
  const bool bActive = g_Bgm.IsInitialised();
  if (bActive && !g_Option.m_bMusic) {
    g_Bgm.Release();
  } else if (!bActive && g_Option.m_bMusic) {
    g_Bgm.Release();
    g_Bgm.Init(1, g_Bgm.m_strOggTable, g_Bgm.m_strMidTable, kBgmTrackCount);
  } else {
    return;
  }
  // The next scene asks for its music again.
  g_SceneManager.m_nMusicNo = 0;
}

int cOptionScene::FadeIn() {
  if (IsIndexedColourMode()) DrawScreen();
  Draw();
  if (SceneFadeInStep()) m_nPhase = 1;
  return 1;
}

int cOptionScene::FadeOut() {
  // Returns until the fade finishes; the rest then runs once.
  if (!SceneFadeOutStep()) return 1;
  // The next scene starts from a screen of palette colour 16.
  DDFillSurface(&BackBuffer, 16);
  ApplyBgmSetting();
  // Saved whole or not at all: a failed save keeps the old file.
  if (!g_Option.Save(g_Paths[PATH_OPTION_DAT]))
    ReportF("%s の保存に失敗しました！", g_Paths[PATH_OPTION_DAT]);
  g_Cursor.Reset();
  FinishSceneFadeOut(SCENE_OPTION);
  return 1;
}

// Sub-step 0 resets the cursor, 1 picks a row, and 2 changes the picked option's value.
int cOptionScene::SelectOption() {
  const cInput& input = g_Input.At(0);
  if (m_nSubStep == 0) {
    g_Cursor.Current() = CURSORDATA{};
    m_nSubStep = 1;
  }
  if (m_nSubStep == 1) {
    // A single-column grid at x 48, starting at kRowsY, with rows 16 apart and m_nShownCount rows.
    g_Cursor.MoveGrid(input, 48, kRowsY, 0, 16, 1, m_nShownCount);
    PlayCursorSound(input, 2, SE_CURSOR);
    const CURSORDATA& cursor = g_Cursor.Current();
    if (input.m_wButton & 1) {
      PlaySE(SE_CONFIRM);
      m_nEdited = m_anShown[std::clamp(cursor.nRow, 0, m_nShownCount - 1)];
      if (m_nEdited >= OPTION_PALETTE && m_nEdited <= OPTION_RANKMODE) {
        const OPTIONRANGE& range = kRanges[m_nEdited];
        // The pointer goes straight into g_Option, so edits show at once; m_nSaved keeps the old
        // value for a cancel.
        m_pValue = &(g_Option.*range.pField);
        m_nMin = range.nMin;
        m_nMax = range.nMax;
        m_nSaved = *m_pValue;
        // The row cursor becomes the parent, whose y marks the edited row while the value changes.
        g_Cursor.Push(0);
        m_nSubStep = 2;
      } else if (m_nEdited == OPTION_NAME) {
        // The window thread runs the dialog on the player name.
        RequestNameDialog(&g_Option.m_strName);
        // The screen is redrawn so the name the dialog returned shows.
        DrawScreen();
        Draw();
        DrawAccessory(&BackBuffer, 48, cursor.nY, 16, 64, 0);
      } else if (m_nEdited == OPTION_BACK) {
        g_SceneManager.m_nNextScene = SCENE_TITLE;
        m_nSubStep = 0;
        m_nPhase = 2;
      }
    } else if (input.m_wButton & 2) {
      PlaySE(SE_CANCEL);
      g_SceneManager.m_nNextScene = SCENE_TITLE;
      m_nSubStep = 0;
      m_nPhase = 2;
    } else {
      Draw();
      DrawAccessory(&BackBuffer, 48, cursor.nY, 16, 64, 0);
    }
    return 1;
  }
  // Changing a value: up raises it, down lowers it, wrapping at the ends.
  const int32_t nBefore = *m_pValue;
  int32_t nValue = nBefore;
  if (input.m_wDir & DIR_UP) ++nValue;
  if (input.m_wDir & DIR_DOWN) --nValue;
  // Wrapping: palette 23 raised gives 24, above 23, so it becomes 0; volume 0 lowered gives -1, so
  // it becomes 10.
  if (nValue > m_nMax) nValue = m_nMin;
  if (nValue < m_nMin) nValue = m_nMax;
  // Holding up and down together leaves the value as it was but still re-applies it and redraws.
  if (nValue != nBefore || (input.m_wDir & (DIR_UP | DIR_DOWN))) {
    *m_pValue = nValue;
    ApplyEffect();
    DrawScreen();
  }
  PlayCursorSound(input, 2, SE_CURSOR);
  // Without a parent cursor the marks fall back to the first row.
  const int yRow = g_Cursor.Parent() ? g_Cursor.Parent()->nY : kRowsY;
  if (input.m_wButton & 1) {
    PlaySE(SE_CONFIRM);
    g_Cursor.Pop(1);
    m_nSubStep = 1;
  } else if (input.m_wButton & 2) {
    PlaySE(SE_CANCEL);
    *m_pValue = m_nSaved;
    ApplyEffect();
    g_Cursor.Pop(1);
    m_nSubStep = 1;
    DrawScreen();
  } else {
    Draw();
    // Marks are drawn on both sides of the value column at the edited row.
    DrawAccessory(&BackBuffer, 48, yRow, 16, 80, 0);
    DrawAccessory(&BackBuffer, 192, yRow, 16, 64, 0);
  }
  return 1;
}
