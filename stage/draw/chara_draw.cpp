// A character on the play screen: its sprite drawn through its character
// effect, its mark, its death, its gauges, and the icon of what it carries.
#include <algorithm>

#include "base/trunc_int.h"
#include "draw/blit.h"
#include "draw/built_in_tables.h"
#include "files/system_data.h"
#include "stage/draw/chara_effect_util.h"
#include "stage/draw/object_paint.h"
#include "stage/draw/sprite_source.h"
#include "stage/objects/play_state.h"

namespace {

constexpr int kMarkSheet = 43;  // bmp\Mark.bmp, and its system-memory form at 44
constexpr int kMarkSheetCopy = 44;
constexpr int kAccessory = 49;  // bmp\Accessory.bmp: icons and gauges
constexpr int kCell = 32;
constexpr int kCellsPerColumn = 15;
constexpr int kGaugeWidth = 50;
constexpr int kGaugeHeight = 2;
// Status items of the warning limits.
constexpr int kStatusHP = 2;
constexpr int kStatusSP = 3;
// A gauge shows its change for the frames above this, then the bar alone.
constexpr int kGaugeChangeFrames = 60;

void RefreshScreenRect(cPlayState& play, cGameObj& obj) {
  // The player has a screen rectangle of its own.
  if (auto* pPlayer = dynamic_cast<cPlayerObj*>(&obj))
    pPlayer->UpdateScreenRect(play);
  else
    obj.cObjRoot::UpdateScreenRect(play);
}

void DrawGauge(DDSURFACEDATA* pTarget, const cGameObj& obj, GAUGE& g, int bSP, int32_t nValue,
               int32_t nMax) {
  if (g.nFrames <= 0 || obj.m_nDying) return;
  DDSURFACEDATA* pSheet = &g_SurfaceTable[kAccessory];
  // Taller sheets keep their gauge rows packed at 2 pixels from row 208.
  const int y0 = pSheet->nHeight > 208 ? 208 : 128;
  const int nStep = pSheet->nHeight > 208 ? 2 : 16;
  const int sx = bSP ? 64 : 0;
  const int x = obj.m_nScrLeft + (obj.m_nDrawW >> 1) - 25;
  const int y = obj.m_nScrTop - (bSP ? 7 : 3);
  const int nBar = std::clamp<int32_t>(g.nValue, 0, kGaugeWidth);
  DDBlt(pTarget, x, y, kGaugeWidth, kGaugeHeight, pSheet, sx, y0, 1);
  const int bWarn = g_SystemData.IsAtOrBelowLimit(bSP ? kStatusSP : kStatusHP, nValue, nMax);
  DDBlt(pTarget, x, y, nBar, kGaugeHeight, pSheet, sx, y0 + (bWarn ? 2 : 1) * nStep, 1);
  const double q = g.dStep;
  if (q >= 0) {
    const int w = std::clamp<int32_t>(TruncI32(q), 0, kGaugeWidth);
    DDBlt(pTarget, x + nBar - w, y, w, kGaugeHeight, pSheet, sx + nBar - w, y0 + 4 * nStep, 1);
  } else {
    const int w = std::clamp<int32_t>(TruncI32(-q), 0, kGaugeWidth);
    DDBlt(pTarget, x + nBar, y, w, kGaugeHeight, pSheet, sx + nBar, y0 + 3 * nStep, 1);
  }
  // Gauges take no still flag: they count down in every drawing.
  --g.nFrames;
  if (g.nFrames < kGaugeChangeFrames)
    g.dStep = 0;
  else
    g.dStep -= g.dStepPerFrame;
}

}  // namespace

