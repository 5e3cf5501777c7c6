// The few complex operations of the polynomial-zero routines, written out so that each is exactly
// the formula the routines are defined with: the plain product, the plain quotient (numerator
// times the conjugate over the squared modulus, kept within range) and a modulus without
// intermediate overflow or underflow.
#ifndef TARVEX_EQUATIONS_RPZERO_POLYNOMIAL_COMPLEX_H
#define TARVEX_EQUATIONS_RPZERO_POLYNOMIAL_COMPLEX_H

#include <cmath>

#include "tarvex.h"

namespace tv::pz {

inline dcomplex add(dcomplex x, dcomplex y) { return {x.re + y.re, x.im + y.im}; }
inline dcomplex sub(dcomplex x, dcomplex y) { return {x.re - y.re, x.im - y.im}; }
inline dcomplex mul(dcomplex x, dcomplex y) {
  return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
}
inline dcomplex plain_div(dcomplex x, dcomplex y) {
  const double d = y.re * y.re + y.im * y.im;
  return {(x.re * y.re + x.im * y.im) / d, (x.im * y.re - x.re * y.im) / d};
}

// The plain quotient wherever its products and squares can neither overflow nor underflow. Outside
// that range (a polynomial scaled by 1e200, zeros near 2^-500) the plain formula gives infinity, NaN
// or 0 for a quotient that is an ordinary number, and the iteration would stall on it: there both
// operands are first scaled by powers of two, which is exact, and the quotient scaled back.
inline dcomplex div(dcomplex x, dcomplex y) {
  const double xm = std::fmax(std::fabs(x.re), std::fabs(x.im));
  const double ym = std::fmax(std::fabs(y.re), std::fabs(y.im));
  const double low = 0x1p-450, high = 0x1p450;
  const bool plain_is_safe = ym >= low && ym <= high && (xm == 0 || (xm >= low && xm <= high));
  if (plain_is_safe || !(ym > 0) || !std::isfinite(xm) || !std::isfinite(ym))
    return plain_div(x, y);
  const int kx = xm == 0 ? 0 : std::ilogb(xm);
  const int ky = std::ilogb(ym);
  const dcomplex q = plain_div({std::ldexp(x.re, -kx), std::ldexp(x.im, -kx)},
                               {std::ldexp(y.re, -ky), std::ldexp(y.im, -ky)});
  return {std::ldexp(q.re, kx - ky), std::ldexp(q.im, kx - ky)};
}
inline dcomplex scale(double f, dcomplex x) { return {f * x.re, f * x.im}; }
inline double modulus(dcomplex x) { return std::hypot(x.re, x.im); }
inline bool is_zero(dcomplex x) { return x.re == 0 && x.im == 0; }

}  // namespace tv::pz

#endif
