// DCHFIE: the integral from A to B of one cubic Hermite piece given on [X1, X2]; A and B may lie
// outside the interval, where the cubic is extended.
#include "pchip.h"

#include <cmath>

namespace tv {

namespace {

// The antiderivative's building blocks in the local variables t = (x - X1)/h and (X2 - x)/h.
double phi(double t) { return t * t * t * (2.0 - t); }
double psi(double t) { return t * t * t * (3.0 * t - 4.0); }

}  // namespace

// At the scale 2^-ex of the abscissas and 2^-ef of the values (derivatives by 2^(ex-ef)); a
// length times a value, it is 2^-(ex+ef) times the integral.
double dchfie_at_scale(double x1, double x2, double f1, double f2, double d1, double d2, double a,
                       double b, int ex, int ef) {
  const double x1s = scaled(x1, ex);
  const double x2s = scaled(x2, ex);
  const double as = scaled(a, ex);
  const double bs = scaled(b, ex);
  const double h = x2s - x1s;
  const double ta1 = (as - x1s) / h;
  const double ta2 = (x2s - as) / h;
  const double tb1 = (bs - x1s) / h;
  const double tb2 = (x2s - bs) / h;

  const double fterm =
      scaled(f1, ef) * (phi(ta2) - phi(tb2)) + scaled(f2, ef) * (phi(tb1) - phi(ta1));
  const double dterm = (scaled(d1, ef - ex) * (psi(tb2) - psi(ta2)) +
                        scaled(d2, ef - ex) * (psi(tb1) - psi(ta1))) *
                       (h / 6.0);
  return 0.5 * h * (fterm + dterm);
}

double DCHFIE(const double *x1, const double *x2, const double *f1, const double *f2,
              const double *d1, const double *d2, const double *a, const double *b) {
  if (*x1 == *x2) return 0.0;
  // An interval of extreme length, or values whose difference overflows, is worked on at a
  // power-of-two scale (pchip.h); where the derivatives are so large for the interval that the
  // integral overflows at that scale, it is computed as given.
  const int ex = scale_exponent(std::fabs(*x2 - *x1));
  const int ef = scale_exponent(std::fabs(*f2 - *f1));
  if (ex != 0 || ef != 0) {
    const double v = dchfie_at_scale(*x1, *x2, *f1, *f2, *d1, *d2, *a, *b, ex, ef);
    if (std::isfinite(v)) return std::ldexp(v, ex + ef);
  }
  // Where that overflows on the way, as the sum of two values near the largest double does
  // (pchip.h), it is formed afresh at a scale set by the values and derivatives as well.
  return formed_in_range(
      dchfie_at_scale(*x1, *x2, *f1, *f2, *d1, *d2, *a, *b, 0, 0),
      [&](integral_scale &s) {
        s.interval(*x1, *x2);
        s.abscissa(*a);
        s.abscissa(*b);
        s.value(*f1);
        s.value(*f2);
        s.slope(*d1);
        s.slope(*d2);
      },
      [&](int ex, int ef) { return dchfie_at_scale(*x1, *x2, *f1, *f2, *d1, *d2, *a, *b, ex, ef); });
}

}  // namespace tv
