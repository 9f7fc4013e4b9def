#include "draw/surface_opacity.h"

#include <cstdint>

#include "draw/draw_context.h"
#include "draw/surface_lock.h"
#include "platform/gfx/pixel_format.h"

namespace {

using plat::gfx::ePixelFormat;

uint32_t ReadAt(const uint8_t* p, int nBytes) {
  if (nBytes == 1) return p[0];
  if (nBytes == 2) return uint32_t(p[0] | p[1] << 8);
  return uint32_t(p[0] | p[1] << 8 | p[2] << 16) | uint32_t(p[3]) << 24;
}

}  // namespace

bool DDIsWhollyOpaque(DDSURFACEDATA* lpSD) {
  if (!lpSD || lpSD->nWidth <= 0 || lpSD->nHeight <= 0) return false;
  cSurfaceLock lock;
  if (!lock.Lock(lpSD)) return false;
  const plat::gfx::cImage* pImage = lock.GetImage();
  if (!pImage || !lock.m_lpBits || lpSD->nWidth > pImage->GetWidth() ||
      lpSD->nHeight > pImage->GetHeight())
    return false;
  const ePixelFormat format = pImage->GetFormat();
  const int nBytes = pImage->GetBytesPerPixel();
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
  const size_t nRowBytes = size_t(lock.m_nPitch) * size_t(nBytes);
  for (int y = 0; y < lpSD->nHeight; ++y) {
    const uint8_t* pRow = lock.m_lpBits + size_t(y) * nRowBytes;
    for (int x = 0; x < lpSD->nWidth; ++x) {
      const uint32_t v = ReadAt(pRow + size_t(x) * size_t(nBytes), nBytes) & dwMask;
      if (bAllOf ? v != dwMask : v == dwClear) return false;
    }
  }
  return true;
}
