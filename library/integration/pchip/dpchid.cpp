// DPCHID: the integral of the piecewise cubic Hermite function from X(IA) to X(IB), a sum over
// whole intervals.
#include "pchip.h"

#include <algorithm>

namespace tv {

double DPCHID(const int *n, const double *x, const double *f, const double *d, const int *incfd,
              int *skip, const int *ia, const int *ib, int *ierr) {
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
  // Interval i runs from X(i) to X(i+1), so IA = 2, IB = 5 sums intervals 2, 3 and 4.
  const int up = std::max(*ia, *ib) - 1;
  double sum = 0.0;
  for (int i = low; i <= up; ++i) {
    const double h = x[i] - x[i - 1];
    // The cubic's integral is h/2 (f1 + f2) + h²/12 (d1 - d2), with the 1/2 applied once at the
    // end. For example, f = 0, 1 and d = 1, 1 over h = 1 give 1, then 0.5.
    sum += h * ((F(i) + F(i + 1)) + (D(i) - D(i + 1)) * (h / 6.0));
  }
  const double value = 0.5 * sum;
  return *ia > *ib ? -value : value;
}

}  // namespace tv
