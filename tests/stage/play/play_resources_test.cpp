// The play scene's surfaces: the stage's background entries and the
// database's image groups with their load forms and shared sources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/database.h"
#include "draw/blit.h"
#include "draw/built_in_tables.h"
#include "files/stage_data.h"
#include "scenes/menu_surfaces.h"
#include "scenes/message_surfaces.h"
#include "stage/objects/stage_surfaces.h"
#include "stage/play/play_scene.h"
#include "support/draw_setup.h"
#include "support/sheets_project.h"
#include "support/temp_folder.h"

namespace {

// A Direct3D context that knows the program's surface table, with the
// database and stage put back afterwards.
class PlayResources : public ::testing::Test {
 protected:
  void SetUp() override {
    m_SavedDb = Database;
    g_DD.lpSDTable = g_SurfaceTable;
    g_DD.lpImageTable = g_ImageTable;
    g_DD.nSurfaceNum = kBuiltInSurfaceCount;
    m_nLiveAtStart = g_DD.lpDevice->CountLiveImages();
  }
  void TearDown() override {
    for (DDSURFACEVECTOR* v : {&g_CharaBmpSurfaces, &g_SwordSurfaces, &g_EffectSurfaces}) {
      DDReleaseSurfaceVector(*v);
      v->clear();
    }
    g_CharaBmpImages.clear();
    g_SwordImages.clear();
    g_EffectImages.clear();
    for (int i = 0; i < kStageBackgrounds; ++i)
      DDReleaseSurface(&g_SurfaceTable[SURF_BACKGROUND + i]);
    g_DD.lpSDTable = nullptr;
    g_DD.lpImageTable = nullptr;
    g_DD.nSurfaceNum = 0;
    Database = m_SavedDb;
    g_Stage.Reset();
  }
  cTempFolder m_Dir{true};
  cHeadlessDrawing m_Drawing{1, 32};
  cDatabase m_SavedDb;
  int m_nLiveAtStart = 0;
};

TEST_F(PlayResources, OnlyImageBackgroundsOfTheStageNameAnEntry) {
  g_Stage.m_vecBgs.resize(3);
  g_Stage.m_vecBgs[0].m_bFill = 0;
  g_Stage.m_vecBgs[0].m_strImage = "a.bmp";
  g_Stage.m_vecBgs[1].m_bFill = 1;
  g_Stage.m_vecBgs[1].m_strImage = "b.bmp";
  g_Stage.m_vecBgs[2].m_bFill = 0;
  g_Stage.m_vecBgs[2].m_strImage = "c.bmp";
  {
    cPlayScene scene;
    // The pictures are optional: missing ones are no failure.
    EXPECT_EQ(scene.LoadBackgroundBitmaps(), 1);
  }
  const std::vector<std::string> expected = {"a.bmp", "", "c.bmp", "", "", "", "", ""};
  for (int i = 0; i < kStageBackgrounds; ++i) {
    EXPECT_EQ(std::string(g_ImageTable[SURF_BACKGROUND + i].szFileName), expected[i]) << i;
    EXPECT_EQ(g_SurfaceTable[SURF_BACKGROUND + i].lpDT, nullptr) << i;
  }
}

TEST_F(PlayResources, DatabaseImagesAreLoadedInFormsThatShareTheirFirst) {
  Database.m_vecBmpCharaExc.resize(3);
  Database.m_vecBmpCharaExc[1].m_strFile = "one.bmp";
  Database.m_vecBmpCharaExc[2].m_strFile = "two.bmp";
  Database.m_vecBmpCharaExc[2].m_bWideFrame = 1;
  Database.m_vecBmpCharaExc[2].m_nFrameUnits = 3;
  Database.m_vecSwordType.resize(2);
  Database.m_vecSwordType[1].m_strFileRight = "r.bmp";
  Database.m_vecSwordType[1].m_strFileLeft = "l.bmp";
  Database.m_vecEffect.resize(3);
  cPlayScene scene;
  scene.LoadCharaBitmaps();
  scene.LoadSwordImages();
  scene.LoadEffectImages();
  scene.LoadCharaBitmaps();  // again: the group starts over
  struct Group {
    DDSURFACEVECTOR& surfaces;
    DDIMAGEVECTOR& images;
    size_t nSize;
    std::vector<int> vMirror, vMemory, vShare;  // per form of the last entry
  };
  const Group groups[] = {
      {g_CharaBmpSurfaces, g_CharaBmpImages, 8, {0, 96, 0, 96}, {0, 0, 1, 1}, {-1, 0, 0, 0}},
      {g_SwordSurfaces, g_SwordImages, 8, {0, 0, 0, 0}, {0, 0, 1, 1}, {-1, -1, 0, 1}},
      {g_EffectSurfaces, g_EffectImages, 4, {0, 0}, {0, 1}, {-1, 0}},
  };
  for (const Group& g : groups) {
    ASSERT_EQ(g.surfaces.size(), g.nSize);
    ASSERT_EQ(g.images.size(), g.nSize);
    const size_t nForms = g.vMirror.size();
    const size_t nFirst = g.nSize - nForms;
    for (size_t k = 0; k < nForms; ++k) {
      EXPECT_EQ(g.images[nFirst + k].nMirrorWidth, g.vMirror[k]) << k;
      EXPECT_EQ(g.images[nFirst + k].nMemory, g.vMemory[k]) << k;
      EXPECT_EQ(g.images[nFirst + k].bColorKey, 1) << k;
      const DDSURFACEDATA* pShare = g.surfaces[nFirst + k].lpShareSD;
      EXPECT_EQ(pShare, g.vShare[k] < 0 ? nullptr : &g.surfaces[nFirst + size_t(g.vShare[k])]) << k;
    }
  }
  EXPECT_EQ(std::string(g_CharaBmpImages[0].szFileName), "one.bmp");
  EXPECT_EQ(std::string(g_SwordImages[5].szFileName), "l.bmp");
}

TEST_F(PlayResources, TheScenesEndReleasesEverySurfaceOfThePlayAndNoneOfTheMenus) {
  // Entries of the table the play loads (blocks, the window, the symbol
  // sheet, a background, a work surface) and some it never loads (the
  // debug picture, the game modes, the world map's chips).
  const int kPlays[] = {2, 45, 50, 51, SURF_BACKGROUND + 3, 69};
  const int kOthers[] = {1, 48, 52};
  {
    cPlayScene scene;
    for (int n : kPlays) ASSERT_TRUE(DDCreateSurface(&g_SurfaceTable[n], 8, 8, 1, 0, 0, 0, 0)) << n;
    for (int n : kOthers) ASSERT_TRUE(DDCreateSurface(&g_SurfaceTable[n], 8, 8, 1, 0, 0, 0, 0));
    for (DDSURFACEVECTOR* v : {&g_CharaBmpSurfaces, &g_SwordSurfaces, &g_EffectSurfaces})
      ASSERT_TRUE(DDCreateSurface(&v->emplace_back(), 8, 8, 1, 1, 1, 0, 0));
    g_CharaBmpImages.emplace_back();
    g_SwordImages.emplace_back();
    g_EffectImages.emplace_back();
    ASSERT_TRUE(DDPushSurface(g_MenuSurfaces, g_MenuImages, 8, 8, 1, 0, 0, 0));
    ASSERT_TRUE(DDCreateSurface(&Off_Msg.emplace_back(), 8, 8, 1, 0, 0, 0, 0));
    g_MsgImages.emplace_back();
  }
  // Left loaded, the symbol sheet would draw the large font's a..z as its
  // pictures in the menus that follow.
  for (int n : kPlays) EXPECT_EQ(g_SurfaceTable[n].lpDT, nullptr) << n;
  for (int n : kOthers) {
    EXPECT_NE(g_SurfaceTable[n].lpDT, nullptr) << n;
    DDReleaseSurface(&g_SurfaceTable[n]);
  }
  for (const DDSURFACEVECTOR* v : {&g_CharaBmpSurfaces, &g_SwordSurfaces, &g_EffectSurfaces})
    EXPECT_TRUE(v->empty());
  EXPECT_TRUE(g_CharaBmpImages.empty() && g_SwordImages.empty() && g_EffectImages.empty());
  EXPECT_TRUE(g_MenuSurfaces.empty() && g_MenuImages.empty());
  EXPECT_TRUE(Off_Msg.empty() && g_MsgImages.empty());
  EXPECT_EQ(g_DD.lpDevice->CountLiveImages(), m_nLiveAtStart);
}

}  // namespace

