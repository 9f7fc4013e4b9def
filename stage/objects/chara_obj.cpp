/*
 * Sets up and keeps up a computer-run character. SetUp fixes the definition's scale, sizes the
 * drawn rectangle and both hit boxes from the stage settings, copies the carried item and the
 * activity-range flags, then takes the flows. UpdateHitRectX and UpdateHitRectY keep both boxes on
 * the character's truncated position. Each step, UpdateVisibility raises the group flags that
 * UpdateActivation reads, so the visibility pass over the characters has to come first for a
 * signal to reach group mates in the same step.
 */
#include "stage/objects/chara_obj.h"

#include "base/trunc_int.h"
#include "files/stage_data.h"
#include "stage/objects/play_state.h"

void cCharaObj::ScaleHitBoxes(int32_t nScale) {
  if (IsBlockChara()) {
    // A block character collides with its whole rectangle at every scale.
    m_BodyBox.Set(0, 0, m_nWidth, m_nHeight);
    m_ShotBox.Set(0, 0, m_nWidth, m_nHeight);
    return;
  }
  m_BodyBox.Scale(nScale);
  m_ShotBox.Scale(nScale);
}

void cCharaObj::UpdateHitRectX() {
  // Both boxes take the same truncated coordinate, so body and shot tests agree on where the
  // character is.
  const int32_t x = TruncI32(m_dX);
  m_BodyBox.PlaceX(x);
  m_ShotBox.PlaceX(x);
}

void cCharaObj::UpdateHitRectY() {
  const int32_t y = TruncI32(m_dY);
  m_BodyBox.PlaceY(y);
  m_ShotBox.PlaceY(y);
}

void cCharaObj::SetUp(cPlayState& play, int32_t nId, cEdChara& def, const cItemObj* pItem,
                      double dCentreX, double dCentreY, int16_t sClone,
                      std::shared_ptr<const cFlowSet> pFlows) {
  // This writes 1 back into the shared definition, so every later user of it sees 1 in place of 0.
  if (def.m_cGiant == 0) def.m_cGiant = 1;
  ResetFlowState(play, &def, dCentreX, dCentreY, sClone);

  const cStageData& stage = play.Stage();
  const bool bBlock = def.m_cBlockLike != 0;
  const bool bFlying = def.m_cFlying != FLIGHT_OFF;
  // A block character keeps the full 32x32 cell with no offset.
  int32_t nDX = 0, nDY = 0, w = 32, h = 32;
  if (!bBlock) {
    w = bFlying ? stage.m_nCharaFlyW : stage.m_nCharaW;
    h = bFlying ? stage.m_nCharaFlyH : stage.m_nCharaH;
    const int32_t bBottom = bFlying ? stage.m_bCharaFlyBottom : stage.m_bCharaBottom;
    // The rectangle is centred in x, and in y unless it rests on the cell's bottom: for example, w
    // 24 and h 28 give nDX 4, with nDY 4 at the bottom or 2 centred.
    nDX = (32 - w) >> 1;
    nDY = bBottom ? 32 - h : (32 - h) >> 1;
  }
  Init(nId, def.m_cOperator, def.m_cInputPlayer, def.m_cFaction, def.m_sGraphic, nullptr, 0, nDX,
       nDY, w, h, 32, 32, def.m_cMoveMirror, def.m_cFlying, sClone);

  // Both boxes are cleared first; a block character's body box stays at the default here.
  m_BodyBox = HITBOX{};
  m_ShotBox = HITBOX{};
  if (bBlock) {
    m_ShotBox.Set(0, 0, 32, 32);
  } else {
    const BODYSIZES sizes =
        bFlying
            ? BODYSIZES{stage.m_bCharaBodyFlyBottom, stage.m_nCharaBodyFlyW, stage.m_nCharaBodyFlyH,
                        stage.m_nCharaShotW,         stage.m_nCharaShotH,    stage.m_nOtherShotHitW,
                        stage.m_nOtherShotHitH}
            : BODYSIZES{stage.m_bCharaBodyBottom, stage.m_nCharaBodyW, stage.m_nCharaBodyH,
                        stage.m_nCharaShotW,      stage.m_nCharaShotH, stage.m_nOtherShotHitW,
                        stage.m_nOtherShotHitH};
    SetBodyForHitRange(def.m_cBlockHitRange, sizes);
    // The shot box is centred on the 32-pixel cell and made relative to the drawn rectangle: a
    // 16x16 shot with a draw offset of 4 gives x = 16 - 8 - 4 = 4.
    m_ShotBox.Set(16 - (stage.m_nCharaShotW >> 1) - m_nDrawDX,
                  16 - (stage.m_nCharaShotH >> 1) - m_nDrawDY, stage.m_nCharaShotW,
                  stage.m_nCharaShotH);
  }
  SetScale(play, GetScale(), 1);

  m_nActiveNow = 0;
  m_nIconCount = 0;
  // With no item, only the kind value is cleared to mark none; the item's other fields keep what
  // they held.
  if (pItem)
    m_CarriedItem = *pItem;
  else
    m_CarriedItem.m_nKindValue = 0;

  // Activity range 1 ignores y, 2 ignores x, 3 ignores both, and any other value ignores neither.
  m_nIgnoreX = def.m_cActRange == 2 || def.m_cActRange == 3;
  m_nIgnoreY = def.m_cActRange == 1 || def.m_cActRange == 3;
  m_nActivated = 0;
  m_Anim.Set(m_nFlying ? 2 : 0, 1);
  TakeFlows(play, std::move(pFlows));
}

void cCharaObj::PlaceOnCell(cPlayState& play, int32_t nColumn, int32_t nRow) {
  // The grid is ten cells in from the world origin: column 2 with a base draw offset of 4 gives x
  // = 12 * 32 + 4 + 0.5 = 388.5. The calls that follow recentre, resize and clamp from this
  // position.
  m_dX = (static_cast<double>(nColumn) + 10) * 32 + m_nBaseDrawDX + 0.5;
  m_dY = (static_cast<double>(nRow) + 10) * 32 + m_nBaseDrawDY;
  KeepCentreX(play, GetScale(), 1);
  OnSizeChange(play, GetScale(), 1);
  OnMovedX(play);
  OnMovedY(play);
}

int cCharaObj::UpdateVisibility(cPlayState& play, cSafeVector<uint8_t>& vecGroupFlags) {
  const int bInRange = IsOnScreenAxes(play, m_nIgnoreX, m_nIgnoreY);
  m_nInRange = bInRange;
  // A character that is in range signals its whole group, which lets off-screen members act
  // through UpdateActivation.
  if (bInRange && m_Def.m_cActGroupUsed) vecGroupFlags.At(m_Def.m_sActGroup) = 1;
  return bInRange;
}

int cCharaObj::UpdateActivation(cPlayState& play, cSafeVector<uint8_t>& vecGroupFlags) {
  bool bActs = m_nInRange != 0;
  if (!bActs && m_Def.m_cActGroupUsed) bActs = vecGroupFlags.At(m_Def.m_sActGroup) != 0;
  // A non-flying character that was already activated keeps acting while it jumps or falls, even
  // when it is out of range.
  if (!bActs && !m_nFlying) bActs = (m_nJumping || m_nFalling) && m_nActivated;
  // m_nActivated is left as it was, so it stays set once it has been set.
  if (!bActs) return 0;
  m_nActivated = 1;
  // Mode 1: once activated, in range everywhere from then on.
  if (m_Def.m_cActMode == 1) m_nIgnoreX = m_nIgnoreY = 1;
  UpdateScreenRect(play);
  return 1;
}
