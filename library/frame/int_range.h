// Counts and lengths that go on to a routine taking an int. Every count of the library is formed
// in 64 bits from non-negative ints, so "fits an int" is a test of the upper end only. Both are
// constexpr and trivially destructible: the C callback forms use them inside loops a callback may
// leave with longjmp.
#ifndef TARVEX_FRAME_INT_RANGE_H
#define TARVEX_FRAME_INT_RANGE_H

#include <climits>
#include <cstdint>

namespace tv {

// Whether a non-negative count can be handed on as an int.
constexpr bool fits_int(std::int64_t count) { return count <= INT_MAX; }

// v kept within an int: a length past INT_MAX goes on as INT_MAX, one below INT_MIN as INT_MIN,
// so that the routine's own comparison with its need still refuses what is too small.
constexpr int clamp_to_int(std::int64_t v) {
  return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

}  // namespace tv

#endif
