#include "draw/surface_opacity.h"

#include <cstdint>

#include "draw/draw_context.h"
#include "draw/effect_pixels.h"
#include "draw/surface_lock.h"
#include "platform/gfx/pixel_format.h"

using plat::gfx::ePixelFormat;

bool DDIsWhollyOpaque(DDSURFACEDATA* lpSD) {
  if (!lpSD || lpSD->nWidth <= 0 || lpSD->nHeight <= 0) return false;
  cSurfaceLock lock;
  if (!lock.Lock(lpSD)) return false;
  const plat::gfx::cImage* pImage = lock.GetImage();
  if (!pImage || !lock.m_lpBits || lpSD->nWidth > pImage->GetWidth() ||
      lpSD->nHeight > pImage->GetHeight())
    return false;
  const ePixelFormat format = pImage->GetFormat();
  const DDEFFECTPIXELS px = DDEffectPixels(lock);
  // What leaves a pixel out, or blends it: a mask and the value it must
  // not have (Direct3D: the alpha bits not all set; DirectDraw: the key).
  uint32_t dwMask = 0, dwClear = 0;
  bool bAllOf = false;  // Direct3D: the masked bits must all be set
  if (g_DD.lpDTCon) {
    if (format == ePixelFormat::A8R8G8B8) dwMask = 0xFF000000u;
    if (format == ePixelFormat::A1R5G5B5) dwMask = 0x8000u;
    bAllOf = true;
  } else if (pImage->HasColorKey()) {
    dwMask = plat::gfx::GetKeyMask(format);
    dwClear = pImage->GetColorKey() & dwMask;
  }
  if (dwMask == 0) return true;
  for (int y = 0; y < px.nHeight; ++y)
    for (int x = 0; x < px.nWidth; ++x) {
      const uint32_t v = px.Read(x, y) & dwMask;
      if (bAllOf ? v != dwMask : v == dwClear) return false;
    }
  return true;
}
