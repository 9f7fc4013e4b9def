/*
 * Builds and moves the player object. SetUp fills it from a placed definition; RecalcSize takes
 * its collision rectangle, draw offsets and three hit boxes from the stage's player settings for
 * the flying or the ground state; SortParts then rebuilds the overlay list from those sizes, so it
 * must run after them. Each step, MoveX and MoveY work out the speed from knockback, push and tile
 * effects. OnMovedX and OnMovedY then move the camera, clamp the position and refresh the far
 * edges, and UpdateScreenRect turns position and camera into screen coordinates.
 */
#include "stage/objects/player_obj.h"

#include <algorithm>

#include "base/trunc_int.h"
#include "files/stage_data.h"
#include "input/input.h"
#include "stage/objects/play_state.h"

void cPlayerObj::SetUp(cPlayState& play, cEdChara& def, double dCentreX, double dCentreY,
                       int16_t sFlag) {
  // A giant factor of 0 is written back into the caller's definition as 1, before ResetFlowState
  // reads it.
  if (def.m_cGiant == 0) def.m_cGiant = 1;
  ResetFlowState(play, &def, dCentreX, dCentreY, sFlag);
  int32_t nOffX = 0, nOffY = 0, w = 0, h = 0;
  // Reads m_nFlying as it stands at this point, before RecalcSize has set the flight kind.
  GetPlacement(play, nOffX, nOffY, w, h);
  Init(m_nId, def.m_cOperator, def.m_cInputPlayer, def.m_cFaction, def.m_sGraphic, nullptr, 0,
       nOffX, nOffY, w, h, 32, 32, def.m_cMoveMirror, def.m_cFlying, sFlag);
  // A record the input has not (a bad number in the data) is reported, and
  // the first one read instead.
  const cSafeVector<cInput>& input = play.Input();
  const cInput* pInput = &input.At(m_nSetupValue);
  // The index comes from the pointer that At returned, so it names whichever record was actually
  // read. With no records it is -1, and Input() then gives null.
  m_nInput = input.empty() ? -1 : static_cast<int32_t>(pInput - input.data());
  // Sizes are built unscaled here, and the scale is left to SetScale on the next line.
  RecalcSize(play, static_cast<int8_t>(m_Def.m_cFlying), 0);
  SetScale(play, GetScale(), 1);
  m_nFacing = m_Def.m_cMoveMirror;
  m_nJumpBlocked = 0;
  m_nNoJump = 0;
  m_nJumpHold = 0;
  m_nJumpReady = 1;
  // Spread per update step: with 2 steps per frame the base is 4 / 2 = 2.
  m_dTileAccelBase = 4 / play.Stage().m_dSteps;
  m_nTileKind = 0;
  m_dTileValue = 0;
  m_nTileSteps = 0;
  m_nTileWait = 0;
  // Rebuilt after SetScale, so the overlays read the sizes as SetScale left them.
  SortParts(play);
  // With the set empty, IsNewTouch reports every item as a new touch at stage start.
  m_lstTouching.clear();
  TakeFlows(play, nullptr);
}

void cPlayerObj::GetPlacement(cPlayState& play, int32_t& nOffX, int32_t& nOffY, int32_t& nWidth,
                              int32_t& nHeight) const {
  const cStageData& stage = play.Stage();
  const bool bFlying = m_nFlying == 1;
  nWidth = bFlying ? stage.m_nPlayerFlyW : stage.m_nPlayerW;
  nHeight = bFlying ? stage.m_nPlayerFlyH : stage.m_nPlayerH;
  const int32_t bBottom = bFlying ? stage.m_bPlayerFlyBottom : stage.m_bPlayerBottom;
  // Centres the rectangle in the 32-pixel draw cell: a width of 20 gives (32 - 20) >> 1 = 6.
  nOffX = (32 - nWidth) >> 1;
  // A height of 28 gives an offset of 4 when standing on the cell's bottom, and 2 when centred.
  nOffY = bBottom ? 32 - nHeight : (32 - nHeight) >> 1;
}

