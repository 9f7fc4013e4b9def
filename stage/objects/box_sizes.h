// The box sizes a stage sets for every player, character, item and shot:
// the play takes each as stored, however large, as long as its arithmetic
// holds. Only a size that would overflow it (a negative one from a damaged
// file, or one near 2^31) is brought into range as the stage is set up, with
// a line in the report log the first time that stage file is set up.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class cStageData;

// The largest giant factor: the factor is a signed byte of the definition
// (a status sets 1 to 10; a file may hold up to 127).
constexpr int32_t kMostGiantFactor = 127;
// The widest or tallest side of the largest block grid, in pixels: 2^21
// cells of 32 (a grid holds 2^26 cells, its other side at least 32).
constexpr int64_t kMostGridPixels = int64_t{1} << 26;
// The largest box size the play takes, in pixels at scale 1: 2^22, some
// 131,000 blocks, above any stage. The bound comes from the 32-bit
// arithmetic of the boxes: a size times the giant factor is the scaled
// size, the offsets that centre a box on its cell are of the same order
// (at most the size, scaled alike), and an edge, a hit box or a drawn
// overlay adds a position on the grid to a scaled size and up to two scaled
// offsets. With the size at most 2^22 each scaled term is under 2^29, and
// every such sum stays inside 32 bits. Edges past the grid are read by the
// block tests as the stage's edge (the margin cells), so such a box plays.
constexpr int32_t kMostBoxSize = int32_t{1} << 22;
static_assert(kMostGridPixels + 3 * int64_t{kMostGiantFactor} * (kMostBoxSize + 32) <= INT32_MAX,
              "a position plus a scaled size and two scaled offsets fits 32 bits");

// One box size of the stage: its name, the report log's line (a format of
// the size and the size played) when it is out of range, and its field.
struct BOXSIZEFIELD {
  const char* szName;
  const char* szLine;
  int32_t cStageData::*pnSize;
};
// Every box size of the stage, in the order the stage record holds them.
std::span<const BOXSIZEFIELD> BoxSizeFields();

// The box sizes of the stages a play sets up: which stage files it has told
// the report log about already.
class cBoxSizes {
 public:
  // Brings every box size of the stage the play runs into 0 to kMostBoxSize.
  // Each one that was outside writes a line in the report log, once for the
  // stage's file: its restarts bring the same sizes back silently.
  void Fit(cStageData& stage);

 private:
  std::vector<std::string> m_vecTold;  // stage files whose sizes were told
};
