#include "stage/objects/stage_surfaces.h"

#include "stage/objects/play_state.h"

void ReleasePictures(cPlayState& play) {
  ReleasePictureSurfaces();
  play.Screen().m_PictureList.clear();
}
