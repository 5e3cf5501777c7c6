// The VBA entry points of the initial value problem solver over its C forms. Both solver forms
// keep their work array (with copies of the tolerances) and their IWORK in a record of their own
// from the start of a problem until a call ends with a negative Info, so that a problem continues
// over any number of calls and the dense output of its last step stays available to TvDerkfInt.
#include <cstring>
#include <initializer_list>

#include "array_marshalling.h"
#include "derkf.h"
#include "entry_codes.h"
#include "int_range.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "vba_solver_frame.h"

namespace {

struct derkf_vba_record {
  tv::rc_workspace_vba ws;        // the work array, N of the last start (its layout: the
                                  // tolerance copies hold that many), the state word of TvDerkf_r
  std::int64_t required = 0;      // the size the last start needed
  std::int64_t rtol_offset = 0;   // where the tolerance copies are in the work array
  std::int64_t atol_offset = 0;
  unsigned char vector_tolerances = 0;
  int iwork[tv::derkf_min_iwork] = {};
};

derkf_vba_record derkf_record;    // TvDerkf
derkf_vba_record derkf_r_record;  // TvDerkf_r
tv::vba_callback_slot<vba_derkf_procedure> derkf_slot;

void TV_CDECL vba_thunk_derkf(int n, double t, const double *y, double *yp) {
  tv::call_with_vectors(n, y, n, yp, [&](SAFEARRAY **y_arg, SAFEARRAY **yp_arg) {
    std::int32_t n_arg = n;
    double t_arg = t;
    derkf_slot.procedure(&n_arg, &t_arg, y_arg, yp_arg);
  });
}

// What Work hands the VBA caller: the work array's address, as far as a Long holds it (all of it
// on 32-bit Windows). TvDerkfInt only compares it with the arrays it holds; it never follows it.
std::int32_t work_token(const double *work) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(work)));
}

// Whether the record holds a problem of N equations, as a continuation and the dense output need.
// A changed N would run past the tolerance copies, which hold the N of the start, and would read
// the blocks of the last step where another N puts them.
bool holds_problem(const derkf_vba_record &rec, std::int32_t n) {
  return rec.ws.work != nullptr && rec.ws.size >= rec.required && rec.ws.layout == tv::rc_layout{n};
}

// A start: the work array of `per_equation`·N + 20 doubles (two blocks more with dense output),
// the tolerances copied to its end. Returns 0, -100 when there is no array, or the position of the
// tolerance array that is refused.
int start_problem(derkf_vba_record &rec, std::int32_t n, std::int32_t mode,
                  std::int64_t per_equation, SAFEARRAY **rtol, SAFEARRAY **atol, int rtol_position,
                  int atol_position) {
  const std::int64_t n64 = n;
  const std::int64_t required = (mode == 2 ? per_equation + 2 : per_equation) * n64 + 20;
  // The C form takes the work array's length less the copies as an int.
  if (!tv::fits_int(required - 2 * n64) || !tv::reserve_work(rec.ws, required)) {
    tv::release_work(rec.ws);
    return tv::no_work_array;
  }
  rec.required = required;
  rec.rtol_offset = rec.ws.size - 2 * n64;
  rec.atol_offset = rec.ws.size - n64;

  int rtol_count = 0, atol_count = 0;
  void *rtol_data = tv::sa_vector_data(*rtol, 1, &rtol_count, tv::double_element);
  if (rtol_data == nullptr) return rtol_position;
  SAFEARRAY *const rtol_array = *rtol;
  void *atol_data = tv::sa_vector_data(*atol, 1, &atol_count, tv::double_element);
  if (atol_data == nullptr) {
    tv::sa_release_data(rtol_array, rtol_data);
    return atol_position;
  }
  rec.vector_tolerances = rtol_count >= n && atol_count >= n ? 1 : 0;
  const std::size_t copies = rec.vector_tolerances ? static_cast<std::size_t>(n) : 1;
  std::memcpy(rec.ws.work + rec.rtol_offset, rtol_data, copies * sizeof(double));
  std::memcpy(rec.ws.work + rec.atol_offset, atol_data, copies * sizeof(double));
  tv::sa_release_data(rtol_array, rtol_data);
  tv::sa_release_data(*atol, atol_data);
  rec.ws.layout = tv::rc_layout{n};
  return 0;
}

int lwork_of(const derkf_vba_record &rec) {
  return static_cast<int>(rec.ws.size - 2 * rec.ws.layout[0]);
}

// TvDerkf numbers N, F, T, Y, Tout, RTol, ATol, Info, Mode, Work.
constexpr int tv_derkf_info_position = 8;
// TvDerkf_r numbers N, T, Y, Tout, RTol, ATol, Info, TT, YY, YP, IRev, Mode, Work.
constexpr int tv_derkf_r_info_position = 7;
constexpr int tv_derkf_r_irev_position = 11;

// TvDerkf_r as the shared step sees its problem: the work array its start needed, and its N,
// which a continuation must bring again. The work stays when IRev comes back 0: TvDerkfInt reads
// the dense output of the last step from it until a negative Info frees it.
tv::vba_rc_form derkf_r_form(const derkf_vba_record &rec, std::int32_t n) {
  return {rec.required, 0, tv::rc_layout{n}, 1, tv_derkf_r_irev_position, true};
}

}  // namespace