namespace {

// The stage's backgrounds on a 32-bit DirectDraw screen.
class PlayBackgrounds : public ::testing::Test {
 protected:
  void SetUp() override {
    cHeadlessDrawing::SetColours({{16, 0x102030}, {5, 0xFF0000}, {6, 0x00FF00}, {7, 0x0000FF}});
    g_Stage.Reset();
    g_Stage.m_vecBgs.clear();
  }
  void TearDown() override {
    DDZeroSurface(&g_SurfaceTable[SURF_BACKGROUND]);
    DDZeroSurface(&g_SurfaceTable[SURF_BACKGROUND + 1]);
    g_Stage.Reset();
  }
  // Picture k: 64 x 32, its left half colour a and its right half colour b.
  static void Picture(int k, int a, int b) {
    DDSURFACEDATA* p = &g_SurfaceTable[SURF_BACKGROUND + k];
    ASSERT_TRUE(DDCreateSurface(p, 64, 32, 1, 0, 0, 0, 0));
    DDFillRect(p, 0, 0, 32, 32, uint32_t(a));
    DDFillRect(p, 32, 0, 32, 32, uint32_t(b));
    cStageBg bg;
    bg.m_bFill = 0;
    bg.m_dFactorX = bg.m_dFactorY = 1;
    g_Stage.m_vecBgs.push_back(bg);
  }
  static uint32_t At(int x, int y) { return cHeadlessDrawing::Rgb(&BackBuffer, x, y); }
  cHeadlessDrawing m_Drawing{0, 32};
};

TEST_F(PlayBackgrounds, PicturesAreTiledFromTheCameraAndOnlyTheFirstCoversWhole) {
  cPlayScene scene;
  scene.State().Screen().m_ScrollX.m_dPos = 330;  // 10 pixels right of the start
  scene.State().Screen().m_ScrollY.m_dPos = 320;
  // Nothing enabled: the screen's colour.
  g_Stage.m_vecBgs.resize(1);
  g_Stage.m_vecBgs[0].m_bShown = 0;
  scene.DrawBackgrounds(&BackBuffer, 0);
  EXPECT_EQ(At(0, 0), 0x102030u);
  EXPECT_EQ(At(639, 479), 0x102030u);
  g_Stage.m_vecBgs.clear();

  Picture(0, 5, 6);
  scene.DrawBackgrounds(&BackBuffer, 0);
  // Source column 10 at the left edge; the right half from x 22; the next
  // tile from x 54; rows repeat every 32.
  const struct {
    int x, y;
    uint32_t c;
  } px[] = {{0, 0, 0xFF0000},   {21, 0, 0xFF0000},   {22, 0, 0x00FF00},
            {53, 40, 0x00FF00}, {54, 479, 0xFF0000}, {639, 479, 0xFF0000}};
  for (const auto& p : px) EXPECT_EQ(At(p.x, p.y), p.c) << p.x << "," << p.y;

  // A second picture whose right half is the key: the first shows through.
  Picture(1, 7, 0);
  scene.DrawBackgrounds(&BackBuffer, 0);
  EXPECT_EQ(At(0, 0), 0x0000FFu);
  EXPECT_EQ(At(22, 0), 0x00FF00u);
}

}  // namespace

