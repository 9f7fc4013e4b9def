// The pixel effects of a character: the circle window, the enlargement,
// the lens, the colour change, the mosaic and the blur. They work on the
// sprite's own rectangle, copied into a work surface where the drawing mode
// or the scale needs it; the screen is never copied.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/trunc_int.h"
#include "draw/blend_table.h"
#include "draw/blur_mosaic.h"
#include "draw/circle_lens.h"
#include "draw/draw_context.h"
#include "draw/tint_trans.h"
#include "stage/draw/chara_effect_util.h"
#include "stage/objects/game_obj.h"

using namespace chara_effect;

namespace {

// Used only by the lens: √2 times a half-length gives the half-diagonal of a square, so R reaches
// the corners around the lens centre.
const double kSqrt2 = std::sqrt(2.0);
// In the 8-bit mode the blur is a tint toward this palette colour.
constexpr uint32_t kBlurTintColour = 31;

// False when no draw context exists, so the Direct3D paths of the lens, mosaic and blur then route
// through the second pixel surface only for the other reasons they test.
bool VirtualBackBufferOn() { return g_DD.lpDTCon && g_DD.lpDTCon->bVirtualBackBuffer; }

// Direct3D: the work surface drawn at the character's place through the
// second pixel surface; the caller has drawn into that surface.
void DrawSecondWork(cGameObj& o, DDSURFACEDATA* pTarget, const SPRITEDATA& s, bool bColour) {
  // The caller has already drawn at (0, 0) of kPixelWork2; only a W by H rectangle from there is
  // put at the character's place, with the colour only when bColour is set.
  if (bColour)
    BltWork(pTarget, o.m_nScrLeft, o.m_nScrTop, o.m_nDrawW, o.m_nDrawH, Work(kPixelWork2), s);
  else
    DDBlt(pTarget, o.m_nScrLeft, o.m_nScrTop, o.m_nDrawW, o.m_nDrawH, Work(kPixelWork2), 0, 0, 1);
}

}  // namespace

int chara_effect::DrawEffectCircle(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite,
                                   int bStill, int bDraw) {
  if (bDraw) {
    const SPRITEDATA& s = *pSprite;
    const int X = chara.m_nScrLeft, Y = chara.m_nScrTop, W = chara.m_nDrawW, H = chara.m_nDrawH;
    const int p1 = chara.m_CharaEffect.GetDef().m_anParam[3];
    // Only DirectDraw with an unscaled sprite reads the first surface in place, centred on its
    // cell. Every other case copies to kScaleWork, so the source centre becomes (W/2, H/2) and
    // both amounts grow with the giant factor before truncation: g 2 and value 10.7 give 21, and a
    // parameter of 5 gives 10.
    if (!DDIsDirect3D() && !IsSpriteScaled(chara, s)) {
      DDBltCircle(pTarget, X + (W >> 1), Y + (H >> 1), W >> 1, H >> 1,
                  TruncI32(chara.m_CharaEffect.m_dValue), p1, s.lpFirst, s.nSrcX + (W >> 1),
                  s.nSrcY + (H >> 1), 1);
    } else {
      const int g = chara.GetScale();
      CopyToWork(chara, Work(kScaleWork), s);
      DDBltCircle(pTarget, X + (W >> 1), Y + (H >> 1), W >> 1, H >> 1,
                  TruncI32(g * chara.m_CharaEffect.m_dValue), g * p1, Work(kScaleWork), W >> 1,
                  H >> 1, 1);
    }
  }
  return Advance(chara.m_CharaEffect, bStill);
}

// The destination grows by e on each axis and moves left and up by half of e, so the centre stays
// put. Unscaled, a value of 48 gives e 16, drawn at X-8, Y-8 with size W+16 by H+16. Values below
// 32 give a negative e and shrink the sprite.
int chara_effect::DrawEffectZoom(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite,
                                 int bStill, int bDraw) {
  if (bDraw) {
    const SPRITEDATA& s = *pSprite;
    const int X = chara.m_nScrLeft, Y = chara.m_nScrTop, W = chara.m_nDrawW, H = chara.m_nDrawH;
    // The standard cell is 32 wide: the value is the drawn width of one.
    const double dGrow = chara.m_CharaEffect.m_dValue - 32;
    if (IsSpriteScaled(chara, s)) {
      CopyToWork(chara, Work(kScaleWork), s);
      // Scaled, the growth is multiplied by g and then halved: a value of 48 with g 2 gives 32 >>
      // 1, which is 16.
      const int e = TruncI32(dGrow * chara.GetScale()) >> 1;
      DDBltStretch(pTarget, X - (e >> 1), Y - (e >> 1), W + e, H + e, Work(kScaleWork), 0, 0, W, H,
                   1);
    } else {
      const int e = TruncI32(dGrow);
      // The unscaled stretch reads the second surface directly, so the sprite's colour is set for
      // that blit here and reset at scope end. The scaled path has its colour applied by
      // CopyToWork.
      const cTint tint(s);
      DDBltStretch(pTarget, X - (e >> 1), Y - (e >> 1), W + e, H + e, s.lpSecond, s.nSrcX, s.nSrcY,
                   W, H, 1);
    }
  }
  return Advance(chara.m_CharaEffect, bStill);
}