extern "C" {

TV_EXPORT void TV_STDCALL TvDerkf(const int32_t *n, vba_derkf_procedure f, double *t,
                                  SAFEARRAY **y, const double *tout, SAFEARRAY **rtol,
                                  SAFEARRAY **atol, int32_t *info, const int32_t *mode,
                                  int32_t *work) {
  derkf_vba_record &rec = derkf_record;
  tv::held_array yv;
  if (*n <= 0) {
    *info = -1;
  } else if (*info >= 0 && !tv::procedure_given(f)) {
    // A call that only lets the work array go (a negative Info) calls nothing and needs no F.
    *info = -2;
  } else if (!tv::hold_doubles(yv, y, *n)) {
    *info = -4;
  } else if (*info > 0 && !holds_problem(rec, *n)) {
    *info = -tv_derkf_info_position;
  } else if (*info == 0) {
    *info = start_problem(rec, *n, *mode, 11, rtol, atol, -6, -7);
  }
  if (*info >= 0) {
    derkf_slot.procedure = f;
    _derkf(*n, vba_thunk_derkf, t, tv::doubles(yv), *tout,
           rec.ws.work + rec.rtol_offset, rec.ws.work + rec.atol_offset, rec.vector_tolerances,
           *mode, rec.ws.work, lwork_of(rec), rec.iwork, tv::derkf_min_iwork, info);
    if (*info == tv::derkf_idid::one_step && *mode == 2) *work = work_token(rec.ws.work);
    // _derkf's codes for its info and its iwork, which only a wrong Info can upset.
    if (*info == -tv::derkf_c_position::info || *info == -tv::derkf_c_position::iwork)
      *info = -tv_derkf_info_position;
  }
  if (*info < 0) tv::release_work(rec.ws);
}

TV_EXPORT void TV_STDCALL TvDerkf_r(const int32_t *n, double *t, SAFEARRAY **y,
                                    const double *tout, SAFEARRAY **rtol, SAFEARRAY **atol,
                                    int32_t *info, double *tt, SAFEARRAY **yy, SAFEARRAY **yp,
                                    int32_t *irev, const int32_t *mode, int32_t *work) {
  derkf_vba_record &rec = derkf_r_record;
  const tv::vba_rc_form form = derkf_r_form(rec, *n);
  tv::held_array yv, yyv, ypv;
  bool call = false;
  if (*n <= 0) {
    *info = -1;
  } else if (!tv::hold_doubles(yv, y, *n)) {
    *info = -3;
  } else if (!tv::hold_doubles(yyv, yy, *n)) {
    *info = -9;
  } else if (!tv::hold_doubles(ypv, yp, *n)) {
    *info = -10;
  } else if (*irev != 0) {
    call = tv::admit_vba_call(rec.ws, tv::derkf_progress(), form, irev, info) && *info >= 0;
  } else if (*info != 0) {
    if (!holds_problem(rec, *n)) {
      *info = -tv_derkf_r_info_position;
    } else if (*info > 0) {
      rec.ws.state = 0;
      call = true;
    }
  } else {
    *info = start_problem(rec, *n, *mode, 9, rtol, atol, -5, -6);
    rec.ws.state = 0;
    call = *info == 0;
  }

  if (call) {
    _derkf_r(*n, t, tv::doubles(yv), *tout, rec.ws.work + rec.rtol_offset,
             rec.ws.work + rec.atol_offset, rec.vector_tolerances, *mode, rec.ws.work,
             lwork_of(rec), rec.iwork, tv::derkf_min_iwork, info, tt,
             tv::doubles(yyv), tv::doubles(ypv), &rec.ws.state);
    if (rec.ws.state == 0) {
      if (*info == tv::derkf_idid::one_step && *mode == 2) *work = work_token(rec.ws.work);
      // _derkf_r's codes for its info and its iwork, which only a wrong Info can upset.
      if (*info == -tv::derkf_r_c_position::info || *info == -tv::derkf_r_c_position::iwork)
        *info = -tv_derkf_r_info_position;
    }
    tv::finish_vba_call(
        rec.ws, tv::derkf_progress(), form,
        tv::single_request_kind(tv::derkf_last_request), irev,
        info);
  } else {
    *irev = 0;
  }
  if (*irev == 0 && *info < 0) tv::release_work(rec.ws);
}

TV_EXPORT void TV_STDCALL TvDerkfInt(const int32_t *n, const double *t, SAFEARRAY **y,
                                     int32_t work, int32_t *info) {
  *info = 0;
  tv::held_array yv;
  const double *held = nullptr;
  if (*n <= 0) {
    *info = -1;
  } else if (!tv::hold_doubles(yv, y, *n)) {
    *info = -3;
  } else {
    // The blocks of the last step lie where the problem's N put them: an array that would hold
    // the blocks of another N still answers only for its own problem's.
    for (const derkf_vba_record *rec : {&derkf_record, &derkf_r_record})
      if (work != 0 && holds_problem(*rec, *n) && work_token(rec->ws.work) == work)
        held = rec->ws.work;
    if (held == nullptr) *info = -4;
  }
  if (held != nullptr) _derkf_int(*n, *t, tv::doubles(yv), const_cast<double *>(held));
}

}  // extern "C"
