// The comparison of a condition and the percentage helper shared by the
// status conditions and operations.
#pragma once

#include <cstdint>

#include "flow/compare_values.h"

// a x b / 100 rounded half away from zero.
int32_t PercentOf(int32_t a, int32_t b);
