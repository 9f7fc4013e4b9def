// Creating, sharing, mirroring and releasing surface records.
#pragma once

#include <cstdint>

#include "draw/surface_data.h"

// Blank surface; bRecordOnly makes a Direct3D record without a texture (for
// sharing), bRestore recreates the texture of an existing record.
bool DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nMemory,
                     int nMemoryType, int bRecordOnly, int bRestore);
// The most pixels the pictures loaded from bitmap files may hold together.
// A picture counts once however many records draw it: records that share
// another's texture or pixels hold none of their own. 2^28 pixels, what
// 1 GiB holds at the widest pixel any mode keeps (4 bytes): above 870
// screens of 640 x 480. The same in every drawing mode and on every
// machine, so whether a picture loads never depends on where a game or its
// replay is played. A file that would pass it is not loaded: the load
// fails as for a file that cannot be read, before any of its pixels is
// read, and the report log says so (repeats counted).
constexpr int64_t kMostLoadedPixels = int64_t(1) << 28;

// Surface holding a bitmap file; result 0 or a result code.
int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* szFileName, int bColorKey, int nBpp,
                            int nMemory, int nMemoryType, DDSURFACEDATA* lpShareSD, int bPalIndex,
                            int nMirrorWidth, int nMirrorHeight, int bRestore);
// Makes lpSD one more record of the picture lpFromSD loaded from its file,
// without reading the file again: a record of its own (drawn, restored and
// released as any other) over the same pixels, which stay until the last
// record holding them is released. False, with lpSD untouched, when
// lpFromSD holds no picture of its own.
bool DDShareSurfacePixels(DDSURFACEDATA* lpSD, const DDSURFACEDATA* lpFromSD);
// Whether lpSD holds, as its own load made it, the picture a load of
// szFileName with these options at the screen's depth would make: a record
// whose pixels DDShareSurfacePixels may give a new record in place of the
// file's. A record drawing through another's texture holds none.
bool DDHoldsPicture(const DDSURFACEDATA* lpSD, const char* szFileName, int bColorKey, int bPalIndex,
                    int nMirrorWidth, int nMirrorHeight);
void DDAdjustTextureSize(int* lpWidth, int* lpHeight);
bool DDCheckTextureSize(int nWidth, int nHeight);
void DDResolveSurface(DDSURFACEDATA** lplpSD);
bool DDMirrorFrames(DDSURFACEDATA* lpDstSD, DDSURFACEDATA* lpSrcSD, int nFrameWidth,
                    int nFrameHeight);
void DDReleaseSurface(DDSURFACEDATA* lpSD);
void DDFreeSurface(DDSURFACEDATA* lpSD);
bool DDLogSurfaceError(int nCode);
