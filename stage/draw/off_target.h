// Whether a rectangle misses the surface it would be drawn into.
#pragma once

#include <cstdint>

#include "draw/surface_data.h"

// True when the w x h rectangle at (x, y) lies wholly outside the target (or
// there is no target): a blit there draws nothing, so the objects of a
// stage far from the camera cost no blit and no clipping. A rectangle of no
// size, or turned over, is left to the blit to judge.
inline bool OffTarget(const DDSURFACEDATA* pTarget, int64_t x, int64_t y, int64_t w, int64_t h) {
  if (!pTarget) return true;
  if (w <= 0 || h <= 0) return false;
  return x >= pTarget->nWidth || y >= pTarget->nHeight || x + w <= 0 || y + h <= 0;
}
