// An item's picture: its sprite's cell, stretched when the giant factor
// differs from the sheet's own scale, and its mark over it.
#include "draw/blit.h"
#include "draw/built_in_tables.h"
#include "stage/draw/object_paint.h"
#include "stage/draw/sprite_source.h"
#include "stage/objects/item_obj.h"
#include "stage/objects/stage_surfaces.h"

void DrawItem(cItemObj& item, DDSURFACEDATA* pTarget, int bStill) {
  if (item.m_Def.m_cHidden) return;
  const int32_t nCell = bStill ? item.m_Anim.GetCell() : item.m_Anim.Tick();
  const int32_t nGiant = item.GetScale();
  SPRITEDATA sprite;
  if (SetSpriteSource(SPRITEUSE_ITEM, item.m_Def.m_cGraphicKind, item.m_nKindValue,
                      item.m_Def.m_sGraphicCell, &item, nCell, sprite)) {
    const int nOwn = sprite.bOwnScale ? sprite.nScale : 1;
    // A stretch is needed when the sheet has its own scale and the giant factor differs, or when a
    // plain sheet meets a factor above 1. The source is then nOwn times the base size; with own
    // scale 2 and factor 2, the cell is blitted as it stands.
    if ((sprite.bOwnScale && nGiant != nOwn) || (!sprite.bOwnScale && nGiant > 1)) {
      DDBltStretch(pTarget, item.m_nScrLeft, item.m_nScrTop, item.m_nDrawW, item.m_nDrawH,
                   sprite.lpSecond, sprite.nSrcX, sprite.nSrcY, nOwn * item.m_nBaseDrawW,
                   nOwn * item.m_nBaseDrawH, 1);
    } else {
      DDBlt(pTarget, item.m_nScrLeft, item.m_nScrTop, item.m_nDrawW, item.m_nDrawH, sprite.lpFirst,
            sprite.nSrcX, sprite.nSrcY, 1);
    }
  }
  // The mark is drawn only when its shown flag is exactly 1, even if the sprite was not found.
  if (item.m_Def.m_cMarkShown != 1) return;
  // Marks are 32 x 32, fifteen to a column of the mark sheet.
  const int32_t n = item.m_Def.m_sMark < 0 ? 0 : item.m_Def.m_sMark;
  // For example, mark 17 sits in column 1, row 2, so its source is (32, 64).
  const int nSrcX = (n / 15) * 32;
  const int nSrcY = (n % 15) * 32;
  // When giant, the mark's source is the base draw size on the next mark surface.
  if (nGiant > 1)
    DDBltStretch(pTarget, item.m_nScrLeft, item.m_nScrTop, item.m_nDrawW, item.m_nDrawH,
                 &g_SurfaceTable[SURF_MARK + 1], nSrcX, nSrcY, item.m_nBaseDrawW, item.m_nBaseDrawH,
                 1);
  else
    DDBlt(pTarget, item.m_nScrLeft, item.m_nScrTop, 32, 32, &g_SurfaceTable[SURF_MARK], nSrcX,
          nSrcY, 1);
}
