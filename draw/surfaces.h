// Creating, sharing, mirroring and releasing surface records.
#pragma once

#include <cstdint>

#include "draw/surface_data.h"

// Blank surface; bRecordOnly makes a Direct3D record without a texture (for
// sharing), bRestore recreates the texture of an existing record.
bool DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nMemory,
                     int nMemoryType, int bRecordOnly, int bRestore);
// The most pixels the surfaces made from bitmap files may hold together (a
// picture shared by several records counts once): four textures of the
// largest size the device takes, 218 screens; 256 MiB at 32 bits. A file
// that would pass it is not loaded: the load fails as for a file that
// cannot be read, and the report log says so (repeats counted).
constexpr int64_t kMostLoadedPixels = int64_t(1) << 26;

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
void DDAdjustTextureSize(int* lpWidth, int* lpHeight);
bool DDCheckTextureSize(int nWidth, int nHeight);
void DDResolveSurface(DDSURFACEDATA** lplpSD);
bool DDMirrorFrames(DDSURFACEDATA* lpDstSD, DDSURFACEDATA* lpSrcSD, int nFrameWidth,
                    int nFrameHeight);
void DDReleaseSurface(DDSURFACEDATA* lpSD);
void DDFreeSurface(DDSURFACEDATA* lpSD);
bool DDLogSurfaceError(int nCode);
