// Colour numbers to pixel values in every mode, the colour-table picture, and
// the colour key that keeps sprite backgrounds out of the picture.
#include "draw/colour_key.h"

#include <string>

#include "base/logs.h"
#include "base/unread_files.h"
#include "draw/draw_context.h"
#include "draw/surface_lock.h"
#include "draw/surfaces.h"
#include "platform/gfx/bmp_reader.h"
#include "platform/gfx/pixel_rules.h"

using plat::gfx::ScaleChannelDown;
using plat::gfx::ScaleChannelUp;

// Turns a colour number into the value drawn at the current depth, taking the colour from
// ProgramPalette. Under Direct3D the value is opaque ARGB. Under DirectDraw it depends on depth:
// at 8 bits the number itself is drawn; at 24 or 32 bits the colour is packed as RGB with no alpha
// byte. For example, entry (0x12,0x34,0x56) gives 0x00123456 at 32 bits and 0xFF123456 under
// Direct3D.
uint32_t PalNumToRGB(uint32_t dwPalNum) {
  // Numbers past the colour table are refused in both modes.
  if (dwPalNum > 255) {
    DebugLogF("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %d", static_cast<int>(dwPalNum));
    return 0;
  }
  const DDPALENTRY& e = g_DD.ProgramPalette[dwPalNum];
  if (g_DD.lpDTCon) {
    // Direct3D runs only at 16 or 32 bits, so any other depth yields 0.
    if (g_DD.nBpp != 16 && g_DD.nBpp != 32) return 0;
    // Number 0 stands for the transparent colour under Direct3D, not for its table entry.
    if (dwPalNum == 0) return g_DD.lpDTCon->dwTransparent;
    return 0xFF000000u | uint32_t(e.byRed) << 16 | uint32_t(e.byGreen) << 8 | e.byBlue;
  }
  switch (g_DD.nBpp) {
    case 8:
      return dwPalNum;
    case 16: {
      const DDPIXELBITS& s = g_DD.SurfaceBits;
      // Each 8-bit channel is masked to its field's maximum, not scaled: blue 86 with a 5-bit
      // field (max 31) becomes 86 & 31 = 22.
      return uint32_t(e.byBlue & s.nBlueMax) << s.nBlueShift |
             uint32_t(e.byGreen & s.nGreenMax) << s.nGreenShift |
             uint32_t(e.byRed & s.nRedMax) << s.nRedShift;
    }
    case 24:
    case 32:
      return uint32_t(e.byRed) << 16 | uint32_t(e.byGreen) << 8 | e.byBlue;
    default:
      return 0;
  }
}

// Returns false only for a null name or an unreadable file. An 8-bit picture's colour table is
// copied into Palette under Direct3D or at 8 bits. At deeper DirectDraw depths the colours are
// read from the picture's 16 x 16 block instead.
bool DDLoadPaletteFromFile(DDPALETTE& Palette, const char* szFileName, int) {
  plat::gfx::cBitmap bmp;
  if (!szFileName) return false;
  std::string strWhy;
  if (!plat::gfx::LoadBitmapFile(szFileName, bmp, &strWhy)) {
    NoteUnreadFile(szFileName, strWhy);
    return false;
  }
  if (bmp.GetBitCount() == 8) {
    const auto& table = bmp.GetColorTable();
    const bool bD3D = g_DD.lpDTCon != nullptr;
    if (bD3D || g_DD.nBpp == 8) {
      // A table shorter than 256 entries leaves the remaining entries as they were.
      for (size_t i = 0; i < 256 && i < table.size(); ++i) {
        DDPALENTRY& e = Palette[i];
        e = table[i];
        // Under DirectDraw, entries 10 to 245 are marked PC_RESERVED and the ten at each end
        // PC_EXPLICIT. Direct3D marks every entry 255.
        e.byFlags = bD3D ? 255 : ((i >= 10 && i <= 245) ? PC_RESERVED : PC_EXPLICIT);
      }
    }
  }
  if (g_DD.nBpp == 8) {
    if (g_DD.lpDDCon && g_DD.lpDDPalette) g_DD.lpDDPalette->SetEntries(0, 256, Palette.data());
  } else if (g_DD.nBpp == 16 || g_DD.nBpp == 24 || g_DD.nBpp == 32) {
    DDSURFACEDATA temp;
    // The block is read only when the surface was made (code 0), but the temporary surface is
    // released either way.
    if (DDCreateSurfaceFromFile(&temp, szFileName, 0, g_DD.nBpp, 1, DTMEMORYTYPE_SYSTEM, nullptr, 0,
                                0, 0, 0) == 0)
      DDSetPalette_UnPal(Palette, &temp);
    DDReleaseSurface(&temp);
  }
  return true;
}

