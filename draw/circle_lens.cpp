// The circle window as a batch of row blits, and the lens on locked pixels.
#include "draw/circle_lens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "draw/blit.h"
#include "draw/draw_context.h"
#include "draw/effect_pixels.h"
#include "draw/scene_batch.h"
#include "draw/surfaces.h"

namespace {

// Half the width of the circle's row at height i: trunc(sqrt(r^2 - i^2)),
// below the radius (so a row never spans more than 2r - 2 pixels).
int RowHalfWidth(int64_t r, int64_t i) {
  // Worked: r 5, i 3 gives d 16 and a half width of 4; at i 0 the root 5 reaches the radius and is
  // held to 4.
  const int64_t d = r * r - i * i;
  if (d <= 0) return 0;
  const int64_t w = int64_t(std::sqrt(double(d)));
  return int(w >= r ? r - 1 : w);
}

}  // namespace

// Copies a circle of radius nRadius, centred on nSrcCX, nSrcCY in the source, to cx, cy as bands
// nStep rows tall, each as wide as the circle at its middle row, read no further than nHalfWidth
// either side and drawn no further than nHalfHeight above and below the centre.
void DDBltCircle(DDSURFACEDATA* lpDstSD, int cx, int cy, int nHalfWidth, int nHalfHeight,
                 int nRadius, int nStep, DDSURFACEDATA* lpSrcSD, int nSrcCX, int nSrcCY,
                 int nFlags) {
  if (SkipsRaster()) return;
  if (nRadius <= 0 || nStep <= 0 || !lpDstSD || !lpSrcSD) return;
  DDResolveSurface(&lpDstSD);
  DDResolveSurface(&lpSrcSD);
  // A band is cut on the left by moving both its source and destination starts, on the right by
  // its length alone.
  const int64_t nLeft = std::max<int64_t>(int64_t(nSrcCX) - nHalfWidth, 0);
  const int64_t nRight = std::min<int64_t>(int64_t(nSrcCX) + nHalfWidth, lpSrcSD->nWidth);
  // In Direct3D the bands go out as one batch, closed after the last band.
  const bool bBatch = g_DD.lpDTCon != nullptr;
  if (bBatch) DDBatchBegin(0);
  // One band: rows cy + i .. cy + i + nRows - 1 from nSrcCY + i, its half
  // width taken at row iMid, cut to the source bounds.
  auto band = [&](int64_t i, int64_t iMid, int nRows) {
    const int w = RowHalfWidth(nRadius, iMid);
    int64_t sx = int64_t(nSrcCX) - w, dx = int64_t(cx) - w, nLength = 2 * int64_t(w);
    if (sx < nLeft) {
      const int64_t d = nLeft - sx;
      nLength -= d;
      sx += d;
      dx += d;
    }
    if (sx + nLength >= nRight) nLength = nRight - sx;
    if (nLength <= 0) return;
    const int64_t dy = int64_t(cy) + i, sy = int64_t(nSrcCY) + i;
    // Positions that no int holds lie far off every surface.
    if (std::max({std::abs(dx), std::abs(sx), std::abs(dy), std::abs(sy)}) > (int64_t(1) << 30))
      return;
    DDBlt(lpDstSD, int(dx), int(dy), int(nLength), nRows, lpSrcSD, int(sx), int(sy), nFlags);
  };
  // Rows run from r - 1 down to -r, one band each; rows at or past nHalfHeight are skipped, and
  // the loop ends past -nHalfHeight.
  if (nStep == 1) {
    for (int64_t i = int64_t(nRadius) - 1; i >= -int64_t(nRadius); --i) {
      if (i >= nHalfHeight) continue;
      if (i < -int64_t(nHalfHeight)) break;
      band(i, i, 1);
    }
  } else {
    // A band running past nHalfHeight is moved to end there, one starting before -nHalfHeight to
    // start there, and the next band steps from the moved start. Worked: r 10, nStep 4,
    // nHalfHeight 5 give bands starting at 1, -3 and -5.
    for (int64_t i = int64_t(nRadius) - nStep; i >= -int64_t(nRadius); i -= nStep) {
      if (i >= nHalfHeight) continue;
      if (i + nStep <= -int64_t(nHalfHeight)) break;
      if (i + nStep > nHalfHeight) i = int64_t(nHalfHeight) - nStep;
      if (i < -int64_t(nHalfHeight)) i = -int64_t(nHalfHeight);
      band(i, i + (nStep >> 1), nStep);
    }
  }
  if (bBatch) DDBatchEnd();
}

