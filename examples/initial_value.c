/* A C caller of Tarvex's initial value problem solver: the harmonic oscillator y'' = -y, written as
 * y0' = y1, y1' = -y0 with y(0) = (0, 1), integrated to a table of output points with a callback;
 * then one step at a time with the dense output evaluated inside each step; then the same table
 * in reverse communication; and a stiff equation, which the solver gives up on with its code. */
#include <math.h>
#include <stdio.h>

#include "tarvex.h"

static int evaluations;

static void TV_CDECL oscillator(int n, double t, const double *y, double *yp) {
  (void)n;
  (void)t;
  ++evaluations;
  yp[0] = y[1];
  yp[1] = -y[0];
}

static void TV_CDECL stiff(int n, double t, const double *y, double *yp) {
  (void)n;
  ++evaluations;
  yp[0] = -1e6 * (y[0] - cos(t));
}

int main(void) {
  enum { n = 2 };
  double work[11 * n + 20];
  int iwork[20];
  double rtol = 1e-9, atol = 1e-9;

  /* A table at t = 1, 2, ..., 5: each call continues with the code the last one returned. */
  double t = 0, y[n] = {0, 1};
  int info = 0;
  evaluations = 0;
  printf("    t        y0 = sin t              error\n");
  for (int k = 1; k <= 5; ++k) {
    _derkf(n, oscillator, &t, y, k, &rtol, &atol, 0, 0, work, 11 * n + 20, iwork, 20, &info);
    printf("%5.1f  %22.17f  %10.2e  (info %d)\n", t, y[0], y[0] - sin(t), info);
  }
  printf("%d derivative values\n", evaluations);

  /* Mode 2: one step per call; between calls, the solution anywhere inside the step just taken. */
  t = 0;
  y[0] = 0;
  y[1] = 1;
  info = 0;
  int steps = 0;
  double worst = 0;
  do {
    _derkf(n, oscillator, &t, y, 3.14159265358979, &rtol, &atol, 0, 2, work, 11 * n + 20, iwork,
           20, &info);
    ++steps;
    const double t0 = work[19], t1 = work[15]; /* the step ran from t0 to t1 */
    for (int j = 1; j < 4; ++j) {
      const double tj = t0 + (t1 - t0) * j / 4;
      double yj[n];
      _derkf_int(n, tj, yj, work);
      if (fabs(yj[0] - sin(tj)) > worst) worst = fabs(yj[0] - sin(tj));
    }
  } while (info == 2);
  printf("to pi in %d steps (info %d): y0 = %.3e; dense output within %.1e of sin t\n", steps,
         info, y[0], worst);

  /* The table again in reverse communication: the caller evaluates y' between calls. */
  double tt, yy[n], yp[n];
  int irev;
  t = 0;
  y[0] = 0;
  y[1] = 1;
  info = 0;
  evaluations = 0;
  for (int k = 1; k <= 5; ++k) {
    irev = 0;
    do {
      _derkf_r(n, &t, y, k, &rtol, &atol, 0, 0, work, 9 * n + 20, iwork, 20, &info, &tt, yy, yp,
               &irev);
      if (irev != 0) oscillator(n, tt, yy, yp);
    } while (irev != 0);
  }
  printf("reverse communication: t = %g, y0 = %.17f (info %d, %d values)\n", t, y[0], info,
         evaluations);

  /* y' = -1e6 (y - cos t) is stiff: after 10000 steps the solver stops with 14 (reported on the
   * standard error stream) instead of creeping on. */
  double ys = 0;
  t = 0;
  info = 0;
  evaluations = 0;
  fflush(stdout);
  _derkf(1, stiff, &t, &ys, 10, &rtol, &atol, 0, 0, work, 9 + 20, iwork, 20, &info);
  fflush(stderr);
  printf("stiff: info %d at t = %.4f after %d values\n", info, t, evaluations);
  return 0;
}
