// The character effects: the run of a character's current effect, and
// what its handlers share: the work surfaces they route a sprite through,
// the tint of a sprite's direct draw, and the advance of the effect's run.
#pragma once

#include "database/effect_run.h"
#include "draw/blit.h"
#include "draw/built_in_tables.h"
#include "draw/draw_context.h"
#include "stage/draw/sprite_source.h"

class cGameObj;

// The handler of the character's current effect: draws (bDraw, with a
// sprite and a target) and advances (unless still); 1 when the effect
// ended.
int RunCharaEffect(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                   int bDraw);

namespace chara_effect {

// The handlers, one per kind.
int DrawEffectNone(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                   int bDraw);
int DrawEffectBurst(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                    int bDraw);
int DrawEffectSplitH(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                     int bDraw);
int DrawEffectSplitV(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                     int bDraw);
int DrawEffectWaveH(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                    int bDraw);
int DrawEffectWaveV(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                    int bDraw);
int DrawEffectBlink(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                    int bDraw);
int DrawEffectRotateA(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                      int bDraw);
int DrawEffectRotateB(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                      int bDraw);
int DrawEffectRotateDepth(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                          int bDraw);
int DrawEffectCircle(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                     int bDraw);
int DrawEffectZoom(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                   int bDraw);
int DrawEffectLens(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                   int bDraw);
int DrawEffectColour(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                     int bDraw);
int DrawEffectTranslucent(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                          int bDraw);
int DrawEffectMosaic(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                     int bDraw);
int DrawEffectBlur(cGameObj& chara, DDSURFACEDATA* pTarget, SPRITEDATA* pSprite, int bStill,
                   int bDraw);

// The sprite's cell at (0, 0) of a work surface, without the colour key:
// from its second surface, stretched when scaled; or unscaled from its
// first surface.
void CopyToWork(const cGameObj& chara, DDSURFACEDATA* pWork, const SPRITEDATA& Sprite);
void CopyToWorkTinted(const cGameObj& chara, DDSURFACEDATA* pWork, const SPRITEDATA& Sprite);
// The sprite is drawn scaled: the giant factor differs from its own scale.
bool IsSpriteScaled(const cGameObj& chara, const SPRITEDATA& Sprite);

// Work surfaces of the built-in table, made without a file.
constexpr int kRotateWork = 67;  // rotation B in Direct3D
constexpr int kScaleWork = 68;   // scaling; also the pixel surface of DirectDraw
constexpr int kPixelWork2 = 69;  // the second pixel surface
constexpr int kPixelWorkD3D = 70;

inline DDSURFACEDATA* Work(int n) { return &g_SurfaceTable[n]; }
inline DDSURFACEDATA* PixelWork() { return Work(DDIsDirect3D() ? kPixelWorkD3D : kScaleWork); }

// The drawing library's blit colour and operation set to the sprite's pair
// for the blits made while it lives.
class cTint {
 public:
  explicit cTint(const SPRITEDATA& s, bool bOn = true) : m_bOn(bOn && s.bColor) {
    if (!m_bOn) return;
    DDSetBltColor(s.Color.dwColor);
    DDSetColorOp(s.Color.nColorOp);
  }
  ~cTint() {
    if (!m_bOn) return;
    DDResetBltColor();
    DDResetColorOp();
  }
  cTint(const cTint&) = delete;
  cTint& operator=(const cTint&) = delete;

 private:
  bool m_bOn;
};

// Unless still, one frame of the run: 1 when it ended.
inline int Advance(cCharaEffectRun& run, int bStill) { return bStill ? 0 : run.Step(); }

// A keyed blit of a work surface's top-left, with the sprite's colour when
// it has one.
inline void BltWork(DDSURFACEDATA* pTarget, int x, int y, int w, int h, DDSURFACEDATA* pWork,
                    const SPRITEDATA& s) {
  if (s.bColor)
    DDBltColor(pTarget, x, y, w, h, pWork, 0, 0, 1, &s.Color);
  else
    DDBlt(pTarget, x, y, w, h, pWork, 0, 0, 1);
}

}  // namespace chara_effect