void DrawCharaSprite(cPlayState& play, cGameObj& chara, DDSURFACEDATA* pTarget, int bStill) {
  const int32_t nCell = chara.StepAnims(bStill);
  if (chara.m_Def.m_cTransparent) {
    StepCharaEffect(chara, bStill);
    return;
  }
  RefreshScreenRect(play, chara);
  if (chara.m_nPinX) {
    chara.m_nScrLeft = chara.m_nPinLeft;
    chara.m_nScrRight = chara.m_nPinLeft + chara.m_nDrawW - 1;
  }
  if (chara.m_nPinY) {
    chara.m_nScrTop = chara.m_nPinTop;
    chara.m_nScrBottom = chara.m_nPinTop + chara.m_nDrawH - 1;
  }
  SPRITEDATA sprite;
  const bool bSprite = MakeSprite(chara, nCell, sprite);
  if (RunCharaEffect(chara, pTarget, bSprite ? &sprite : nullptr, bStill, bSprite ? 1 : 0))
    chara.m_CharaEffect.m_nEffect = 0;
  if (chara.m_Def.m_cMarkShown != 1) return;
  const int k = chara.m_Def.m_sMark;
  const int sx = (k / kCellsPerColumn) * kCell, sy = (k % kCellsPerColumn) * kCell;
  if (chara.GetScale() > 1)
    DDBltStretch(pTarget, chara.m_nScrLeft, chara.m_nScrTop, chara.m_nDrawW, chara.m_nDrawH,
                 &g_SurfaceTable[kMarkSheetCopy], sx, sy, chara.m_nBaseDrawW, chara.m_nBaseDrawH,
                 1);
  else
    DDBlt(pTarget, chara.m_nScrLeft, chara.m_nScrTop, kCell, kCell, &g_SurfaceTable[kMarkSheet], sx,
          sy, 1);
}

void DrawPlayerSprite(cPlayState& play, cPlayerObj& player, DDSURFACEDATA* pTarget, int bStill) {
  DrawCharaSprite(play, player, pTarget, bStill);
  DrawHitAreas(player, pTarget);
}

int DrawDeath(const cPlayState& play, cGameObj& chara, DDSURFACEDATA* pTarget, int bStill) {
  SPRITEDATA sprite;
  const bool bSprite = MakeSprite(chara, 0, sprite);
  SPRITEDATA* pSprite = bSprite ? &sprite : nullptr;
  if (chara.m_nControl == 1) {
    if (chara.m_CharaEffect.m_nEffect == 0) return 1;
    if (!RunCharaEffect(chara, pTarget, pSprite, bStill, bSprite ? 1 : 0)) return 0;
    chara.m_CharaEffect.m_nEffect = 0;
    return 1;
  }
  if (chara.m_CharaEffect.m_nEffect != 0) {
    if (RunCharaEffect(chara, pTarget, pSprite, bStill, bSprite ? 1 : 0))
      chara.m_CharaEffect.m_nEffect = 0;
    return 0;
  }
  // The defeated player lingers a second after its death effect.
  if (bStill) return 0;
  ++chara.m_nDeathFrames;
  return chara.m_nDeathFrames > play.Clock().m_nStageFrameRate ? 1 : 0;
}

int StepCharaEffect(cGameObj& chara, int bStill) {
  if (!RunCharaEffect(chara, nullptr, nullptr, bStill, 0)) return 0;
  chara.m_CharaEffect.m_nEffect = 0;
  return 1;
}

void DrawHpGauge(cGameObj& chara, DDSURFACEDATA* pTarget) {
  DrawGauge(pTarget, chara, chara.m_HpGauge, 0, chara.m_nHP, chara.m_Def.m_nMaxHP);
}

void DrawSpGauge(cGameObj& chara, DDSURFACEDATA* pTarget) {
  DrawGauge(pTarget, chara, chara.m_SpGauge, 1, chara.m_nSP, chara.m_Def.m_nMaxSP);
}

void DrawCarriedIcon(cCharaObj& chara, DDSURFACEDATA* pTarget) {
  // The definition's setting byte D shows the icon while it is set (its
  // default); an item hidden from view shows none either.
  if (chara.m_CarriedItem.m_nKindValue == 0 || !chara.m_nOnScreen) return;
  if (!chara.m_Def.m_cSettingD || chara.m_CarriedItem.m_Def.m_cHidden) return;
  // The icon shows in the last third of every 96 frames (counts 64 to 95).
  if (++chara.m_nIconCount >= 96) chara.m_nIconCount = 0;
  if (chara.m_nIconCount >= 64) {
    const cItemObj& item = chara.m_CarriedItem;
    DrawGraphicIcon(pTarget, item.m_Def.m_cGraphicKind, item.m_nKindValue,
                    item.m_Def.m_sGraphicCell,
                    chara.m_nScrLeft + chara.m_nDrawW / 2 - item.m_nDrawW / 4,
                    chara.m_nScrTop - item.m_nDrawH / 2);
  }
}
