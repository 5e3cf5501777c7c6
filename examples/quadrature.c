/* A C caller of Tarvex's quadrature: a finite integral with an endpoint singularity by the
 * adaptive QAG method, once with a callback and once in reverse communication (the same
 * evaluations), a half-line and the whole line by QAGI, and an integral that diverges, whose
 * failure is also reported on the standard error stream. */
#include <math.h>
#include <stdio.h>

#include "tarvex.h"

#define LIMIT 100

static int evaluations;

static double inv_sqrt(double x) {
  ++evaluations;
  return 1 / sqrt(x);
}

static double lorentz(double x) {
  ++evaluations;
  return 1 / (1 + x * x);
}

static double gauss(double x) {
  ++evaluations;
  return exp(-x * x);
}

static double reciprocal(double x) {
  ++evaluations;
  return 1 / x;
}

int main(void) {
  double work[4 * LIMIT], result, abserr;
  int iwork[LIMIT], neval, last, info;
  const double pi = 3.14159265358979323846;

  /* x^-1/2 on [0, 1] is 2; the 10/21-point pair, relative accuracy 1e-10. */
  evaluations = 0;
  _qag(inv_sqrt, 0, 1, 0, 1e-10, 2, LIMIT, &result, &abserr, &neval, &last, work, 4 * LIMIT,
       iwork, &info);
  printf("x^-1/2 on [0, 1]: %.15f, error estimate %.1e, true error %.1e (info %d, %d values, "
         "%d subintervals, callback)\n", result, abserr, fabs(result - 2), info, neval, last);

  double xx = 0, yy = 0;
  int irev = 0;
  evaluations = 0;
  do {
    _qag_r(0, 1, 0, 1e-10, 2, LIMIT, &result, &abserr, &neval, &last, work, 4 * LIMIT, iwork,
           &info, &xx, yy, &irev);
    if (irev != 0) yy = inv_sqrt(xx);
  } while (irev != 0);
  printf("x^-1/2 on [0, 1]: %.15f (info %d, %d values, reverse communication)\n", result, info,
         evaluations);

  /* 1/(1 + x^2) on (0, +inf) is pi/2; exp(-x^2) on the whole line is sqrt(pi). */
  _qagi(lorentz, 0, 1, 0, 1e-10, LIMIT, &result, &abserr, &neval, &last, work, 4 * LIMIT, iwork,
        &info);
  printf("1/(1 + x^2) on (0, inf): %.15f, pi/2 = %.15f (info %d, %d values)\n", result, pi / 2,
         info, neval);
  _qagi(gauss, 0, 2, 0, 1e-10, LIMIT, &result, &abserr, &neval, &last, work, 4 * LIMIT, iwork,
        &info);
  printf("exp(-x^2) on the line: %.15f, sqrt(pi) = %.15f (info %d, %d values)\n", result,
         sqrt(pi), info, neval);

  /* 1/x on (1, +inf) diverges: a non-zero info, reported on the standard error stream too. */
  fflush(stdout);
  _qagi(reciprocal, 1, 1, 0, 1e-10, LIMIT, &result, &abserr, &neval, &last, work, 4 * LIMIT,
        iwork, &info);
  fflush(stderr);
  printf("1/x on (1, inf): info %d after %d values\n", info, neval);
  return 0;
}
