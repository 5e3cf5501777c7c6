// The VBA entry points of nonlinear least squares over their C forms. Both take two work arrays
// from the heap, the doubles of the driver and the n integers of the permutation; TvLmdif1 for the
// call, TvLmdif1_r from the start of a problem to its end. The C forms report; these do not.
#include <cstdint>

#include "array_marshalling.h"
#include "entry_codes.h"
#include "int_range.h"
#include "lmdif.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "vba_solver_frame.h"
#include "work_memory.h"

namespace {

using tv::doubles;

tv::vba_callback_slot<vba_lmdif1_procedure> lmdif1_slot;

// TvLmdif1_r's record: both work arrays, and M and N of the problem its state word belongs to.
tv::rc_workspace_vba lmdif1_record;

// IRev is argument 9 of TvLmdif1_r.
constexpr int irev_position = 9;

void TV_CDECL vba_thunk_lmdif1(int m, int n, const double *x, double *fvec, int *iflag) {
  std::int32_t vm = m, vn = n;  // changes the procedure makes to M and N are ignored
  tv::call_with_vectors(n, x, m, fvec, [&](SAFEARRAY **vx, SAFEARRAY **vf) {
    lmdif1_slot.procedure(&vm, &vn, vx, vf, iflag);
  });
}

// A double work array of `need` elements, or NULL. The C forms count their workspace in an int,
// so a need beyond that range is refused like a failed allocation.
void *allocate_doubles(std::int64_t need) {
  return tv::fits_int(need) ? tv::allocate_zeroed(need, sizeof(double)) : nullptr;
}

}  // namespace

extern "C" {

TV_EXPORT void TV_STDCALL TvLmdif1(vba_lmdif1_procedure fcn, const int32_t *m, const int32_t *n,
                                   SAFEARRAY **x, SAFEARRAY **fvec, const double *tol,
                                   int32_t *info, int32_t *kind) {
  *info = 0;
  if (!tv::procedure_given(fcn)) return void(*info = -1);
  if (*n < 1) return void(*info = -3);
  if (*m < *n) return void(*info = -2);
  if (*tol < 0) return void(*info = -6);
  tv::held_array X, Fvec;
  if (!tv::hold_doubles(X, x, *n)) return void(*info = -4);
  if (!tv::hold_doubles(Fvec, fvec, *m)) return void(*info = -5);

  const std::int64_t lwa = tv::lmdif1_callback_work(*m, *n);
  tv::held_block work(allocate_doubles(lwa));
  tv::held_block iwork(tv::allocate_zeroed(*n, sizeof(std::int32_t)));
  if (work.block == nullptr) *info = tv::no_work_array;
  if (iwork.block == nullptr) *info = tv::no_int_work_array;
  if (*info != 0) return;

  lmdif1_slot.procedure = fcn;
  double *wa = doubles(work);
  _lmdif1(vba_thunk_lmdif1, *m, *n, doubles(X), doubles(Fvec), *tol, wa, static_cast<int>(lwa),
          static_cast<int *>(iwork.block), info);
  *kind = static_cast<int32_t>(wa[0]);
}

TV_EXPORT void TV_STDCALL TvLmdif1_r(const int32_t *m, const int32_t *n, SAFEARRAY **x,
                                     SAFEARRAY **fvec, const double *tol, int32_t *info,
                                     SAFEARRAY **xx, SAFEARRAY **yy, int32_t *irev, int32_t *kind) {
  *info = 0;
  tv::held_array X, Fvec, XX, YY;
  if (*n < 1)
    *info = -2;
  else if (*m < *n)
    *info = -1;
  else if (!tv::hold_doubles(X, x, *n))
    *info = -3;
  else if (!tv::hold_doubles(Fvec, fvec, *m))
    *info = -4;
  else if (!tv::hold_doubles(XX, xx, *n))
    *info = -7;
  else if (!tv::hold_doubles(YY, yy, *m))
    *info = -8;
  if (*info != 0) return tv::end_reverse_call(lmdif1_record, irev);

  // A continuation must bring the M and N its problem started with: the driver placed the
  // Jacobian for those sizes when the problem started.
  const tv::vba_rc_form form{tv::lmdif1_driver_work(*m, *n), *n, {*m, *n}, 2, irev_position};
  tv::vba_reverse_step(
      lmdif1_record, tv::lmdif_progress(), form, irev, info,
      [](int state) { return state == 1 || state == 2 ? 1 : state == 3 ? 2 : 0; },
      [&](double *work, int lwa, std::int32_t *iwork, int *state) {
        _lmdif1_r(*m, *n, doubles(X), doubles(Fvec), *tol, work, lwa, iwork, info, doubles(XX),
                  doubles(YY), state);
        // The kind of convergence is in work[0] at the end, which frees the array.
        if (*state == 0 && *info == 0) *kind = static_cast<int32_t>(work[0]);
      });
}

}  // extern "C"
