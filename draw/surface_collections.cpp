// Loading built-in table entries and keeping surface collections.
#include "draw/surface_collections.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "base/logs.h"
#include "draw/draw_context.h"
#include "draw/surfaces.h"

namespace {

// Builds the per-entry record that is kept beside each added surface, setting only the four
// creation options; the push and insert functions add one at the same position as the surface so
// both collections stay index-aligned.
DDIMAGEDATA BlankImage(int bColorKey, int nMemory, int nMemoryType, int bShare) {
  DDIMAGEDATA d;
  d.bColorKey = bColorKey;
  d.nMemory = nMemory;
  d.nMemoryType = nMemoryType;
  d.bShare = bShare;
  return d;
}

// In DirectDraw an entry of the share option copies another entry's
// picture (in system memory, or mirrored as a mirrored entry is): it takes
// the pixels of the table's entry that holds that picture, when one does.
bool ShareHeldPicture(DDSURFACEDATA* lpTable, DDSURFACEDATA& sd, const DDIMAGEDATA& d) {
  // Looks only at the first g_DD.nSurfaceNum entries of lpTable and skips sd itself. The first
  // entry that both holds the same picture (file, key, palette index, mirror sizes) and agrees to
  // share its pixels wins; false sends the caller on to load the file.
  for (int i = 0; i < g_DD.nSurfaceNum; ++i) {
    const DDSURFACEDATA& held = lpTable[i];
    if (&held != &sd &&
        DDHoldsPicture(&held, d.szFileName, d.bColorKey, d.bPalIndex, d.nMirrorWidth,
                       d.nMirrorHeight) &&
        DDShareSurfacePixels(&sd, &held))
      return true;
  }
  return false;
}

bool LoadEntry(DDSURFACEDATA* lpTable, DDSURFACEDATA& sd, const DDIMAGEDATA& d) {
  // Releasing first means a reload replaces whatever the entry held before, and a failure below
  // leaves it empty rather than stale.
  DDReleaseSurface(&sd);
  // The name "E" asks for a blank surface of nBlankWidth by nBlankHeight instead of a file.
  if (std::string_view(d.szFileName) == "E") {
    if (DDCreateSurface(&sd, d.nBlankWidth, d.nBlankHeight, d.bColorKey, d.nMemory, d.nMemoryType,
                        d.bShare, 0))
      return true;
    // An optional entry that cannot be created still counts as loaded, so loading continues with
    // the entry left without a surface.
    if (d.bOptional) return true;
    OutOfMemoryClose();
    return false;
  }
  // Sharing an already-loaded picture is tried only outside Direct3D; when no entry can share, the
  // file is loaded as usual.
  if (d.bShare && !DDIsDirect3D() && ShareHeldPicture(lpTable, sd, d)) return true;
  // A sharing entry has no texture of its own in Direct3D: only the share
  // source's being given counts here; the entry draws from the one start-up
  // linked.
  DDSURFACEDATA* lpShare = d.bShare ? (sd.lpShareSD ? sd.lpShareSD : &sd) : nullptr;
  const int nCode =
      DDCreateSurfaceFromFile(&sd, d.szFileName, d.bColorKey, g_DD.nBpp, d.nMemory, d.nMemoryType,
                              lpShare, d.bPalIndex, d.nMirrorWidth, d.nMirrorHeight, 0);
  // A true result from DDLogSurfaceError is taken as a successful load.
  if (DDLogSurfaceError(nCode)) return true;
  // A picture that failed keeps no half-made surface: callers skip entries
  // without one.
  DDReleaseSurface(&sd);
  if (d.bOptional) return true;
  // A required file that failed shows an error box naming it, and false stops DDLoadSurfaces.
  ErrorBoxNeededFile(d.szFileName, "%s の読み込みに失敗！", d.szFileName);
  return false;
}

}  // namespace

