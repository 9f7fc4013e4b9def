// The comparison rule of conditions: a value against a constant by one of
// eight operators. Flow conditions, status conditions and the world map's
// stage entries all compare this way.
#pragma once

#include <cstdint>

// v against c by operator 0..7 (=, !=, >=, <=, >, <, multiple, not
// multiple, the multiples tested on |v|): 1 when it holds, 0 otherwise and
// for any other operator.
int CompareValues(int32_t v, int32_t c, int nOperator);