// Lens: each destination pixel within nRadius of cx, cy reads the source at its offset times s /
// sqrt(D^2 - d^2), so the middle is enlarged. Worked: r 4, s 3 give D 5; offset 2 reads offset 1,
// offset 4 reads 4.
bool DDBltRadial(DDSURFACEDATA* lpDstSD, int cx, int cy, int nRadius, int nStrength,
                 DDSURFACEDATA* lpSrcSD, int nSrcCX, int nSrcCY, int nFlags, int bClear) {
  if (SkipsRaster()) return true;
  if (nRadius < 0 || nStrength < 0 || !lpDstSD || !lpSrcSD) return true;
  const int64_t r = nRadius, s = nStrength;
  const int64_t D = int64_t(std::sqrt(double(r * r + s * s)));
  // Nothing to draw, as with a radius of 0. Only a failed lock or unlock returns false.
  if (D <= s) return true;
  const int64_t D2 = D * D;
  cEffectLocks locks;
  if (!locks.Lock(lpDstSD, lpSrcSD)) return false;
  DDEFFECTPIXELS& dst = locks.Dst;
  const DDEFFECTPIXELS& src = locks.Src;
  const bool bD3D = dst.bDirect3D;
  // Only Direct3D at 32 bits with bClear 1 writes 0 where the square lies outside the circle or
  // the source, or meets a texel of alpha 0.
  const bool bClear32 = bD3D && g_DD.nBpp == 32 && bClear == 1;
  // Surfaces of differing pixel sizes draw nothing but are still unlocked.
  if (dst.nBytes == src.nBytes) {
    // Only the rows and columns of the square that lie on the destination.
    const int64_t jLo = std::max(-r, -int64_t(cy)),
                  jHi = std::min(r, int64_t(dst.nHeight) - 1 - cy);
    const int64_t iLo = std::max(-r, -int64_t(cx)), iHi = std::min(r, int64_t(dst.nWidth) - 1 - cx);
    for (int64_t j = jLo; j <= jHi; ++j) {
      const int dy = int(cy + j);
      for (int64_t i = iLo; i <= iHi; ++i) {
        const int dx = int(cx + i);
        const int64_t d2 = i * i + j * j;
        if (d2 > r * r) {
          if (bClear32) dst.Write(dx, dy, 0);
          continue;
        }
        const double q = std::sqrt(double(D2 - d2));
        int64_t u = i, v = j;
        // q is 0 where d^2 equals D^2, as on the rim with a strength of 0; such pixels keep their
        // own offset rather than divide by zero.
        if (q != 0) {
          u = int64_t(double(i) * double(s) / q + 0.5);
          v = int64_t(double(j) * double(s) / q + 0.5);
        }
        const int64_t px = nSrcCX + u, py = nSrcCY + v;
        if (px < 0 || py < 0 || px >= src.nWidth || py >= src.nHeight) {
          if (bClear32) dst.Write(dx, dy, 0);
          continue;
        }
        uint32_t texel = src.Read(int(px), int(py));
        // DirectDraw skips colour-key pixels; Direct3D at 16 bits skips non-opaque texels only
        // with nFlags 1 and repacks for a full-screen back buffer.
        if (!bD3D) {
          if (DDIsKeyPixel(texel, src)) continue;
        } else if (g_DD.nBpp == 16) {
          if (nFlags == 1 && !DDIsOpaqueTexel(texel)) continue;
          if (dst.bFullScreenBack) texel = DDRepackForBackBuffer(texel);
        } else if ((texel >> 24) == 0) {
          if (bClear32) dst.Write(dx, dy, 0);
          continue;
        }
        dst.Write(dx, dy, texel);
      }
    }
  }
  return locks.Unlock();
}
