// DPCHID: the integral of the piecewise cubic Hermite function from X(IA) to X(IB), a sum over
// whole intervals.
#include "pchip.h"

#include <algorithm>

namespace tv {

double dpchid(const int *n, const double *x, const double *f, const double *d, const int *incfd,
              int *skip, const int *ia, const int *ib, int *ierr, formed *as_formed) {
  const int nn = *n;
  *ierr = pchip_data_error(nn, x, *incfd, *skip);
  if (*ierr != 0) {
    pchip_arg_error("DPCHID", *ierr);
    return 0.0;
  }
  *skip = -1;
  if (*ia < 1 || *ia > nn) {
    *ierr = dpchid_ia_refused;
    pchip_arg_error("DPCHID", *ierr);
    return 0.0;
  }
  if (*ib < 1 || *ib > nn) {
    *ierr = dpchid_ib_refused;
    pchip_arg_error("DPCHID", *ierr);
    return 0.0;
  }

  *ierr = 0;
  if (*ia == *ib) return 0.0;

  const strided_values<const double> F{f, *incfd};
  const strided_values<const double> D{d, *incfd};
  const int low = std::min(*ia, *ib);
  const int up = std::max(*ia, *ib) - 1;
  // Where the sum overflowed on the way, it is formed afresh (pchip.h) and `checked`.
  const formed sum = formed_in_range(
      whole_intervals(x, F, D, low, up, 0, 0, given_number{}),
      [&](integral_scale &s) { s.points(x, F, D, low, up + 1); },
      [&](int ex, int ef) { return whole_intervals(x, F, D, low, up, ex, ef, scaled_number{}); });
  if (as_formed != nullptr) *as_formed = sum;
  const double value = checked(
      sum, HUGE_VAL, [&] { return whole_intervals(x, F, D, low, up, 0, 0, unbounded_number{}); },
      [&] { return whole_intervals(x, F, D, low, up, 0, 0, twofold_number{}); });
  return *ia > *ib ? -value : value;
}

double DPCHID(const int *n, const double *x, const double *f, const double *d, const int *incfd,
              int *skip, const int *ia, const int *ib, int *ierr) {
  return dpchid(n, x, f, d, incfd, skip, ia, ib, ierr, nullptr);
}

}  // namespace tv
