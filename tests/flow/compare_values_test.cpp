// The comparison rule of conditions: each operator on both sides of its
// boundary, the multiples on negative values and the smallest integer, and
// the operators there are none of.
#include "flow/compare_values.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(CompareValues, EachOperatorOnBothSidesOfItsBoundary) {
  struct CASE {
    int32_t v, c;
    int nOp, nHolds;
  };
  const CASE kCases[] = {
      // =, !=
      {3, 3, 0, 1},
      {3, 4, 0, 0},
      {3, 4, 1, 1},
      {3, 3, 1, 0},
      // >=, <=
      {3, 3, 2, 1},
      {4, 4, 2, 1},
      {2, 3, 2, 0},
      {3, 4, 2, 0},
      {3, 3, 3, 1},
      {4, 4, 3, 1},
      {4, 3, 3, 0},
      {5, 4, 3, 0},
      // >, <
      {4, 3, 4, 1},
      {5, 4, 4, 1},
      {3, 3, 4, 0},
      {4, 4, 4, 0},
      {2, 3, 5, 1},
      {3, 4, 5, 1},
      {3, 3, 5, 0},
      {4, 4, 5, 0},
      // a multiple: of |v|, and 0 is a multiple of everything
      {-6, 3, 6, 1},
      {-9, 3, 6, 1},
      {-7, 3, 6, 0},
      {10, 3, 6, 0},
      {7, 0, 6, 1},
      {5, 0, 6, 1},
      // not a multiple: never of 0
      {-7, 3, 7, 1},
      {10, 3, 7, 1},
      {-6, 3, 7, 0},
      {-9, 3, 7, 0},
      {6, 3, 7, 0},
      {7, 0, 7, 0},
      {5, 0, 7, 0},
      // the smallest integer has a magnitude, and -1 divides it
      {INT_MIN, -1, 6, 1},
      {INT_MIN, -1, 7, 0},
      {INT_MIN, 3, 6, 0},
      {INT_MIN, INT_MIN, 6, 1},
      // no such operator: never holds
      {0, 0, 8, 0},
      {1, 1, 8, 0},
      {3, 3, 8, 0},
      {0, 0, -1, 0},
  };
  for (const CASE& c : kCases)
    EXPECT_EQ(CompareValues(c.v, c.c, c.nOp), c.nHolds) << c.v << " op " << c.nOp << " " << c.c;
}

}  // namespace
