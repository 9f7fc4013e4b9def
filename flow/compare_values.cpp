/*
 * Evaluates one condition operator on two 32-bit values.
 */
#include "flow/compare_values.h"

int CompareValues(int32_t v, int32_t c, int nOperator) {
  // 64 bits: |INT_MIN| and INT_MIN % -1 stay defined.
  const int64_t nAbs = v < 0 ? -static_cast<int64_t>(v) : v;
  switch (nOperator) {
    case 0:
      return v == c;
    case 1:
      return v != c;
    case 2:
      return v >= c;
    case 3:
      return v <= c;
    case 4:
      return v > c;
    case 5:
      return v < c;
    case 6:
      // The multiple tests use |v|: v = -6 with c = 4 gives 6 % 4 = 2, which is not a multiple. A
      // c of 0 counts every v as a multiple.
      return c == 0 || nAbs % c == 0;
    case 7:
      return c != 0 && nAbs % c != 0;
    default:
      return 0;
  }
}
