#include "stage/objects/stage_surfaces.h"

#include "stage/objects/play_state.h"

void ReleasePictures(cPlayState& play) {
  // Each picture gives back its use of its load first: the last one
  // releases it, and none is left pointing at a released record.
  play.Screen().m_PictureList.Clear();
  ReleasePictureSurfaces();
  play.Screen().m_PictureLoads.Forget();
}
