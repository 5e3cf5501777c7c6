/* A C caller of Tarvex's functions, polynomial zeros and interpolation: a few careful elementary
 * functions with their errno code, a complex function, the zeros of a cubic with their error radii,
 * and a spline through tabulated values, evaluated and integrated. */
#include <math.h>
#include <stdio.h>

#include "tarvex.h"

int main(void) {
  int err;
  double v = x_powm1(1.0000001, 2.5, &err);
  printf("powm1(1.0000001, 2.5) = %.17g (err %d)\n", v, err);
  v = x_sin_pi(2147483649.5, &err);
  printf("sin(pi * 2147483649.5) = %g (err %d)\n", v, err);
  v = x_factorial(171, &err);
  printf("171! = %g (err %d: beyond the doubles)\n", v, err);
  dcomplex z = {1e-9, 1e-9};
  dcomplex e = x_cexpm1(z, &err);
  printf("exp(z) - 1 at z = 1e-9 (1 + i): %.17g %+.17g i (err %d)\n", e.re, e.im, err);

  /* z^3 - 6 z^2 + 11 z - 6 = (z - 1)(z - 2)(z - 3) */
  double a[4] = {1, -6, 11, -6}, zr[3], zi[3], s[3], work[8 * 3 + 6];
  int iter, info;
  _rpzero2(3, a, zr, zi, 0, 100, &iter, s, work, &info);
  printf("zeros of z^3 - 6z^2 + 11z - 6 (info %d, %d sweeps):\n", info, iter);
  for (int k = 0; k < 3; ++k) printf("  %.15g %+.3g i, radius %.3g\n", zr[k], zi[k], s[k]);

  /* The not-a-knot spline through sin at 0, 0.5, ..., 3, evaluated at 1 and integrated over [0, pi]. */
  double x[7], f[7], d[7], wk[14];
  for (int i = 0; i < 7; ++i) {
    x[i] = 0.5 * i;
    f[i] = sin(x[i]);
  }
  _pchse(7, x, f, d, 1, wk, 14, &info);
  double xe[1] = {1.0}, fe[1];
  _pchfe(7, x, f, d, 1, 1, 1, xe, fe, &info);
  printf("spline through sin: s(1) = %.6f (sin 1 = %.6f)\n", fe[0], sin(1.0));
  v = _pchia(7, x, f, d, 1, 1, 0.0, 3.141592653589793, &info);
  printf("integral over [0, pi] = %.6f (exact 2; info %d: pi lies beyond the last point)\n", v, info);
  return 0;
}