// Loads each listed table index in order from the image table. An index outside 0..nSurfaceNum-1
// or a failed required entry returns false at once, leaving the entries before it loaded; a zero
// or negative nCount returns true.
bool DDLoadSurfaces(DDSURFACEDATA* lpTable, const int* lpEntries, int nCount) {
  if (!lpTable || !lpEntries || !g_DD.lpImageTable) return false;
  for (int i = 0; i < nCount; ++i) {
    const int n = lpEntries[i];
    if (n < 0 || n >= g_DD.nSurfaceNum) {
      DebugLogF("DDLoadSurfaces Err %d", n);
      return false;
    }
    if (!LoadEntry(lpTable, lpTable[n], g_DD.lpImageTable[n])) return false;
  }
  return true;
}

// The surface and its record are appended before creation and stay in both collections whatever
// DDCreateSurface returns; the result only reports the creation.
bool DDPushSurface(DDSURFACEVECTOR& Surfaces, DDIMAGEVECTOR& Images, int nWidth, int nHeight,
                   int bColorKey, int nMemory, int nMemoryType, int bShare) {
  DDSURFACEDATA& sd = Surfaces.emplace_back();
  Images.push_back(BlankImage(bColorKey, nMemory, nMemoryType, bShare));
  return DDCreateSurface(&sd, nWidth, nHeight, bColorKey, nMemory, nMemoryType, bShare, 0);
}

bool DDPushSurfaceList(DDSURFACELIST& Surfaces, DDIMAGELIST& Images, int nWidth, int nHeight,
                       int bColorKey, int nMemory, int nMemoryType, int bShare) {
  DDSURFACEDATA& sd = Surfaces.emplace_back();
  Images.push_back(BlankImage(bColorKey, nMemory, nMemoryType, bShare));
  return DDCreateSurface(&sd, nWidth, nHeight, bColorKey, nMemory, nMemoryType, bShare, 0);
}

// A negative index is treated as 0 and an index at or past the end appends. The record goes to the
// same position, or to the end of a shorter record list: with 3 surfaces, 2 records and nIndex 2,
// both land at position 2.
bool DDInsertSurfaceList(DDSURFACELIST& Surfaces, DDIMAGELIST& Images, int nIndex, int nWidth,
                         int nHeight, int bColorKey, int nMemory, int nMemoryType, int bShare) {
  if (nIndex < 0) nIndex = 0;
  if (size_t(nIndex) >= Surfaces.size())
    return DDPushSurfaceList(Surfaces, Images, nWidth, nHeight, bColorKey, nMemory, nMemoryType,
                             bShare);
  DDSURFACEDATA& sd = *Surfaces.emplace(std::next(Surfaces.begin(), nIndex));
  const size_t nImageAt = std::min(size_t(nIndex), Images.size());
  Images.insert(std::next(Images.begin(), std::ptrdiff_t(nImageAt)),
                BlankImage(bColorKey, nMemory, nMemoryType, bShare));
  return DDCreateSurface(&sd, nWidth, nHeight, bColorKey, nMemory, nMemoryType, bShare, 0);
}

// Finds the surface by address, counting its position so the record at that position is erased
// too. Returns 0 and releases nothing when lpSD is not in the list.
int DDEraseSurfaceList(DDSURFACELIST& Surfaces, DDIMAGELIST& Images, DDSURFACEDATA* lpSD) {
  size_t nAt = 0;
  for (auto it = Surfaces.begin(); it != Surfaces.end(); ++it, ++nAt) {
    if (&*it != lpSD) continue;
    DDReleaseSurface(lpSD);
    Surfaces.erase(it);
    if (nAt < Images.size()) Images.erase(std::next(Images.begin(), std::ptrdiff_t(nAt)));
    return 1;
  }
  return 0;
}

// Releases each surface's resources but leaves the entries in the collection.
void DDReleaseSurfaceVector(DDSURFACEVECTOR& Surfaces) {
  for (DDSURFACEDATA& sd : Surfaces) DDReleaseSurface(&sd);
}

void DDReleaseSurfaceList(DDSURFACELIST& Surfaces) {
  for (DDSURFACEDATA& sd : Surfaces) DDReleaseSurface(&sd);
}
