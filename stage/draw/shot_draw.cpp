// The shots' pass of the play screen, and a shot's picture: a 16 x 16 cell of the shot image of its
// facing, two animation cells side by side for each graphic, thirty graphics to a column pair; a
// sword's frame from the sword image of its type and facing.
#include <iterator>

#include "database/database.h"
#include "draw/blit.h"
#include "draw/built_in_tables.h"
#include "scenes/play_surfaces.h"
#include "stage/draw/object_paint.h"
#include "stage/objects/play_state.h"
#include "stage/objects/shot_obj.h"
#include "stage/objects/shot_view.h"
#include "stage/objects/stage_surfaces.h"

namespace {

constexpr int32_t kShotCell = 16;
constexpr int32_t kShotRows = 30;
constexpr int32_t kShotGraphics = 120;  // four column pairs of thirty

}  // namespace

void DrawShot(cShotObj& shot, DDSURFACEDATA* pTarget, int bStill) {
  if (shot.m_Def.m_cHidden) return;
  const int32_t nScale = shot.GetScale();
  DDSURFACEDATA* pFirst = nullptr;
  DDSURFACEDATA* pStretch = nullptr;
  int32_t nSrcX = 0, nSrcY = 0;
  if (shot.m_nIsShot) {
    const int32_t nCell = bStill ? shot.m_Anim.GetCell() : shot.m_Anim.Tick();
    const int32_t g = shot.m_nKindValue;
    // A graphic beyond the shot image has no picture.
    if (g < 0 || g >= kShotGraphics || nCell < 0) return;
    nSrcX = (nCell + (g / kShotRows) * 2) * kShotCell;
    nSrcY = (g % kShotRows) * kShotCell;
    pFirst = pStretch = &g_SurfaceTable[shot.m_nFacing == 1 ? SURF_SHOT_MIRRORED : SURF_SHOT];
  } else {
    const size_t nType = static_cast<uint8_t>(shot.m_Def.m_cMoveType);
    if (nType >= Database.m_vecSwordType.size()) return;
    const cEdSwordType& type = Database.m_vecSwordType[nType];
    if (shot.m_nMoveCount < 0 || shot.m_nMoveCount >= static_cast<int32_t>(type.m_vecFrame.size()))
      return;
    const cEdSwordFrame& frame = type.m_vecFrame.At(shot.m_nMoveCount);
    nSrcX = frame.m_nSrcX;
    nSrcY = frame.m_nSrcY;
    const size_t nBase = nType * 4 + (shot.m_nFacing == 1 ? 0 : 1);
    // The sword images come with the database's pictures; without them
    // the swing is not seen.
    if (nBase + 2 >= g_SwordSurfaces.size()) return;
    pFirst = &g_SwordSurfaces[nBase];
    pStretch = &g_SwordSurfaces[nBase + 2];
  }
  if (nScale > 1)
    DDBltStretch(pTarget, shot.m_nScrLeft, shot.m_nScrTop, shot.m_nDrawW, shot.m_nDrawH, pStretch,
                 nSrcX, nSrcY, shot.m_nBaseDrawW, shot.m_nBaseDrawH, 1);
  else
    DDBlt(pTarget, shot.m_nScrLeft, shot.m_nScrTop, shot.m_nDrawW, shot.m_nDrawH, pFirst, nSrcX,
          nSrcY, 1);
}

namespace {

// A shot the latest step saw on screen, drawn where it stands.
void DrawSeenShot(cPlayState& play, cShotObj& shot, DDSURFACEDATA* pTarget, int bStill) {
  // On screen as the last update step found it: a shot fired in this
  // frame's last step is not seen before the next.
  UpdateShotView(play, shot);
  if (!shot.m_nOnScreen) return;
  shot.UpdateScreenRect(play);
  DrawShot(shot, pTarget, bStill);
}

}  // namespace

void cShotLayers::Draw(DDSURFACEDATA* pTarget, int nLayer, int bStill) {
  cPlayObjects& objects = m_Play.Objects();
  if (nLayer < 0) {
    for (cShotObj& shot : objects.m_ShotList) DrawSeenShot(m_Play, shot, pTarget, bStill);
    return;
  }
  if (nLayer >= static_cast<int>(std::size(m_vecLayers))) return;
  if (m_nJoined != objects.m_nShotsJoined || m_nRemoved != objects.m_nShotsRemoved) {
    for (std::vector<cShotObj*>& layer : m_vecLayers) layer.clear();
    for (cShotObj& shot : objects.m_ShotList) {
      const int nShotLayer = shot.m_Def.m_cLayer;
      if (nShotLayer >= 0 && nShotLayer < static_cast<int>(std::size(m_vecLayers)))
        m_vecLayers[nShotLayer].push_back(&shot);
    }
    m_nJoined = objects.m_nShotsJoined;
    m_nRemoved = objects.m_nShotsRemoved;
  }
  for (cShotObj* pShot : m_vecLayers[nLayer]) DrawSeenShot(m_Play, *pShot, pTarget, bStill);
}