namespace {

struct SHEETMODE {
  const char* szName;
  int bDirect3D;
  int nBpp;
};

constexpr SHEETMODE kSheetModes[] = {
    {"DD8", 0, 8}, {"DD16", 0, 16}, {"DD32", 0, 32}, {"D3D16", 1, 16}, {"D3D32", 1, 32},
};

// The heaviest sheets an author loads: 200 of 640 x 480, each its own file,
// and a bitmap set naming a file another one names, in every drawing mode.
class ManySheets : public testing::TestWithParam<SHEETMODE> {
 protected:
  static constexpr int kSheets = 200;
  void SetUp() override {
    m_SavedDb = Database;
    m_pDrawing = std::make_unique<cHeadlessDrawing>(GetParam().bDirect3D, GetParam().nBpp);
    g_DD.lpSDTable = g_SurfaceTable;
    g_DD.lpImageTable = g_ImageTable;
    g_DD.nSurfaceNum = kBuiltInSurfaceCount;
    Database.m_vecBmpCharaExc.resize(kSheets + 2);
    for (int k = 1; k <= kSheets; ++k) {
      Database.m_vecBmpCharaExc[k].m_strFile = SheetFile(k);
      WriteBytesTo(m_Dir / SheetFile(k), SheetBytes(k));
    }
    Database.m_vecBmpCharaExc[kSheets + 1].m_strFile = SheetFile(1);
    WriteBytesTo(m_Dir / "Scene.bmp", SheetBytes(0));
  }
  void TearDown() override {
    DDReleaseSurfaceVector(g_CharaBmpSurfaces);
    g_CharaBmpSurfaces.clear();
    g_CharaBmpImages.clear();
    g_DD.lpSDTable = nullptr;
    g_DD.lpImageTable = nullptr;
    g_DD.nSurfaceNum = 0;
    m_pDrawing.reset();
    Database = m_SavedDb;
  }
  static int LiveImages() {
    return DDIsDirect3D() ? g_DD.lpDevice->CountLiveImages() : g_DD.lpDD->CountLiveImages();
  }
  // The back buffer's bytes, as a lock gives them, in any mode.
  static std::vector<uint8_t> Screen() {
    cSurfaceLock lock;
    if (!lock.Lock(&BackBuffer)) return {};
    const size_t nRow = size_t(lock.m_lpSD->nWidth) * size_t(lock.m_nBytesPerPixel);
    const size_t nPitch = size_t(lock.m_nPitch) * size_t(lock.m_nBytesPerPixel);
    std::vector<uint8_t> bytes;
    for (int y = 0; y < lock.m_lpSD->nHeight; ++y)
      bytes.insert(bytes.end(), lock.m_lpBits + y * nPitch, lock.m_lpBits + y * nPitch + nRow);
    return bytes;
  }
  // The sheet drawn cell by cell, as characters draw it, over a cleared
  // screen.
  static std::vector<uint8_t> Drawn(DDSURFACEDATA* lpSD) {
    DDFillSurface(&BackBuffer, 0);
    for (int y = 0; y < kSheetHeight; y += 32)
      for (int x = 0; x < kSheetWidth; x += 32) DDBlt(&BackBuffer, x, y, 32, 32, lpSD, x, y, 1);
    return Screen();
  }

