/* A C caller of Tarvex's hybrid method: the intersection of a circle and a line, and Rosenbrock's
 * system, each solved once with a callback and once in reverse communication, where the caller
 * evaluates the functions between calls. Both ways ask for the same points. */
#include <math.h>
#include <stdio.h>

#include "tarvex.h"

static int evaluations;

/* x^2 + y^2 = 4 and x = y: the zero (sqrt 2, sqrt 2) from (1, 0.5). */
static void circle_line(int n, const double *x, double *f) {
  (void)n;
  ++evaluations;
  f[0] = x[0] * x[0] + x[1] * x[1] - 4;
  f[1] = x[0] - x[1];
}

/* 10(y - x^2) = 0 and 1 - x = 0: the zero (1, 1) from (-1.2, 1). */
static void rosenbrock(int n, const double *x, double *f) {
  (void)n;
  ++evaluations;
  f[0] = 10 * (x[1] - x[0] * x[0]);
  f[1] = 1 - x[0];
}

static void (*current)(int, const double *, double *);

static void TV_CDECL callback(int n, const double *x, double *fvec, int *iflag) {
  (void)iflag;
  current(n, x, fvec);
}

/* No real zero: x^2 + 1 = 0 and y = 0. */
static void no_zero(int n, const double *x, double *f) {
  (void)n;
  ++evaluations;
  f[0] = x[0] * x[0] + 1;
  f[1] = x[1];
}

static void solve(const char *name, void (*f)(int, const double *, double *), double x0,
                  double y0) {
  enum { n = 2 };
  double x[n] = {x0, y0}, fvec[n], wa[n * (3 * n + 17) / 2];
  int info;
  current = f;
  evaluations = 0;
  _hybrd1(callback, n, x, fvec, 1e-10, wa, n * (3 * n + 17) / 2, &info);
  printf("%s: x = (%.15g, %.15g) (info %d, %d values, callback)\n", name, x[0], x[1], info,
         evaluations);

  double xr[n] = {x0, y0}, fr[n], war[n * (3 * n + 13) / 2], xx[n], yy[n];
  int irev = 0;
  evaluations = 0;
  do {
    _hybrd1_r(n, xr, fr, 1e-10, war, n * (3 * n + 13) / 2, &info, xx, yy, &irev);
    if (irev != 0) f(n, xx, yy);
  } while (irev != 0);
  printf("%s: x = (%.15g, %.15g) (info %d, %d values, reverse communication)\n", name, xr[0],
         xr[1], info, evaluations);
}

int main(void) {
  solve("circle and line", circle_line, 1, 0.5);
  solve("Rosenbrock", rosenbrock, -1.2, 1);

  /* No real zero: the method stalls (info 4), also reported on the standard error stream. */
  enum { n = 2 };
  double x[n] = {3, 1}, fvec[n], wa[n * (3 * n + 17) / 2];
  int info;
  current = no_zero;
  evaluations = 0;
  fflush(stdout);
  _hybrd1(callback, n, x, fvec, 1e-10, wa, n * (3 * n + 17) / 2, &info);
  fflush(stderr);
  printf("x^2 + 1 = 0, y = 0: info %d after %d values, |F| = %.3g\n", info, evaluations,
         hypot(fvec[0], fvec[1]));
  return 0;
}
