// Whether a surface hides what it is drawn over.
#pragma once

#include "draw/surface_data.h"

// True when a colour-keyed blit of the surface's whole visible area draws
// every pixel of it at full strength: in Direct3D every texel fully opaque
// (alpha 255, or the alpha bit of a 16-bit texel), in DirectDraw no pixel
// of the key's colour. A surface that cannot be read says false.
bool DDIsWhollyOpaque(DDSURFACEDATA* lpSD);
