// DDERKF_INT: the solution anywhere in the last step taken with dense output, from the quartic in
// s = (T - t0)/h that matches the solution and its derivative at both ends of the step and the
// solution at s = 0.6. T is not checked against the step: outside it the quartic extrapolates.
#include "derkf.h"

namespace tv {

void DDERKF_INT(const int *n, const double *t, double *y, const double *rwork) {
  const int neq = *n;
  if (neq < 1) return;
  const double t0 = rwork[derkf_rw::tstart - 1];
  const double t1 = rwork[derkf_rw::told - 1];
  const double h = t1 - t0;
  const double s = (*t - t0) / h;
  const double sm1 = s - 1;
  const double c0 = sm1 * sm1 * (1 - 5 * s / 3) * (1 + 11 * s / 3);
  const double c1 = sm1 * sm1 * s * (1 - 5 * s / 3);
  const double c2 = s * s * (3 - 5 * s) * (9 * s - 11) / 4;
  const double c3 = -s * s * sm1 * (3 - 5 * s) / 2;
  const double c4 = 625.0 / 36 * s * s * sm1 * sm1;

  const std::int64_t m = neq;
  const double *y1p = rwork + (derkf_rw::blocks - 1);  // YP: y' at the end of the step
  const double *y06 = y1p + m;                          // F1: y at 0.6 of the step
  const double *y1 = y1p + 6 * m;                       // YS
  const double *y0p = y1p + 7 * m;
  const double *y0 = y1p + 8 * m;
  for (int i = 0; i < neq; ++i)
    y[i] = c0 * y0[i] + h * c1 * y0p[i] + c2 * y1[i] + h * c3 * y1p[i] + c4 * y06[i];
}

}  // namespace tv
