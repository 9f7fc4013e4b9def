// Clipping of a blit against its source and destination surfaces, on views
// of the two surfaces' pixels.
#pragma once

#include <algorithm>

#include "draw/draw_context.h"
#include "draw/surface_data.h"
#include "platform/gfx/image_view.h"

// The two sides of one blit: where it draws and what it reads.
struct DDBLTVIEWS {
  plat::gfx::cImageView Dst;
  plat::gfx::cImageView Src;
};

// Clips one blit in place. views hold the requested rectangles as views cut
// from the two surface views (the source may run backwards); bDirect3D
// selects the mode's rule for scaled and mirrored blits. True when
// something is left to draw; views then hold what to draw (otherwise they
// are left as they were).
bool DDClipBlt(bool bDirect3D, const plat::gfx::cImageView& dstSurface,
               const plat::gfx::cImageView& srcSurface, DDBLTVIEWS& views);

// One same-size blit's rectangles on integers: it draws at x, y what it
// reads at nSrcX, nSrcY, nWidth by nHeight on both sides.
struct DDBLTRECT {
  int x = 0, y = 0, nWidth = 0, nHeight = 0;
  int nSrcX = 0, nSrcY = 0;
};

// DDClipBlt of a blit whose source is the destination's size (neither
// scaled nor mirrored; both modes share the rule), on integers against the
// two surfaces' visible sizes: the same result, and the same rectangles
// left. Inline and without views: every sprite and shot comes this way,
// and building views cost a small blit as much as its clipping.
inline bool DDClipSameSize(int nDstWidth, int nDstHeight, int nSrcWidth, int nSrcHeight,
                           DDBLTRECT& r) {
  if (r.nWidth <= 0 || r.nHeight <= 0) return false;
  // The source is cut to its surface; the destination keeps its place.
  const int nSrcLeft = std::max(r.nSrcX, 0), nSrcTop = std::max(r.nSrcY, 0);
  const int nKeptW = std::max(nSrcLeft, std::min(r.nSrcX + r.nWidth, nSrcWidth)) - nSrcLeft;
  const int nKeptH = std::max(nSrcTop, std::min(r.nSrcY + r.nHeight, nSrcHeight)) - nSrcTop;
  // What then lies outside the destination is cut from both.
  const int nLeft = std::max(r.x, 0), nTop = std::max(r.y, 0);
  const int w = std::max(nLeft, std::min(r.x + nKeptW, nDstWidth)) - nLeft;
  const int h = std::max(nTop, std::min(r.y + nKeptH, nDstHeight)) - nTop;
  if (w <= 0 || h <= 0) return false;
  r = {nLeft, nTop, w, h, nSrcLeft + (nLeft - r.x), nSrcTop + (nTop - r.y)};
  return true;
}

// A record's visible area (0, 0, nWidth, nHeight) as a view of its pixels in
// the current mode: the DirectDraw surface, or the Direct3D level 0 (none
// while the texture is gone). Inline: every blit takes two, and a view
// handed back through memory stalled the blit that read it at once.
inline plat::gfx::cImageView DDSurfaceView(const DDSURFACEDATA* lpSD) {
  plat::gfx::cImage* pImage = nullptr;
  if (g_DD.lpDTCon) {
    if (lpSD->lpDT) pImage = lpSD->lpDT->lpSurface.get();
  } else if (lpSD->lpDDS) {
    pImage = lpSD->lpDDS->lpDDSurface.get();
  }
  return plat::gfx::cImageView(pImage, plat::gfx::MakeRect(0, 0, lpSD->nWidth, lpSD->nHeight));
}
