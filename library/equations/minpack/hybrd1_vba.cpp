// The VBA entry points of the hybrid method over its C forms: the arrays are checked and used in
// place, the workspace comes from the heap (for the whole call of TvHybrd1, from the start to the
// end of a problem of TvHybrd1_r), and the user's Sub is called through a vector trampoline.
#include <cstdint>

#include "array_marshalling.h"
#include "entry_codes.h"
#include "hybrd.h"
#include "int_range.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "vba_solver_frame.h"
#include "work_memory.h"

namespace {

using tv::doubles;

tv::vba_callback_slot<vba_hybrd1_sub> hybrd1_slot;
tv::rc_workspace_vba hybrd1_record;

// The Sub gets its own copy of n; IFlag is the C caller's cell itself, so that a negative IFlag
// set in VBA reaches _hybrd1. F(X) comes back into fvec, n values whatever the Sub did to N.
void TV_CDECL vba_thunk_hybrd1(int n, const double *x, double *fvec, int *iflag) {
  std::int32_t n_copy = n;
  tv::call_with_vectors(n, x, n, fvec, [&](SAFEARRAY **X, SAFEARRAY **F) {
    hybrd1_slot.procedure(&n_copy, X, F, iflag);
  });
}

// IRev is argument 8 of TvHybrd1_r.
constexpr int irev_position = 8;

// The C state word as IRev: 1 for an ordinary evaluation, 2 for a difference column.
int irev_for(int state) {
  if (state == 1 || state == 2) return 1;
  if (state == 3 || state == 4) return 2;
  return 0;
}

}  // namespace

extern "C" {

TV_EXPORT void TV_STDCALL TvHybrd1(vba_hybrd1_sub fcn, const int32_t *n, SAFEARRAY **x,
                                   SAFEARRAY **fvec, const double *tol, int32_t *info) {
  *info = 0;
  if (!tv::procedure_given(fcn)) return void(*info = -1);
  if (*n < 1) return void(*info = -2);
  tv::held_array X, F;
  if (!tv::hold_doubles(X, x, *n)) return void(*info = -3);
  if (!tv::hold_doubles(F, fvec, *n)) return void(*info = -4);
  // A workspace whose length an int cannot carry to _hybrd1 is one we cannot use.
  const std::int64_t need = tv::hybrd1_callback_work(*n);
  if (!tv::fits_int(need)) return void(*info = tv::no_work_array);
  tv::held_block work(tv::allocate_zeroed(need, sizeof(double)));
  if (work.block == nullptr) return void(*info = tv::no_work_array);
  hybrd1_slot.procedure = fcn;
  _hybrd1(vba_thunk_hybrd1, *n, doubles(X), doubles(F), *tol, doubles(work),
          static_cast<int>(need), info);
}

TV_EXPORT void TV_STDCALL TvHybrd1_r(const int32_t *n, SAFEARRAY **x, SAFEARRAY **fvec,
                                     const double *tol, int32_t *info, SAFEARRAY **xx,
                                     SAFEARRAY **yy, int32_t *irev) {
  *info = 0;
  tv::held_array X, F, XX, YY;
  int code = 0;
  if (*n < 1)
    code = -1;
  else if (!tv::hold_doubles(X, x, *n))
    code = -2;
  else if (!tv::hold_doubles(F, fvec, *n))
    code = -3;
  else if (!tv::hold_doubles(XX, xx, *n))
    code = -6;
  else if (!tv::hold_doubles(YY, yy, *n))
    code = -7;
  else if (!tv::fits_int(tv::hybrd1_driver_work(*n)))
    code = tv::no_work_array;
  if (code != 0) {
    *info = code;
    return tv::end_reverse_call(hybrd1_record, irev);
  }
  const tv::vba_rc_form form{tv::hybrd1_driver_work(*n), 0, {}, 2, irev_position};
  tv::vba_reverse_step(hybrd1_record, tv::hybrd_progress(), form, irev, info, irev_for,
                       [&](double *work, int lwa, std::int32_t *, int *state) {
                         _hybrd1_r(*n, doubles(X), doubles(F), *tol, work, lwa, info, doubles(XX),
                                   doubles(YY), state);
                       });
}

}  // extern "C"
