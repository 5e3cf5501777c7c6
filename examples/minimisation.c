/* A C caller of Tarvex's n-variable minimiser (UNCMIN's OPTIF0): the minimum of Rosenbrock's
 * banana function from (-1.2, 1), once with a callback and once in reverse communication, where the
 * caller evaluates the function between calls; both ask for the same points and end alike. */
#include <stdio.h>

#include "tarvex.h"

static int evaluations;

static double banana(const double *x) {
  const double a = x[1] - x[0] * x[0], b = 1 - x[0];
  ++evaluations;
  return 100 * a * a + b * b;
}

static void banana_callback(int n, const double *x, double *f) {
  (void)n;
  *f = banana(x);
}

int main(void) {
  /* n(n+11) doubles of workspace for the callback form, n(n+10) for the reverse form. */
  double x[2] = {-1.2, 1}, xpls[2], fpls, wa[26];
  int info;
  evaluations = 0;
  _optif0(2, x, banana_callback, xpls, &fpls, wa, 26, &info);
  printf("Rosenbrock: x = (%.6f, %.6f), f = %.3g (info %d, %s, %d values, callback)\n", xpls[0],
         xpls[1], fpls, info, wa[0] == 1.0 ? "small gradient" : "small step", evaluations);

  double xx[2], fx = 0;
  int irev = 0;
  x[0] = -1.2;
  x[1] = 1;
  evaluations = 0;
  do {
    _optif0_r(2, x, xpls, &fpls, wa, 24, &info, xx, fx, &irev);
    if (irev != 0) fx = banana(xx);
  } while (irev != 0);
  printf("Rosenbrock: x = (%.6f, %.6f), f = %.3g (info %d, %d values, reverse communication)\n",
         xpls[0], xpls[1], fpls, info, evaluations);
  return 0;
}
