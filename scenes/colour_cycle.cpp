/*
 * Advances the colour cycling by one step per call, keeping its state in the scene manager's
 * COLOURCYCLE so that it carries over from scene to scene. CyclePalette chooses the path. In
 * Direct3D, StepDirect3D moves each of the nine channel values with PingPong by the system data's
 * cycle step and rewrites entries 1 to 9 of ColorTable. Otherwise, when palette cycling is
 * switched on and the screen is 8-bit, StepColourTable8 rotates 32 display-palette entries on
 * every sixth call and passes them to the palette object.
 */
#include "scenes/colour_cycle.h"

#include <cstdint>

#include "draw/draw_context.h"
#include "draw/fades.h"
#include "files/system_data.h"
#include "scenes/scene_manager.h"

namespace {

// The drawing library's stage operations the table hands on.
constexpr int kOpAdd = 7;
constexpr int kOpSubtract = 10;

// The 8-bit mode's shimmering block: eight groups of four entries from 208,
// turned one place every sixth call.
constexpr int kCycleFirst = 208;
constexpr int kCycleGroups = 8;
constexpr int kCycleGroupSize = 4;
constexpr int kCycleInterval = 6;

uint32_t Argb(int r, int g, int b) {
  return 0xFF000000u | uint32_t(r & 0xFF) << 16 | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF);
}

void StepDirect3D(COLOURCYCLE& c) {
  const int nStep = g_SystemData.m_nCycleStep;
  int bBottomTurn = 0;
  for (int i = 0; i < kCycleChannels; ++i) {
    // Each entry shows its channel as it was before this call's step.
    const int v = c.anValue[i];
    // The value written is v from before the step. For example, with a step of 4, a rising 252
    // does not become 256: 252 + 4 ≥ 255, so the direction turns and the value stays 252.
    const int bTurned = PingPong(c.anValue[i], c.anDirection[i], nStep, 0, 255);
    DDBLTCOLOR& e = c.ColorTable[i + 1];
    e.nColorOp = kOpAdd;
    switch (i) {
      case 0:
        e.dwColor = Argb(v, v, v);
        break;
      case 1:
        e.dwColor = Argb(v, v, v);
        // The same grey as entry 1, but with the subtract operation, so this entry darkens where
        // entry 1 lightens.
        e.nColorOp = kOpSubtract;
        break;
      case 2:
        e.dwColor = Argb(v, 0, 0);
        break;
      case 3:
        e.dwColor = Argb(0, v, 0);
        break;
      case 4:
        e.dwColor = Argb(0, 0, v);
        break;
      case 5:
        e.dwColor = Argb(v, v, 0);
        break;
      case 6:
        e.dwColor = Argb(v, 0, v / 4);
        break;
      case 7:
        e.dwColor = Argb(v / 4, 0, v);
        break;
      default: {
        static constexpr int kRainbow[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
        const int* m = kRainbow[c.nRainbow & 3];
        e.dwColor = Argb(v * m[0], v * m[1], v * m[2]);
        // This is entry 9; only its turn at the minimum is kept for the hue change below.
        bBottomTurn = bTurned;
        break;
      }
    }
  }
  // The hue changes only when entry 9 bounces at its darkest, going red, green, blue, yellow, and
  // wrapping from 3 back to 0.
  if (bBottomTurn) c.nRainbow = (c.nRainbow + 1) % 4;
}

void StepColourTable8(COLOURCYCLE& c) {
  // The counter runs 1 to 5 without rotating; the sixth call resets it and rotates.
  if (++c.nCounter < kCycleInterval) return;
  c.nCounter = 0;
  DDPALETTE& work = g_DD.DisplayPalette;
  for (int g = 0; g < kCycleGroups; ++g) {
    const int nFirst = kCycleFirst + g * kCycleGroupSize;
    // Each group rotates by one place within itself, from 208–211 up to 236–239, reading and
    // writing the same working palette.
    DDCyclePalette(work, nFirst, nFirst + kCycleGroupSize - 1, 1, 1, work);
  }
  // Without a palette object, only the working copy changes.
  if (g_DD.lpDDPalette)
    g_DD.lpDDPalette->SetEntries(kCycleFirst, kCycleGroups * kCycleGroupSize,
                                 work.data() + kCycleFirst);
}

}  // namespace

int PingPong(int& nValue, int& nDirection, int nStep, int nMin, int nMax) {
  // In 64 bits: a step from data cannot overflow the sum.
  if (nDirection == 0) {
    if (static_cast<int64_t>(nValue) + nStep >= nMax)
      nDirection = 1;
    else
      nValue += nStep;
    return 0;
  }
  // A falling value turns before it reaches the minimum. For example, 3 with a step of 4 gives 3 −
  // 4 ≤ 0, so the direction becomes rising, the value stays 3, and the call returns 1.
  if (static_cast<int64_t>(nValue) - nStep <= nMin) {
    nDirection = 0;
    return 1;
  }
  nValue -= nStep;
  return 0;
}

void CyclePalette() {
  COLOURCYCLE& c = g_SceneManager.m_ColourCycle;
  if (DDIsDirect3D()) {
    StepDirect3D(c);
    return;
  }
  if (g_SystemData.m_bPaletteCycle && g_DD.nBpp == 8) StepColourTable8(c);
}
