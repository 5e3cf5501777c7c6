// DPCHID: the integral of the piecewise cubic Hermite function from X(IA) to X(IB), a sum over
// whole intervals.
#include "pchip.h"

#include <algorithm>

namespace tv {

namespace {

// Half the sum, each abscissa, value and derivative v taken as at(v, e) for its exponent e.
template <typename At>
double half_sum(const double *x, strided_values<const double> F, strided_values<const double> D,
                int low, int up, int ex, int ef, At at) {
  double sum = 0.0;
  for (int i = low; i <= up; ++i) {
    const double h = at(x[i], ex) - at(x[i - 1], ex);
    sum += h * ((at(F(i), ef) + at(F(i + 1), ef)) +
                (at(D(i), ef - ex) - at(D(i + 1), ef - ex)) * (h / 6.0));
  }
  return 0.5 * sum;
}

}  // namespace

double whole_intervals(const double *x, strided_values<const double> F,
                       strided_values<const double> D, int low, int up, int ex, int ef) {
  // At the data's own scale the loop is compiled without the scaling's tests.
  if (ex == 0 && ef == 0) return half_sum(x, F, D, low, up, 0, 0, [](double v, int) { return v; });
  return half_sum(x, F, D, low, up, ex, ef, scaled);
}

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
  const int up = std::max(*ia, *ib) - 1;
  // Where the sum overflowed on the way (pchip.h), it is formed afresh at a scale where it cannot.
  const double value = formed_in_range(
      whole_intervals(x, F, D, low, up, 0, 0),
      [&](integral_scale &s) { s.points(x, F, D, low, up + 1); },
      [&](int ex, int ef) { return whole_intervals(x, F, D, low, up, ex, ef); });
  return *ia > *ib ? -value : value;
}

}  // namespace tv
