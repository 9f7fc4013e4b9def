// Surface records: blank surfaces and surfaces from bitmap files in both
// modes, the Direct3D texture size rules, sharing one texture between two
// records (with mirrored source rectangles), and release.
#include "draw/surfaces.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "base/logs.h"
#include "base/out_of_memory.h"
#include "base/unread_files.h"
#include "draw/blit.h"
#include "draw/draw_context.h"
#include "draw/scene_batch.h"
#include "draw/surface_lock.h"
#include "platform/gfx/bmp_reader.h"
#include "platform/gfx/fault_hooks.h"

using plat::gfx::eFaultPoint;
using plat::gfx::eGfxResult;
using plat::gfx::ePool;
using plat::gfx::Failed;
using plat::gfx::TakeFault;

// Allocated on the heap and never freed in this file, so the list still exists when a record with
// static storage is destroyed late and its destructor removes itself from it.
std::vector<DDSURFACEDATA*>& TextureList = *new std::vector<DDSURFACEDATA*>;

namespace {

// Removes every entry for the record; a record that is not listed leaves the list as it was.
void RemoveFromTextureList(DDSURFACEDATA* lpSD) {
  TextureList.erase(std::remove(TextureList.begin(), TextureList.end(), lpSD), TextureList.end());
}

// Keeps each record at most once, so creating or sharing into the same record again adds no
// duplicate.
void AddToTextureList(DDSURFACEDATA* lpSD) {
  if (std::find(TextureList.begin(), TextureList.end(), lpSD) == TextureList.end())
    TextureList.push_back(lpSD);
}

// A texture that cannot be made in system memory ends the program: the
// report line, the start-up's message when it has one, and the close request.
void FatalTextureError() {
  // The start-up's message is shown in a box only when it is non-empty; the close request is made
  // in either case, with the same text.
  const std::string& strText = g_DD.lpDTCon->strTextureError;
  if (!strText.empty()) ErrorBoxF("%s", strText.c_str());
  FailedClose("cannot make a texture in system memory", strText);
}

// When the fault hook hands back a fault, the buffer is not made and the caller fails; bWithCode
// only chooses whether the report carries the result code. On success any earlier buffer of the
// record is replaced.
bool HasVertexBuffer(DTDATA& dt, bool bWithCode) {
  if (auto fault = TakeFault(eFaultPoint::CreateVertexBuffer)) {
    if (bWithCode)
      ReportFDebug("CreateVertexBuffer Err %x", plat::gfx::GetResultCode(*fault));
    else
      ReportFDebug("CreateVertexBuffer Err");
    return false;
  }
  dt.lpVB = std::make_unique<DDVERTEXBUFFER>();
  return true;
}

// Pixels still free under kMostLoadedPixels: with 2^27 pixels loaded, a new picture may hold at
// most 2^27 more.
int64_t LoadedRoom() { return kMostLoadedPixels - plat::gfx::LoadedImagePixels(); }

void ReportNoRoom(const char* szFileName) {
  ReportRepeatF("bitmap %s not loaded: the pictures loaded would hold more than %lld pixels",
                szFileName, static_cast<long long>(kMostLoadedPixels));
}

// The file's bitmap for a surface that will hold at most nRoom pixels of it.
bool ReadBitmapWithin(const char* szFileName, int64_t nRoom, plat::gfx::cBitmap& bitmap) {
  // The reason is filled only when the load fails.
  bool bOverRoom = false;
  std::string strWhy;
  if (plat::gfx::LoadBitmapFileWithin(szFileName, nRoom, bitmap, bOverRoom, &strWhy)) {
    // A file that loads now drops any note left by an earlier failed read of it.
    ForgetUnreadFile(szFileName);
    return true;
  }
  // Going over the room replaces the reader's reason with the limit's own wording, so every such
  // failure is noted alike.
  if (bOverRoom) {
    strWhy = "the pictures loaded would then hold more than " + std::to_string(kMostLoadedPixels) +
             " pixels";
    ReportNoRoom(szFileName);
  }
  // Every failure is noted, with an empty reason when the reader gave none.
  NoteUnreadFile(szFileName, strWhy);
  return false;
}

// The reason printed is the one the note above recorded for the file.
void ReportLoadImageError(const char* szFileName) {
  ReportFDebug("LoadImage Err %s (%s)", szFileName, WhyUnread(szFileName).c_str());
}

// Level zero is the texture itself: the surface handle is set to the same object, and the
// description is read back from it, so a size the device rounded shows in nTexWidth and
// nTexHeight. It needs lpTexture set.
void TakeLevelZero(DTDATA& dt) {
  dt.lpSurface = dt.lpTexture;
  const plat::gfx::cImage& tex = *dt.lpTexture;
  dt.Desc = {tex.GetFormat(), tex.GetPool(), tex.GetWidth(), tex.GetHeight()};
}

// Makes, or with bRestore remakes, the texture of a blank record. Returns false on failure; when a
// system-memory texture or its copy surface cannot be made, it also asks the program to close.
bool CreateSurfaceD3D(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nMemory,
                      int nMemoryType, int bRecordOnly, int bRestore) {
  DTCONDATA& con = *g_DD.lpDTCon;
  // An existing record's data is reused, so a restore keeps its serial, vertex buffer and memory
  // type.
  if (!lpSD->lpDT) lpSD->lpDT = std::make_unique<DTDATA>();
  DTDATA& dt = *lpSD->lpDT;
  // Only a first creation names the record, resets its handles and takes a serial and a vertex
  // buffer; a restore keeps them.
  if (!bRestore) {
    DDSetSurfaceName(lpSD->szName, "OffScreen");
    DDSetSurfaceName(lpSD->szFileName, "E");
    dt.nMemoryType = nMemoryType;
    dt.lpSurface.reset();
    dt.lpSystemSurface.reset();
    dt.lpTexture.reset();
    dt.bColorKey = (bColorKey == 1);
    if (!bRecordOnly) {
      dt.nSerial = con.nSurfaceSerial++;
      if (!HasVertexBuffer(dt, false)) return false;
    }
  }
  // A record-only surface gets its sizes unrounded, no texture and no texture-list entry.
  if (bRecordOnly) {
    lpSD->nWidth = lpSD->nTexWidth = nWidth;
    lpSD->nHeight = lpSD->nTexHeight = nHeight;
    lpSD->nMemory = nMemory;
    return true;
  }
  int nTexWidth = nWidth, nTexHeight = nHeight;
  // With power-of-two sizes only, 100 x 60 becomes 128 x 64; with square sizes also required it
  // becomes 128 x 128.
  DDAdjustTextureSize(&nTexWidth, &nTexHeight);
  // A size beyond the device's limits is only reported; creation still goes on.
  if (!DDCheckTextureSize(nTexWidth, nTexHeight))
    ReportFDebug("上記の理由でテクスチャの描画が失敗する可能性があります。(空)");

  // Both video memory types are made as render targets.
  if (dt.nMemoryType == DTMEMORYTYPE_VIDEO_NORT) dt.nMemoryType = DTMEMORYTYPE_VIDEO_RT;
  if (dt.nMemoryType == DTMEMORYTYPE_VIDEO_RT) {
    dt.bRenderTarget = 1;
    eGfxResult hr = g_DD.lpDevice->CreateTexture(nTexWidth, nTexHeight, con.TextureFormat,
                                                 ePool::Default, true, dt.lpTexture);
    // Running out of video memory drops to the system-memory branch below; any other failure ends
    // creation.
    if (hr == eGfxResult::OutOfVideoMemory) {
      ReportFDebug("VRAM不足のためシステムメモリにテクスチャを作成します。(空)");
      dt.nMemoryType = DTMEMORYTYPE_SYSTEM;
    } else if (Failed(hr)) {
      return false;
    }
  }
  // A system-memory texture that survived a reset is kept as it is; one
  // that a restore just moved to system memory still needs its texture.
  if (dt.nMemoryType == DTMEMORYTYPE_SYSTEM && !(bRestore && dt.lpTexture)) {
    // A system-memory texture is never a render target.
    dt.bRenderTarget = 0;
    eGfxResult hr = g_DD.lpDevice->CreateTexture(nTexWidth, nTexHeight, con.TextureFormat,
                                                 ePool::System, false, dt.lpTexture);
    if (Failed(hr)) {
      ReportFDebug("D3DXCreateTexture Err hr = %x", plat::gfx::GetResultCode(hr));
      FatalTextureError();
      return false;
    }
  }
  // Reached when neither branch left a texture, for instance a render-target call that reported
  // success without one.
  if (!dt.lpTexture) {
    ReportFDebug("GetSurfaceLevel Err hr = %x", plat::gfx::GetResultCode(eGfxResult::InvalidCall));
    return false;
  }
  TakeLevelZero(dt);
  // A render target gets a system-memory surface of the same size and format; a restore that still
  // holds one keeps it.
  if (dt.nMemoryType == DTMEMORYTYPE_VIDEO_RT && !dt.lpSystemSurface) {
    eGfxResult hr = g_DD.lpDevice->CreateOffscreenPlain(dt.Desc.nWidth, dt.Desc.nHeight,
                                                        dt.Desc.Format, dt.lpSystemSurface);
    if (Failed(hr)) {
      ReportFDebug("CreateOffscreenPlainSurface Err hr = %x", plat::gfx::GetResultCode(hr));
      FatalTextureError();
      return false;
    }
  }
  // nWidth and nHeight keep the asked size, nTexWidth and nTexHeight the texture's rounded size.
  lpSD->nWidth = nWidth;
  lpSD->nHeight = nHeight;
  lpSD->nTexWidth = dt.Desc.nWidth;
  lpSD->nTexHeight = dt.Desc.nHeight;
  // A restore keeps the memory value the record was first made with.
  if (!bRestore) lpSD->nMemory = nMemory;
  // Fills the new texture with the transmit colour, then puts the screen back as the target; a
  // texture that cannot be made the target is left uncleared.
  if (DDSetRenderTarget(0, lpSD)) {
    g_DD.lpDevice->Clear(nullptr, 0, con.dwTransmitColor);
    DDSetRenderTarget(0, con.lpScreenTarget);
  }
  // Only a first creation enters the record in the texture list, so a restore does not move it.
  if (!bRestore) AddToTextureList(lpSD);
  return true;
}

// nMemory 1 asks for system memory; a failed video request is retried in system memory and the
// record then stores 1.
bool CreateSurfaceDD(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nMemory) {
  if (!g_DD.lpDD) return false;
  if (!lpSD->lpDDS) lpSD->lpDDS = std::make_unique<DDSURFACEDD>();
  DDSURFACEDD& dds = *lpSD->lpDDS;
  // Other nMemory values ask for video memory first.
  if (Failed(g_DD.lpDD->CreateOffscreen(nWidth, nHeight, nMemory == 1, dds.lpDDSurface))) {
    if (nMemory == 1) {
      ReportFDebug("CreateSurface System Err");
      return false;
    }
    if (Failed(g_DD.lpDD->CreateOffscreen(nWidth, nHeight, true, dds.lpDDSurface))) {
      ReportFDebug("CreateSurface Video -> System Err");
      return false;
    }
    nMemory = 1;
  }
  if (g_DD.lpDDPalette) dds.lpDDSurface->SetPalette(g_DD.lpDDPalette);
  // A failed colour key is only reported; the surface is still made.
  if (bColorKey == 1 && Failed(g_DD.lpDD->SetColorKey(*dds.lpDDSurface, g_DD.dwColorKey)))
    ReportFDebug("SetColorKey Err");
  lpSD->nWidth = lpSD->nTexWidth = nWidth;
  lpSD->nHeight = lpSD->nTexHeight = nHeight;
  lpSD->nMemory = nMemory;
  // Starts the surface filled with 0 over its whole area.
  DDFillRect(lpSD, 0, 0, nWidth, nHeight, 0);
  return true;
}

// Returns 0, or LOADIMAGE_ERR or CREATESURFACE_ERR, with the picture's size bounded by the room
// left under the loaded-pixel limit.
int CreateFromFileDD(DDSURFACEDATA* lpSD, const char* szFileName, int bColorKey, int nBpp,
                     int nMemory, int bPalIndex, int nMirrorWidth, int nMirrorHeight) {
  plat::gfx::cBitmap bitmap;
  if (!ReadBitmapWithin(szFileName, LoadedRoom(), bitmap)) {
    DebugLog(szFileName);
    return LOADIMAGE_ERR;
  }
  // Goes through DDCreateSurface so memory running out while making it is named for the surface's
  // size.
  if (!DDCreateSurface(lpSD, bitmap.GetWidth(), bitmap.GetHeight(), bColorKey, nMemory, 0, 0, 0))
    return CREATESURFACE_ERR;
  // Marks these pixels as read from a file; DDHoldsPicture accepts only marked pixels.
  lpSD->lpDDS->lpDDSurface->CountAsLoaded();
  if (!CopyBitmapRead(lpSD, bitmap, szFileName, nBpp, bPalIndex, nMirrorWidth, nMirrorHeight))
    return LOADIMAGE_ERR;
  lpSD->nMirrorWidth = nMirrorWidth;
  lpSD->nMirrorHeight = nMirrorHeight;
  // The record's sizes are set again from the bitmap after the copy.
  lpSD->nWidth = lpSD->nTexWidth = bitmap.GetWidth();
  lpSD->nHeight = lpSD->nTexHeight = bitmap.GetHeight();
  DDSetSurfaceName(lpSD->szFileName, szFileName);
  return 0;
}

// Returns 0, LOADIMAGE_ERR, CREATESURFACE_ERR, 1 when mirroring fails, or the platform's result
// code when a texture cannot be made.
int CreateFromFileD3D(DDSURFACEDATA* lpSD, const char* szFileName, int bColorKey, int nBpp,
                      int nMemory, int nMemoryType, DDSURFACEDATA* lpShareSD, int bPalIndex,
                      int nMirrorWidth, int nMirrorHeight, int bRestore) {
  DTCONDATA& con = *g_DD.lpDTCon;
  if (!lpSD->lpDT) lpSD->lpDT = std::make_unique<DTDATA>();
  DTDATA& dt = *lpSD->lpDT;
  if (!bRestore) {
    DDSetSurfaceName(lpSD->szName, "OffScreenFromFile");
    DDSetSurfaceName(lpSD->szFileName, szFileName);
    dt.nMemoryType = nMemoryType;
    dt.lpSurface.reset();
    dt.lpSystemSurface.reset();
    dt.lpTexture.reset();
    dt.bColorKey = (bColorKey == 1);
    // A record that shares another's texture gets no serial and no vertex buffer here.
    if (!lpShareSD) {
      dt.nSerial = con.nSurfaceSerial++;
      // Reported as a failure: a record without its quad buffer cannot draw.
      if (!HasVertexBuffer(dt, true)) return CREATESURFACE_ERR;
    }
  }
  // A record that shares another's texture holds no pixels of its own; a
  // texture restored takes the place of the one it had.
  const int64_t nRoom = lpShareSD || bRestore ? plat::gfx::kMaxBitmapPixels : LoadedRoom();
  plat::gfx::cBitmap bitmap;
  if (!ReadBitmapWithin(szFileName, nRoom, bitmap)) {
    if (*szFileName) ReportLoadImageError(szFileName);
    return LOADIMAGE_ERR;
  }
  // A sharing record only takes the bitmap's size; it makes no texture, is not entered in the
  // texture list and keeps the handles reset above.
  if (lpShareSD) {
    lpSD->nWidth = lpSD->nTexWidth = bitmap.GetWidth();
    lpSD->nHeight = lpSD->nTexHeight = bitmap.GetHeight();
  } else {
    // A 300 x 200 picture rounded to 512 x 256 needs 131072 pixels of room, more than its own
    // 60000.
    int nTexWidth = bitmap.GetWidth(), nTexHeight = bitmap.GetHeight();
    DDAdjustTextureSize(&nTexWidth, &nTexHeight);
    // The texture rounded up to the device's sizes may not fit where the
    // picture did.
    if (int64_t{nTexWidth} * nTexHeight > nRoom) {
      ReportNoRoom(szFileName);
      NoteUnreadFile(szFileName, "the pictures loaded would then hold more than " +
                                     std::to_string(kMostLoadedPixels) + " pixels");
      ReportLoadImageError(szFileName);
      return LOADIMAGE_ERR;
    }
    if (!DDCheckTextureSize(nTexWidth, nTexHeight))
      ReportFDebug("上記の理由でテクスチャの描画が失敗する可能性があります。(%s)", szFileName);
    // The transmit colour for the screen's depth, made fully opaque: red 255, green 0, blue 255
    // gives 0xFFFF00FF.
    const RGBTRIPLE& key = g_DD.nBpp == 16 ? con.rgbTransmit16 : con.rgbTransmit;
    const uint32_t dwKey =
        0xFF000000u | uint32_t(key.rgbtRed) << 16 | uint32_t(key.rgbtGreen) << 8 | key.rgbtBlue;
    if (dt.nMemoryType == DTMEMORYTYPE_VIDEO_NORT) {
      DebugLog(
          "DDCreateSurfaceFromFile Err DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。"
          "DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。");
      dt.nMemoryType = DTMEMORYTYPE_VIDEO_RT;
    }
    // Textures from files are made in the managed pool and are never render targets.
    if (dt.nMemoryType == DTMEMORYTYPE_VIDEO_RT) {
      dt.bRenderTarget = 0;
      eGfxResult hr = g_DD.lpDevice->CreateTextureFromBitmap(
          bitmap, nTexWidth, nTexHeight, con.TextureFormat, ePool::Managed, dwKey, dt.lpTexture);
      // As for blank surfaces, only running out of video memory falls back to system memory.
      if (hr == eGfxResult::OutOfVideoMemory) {
        ReportFDebug("VRAM不足のためシステムメモリにテクスチャを作成します。(%s)", szFileName);
        dt.nMemoryType = DTMEMORYTYPE_SYSTEM;
      } else if (Failed(hr)) {
        ReportFDebug("テクスチャの作成に失敗。(%s)", szFileName);
        return static_cast<int>(plat::gfx::GetResultCode(hr));
      }
    }
    // A system-memory texture that a restore kept is not made again.
    if (dt.nMemoryType == DTMEMORYTYPE_SYSTEM && !(bRestore && dt.lpTexture)) {
      eGfxResult hr = g_DD.lpDevice->CreateTextureFromBitmap(
          bitmap, nTexWidth, nTexHeight, con.TextureFormat, ePool::System, dwKey, dt.lpTexture);
      if (Failed(hr)) {
        ReportFDebug("D3DXCreateTextureFromFileEx Err %x %s", plat::gfx::GetResultCode(hr),
                     szFileName);
        FatalTextureError();
        return static_cast<int>(plat::gfx::GetResultCode(hr));
      }
    }
    TakeLevelZero(dt);
    // Marks the texture's pixels as read from a file, as the DirectDraw path does.
    dt.lpTexture->CountAsLoaded();
    lpSD->nWidth = bitmap.GetWidth();
    lpSD->nHeight = bitmap.GetHeight();
    lpSD->nTexWidth = dt.Desc.nWidth;
    lpSD->nTexHeight = dt.Desc.nHeight;
    // Loads the file again, unmirrored, into a temporary record and draws its frames flipped into
    // this one; the temporary record is then released.
    if (nMirrorWidth || nMirrorHeight) {
      DDSURFACEDATA temp;
      DDCreateSurfaceFromFile(&temp, szFileName, bColorKey, nBpp, nMemory, nMemoryType, nullptr, 0,
                              0, 0, 0);
      if (!DDMirrorFrames(lpSD, &temp, nMirrorWidth, nMirrorHeight)) {
        ReportFDebug("CreateMirror Err");
        return 1;
      }
      DDReleaseSurface(&temp);
    }
    if (!bRestore) AddToTextureList(lpSD);
  }
  // Every successful path, sharing records included, stores the mirror sizes and memory value.
  lpSD->nMirrorHeight = nMirrorHeight;
  lpSD->nMirrorWidth = nMirrorWidth;
  lpSD->nMemory = nMemory;
  // A palette-index map is built only when asked for and nBpp is not 8; otherwise any earlier map
  // is dropped.
  if (bPalIndex && nBpp != 8)
    DDBuildPalIndexMap(&dt.lpPalIndex, lpSD);
  else
    dt.lpPalIndex.clear();
  return 0;
}

// Runs make; memory running out in it goes on as the program's own
// exception, naming what was being made, so whoever closes the program for
// it can say so (a bitmap made inside another says the innermost).
template <class NAME, class MAKE>
auto NamingWhatRanOut(NAME name, MAKE make) {
  // A cOutOfMemory from a nested make passes through unchanged, so the innermost name is the one
  // kept; name() is only called when std::bad_alloc or std::length_error is caught.
  try {
    return make();
  } catch (const cOutOfMemory&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw cOutOfMemory(name());
  } catch (const std::length_error&) {
    throw cOutOfMemory(name());
  }
}

// Twice the highest set bit: 100 has 64 as its highest bit, giving 128. A power of two would be
// doubled, so callers pass only values that are not one; 0 gives 2.
int HighestBitTimesTwo(int n) {
  unsigned u = static_cast<unsigned>(n), top = 1;
  while (u >>= 1) top <<= 1;
  return static_cast<int>(top << 1);
}

}  // namespace

