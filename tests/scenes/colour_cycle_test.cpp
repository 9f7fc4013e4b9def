// Colour cycling: the bouncing channels of the device's colour table, the
// rotation of the 8-bit colour table's shimmering block, and nothing elsewhere.
#include "scenes/colour_cycle.h"

#include <gtest/gtest.h>

#include <vector>

#include "files/system_data.h"
#include "scenes/scene_manager.h"
#include "support/draw_setup.h"

namespace {

// Each test starts from a zeroed colour-cycle state and a cycle step of 16, and gets back the
// system data it found, so flags a test sets (the step, m_bPaletteCycle) do not leak into later
// tests.
class PaletteCycling : public testing::Test {
 protected:
  void SetUp() override {
    // The copy is taken before the step is changed, so TearDown restores the step too.
    m_Saved = g_SystemData;
    g_SceneManager.m_ColourCycle = COLOURCYCLE{};
    g_SystemData.m_nCycleStep = 16;
  }
  void TearDown() override {
    g_SystemData = m_Saved;
    g_SceneManager.m_ColourCycle = COLOURCYCLE{};
  }
  cSystemData m_Saved;
};

// Bits 16 to 23 of a packed colour; the device table keeps its alpha in the top byte, which this
// mask drops.
uint32_t Red(uint32_t c) { return (c >> 16) & 0xFF; }

// From value 0 with step 16 between 0 and 255: the first call gives 16, fifteen calls reach 240,
// the next would pass 255 so it repeats 240 and turns, fourteen calls fall to 16, and the call at
// index 30 repeats 16 and is the only one that reports a turn at the minimum.
TEST_F(PaletteCycling, PingPongNeverTakesItsBounds) {
  int v = 0, d = 0;
  std::vector<int> seen;
  std::vector<int> turnsAtMin;
  for (int i = 0; i < 34; ++i) {
    if (PingPong(v, d, 16, 0, 255)) turnsAtMin.push_back(i);
    seen.push_back(v);
  }
  // 16 .. 240, held at 240 for one call, down to 16, held there, up again.
  std::vector<int> want;
  for (int x = 16; x <= 240; x += 16) want.push_back(x);
  want.push_back(240);
  for (int x = 224; x >= 16; x -= 16) want.push_back(x);
  want.push_back(16);
  want.push_back(32);
  want.push_back(48);
  want.push_back(64);
  EXPECT_EQ(seen, want);
  EXPECT_EQ(turnsAtMin, (std::vector<int>{30}));
  // A step from data cannot overflow.
  int big = 2147483000, dir = 0;
  // 2147483000 plus a step of 2147483000 would overflow an int; the call keeps the value, returns
  // 0 and sets the direction to 1 instead.
  EXPECT_EQ(PingPong(big, dir, 2147483000, 0, 2147483647), 0);
  EXPECT_EQ(big, 2147483000);
  EXPECT_EQ(dir, 1);
}

TEST_F(PaletteCycling, DeviceTableShowsEachChannelBeforeItsStep) {
  cHeadlessDrawing drawing(1, 32);
  std::vector<int> reds;
  int nHueChanges = 0;
  uint32_t lastHue = 0;
  for (int i = 0; i < 40; ++i) {
    // The colour is read after each call, yet the first reading is 0: a call shows a channel's
    // value before it steps it.
    CyclePalette();
    reds.push_back(static_cast<int>(Red(g_SceneManager.m_ColourCycle.ColorTable[3].dwColor)));
    const uint32_t c9 = g_SceneManager.m_ColourCycle.ColorTable[9].dwColor;
    // A mask of the channels that are lit, red 1, green 2, blue 4; red with blue gives 5.
    const uint32_t hue = (Red(c9) ? 1u : 0u) | ((c9 >> 8) & 0xFF ? 2u : 0u) | (c9 & 0xFF ? 4u : 0u);
    // Only lit hues are compared, so a moment with every channel at zero between two colours is
    // not counted as a change.
    if (hue && lastHue && hue != lastHue) ++nHueChanges;
    if (hue) lastHue = hue;
  }
  EXPECT_EQ(reds[0], 0);
  EXPECT_EQ(reds[1], 16);
  EXPECT_EQ(reds[15], 240);
  EXPECT_EQ(reds[16], 240);
  EXPECT_EQ(reds[17], 224);
  // One bottom turn of channel 8 in 40 calls: the rainbow moved on once.
  EXPECT_EQ(g_SceneManager.m_ColourCycle.nRainbow, 1);
  EXPECT_EQ(nHueChanges, 1);
  EXPECT_EQ(g_SceneManager.m_ColourCycle.ColorTable[1].nColorOp, 7);
  EXPECT_EQ(g_SceneManager.m_ColourCycle.ColorTable[2].nColorOp, 10);
  EXPECT_EQ(g_SceneManager.m_ColourCycle.ColorTable[1].dwColor >> 24, 0xFFu);
}

TEST_F(PaletteCycling, EightBitPaletteTurnsEverySixthCall) {
  struct {
    const char* szName;
    int nBpp;
    int bFlag;
    bool bTurns;
  } cases[] = {
      {"8 bits with the flag", 8, 1, true},
      {"8 bits without the flag", 8, 0, false},
      {"32 bits with the flag", 32, 1, false},
  };
  for (const auto& c : cases) {
    // The drawing is rebuilt for each case so it runs at that case's colour depth.
    cHeadlessDrawing drawing(0, c.nBpp);
    g_SystemData.m_bPaletteCycle = c.bFlag;
    g_SceneManager.m_ColourCycle = COLOURCYCLE{};
    // Entry i gets red i, so a moved entry shows which index it came from.
    for (int i = 0; i < 256; ++i) g_DD.DisplayPalette[size_t(i)] = {uint8_t(i), 0, 0, 0};
    std::vector<int> changedAt;
    for (int call = 1; call <= 13; ++call) {
      const uint8_t before = g_DD.DisplayPalette[208].byRed;
      CyclePalette();
      if (g_DD.DisplayPalette[208].byRed != before) changedAt.push_back(call);
    }
    if (c.bTurns) {
      EXPECT_EQ(changedAt, (std::vector<int>{6, 12})) << c.szName;
      // Each group of four turned once toward lower indexes, twice now.
      EXPECT_EQ(g_DD.DisplayPalette[208].byRed, 210) << c.szName;
      EXPECT_EQ(g_DD.DisplayPalette[211].byRed, 209) << c.szName;
      // Entry 240 keeps its own red: it lies outside the rotating block.
      EXPECT_EQ(g_DD.DisplayPalette[240].byRed, 240) << c.szName;
    } else {
      EXPECT_TRUE(changedAt.empty()) << c.szName;
    }
  }
}

}  // namespace
