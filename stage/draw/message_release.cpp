// The message surfaces of a run go with the run: every text forgets its
// surface first, so none can release a record that is no longer its own.
#include "stage/draw/message_release.h"

#include "draw/surface_collections.h"
#include "scenes/message_surfaces.h"
#include "stage/objects/play_state.h"
#include "stage/objects/stage_surfaces.h"

void ReleaseMessageSurfaces(cPlayState& play) {
  for (cTextObj& text : play.Screen().m_TextList) text.DropSurface();
  DDReleaseSurfaceList(Off_Msg);
  Off_Msg.clear();
  g_MsgImages.clear();
}