// A destroyed record leaves no dangling entry in the texture list.
DDSURFACEDATA::~DDSURFACEDATA() { RemoveFromTextureList(this); }

void DDSetSurfaceName(char (&szField)[kSurfaceNameBytes], const char* szText) {
  // The text is cut to fit the field, always ends with a terminator, and a null text gives an
  // empty name.
  std::snprintf(szField, kSurfaceNameBytes, "%s", szText ? szText : "");
}

void DDZeroSurface(DDSURFACEDATA* lpSD) {
  if (!lpSD) return;
  // Releases the handles before clearing the fields, so nothing the record held is left behind.
  DDReleaseSurface(lpSD);
  std::memset(lpSD->szName, 0, sizeof lpSD->szName);
  std::memset(lpSD->szFileName, 0, sizeof lpSD->szFileName);
  lpSD->nWidth = lpSD->nHeight = lpSD->nTexWidth = lpSD->nTexHeight = 0;
  lpSD->nMemory = lpSD->nMirrorWidth = lpSD->nMirrorHeight = 0;
  lpSD->lpShareSD = nullptr;
  lpSD->bLost = 0;
}

// Does nothing in DirectDraw mode. Power-of-two rounding applies only to positive sizes that are
// not already powers of two; the square rule then takes the larger side.
void DDAdjustTextureSize(int* lpWidth, int* lpHeight) {
  if (!g_DD.lpDTCon) return;
  if (g_DD.lpDTCon->bPow2Only) {
    if (*lpWidth > 0 && (*lpWidth & (*lpWidth - 1))) *lpWidth = HighestBitTimesTwo(*lpWidth);
    if (*lpHeight > 0 && (*lpHeight & (*lpHeight - 1))) *lpHeight = HighestBitTimesTwo(*lpHeight);
  }
  if (g_DD.lpDTCon->bSquareOnly) *lpWidth = *lpHeight = std::max(*lpWidth, *lpHeight);
}

