// Limited sight: a screen-sized window onto a mask of the screen's colour
// with a hole of the player's sight range in its middle, laid over the
// stage so that only the part around the player shows.
#include <algorithm>

#include "base/logs.h"
#include "draw/blit.h"
#include "draw/built_in_tables.h"
#include "draw/circle_lens.h"
#include "draw/draw_context.h"
#include "draw/surfaces.h"
#include "files/system_data.h"
#include "stage/draw/play_screen_draw.h"
#include "stage/objects/play_screen_layout.h"
#include "stage/objects/play_state.h"
#include "stage/objects/stage_surfaces.h"

// Works in 64 bits, then clamps so the 640×480 window stays inside the mask (the max with 0 covers
// masks smaller than that); with mask 1280×960, draw area 640×480 and no scroll, x = 640−320 = 320
// and y = 480−240 = 240.
void SightWindow(int32_t nMaskW, int32_t nMaskH, int32_t nScrLeft, int32_t nScrTop, int32_t nDrawW,
                 int32_t nDrawH, int nFacingSign, int32_t nRange, int nKind, int32_t& sx,
                 int32_t& sy) {
  int64_t x = int64_t{nMaskW >> 1} - (nDrawW >> 1) - nScrLeft;
  int64_t y = int64_t{nMaskH >> 1} - (nDrawH >> 1) - nScrTop;
  // For sight kinds 2 and 4, moves the window by the facing sign times (half the draw width minus
  // the range).
  if (nKind == 2 || nKind == 4)
    x += int64_t{nFacingSign} * (nDrawW >> 1) - int64_t{nFacingSign} * nRange;
  sx = static_cast<int32_t>(std::clamp<int64_t>(x, 0, std::max(nMaskW - 640, 0)));
  sy = static_cast<int32_t>(std::clamp<int64_t>(y, 0, std::max(nMaskH - 480, 0)));
}

void CreateSightSurfaces(const cPlayState& play) {
  DDSURFACEDATA* pMask = &g_SurfaceTable[SURF_SIGHT_MASK];
  DDSURFACEDATA* pHole = &g_SurfaceTable[SURF_SIGHT_HOLE];
  // Only the first player's range counts; the upper bound keeps 1280 + 2n from overflowing 32
  // bits.
  const cPlayerObj* pPlayer =
      play.Objects().m_Players.empty() ? nullptr : &play.Objects().m_Players[0];
  // A negative range from the data is no sight at all, never a negative hole.
  const int32_t n = pPlayer ? std::clamp(pPlayer->m_nSightRange, 0, 0x3FFFFFFF / 2 - 960) : 0;
  // Both surfaces are released first, so a range of 0 leaves no hole surface behind.
  DDReleaseSurface(pMask);
  DDReleaseSurface(pHole);
  // Twice the screen plus the hole's diameter, so a 640×480 window fits wherever the hole sits; n
  // = 100 gives 1480×1160.
  const int32_t w = 1280 + 2 * n, h = 960 + 2 * n;
  if (!DDCreateSurface(pMask, w, h, 1, 1, 0, 0, 0)) {
    OutOfMemoryClose();
    return;
  }
  DDFillSurface(pMask, 16);
  // A range of 0 leaves a solid mask with no hole.
  if (n == 0) return;
  const int nKind = pPlayer->m_Def.m_cSightShape;
  // Kinds 1 and 2 cut a round hole of radius n at the centre from a square filled with the
  // transparent value; other kinds cut a 2n square filled with 0.
  if (nKind == 1 || nKind == 2) {
    if (!DDCreateSurface(pHole, 2 * n, 2 * n, 1, 1, 0, 0, 0)) {
      OutOfMemoryClose();
      return;
    }
    if (g_SystemData.m_bTrueColorImages)
      DDFillSurfaceColor(pHole, DDIsDirect3D() ? g_DD.lpDTCon->dwTransparent : g_DD.dwColorKey);
    else
      DDFillSurface(pHole, 0);
    DDBltCircle(pMask, w / 2, h / 2, n, n, n, 1, pHole, n, n, 0);
  } else {
    DDFillRect(pMask, w / 2 - n, h / 2 - n, 2 * n, 2 * n, 0);
  }
}

void DrawSight(DDSURFACEDATA* pTarget, const cPlayerObj& player) {
  DDSURFACEDATA* pMask = &g_SurfaceTable[SURF_SIGHT_MASK];
  // Draws nothing until the mask has been made.
  if (pMask->nWidth <= 0 || pMask->nHeight <= 0) return;
  int32_t sx = 0, sy = 0;
  SightWindow(pMask->nWidth, pMask->nHeight, player.m_nScrLeft, player.m_nScrTop, player.m_nDrawW,
              player.m_nDrawH, player.FacingSign(), std::max(player.m_nSightRange, 0),
              player.m_Def.m_cSightShape, sx, sy);
  DDBlt(pTarget, 0, 0, 640, 480, pMask, sx, sy, 1);
}
