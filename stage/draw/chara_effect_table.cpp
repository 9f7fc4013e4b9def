// The character-effect handler table, the plain drawing of kind 0, and the
// copies of a sprite into a work surface that the other kinds start from.
#include "base/logs.h"
#include "base/safe_vector.h"
#include "database/database.h"
#include "stage/draw/chara_effect_util.h"
#include "stage/objects/game_obj.h"

using namespace chara_effect;

namespace {

using HANDLER = int (*)(cGameObj&, DDSURFACEDATA*, SPRITEDATA*, int, int);

// The index is the kind number stored in the database's effect entry, so the order here fixes
// which kind means which effect. For example, 6 is blink, 14 is translucent and 16 is blur.
constexpr HANDLER kHandlers[] = {
    &DrawEffectNone,    &DrawEffectBurst,       &DrawEffectSplitH,      &DrawEffectSplitV,
    &DrawEffectWaveH,   &DrawEffectWaveV,       &DrawEffectBlink,       &DrawEffectRotateA,
    &DrawEffectRotateB, &DrawEffectRotateDepth, &DrawEffectCircle,      &DrawEffectZoom,
    &DrawEffectLens,    &DrawEffectColour,      &DrawEffectTranslucent, &DrawEffectMosaic,
    &DrawEffectBlur,
};
constexpr int kHandlerCount = static_cast<int>(sizeof kHandlers / sizeof kHandlers[0]);

}  // namespace

// An effect number outside the database list is reported and the effect ends at once with 1. A
// kind outside the table falls back to handler 0. Otherwise the handler's result is returned as it
// is.
int RunCharaEffect(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                   int bDraw) {
  const int32_t n = chara.m_CharaEffect.m_nEffect;
  const int nCount = static_cast<int>(Database.m_vecCharaEffect.size());
  if (n < 0 || n >= nCount) {
    // A number the database does not hold: the report log says so, and the
    // effect ends without drawing anything.
    ReportRepeatF("character effect %d is not in the database's list of %d; none is shown", n,
                  nCount);
    return 1;
  }
  int32_t nKind = Database.m_vecCharaEffect.At(n).m_nKind;
  // A kind this program does not know draws the sprite plainly.
  if (nKind < 0 || nKind >= kHandlerCount) nKind = 0;
  // Handlers dereference pSprite and draw to pTarget only when bDraw is set, so clearing it here
  // is what lets them skip null checks. Without a sprite or target they still advance.
  if (!pSprite || !pTarget) bDraw = 0;
  return kHandlers[nKind](chara, pTarget, pSprite, bStill, bDraw);
}

bool chara_effect::IsSpriteScaled(const cGameObj& chara, const SPRITEDATA& s) {
  const int g = chara.GetScale();
  // With its own scale, the sprite counts as scaled whenever g differs from that scale: nScale 2
  // with g 2 is not scaled. Without one, it counts as scaled only when g is above 1.
  return s.bOwnScale ? g != s.nScale : g > 1;
}

void chara_effect::CopyToWork(const cGameObj& chara, DDSURFACEDATA* pWork, const SPRITEDATA& s) {
  const DDBLTCOLOR* pColor = s.bColor ? &s.Color : nullptr;
  if (IsSpriteScaled(chara, s)) {
    // The source rectangle is the base draw size times the sprite's scale. It is stretched to the
    // character's draw size, at the top-left of the work surface.
    const int sw = s.nScale * chara.m_nBaseDrawW, sh = s.nScale * chara.m_nBaseDrawH;
    if (pColor)
      DDBltStretchColor(pWork, 0, 0, chara.m_nDrawW, chara.m_nDrawH, s.lpSecond, s.nSrcX, s.nSrcY,
                        sw, sh, 0, pColor);
    else
      DDBltStretch(pWork, 0, 0, chara.m_nDrawW, chara.m_nDrawH, s.lpSecond, s.nSrcX, s.nSrcY, sw,
                   sh, 0);
    return;
  }
  // Unscaled, the copy still reads the second surface, unlike CopyToWorkTinted, which reads the
  // first.
  if (pColor)
    DDBltColor(pWork, 0, 0, chara.m_nDrawW, chara.m_nDrawH, s.lpSecond, s.nSrcX, s.nSrcY, 0,
               pColor);
  else
    DDBlt(pWork, 0, 0, chara.m_nDrawW, chara.m_nDrawH, s.lpSecond, s.nSrcX, s.nSrcY, 0);
}

void chara_effect::CopyToWorkTinted(const cGameObj& chara, DDSURFACEDATA* pWork,
                                    const SPRITEDATA& s) {
  // This copy never stretches; callers use it only on their unscaled branches.
  if (s.bColor)
    DDBltColor(pWork, 0, 0, chara.m_nDrawW, chara.m_nDrawH, s.lpFirst, s.nSrcX, s.nSrcY, 0,
               &s.Color);
  else
    DDBlt(pWork, 0, 0, chara.m_nDrawW, chara.m_nDrawH, s.lpFirst, s.nSrcX, s.nSrcY, 0);
}

int chara_effect::DrawEffectNone(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite,
                                 int /*bStill*/, int bDraw) {
  // Kind 0 never advances its run and always returns 0, so it never ends by itself. Blink also
  // calls it for its visible turns.
  if (!bDraw) return 0;
  const SPRITEDATA& s = *pSprite;
  const DDBLTCOLOR* pColor = s.bColor ? &s.Color : nullptr;
  const int X = chara.m_nScrLeft, Y = chara.m_nScrTop, W = chara.m_nDrawW, H = chara.m_nDrawH;
  // Scaled sprites stretch from the second surface, and unscaled ones draw from the first surface.
  // The colour is applied in either case when the sprite has one.
  if (IsSpriteScaled(chara, s)) {
    const int sw = s.nScale * chara.m_nBaseDrawW, sh = s.nScale * chara.m_nBaseDrawH;
    if (pColor)
      DDBltStretchColor(pTarget, X, Y, W, H, s.lpSecond, s.nSrcX, s.nSrcY, sw, sh, 1, pColor);
    else
      DDBltStretch(pTarget, X, Y, W, H, s.lpSecond, s.nSrcX, s.nSrcY, sw, sh, 1);
  } else if (pColor) {
    DDBltColor(pTarget, X, Y, W, H, s.lpFirst, s.nSrcX, s.nSrcY, 1, pColor);
  } else {
    DDBlt(pTarget, X, Y, W, H, s.lpFirst, s.nSrcX, s.nSrcY, 1);
  }
  return 0;
}
