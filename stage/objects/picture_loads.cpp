/*
 * There is one entry for each file and memory loaded, pointing at its surface in the run's picture
 * lists, with a count of users and whether its pixels are wholly opaque. Add makes surface and
 * entry at once with no users; Unuse of the last user, or DropIfUnused on an unused entry, takes
 * both away. Lookups by surface walk the entries.
 */
#include "stage/objects/picture_loads.h"

#include <algorithm>

#include "draw/surface_collections.h"
#include "draw/surface_opacity.h"
#include "scenes/play_surfaces.h"

DDSURFACEDATA* cPictureLoads::Find(const char* szFileName, int nMemory) const {
  for (const LOAD& load : m_vLoads)
    if (load.nMemory == nMemory && load.strFileName == szFileName) return load.pSurface;
  return nullptr;
}

DDSURFACEDATA& cPictureLoads::Add(const DDIMAGEDATA& image) {
  DDSURFACEDATA& sd = g_PictureSurfaces.emplace_back();
  g_PictureImages.push_back(image);
  m_vLoads.push_back(LOAD{&sd, image.szFileName, image.nMemory, 0, false});
  return sd;
}

std::vector<cPictureLoads::LOAD>::iterator cPictureLoads::Of(const DDSURFACEDATA* pSurface) {
  return std::find_if(m_vLoads.begin(), m_vLoads.end(),
                      [pSurface](const LOAD& load) { return load.pSurface == pSurface; });
}

std::vector<cPictureLoads::LOAD>::const_iterator cPictureLoads::Of(
    const DDSURFACEDATA* pSurface) const {
  return std::find_if(m_vLoads.begin(), m_vLoads.end(),
                      [pSurface](const LOAD& load) { return load.pSurface == pSurface; });
}

void cPictureLoads::Loaded(DDSURFACEDATA* pSurface) {
  const auto it = Of(pSurface);
  if (it != m_vLoads.end()) it->bOpaque = DDIsWhollyOpaque(pSurface);
}

bool cPictureLoads::IsOpaque(const DDSURFACEDATA* pSurface) const {
  const auto it = Of(pSurface);
  return it != m_vLoads.end() && it->bOpaque;
}

void cPictureLoads::Release(std::vector<LOAD>::iterator it) {
  // The surface leaves the run's lists before its entry goes, since the erase reads the entry's
  // pointer.
  DDEraseSurfaceList(g_PictureSurfaces, g_PictureImages, it->pSurface);
  m_vLoads.erase(it);
}

void cPictureLoads::Use(DDSURFACEDATA* pSurface) {
  const auto it = Of(pSurface);
  if (it != m_vLoads.end()) ++it->nUsers;
}

void cPictureLoads::Unuse(DDSURFACEDATA* pSurface) {
  const auto it = Of(pSurface);
  // A surface with no entry is left alone; the count drops before the test, so the Unuse that
  // takes it from 1 to 0 releases it.
  if (it != m_vLoads.end() && --it->nUsers <= 0) Release(it);
}

void cPictureLoads::DropIfUnused(DDSURFACEDATA* pSurface) {
  const auto it = Of(pSurface);
  if (it != m_vLoads.end() && it->nUsers <= 0) Release(it);
}
