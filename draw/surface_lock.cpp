// Locks of surfaces for pixel work and the pixel copies built on them: the
// bitmap copy into DirectDraw surfaces (with per-frame mirroring and the
// 16-bit conversion that keeps picture colours off the key), reloads, the
// bitmap-size test and the palette-index map.
#include "draw/surface_lock.h"

#include <array>

#include "base/logs.h"
#include "draw/draw_context.h"
#include "draw/surfaces.h"
#include "platform/gfx/bitmap_copy.h"
#include "platform/gfx/bitmap_rows.h"
#include "platform/gfx/bmp_reader.h"
#include "platform/gfx/pixel_rules.h"

using plat::gfx::Failed;

// Any lock this object already holds is released first, so one object holds at most one lock. The
// resolve and redirect calls receive &lpSD and may replace it; the replacement is what gets locked
// and stored in m_lpSD.
bool cSurfaceLock::Lock(DDSURFACEDATA* lpSD) {
  Unlock();
  if (!lpSD) return false;
  DDResolveSurface(&lpSD);
  DDRedirectBackBuffer(&lpSD);
  m_nBpp = g_DD.nBpp;
  m_nBytesPerPixel = g_DD.nBytesPerPixel;
  plat::gfx::GFXLOCK lock;
  if (g_DD.lpDTCon) {
    if (!lpSD->lpDT || !g_DD.lpDevice) return false;
    DTDATA& dt = *lpSD->lpDT;
    // A render target other than the back buffer is read through its system-memory copy: the GPU
    // contents are copied into it, that copy is locked, and the target is remembered so Unlock can
    // write the pixels back.
    if (dt.bRenderTarget && lpSD != &BackBuffer) {
      if (!dt.lpSurface || !dt.lpSystemSurface ||
          Failed(g_DD.lpDevice->GetRenderTargetData(*dt.lpSurface, *dt.lpSystemSurface))) {
        DebugLog(
            "FAILED( lpDevice->GetRenderTargetData(lpSD->lpDT->lpSurface,lpSD->lpDT->"
            "lpSystemSurface) )");
        return false;
      }
      if (Failed(dt.lpSystemSurface->Lock(lock))) {
        DebugLog("FAILED( lpSD->lpDT->lpSystemSurface->LockRect(&lock, NULL, 0) )");
        return false;
      }
      m_pLocked = dt.lpSystemSurface;
      m_pWriteBackTo = dt.lpSurface;
    } else {
      // Ordinary surfaces and the back buffer are locked in place, with no write-back.
      if (!dt.lpSurface) return false;
      if (Failed(dt.lpSurface->Lock(lock))) {
        DebugErrorBoxF("FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
        return false;
      }
      m_pLocked = dt.lpSurface;
    }
    m_bBackBuffer = lpSD == &BackBuffer;
    m_bDirect3D = true;
  } else {
    // Outside Direct3D the DirectDraw lock supplies the bits and byte pitch.
    DDLOCKDESC desc;
    uint8_t* lpBits = nullptr;
    if (!DDLock(lpSD, &desc, &lpBits, g_DD.nBpp)) return false;
    m_pLocked = lpSD->lpDDS->lpDDSurface;
    lock.pBits = lpBits;
    lock.nPitch = desc.nPitch;
    m_bDirect3D = false;
  }
  m_lpSD = lpSD;
  m_lpBits = lock.pBits;
  const int nImageBytes = m_pLocked->GetBytesPerPixel();
  // The pitch is turned from bytes into pixels using the locked image's own pixel size, e.g. 2560
  // bytes at 4 bytes per pixel gives 640; a size of 0 gives a pitch of 0.
  m_nPitch = nImageBytes > 0 ? lock.nPitch / nImageBytes : 0;
  return true;
}

// Returns true at once when nothing is locked. The state below is reset even after a failure, so
// the object can be locked again.
bool cSurfaceLock::Unlock() {
  if (!m_lpSD) return true;
  bool bOk = true;
  if (m_bDirect3D) {
    if (m_bBackBuffer) {
      if (Failed(m_pLocked->Unlock())) {
        DebugLog("Back :: D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
        bOk = false;
      }
    } else if (m_pWriteBackTo) {
      // The system copy must be unlocked before it is pushed back to the render target; if the
      // unlock fails, no update is tried.
      if (Failed(m_pLocked->Unlock())) {
        DebugLog("D3D_OK != m_lpSD->lpDT->lpSystemSurface->UnlockRect();");
        bOk = false;
      } else if (!g_DD.lpDevice ||
                 Failed(g_DD.lpDevice->UpdateSurface(*m_pLocked, *m_pWriteBackTo))) {
        DebugErrorBoxF(
            "FAILED( lpDevice->UpdateSurface(m_lpSD->lpDT->lpSystemSurface, NULL, "
            "m_lpSD->lpDT->lpSurface, NULL)");
        bOk = false;
      }
    } else if (Failed(m_pLocked->Unlock())) {
      DebugLog("D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
      bOk = false;
    }
  } else {
    bOk = !Failed(m_pLocked->Unlock());
  }
  m_lpSD = nullptr;
  m_lpBits = nullptr;
  m_nPitch = 0;
  m_pLocked.reset();
  m_pWriteBackTo.reset();
  m_bBackBuffer = false;
  return bOk;
}

bool DDLock(DDSURFACEDATA* lpSD, DDLOCKDESC* lpDesc, uint8_t** lplpBits, int nBpp,
            bool bOverwriteAll) {
  if (g_DD.lpDTCon) {
    DebugLog("D3DではDDLockは未対応");
    // Under Direct3D this only logs and returns true, without touching lpDesc or lplpBits.
    return true;
  }
  if (!lpSD || !lpSD->lpDDS || !lpSD->lpDDS->lpDDSurface || !lpDesc) return false;
  plat::gfx::GFXLOCK lock;
  if (Failed(lpSD->lpDDS->lpDDSurface->Lock(lock, bOverwriteAll))) return false;
  lpDesc->dwSize = 124;
  lpDesc->nPitch = lock.nPitch;
  lpDesc->lpSurface = lock.pBits;
  // The bits pointer is handed back only for 8, 16, 24 or 32 bpp and a non-null lplpBits;
  // lpDesc->lpSurface is set in every case.
  if ((nBpp == 8 || nBpp == 16 || nBpp == 24 || nBpp == 32) && lplpBits) *lplpBits = lock.pBits;
  return true;
}

// Reflects n inside its frame: frame start + nFrame - 1 - offset. With nFrame 4 and n 5 (frame
// 4..7), 4*(1+1) - 1 - 1 gives 6.
int DDMirrorCoord(int n, int nFrame) {
  if (nFrame <= 0) return n;
  return nFrame * (n / nFrame + 1) - (n % nFrame) - 1;
}

namespace {

// The 16-bit conversion of 24- and 32-bit bitmaps: the key colour becomes
// the key, every other colour is scaled into the surface's fields and, when
// it lands on the key, moved one step in blue so that it stays visible. The
// scaling of each channel is worked out once for its 256 values.
class cKeyedSixteenBit {
 public:
  // The key is packed as red<<16 | green<<8 | blue to match the low 24 bits of a source pixel.
  // m_dwBlueOne is one step of the blue field and m_dwBlueMax is that field all set.
  cKeyedSixteenBit(const DDPIXELBITS& s, RGBTRIPLE key, uint32_t dwKey)
      : m_dwKeyRgb(uint32_t(key.rgbtRed) << 16 | uint32_t(key.rgbtGreen) << 8 | key.rgbtBlue),
        m_dwKey(dwKey),
        m_dwBlueOne(1u << s.nBlueShift),
        m_dwBlueMax(uint32_t(s.nBlueMax) << s.nBlueShift) {
    for (int c = 0; c < 256; ++c) {
      m_Red[size_t(c)] = uint16_t(plat::gfx::ScaleChannelDown(c, s.nRedMax) << s.nRedShift);
      m_Green[size_t(c)] = uint16_t(plat::gfx::ScaleChannelDown(c, s.nGreenMax) << s.nGreenShift);
      m_Blue[size_t(c)] = uint16_t(plat::gfx::ScaleChannelDown(c, s.nBlueMax) << s.nBlueShift);
    }
  }
  uint16_t operator()(uint32_t c) const {
    if ((c & 0xFFFFFF) == m_dwKeyRgb) return uint16_t(m_dwKey);
    uint32_t v = uint32_t(m_Red[c >> 16 & 0xFF]) | m_Green[c >> 8 & 0xFF] | m_Blue[c & 0xFF];
    // A converted colour that lands on the key moves one blue step: down when blue is already at
    // its maximum, otherwise up, so the field never carries into green.
    if (v == m_dwKey) v = (v & m_dwBlueMax) == m_dwBlueMax ? v - m_dwBlueOne : v + m_dwBlueOne;
    return uint16_t(v);
  }

 private:
  uint32_t m_dwKeyRgb, m_dwKey, m_dwBlueOne, m_dwBlueMax;
  std::array<uint16_t, 256> m_Red, m_Green, m_Blue;
};

}  // namespace

bool CopyBitmap(DDSURFACEDATA* lpSD, const char* szFileName, int nBpp, int bPalIndex,
                int nMirrorWidth, int nMirrorHeight) {
  // Under Direct3D, or with no file name, nothing is copied and the call counts as done; a file
  // that cannot be read returns false.
  if (g_DD.lpDTCon || !szFileName || !*szFileName) return true;
  if (!lpSD || !lpSD->lpDDS || !lpSD->lpDDS->lpDDSurface) return false;
  plat::gfx::cBitmap bmp;
  if (!plat::gfx::LoadBitmapFile(szFileName, bmp)) return false;
  return CopyBitmapRead(lpSD, bmp, szFileName, nBpp, bPalIndex, nMirrorWidth, nMirrorHeight);
}

bool CopyBitmapRead(DDSURFACEDATA* lpSD, const plat::gfx::cBitmap& bmp, const char* szFileName,
                    int nBpp, int bPalIndex, int nMirrorWidth, int nMirrorHeight) {
  if (g_DD.lpDTCon || !szFileName || !*szFileName) return true;
  if (!lpSD || !lpSD->lpDDS || !lpSD->lpDDS->lpDDSurface) return false;
  plat::gfx::cImage& image = *lpSD->lpDDS->lpDDSurface;
  // Every path checks the size: a file that changed size since the surface
  // was made is reported and left out, never written past the surface.
  if (image.GetWidth() != bmp.GetWidth() || image.GetHeight() != bmp.GetHeight()) {
    DebugLogF("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", szFileName, image.GetWidth(),
              image.GetHeight(), bmp.GetWidth(), bmp.GetHeight());
    return true;
  }
  // An 8-bit surface with an indexed bitmap copies indices unchanged, and a 16-bit surface with a
  // 24- or 32-bit bitmap uses the keyed conversion. Every other pairing goes through the general
  // image copy.
  const bool bIndexCopy = nBpp == 8 && bmp.IsIndexed();
  const bool bKeyedCopy = nBpp == 16 && (bmp.GetBitCount() == 24 || bmp.GetBitCount() == 32);
  if (bIndexCopy || bKeyedCopy) {
    // A copy of whole frames writes every pixel: the fill the new surface
    // was given is not written first.
    const bool bEveryPixel = (nMirrorWidth <= 0 || bmp.GetWidth() % nMirrorWidth == 0) &&
                             (nMirrorHeight <= 0 || bmp.GetHeight() % nMirrorHeight == 0);
    DDLOCKDESC desc;
    uint8_t* lpBits = nullptr;
    // The lock taken here on lpDDSurface is the one released by image.Unlock below.
    if (!DDLock(lpSD, &desc, &lpBits, nBpp, bEveryPixel)) return false;
    const size_t nPitch = size_t(desc.nPitch);
    if (bIndexCopy) {
      std::array<uint8_t, 256> identity;
      for (size_t i = 0; i < identity.size(); ++i) identity[i] = uint8_t(i);
      plat::gfx::WriteIndexRows(lpBits, nPitch, bmp.GetWidth(), bmp.GetHeight(), bmp, identity,
                                nMirrorWidth, nMirrorHeight);
    } else {
      // The key colour comes from the DirectDraw context, or is an empty triple when there is
      // none; the key value is the low 16 bits of g_DD.dwColorKey.
      const cKeyedSixteenBit convert(g_DD.SurfaceBits,
                                     g_DD.lpDDCon ? g_DD.lpDDCon->rgbTransmit16 : RGBTRIPLE{},
                                     g_DD.dwColorKey & 0xFFFF);
      plat::gfx::WriteBitmapRows<uint16_t>(lpBits, nPitch, bmp.GetWidth(), bmp.GetHeight(), bmp,
                                           convert, nMirrorWidth, nMirrorHeight);
    }
    image.Unlock();
  } else {
    plat::gfx::CopyBitmapToImage(image, bmp, nMirrorWidth, nMirrorHeight);
  }
  // Size, mirror sizes and name are stored so DDReloadSurface can repeat this copy later.
  lpSD->nWidth = bmp.GetWidth();
  lpSD->nHeight = bmp.GetHeight();
  lpSD->nMirrorWidth = nMirrorWidth;
  lpSD->nMirrorHeight = nMirrorHeight;
  DDSetSurfaceName(lpSD->szFileName, szFileName);
  // When no map is built, it is cleared; DDReloadSurface reads a non-empty map as bPalIndex, so
  // clearing keeps a reload from building one.
  if (bPalIndex && nBpp != 8) {
    if (!DDBuildPalIndexMap(&lpSD->lpDDS->lpPalIndex, lpSD)) return false;
  } else {
    lpSD->lpDDS->lpPalIndex.clear();
  }
  return true;
}

bool DDReloadSurface(DDSURFACEDATA* lpSD, int nBpp) {
  if (g_DD.lpDTCon) return true;
  if (!lpSD || !lpSD->lpDDS) return false;
  return CopyBitmap(lpSD, lpSD->szFileName, nBpp, !lpSD->lpDDS->lpPalIndex.empty(),
                    lpSD->nMirrorWidth, lpSD->nMirrorHeight);
}

int DDIsBitmapLarger(int* lpbLarger, const char* szFileName, int nWidth, int nHeight) {
  // Under Direct3D this returns 1 without writing *lpbLarger.
  if (g_DD.lpDTCon) return 1;
  plat::gfx::cBitmap bmp;
  if (!szFileName || !plat::gfx::LoadBitmapFile(szFileName, bmp)) {
    *lpbLarger = 0;
    return 0;
  }
  *lpbLarger = (bmp.GetWidth() > nWidth || bmp.GetHeight() > nHeight) ? 1 : 0;
  return 1;
}

namespace {

// Returns the first ProgramPalette index with exactly this colour, so an unmatched colour and
// entry 0 map to the same index.
int FindEntry(int r, int g, int b) {
  for (int i = 0; i < 256; ++i) {
    const DDPALENTRY& e = g_DD.ProgramPalette[size_t(i)];
    if (e.byRed == r && e.byGreen == g && e.byBlue == b) return i;
  }
  return 0;  // no entry has the colour
}

}  // namespace

// Builds one index byte per pixel, with nHeight rows of m_nPitch entries each, zero-filled first.
// The lock is released by cSurfaceLock's destructor on every return; a missing map or failed lock
// calls OutOfMemoryClose and returns 0.
int DDBuildPalIndexMap(std::vector<uint8_t>* lpMap, DDSURFACEDATA* lpSD) {
  cSurfaceLock lock;
  if (!lpMap || !lock.Lock(lpSD)) {
    OutOfMemoryClose();
    return 0;
  }
  DDSURFACEDATA* sd = lock.m_lpSD;
  lpMap->assign(size_t(std::max(sd->nHeight, 0)) * size_t(lock.m_nPitch), 0);
  const DDPIXELBITS& s = g_DD.SurfaceBits;
  const bool bKeyed = sd->lpDT && sd->lpDT->bColorKey;
  // Clamped to the pitch so a row never reads or writes past its own width.
  const int w = std::min(sd->nWidth, lock.m_nPitch);
  for (int y = 0; y < sd->nHeight; ++y) {
    const uint8_t* row = lock.m_lpBits + size_t(y) * lock.m_nPitch * lock.m_nBytesPerPixel;
    for (int x = 0; x < w; ++x) {
      int nIndex = 0;
      if (g_DD.nBpp == 16) {
        // 16-bit pixels are read as two little-endian bytes.
        const uint32_t v = uint32_t(row[x * 2] | row[x * 2 + 1] << 8);
        if (g_DD.lpDTCon) {
          // In a keyed surface a pixel of value 0 keeps index 0 without a lookup; any other pixel
          // has its fields scaled up to 8 bits before the exact match.
          if (!(bKeyed && v == 0)) {
            nIndex = FindEntry(
                plat::gfx::ScaleChannelUp((v >> s.nRedShift) & s.nRedMax, s.nRedMax),
                plat::gfx::ScaleChannelUp((v >> s.nGreenShift) & s.nGreenMax, s.nGreenMax),
                plat::gfx::ScaleChannelUp((v >> s.nBlueShift) & s.nBlueMax, s.nBlueMax));
          }
        } else {
          // Under DirectDraw each palette entry's channels are masked by the field widths and
          // shifted into place, not scaled, and the first entry equal to the pixel gives the
          // index.
          for (int i = 0; i < 256; ++i) {
            const DDPALENTRY& e = g_DD.ProgramPalette[size_t(i)];
            const uint32_t pe = uint32_t(e.byBlue & s.nBlueMax) << s.nBlueShift |
                                uint32_t(e.byGreen & s.nGreenMax) << s.nGreenShift |
                                uint32_t(e.byRed & s.nRedMax) << s.nRedShift;
            if (pe == v) {
              nIndex = i;
              break;
            }
          }
        }
      } else if (g_DD.nBpp == 24 || g_DD.nBpp == 32) {
        // Both 24 and 32 bpp are read at a 4-byte step with bytes in blue, green, red order; other
        // depths leave every index 0.
        const uint8_t* p = row + x * 4;
        nIndex = FindEntry(p[2], p[1], p[0]);
      }
      (*lpMap)[size_t(y) * lock.m_nPitch + x] = uint8_t(nIndex);
    }
  }
  return 1;
}
