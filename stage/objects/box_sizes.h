// The box sizes a stage sets for every player, character, item and shot:
// the sizes the play takes, and the set-up that brings a size it cannot
// take into that range. A size from a damaged stage (a negative one, or
// one of two billion pixels) would otherwise overflow the offsets that
// centre a box on its cell and reach block cells far outside the grid.
#pragma once

#include <cstdint>
#include <span>

class cStageData;

// The largest box size the play takes, in pixels at scale 1: ten blocks,
// the margin of blocks the grid keeps around the stage, so that a box on
// any cell of the stage stays on the grid. A character is drawn in one
// block; a larger one takes a giant factor.
constexpr int32_t kMostBoxSize = 320;

// One box size of the stage: its name, the report log's line (a format of
// the size and the size played) when it is out of range, and its field.
struct BOXSIZEFIELD {
  const char* szName;
  const char* szLine;
  int32_t cStageData::*pnSize;
};
// Every box size of the stage, in the order the stage record holds them.
std::span<const BOXSIZEFIELD> BoxSizeFields();

// Brings every box size of the stage the play runs into 0 to kMostBoxSize,
// with a line in the report log for each one that was outside.
void FitBoxSizes(cStageData& stage);