void cPlayerObj::RecalcSize(cPlayState& play, int8_t cFlightKind, int bApplyScale) {
  const cStageData& stage = play.Stage();
  // Kept so that a change of flight state can be detected after SetFlightKind.
  const int32_t nWasFlying = m_nFlying;
  m_Def.m_cFlying = static_cast<uint8_t>(cFlightKind);
  SetFlightKind(cFlightKind);
  if (m_nFlying != nWasFlying) {
    // Squeezing does not kill while the size changes under the player.
    m_nCrushGrace = 2;
    // Leaving flight clears every speed, own and pushed, on both axes.
    if (!m_nFlying) m_dVX = m_dVY = m_dPushVX = m_dPushVY = 0;
  }
  int32_t nOffX = 0, nOffY = 0, w = 0, h = 0;
  GetPlacement(play, nOffX, nOffY, w, h);
  // The base copies stay unscaled; only the current values are multiplied below.
  m_nWidth = m_nBaseWidth = w;
  m_nHeight = m_nBaseHeight = h;
  m_nDrawDX = m_nBaseDrawDX = nOffX;
  m_nDrawDY = m_nBaseDrawDY = nOffY;
  m_nDrawW = m_nBaseDrawW = 32;
  m_nDrawH = m_nBaseDrawH = 32;

  const bool bFlying = m_nFlying == 1;
  const BODYSIZES sizes =
      bFlying ? BODYSIZES{stage.m_bPlayerBodyFlyBottom, stage.m_nPlayerBodyFlyW,
                          stage.m_nPlayerBodyFlyH,      stage.m_nPlayerShotW,
                          stage.m_nPlayerShotH,         stage.m_nPlayerShotHitW,
                          stage.m_nPlayerShotHitH}
              : BODYSIZES{stage.m_bPlayerBodyBottom, stage.m_nPlayerBodyW, stage.m_nPlayerBodyH,
                          stage.m_nPlayerShotW,      stage.m_nPlayerShotH, stage.m_nPlayerShotHitW,
                          stage.m_nPlayerShotHitH};
  SetBodyForHitRange(m_Def.m_cBlockHitRange, sizes);
  auto Centred = [&](HITBOX& box, int32_t bw, int32_t bh) {
    // Offsets are from the collision rectangle's corner: a 16-wide box with m_nDrawDX 6 gets 16 -
    // 8 - 6 = 2. The shot box takes the same settings flying or not.
    box.Set(16 - (bw >> 1) - m_nDrawDX, 16 - (bh >> 1) - m_nDrawDY, bw, bh);
  };
  Centred(m_ShotBox, stage.m_nPlayerShotW, stage.m_nPlayerShotH);
  Centred(m_PickBox, stage.m_nPlayerPickW, stage.m_nPlayerPickH);

  // Scales the current sizes and offsets only: at scale 2, a 20-wide rectangle becomes 40 and an
  // offset of 6 becomes 12.
  if (bApplyScale) {
    const int32_t s = GetScale();
    m_nWidth *= s;
    m_nHeight *= s;
    m_nDrawDX *= s;
    m_nDrawDY *= s;
    m_nDrawW *= s;
    m_nDrawH *= s;
    for (HITBOX* pBox : {&m_BodyBox, &m_PickBox, &m_ShotBox}) {
      pBox->nOffX *= s;
      pBox->nOffY *= s;
      pBox->nWidth *= s;
      pBox->nHeight *= s;
    }
  }
  // The overlays follow the sizes just set.
  SortParts(play);
}

void cPlayerObj::SortParts(cPlayState& play) {
  const cStageData& stage = play.Stage();
  m_vecHitAreas.clear();
  auto Add = [&](int32_t nKind, int32_t nMode, int32_t nColour, int32_t w, int32_t h) {
    HITAREADATA area;
    area.nKind = nKind;
    area.nMode = nMode;
    // Each colour number picks a block of four palette entries from 208 upward. Drawing adds
    // nBlink >> 3, which is 0 to 3, so colour 2 shimmers through 216 to 219.
    area.nColour = 208 + 4 * nColour;
    area.nWidth = w;
    area.nHeight = h;
    m_vecHitAreas.push_back(area);
  };
  // Kinds in the order collision, pick, body, shot; the stable sort keeps this order among equal
  // areas.
  Add(0, stage.m_nShowPlayerSize, stage.m_nColourPlayerSize, m_nWidth, m_nHeight);
  Add(2, stage.m_nShowPlayerPick, stage.m_nColourPlayerPick, m_PickBox.nWidth, m_PickBox.nHeight);
  Add(1, stage.m_nShowPlayerBody, stage.m_nColourPlayerBody, m_BodyBox.nWidth, m_BodyBox.nHeight);
  Add(3, stage.m_nShowPlayerShot, stage.m_nColourPlayerShot, m_ShotBox.nWidth, m_ShotBox.nHeight);
  // Larger areas first, so the smaller ones drawn over them stay visible.
  std::stable_sort(m_vecHitAreas.begin(), m_vecHitAreas.end(),
                   [](const HITAREADATA& a, const HITAREADATA& b) {
                     // Areas are multiplied in 64 bits, so large sizes cannot overflow the
                     // comparison.
                     return static_cast<int64_t>(a.nWidth) * a.nHeight >
                            static_cast<int64_t>(b.nWidth) * b.nHeight;
                   });
}

void cPlayerObj::ScaleHitBoxes(int32_t nScale) {
  m_BodyBox.Scale(nScale);
  m_PickBox.Scale(nScale);
  m_ShotBox.Scale(nScale);
}

void cPlayerObj::UpdateHitRectX() {
  // All three boxes are placed from the same integer x, so they move together.
  const int32_t x = TruncI32(m_dX);
  m_BodyBox.PlaceX(x);
  m_PickBox.PlaceX(x);
  m_ShotBox.PlaceX(x);
}

