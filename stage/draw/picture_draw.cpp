// A picture's frame: its timed count, then its bitmap at its stage or
// screen place, stretched when it is shown at another size; one that lies
// off the screen costs no blit.
#include "base/trunc_int.h"
#include "draw/blit.h"
#include "stage/draw/object_paint.h"
#include "stage/draw/off_target.h"
#include "stage/objects/picture_obj.h"
#include "stage/objects/play_state.h"

int Draw(const cPlayState& play, cPictureObj& picture, DDSURFACEDATA* pTarget,
         DDSURFACEDATA* pPicture, int bStill) {
  if (picture.m_nDispMode == PICTURE_TIMED && (picture.m_bCountWhenStill || !bStill)) {
    // Counted down to below 0; a count already there stays there.
    if (picture.m_nFrames <= 0) {
      picture.m_nFrames = -1;
      return 1;
    }
    --picture.m_nFrames;
  }
  if (!pPicture) return 0;
  const int x = picture.m_bAnchored ? picture.m_nScreenX
                                    : TruncI32(picture.m_dX) - TruncI32(play.Screen().CameraX());
  const int y = picture.m_bAnchored ? picture.m_nScreenY
                                    : TruncI32(picture.m_dY) - TruncI32(play.Screen().CameraY());
  if (OffTarget(pTarget, x, y, picture.m_nWidth, picture.m_nHeight)) return 0;
  if (picture.m_bScaled)
    DDBltStretch(pTarget, x, y, picture.m_nWidth, picture.m_nHeight, pPicture, 0, 0,
                 pPicture->nWidth, pPicture->nHeight, 1);
  else
    DDBlt(pTarget, x, y, picture.m_nWidth, picture.m_nHeight, pPicture, 0, 0, 1);
  return 0;
}
