// The play scene's surfaces: the built-in play bitmaps, the stage's
// backgrounds, the database's character, sword and effect images, the shot
// sheets, and the pictures of a run.
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/logs.h"
#include "database/database.h"
#include "draw/blit.h"
#include "draw/built_in_tables.h"
#include "draw/draw_context.h"
#include "draw/surface_lock.h"
#include "draw/surfaces.h"
#include "files/stage_data.h"
#include "stage/objects/stage_surfaces.h"
#include "stage/play/play_scene.h"

namespace {

// One load form of a database image.
struct LOADFORM {
  const std::string* pFile;
  int nMemory;       // 0 video, 1 system
  int nMirrorWidth;  // 0 unchanged
  int nShareForm;    // the form it draws through in Direct3D; -1 none
};

DDIMAGEDATA Describe(const LOADFORM& form) {
  DDIMAGEDATA d;
  DDSetSurfaceName(d.szFileName, form.pFile->c_str());
  d.bColorKey = 1;
  d.nMemory = form.nMemory;
  d.nMemoryType = form.nMemory;
  d.nMirrorWidth = form.nMirrorWidth;
  d.bShare = DDIsDirect3D() && form.nShareForm >= 0;
  return d;
}

// The loading of one group. A form whose picture a record of the group
// holds already (the same file, mirrored alike: in DirectDraw the forms in
// video and in system memory, and any entries that name one file) shares
// that record's pixels; the records holding each file's pictures are kept
// by name, so a form finds them without a search of the whole group.
class cGroupLoad {
 public:
  cGroupLoad(DDSURFACEVECTOR& surfaces, DDIMAGEVECTOR& images, const char* szFailure)
      : m_Surfaces(surfaces), m_Images(images), m_szFailure(szFailure) {}

  // Appends one entry's forms and loads them, the last form first; a form
  // that cannot be loaded is logged and stays empty. The links of the
  // share option (drawing through another form, mirrored by the source
  // rectangle) are a Direct3D matter.
  void LoadEntry(const LOADFORM* forms, int nForms) {
    const size_t nFirst = m_Surfaces.size();
    for (int i = 0; i < nForms; ++i) {
      m_Surfaces.emplace_back();
      m_Images.push_back(Describe(forms[i]));
    }
    for (int i = nForms - 1; i >= 0; --i) Load(nFirst + size_t(i));
    for (int i = 0; i < nForms; ++i) {
      DDSURFACEDATA& sd = m_Surfaces[nFirst + i];
      sd.lpShareSD =
          m_Images[nFirst + i].bShare ? &m_Surfaces[nFirst + forms[i].nShareForm] : nullptr;
    }
  }

 private:
  void Load(size_t nAt) {
    DDSURFACEDATA& sd = m_Surfaces[nAt];
    const DDIMAGEDATA& d = m_Images[nAt];
    // A record of the share option holds no pixels to share or to take.
    if (d.bShare) {
      LoadFromFile(sd, d);
      return;
    }
    std::vector<size_t>& held = m_mapHeldBy[d.szFileName];
    for (size_t nHeld : held) {
      if (DDHoldsPicture(&m_Surfaces[nHeld], d.szFileName, d.bColorKey, d.bPalIndex, d.nMirrorWidth,
                         d.nMirrorHeight) &&
          DDShareSurfacePixels(&sd, &m_Surfaces[nHeld]))
        return;
    }
    if (LoadFromFile(sd, d)) held.push_back(nAt);
  }

  bool LoadFromFile(DDSURFACEDATA& sd, const DDIMAGEDATA& d) {
    const int nCode = DDCreateSurfaceFromFile(&sd, d.szFileName, d.bColorKey, g_DD.nBpp, d.nMemory,
                                              d.nMemoryType, d.bShare ? &sd : nullptr, d.bPalIndex,
                                              d.nMirrorWidth, d.nMirrorHeight, 0);
    if (nCode == 0) return true;
    DebugLogF(m_szFailure, d.szFileName);
    DDReleaseSurface(&sd);
    return false;
  }

  DDSURFACEVECTOR& m_Surfaces;
  DDIMAGEVECTOR& m_Images;
  const char* m_szFailure;
  std::map<std::string, std::vector<size_t>> m_mapHeldBy;
};

void ClearGroup(DDSURFACEVECTOR& surfaces, DDIMAGEVECTOR& images) {
  DDReleaseSurfaceVector(surfaces);
  surfaces.clear();
  images.clear();
}

// Entries 55..62 of the built-in table from the stage's backgrounds: the
// image of each image background, nothing for a colour fill or a missing
// one. An oversized picture is kept in system memory when DirectDraw draws.
void SetBackgroundEntries(cPlayState& play) {
  for (int i = 0; i < kStageBackgrounds; ++i) {
    DDIMAGEDATA& d = g_ImageTable[SURF_BACKGROUND + i];
    const bool bImage =
        i < static_cast<int>(play.Stage().m_vecBgs.size()) && !play.Stage().m_vecBgs[i].m_bFill;
    DDSetSurfaceName(d.szFileName, bImage ? play.Stage().m_vecBgs[i].m_strImage.c_str() : "");
    d.nMemory = 0;
    if (bImage && !DDIsDirect3D()) DDIsBitmapLarger(&d.nMemory, d.szFileName, 640, 480);
  }
}

// Loads the background entries that name a picture; the others are left
// empty (an entry without a name has nothing to load).
bool LoadBackgroundEntries() {
  for (int i = 0; i < kStageBackgrounds; ++i) {
    const int n = SURF_BACKGROUND + i;
    if (g_ImageTable[n].szFileName[0] == '\0') {
      DDReleaseSurface(&g_SurfaceTable[n]);
      continue;
    }
    if (!DDLoadSurfaces(g_SurfaceTable, &n, 1)) return false;
  }
  return true;
}

// Without a drawing context (the play tested on its own) there is nothing
// to load into, and nothing fails.
bool HasDrawing() { return g_DD.lpImageTable != nullptr; }

// The built-in entries the play scene loads besides the backgrounds.
constexpr int kPlayEntries[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                                32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46,
                                47, 49, 50, 51, 63, 64, 65, 66, 67, 68, 69, 70};

}  // namespace

