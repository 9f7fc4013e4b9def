// The shots' part of an update step.
#pragma once

#include <cstdint>

class cPlayState;

// Each shot steps, falls, moves, and goes when its life, its range (in a
// frame's first step) or a block ends it.
void StepShots(cPlayState& play, int32_t nStep);
