// The time of the timed pictures, a clock for each layer. A layer's drawing
// counts a frame of every timed picture in it (of those that count while
// the screen is still, also in a still frame): instead of counting each
// picture down, it moves the layer's clock on, and meets only the pictures
// whose time runs out. A picture's frames left are what it was shown with,
// less the frames its clock has counted since.
#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <unordered_map>
#include <vector>

#include "stage/objects/picture_obj.h"

class cPictureClocks {
 public:
  using RECORD = std::list<cPictureObj>::iterator;

  cPictureClocks() = default;
  cPictureClocks(const cPictureClocks&) = delete;
  cPictureClocks& operator=(const cPictureClocks&) = delete;

  // A timed record starts counting from the frames it holds, or stops.
  void Start(RECORD it);
  void Stop(RECORD it);
  // What the record's count says now.
  int32_t FramesLeft(const cPictureObj& record) const;
  // A drawing of the layer: its clocks move on a frame; the records whose
  // time ran out (counted down below 0) are put in vOut.
  void Count(int32_t nLayer, int bStill, std::vector<RECORD>& vOut);
  void Clear() { m_Clocks.clear(); }

 private:
  // Ordered by the frame their time runs out, then by drawing order.
  struct BYRUNOUT {
    bool operator()(const RECORD& a, const RECORD& b) const;
  };
  // A layer's clocks: [0] counts frames of play, [1] every frame drawn.
  struct CLOCK {
    uint64_t anNow[2] = {0, 0};
    std::set<RECORD, BYRUNOUT> runOuts[2];
  };
  static size_t Which(const cPictureObj& record) { return record.m_bCountWhenStill ? 1 : 0; }

  std::unordered_map<int32_t, CLOCK> m_Clocks;
};
