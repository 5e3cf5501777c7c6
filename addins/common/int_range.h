// Counts the add-ins form from worksheet sizes, computed in 64 bits, before they go on to the
// library or the work pool, which count in int. The add-ins link no library internals, so they
// keep this small header of their own.
#ifndef TARVEX_ADDINS_COMMON_INT_RANGE_H
#define TARVEX_ADDINS_COMMON_INT_RANGE_H

#include <cstdint>

namespace tv::addin {

// Whether a count can be handed on as an int (a negative count never can).
constexpr bool fits_int(std::int64_t count) { return count >= 0 && count <= INT32_MAX; }

// A non-negative count kept within an int: past INT32_MAX it goes on as INT32_MAX.
constexpr int clamp_to_int(std::int64_t count) {
  return count > INT32_MAX ? INT32_MAX : static_cast<int>(count);
}

}  // namespace tv::addin

#endif
