// The C entry points of UNCMIN's OPTIF0: the callback form runs OPTIF0, which calls the user
// function for every request of OPTDRV_R; the `_r` form makes one step. OPTIF0_R numbers its one
// argument error (n) as both forms do, so nothing is renumbered; every non-zero final info is
// reported.
#include <cstdint>

#include "report.h"
#include "solver_frame.h"
#include "tarvex.h"
#include "uncmin.h"

namespace {

// Where lwa stands in each form's argument list: an lwa too small is reported by its position.
constexpr int optif0_lwa_position = 7;
constexpr int optif0_r_lwa_position = 6;
// And where fcn stands in _optif0's, for a NULL callback.
constexpr int optif0_fcn_position = 3;

}  // namespace

extern "C" {

TV_EXPORT void TV_CDECL _optif0(int n, double *x, optif0_callback fcn, double *xpls, double *fpls,
                                double *wa, int lwa, int *info) {
  if (fcn == nullptr) return tv::refuse_missing_callback("optif0", optif0_fcn_position, info);
  const std::int64_t nn = n;
  if (nn * (nn + 11) > lwa) {
    *info = -optif0_lwa_position;
    tv::report_if_nonzero("optif0", *info);
    return;
  }
  *info = 0;
  // The evaluation point behind OPTIF0_R's workspace (n < 2 is refused before it is used).
  double *xx = nn >= 2 ? wa + nn * (nn + 10) : wa;
  if (tv::OPTIF0(fcn, &n, x, xpls, fpls, wa, info, xx) == tv::loop_end::unknown_request)
    *info = tv::optif0_unknown_request;
  tv::report_if_nonzero("optif0", *info);
}

TV_EXPORT void TV_CDECL _optif0_r(int n, double *x, double *xpls, double *fpls, double *wa, int lwa,
                                  int *info, double *xx, double fx, int *irev) {
  *info = 0;
  const std::int64_t nn = n;
  if (nn * (nn + 10) > lwa) {
    // Refused, on a continuation too: the problem in progress ends and irev comes back 0, so that
    // a caller who calls again while irev is not 0 stops.
    tv::finish_problem(tv::optdrv_progress());
    *info = -optif0_r_lwa_position;
    *irev = 0;
    tv::report_if_nonzero("optif0_r", *info);
    return;
  }
  double answer = fx;
  tv::OPTIF0_R(&n, x, xpls, fpls, wa, info, xx, &answer, irev);
  tv::report_when_finished("optif0_r", *irev, *info);
}

}  // extern "C"
