// A picture's frame: its timed count, then its bitmap at its stage or
// screen place, stretched when it is shown at another size; one that lies
// off the screen costs no blit. And the pictures of a layer, each drawn
// only where it can be seen.
//
// A picture's pixels are either drawn whole or left out (a colour key, or
// a texel of no alpha: nothing is half drawn), so a picture drawn a second
// time at its place puts back exactly what it drew the first time, over
// whatever came between: of copies of one look only the last needs a blit.
// And a picture with no pixel left out, covering the whole target, hides
// every picture before it. A layer's drawing meets only the looks its
// target can show, and what it blits of them has a bound (picture_room.h).
#include <algorithm>
#include <vector>

#include "base/logs.h"
#include "base/trunc_int.h"
#include "draw/blit.h"
#include "stage/draw/object_paint.h"
#include "stage/draw/off_target.h"
#include "stage/draw/play_screen_draw.h"
#include "stage/objects/picture_list.h"
#include "stage/objects/picture_obj.h"
#include "stage/objects/picture_room.h"
#include "stage/objects/play_state.h"

namespace {

// Counts a timed picture's frame down: 1 when it has run out (below 0).
int CountDown(cPictureObj& picture, int bStill) {
  if (picture.m_nDispMode != PICTURE_TIMED || (!picture.m_bCountWhenStill && bStill)) return 0;
  // Counted down to below 0; a count already there stays there.
  if (picture.m_nFrames <= 0) {
    picture.m_nFrames = -1;
    return 1;
  }
  --picture.m_nFrames;
  return 0;
}

// Where the picture's top-left corner is on the screen.
void ScreenPlace(const cPlayState& play, const cPictureObj& picture, int& x, int& y) {
  x = picture.m_bAnchored ? picture.m_nScreenX
                          : TruncI32(picture.m_dX) - TruncI32(play.Screen().CameraX());
  y = picture.m_bAnchored ? picture.m_nScreenY
                          : TruncI32(picture.m_dY) - TruncI32(play.Screen().CameraY());
}

void Blit(const cPictureObj& picture, int x, int y, DDSURFACEDATA* pTarget,
          DDSURFACEDATA* pPicture) {
  if (picture.m_bScaled)
    DDBltStretch(pTarget, x, y, picture.m_nWidth, picture.m_nHeight, pPicture, 0, 0,
                 pPicture->nWidth, pPicture->nHeight, 1);
  else
    DDBlt(pTarget, x, y, picture.m_nWidth, picture.m_nHeight, pPicture, 0, 0, 1);
}

// Whether the picture at (x, y) draws nothing on the target: its rectangle,
// turned forwards where it runs backwards (a mirrored blit), misses it, or
// has no size.
bool Unseen(const cPictureObj& picture, int x, int y, const DDSURFACEDATA* pTarget) {
  int64_t nLeft = x, nTop = y, w = picture.m_nWidth, h = picture.m_nHeight;
  if (w == 0 || h == 0) return true;
  if (w < 0) {
    nLeft += w;
    w = -w;
  }
  if (h < 0) {
    nTop += h;
    h = -h;
  }
  return OffTarget(pTarget, nLeft, nTop, w, h);
}

// Whether the picture at (x, y) leaves nothing of the target to be seen
// from under it. A blit at the picture's own size draws no more of it than
// its surface holds.
bool CoversTarget(const cPictureObj& picture, int x, int y, const DDSURFACEDATA* pTarget) {
  if (!picture.IsOpaque()) return false;
  const DDSURFACEDATA* pPicture = picture.Surface();
  const int64_t w =
      picture.m_bScaled ? picture.m_nWidth : std::min(picture.m_nWidth, pPicture->nWidth);
  const int64_t h =
      picture.m_bScaled ? picture.m_nHeight : std::min(picture.m_nHeight, pPicture->nHeight);
  return x <= 0 && y <= 0 && x + w >= pTarget->nWidth && y + h >= pTarget->nHeight;
}

}  // namespace

int Draw(const cPlayState& play, cPictureObj& picture, DDSURFACEDATA* pTarget,
         DDSURFACEDATA* pPicture, int bStill) {
  if (CountDown(picture, bStill)) return 1;
  if (!pPicture) return 0;
  int x = 0, y = 0;
  ScreenPlace(play, picture, x, y);
  if (OffTarget(pTarget, x, y, picture.m_nWidth, picture.m_nHeight)) return 0;
  Blit(picture, x, y, pTarget, pPicture);
  return 0;
}

void DrawPictures(cPlayState& play, DDSURFACEDATA* pTarget, int nLayer, int bStill) {
  cPictureList& pictures = play.Screen().m_PictureList;
  const uint64_t nPass = pictures.NewDrawPass();
  // Every timed picture of the layer counts its frame, seen or not.
  pictures.CountFrame(nLayer, bStill);
  if (!pTarget) return;
  // From the top of the drawing order down, the looks the target can show:
  // those seen are taken, until one hides all below it, or until what they
  // draw reaches its bound.
  const std::vector<cPictureObj*>& tops =
      pictures.FindSeen(nLayer, TruncI32(play.Screen().CameraX()),
                        TruncI32(play.Screen().CameraY()), pTarget->nWidth, pTarget->nHeight);
  std::vector<cPictureObj*>& seen = pictures.DrawnScratch();
  seen.clear();
  int64_t nPixels = 0;
  for (cPictureObj* pPicture : tops) {
    cPictureObj& picture = *pPicture;
    int x = 0, y = 0;
    ScreenPlace(play, picture, x, y);
    if (Unseen(picture, x, y, pTarget)) continue;
    nPixels += cPictureRoom::PixelsOf(picture.m_nWidth, picture.m_nHeight);
    if (nPixels > cPictureRoom::kMostDrawnPixels) {
      ReportRepeatF(
          "picture %d not drawn in a frame, nor the pictures under it: the pictures of a layer "
          "would draw more than %lld pixels",
          picture.m_nPicture, static_cast<long long>(cPictureRoom::kMostDrawnPixels));
      break;
    }
    cPictureList::MarkDrawn(picture, nPass);
    seen.push_back(&picture);
    if (CoversTarget(picture, x, y, pTarget)) break;
  }
  for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
    int x = 0, y = 0;
    ScreenPlace(play, **it, x, y);
    Blit(**it, x, y, pTarget, (*it)->Surface());
  }
}