// The unsigned comparison makes a negative size count as too large. Both sides are checked, so
// both reports can appear.
bool DDCheckTextureSize(int nWidth, int nHeight) {
  if (!g_DD.lpDTCon) return true;
  const plat::gfx::GFXCAPS& caps = g_DD.lpDTCon->Caps;
  bool bOk = true;
  if (static_cast<unsigned>(nWidth) > static_cast<unsigned>(caps.nMaxTextureWidth)) {
    ReportFDebug("このビデオカードでは横幅%dを超える画像はサポートされていません！",
                 caps.nMaxTextureWidth);
    bOk = false;
  }
  if (static_cast<unsigned>(nHeight) > static_cast<unsigned>(caps.nMaxTextureHeight)) {
    ReportFDebug("このビデオカードでは縦幅%dを超える画像はサポートされていません！",
                 caps.nMaxTextureHeight);
    bOk = false;
  }
  return bOk;
}

bool DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nMemory,
                     int nMemoryType, int bRecordOnly, int bRestore) {
  if (!lpSD) return false;
  // Memory running out while making the surface is reported with its size.
  return NamingWhatRanOut(
      [&] {
        return "making a surface of " + std::to_string(nWidth) + " x " + std::to_string(nHeight);
      },
      [&]() -> bool {
        if (g_DD.lpDTCon) {
          // In Direct3D mode a missing device fails creation.
          if (!g_DD.lpDevice) return false;
          return CreateSurfaceD3D(lpSD, nWidth, nHeight, bColorKey, nMemory, nMemoryType,
                                  bRecordOnly, bRestore);
        }
        return CreateSurfaceDD(lpSD, nWidth, nHeight, bColorKey, nMemory);
      });
}

