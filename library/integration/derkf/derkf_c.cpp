// The C entry points of the initial value problem solver: _derkf runs DDERKF, which calls the
// callback in place where DDERKF_R would hand a request out, _derkf_r makes one step of the protocol, _derkf_int evaluates the dense output.
// One array serves as DDERKF's INFO (its first three elements) and as its IWORK.

#include "derkf.h"
#include "int_range.h"
#include "report.h"
#include "solver_frame.h"
#include "tarvex.h"

namespace {

// The start or continuation code: 0 starts (INFO from itol and mode), 1 and 2 continue, 11-15
// continue after a warning (INFO(1), left at -1 by the interrupt, back to 1). False for any other.
// IWORK is written only when it is long enough; a short one is DDERKF_R's to refuse.
bool take_code(int info, int itol, int mode, int *iwork, int liwork) {
  const bool fits = liwork >= tv::derkf_min_iwork;
  if (info == 0) {
    if (fits) {
      iwork[0] = 0;
      iwork[1] = itol == 1 ? 1 : 0;
      iwork[2] = mode == 1 || mode == 2 ? mode : 0;
    }
    return true;
  }
  using namespace tv::derkf_idid;
  if (info == reached_tout || info == one_step) return true;
  if (info >= many_steps && info <= output_too_dense) {
    if (fits) iwork[0] = 1;
    return true;
  }
  return false;
}

// A continuation (info other than 0) keeps the kind of tolerances its problem started with in
// INFO(2); a call whose itol names the other kind has rtol and atol of another length, which must
// not be read by the start's. False for such a call.
bool keeps_tolerance_kind(int info, int itol, const int *iwork, int liwork) {
  if (info == 0 || liwork < tv::derkf_min_iwork) return true;
  const int kind = iwork[1];
  return (kind != 0 && kind != 1) || kind == (itol == 1 ? 1 : 0);
}

// The refusal of a call whose code (take_code) or kind of tolerances (keeps_tolerance_kind) cannot
// be taken, in that order: minus the entry's position of info or itol; 0 when the call goes on.
int start_refusal(int info, int itol, int mode, int *iwork, int liwork, int info_position,
                  int itol_position) {
  if (!take_code(info, itol, mode, iwork, liwork)) return -info_position;
  if (!keeps_tolerance_kind(info, itol, iwork, liwork)) return -itol_position;
  return 0;
}

// Only the codes below 0 or above 10 are reported: 1 and 2 are the ordinary ends of a call.
void report_derkf(const char *name, int info) {
  if (info < 0 || info > 10) tv::report_if_nonzero(name, info);
}

// DDERKF_R numbers by its own list (N, T, Y, TOUT, INFO, RTOL, ATOL, RWORK, LRW, IWORK, LIW, IDID).
// Its -5 (the INFO elements) and -10 (the counters and flags kept in IWORK) are both our iwork,
// never our tout or work.
const tv::info_renumbering derkf_positions[] = {{-2, -3}, {-4, -5}, {-5, -12},
                                                {-9, -11}, {-10, -12}, {-11, -13}};
const tv::info_renumbering derkf_r_positions[] = {{-5, -11}, {-6, -5}, {-7, -6},
                                                  {-9, -10}, {-10, -11}, {-11, -12}};

}  // namespace

extern "C" {

TV_EXPORT void TV_CDECL _derkf(int n, derkf_callback f, double *t, double *y, double tout,
                               double *rtol, double *atol, int itol, int mode, double *work,
                               int lwork, int *iwork, int liwork, int *info) {
  if (f == nullptr) return tv::refuse_missing_callback("derkf", tv::derkf_c_position::f, info);
  if (const int code = start_refusal(*info, itol, mode, iwork, liwork, tv::derkf_c_position::info,
                                     tv::derkf_c_position::itol);
      code != 0) {
    *info = code;
    report_derkf("derkf", *info);
    return;
  }
  // The point and the derivative of the callback follow the part of work that DDERKF_R uses; that
  // part is sized by the mode the problem runs in (INFO(3)), whatever mode this call names. When
  // work is too short for them DDERKF_R refuses the call before it touches them.
  const int lrw =
      tv::clamp_to_int(static_cast<std::int64_t>(lwork) - 2 * static_cast<std::int64_t>(n));
  double *yy = work, *yp = work;
  if (n >= 1 && liwork >= tv::derkf_min_iwork) {
    const std::int64_t off = tv::derkf_rwork_need(n, iwork[2] == 2);
    if (off + 2 * static_cast<std::int64_t>(n) <= lwork) {
      yy = work + off;
      yp = yy + n;
    }
  }
  double tt = 0;
  tv::DDERKF(&n, t, y, &tout, iwork, rtol, atol, work, &lrw, iwork, &liwork, info, &tt, yy, yp, f);
  *info = tv::renumber_info(*info, derkf_positions);
  report_derkf("derkf", *info);
}

TV_EXPORT void TV_CDECL _derkf_r(int n, double *t, double *y, double tout, double *rtol,
                                 double *atol, int itol, int mode, double *work, int lwork,
                                 int *iwork, int liwork, int *info, double *tt, double *yy,
                                 double *yp, int *irev) {
  if (!tv::derkf_continues(n, lwork, iwork, liwork, *irev)) {
    const int code = start_refusal(*info, itol, mode, iwork, liwork,
                                   tv::derkf_r_c_position::info, tv::derkf_r_c_position::itol);
    if (code != 0) {
      *info = code;
      *irev = 0;
      report_derkf("derkf_r", *info);
      return;
    }
  }
  tv::DDERKF_R(&n, t, y, &tout, iwork, rtol, atol, work, &lwork, iwork, &liwork, info, tt, yy, yp,
               irev);
  if (*irev != 0) return;
  *info = tv::renumber_info(*info, derkf_r_positions);
  report_derkf("derkf_r", *info);
}

TV_EXPORT void TV_CDECL _derkf_int(int n, double t, double *y, double *work) {
  tv::DDERKF_INT(&n, &t, y, work);
}

}  // extern "C"
