// DCHFEV: one cubic Hermite piece, given by its ends, values and derivatives, evaluated at NE
// points; NEXT(1) and NEXT(2) count the points that lie left and right of the interval.
#include "pchip.h"

#include <algorithm>

void DCHFEV(const double *x1, const double *x2, const double *f1, const double *f2,
            const double *d1, const double *d2, const int *ne, const double *xe, double *fe,
            int *next, int *ierr) {
  if (*ne < 1) {
    *ierr = -7;
    tv::pchip_arg_error("DCHFEV", *ierr);
    return;
  }
  const double h = *x2 - *x1;
  if (h == 0.0) {
    *ierr = -2;
    tv::pchip_arg_error("DCHFEV", *ierr);
    return;
  }

  *ierr = 0;
  next[0] = 0;
  next[1] = 0;
  const double xmi = std::min(0.0, h);
  const double xma = std::max(0.0, h);

  // The cubic in the local variable t = x - X1: F1 + t*(D1 + t*(c2 + t*c3)).
  const double delta = (*f2 - *f1) / h;
  const double del1 = (*d1 - delta) / h;
  const double del2 = (*d2 - delta) / h;
  const double c2 = -(del1 + del1 + del2);
  const double c3 = (del1 + del2) / h;

  for (int i = 0; i < *ne; ++i) {
    const double t = xe[i] - *x1;
    fe[i] = *f1 + t * (*d1 + t * (c2 + t * c3));
    if (t < xmi) ++next[0];
    if (t > xma) ++next[1];
  }
}
