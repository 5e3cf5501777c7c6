/* A C caller of Tarvex's nonlinear least squares: the model y = a·exp(b·t) + c fitted to eight
 * measurements, once with a callback and once in reverse communication, where the caller evaluates
 * the residuals between calls. Both ways ask for the same points and end at the same fit. */
#include <math.h>
#include <stdio.h>

#include "tarvex.h"

#define M 8
#define N 3

static const double t[M] = {0.0, 0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 6.0};
static const double y[M] = {5.02, 3.98, 3.25, 2.78, 2.41, 1.95, 1.74, 1.56};
static int evaluations;

static void residuals(int m, int n, const double *x, double *f, int *iflag) {
  (void)n;
  (void)iflag;
  ++evaluations;
  for (int i = 0; i < m; ++i) f[i] = x[0] * exp(x[1] * t[i]) + x[2] - y[i];
}

static double norm(const double *f) {
  double s = 0;
  for (int i = 0; i < M; ++i) s += f[i] * f[i];
  return sqrt(s);
}

int main(void) {
  double x[N] = {1.0, -1.0, 0.0}, fvec[M];
  double wa[(M + 6) * N + 2 * M];
  int iwa[N], info;
  evaluations = 0;
  _lmdif1(residuals, M, N, x, fvec, 1e-10, wa, (M + 6) * N + 2 * M, iwa, &info);
  printf("callback:              a = %.6f, b = %.6f, c = %.6f, |f| = %.6f (info %d, kind %d, %d values)\n",
         x[0], x[1], x[2], norm(fvec), info, (int)wa[0], evaluations);

  double xx[N], yy[M];
  int irev = 0;
  x[0] = 1.0;
  x[1] = -1.0;
  x[2] = 0.0;
  evaluations = 0;
  do {
    _lmdif1_r(M, N, x, fvec, 1e-10, wa, M + N * (M + 5), iwa, &info, xx, yy, &irev);
    if (irev != 0) residuals(M, N, xx, yy, NULL);
  } while (irev != 0);
  printf("reverse communication: a = %.6f, b = %.6f, c = %.6f, |f| = %.6f (info %d, kind %d, %d values)\n",
         x[0], x[1], x[2], norm(fvec), info, (int)wa[0], evaluations);

  /* A negative tolerance is refused and reported on the standard error stream. */
  fflush(stdout);
  _lmdif1(residuals, M, N, x, fvec, -1.0, wa, (M + 6) * N + 2 * M, iwa, &info);
  fflush(stderr);
  printf("tol = -1: info %d\n", info);
  return 0;
}
