// DCHFEV: one cubic Hermite piece, given by its ends, values and derivatives, evaluated at NE
// points; NEXT(1) and NEXT(2) count the points that lie left and right of the interval.
#include "pchip.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// The cubic in the local variable t = x - X1, F1 + t*(D1 + t*(c2 + t*c3)), with the abscissas
// scaled by 2^-ex, the values by 2^-ef and the derivatives therefore by 2^(ex-ef).
struct cubic {
  int ex, ef;
  double x1, h, f1, d1, c2, c3;
  bool finite() const {
    return std::isfinite(h) && std::isfinite(d1) && std::isfinite(c2) && std::isfinite(c3);
  }
};

cubic coefficients(double x1, double x2, double f1, double f2, double d1, double d2, int ex,
                   int ef) {
  cubic c;
  c.ex = ex;
  c.ef = ef;
  c.x1 = scaled(x1, ex);
  c.h = scaled(x2, ex) - c.x1;
  c.f1 = scaled(f1, ef);
  c.d1 = scaled(d1, ef - ex);
  const double delta = (scaled(f2, ef) - c.f1) / c.h;
  const double del1 = (c.d1 - delta) / c.h;
  const double del2 = (scaled(d2, ef - ex) - delta) / c.h;
  c.c2 = -(del1 + del1 + del2);
  c.c3 = (del1 + del2) / c.h;
  return c;
}

}  // namespace

void DCHFEV(const double *x1, const double *x2, const double *f1, const double *f2,
            const double *d1, const double *d2, const int *ne, const double *xe, double *fe,
            int *next, int *ierr) {
  if (*ne < 1) {
    *ierr = dchfev_ne_refused;
    pchip_arg_error("DCHFEV", *ierr);
    return;
  }
  if (*x2 - *x1 == 0.0) {
    *ierr = dchfev_interval_refused;
    pchip_arg_error("DCHFEV", *ierr);
    return;
  }

  *ierr = 0;
  next[0] = 0;
  next[1] = 0;

  // The coefficients divide by h up to three times: an interval of extreme length, or values whose
  // difference overflows, is worked on at a power-of-two scale (pchip.h). Where the derivatives are
  // so large for the interval that they overflow at that scale, the cubic is computed as given.
  // Which side of the interval a point lies on is decided at the abscissas' scale either way.
  const int ex = scale_exponent(std::fabs(*x2 - *x1));
  cubic c =
      coefficients(*x1, *x2, *f1, *f2, *d1, *d2, ex, scale_exponent(std::fabs(*f2 - *f1)));
  if (!c.finite()) c = coefficients(*x1, *x2, *f1, *f2, *d1, *d2, 0, 0);
  const double x1s = scaled(*x1, ex);
  const double hs = scaled(*x2, ex) - x1s;
  const double xmi = std::min(0.0, hs);
  const double xma = std::max(0.0, hs);
  for (int i = 0; i < *ne; ++i) {
    const double t = scaled(xe[i], c.ex) - c.x1;
    const double v = c.f1 + t * (c.d1 + t * (c.c2 + t * c.c3));
    fe[i] = c.ef == 0 ? v : std::ldexp(v, c.ef);
    const double side = scaled(xe[i], ex) - x1s;
    if (side < xmi) ++next[0];
    if (side > xma) ++next[1];
  }
}

}  // namespace tv
