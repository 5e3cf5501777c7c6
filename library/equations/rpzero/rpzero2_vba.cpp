// The VBA entry point of the polynomial zeros: checks N and the arrays in argument order (used in
// place), takes the workspace from the heap, and calls the C entry point, which reports. The codes
// of the C form come back unchanged: its -1 and -2 fall on the same positions, and its -6 cannot
// occur, since the limit handed on is at least 1.
#include <cstdint>

#include "array_marshalling.h"
#include "entry_codes.h"
#include "int_range.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "work_memory.h"

extern "C" TV_EXPORT void TV_STDCALL TvRpzero2(const int32_t *n, SAFEARRAY **a, SAFEARRAY **zr,
                                               SAFEARRAY **zi, const int32_t *iflag,
                                               SAFEARRAY **s, int32_t *info, int32_t *iter,
                                               const int32_t *maxiter) {
  using tv::doubles;
  *info = 0;
  if (*n <= 0) return void(*info = -1);
  const std::int64_t count = *n;
  tv::held_array A, Zr, Zi, S;
  if (!tv::hold_doubles(A, a, count + 1)) return void(*info = -2);
  if (!tv::hold_doubles(Zr, zr, count)) return void(*info = -3);
  if (!tv::hold_doubles(Zi, zi, count)) return void(*info = -4);
  if (!tv::hold_doubles(S, s, count)) return void(*info = -6);
  tv::held_block work(tv::allocate_zeroed(8 * count + 6, sizeof(double)));
  if (work.block == nullptr) return void(*info = tv::no_work_array);
  // No limit given: 25 sweeps per zero, as many as an int carries.
  const int limit = *maxiter > 0 ? *maxiter : tv::clamp_to_int(25 * count);
  _rpzero2(*n, doubles(A), doubles(Zr), doubles(Zi), *iflag, limit, iter, doubles(S),
           doubles(work), info);
}
