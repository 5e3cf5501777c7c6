// The VBA entry points of the zero finder over its C forms.
#include "dfzero.h"
#include "tarvex_vba.h"
#include "vba_solver_frame.h"

namespace {

tv::vba_callback_slot<vba_scalar_function> dfzero_slot;
tv::rc_workspace_vba dfzero_record;  // no work array: the state word only

double TV_CDECL vba_thunk_dfzero(double x) { return tv::call_scalar(dfzero_slot, x); }

// IRev is argument 9 of TvDfzero_r.
constexpr int irev_position = 9;
// No work array and nothing to compare: a continuation needs only the problem still in progress.
constexpr tv::vba_rc_form dfzero_form{0, 0, {}, 1, irev_position};

}  // namespace

extern "C" {

// Info is left to _dfzero, which always writes it at the end; the one argument this form checks
// itself is F, its first.
TV_EXPORT void TV_STDCALL TvDfzero(vba_scalar_function f, double *b, double *c, const double *r,
                                   const double *re, const double *ae, int32_t *info) {
  if (!tv::procedure_given(f)) return void(*info = -1);
  dfzero_slot.procedure = f;
  _dfzero(vba_thunk_dfzero, b, c, *r, *re, *ae, info);
}

TV_EXPORT void TV_STDCALL TvDfzero_r(double *b, double *c, const double *r, const double *re,
                                     const double *ae, int32_t *info, double *xx, const double *yy,
                                     int32_t *irev) {
  *info = 0;
  tv::vba_reverse_step(
      dfzero_record, tv::dfzero_progress(), dfzero_form, irev, info,
      tv::single_request_kind(tv::dfzero_last_request),
      [&](double *, int, std::int32_t *, int *state) {
        _dfzero_r(b, c, *r, *re, *ae, info, xx, *yy, state);
      });
}

}  // extern "C"
