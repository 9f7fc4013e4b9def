/*
 * A picture record holds its place, size, layer and timing as Setup gives them, and draws from a
 * load it shares with other pictures, whose user count UseLoad and the destructor keep. Look turns
 * the record into the key its look is kept by.
 */
#include "stage/objects/picture_obj.h"

#include "base/trunc_int.h"
#include "stage/objects/picture_loads.h"
#include "stage/objects/play_state.h"

cPictureObj::~cPictureObj() {
  if (m_pLoads && m_pSurface) m_pLoads->Unuse(m_pSurface);
}

void cPictureObj::UseLoad(cPictureLoads& loads, DDSURFACEDATA* pSurface) {
  // The load held before is given up first, so a switch moves one user from the old load to the
  // new; a null surface takes none.
  if (m_pLoads && m_pSurface) m_pLoads->Unuse(m_pSurface);
  m_pLoads = &loads;
  m_pSurface = pSurface;
  m_bOpaque = m_pSurface && m_pLoads->IsOpaque(m_pSurface);
  if (m_pSurface) m_pLoads->Use(m_pSurface);
}

PICTURELOOK cPictureObj::Look() const {
  PICTURELOOK look;
  look.nPicture = m_nPicture;
  look.nLayer = m_nLayer;
  look.bAnchored = m_bAnchored;
  look.nX = m_bAnchored ? m_nScreenX : TruncI32(m_dX);
  look.nY = m_bAnchored ? m_nScreenY : TruncI32(m_dY);
  look.nWidth = m_nWidth;
  look.nHeight = m_nHeight;
  look.bScaled = m_bScaled;
  return look;
}

void cPictureObj::Setup(const cPlayState& play, int32_t nPicture, double x, double y,
                        int32_t nWidth, int32_t nHeight, int32_t bScreenRelative, int32_t nLayer,
                        int32_t nPercent, int32_t nDispMode, int32_t nFrames,
                        int32_t bCountWhenStill, int32_t nCmdValue1, int32_t nCmdValue2) {
  m_nPicture = nPicture;
  m_dX = x;
  m_dY = y;
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_bScreenRelative = bScreenRelative;
  m_nLayer = nLayer;
  // Only whether the size is scaled is kept: any percent but 100 sets it.
  m_bScaled = nPercent != 100;
  m_nDispMode = nDispMode;
  m_nFrames = nFrames;
  m_bCountWhenStill = bCountWhenStill;
  m_nCmdValue1 = nCmdValue1;
  m_nCmdValue2 = nCmdValue2;
  m_bAnchored = bScreenRelative ? 1 : 0;
  if (m_bAnchored) {
    // This is fixed from the camera at Setup; Look reads this screen place, not m_dX and m_dY, for
    // an anchored picture.
    m_nScreenX = TruncI32(x) - TruncI32(play.Screen().CameraX());
    m_nScreenY = TruncI32(y) - TruncI32(play.Screen().CameraY());
  }
}