int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* szFileName, int bColorKey, int nBpp,
                            int nMemory, int nMemoryType, DDSURFACEDATA* lpShareSD, int bPalIndex,
                            int nMirrorWidth, int nMirrorHeight, int bRestore) {
  if (!lpSD) return CREATESURFACE_ERR;
  // A null name is read as an empty one, which fails to load without a load-error report.
  if (!szFileName) szFileName = "";
  return NamingWhatRanOut([&] { return std::string("loading the bitmap ") + szFileName; },
                          [&]() -> int {
                            if (g_DD.lpDTCon) {
                              if (!g_DD.lpDevice) return CREATESURFACE_ERR;
                              return CreateFromFileD3D(lpSD, szFileName, bColorKey, nBpp, nMemory,
                                                       nMemoryType, lpShareSD, bPalIndex,
                                                       nMirrorWidth, nMirrorHeight, bRestore);
                            }
                            return CreateFromFileDD(lpSD, szFileName, bColorKey, nBpp, nMemory,
                                                    bPalIndex, nMirrorWidth, nMirrorHeight);
                          });
}

bool DDShareSurfacePixels(DDSURFACEDATA* lpSD, const DDSURFACEDATA* lpFromSD) {
  // A record cannot share with itself.
  if (!lpSD || !lpFromSD || lpSD == lpFromSD) return false;
  if (g_DD.lpDTCon) {
    const DTDATA* pFrom = lpFromSD->lpDT.get();
    // Refused, with lpSD left as it was, when the source draws through another's texture or has no
    // texture of its own.
    if (!g_DD.lpDevice || !pFrom || lpFromSD->lpShareSD || !pFrom->lpTexture) return false;
    // From here lpSD is released, so a failure to make the vertex buffer leaves it empty.
    DDReleaseSurface(lpSD);
    lpSD->lpDT = std::make_unique<DTDATA>();
    DTDATA& dt = *lpSD->lpDT;
    // The new record takes its own serial and vertex buffer, so it draws as a separate surface.
    dt.nSerial = g_DD.lpDTCon->nSurfaceSerial++;
    if (!HasVertexBuffer(dt, true)) {
      lpSD->lpDT.reset();
      return false;
    }
    // Copying the handles makes both records hold the same texture and surfaces.
    dt.lpSurface = pFrom->lpSurface;
    dt.lpSystemSurface = pFrom->lpSystemSurface;
    dt.lpTexture = pFrom->lpTexture;
    dt.Desc = pFrom->Desc;
    dt.nMemoryType = pFrom->nMemoryType;
    dt.bColorKey = pFrom->bColorKey;
    dt.bRenderTarget = pFrom->bRenderTarget;
    dt.lpPalIndex = pFrom->lpPalIndex;
    AddToTextureList(lpSD);
  } else {
    const DDSURFACEDD* pFrom = lpFromSD->lpDDS.get();
    if (!pFrom || !pFrom->lpDDSurface) return false;
    DDReleaseSurface(lpSD);
    lpSD->lpDDS = std::make_unique<DDSURFACEDD>();
    lpSD->lpDDS->lpDDSurface = pFrom->lpDDSurface;
    lpSD->lpDDS->lpPalIndex = pFrom->lpPalIndex;
  }
  DDSetSurfaceName(lpSD->szName, lpFromSD->szName);
  DDSetSurfaceName(lpSD->szFileName, lpFromSD->szFileName);
  lpSD->nWidth = lpFromSD->nWidth;
  lpSD->nHeight = lpFromSD->nHeight;
  lpSD->nTexWidth = lpFromSD->nTexWidth;
  lpSD->nTexHeight = lpFromSD->nTexHeight;
  lpSD->nMemory = lpFromSD->nMemory;
  lpSD->nMirrorWidth = lpFromSD->nMirrorWidth;
  lpSD->nMirrorHeight = lpFromSD->nMirrorHeight;
  // lpShareSD stays null, so DDReleaseSurface releases this record's handles as it does for any
  // other.
  lpSD->lpShareSD = nullptr;
  lpSD->bLost = lpFromSD->bLost;
  return true;
}

