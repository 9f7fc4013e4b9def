// What the pictures on the play screen may hold, and what a frame's drawing
// of them may cost. A flow may leave a picture at the hero's place at every
// step until the stage ends: standing, its copies join one record
// (picture_list.h); walking, each frame's picture is a record of its own,
// at a place of its own, and ten minutes of it are 36,000 records.
//
// A record costs memory: the records have a bound in bytes, counted at the
// most one of them can hold (its own look, its own cell of the looks'
// grid, a clock and an ID), which keeps some 110,000 records: half an hour
// of a picture a frame. A picture past it is not shown, unless a flow
// waits on it.
//
// Drawing costs what the screen shows: a layer's drawing meets only the
// looks its target can show, and blits the top copy of each look seen,
// from the top down, until one hides everything under it. Their pixels,
// each cut to the screen's size, have a bound for a layer's drawing of a
// frame: 1,024 screens, the most the pictures of a frame could ever cost
// before; the pictures under those are not drawn in that frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <utility>
#include <vector>

#include "stage/objects/picture_looks.h"
#include "stage/objects/picture_obj.h"

class cPictureRoom {
 public:
  static constexpr int32_t kScreenWidth = 640;
  static constexpr int32_t kScreenHeight = 480;
  static constexpr int64_t kMostDrawnPixels = int64_t{1024} * kScreenWidth * kScreenHeight;

  // What one record holds at the most: its node in the list, its look's
  // node and its place among the look's records, its look's cell in the
  // grid, its node in its clock and its ID's; each a block of the heap.
  static constexpr size_t kHeapBlock = 16;  // a block's header
  static constexpr size_t kTreeNode = 32;   // a tree's links and colour
  static constexpr size_t kRecordBytes =
      (sizeof(cPictureObj) + 2 * sizeof(void*) + kHeapBlock) +
      (sizeof(std::pair<const PICTURELOOK, cPictureLooks::LOOK>) + kTreeNode + kHeapBlock) +
      (sizeof(cPictureObj*) + kTreeNode + kHeapBlock) +
      (sizeof(std::pair<const uint64_t, std::vector<cPictureLooks::LOOKS::iterator>>) +
       2 * sizeof(void*) + kHeapBlock + 2 * sizeof(cPictureLooks::LOOKS::iterator) + kHeapBlock) +
      (sizeof(std::list<cPictureObj>::iterator) + kTreeNode + kHeapBlock) +
      (sizeof(std::pair<const int32_t, std::list<cPictureObj>::iterator>) + 2 * sizeof(void*) +
       kHeapBlock);
  static constexpr size_t kMostRecordBytes = size_t{64} << 20;
  static constexpr size_t kMostPictures = kMostRecordBytes / kRecordBytes;

  // What drawing a look of w x h costs: its size (backwards, as a mirrored
  // blit draws it, or forwards) cut to the screen's.
  static int64_t PixelsOf(int64_t w, int64_t h) {
    const auto Cut = [](int64_t n, int64_t nMost) -> int64_t {
      if (n < 0) n = -n;
      return n < nMost ? n : nMost;
    };
    return Cut(w, kScreenWidth) * Cut(h, kScreenHeight);
  }
};