int cPlayScene::LoadPlayBitmaps() {
  if (!HasDrawing()) return 1;
  SetBackgroundEntries(m_State);
  if (!DDLoadSurfaces(g_SurfaceTable, kPlayEntries, static_cast<int>(std::size(kPlayEntries))))
    return 0;
  return LoadBackgroundEntries() ? 1 : 0;
}

void cPlayScene::ReleasePlayBitmaps() {
  // Left loaded, they would reach the menus after the play: the symbol
  // sheet among them turns the large font's a..z into its pictures.
  for (int n : kPlayEntries) DDReleaseSurface(&g_SurfaceTable[n]);
  for (int i = 0; i < kStageBackgrounds; ++i)
    DDReleaseSurface(&g_SurfaceTable[SURF_BACKGROUND + i]);
  ClearGroup(g_CharaBmpSurfaces, g_CharaBmpImages);
  ClearGroup(g_SwordSurfaces, g_SwordImages);
  ClearGroup(g_EffectSurfaces, g_EffectImages);
}

int cPlayScene::LoadBackgroundBitmaps() {
  if (!HasDrawing()) return 1;
  SetBackgroundEntries(m_State);
  return LoadBackgroundEntries() ? 1 : 0;
}

void cPlayScene::LoadCharaBitmaps() {
  if (!HasDrawing()) return;
  ClearGroup(g_CharaBmpSurfaces, g_CharaBmpImages);
  cGroupLoad group(g_CharaBmpSurfaces, g_CharaBmpImages, "専用bmp %s 読み込み失敗！");
  const int nCount = static_cast<int>(Database.m_vecBmpCharaExc.size());
  for (int e = 1; e < nCount; ++e) {
    const cEdBmpCharaExc& entry = Database.m_vecBmpCharaExc[e];
    const int nFrame = entry.m_bWideFrame ? entry.m_nFrameUnits * 32 : 32;
    const LOADFORM forms[4] = {{&entry.m_strFile, 0, 0, -1},
                               {&entry.m_strFile, 0, nFrame, 0},
                               {&entry.m_strFile, 1, 0, 0},
                               {&entry.m_strFile, 1, nFrame, 0}};
    group.LoadEntry(forms, 4);
  }
}

void cPlayScene::LoadSwordImages() {
  if (!HasDrawing()) return;
  ClearGroup(g_SwordSurfaces, g_SwordImages);
  cGroupLoad group(g_SwordSurfaces, g_SwordImages, "ソード %s 読み込み失敗！");
  for (const cEdSwordType& entry : Database.m_vecSwordType) {
    const LOADFORM forms[4] = {{&entry.m_strFileRight, 0, 0, -1},
                               {&entry.m_strFileLeft, 0, 0, -1},
                               {&entry.m_strFileRight, 1, 0, 0},
                               {&entry.m_strFileLeft, 1, 0, 1}};
    group.LoadEntry(forms, 4);
  }
}

void cPlayScene::LoadEffectImages() {
  if (!HasDrawing()) return;
  ClearGroup(g_EffectSurfaces, g_EffectImages);
  cGroupLoad group(g_EffectSurfaces, g_EffectImages, "エフェクト %s 読み込み失敗！");
  const int nCount = static_cast<int>(Database.m_vecEffect.size());
  for (int e = 1; e < nCount; ++e) {
    const cEdEffect& entry = Database.m_vecEffect[e];
    const LOADFORM forms[2] = {{&entry.m_strFile, 0, 0, -1}, {&entry.m_strFile, 1, 0, 0}};
    group.LoadEntry(forms, 2);
  }
}

void cPlayScene::BuildShotSheets() {
  if (!HasDrawing()) return;
  const int kSheets[2][2] = {{SURF_SHOT_SHEET, SURF_SHOT},
                             {SURF_SHOT_SHEET_MIRRORED, SURF_SHOT_MIRRORED}};
  for (const auto& pair : kSheets) {
    DDSURFACEDATA* pSheet = &g_SurfaceTable[pair[0]];
    DDSURFACEDATA* pShots = &g_SurfaceTable[pair[1]];
    DDFillSurface(pSheet, 0);
    // Each 16 x 16 shot picture sits in the middle of a 32 x 32 cell.
    for (int r = 0; r < 30; ++r) {
      for (int c = 0; c < 4; ++c) {
        DDBlt(pSheet, 8 + 64 * c, 8 + 32 * r, 16, 16, pShots, 32 * c, 16 * r, 1);
        DDBlt(pSheet, 40 + 64 * c, 8 + 32 * r, 16, 16, pShots, 16 + 32 * c, 16 * r, 1);
      }
    }
  }
}