void DDSetPalette_UnPal(DDPALETTE& Palette, DDSURFACEDATA* lpSD) {
  if (!lpSD) return;
  const bool bD3D = g_DD.lpDTCon != nullptr;
  cSurfaceLock lock;
  DDLOCKDESC desc;
  uint8_t* lpBits = nullptr;
  int nPitchBytes = 0;
  DDSURFACEDATA* sd = lpSD;
  if (bD3D) {
    if (!lock.Lock(lpSD)) {
      DebugLog("DDSetPalette_UnPal Lock Err");
      return;
    }
    sd = lock.m_lpSD;
    lpBits = lock.m_lpBits;
    // The lock's pitch counts pixels, so it is multiplied by the bytes per pixel to step rows in
    // bytes.
    nPitchBytes = lock.m_nPitch * lock.m_nBytesPerPixel;
  } else {
    if (!DDLock(lpSD, &desc, &lpBits, g_DD.nBpp)) return;
    nPitchBytes = desc.nPitch;
  }
  const DDPIXELBITS& s = g_DD.SurfaceBits;
  for (int k = 0; k < 256 && lpBits; ++k) {
    // Entry k sits at column k % 16, row 8 + k / 16: k = 37 reads pixel (5, 10).
    const int x = k % 16, y = 8 + k / 16;
    // A picture too small for the block leaves those entries alone.
    if (x >= sd->nWidth || y >= sd->nHeight) continue;
    const uint8_t* p = lpBits + size_t(y) * nPitchBytes;
    DDPALENTRY& e = Palette[size_t(k)];
    if (g_DD.nBpp == 16) {
      // Pixels are little-endian: the first byte is the low one.
      const uint32_t v = uint32_t(p[x * 2] | p[x * 2 + 1] << 8);
      const int r = int((v >> s.nRedShift) & s.nRedMax),
                g = int((v >> s.nGreenShift) & s.nGreenMax);
      const int b = int((v >> s.nBlueShift) & s.nBlueMax);
      // DirectDraw stores the raw field values, for example 0 to 31 for a 5-bit field. Direct3D
      // widens them to 8 bits and takes only pixels whose alpha bit is set, so transparent cells
      // keep the old entry.
      if (!bD3D) {
        e.byRed = uint8_t(r);
        e.byGreen = uint8_t(g);
        e.byBlue = uint8_t(b);
      } else if (((v >> s.nAlphaShift) & s.nAlphaMax) != 0) {
        e.byRed = uint8_t(ScaleChannelUp(r, s.nRedMax));
        e.byGreen = uint8_t(ScaleChannelUp(g, s.nGreenMax));
        e.byBlue = uint8_t(ScaleChannelUp(b, s.nBlueMax));
      }
    } else if (g_DD.nBpp == 32) {
      // Bytes are in B, G, R, A order; the alpha byte goes into byFlags. Under Direct3D, a pixel
      // with alpha 0 leaves its entry unchanged.
      const uint8_t* q = p + x * 4;
      if (!bD3D || q[3] != 0) {
        e.byRed = q[2];
        e.byGreen = q[1];
        e.byBlue = q[0];
        e.byFlags = q[3];
      }
    }
  }
  // Only the DirectDraw path locked through DDLock, so only it unlocks here.
  if (!bD3D) lpSD->lpDDS->lpDDSurface->Unlock();
}

void DDGetPixelFormatBits(DDPIXELBITS* lpBits) {
  // Applies to DirectDraw only; the caller's alpha shift and maximum are kept.
  if (g_DD.lpDTCon || !g_DD.lpDD || !lpBits) return;
  // The screen has no alpha field: the alpha entries stay as they are.
  DDPIXELBITS bits = plat::gfx::GetFormatBits(g_DD.lpDD->GetScreenFormat());
  bits.nAlphaShift = lpBits->nAlphaShift;
  bits.nAlphaMax = lpBits->nAlphaMax;
  *lpBits = bits;
}