  cTempFolder m_Dir{true};
  cDatabase m_SavedDb;
  std::unique_ptr<cHeadlessDrawing> m_pDrawing;
};

// Each picture counts once: in DirectDraw a sheet holds two pictures (as
// it is and mirrored), each shared by its forms in video and in system
// memory; in Direct3D one, which the other forms draw through. A set
// naming a sheet another names holds none of its own. A full-screen
// picture still loads, and every form draws what a load of its own drew.
TEST_P(ManySheets, LoadEachPictureOnceAndDrawAsLoadsOfTheirOwn) {
  ASSERT_TRUE(m_pDrawing->Ok());
  const int64_t nHeldBefore = plat::gfx::LoadedImagePixels();
  const int nLiveBefore = LiveImages();
  cPlayScene scene;
  scene.LoadCharaBitmaps();
  ASSERT_EQ(g_CharaBmpSurfaces.size(), size_t(kSheets + 1) * 4);
  for (const DDSURFACEDATA& sd : g_CharaBmpSurfaces) ASSERT_TRUE(sd.lpDT || sd.lpDDS);
  const int64_t nPictures = GetParam().bDirect3D ? 1 : 2;
  EXPECT_EQ(plat::gfx::LoadedImagePixels() - nHeldBefore,
            kSheets * nPictures * kSheetWidth * kSheetHeight);

  DDSURFACEDATA picture;
  ASSERT_EQ(DDCreateSurfaceFromFile(&picture, "Scene.bmp", 1, g_DD.nBpp, 0, 0, nullptr, 0, 0, 0, 0),
            0);

  for (int k : {1, kSheets, kSheets + 1}) {
    for (int nForm = 0; nForm < 4; ++nForm) {
      SCOPED_TRACE(testing::Message() << "sheet " << k << " form " << nForm);
      const size_t nAt = size_t(k - 1) * 4 + size_t(nForm);
      const DDIMAGEDATA& d = g_CharaBmpImages[nAt];
      DDSURFACEDATA own;
      ASSERT_EQ(DDCreateSurfaceFromFile(&own, d.szFileName, d.bColorKey, g_DD.nBpp, d.nMemory,
                                        d.nMemoryType, nullptr, 0, d.nMirrorWidth, 0, 0),
                0);
      EXPECT_EQ(Drawn(&g_CharaBmpSurfaces[nAt]), Drawn(&own));
    }
  }

  scene.ReleasePlayBitmaps();
  DDReleaseSurface(&picture);
  EXPECT_EQ(plat::gfx::LoadedImagePixels(), nHeldBefore);
  EXPECT_EQ(LiveImages(), nLiveBefore);
}

INSTANTIATE_TEST_SUITE_P(Modes, ManySheets, testing::ValuesIn(kSheetModes),
                         [](const testing::TestParamInfo<SHEETMODE>& info) {
                           return std::string(info.param.szName);
                         });

}  // namespace
