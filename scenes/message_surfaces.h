// The surfaces the play screen's message texts are rendered into, one per
// text that shows writing, with the list of their descriptors beside them
// (element i describes element i). A text keeps a pointer to its record;
// records in a list never move, so that pointer holds until the record is
// erased. The scene manager restores them after lost surfaces like the
// program's other collections, and their owners draw them again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "draw/surface_collections.h"

extern DDSURFACELIST Off_Msg;
extern DDIMAGELIST g_MsgImages;

// Record n made again at w × h, or (n outside the list) a new record at its
// end; pSurface and pImage point at it and its descriptor (null when the
// descriptors do not reach n). Without a drawing context (a play run
// without a window) nothing is made and both stay as they were. False when
// the surface could not be made.
bool MakeMessageSurface(int32_t n, int w, int h, DDSURFACEDATA*& pSurface, DDIMAGEDATA*& pImage);
// The record's place in the list, or -1.
int32_t MessageSurfaceIndex(const DDSURFACEDATA* pSD);
// The record released and taken out of the list with its descriptor.
void EraseMessageSurface(DDSURFACEDATA* pSD);
// Writing rendered into a record in the message font, a pixel in from the
// top left: inside a framed box, or on a cleared surface.
void WriteMessageSurface(DDSURFACEDATA* pSD, const std::string& strText, int bFramed);
// The part of the same picture of the writing (nWidth x nHeight, as
// MeasureText gives it) that starts at nPartX, nPartY of it, rendered into
// a record from its corner as far as the record reaches: the record is a
// window onto the picture, and a record of any size shows every line it
// covers. Writing larger than the font's work surface goes in pieces of it,
// each of whole cells.
void WriteMessagePart(DDSURFACEDATA* pSD, const std::string& strText, int bFramed, int32_t nWidth,
                      int32_t nHeight, int32_t nPartX, int32_t nPartY);
// The size writing takes in the message font, with a pixel of margin on
// every side.
void MeasureText(const std::string& strText, int32_t* pnWidth, int32_t* pnHeight);
// The bytes of the longest line that has characters past what a line's
// measure takes (its first 511 bytes), or 0: those are not shown.
size_t LineCutByMeasure(const std::string& strText);
