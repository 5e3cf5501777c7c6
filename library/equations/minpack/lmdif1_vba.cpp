// The VBA entry points of nonlinear least squares over their C forms. Both take two work arrays
// from the heap, the doubles of the driver and the n integers of the permutation; TvLmdif1 for the
// call, TvLmdif1_r from the start of a problem to its end. The C forms report; these do not.
#include <climits>
#include <cstdint>

#include "array_marshalling.h"
#include "lmdif.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "vba_solver_frame.h"
#include "work_memory.h"

namespace {

tv::vba_callback_slot<vba_lmdif1_procedure> lmdif1_slot;

// TvLmdif1_r's record: the double work array and the state word in the frame's record, the
// integer work array beside it, and the sizes of the problem that the record's state belongs to.
struct lmdif1_workspace_vba {
  tv::rc_workspace_vba rc;
  std::int32_t *iwork = nullptr;
  std::int64_t isize = 0;
  std::int32_t m = 0;
  std::int32_t n = 0;
};
lmdif1_workspace_vba lmdif1_record;

// IRev is argument 9 of TvLmdif1_r.
constexpr int irev_position = 9;

void TV_CDECL vba_thunk_lmdif1(int m, int n, const double *x, double *fvec, int *iflag) {
  std::int32_t vm = m, vn = n;  // changes the procedure makes to M and N are ignored
  tv::call_with_vectors(n, x, m, fvec, [&](SAFEARRAY **vx, SAFEARRAY **vf) {
    lmdif1_slot.procedure(&vm, &vn, vx, vf, iflag);
  });
}

bool hold_doubles(tv::held_array &h, SAFEARRAY **var, std::int64_t need) {
  return tv::hold_vector(h, var, need, tv::double_element);
}

double *doubles(const tv::held_array &h) { return static_cast<double *>(h.data); }

// A double work array of `need` elements, or NULL. The C forms count their workspace in an int,
// so a need beyond that range is refused like a failed allocation.
void *allocate_doubles(std::int64_t need) {
  return need <= INT_MAX ? tv::allocate_zeroed(need, sizeof(double)) : nullptr;
}

void release_record(lmdif1_workspace_vba &rec, std::int32_t *irev) {
  tv::end_reverse_call(rec.rc, irev);
  tv::release_block(rec.iwork);
  rec.iwork = nullptr;
  rec.isize = 0;
}

// Grows the record's arrays for a start: 0, -100 or -101 (the later failure wins).
int reserve_record(lmdif1_workspace_vba &rec, std::int64_t need, std::int64_t n) {
  int code = 0;
  if (rec.rc.size < need) {
    tv::release_work(rec.rc);
    rec.rc.work = static_cast<double *>(allocate_doubles(need));
    if (rec.rc.work != nullptr)
      rec.rc.size = need;
    else
      code = -100;
  }
  if (rec.isize < n) {
    tv::release_block(rec.iwork);
    rec.isize = 0;
    rec.iwork = static_cast<std::int32_t *>(tv::allocate_zeroed(n, sizeof(std::int32_t)));
    if (rec.iwork != nullptr)
      rec.isize = n;
    else
      code = -101;
  }
  return code;
}

}  // namespace

extern "C" {

TV_EXPORT void TV_STDCALL TvLmdif1(vba_lmdif1_procedure fcn, const int32_t *m, const int32_t *n,
                                   SAFEARRAY **x, SAFEARRAY **fvec, const double *tol,
                                   int32_t *info, int32_t *kind) {
  *info = 0;
  if (*n < 1) return void(*info = -3);
  if (*m < *n) return void(*info = -2);
  if (*tol < 0) return void(*info = -6);
  tv::held_array X, Fvec;
  if (!hold_doubles(X, x, *n)) return void(*info = -4);
  if (!hold_doubles(Fvec, fvec, *m)) return void(*info = -5);

  const std::int64_t lwa = std::int64_t{*n} * (std::int64_t{*m} + 6) + 2 * std::int64_t{*m};
  tv::held_block work(allocate_doubles(lwa));
  tv::held_block iwork(tv::allocate_zeroed(*n, sizeof(std::int32_t)));
  if (work.block == nullptr) *info = -100;
  if (iwork.block == nullptr) *info = -101;
  if (*info != 0) return;

  lmdif1_slot.procedure = fcn;
  double *wa = static_cast<double *>(work.block);
  _lmdif1(vba_thunk_lmdif1, *m, *n, doubles(X), doubles(Fvec), *tol, wa, static_cast<int>(lwa),
          static_cast<int *>(iwork.block), info);
  *kind = static_cast<int32_t>(wa[0]);
}

TV_EXPORT void TV_STDCALL TvLmdif1_r(const int32_t *m, const int32_t *n, SAFEARRAY **x,
                                     SAFEARRAY **fvec, const double *tol, int32_t *info,
                                     SAFEARRAY **xx, SAFEARRAY **yy, int32_t *irev, int32_t *kind) {
  lmdif1_workspace_vba &rec = lmdif1_record;
  *info = 0;
  tv::held_array X, Fvec, XX, YY;
  if (*n < 1)
    *info = -2;
  else if (*m < *n)
    *info = -1;
  else if (!hold_doubles(X, x, *n))
    *info = -3;
  else if (!hold_doubles(Fvec, fvec, *m))
    *info = -4;
  else if (!hold_doubles(XX, xx, *n))
    *info = -7;
  else if (!hold_doubles(YY, yy, *m))
    *info = -8;
  if (*info != 0) return release_record(rec, irev);

  const std::int64_t need = std::int64_t{*m} + std::int64_t{*n} * (std::int64_t{*m} + 5);
  if (*irev == 0) {
    *info = reserve_record(rec, need, *n);
    if (*info != 0) return release_record(rec, irev);
    rec.rc.state = 0;
    rec.m = *m;
    rec.n = *n;
  } else {
    // A continuation of the record's own problem, with the sizes it started with: the driver
    // placed the Jacobian for those sizes when the problem started.
    const bool continues = (*irev == 1 || *irev == 2) &&
                           tv::continues_problem(rec.rc, tv::lmdif_progress(), need) &&
                           rec.isize >= *n && rec.m == *m && rec.n == *n;
    if (!continues) {
      *info = -irev_position;
      return release_record(rec, irev);
    }
  }

  _lmdif1_r(*m, *n, doubles(X), doubles(Fvec), *tol, rec.rc.work, static_cast<int>(rec.rc.size),
            rec.iwork, info, doubles(XX), doubles(YY), &rec.rc.state);
  rec.rc.generation = tv::lmdif_progress().generation;
  switch (rec.rc.state) {
    case 0:
      if (*info == 0) *kind = static_cast<int32_t>(rec.rc.work[0]);
      return release_record(rec, irev);
    case 1:
    case 2:
      *irev = 1;
      return;
    case 3:
      *irev = 2;
      return;
    default:
      *info = -300;
      return release_record(rec, irev);
  }
}

}  // extern "C"
