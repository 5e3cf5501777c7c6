// DCHFIE: the integral from A to B of one cubic Hermite piece given on [X1, X2]; A and B may lie
// outside the interval, where the cubic is extended.
#include "pchip.h"

namespace {

// The antiderivative's building blocks in the local variables t = (x - X1)/h and (X2 - x)/h.
double phi(double t) { return t * t * t * (2.0 - t); }
double psi(double t) { return t * t * t * (3.0 * t - 4.0); }

}  // namespace

double DCHFIE(const double *x1, const double *x2, const double *f1, const double *f2,
              const double *d1, const double *d2, const double *a, const double *b) {
  if (*x1 == *x2) return 0.0;
  const double h = *x2 - *x1;
  const double ta1 = (*a - *x1) / h;
  const double ta2 = (*x2 - *a) / h;
  const double tb1 = (*b - *x1) / h;
  const double tb2 = (*x2 - *b) / h;

  const double fterm = *f1 * (phi(ta2) - phi(tb2)) + *f2 * (phi(tb1) - phi(ta1));
  const double dterm = (*d1 * (psi(tb2) - psi(ta2)) + *d2 * (psi(tb1) - psi(ta1))) * (h / 6.0);
  return 0.5 * h * (fterm + dterm);
}