void cPlayerObj::UpdateHitRectY() {
  const int32_t y = TruncI32(m_dY);
  m_BodyBox.PlaceY(y);
  m_PickBox.PlaceY(y);
  m_ShotBox.PlaceY(y);
}

void cPlayerObj::OnMovedX(cPlayState& play) {
  // The camera follows the unclamped position. The right edge is worked out after the clamp, so it
  // matches the final x: x 100 and width 20 give 119.
  play.Screen().m_ScrollX.Follow(m_dX, m_nWidth);
  ClampX(play, m_nFlying ? 0 : 1);
  m_dRight = m_dX + m_nWidth - 1;
}

void cPlayerObj::OnMovedY(cPlayState& play) {
  play.Screen().m_ScrollY.Follow(m_dY, m_nHeight);
  ClampY(play, m_nFlying ? 0 : 1);
  m_dBottom = m_dY + m_nHeight - 1;
}

const cInput* cPlayerObj::Input(const cPlayState& play) const {
  // Null until SetUp has chosen a record.
  return m_nInput < 0 ? nullptr : &play.Input().At(m_nInput);
}

void cPlayerObj::UpdateScreenRect(const cPlayState& play) {
  const cScrollAxis& sx = play.Screen().m_ScrollX;
  const cScrollAxis& sy = play.Screen().m_ScrollY;
  // While scrolling, position and camera are truncated separately, otherwise their difference
  // once. For x 100.2, camera 50.7 and offset 6, the first gives 44 and the second gives
  // trunc(43.5) = 43.
  if (sx.IsScrolling())
    m_nScrLeft = TruncI32(m_dX) - TruncI32(sx.m_dPos) - m_nDrawDX;
  else
    m_nScrLeft = TruncI32(m_dX - sx.m_dPos - m_nDrawDX);
  if (sy.IsScrolling())
    m_nScrTop = TruncI32(m_dY) - TruncI32(sy.m_dPos) - m_nDrawDY;
  else
    m_nScrTop = TruncI32(m_dY - sy.m_dPos - m_nDrawDY);
  // Right and bottom edges are inclusive.
  m_nScrRight = m_nScrLeft + m_nDrawW - 1;
  m_nScrBottom = m_nScrTop + m_nDrawH - 1;
}

int cPlayerObj::MoveX(cPlayState& play) {
  // Knockback replaces the speed outright; push and tile effects are skipped for that step.
  if (m_dKnockX != 0) {
    m_dVX = m_dKnockX;
  } else {
    // The push decays only when m_nDecayX is 1.
    if (m_dPushVX != 0 && m_nDecayX == 1) DecaySpeed(m_dPushVX, 1);
    // On tile kind 3, the push grows or shrinks by (value - 1) times the per-step base, so a value
    // of 1 leaves it as it is. A shrinking push stops at zero instead of reversing.
    if (m_nTileSteps > 0 && m_nTileKind == 3) {
      const double e = (m_dTileValue - 1.0) * ToStepSpeed(play, m_dTileAccelBase);
      if (m_dPushVX > 0) {
        m_dPushVX += e;
        if (m_dPushVX < 0) m_dPushVX = 0;
      } else {
        m_dPushVX -= e;
        if (m_dPushVX > 0) m_dPushVX = 0;
      }
    }
    // The push is added onto the own speed each step, and the sum is then held within the stage's
    // limit either way.
    m_dVX += m_dPushVX;
  }
  const double dLimit = play.Stage().m_dStepSpeedLimit;
  if (m_dVX > dLimit)
    m_dVX = dLimit;
  else if (m_dVX < -dLimit)
    m_dVX = -dLimit;
  m_dX += m_dVX;
  OnMovedX(play);
  return 0;
}

int cPlayerObj::MoveY(cPlayState& play) {
  ApplyKnockY(play);
  // Vertical push applies only in flight and when there is no knockback.
  if (m_dKnockY == 0 && m_nFlying && m_dPushVY != 0) {
    DecaySpeed(m_dPushVY, m_nDecayY);
    m_dVY += m_dPushVY;
  }
  const int r = AxisMoveY(play, m_nFlying ? 0 : 2);
  OnMovedY(play);
  // On the ground, results 5 and 6 are both reported as 7.
  if (!m_nFlying && (r == 5 || r == 6)) return 7;
  return r;
}

// 1 when the id is not in the set of items overlapped now.
int cPlayerObj::IsNewTouch(int32_t nItemId) const { return m_lstTouching.count(nItemId) == 0; }

void cPlayerObj::ForgetTouch(int32_t nItemId) { m_lstTouching.erase(nItemId); }

int cPlayerObj::RunItemCommands(cPlayState& play, cItemCmds& cmds, const cGameObj* pCurrentObj) {
  return play.Flows().RunItemCommands(play, *this, cmds, pCurrentObj);
}
