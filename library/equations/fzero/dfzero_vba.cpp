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

}  // namespace

extern "C" {

// Info is left to _dfzero, which always writes it at the end.
TV_EXPORT void TV_STDCALL TvDfzero(vba_scalar_function f, double *b, double *c, const double *r,
                                   const double *re, const double *ae, int32_t *info) {
  dfzero_slot.procedure = f;
  _dfzero(vba_thunk_dfzero, b, c, *r, *re, *ae, info);
}

TV_EXPORT void TV_STDCALL TvDfzero_r(double *b, double *c, const double *r, const double *re,
                                     const double *ae, int32_t *info, double *xx, const double *yy,
                                     int32_t *irev) {
  *info = 0;
  tv::vba_reverse_step(
      dfzero_record, tv::dfzero_progress(), 0, 1, irev_position, irev, info,
      [](int state) { return state >= 1 && state <= 4 ? 1 : 0; },
      [&](double *, std::int64_t, int *state) { _dfzero_r(b, c, *r, *re, *ae, info, xx, *yy, state); });
}

}  // extern "C"
