// DCHFIE: the integral from A to B of one cubic Hermite piece given on [X1, X2]; A and B may lie
// outside the interval, where the cubic is extended.
#include "pchip.h"

#include <cmath>

namespace tv {

formed dchfie_formed(double x1, double x2, double f1, double f2, double d1, double d2, double a,
                     double b) {
  if (x1 == x2) return {0.0, false};
  // An interval of extreme length, or values whose difference overflows, is worked on at a
  // power-of-two scale (pchip.h): 2^-ex for the abscissas, 2^-ef for the values and so 2^(ex-ef)
  // for the derivatives, the integral, a length times a value, being 2^(ex+ef) times what that
  // gives. The scale is set by the length and the values alone: derivatives far smaller for the
  // interval fall into the subnormals there and with them their terms, which are all there is
  // where the values' terms cancel (values of opposite signs over the whole interval). So the
  // integral at that scale is `checked` as one formed afresh is. Where the derivatives are so
  // large for the interval that it overflows at that scale, it is computed as given.
  const int ex = scale_exponent(std::fabs(x2 - x1));
  const int ef = scale_exponent(std::fabs(f2 - f1));
  auto describe = [&](integral_scale &s) {
    s.interval(x1, x2);
    s.abscissa(a);
    s.abscissa(b);
    s.value(f1);
    s.value(f2);
    s.slope(d1);
    s.slope(d2);
  };
  if (ex != 0 || ef != 0) {
    const double v = dchfie_at_scale(x1, x2, f1, f2, d1, d2, a, b, ex, ef);
    if (std::isfinite(v)) {
      integral_scale s;
      describe(s);
      return {std::ldexp(v, ex + ef), s.finite()};
    }
  }
  // Where that overflows on the way, as the sum of two values near the largest double does, it is
  // formed afresh (pchip.h), at a scale set by the values and derivatives as well.
  return formed_in_range(
      dchfie_at_scale(x1, x2, f1, f2, d1, d2, a, b, 0, 0), describe,
      [&](int ex, int ef) { return dchfie_at_scale(x1, x2, f1, f2, d1, d2, a, b, ex, ef); });
}

double DCHFIE(const double *x1, const double *x2, const double *f1, const double *f2,
              const double *d1, const double *d2, const double *a, const double *b) {
  const formed o = dchfie_formed(*x1, *x2, *f1, *f2, *d1, *d2, *a, *b);
  if (!o.at_scale) return o.value;
  auto in = [&](auto number) {
    return piece_in(*x1, *x2, *f1, *f2, *d1, *d2, *a, *b, 0, 0, number);
  };
  return checked(o, in(given_number{}), [&] { return in(unbounded_number{}); },
                 [&] { return in(twofold_number{}); });
}

}  // namespace tv