int chara_effect::DrawEffectLens(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite,
                                 int bStill, int bDraw) {
  if (bDraw) {
    const SPRITEDATA& s = *pSprite;
    const cEdCharaEffect& def = chara.m_CharaEffect.GetDef();
    const int g = chara.GetScale();
    const int W = chara.m_nDrawW, H = chara.m_nDrawH;
    // c and d are the lens centre's offsets from the sprite's middle, taken from parameters 3 and
    // 4 and multiplied by g. For example, c 10, d -20 and W 64 give R = trunc(1.414 × 52) = 73.
    const int c = def.m_anParam[3] * g, d = def.m_anParam[4] * g;
    const int R = TruncI32(kSqrt2 * (std::max(std::abs(c), std::abs(d)) + (W >> 1)));
    DDSURFACEDATA* pPixel = PixelWork();
    // The cleared square is 4R on a side in Direct3D or at 16 bits per pixel, and 2R otherwise. It
    // is filled with 0 before the copy, so everything the radial blit reads outside the sprite is
    // 0.
    const int L = (DDIsDirect3D() || g_DD.nBpp == 16) ? 4 * R : 2 * R;
    DDFillRect(pPixel, 0, 0, L, L, 0);
    // Here the value is truncated first and then multiplied by g, unlike the circle: 3.6 with g 2
    // gives 6, not 7.
    int o = TruncI32(chara.m_CharaEffect.m_dValue);
    if (IsSpriteScaled(chara, s)) {
      CopyToWork(chara, pPixel, s);
      o *= g;
    } else {
      CopyToWorkTinted(chara, pPixel, s);
    }
    const int cx = c + (W >> 1), cy = d + (H >> 1);
    // Routed case: the lens is drawn centred at (R, R) in kPixelWork2. That 2R square is then
    // placed so its centre falls at the screen point that the direct case uses as its centre.
    if (DDIsDirect3D() && (s.bColor || VirtualBackBufferOn())) {
      // Through the second pixel surface, drawn with the sprite's colour
      // when it has one.
      DDSURFACEDATA* pWork2 = Work(kPixelWork2);
      DDFillRect(pWork2, 0, 0, 4 * R, 4 * R, 0);
      // This flag is set for any coloured sprite; otherwise it is set only in a windowed 32-bit
      // mode.
      const int bClear = s.bColor ? 1 : (g_DD.bWindow && g_DD.nBpp == 32);
      DDBltRadial(pWork2, R, R, R, o, pPixel, cx, cy, 1, bClear);
      const int x = chara.m_nScrLeft + cx - R, y = chara.m_nScrTop + cy - R;
      if (s.bColor)
        BltWork(pTarget, x, y, 2 * R, 2 * R, pWork2, s);
      else
        DDBlt(pTarget, x, y, 2 * R, 2 * R, pWork2, 0, 0, 1);
    } else {
      DDBltRadial(pTarget, chara.m_nScrLeft + cx, chara.m_nScrTop + cy, R, o, pPixel, cx, cy, 1, 0);
    }
  }
  return Advance(chara.m_CharaEffect, bStill);
}

int chara_effect::DrawEffectColour(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite,
                                   int bStill, int bDraw) {
  if (bDraw) {
    const SPRITEDATA& s = *pSprite;
    DDSURFACEDATA* pSrc = s.lpSecond;
    int sx = s.nSrcX, sy = s.nSrcY;
    // Scaled sprites are stretched into the work surface, and unscaled coloured ones are copied
    // from the first surface with their colour. Both are then read from (0, 0). Parameter 3 is
    // passed as the tint colour and the truncated value as its amount.
    if (IsSpriteScaled(chara, s) || s.bColor) {
      pSrc = Work(kScaleWork);
      if (IsSpriteScaled(chara, s))
        CopyToWork(chara, pSrc, s);
      else
        CopyToWorkTinted(chara, pSrc, s);
      sx = sy = 0;
    }
    DDBltTint(pTarget, chara.m_nScrLeft, chara.m_nScrTop, chara.m_nDrawW, chara.m_nDrawH, pSrc, sx,
              sy, 1, &g_DD.ProgramPalette, g_DD.BlendTable.data(),
              static_cast<uint32_t>(chara.m_CharaEffect.GetDef().m_anParam[3]),
              TruncI32(chara.m_CharaEffect.m_dValue));
  }
  return Advance(chara.m_CharaEffect, bStill);
}

