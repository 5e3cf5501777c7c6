// Double-double arithmetic for the Bessel functions' leading terms at tiny arguments
// (bessel_tiny.cpp) and Hankel's expansion beyond DBL_MAX/pi (bessel.cpp): a number is hi + lo
// with |lo| <= ulp(hi)/2, so that hi is its nearest double, carried to some 2^-104 of itself. The
// sums and products build on Knuth's and Dekker's exact transformations (error_free.h); the
// elementary functions are in double_double.cpp.
#ifndef TARVEX_SPECIAL_FUNCTIONS_DOUBLE_DOUBLE_H
#define TARVEX_SPECIAL_FUNCTIONS_DOUBLE_DOUBLE_H

#include "error_free.h"

#include <cmath>

namespace tv {

using double_double = double_pair;

inline double_double dd_of(double a) { return {a, 0}; }

inline double_double operator+(double_double a, double_double b) {
  const double_double s = two_sum(a.hi, b.hi);
  const double_double t = two_sum(a.lo, b.lo);
  const double_double u = quick_two_sum(s.hi, s.lo + t.hi);
  return quick_two_sum(u.hi, u.lo + t.lo);
}
inline double_double operator-(double_double a) { return {-a.hi, -a.lo}; }
inline double_double operator-(double_double a, double_double b) { return a + -b; }

inline double_double operator*(double_double a, double_double b) {
  const double_double p = two_product(a.hi, b.hi);
  return quick_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// Long division, three quotient digits.
inline double_double operator/(double_double a, double_double b) {
  const double q1 = a.hi / b.hi;
  double_double r = a - b * dd_of(q1);
  const double q2 = r.hi / b.hi;
  r = r - b * dd_of(q2);
  const double q3 = r.hi / b.hi;
  return quick_two_sum(q1, q2) + dd_of(q3);
}

// a 2^n, exact where both parts stay normal.
inline double_double scaled_by(double_double a, int n) {
  return {std::ldexp(a.hi, n), std::ldexp(a.lo, n)};
}

// e^y, |y| < 700.
double_double dd_exp(double_double y);

// ln f, f a positive normal number.
double_double dd_log(double f);

// sin(theta)/theta by its Taylor series in theta2 = theta^2, |theta| <= pi/4.
double_double dd_sinc(double_double theta2);

// sin(pi r) and cos(pi r), |r| < 2^51.
struct dd_sin_cos {
  double_double s, c;
};
dd_sin_cos dd_sin_cos_pi(double_double r);

}  // namespace tv

#endif
