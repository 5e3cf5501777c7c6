// The VBA entry points of Brent's minimiser over its C forms. Neither has Info: TvDfmin_r takes
// every non-zero IRev for a continuation, and one that finds no problem of its own in progress
// starts a new one.
#include "dfmin.h"
#include "tarvex_vba.h"
#include "vba_solver_frame.h"

namespace {

tv::vba_callback_slot<vba_scalar_function> dfmin_slot;
tv::rc_workspace_vba dfmin_record;  // no work array: the state word only

double TV_CDECL vba_thunk_dfmin(double x) { return tv::call_scalar(dfmin_slot, x); }

}  // namespace

extern "C" {

// Without a procedure there is no minimum to give and no Info to say so: Xmin stays as it was.
TV_EXPORT void TV_STDCALL TvDfmin(const double *a, const double *b, vba_scalar_function f,
                                  const double *tol, double *xmin) {
  if (!tv::procedure_given(f)) return;
  dfmin_slot.procedure = f;
  *xmin = _dfmin(*a, *b, vba_thunk_dfmin, *tol);
}

TV_EXPORT void TV_STDCALL TvDfmin_r(const double *a, const double *b, const double *tol, double *xx,
                                    const double *fx, int32_t *irev) {
  if (*irev == 0 || !tv::continues_problem(dfmin_record, tv::dfmin_progress(), 0))
    dfmin_record.state = 0;
  _dfmin_r(*a, *b, *tol, xx, *fx, &dfmin_record.state);
  dfmin_record.generation = tv::dfmin_progress().generation;
  *irev = dfmin_record.state != 0 ? 1 : 0;
}

}  // extern "C"
