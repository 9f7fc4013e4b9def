// A panel drawn onto the back buffer and read back: the ranking table and the
// stage-end result panel draw with the standard font into a framed box and
// mark rows with the mark sheet. The headless drawing gives them four colours
// a test can tell apart.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "draw/blit.h"
#include "draw/built_in_tables.h"
#include "draw/font_tables.h"
#include "files/system_data.h"
#include "scenes/scene_manager.h"
#include "support/box_glyphs.h"
#include "support/draw_setup.h"

constexpr uint32_t kPanelBack = 0x204080, kPanelFrame = 0xFFFF00, kPanelInk = 0xFFFFFF,
                   kPanelMark = 0x00FF00;

class cPanelDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Drawing.Ok());
    cHeadlessDrawing::SetColours(
        {{0, 0x000000}, {3, kPanelBack}, {5, kPanelMark}, {240, kPanelFrame}, {241, kPanelInk}});
    const DDFONTDATA& d = g_FontSpec[1];
    g_Font[1].Create(d.szFace, d.nWidth, d.nHeight, d.nPitch, d.nLineHeight, d.nPalNum, nullptr,
                     d.nFrameThickness, d.nFrameColor, nullptr, 0);
    m_SavedSystem = g_SystemData;
    // The mark: a 16-pixel cell of the sheet in the mark's colour.
    DDSURFACEDATA& sheet = g_SurfaceTable[49];
    ASSERT_TRUE(DDCreateSurface(&sheet, 64, 64, 1, 0, 0, 0, 0));
    DDFillRect(&sheet, 0, 0, 64, 64, 0);
    DDFillRect(&sheet, 16, 48, 16, 16, 5);
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 3);
  }
  void TearDown() override {
    DDReleaseSurface(&g_SurfaceTable[49]);
    g_Font[1].Release();
    g_SystemData = m_SavedSystem;
    g_SceneManager.m_nSubMode = 0;
  }
  static uint32_t At(int x, int y) { return cHeadlessDrawing::Rgb(&BackBuffer, x, y); }
  // Whether any ink lies in the w pixels from x of the 16-pixel line at y.
  static bool InkIn(int x, int y, int w) {
    for (int i = x; i < x + w; ++i)
      for (int j = y; j < y + 16; ++j)
        if (At(i, j) == kPanelInk) return true;
    return false;
  }

  boxglyphs::cUseGlyphs m_Glyphs;
  cHeadlessDrawing m_Drawing;
  cSystemData m_SavedSystem;
};
