// The elementary functions of double-double arithmetic (double_double.h), each carried to some
// 2^-100 of its value.
#include "double_double.h"

#include "bessel_double_double_tables.h"

#include <cmath>

namespace tv {

double_double dd_sinc(double_double theta2) {
  double_double s = dd_of(1);
  for (int k = 24; k >= 2; k -= 2) s = dd_of(1) - theta2 * s / dd_of(k * (k + 1));
  return s;
}

namespace {

// sin(pi r) and cos(pi r), |r| <= 1/4, by their Taylor series in theta = pi r.
dd_sin_cos sin_cos_pi_reduced(double_double r) {
  const double_double theta = bessel_tables::pi * r;
  const double_double theta2 = theta * theta;
  double_double c = dd_of(1);
  for (int k = 24; k >= 2; k -= 2) c = dd_of(1) - theta2 * c / dd_of((k - 1) * k);
  return {theta * dd_sinc(theta2), c};
}

}  // namespace

// y = n ln 2 + r, |r| <= ln(2)/2; e^(r/32) - 1 by its Taylor series, then squared up five times as
// e^(2s) - 1 = (e^s - 1)(e^s + 1).
double_double dd_exp(double_double y) {
  const double n = std::nearbyint(y.hi / bessel_tables::ln_2.hi);
  const double_double s = scaled_by(y - bessel_tables::ln_2 * dd_of(n), -5);
  double_double p = dd_of(1);
  for (int k = 13; k >= 2; --k) p = dd_of(1) + s * p / dd_of(k);
  double_double em1 = s * p;
  for (int i = 0; i < 5; ++i) em1 = em1 * (em1 + dd_of(2));
  return scaled_by(dd_of(1) + em1, static_cast<int>(n));
}

// The math library's logarithm l, corrected by one step of Newton's method, l + ln(1 + u) with
// u = f e^-l - 1, |u| about 2^-53.
double_double dd_log(double f) {
  const double l = std::log(f);
  const double_double u = dd_of(f) * dd_exp(dd_of(-l)) - dd_of(1);
  return dd_of(l) + u - u * u / dd_of(2);
}

// r = m/2 + t, m whole, |t| <= 1/4, both exact.
dd_sin_cos dd_sin_cos_pi(double_double r) {
  const double m = std::nearbyint(2 * r.hi);
  const dd_sin_cos sc = sin_cos_pi_reduced(r - dd_of(m / 2));
  switch (static_cast<int>(std::fmod(m, 4.0) + 4) % 4) {
    case 0:
      return sc;
    case 1:
      return {sc.c, -sc.s};
    case 2:
      return {-sc.s, -sc.c};
    default:
      return {-sc.c, sc.s};
  }
}

}  // namespace tv
