// The C entry points of nonlinear least squares. _lmdif1 runs LMDIF1, which calls the user's
// callback where LMDIF1_R would hand a request out, keeping the point and the values of each
// request behind the driver's part of wa (xx at m + n(m+5), yy n further on); _lmdif1_r makes one
// step.
#include <cstdint>

#include "int_range.h"
#include "lmdif.h"
#include "report.h"
#include "solver_frame.h"
#include "tarvex.h"

namespace {

// The driver's codes in _lmdif1's list, whose first argument is the callback. -8 keeps its
// number: lwa is argument 8 of both.
const tv::info_renumbering lmdif1_positions[] = {{-1, -2}, {-2, -3}, {-5, -6}};
// The driver's lwa is argument 8; _lmdif1_r's is argument 7.
const tv::info_renumbering lmdif1_r_positions[] = {{-8, -7}};

}  // namespace

extern "C" {

TV_EXPORT void TV_CDECL _lmdif1(lmdif1_callback fcn, int m, int n, double *x, double *fvec,
                                double tol, double *wa, int lwa, int *iwa, int *info) {
  // Refused before wa[0] is touched, like every argument error.
  if (fcn == nullptr) return tv::refuse_missing_callback("lmdif1", 1, info);
  // The driver sees the workspace without the n + m elements of xx and yy. The difference is
  // taken in 64 bits and kept within an int: the driver compares it with its need in 64 bits.
  const std::int64_t rest = std::int64_t{lwa} - n - m;
  const int driver_lwa = tv::clamp_to_int(rest);
  // xx and yy lie where the driver's part ends. They are placed only when wa has room for them
  // there; for any other sizes the driver refuses the start, never uses them, and no pointer past
  // wa is formed.
  const std::int64_t driver_part = tv::lmdif1_driver_work(m, n);
  const bool fits = n >= 1 && m >= n && tv::lmdif1_callback_work(m, n) <= lwa;
  double *xx = fits ? wa + driver_part : nullptr;
  double *yy = fits ? xx + n : nullptr;

  if (tv::LMDIF1(fcn, &m, &n, x, fvec, &tol, iwa, wa, &driver_lwa, info, xx, yy) ==
      tv::loop_end::stopped) {
    *info = tv::lmdif1_stopped;
    wa[0] = 0.0;
  } else {
    if (*info > 0) wa[0] = 0.0;
    *info = tv::renumber_info(*info, lmdif1_positions);
  }
  tv::report_if_nonzero("lmdif1", *info);
}

TV_EXPORT void TV_CDECL _lmdif1_r(int m, int n, double *x, double *fvec, double tol, double *wa,
                                  int lwa, int *iwa, int *info, double *xx, double *yy, int *irev) {
  tv::LMDIF1_R(&m, &n, x, fvec, &tol, iwa, wa, &lwa, info, xx, yy, irev);
  if (*irev == 0) *info = tv::renumber_info(*info, lmdif1_r_positions);
  tv::report_when_finished("lmdif1_r", *irev, *info);
}

}  // extern "C"
