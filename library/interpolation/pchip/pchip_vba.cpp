// The VBA entry points of the piecewise cubic Hermite family. Each checks its scalars, then its
// arrays (locked for the call and used in place), and calls the C form with F and D addressed from
// element Off. Sizes formed from N, Incfd and Off are computed in 64 bits.
#include <cstdint>

#include "array_marshalling.h"
#include "entry_codes.h"
#include "int_range.h"
#include "tarvex_vba.h"
#include "work_memory.h"

namespace {

using tv::doubles;

// The elements F and D must have: (N-1)*Incfd + Off + 1, for N >= 2, Incfd >= 1, Off >= 0.
std::int64_t strided_need(std::int32_t n, std::int32_t incfd, std::int32_t off) {
  return (static_cast<std::int64_t>(n) - 1) * incfd + off + 1;
}

// X, F and D of the three forms, locked for the call.
struct hermite_data {
  tv::held_array x, f, d;
};

// The checks the three forms share, after their own of N (and NE): Incfd, Off, then the arrays X
// (N elements), F and D ((N-1)*Incfd + Off + 1 elements each). Returns 0 or the Info of the first
// failure, with the form's own positions of Incfd and Off.
std::int32_t hold_hermite_data(const int32_t *n, SAFEARRAY **x, SAFEARRAY **f, SAFEARRAY **d,
                               const int32_t *off, const int32_t *incfd, std::int32_t incfd_code,
                               std::int32_t off_code, hermite_data &held) {
  if (*incfd < 1) return incfd_code;
  // A negative Off would address elements before the arrays.
  if (*off < 0) return off_code;
  const std::int64_t need = strided_need(*n, *incfd, *off);
  if (!tv::hold_doubles(held.x, x, *n)) return -2;
  if (!tv::hold_doubles(held.f, f, need)) return -3;
  if (!tv::hold_doubles(held.d, d, need)) return -4;
  return 0;
}

// VBA's Boolean: any non-zero value is true and goes on as 1.
int skip_flag(const VARIANT_BOOL *skip) { return *skip != 0 ? 1 : 0; }

}  // namespace

extern "C" {

TV_EXPORT void TV_STDCALL TvPchse(const int32_t *n, SAFEARRAY **x, SAFEARRAY **f, SAFEARRAY **d,
                                  int32_t *info, const int32_t *off, const int32_t *incfd) {
  *info = 0;
  if (*n < 2) {
    *info = -1;
    return;
  }
  hermite_data held;
  *info = hold_hermite_data(n, x, f, d, off, incfd, -7, -6, held);
  if (*info != 0) return;
  // _pchse takes its work length as an int: a work of more than INT_MAX doubles cannot be handed
  // over and counts as not allocated.
  const std::int64_t nwk = 2 * static_cast<std::int64_t>(*n);
  const tv::held_block wk(tv::fits_int(nwk) ? tv::allocate_zeroed(nwk, sizeof(double)) : nullptr);
  if (wk.block == nullptr) {
    *info = tv::no_work_array;
    return;
  }
  _pchse(*n, doubles(held.x), doubles(held.f, *off), doubles(held.d, *off), *incfd,
         doubles(wk), static_cast<int>(nwk), info);
}

TV_EXPORT void TV_STDCALL TvPchfe(const int32_t *n, SAFEARRAY **x, SAFEARRAY **f, SAFEARRAY **d,
                                  const int32_t *ne, SAFEARRAY **xe, SAFEARRAY **fe, int32_t *info,
                                  const VARIANT_BOOL *skip, const int32_t *off,
                                  const int32_t *incfd) {
  *info = 0;
  if (*n < 2) {
    *info = -1;
    return;
  }
  if (*ne < 1) {
    *info = -5;
    return;
  }
  hermite_data held;
  *info = hold_hermite_data(n, x, f, d, off, incfd, -11, -10, held);
  if (*info != 0) return;
  tv::held_array xea, fea;
  if (!tv::hold_doubles(xea, xe, *ne)) {
    *info = -6;
    return;
  }
  if (!tv::hold_doubles(fea, fe, *ne)) {
    *info = -7;
    return;
  }
  _pchfe(*n, doubles(held.x), doubles(held.f, *off), doubles(held.d, *off), *incfd,
         skip_flag(skip), *ne, doubles(xea), doubles(fea), info);
}

TV_EXPORT double TV_STDCALL TvPchia(const int32_t *n, SAFEARRAY **x, SAFEARRAY **f, SAFEARRAY **d,
                                    const double *a, const double *b, int32_t *info,
                                    const VARIANT_BOOL *skip, const int32_t *off,
                                    const int32_t *incfd) {
  *info = 0;
  if (*n < 2) {
    *info = -1;
    return 0.0;
  }
  hermite_data held;
  *info = hold_hermite_data(n, x, f, d, off, incfd, -10, -9, held);
  if (*info != 0) return 0.0;
  return _pchia(*n, doubles(held.x), doubles(held.f, *off), doubles(held.d, *off), *incfd,
                skip_flag(skip), *a, *b, info);
}

}  // extern "C"
