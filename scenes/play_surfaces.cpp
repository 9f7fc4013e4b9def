/*
 * Defines the play screen's surface collections and their parallel descriptor lists, each pair
 * built under one GLOBAL_OBJECT order tag, and the release of the run's pictures.
 */
#include "scenes/play_surfaces.h"

#include "base/global_order.h"
#include "draw/surfaces.h"

GLOBAL_OBJECT(GLOBAL_CHARA_BMP) DDSURFACEVECTOR g_CharaBmpSurfaces;
GLOBAL_OBJECT(GLOBAL_CHARA_BMP) DDIMAGEVECTOR g_CharaBmpImages;
GLOBAL_OBJECT(GLOBAL_SWORD_BMP) DDSURFACEVECTOR g_SwordSurfaces;
GLOBAL_OBJECT(GLOBAL_SWORD_BMP) DDIMAGEVECTOR g_SwordImages;
GLOBAL_OBJECT(GLOBAL_EFFECT_BMP) DDSURFACEVECTOR g_EffectSurfaces;
GLOBAL_OBJECT(GLOBAL_EFFECT_BMP) DDIMAGEVECTOR g_EffectImages;
GLOBAL_OBJECT(GLOBAL_PICTURES) DDSURFACELIST g_PictureSurfaces;
GLOBAL_OBJECT(GLOBAL_PICTURES) DDIMAGELIST g_PictureImages;

// The pictures' surfaces are released while the list still holds them, then both lists are emptied
// together so they stay parallel.
void ReleasePictureSurfaces() {
  DDReleaseSurfaceList(g_PictureSurfaces);
  g_PictureSurfaces.clear();
  g_PictureImages.clear();
}
