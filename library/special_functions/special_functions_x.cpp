// The special-function entry points x_name: errno := 0, the routine with its arguments unchanged,
// *err := errno. Nothing is checked and nothing is reported.
//
// li, ei, e1 and digamma (Boost's expint and digamma), the three elliptic integrals (Boost's
// Carlson integrals) and I0, I1, K0 and K1 (Boost's approximations for orders 0 and 1) compute in
// double throughout, over the math library's double functions, and say so (tv::x87_use::none,
// layers.h). Boost's J and Y of every order, and its I and K of a real order, evaluate sin_pi and
// cos_pi in long double on their way (its Bessel code calls them under the default policy), so
// those keep the x87 guard. x87_precision_test compares every one, at 53 bits, with its answers at 64.
#include "layers.h"
#include "special_functions.h"
#include "tarvex.h"

extern "C" {

TV_EXPORT double TV_CDECL x_chebs(const double *c, int n, double x, int *err) {
  return tv::errno_to_err(err, [&] { return tv::chebs(c, n, x); });
}

TV_EXPORT double TV_CDECL x_li(double x, int *err) {
  return tv::errno_to_err<tv::x87_use::none>(err, [&] { return tv::li(x); });
}

TV_EXPORT double TV_CDECL x_ei(double x, int *err) {
  return tv::errno_to_err<tv::x87_use::none>(err, [&] { return tv::ei(x); });
}

TV_EXPORT double TV_CDECL x_e1(double x, int *err) {
  return tv::errno_to_err<tv::x87_use::none>(err, [&] { return tv::e1(x); });
}

TV_EXPORT double TV_CDECL x_digamma(double x, int *err) {
  return tv::errno_to_err<tv::x87_use::none>(err, [&] { return tv::digamma(x); });
}

TV_EXPORT double TV_CDECL x_besj0(double x, int *err) {
  return tv::errno_to_err(err, [&] { return tv::besj0(x); });
}

TV_EXPORT double TV_CDECL x_besj1(double x, int *err) {
  return tv::errno_to_err(err, [&] { return tv::besj1(x); });
}

TV_EXPORT double TV_CDECL x_besy0(double x, int *err) {
  return tv::errno_to_err(err, [&] { return tv::besy0(x); });
}

TV_EXPORT double TV_CDECL x_besy1(double x, int *err) {
  return tv::errno_to_err(err, [&] { return tv::besy1(x); });
}

TV_EXPORT double TV_CDECL x_besjnu(double nu, double x, int *err) {
  return tv::errno_to_err(err, [&] { return tv::besjnu(nu, x); });
}

TV_EXPORT double TV_CDECL x_besynu(double nu, double x, int *err) {
  return tv::errno_to_err(err, [&] { return tv::besynu(nu, x); });
}

TV_EXPORT double TV_CDECL x_besi0(double x, int *err) {
  return tv::errno_to_err<tv::x87_use::none>(err, [&] { return tv::besi0(x); });
}

TV_EXPORT double TV_CDECL x_besi0e(double x, int *err) {
  return tv::errno_to_err(err, [&] { return tv::besi0e(x); });
}

TV_EXPORT double TV_CDECL x_besi1(double x, int *err) {
  return tv::errno_to_err<tv::x87_use::none>(err, [&] { return tv::besi1(x); });
}

TV_EXPORT double TV_CDECL x_besi1e(double x, int *err) {
  return tv::errno_to_err(err, [&] { return tv::besi1e(x); });
}

TV_EXPORT double TV_CDECL x_besk0(double x, int *err) {
  return tv::errno_to_err<tv::x87_use::none>(err, [&] { return tv::besk0(x); });
}

TV_EXPORT double TV_CDECL x_besk0e(double x, int *err) {
  return tv::errno_to_err(err, [&] { return tv::besk0e(x); });
}

TV_EXPORT double TV_CDECL x_besk1(double x, int *err) {
  return tv::errno_to_err<tv::x87_use::none>(err, [&] { return tv::besk1(x); });
}

TV_EXPORT double TV_CDECL x_besk1e(double x, int *err) {
  return tv::errno_to_err(err, [&] { return tv::besk1e(x); });
}

TV_EXPORT double TV_CDECL x_besinu(double nu, double x, int *err) {
  return tv::errno_to_err(err, [&] { return tv::besinu(nu, x); });
}

TV_EXPORT double TV_CDECL x_besknu(double nu, double x, int *err) {
  return tv::errno_to_err(err, [&] { return tv::besknu(nu, x); });
}

TV_EXPORT double TV_CDECL x_celli1(double k, int *err) {
  return tv::errno_to_err<tv::x87_use::none>(err, [&] { return tv::celli1(k); });
}

TV_EXPORT double TV_CDECL x_celli2(double k, int *err) {
  return tv::errno_to_err<tv::x87_use::none>(err, [&] { return tv::celli2(k); });
}

TV_EXPORT double TV_CDECL x_celli3(double n, double k, int *err) {
  return tv::errno_to_err<tv::x87_use::none>(err, [&] { return tv::celli3(n, k); });
}

}  // extern "C"