// Under Direct3D, sets the colour the key is shown as, and at 16 bits the arguments are field
// values, not bytes. Under DirectDraw, packs dwColorKey. Depths other than 16 and 32 change
// nothing beyond rgbTransmit.
void DDSetTransmit(uint8_t cbRed, uint8_t cbGreen, uint8_t cbBlue) {
  const DDPIXELBITS& s = g_DD.SurfaceBits;
  if (g_DD.lpDTCon) {
    DTCONDATA& con = *g_DD.lpDTCon;
    con.rgbTransmit = {cbBlue, cbGreen, cbRed};
    DebugLogF(
        "SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = "
        "%d,lpDTCon->rgbTransmit.rgbtBlue = %d",
        cbRed, cbGreen, cbBlue);
    if (g_DD.nBpp == 32) {
      con.dwTransparent = 0;
      // (255, 0, 255) gives 0xFF FF00FF. The transparent value and the key both become 0.
      con.dwTransmitColor = 0xFF000000u | uint32_t(cbRed) << 16 | uint32_t(cbGreen) << 8 | cbBlue;
      g_DD.dwColorKey = 0;
    } else if (g_DD.nBpp == 16) {
      // The values are fields of the texture format; the clear colour is
      // built from them widened to 8 bits, so keyed texels on the screen show
      // the key colour as they do at 32 bits.
      con.dwTransparent = 0;
      con.dwTransmitColor = 0xFF000000u | uint32_t(ScaleChannelUp(cbRed, s.nRedMax)) << 16 |
                            uint32_t(ScaleChannelUp(cbGreen, s.nGreenMax)) << 8 |
                            uint32_t(ScaleChannelUp(cbBlue, s.nBlueMax));
    }
    return;
  }
  if (g_DD.nBpp == 32) {
    g_DD.dwColorKey = uint32_t(cbRed) << 16 | uint32_t(cbGreen) << 8 | cbBlue;
    if (g_DD.lpDDCon) g_DD.lpDDCon->rgbTransmit = {cbBlue, cbGreen, cbRed};
  } else if (g_DD.nBpp == 16) {
    // Each 8-bit channel is scaled down to its field before packing, and the result is kept to 16
    // bits.
    const uint32_t r = uint32_t(ScaleChannelDown(cbRed, s.nRedMax));
    const uint32_t g = uint32_t(ScaleChannelDown(cbGreen, s.nGreenMax));
    const uint32_t b = uint32_t(ScaleChannelDown(cbBlue, s.nBlueMax));
    g_DD.dwColorKey = (r << s.nRedShift | g << s.nGreenShift | b << s.nBlueShift) & 0xFFFF;
    DebugLog("※16bit色で　DDSetTransmit(BYTE cbRed,BYTE cbGreen,BYTE cbBlue)　は未対応！");
    DebugErrorBoxF("Tr %d RGB32(%d,%d,%d) -> RGB16(%d,%d,%d)", static_cast<int>(g_DD.dwColorKey),
                   cbRed, cbGreen, cbBlue, ScaleChannelUp(int(r), s.nRedMax),
                   ScaleChannelUp(int(g), s.nGreenMax), ScaleChannelUp(int(b), s.nBlueMax));
  }
}

// The key is the top-left pixel of the picture, loaded at the current depth. A null name is
// treated as an empty one.
bool DDSetTransmitFromFile(const char* szFileName) {
  if (!szFileName) szFileName = "";
  DDSURFACEDATA temp;
  const int nCode = DDCreateSurfaceFromFile(&temp, szFileName, 0, g_DD.nBpp, 1, DTMEMORYTYPE_SYSTEM,
                                            nullptr, 0, 0, 0, 0);
  // A false result from DDLogSurfaceError means the surface was not made.
  if (!DDLogSurfaceError(nCode)) {
    DebugLogF("%s 作成失敗！", szFileName);
    return false;
  }
  cSurfaceLock lock;
  if (!lock.Lock(&temp)) {
    DebugLog("Lock 失敗！");
    DDReleaseSurface(&temp);
    return false;
  }
  const uint8_t* p = lock.m_lpBits;
  const DDPIXELBITS& s = g_DD.SurfaceBits;
  if (g_DD.lpDTCon) {
    if (g_DD.nBpp == 16) {
      // The raw 16-bit pixel, low byte first, is kept as dwColorKey before DDSetTransmit runs.
      const uint32_t v = uint32_t(p[0] | p[1] << 8);
      g_DD.dwColorKey = v;
      if (*szFileName) {
        plat::gfx::cBitmap bmp;
        std::string strWhy;
        if (!plat::gfx::LoadBitmapFile(szFileName, bmp, &strWhy)) {
          NoteUnreadFile(szFileName, strWhy);
          // The lock goes before the record it belongs to.
          lock.Unlock();
          DDReleaseSurface(&temp);
          return false;
        }
        // Entry 0 of an 8-bit picture's colour table is recorded as the 16-bit transmit colour.
        if (bmp.GetBitCount() == 8 && !bmp.GetColorTable().empty()) {
          const auto& c0 = bmp.GetColorTable()[0];
          g_DD.lpDTCon->rgbTransmit16 = {c0.byBlue, c0.byGreen, c0.byRed};
        }
      }
      // Field values are passed, as DDSetTransmit's 16-bit branch expects.
      DDSetTransmit(uint8_t((v >> s.nRedShift) & s.nRedMax),
                    uint8_t((v >> s.nGreenShift) & s.nGreenMax),
                    uint8_t((v >> s.nBlueShift) & s.nBlueMax));
      DebugLogF("SetTrans(filename) lpDTCon->wTransmit_16 = (%x)",
                g_DD.lpDTCon->dwTransparent & 0xFFFF);
    } else if (g_DD.nBpp == 32) {
      // The pixel is stored B, G, R, so it is reordered to red, green, blue.
      DDSetTransmit(p[2], p[1], p[0]);
    }
  } else {
    switch (g_DD.nBpp) {
      case 8:
        // At 8 bits the key is the colour number itself.
        g_DD.dwColorKey = p[0];
        break;
      case 16:
        g_DD.dwColorKey = uint32_t(p[0] | p[1] << 8);
        break;
      case 32:
        // Three bytes make a 24-bit key; the fourth byte is ignored.
        g_DD.dwColorKey = uint32_t(p[0] | p[1] << 8 | p[2] << 16);
        if (g_DD.lpDDCon) g_DD.lpDDCon->rgbTransmit = {p[0], p[1], p[2]};
        break;
      default:
        break;
    }
  }
  // The lock is released before the surface, in the same order as the error path.
  lock.Unlock();
  DDReleaseSurface(&temp);
  return true;
}
