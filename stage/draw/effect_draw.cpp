// An effect's frame: its strip's current cell at its stage place, stretched
// to its size when scaled.
#include <cstdint>

#include "base/trunc_int.h"
#include "database/database.h"
#include "draw/blit.h"
#include "stage/draw/object_paint.h"
#include "stage/draw/off_target.h"
#include "stage/draw/sprite_source.h"
#include "stage/objects/effect_obj.h"
#include "stage/objects/play_state.h"
#include "stage/objects/stage_surfaces.h"

int Draw(const cPlayState& play, cEffectObj& effect, DDSURFACEDATA* pTarget, int bStill) {
  // No frames, or no effect: nothing to show. The none entry (0) would loop
  // unseen for ever, so it ends as well.
  if (effect.m_nEffect <= 0 || !effect.m_Anim.HasSteps()) return 1;
  int32_t nCell = 0;
  if (effect.m_bRunWhenStill || !bStill) {
    nCell = effect.m_Anim.Tick();
    if (nCell == ANIMESTEP_END) return 1;
  } else {
    nCell = effect.m_Anim.GetCell();
  }
  if (nCell < 0) nCell = 0;
  const cEdEffect& entry = Database.m_vecEffect.At(effect.m_nEffect);
  const int x = TruncI32(effect.m_dX - play.Screen().CameraX()),
            y = TruncI32(effect.m_dY - play.Screen().CameraY());
  const int w = effect.m_bScaled ? effect.m_nWidth : entry.m_nCellW;
  const int h = effect.m_bScaled ? effect.m_nHeight : entry.m_nCellH;
  if (OffTarget(pTarget, x, y, w, h)) return 0;
  // Cells and their widths come from data: their product is wrapped, not
  // overflowed.
  const int sx = static_cast<int32_t>(static_cast<uint32_t>(int64_t{nCell} * entry.m_nCellW));
  // Effect n's two load forms follow those of the effects before it.
  DDSURFACEVECTOR* pGroup = &g_EffectSurfaces;
  if (effect.m_bScaled) {
    if (DDSURFACEDATA* pSD = GroupSurface(pGroup, 2 * effect.m_nEffect - 1))
      DDBltStretch(pTarget, x, y, effect.m_nWidth, effect.m_nHeight, pSD, sx, 0, entry.m_nCellW,
                   entry.m_nCellH, 1);
  } else if (DDSURFACEDATA* pSD = GroupSurface(pGroup, 2 * effect.m_nEffect - 2)) {
    DDBlt(pTarget, x, y, entry.m_nCellW, entry.m_nCellH, pSD, sx, 0, 1);
  }
  return 0;
}
