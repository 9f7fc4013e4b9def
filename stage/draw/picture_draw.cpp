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
// every picture before it.
#include <algorithm>
#include <vector>

#include "base/trunc_int.h"
#include "draw/blit.h"
#include "stage/draw/object_paint.h"
#include "stage/draw/off_target.h"
#include "stage/draw/play_screen_draw.h"
#include "stage/objects/picture_list.h"
#include "stage/objects/picture_obj.h"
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
  // From the top of the drawing order down: every picture of the layer
  // counts its frame (in any order: no count looks at another), and those
  // that will be seen are taken, until one hides all below it. A picture
  // off the target needs no look claimed: its copies are off it too.
  std::vector<cPictureObj*>& seen = pictures.DrawnScratch();
  seen.clear();
  bool bCovered = false;
  for (auto it = pictures.end(); it != pictures.begin();) {
    --it;
    cPictureObj& picture = *it;
    if (picture.m_nLayer != nLayer) continue;
    if (CountDown(picture, bStill)) {
      it = pictures.Erase(it);
      continue;
    }
    if (bCovered || !picture.Surface()) continue;
    int x = 0, y = 0;
    ScreenPlace(play, picture, x, y);
    if (OffTarget(pTarget, x, y, picture.m_nWidth, picture.m_nHeight) ||
        !pictures.ClaimLook(picture, nPass))
      continue;
    cPictureList::MarkDrawn(picture, nPass);
    seen.push_back(&picture);
    bCovered = CoversTarget(picture, x, y, pTarget);
  }
  for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
    int x = 0, y = 0;
    ScreenPlace(play, **it, x, y);
    Blit(**it, x, y, pTarget, (*it)->Surface());
  }
}
