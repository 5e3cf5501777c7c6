// The VBA entry points of the quadrature family over its C forms. The callback forms fill in
// QUADPACK's defaults (no absolute tolerance, relative 1.0E-12, 100 subintervals) for values that
// are not usable and allocate the workspace for the call; the reverse-communication forms keep
// theirs, with the tolerances and the limit they started with, in a static record until the
// problem ends.
#include <cstdint>

#include "entry_codes.h"
#include "int_range.h"
#include "quadpack.h"
#include "tarvex_vba.h"
#include "vba_solver_frame.h"
#include "work_memory.h"

namespace {

tv::vba_callback_slot<vba_scalar_function> qk15_slot, qag_slot, qagi_slot;

double TV_CDECL vba_thunk_qk15(double x) { return tv::call_scalar(qk15_slot, x); }
double TV_CDECL vba_thunk_qag(double x) { return tv::call_scalar(qag_slot, x); }
double TV_CDECL vba_thunk_qagi(double x) { return tv::call_scalar(qagi_slot, x); }

int qk15_state = 0;  // TvQk15_r's state word

// The tolerances and the limit a VBA form hands to the C form.
struct quad_settings {
  double epsabs;
  double epsrel;
  int32_t limit;
};

quad_settings effective(const double *epsabs, const double *epsrel, const int32_t *limit) {
  return {*epsabs > 0 ? *epsabs : 0.0,  // a NaN too gives 0
          *epsrel < 0 ? 1.0e-12 : *epsrel, *limit > 0 ? *limit : 100};
}

// 4 limit doubles; a size that the C form's int lenw cannot carry is refused like a failed
// allocation.
std::int64_t work_size(int32_t limit) { return 4 * static_cast<std::int64_t>(limit); }
bool describable(int32_t limit) { return tv::fits_int(work_size(limit)); }

// The record of TvQag_r and TvQagi_r: both work arrays and the state word (rc), and the settings
// the problem started with.
struct quad_rc_record {
  tv::rc_workspace_vba rc;
  quad_settings saved{0, 0, 0};
};

quad_rc_record qag_record, qagi_record;

// One call of TvQag_r or TvQagi_r, with the C `_r` form behind call(work, lenw, iwork, &state).
// IRev 0 saves the settings it asks for; a continuation runs on the saved ones, so that its
// arrays are always those its problem started with and there is nothing to compare.
template <typename Call>
void reverse_step(quad_rc_record &rec, const tv::rc_progress &family, int last_state,
                  const quad_settings &requested, int32_t *irev, int32_t *info, Call call) {
  constexpr int irev_position = 7;  // in both lists
  *info = 0;
  if (*irev == 0) rec.saved = requested;
  const tv::vba_rc_form form{work_size(rec.saved.limit), rec.saved.limit, {}, 1, irev_position};
  tv::vba_reverse_step(
      rec.rc, family, form, irev, info,
      tv::single_request_kind(last_state), call);
}

// The workspace of a callback form, for the call only: Info -100 or -101 when it cannot be had.
struct call_workspace {
  tv::held_block work;
  tv::held_block iwork;
  call_workspace(int32_t limit, int32_t *info)
      : work(describable(limit) ? tv::allocate_zeroed(work_size(limit), sizeof(double)) : nullptr),
        iwork(tv::allocate_zeroed(limit, sizeof(int32_t))) {
    if (work.block == nullptr) *info = tv::no_work_array;
    if (iwork.block == nullptr) *info = tv::no_int_work_array;
  }
  int *ints() const { return static_cast<int *>(iwork.block); }
};

}  // namespace

