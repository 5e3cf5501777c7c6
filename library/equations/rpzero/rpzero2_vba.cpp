// The VBA entry point of the polynomial zeros: checks N and the arrays in argument order (used in
// place), takes the workspace from the heap, and calls the C entry point, which reports. The codes
// of the C form come back unchanged: its -1 and -2 fall on the same positions, and its -6 cannot
// occur, since the limit handed on is at least 1.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "array_marshalling.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "work_memory.h"

namespace {

// Checks a Double vector argument of at least `need` elements and locks it. The need is counted in
// 64 bits: N + 1 for N = 2^31 - 1 exceeds every array and must not wrap to a small number.
bool hold_doubles(tv::held_array &h, SAFEARRAY **var, std::int64_t need) {
  return tv::hold_vector(h, var, need, tv::double_element);
}

double *doubles(const tv::held_array &h) { return static_cast<double *>(h.data); }

}  // namespace

extern "C" TV_EXPORT void TV_STDCALL TvRpzero2(const int32_t *n, SAFEARRAY **a, SAFEARRAY **zr,
                                               SAFEARRAY **zi, const int32_t *iflag,
                                               SAFEARRAY **s, int32_t *info, int32_t *iter,
                                               const int32_t *maxiter) {
  *info = 0;
  if (*n <= 0) return void(*info = -1);
  const std::int64_t count = *n;
  tv::held_array A, Zr, Zi, S;
  if (!hold_doubles(A, a, count + 1)) return void(*info = -2);
  if (!hold_doubles(Zr, zr, count)) return void(*info = -3);
  if (!hold_doubles(Zi, zi, count)) return void(*info = -4);
  if (!hold_doubles(S, s, count)) return void(*info = -6);
  tv::held_block work(tv::allocate_zeroed(8 * count + 6, sizeof(double)));
  if (work.block == nullptr) return void(*info = -100);
  // No limit given: 25 sweeps per zero, as many as an int carries.
  const int limit = *maxiter > 0 ? *maxiter
                                 : static_cast<int>(std::min<std::int64_t>(25 * count, INT_MAX));
  _rpzero2(*n, doubles(A), doubles(Zr), doubles(Zi), *iflag, limit, iter, doubles(S),
           static_cast<double *>(work.block), info);
}
