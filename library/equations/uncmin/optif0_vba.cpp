// The VBA entry points of UNCMIN's OPTIF0 over its C forms. TvOptif0 checks N and the arrays, takes
// the workspace from the heap and calls _optif0 with the trampoline; TvOptif0_r keeps its workspace
// in a static record from the start of a problem to its end. The C forms report; these do not.
#include <cstdint>

#include "array_marshalling.h"
#include "entry_codes.h"
#include "int_range.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "uncmin.h"
#include "vba_solver_frame.h"
#include "work_memory.h"

namespace {

using tv::doubles;

tv::vba_callback_slot<vba_optif0_procedure> optif0_slot;
tv::rc_workspace_vba optif0_record;

// The procedure gets its own copy of N and of x; Fval is the C caller's result cell itself. When
// the array cannot be made the procedure is not called and f is not a number, which the minimiser
// takes for a failed evaluation.
void TV_CDECL vba_thunk_optif0(int n, const double *x, double *f) {
  const bool called = tv::call_with_vectors(n, x, 0, nullptr, [&](SAFEARRAY **xa, SAFEARRAY **) {
    int32_t own_n = n;
    optif0_slot.procedure(&own_n, xa, f);
  });
  if (!called) tv::fill_nan(1, f);
}

// IRev is argument 8 of TvOptif0_r.
constexpr int irev_position = 8;

}  // namespace

extern "C" {

TV_EXPORT void TV_STDCALL TvOptif0(const int32_t *n, SAFEARRAY **x, vba_optif0_procedure fcn,
                                   SAFEARRAY **xpls, double *fpls, int32_t *info) {
  *info = 0;
  if (*n <= 0) return void(*info = -1);
  const std::int64_t count = *n;
  tv::held_array X, Xpls;
  if (!tv::hold_doubles(X, x, count)) return void(*info = -2);
  if (!tv::procedure_given(fcn)) return void(*info = -3);
  if (!tv::hold_doubles(Xpls, xpls, count)) return void(*info = -4);
  // The workspace length goes to _optif0 as an int: a larger one cannot be handed on.
  const std::int64_t lwa = count * (count + 11);
  if (!tv::fits_int(lwa)) return void(*info = tv::no_work_array);
  tv::held_block work(tv::allocate_zeroed(lwa, sizeof(double)));
  if (work.block == nullptr) return void(*info = tv::no_work_array);
  optif0_slot.procedure = fcn;
  _optif0(*n, doubles(X), vba_thunk_optif0, doubles(Xpls), fpls,
          doubles(work), static_cast<int>(lwa), info);
}

TV_EXPORT void TV_STDCALL TvOptif0_r(const int32_t *n, SAFEARRAY **x, SAFEARRAY **xpls,
                                     double *fpls, int32_t *info, SAFEARRAY **xx, const double *yy,
                                     int32_t *irev) {
  *info = 0;
  tv::held_array X, Xpls, XX;
  const std::int64_t count = *n;
  if (*n < 2)
    *info = -1;
  else if (!tv::hold_doubles(X, x, count))
    *info = -2;
  else if (!tv::hold_doubles(Xpls, xpls, count))
    *info = -3;
  else if (!tv::hold_doubles(XX, xx, count))
    *info = -6;
  if (*info != 0) return tv::end_reverse_call(optif0_record, irev);

  // The workspace length goes to _optif0_r as an int: a larger one cannot be handed on.
  const std::int64_t need = count * (count + 10);
  if (!tv::fits_int(need)) {
    *info = tv::no_work_array;
    return tv::end_reverse_call(optif0_record, irev);
  }
  const tv::vba_rc_form form{need, 0, {}, 1, irev_position};
  tv::vba_reverse_step(
      optif0_record, tv::optdrv_progress(), form, irev, info,
      tv::single_request_kind(tv::optif0_last_request),
      [&](double *work, int lwa, std::int32_t *, int *state) {
        _optif0_r(*n, doubles(X), doubles(Xpls), fpls, work, lwa, info, doubles(XX), *yy, state);
      });
}

}  // extern "C"
