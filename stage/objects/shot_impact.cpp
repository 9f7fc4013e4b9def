/*
 * Applies a shot's impact to the object hit, directed by a swing's facing or a shot's velocity.
 */
#include "stage/objects/game_obj.h"
#include "stage/objects/shot_obj.h"

void cGameObj::ImpactFromShot(cPlayState& play, const cShotObj& shot) {
  // A sword swing pushes horizontally: facing 1 gives +1, any other facing gives -1, with no
  // vertical push.
  if (shot.m_nIsShot == 0)
    ApplyImpact(play, shot.m_Def.m_cImpact, shot.m_nFacing == 1 ? 1 : -1, 0);
  else
    ApplyImpact(play, shot.m_Def.m_cImpact, shot.m_dVX, shot.m_dVY);
}
