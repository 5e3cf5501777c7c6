// The special-function routines behind the x_ and Tv entry points. Each takes doubles by value,
// returns a double and reports only through errno (EDOM for a domain error, ERANGE for a pole, an
// overflow, a subnormal result and the infinite-argument cases each routine lists); none clears errno.
//
// The front ends over Boost.Math share one rule order: a NaN argument gives NaN and leaves errno
// alone; then the routine's own rules for infinities, poles and domain errors; then Boost's value,
// followed by the narrowing test (ERANGE for an infinite or subnormal value, nothing for zero).
#ifndef TARVEX_FRAME_SPECIAL_FUNCTIONS_H
#define TARVEX_FRAME_SPECIAL_FUNCTIONS_H

namespace tv {

// Exponential and logarithmic integrals, digamma, complete elliptic integrals.
double li(double x);
double ei(double x);
double e1(double x);
double digamma(double x);
double celli1(double k);
double celli2(double k);
double celli3(double n, double k);

// Bessel functions of orders 0 and 1 and of real order nu.
double besj0(double x);
double besj1(double x);
double besjnu(double nu, double x);
double besy0(double x);
double besy1(double x);
double besynu(double nu, double x);
double besi0(double x);
double besi1(double x);
double besinu(double nu, double x);
double besk0(double x);
double besk1(double x);
double besknu(double nu, double x);

// c[0]/2 + c[1] T1(x) + ... + c[n-1] T(n-1)(x).
double chebs(const double *c, int n, double x);

// exp(-|x|) I0(x), exp(-|x|) I1(x), exp(x) K0(x), exp(x) K1(x).
double besi0e(double x);
double besi1e(double x);
double besk0e(double x);
double besk1e(double x);

}  // namespace tv

#endif