extern "C" {

// Without a procedure there are no results to give and no Info to say so: all four stay as they
// were.
TV_EXPORT void TV_STDCALL TvQk15(vba_scalar_function f, const double *a, const double *b,
                                 double *result, double *abserr, double *resabs, double *resasc) {
  if (!tv::procedure_given(f)) return;
  qk15_slot.procedure = f;
  _qk15(vba_thunk_qk15, *a, *b, result, abserr, resabs, resasc);
}

TV_EXPORT void TV_STDCALL TvQk15_r(const double *a, const double *b, double *result, double *xx,
                                   const double *yy, int32_t *irev, double *abserr, double *resabs,
                                   double *resasc) {
  if (*irev != 0 && *irev != 1) return;
  if (*irev == 0) qk15_state = 0;
  _qk15_r(*a, *b, result, abserr, resabs, resasc, xx, *yy, &qk15_state);
  *irev = qk15_state >= 1 && qk15_state <= tv::dqk15_last_request ? 1 : 0;
}

TV_EXPORT void TV_STDCALL TvQag(vba_scalar_function f, const double *a, const double *b,
                                double *result, int32_t *info, double *abserr, int32_t *neval,
                                const double *epsabs, const double *epsrel, const int32_t *key,
                                const int32_t *limit, int32_t *last) {
  *info = 0;
  if (!tv::procedure_given(f)) return void(*info = -1);
  const quad_settings s = effective(epsabs, epsrel, limit);
  call_workspace ws(s.limit, info);
  if (*info != 0) return;
  qag_slot.procedure = f;
  _qag(vba_thunk_qag, *a, *b, s.epsabs, s.epsrel, *key, s.limit, result, abserr, neval, last,
       tv::doubles(ws.work), static_cast<int>(work_size(s.limit)), ws.ints(), info);
}

TV_EXPORT void TV_STDCALL TvQag_r(const double *a, const double *b, double *result,
                                  int32_t *info, double *xx, const double *yy, int32_t *irev,
                                  double *abserr, int32_t *neval, const double *epsabs,
                                  const double *epsrel, const int32_t *key, const int32_t *limit,
                                  int32_t *last) {
  reverse_step(qag_record, tv::dqage_progress(), tv::dqage_last_request,
               effective(epsabs, epsrel, limit), irev, info,
               [&](double *work, int lenw, int32_t *iwork, int *state) {
                 const quad_settings &s = qag_record.saved;
                 _qag_r(*a, *b, s.epsabs, s.epsrel, *key, s.limit, result, abserr, neval, last,
                        work, lenw, iwork, info, xx, *yy, state);
               });
}

TV_EXPORT void TV_STDCALL TvQagi(vba_scalar_function f, const double *bound, const int32_t *inf,
                                 double *result, int32_t *info, double *abserr, int32_t *neval,
                                 const double *epsabs, const double *epsrel, const int32_t *limit,
                                 int32_t *last) {
  *info = 0;
  if (!tv::procedure_given(f)) return void(*info = -1);
  const quad_settings s = effective(epsabs, epsrel, limit);
  call_workspace ws(s.limit, info);
  if (*info != 0) return;
  qagi_slot.procedure = f;
  _qagi(vba_thunk_qagi, *bound, *inf, s.epsabs, s.epsrel, s.limit, result, abserr, neval, last,
        tv::doubles(ws.work), static_cast<int>(work_size(s.limit)), ws.ints(), info);
}

TV_EXPORT void TV_STDCALL TvQagi_r(const double *bound, const int32_t *inf, double *result,
                                   int32_t *info, double *xx, const double *yy, int32_t *irev,
                                   double *abserr, int32_t *neval, const double *epsabs,
                                   const double *epsrel, const int32_t *limit, int32_t *last) {
  reverse_step(qagi_record, tv::dqagie_progress(), tv::dqagie_last_request,
               effective(epsabs, epsrel, limit), irev, info,
               [&](double *work, int lenw, int32_t *iwork, int *state) {
                 const quad_settings &s = qagi_record.saved;
                 _qagi_r(*bound, *inf, s.epsabs, s.epsrel, s.limit, result, abserr, neval, last,
                         work, lenw, iwork, info, xx, *yy, state);
               });
}

}  // extern "C"
