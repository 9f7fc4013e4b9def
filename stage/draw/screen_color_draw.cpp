// The screen colour laid over the play screen each frame: blended into the
// back buffer, or, in 8-bit colour, into the display palette.
#include "draw/blit.h"
#include "draw/built_in_tables.h"
#include "draw/draw_context.h"
#include "draw/fades.h"
#include "draw/tint_trans.h"
#include "stage/draw/play_screen_draw.h"
#include "stage/objects/play_state.h"
#include "stage/objects/stage_surfaces.h"

void DrawScreenColor(cPlayState& play, int bStill) {
  cScreenColor& sc = play.Screen().m_ScreenColor;
  if (!sc.m_bActive) return;
  if (DDIsDirect3D()) {
    const int32_t t = sc.StepLevel(bStill);
    if (g_DD.lpDTCon->bVirtualBackBuffer) {
      DDSURFACEDATA* pWork = &g_SurfaceTable[SURF_WORK_COLOUR];
      DDFillRectColor(
          pWork, 0, 0, 640, 480,
          0xFF000000u | uint32_t(sc.m_cRed) << 16 | uint32_t(sc.m_cGreen) << 8 | sc.m_cBlue);
      DDBltTrans(&BackBuffer, 0, 0, 640, 480, pWork, 0, 0, 0, nullptr, t);
    } else {
      DDChangeColor(&BackBuffer, 0, 0, 640, 480, t, sc.m_cRed, sc.m_cGreen, sc.m_cBlue);
    }
    return;
  }
  if (g_DD.nBpp != 8) {
    sc.m_bActive = 0;
    return;
  }
  if (bStill) return;
  const bool bBlinkEnd = sc.m_bBlink && sc.m_nFrame >= sc.m_nDuration;
  const int32_t t = sc.StepLevel(0);
  DDPALETTE& work = g_DD.DisplayPalette;
  if (bBlinkEnd) {
    work = g_DD.ProgramPalette;
  } else {
    DDBlendPalette(work, 0, 255, t, sc.m_cRed, sc.m_cGreen, sc.m_cBlue, g_DD.ProgramPalette);
  }
  // A plain change ends with its duration here: the palette keeps the colour.
  if (!sc.m_bBlink && !sc.m_bReturn && sc.m_nFrame >= sc.m_nDuration) sc.m_bActive = 0;
  if (g_DD.lpDDPalette) g_DD.lpDDPalette->SetEntries(0, 256, work.data());
}