int chara_effect::DrawEffectMosaic(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite,
                                   int bStill, int bDraw) {
  if (bDraw) {
    const SPRITEDATA& s = *pSprite;
    const int X = chara.m_nScrLeft, Y = chara.m_nScrTop, W = chara.m_nDrawW, H = chara.m_nDrawH;
    // Cells below one pixel are one pixel.
    const int b = std::max(TruncI32(chara.m_CharaEffect.m_dValue), 1);
    DDSURFACEDATA* pPixel = PixelWork();
    const bool bScaled = IsSpriteScaled(chara, s);
    // Only DirectDraw with an unscaled sprite mosaics straight from the second surface. Otherwise
    // the sprite is first copied into PixelWork, which is kScaleWork in DirectDraw and
    // kPixelWorkD3D in Direct3D.
    if (!bScaled && !DDIsDirect3D()) {
      DDMosaic(pTarget, X, Y, W, H, b, s.lpSecond, s.nSrcX, s.nSrcY, 1);
    } else {
      if (bScaled)
        CopyToWork(chara, pPixel, s);
      else
        CopyToWorkTinted(chara, pPixel, s);
      // Direct routing to the target from the pixel work happens only for scaled sprites: either
      // in DirectDraw, or in Direct3D without colour and without the virtual back buffer.
      const bool bThrough = DDIsDirect3D() && (!bScaled || s.bColor || VirtualBackBufferOn());
      if (bThrough) {
        // A 2W by 2H area is cleared before the W by H mosaic, so nothing left from an earlier
        // frame shows in the surface that DrawSecondWork reads.
        DDFillRect(Work(kPixelWork2), 0, 0, 2 * W, 2 * H, 0);
        DDMosaic(Work(kPixelWork2), 0, 0, W, H, b, pPixel, 0, 0, 1);
        DrawSecondWork(chara, pTarget, s, s.bColor);
      } else {
        DDMosaic(pTarget, X, Y, W, H, b, pPixel, 0, 0, 1);
      }
    }
  }
  return Advance(chara.m_CharaEffect, bStill);
}

int chara_effect::DrawEffectBlur(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite,
                                 int bStill, int bDraw) {
  if (bDraw) {
    const SPRITEDATA& s = *pSprite;
    const int X = chara.m_nScrLeft, Y = chara.m_nScrTop, W = chara.m_nDrawW, H = chara.m_nDrawH;
    const int r = TruncI32(chara.m_CharaEffect.m_dValue);
    DDSURFACEDATA* pPixel = PixelWork();
    const bool bScaled = IsSpriteScaled(chara, s);
    // Three paths: DirectDraw at 8 bits, DirectDraw at other depths, and Direct3D. In the first, r
    // serves as the tint amount toward kBlurTintColour rather than as a blur.
    if (!DDIsDirect3D() && g_DD.nBpp == 8) {
      // The colour-table mode cannot blur: the sprite is tinted instead.
      DDSURFACEDATA* pSrc = s.lpSecond;
      int sx = s.nSrcX, sy = s.nSrcY;
      if (bScaled) {
        CopyToWork(chara, pPixel, s);
        pSrc = pPixel;
        sx = sy = 0;
      }
      DDBltTint(pTarget, X, Y, W, H, pSrc, sx, sy, 1, &g_DD.ProgramPalette, g_DD.BlendTable.data(),
                kBlurTintColour, r);
    } else if (!DDIsDirect3D()) {
      if (bScaled) {
        CopyToWork(chara, pPixel, s);
        DDBlur(pTarget, X, Y, W, H, r, r, pPixel, 0, 0, 1);
      } else {
        DDBlur(pTarget, X, Y, W, H, r, r, s.lpSecond, s.nSrcX, s.nSrcY, 1);
      }
    } else {
      if (bScaled)
        CopyToWork(chara, pPixel, s);
      else
        CopyToWorkTinted(chara, pPixel, s);
      // This is the same routing test as the mosaic's. r is passed in both of DDBlur's paired
      // places.
      if (!bScaled || s.bColor || VirtualBackBufferOn()) {
        DDFillRect(Work(kPixelWork2), 0, 0, 2 * W, 2 * H, 0);
        DDBlur(Work(kPixelWork2), 0, 0, W, H, r, r, pPixel, 0, 0, 1);
        DrawSecondWork(chara, pTarget, s, s.bColor);
      } else {
        DDBlur(pTarget, X, Y, W, H, r, r, pPixel, 0, 0, 1);
      }
    }
  }
  return Advance(chara.m_CharaEffect, bStill);
}