bool DDHoldsPicture(const DDSURFACEDATA* lpSD, const char* szFileName, int bColorKey, int bPalIndex,
                    int nMirrorWidth, int nMirrorHeight) {
  if (!lpSD || !szFileName || !*szFileName) return false;
  // A name cut short to fit the record could be another file's.
  if (std::strlen(szFileName) >= kSurfaceNameBytes ||
      std::strcmp(lpSD->szFileName, szFileName) != 0)
    return false;
  if (lpSD->nMirrorWidth != nMirrorWidth || lpSD->nMirrorHeight != nMirrorHeight) return false;
  const bool bKeyed = bColorKey == 1;
  // A palette-index map is expected only when asked for outside 8-bit screens.
  const bool bPalMap = bPalIndex && g_DD.nBpp != 8;
  const plat::gfx::cImage* pPixels = nullptr;
  if (g_DD.lpDTCon) {
    const DTDATA* pDT = lpSD->lpDT.get();
    // Refused when the record draws through another's texture, its key flag differs from the asked
    // one, or its map does not match the one expected.
    if (!pDT || lpSD->lpShareSD || (pDT->bColorKey != 0) != bKeyed ||
        pDT->lpPalIndex.empty() == bPalMap)
      return false;
    pPixels = pDT->lpTexture.get();
  } else {
    const DDSURFACEDD* pDD = lpSD->lpDDS.get();
    if (!pDD || !pDD->lpDDSurface || pDD->lpPalIndex.empty() == bPalMap) return false;
    pPixels = pDD->lpDDSurface.get();
    // The key and the colour table a load would give the picture now.
    if (pPixels->HasColorKey() != bKeyed || (bKeyed && pPixels->GetColorKey() != g_DD.dwColorKey) ||
        pPixels->GetPalette() != g_DD.lpDDPalette)
      return false;
  }
  // Only pixels read from a file count as loaded; a lost image's are gone.
  return pPixels && pPixels->IsCountedAsLoaded() && !pPixels->IsLost();
}

