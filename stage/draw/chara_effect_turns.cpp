// The turning effects of a character: rotation in the picture plane (A and
// B) and the card-like turn about the vertical axis.
#include <cmath>

#include "base/trunc_int.h"
#include "draw/composite_blits.h"
#include "draw/rotate.h"
#include "stage/draw/chara_effect_util.h"
#include "stage/objects/game_obj.h"

using namespace chara_effect;

namespace {

const double kSqrt2 = std::sqrt(2.0);

}  // namespace

int chara_effect::DrawEffectRotateA(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite,
                                    int bStill, int bDraw) {
  // The device turns sprites as B does.
  if (DDIsDirect3D()) return DrawEffectRotateB(chara, pTarget, pSprite, bStill, bDraw);
  if (bDraw) {
    const SPRITEDATA& s = *pSprite;
    const int a = TruncI32(chara.m_CharaEffect.m_dValue);
    const int X = chara.m_nScrLeft, Y = chara.m_nScrTop, W = chara.m_nDrawW, H = chara.m_nDrawH;
    if (IsSpriteScaled(chara, s)) {
      // Turned at the sprite's own size into a square that holds every
      // angle, then the square drawn to the character's size.
      const int sw = s.nScale * chara.m_nBaseDrawW, sh = s.nScale * chara.m_nBaseDrawH;
      // The square's side uses only the own-size width: nScale 1 with base width 40 gives q = 56.
      // The square is cleared to 0, and the sprite is turned about its centre at (q/2, q/2).
      const int q = TruncI32(s.nScale * chara.m_nBaseDrawW * kSqrt2);
      DDSURFACEDATA* pWork = Work(kScaleWork);
      DDFillRect(pWork, 0, 0, q, q, 0);
      DDBltRotate(pWork, q >> 1, q >> 1, sw, sh, sw >> 1, sh >> 1, a, s.lpSecond, s.nSrcX, s.nSrcY,
                  0);
      // The square is drawn √2 × W wide and centred on the character: W 80 gives d 113, placed at
      // X + 40 - 56.
      const int d = TruncI32(kSqrt2 * W);
      DDBltStretch(pTarget, X + (W >> 1) - (d >> 1), Y + (H >> 1) - (d >> 1), d, d, pWork, 0, 0, q,
                   q, 1);
    } else {
      // Unscaled, the turn reads the second surface directly, about the cell's centre, and is
      // drawn at the character's centre.
      DDBltRotate(pTarget, X + (W >> 1), Y + (H >> 1), W, H, W >> 1, H >> 1, a, s.lpSecond, s.nSrcX,
                  s.nSrcY, 1);
    }
  }
  return Advance(chara.m_CharaEffect, bStill);
}

int chara_effect::DrawEffectRotateB(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite,
                                    int bStill, int bDraw) {
  if (bDraw) {
    const SPRITEDATA& s = *pSprite;
    const int a = TruncI32(chara.m_CharaEffect.m_dValue);
    const int X = chara.m_nScrLeft, Y = chara.m_nScrTop, W = chara.m_nDrawW, H = chara.m_nDrawH;
    if (IsSpriteScaled(chara, s)) {
      // Scaled sprites are stretched to size first, into kRotateWork in Direct3D and kScaleWork in
      // DirectDraw, then turned from (0, 0).
      DDSURFACEDATA* pWork = Work(DDIsDirect3D() ? kRotateWork : kScaleWork);
      CopyToWork(chara, pWork, s);
      DDBltRotate(pTarget, X + (W >> 1), Y + (H >> 1), W, H, W >> 1, H >> 1, a, pWork, 0, 0, 1);
    } else {
      // The sprite's colour is set only in Direct3D; in DirectDraw the unscaled turn draws without
      // it.
      const cTint tint(s, DDIsDirect3D());
      DDBltRotate(pTarget, X + (W >> 1), Y + (H >> 1), W, H, W >> 1, H >> 1, a, s.lpSecond, s.nSrcX,
                  s.nSrcY, 1);
    }
  }
  return Advance(chara.m_CharaEffect, bStill);
}

int chara_effect::DrawEffectRotateDepth(cGameObj& chara, DDSURFACEDATA* pTarget,
                                        SPRITEDATA* pSprite, int bStill, int bDraw) {
  if (bDraw) {
    const SPRITEDATA& s = *pSprite;
    const cTint tint(s);
    // The two surfaces are read at the same cell, at the sprite's own size. The truncated value
    // goes to DDBltFlip, and the colour is set whenever the sprite has one.
    DDBltFlip(pTarget, chara.m_nScrLeft, chara.m_nScrTop, chara.m_nDrawW, chara.m_nDrawH,
              s.lpSecond, s.nSrcX, s.nSrcY, s.lpOppSecond, s.nSrcX, s.nSrcY,
              s.nScale * chara.m_nBaseDrawW, s.nScale * chara.m_nBaseDrawH, 1,
              TruncI32(chara.m_CharaEffect.m_dValue), 0);
  }
  return Advance(chara.m_CharaEffect, bStill);
}
