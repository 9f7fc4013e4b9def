// The per-frame check of lost DirectDraw surfaces and the restore of the
// program's collections and the fonts' digit sheets.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "draw/device_restore.h"
#include "draw/draw_context.h"
#include "draw/font_tables.h"
#include "draw/surfaces.h"
#include "platform/gfx/display_config.h"
#include "platform/gfx/fault_hooks.h"
#include "scenes/menu_surfaces.h"
#include "scenes/scene_manager.h"
#include "tests/platform/gfx/bmp_builder.h"
#include "tests/support/temp_folder.h"

namespace {

// The font-restore callback appends each sheet and font number it is given. SetUp empties this
// list, and the tests compare it with the expected order.
std::vector<std::pair<DDSURFACEDATA*, int>> g_Rendered;

// SetUp clears injected faults, resets the display config, starts a 640 x 480 16-bit device in
// DirectDraw mode and writes two pictures into a temp folder. TearDown clears the font hook,
// releases the surfaces and zeroes the global screen records, so the next DDInit starts from
// nothing.
class SurfaceRecoveryTest : public testing::Test {
 protected:
  void SetUp() override {
    plat::gfx::ClearAllFaults();
    plat::gfx::SetDisplayConfig({});
    ASSERT_TRUE(DDInit(0, nullptr, 640, 480, 16, 0, 0, 1, 60, 0, nullptr, nullptr, 0, 0));
    m_strPicture = WritePicture("picture.bmp");
    m_strGone = WritePicture("gone.bmp");
    g_Rendered.clear();
  }
  void TearDown() override {
    DDSetFontRestore({});
    for (DDSURFACEDATA* sd : {&m_Picture, &m_Blank, &m_Gone, &m_System}) DDReleaseSurface(sd);
    DDReleaseAll();
    for (DDSURFACEDATA* sd : {&PrimarySD, &BackBuffer, &SystemWorkSD}) DDZeroSurface(sd);
    g_DD.bInitialized = 0;
  }
  // A 4 x 4 24-bit picture of one colour.
  std::string WritePicture(const char* szName) {
    plat::gfx::test::cBmpBuilder b;
    b.nWidth = 4;
    b.nHeight = 4;
    // All sixteen pixels get the same three bytes, so any pixel read back stands for the whole
    // picture.
    for (int i = 0; i < 16; ++i) b.pixels.insert(b.pixels.end(), {0x40, 0x80, 0xC0});
    const std::vector<uint8_t> bytes = b.Build();
    const std::string strPath = m_Folder.Path() + "/" + szName;
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // DDCreateSurfaceFromFile reads it.
    std::ofstream(strPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return strPath;
  }
  // Builds a picture loaded from file, a blank 4 x 4 surface, a picture whose file is then
  // deleted, and a copy of the first picture made with memory argument 1, which the tests treat as
  // system memory.
  void MakeSurfaces() {
    ASSERT_EQ(
        DDCreateSurfaceFromFile(&m_Picture, m_strPicture.c_str(), 1, 16, 0, 0, nullptr, 0, 0, 0, 0),
        0);
    ASSERT_TRUE(DDCreateSurface(&m_Blank, 4, 4, 1, 0, 0, 0, 0));
    ASSERT_EQ(DDCreateSurfaceFromFile(&m_Gone, m_strGone.c_str(), 1, 16, 0, 0, nullptr, 0, 0, 0, 0),
              0);
    ASSERT_EQ(
        DDCreateSurfaceFromFile(&m_System, m_strPicture.c_str(), 1, 16, 1, 0, nullptr, 0, 0, 0, 0),
        0);
    // m_Gone is valid now but has no file to reload from after a loss.
    std::filesystem::remove(m_strGone);
  }
  // Reads pixel (1, 1) as 16 bits to match the 16-bit device from SetUp.
  static uint16_t Pixel(DDSURFACEDATA& sd) {
    return uint16_t(sd.lpDDS->lpDDSurface->ReadPixel(1, 1));
  }
  static bool IsLost(DDSURFACEDATA& sd) { return sd.lpDDS->lpDDSurface->IsLost(); }

  cTempFolder m_Folder;
  std::string m_strPicture, m_strGone;
  DDSURFACEDATA m_Picture, m_Blank, m_Gone, m_System;
};

TEST_F(SurfaceRecoveryTest, EachLostSurfaceIsRestoredAndItsPictureLoadedAgain) {
  MakeSurfaces();
  const uint16_t picture = Pixel(m_Picture);
  ASSERT_NE(picture, 0);
  // Marks the device's video-memory surfaces as lost in one call.
  g_DD.lpDD->LoseSurfaces();
  EXPECT_TRUE(g_SceneManager.RestoreOneSurface(m_Picture));
  EXPECT_EQ(Pixel(m_Picture), picture);
  // bLost stays 1 after the restore and records for the owner that the surface was lost, even
  // though the picture was loaded again.
  EXPECT_EQ(m_Picture.bLost, 1);
  // A blank surface has no file: its owner draws it again.
  EXPECT_TRUE(g_SceneManager.RestoreOneSurface(m_Blank));
  // The surface itself is no longer lost but is empty; bLost 1 tells its owner to draw it again.
  EXPECT_EQ(m_Blank.bLost, 1);
  EXPECT_FALSE(IsLost(m_Blank));
  // A picture whose file is gone cannot come back.
  EXPECT_FALSE(g_SceneManager.RestoreOneSurface(m_Gone));
  // System memory is never lost.
  EXPECT_TRUE(g_SceneManager.RestoreOneSurface(m_System));
  // bLost stays 0 and the pixel survives, because this surface was never lost.
  EXPECT_EQ(m_System.bLost, 0);
  EXPECT_EQ(Pixel(m_System), picture);
}

// Records over one picture's pixels (as a sheet's forms in video and in
// system memory share them) come back together, whichever of them the
// restore meets first; pixels held in system memory are never lost.
TEST_F(SurfaceRecoveryTest, RecordsSharingAPicturesPixelsComeBackTogether) {
  for (const int nMemory : {0, 1}) {
    for (const bool bSharerFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << "memory " << nMemory << (bSharerFirst ? " sharer" : ""));
      DDSURFACEDATA holder, sharer;
      ASSERT_EQ(DDCreateSurfaceFromFile(&holder, m_strPicture.c_str(), 1, 16, nMemory, 0, nullptr,
                                        0, 0, 0, 0),
                0);
      ASSERT_TRUE(DDShareSurfacePixels(&sharer, &holder));
      const uint16_t picture = Pixel(holder);
      ASSERT_NE(picture, 0);
      g_DD.lpDD->LoseSurfaces();
      // Only a sharer in video memory (nMemory 0) is lost; with nMemory 1 it stays intact.
      EXPECT_EQ(IsLost(sharer), nMemory == 0);
      std::vector<DDSURFACEDATA*> records{&holder, &sharer};
      // With the swap, the restore meets the sharer, which was built from the holder's pixels and
      // not from a file, before it meets the holder.
      if (bSharerFirst) std::swap(records[0], records[1]);
      EXPECT_TRUE(g_SceneManager.RestoreSurfaceVector(records));
      EXPECT_FALSE(IsLost(holder));
      EXPECT_EQ(Pixel(holder), picture);
      // Restoring either record brings back the shared pixels for both.
      EXPECT_EQ(Pixel(sharer), picture);
      DDReleaseSurface(&holder);
      DDReleaseSurface(&sharer);
    }
  }
}

// The restore goes in vector order and stops at m_Gone, whose file is gone. m_Picture before it
// comes back, m_Blank after it stays lost. An empty deque restores nothing and returns true.
TEST_F(SurfaceRecoveryTest, ACollectionStopsAtItsFirstFailure) {
  MakeSurfaces();
  g_DD.lpDD->LoseSurfaces();
  std::vector<DDSURFACEDATA*> records{&m_Picture, &m_Gone, &m_Blank};
  EXPECT_FALSE(g_SceneManager.RestoreSurfaceVector(records));
  EXPECT_FALSE(IsLost(m_Picture));
  EXPECT_TRUE(IsLost(m_Blank));
  std::deque<DDSURFACEDATA> none;
  EXPECT_TRUE(g_SceneManager.RestoreSurface(none));
}

TEST_F(SurfaceRecoveryTest, DigitSheetsInVideoMemoryAreDrawnAgainWithTheirFont) {
  DDSURFACEDATA sheets[3];
  // sheets[0] and sheets[1] are in video memory; sheets[2] is made with memory argument 1 and is
  // never lost.
  ASSERT_TRUE(DDCreateSurface(&sheets[0], 40, 10, 1, 0, 0, 0, 0));
  ASSERT_TRUE(DDCreateSurface(&sheets[1], 40, 10, 1, 0, 0, 0, 0));
  ASSERT_TRUE(DDCreateSurface(&sheets[2], 40, 10, 1, 1, 0, 0, 0));
  g_DD.lpDD->LoseSurfaces();
  EXPECT_TRUE(g_SceneManager.RestoreFontSurfaces(sheets, 3));  // no fonts yet: restored only
  EXPECT_FALSE(sheets[0].lpDDS->lpDDSurface->IsLost());
  // The third member of the hook redraws a sheet; here it only records the sheet and font number
  // it receives.
  DDSetFontRestore({nullptr, nullptr, [](DDSURFACEDATA* lpSheet, int nFont) {
                      g_Rendered.push_back({lpSheet, nFont});
                    }});
  g_DD.lpDD->LoseSurfaces();
  EXPECT_TRUE(g_SceneManager.RestoreFontSurfaces(sheets, 3));
  // Each lost sheet is redrawn with its index as the font number; sheets[2] is skipped because it
  // was not lost.
  EXPECT_EQ(g_Rendered,
            (std::vector<std::pair<DDSURFACEDATA*, int>>{{&sheets[0], 0}, {&sheets[1], 1}}));
  for (DDSURFACEDATA& sd : sheets) DDReleaseSurface(&sd);
}

TEST_F(SurfaceRecoveryTest, TheFrameCheckRestoresTheScreenWhenItWasLost) {
  MakeSurfaces();
  // This is the only number sheet created, so the redraw list should hold it alone.
  ASSERT_TRUE(DDCreateSurface(&g_NumberSheet[2], 40, 10, 1, 0, 0, 0, 0));
  DDSetFontRestore({nullptr, nullptr, [](DDSURFACEDATA* lpSheet, int nFont) {
                      g_Rendered.push_back({lpSheet, nFont});
                    }});
  // With nothing lost, the check returns true and restores nothing.
  EXPECT_TRUE(g_SceneManager.CheckLostSurface());
  // The next Flip reports SurfaceLost, which leaves the primary surface lost for the check that
  // follows.
  plat::gfx::FailNext(plat::gfx::eFaultPoint::Flip, plat::gfx::eGfxResult::SurfaceLost);
  DDFlipOrBltToScreen(1);
  ASSERT_TRUE(PrimarySD.lpDDS->lpDDSurface->IsLost());
  EXPECT_TRUE(g_SceneManager.CheckLostSurface());
  EXPECT_FALSE(PrimarySD.lpDDS->lpDDSurface->IsLost());
  EXPECT_FALSE(BackBuffer.lpDDS->lpDDSurface->IsLost());
  // The program's digit sheets are drawn again with their fonts.
  EXPECT_EQ(g_Rendered, (std::vector<std::pair<DDSURFACEDATA*, int>>{{&g_NumberSheet[2], 2}}));
  DDReleaseSurface(&g_NumberSheet[2]);
}

// After a loss, the frame check restores a menu work surface so it is no longer lost, with bLost 1
// so its scene composes it again. ReleaseMenuSurfaces then empties g_MenuSurfaces.
TEST_F(SurfaceRecoveryTest, TheMenusWorkSurfacesComeBackBlankForTheirScenesToCompose) {
  MakeSurfaces();
  DDSURFACEDATA* pBox = CreateMenuSurface(32, 32, 1);
  ASSERT_NE(pBox, nullptr);
  g_DD.lpDD->LoseSurfaces();
  ASSERT_TRUE(PrimarySD.lpDDS->lpDDSurface->IsLost());
  EXPECT_TRUE(g_SceneManager.CheckLostSurface());
  EXPECT_FALSE(IsLost(*pBox));
  EXPECT_EQ(pBox->bLost, 1);
  ReleaseMenuSurfaces();
  EXPECT_TRUE(g_MenuSurfaces.empty());
}

}  // namespace