// Follows lpShareSD one step, only in Direct3D mode; other records and null pointers are left as
// given.
void DDResolveSurface(DDSURFACEDATA** lplpSD) {
  if (!g_DD.lpDTCon || !lplpSD || !*lplpSD) return;
  if ((*lplpSD)->lpShareSD) *lplpSD = (*lplpSD)->lpShareSD;
}

bool DDMirrorFrames(DDSURFACEDATA* lpDstSD, DDSURFACEDATA* lpSrcSD, int nFrameWidth,
                    int nFrameHeight) {
  // Only Direct3D surfaces with a frame width and zero frame height are mirrored; every other case
  // reports success without drawing.
  if (!g_DD.lpDTCon || nFrameWidth == 0 || nFrameHeight != 0) return true;
  if (!lpDstSD || !lpSrcSD) return true;
  DTCONDATA& con = *g_DD.lpDTCon;
  // A render-target destination is first cleared to the transparent colour.
  if (lpDstSD->lpDT && lpDstSD->lpDT->bRenderTarget && DDSetRenderTarget(0, lpDstSD)) {
    g_DD.lpDevice->Clear(nullptr, 0, con.dwTransparent);
    DDSetRenderTarget(0, con.lpScreenTarget);
  }
  // A 96-pixel-wide source with 32-pixel frames gives 3 frames; columns beyond the last whole
  // frame are not drawn.
  const int nFrames = lpSrcSD->nWidth / nFrameWidth;
  for (int k = 0; k < nFrames; ++k) {
    // Each frame is read from its right edge with a negative width, so it lands flipped left to
    // right in place.
    DDBltStretch(lpDstSD, k * nFrameWidth, 0, nFrameWidth, lpSrcSD->nHeight, lpSrcSD,
                 k * nFrameWidth + nFrameWidth, 0, -nFrameWidth, lpSrcSD->nHeight, 0);
  }
  return true;
}

