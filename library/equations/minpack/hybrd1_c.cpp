// The C entry points of the hybrid method: the callback form runs HYBRD1, which calls the callback
// where HYBRD1_R would hand a request out, with its point and value vectors behind the driver's
// part of the workspace; the `_r` form makes one step.
#include <cstdint>

#include "hybrd.h"
#include "int_range.h"
#include "report.h"
#include "solver_frame.h"
#include "tarvex.h"

namespace {

// The callback is _hybrd1's first argument: the driver's n, tol and lwa move one place on.
const tv::info_renumbering hybrd1_positions[] = {{-1, -2}, {-4, -5}, {-6, -7}};

}  // namespace

extern "C" {

TV_EXPORT void TV_CDECL _hybrd1(hybrd1_callback fcn, int n, double *x, double *fvec, double tol,
                                double *wa, int lwa, int *info) {
  if (fcn == nullptr) return tv::refuse_missing_callback("hybrd1", 1, info);
  // lwa too small for the vectors behind the driver's part makes the driver's lwa too small for
  // the driver too (its check then refuses the start); the vectors are placed only when they fit.
  const std::int64_t driver_part = tv::hybrd1_driver_work(n);
  const int driver_lwa =
      tv::clamp_to_int(static_cast<std::int64_t>(lwa) - 2 * static_cast<std::int64_t>(n));
  const bool fits = n >= 1 && lwa >= tv::hybrd1_callback_work(n);
  double *xx = fits ? wa + driver_part : nullptr;
  double *yy = fits ? xx + n : nullptr;

  if (tv::HYBRD1(fcn, &n, x, fvec, &tol, wa, &driver_lwa, info, xx, yy) == tv::loop_end::stopped)
    *info = tv::hybrd1_stopped;
  tv::finish_info("hybrd1", info, hybrd1_positions);
}

TV_EXPORT void TV_CDECL _hybrd1_r(int n, double *x, double *fvec, double tol, double *wa, int lwa,
                                  int *info, double *xx, double *yy, int *irev) {
  tv::HYBRD1_R(&n, x, fvec, &tol, wa, &lwa, info, xx, yy, irev);
  tv::report_when_finished("hybrd1_r", *irev, *info);
}

}  // extern "C"
