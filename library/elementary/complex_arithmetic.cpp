// Complex arithmetic, C interface: value forms return the record, _sub forms write it through the
// pointer that follows the operands. Each part is the textbook formula, every product and sum
// rounded once; division forms c^2 + d^2 without scaling and multiplies both parts by its reciprocal,
// so these results differ from std::complex's (which scale, and recover infinities).
#include "c99_complex.h"
#include "tarvex.h"

#include <cmath>

namespace {

// Each _sub form stores the record of its value form through res.
dcomplex make(double re, double im) { return dcomplex{re, im}; }

}  // namespace

extern "C" {

TV_EXPORT dcomplex TV_CDECL _cmplx(double re, double im) { return make(re, im); }
TV_EXPORT void TV_CDECL _cmplx_sub(double re, double im, dcomplex *res) { *res = _cmplx(re, im); }

// theta is not reduced, and the double pi/2 is inexact, so _cpolar(2, pi/2) gives a real part of
// about 1.2e-16, not 0; r = 0 with an infinite theta gives NaN parts.
TV_EXPORT dcomplex TV_CDECL _cpolar(double r, double theta) {
  return make(r * std::cos(theta), r * std::sin(theta));
}
TV_EXPORT void TV_CDECL _cpolar_sub(double r, double theta, dcomplex *res) {
  *res = _cpolar(r, theta);
}

// Both signs flipped, so +0 becomes -0.
TV_EXPORT dcomplex TV_CDECL _cminus(dcomplex z) { return make(-z.re, -z.im); }
TV_EXPORT void TV_CDECL _cminus_sub(dcomplex z, dcomplex *res) { *res = _cminus(z); }

// Only the imaginary sign flips: (3, +0) becomes (3, -0).
TV_EXPORT void TV_CDECL _conj_sub(dcomplex z, dcomplex *res) { *res = make(z.re, -z.im); }
TV_EXPORT void TV_CDECL _cproj_sub(dcomplex z, dcomplex *res) { *res = tv_cproj(z); }

TV_EXPORT dcomplex TV_CDECL _cadd(dcomplex z, dcomplex w) { return make(z.re + w.re, z.im + w.im); }
TV_EXPORT void TV_CDECL _cadd_sub(dcomplex z, dcomplex w, dcomplex *res) { *res = _cadd(z, w); }

TV_EXPORT dcomplex TV_CDECL _cdadd(dcomplex z, double d) { return make(z.re + d, z.im); }
TV_EXPORT void TV_CDECL _cdadd_sub(dcomplex z, double d, dcomplex *res) { *res = _cdadd(z, d); }

TV_EXPORT dcomplex TV_CDECL _csub(dcomplex z, dcomplex w) { return make(z.re - w.re, z.im - w.im); }
TV_EXPORT void TV_CDECL _csub_sub(dcomplex z, dcomplex w, dcomplex *res) { *res = _csub(z, w); }

TV_EXPORT dcomplex TV_CDECL _cdsub(dcomplex z, double d) { return make(z.re - d, z.im); }
TV_EXPORT void TV_CDECL _cdsub_sub(dcomplex z, double d, dcomplex *res) { *res = _cdsub(z, d); }

// The imaginary part is negated rather than subtracted from 0, so z.im = +0 yields -0.
TV_EXPORT dcomplex TV_CDECL _dcsub(double d, dcomplex z) { return make(d - z.re, -z.im); }
TV_EXPORT void TV_CDECL _dcsub_sub(double d, dcomplex z, dcomplex *res) { *res = _dcsub(d, z); }

// (1, 2)(3, 4) = (3 - 8, 4 + 6) = (-5, 10); (inf, 0)(0, 1) gives (NaN, inf), because inf * 0 is
// NaN.
TV_EXPORT dcomplex TV_CDECL _cmul(dcomplex z, dcomplex w) {
  return make(z.re * w.re - z.im * w.im, z.re * w.im + z.im * w.re);
}
TV_EXPORT void TV_CDECL _cmul_sub(dcomplex z, dcomplex w, dcomplex *res) { *res = _cmul(z, w); }

TV_EXPORT dcomplex TV_CDECL _cdmul(dcomplex z, double d) { return make(z.re * d, z.im * d); }
TV_EXPORT void TV_CDECL _cdmul_sub(dcomplex z, double d, dcomplex *res) { *res = _cdmul(z, d); }

// (1, 2)/(3, 4): s = 1/25, so the parts are (3 + 8)/25 = 0.44 and (6 - 4)/25 = 0.08; w = 0 makes s
// infinite.
TV_EXPORT dcomplex TV_CDECL _cdiv(dcomplex z, dcomplex w) {
  const double s = 1 / (w.re * w.re + w.im * w.im);
  return make((z.re * w.re + z.im * w.im) * s, (z.im * w.re - z.re * w.im) * s);
}
TV_EXPORT void TV_CDECL _cdiv_sub(dcomplex z, dcomplex w, dcomplex *res) { *res = _cdiv(z, w); }

// Multiplying by the rounded 1/d adds a second rounding that direct division would not have; d = 0
// makes s infinite, so a zero part of z becomes NaN.
TV_EXPORT dcomplex TV_CDECL _cddiv(dcomplex z, double d) {
  const double s = 1 / d;
  return make(z.re * s, z.im * s);
}
TV_EXPORT void TV_CDECL _cddiv_sub(dcomplex z, double d, dcomplex *res) { *res = _cddiv(z, d); }

// d/z = d conj(z)/|z|^2, evaluated left to right as (d z.re) s; d = 2, z = (0, 1) gives s = 1 and
// (0, -2).
TV_EXPORT dcomplex TV_CDECL _dcdiv(double d, dcomplex z) {
  const double s = 1 / (z.re * z.re + z.im * z.im);
  return make(d * z.re * s, -d * z.im * s);
}
TV_EXPORT void TV_CDECL _dcdiv_sub(double d, dcomplex z, dcomplex *res) { *res = _dcdiv(d, z); }

TV_EXPORT void TV_CDECL _cpow_sub(dcomplex z, dcomplex w, dcomplex *res) { *res = tv_cpow(z, w); }

// d becomes (d, +0) and goes to the C99 cpow; no separate real-exponent path is taken.
TV_EXPORT dcomplex TV_CDECL _cdpow(dcomplex z, double d) { return tv_cpow(z, make(d, 0.0)); }
TV_EXPORT void TV_CDECL _cdpow_sub(dcomplex z, double d, dcomplex *res) { *res = _cdpow(z, d); }

// The integer goes to cpow as the complex exponent (n, 0), like any other power, so z^2 need not
// match _cmul(z, z) bit for bit.
TV_EXPORT dcomplex TV_CDECL _cipow(dcomplex z, int n) {
  return tv_cpow(z, make(static_cast<double>(n), 0.0));
}
TV_EXPORT void TV_CDECL _cipow_sub(dcomplex z, int n, dcomplex *res) { *res = _cipow(z, n); }

}  // extern "C"