void DDReleaseSurface(DDSURFACEDATA* lpSD) {
  if (!lpSD) return;
  // A record drawing through another's texture skips the explicit resets; in both cases its
  // Direct3D data is destroyed.
  if (lpSD->lpDT) {
    if (!lpSD->lpShareSD) {
      DTDATA& dt = *lpSD->lpDT;
      dt.lpTexture.reset();
      dt.lpVB.reset();
      dt.lpSystemSurface.reset();
      dt.lpSurface.reset();
      dt.lpPalIndex.clear();
    }
    lpSD->lpDT.reset();
  }
  if (lpSD->lpDDS) lpSD->lpDDS.reset();
  // Release always takes the record out of the texture list.
  RemoveFromTextureList(lpSD);
}

void DDFreeSurface(DDSURFACEDATA* lpSD) { DDReleaseSurface(lpSD); }

bool DDLogSurfaceError(int nCode) {
  // The three error codes are logged by name and give false; any other value, 0 and platform
  // result codes included, gives true.
  switch (nCode) {
    case CREATESURFACE_ERR:
      DebugLog("CREATESURFACE_ERR");
      return false;
    case LOADIMAGE_ERR:
      DebugLog("LOADIMAGE_ERR");
      return false;
    case SETCOLORKEY_ERR:
      DebugLog("SETCOLORKEY_ERR");
      return false;
    default:
      return true;
  }
}
