/*
 * Builds the items of a play from their definitions and places them on 32-pixel grid cells. A
 * set-up item's commands go into the play's shared command store.
 */
#include "stage/objects/item_obj.h"

#include <utility>

#include "files/stage_data.h"
#include "stage/objects/play_state.h"

cItemObj::cItemObj() {
  m_Def.m_cGraphicKind = 2;
  m_Def.m_sGraphic = 0;
  m_Def.m_cPopup = 1;
  m_Def.m_cGiant = 1;
  m_Def.m_cLayer = 6;
}

void cItemObj::OnSizeChange(cPlayState& play, int32_t nNew, int32_t nOld) {
  // Keeps the item's bottom where it was.
  m_dY -= static_cast<double>((nNew - nOld) * (m_nBaseHeight + m_nBaseDrawDY));
  ClampY(play, 2);
}

void cItemObj::SetUp(cPlayState& play, int32_t nId, const cEdItem& def, int bHeld) {
  m_Def = def;
  // A giant factor of 0 is taken as 1, so GetScale never reads 0 from the definition.
  if (m_Def.m_cGiant == 0) m_Def.m_cGiant = 1;
  const int32_t w = play.Stage().m_nItemW;
  const int32_t h = play.Stage().m_nItemH;
  // Centres the stage's item size in a 32 by 32 cell: w = 20 gives x offset 16 - 10 = 6.
  Init(nId, 0, 0, 0, m_Def.m_sGraphic, g_ItemAnimTables, 0, 16 - (w >> 1), 16 - (h >> 1), w, h, 32,
       32, 0, FLIGHT_THROUGH, 0);
  m_nScrollSync = 0;
  m_bHeld = bHeld;
  if (bHeld)
    m_nActive = 1;
  else
    SetScale(play, GetScale(), 1);
  m_Cmds = cItemCmds(play.Flows().SharedCmds(play, std::move(m_Def.m_vecCmds), m_Def.m_strName));
  m_Def.m_vecCmds.clear();
}

int cItemObj::SetCell(cPlayState& play, int32_t nColumn, int32_t nRow) {
  // The margin is 10 cells of 32 pixels: column 0 gives x = 320 + draw offset + 0.5.
  m_dX = (static_cast<double>(nColumn) + 10) * 32 + m_nBaseDrawDX + 0.5;
  m_dY = (static_cast<double>(nRow) + 10) * 32 + m_nBaseDrawDY;
  SetScale(play, GetScale(), 1);
  ClampX(play, 2);
  return ClampY(play, 2);
}
