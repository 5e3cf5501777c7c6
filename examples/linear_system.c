/* A C caller of Tarvex: solves a linear system, estimates its condition number, fits a line by least
 * squares with the covariance of its coefficients, and makes one call with a bad argument, whose
 * report appears on the standard error stream. */
#include <stdio.h>

#include "tarvex.h"

int main(void) {
  /* A = [4 1 0; 1 4 1; 0 1 4], b = A (1, 2, 3). */
  double a[9] = {4, 1, 0, 1, 4, 1, 0, 1, 4};
  double b[3] = {6, 12, 14};
  int ipiv[3], iwork[3], info;
  double work[12], rcond;
  double anorm = _dlange('1', 3, 3, 3, a, work);
  _dgesv(3, 1, 3, a, ipiv, 3, b, &info);
  printf("solution of A x = b: %g %g %g (info %d)\n", b[0], b[1], b[2], info);
  _dgecon('1', 3, 3, a, anorm, &rcond, work, iwork, &info);
  printf("one-norm condition number: %.6g\n", 1.0 / rcond);

  /* Fit y = c0 + c1 t to (0, 1.1), (1, 1.9), (2, 3.2), (3, 3.9). */
  double design[8] = {1, 1, 1, 1, 0, 1, 2, 3};
  double y[4] = {1.1, 1.9, 3.2, 3.9};
  double lwork[64], var[2];
  _dgels('N', 4, 2, 1, 4, design, 4, y, lwork, 64, &info);
  printf("least-squares line: y = %.6g + %.6g t (info %d)\n", y[0], y[1], info);
  _dgecov(0, 2, 4, design, var, &info);
  printf("diagonal of (A^T A)^-1: %.6g %.6g\n", var[0], var[1]);

  /* A leading dimension smaller than the order: the third argument of _dgesv is invalid. */
  fflush(stdout);
  _dgesv(3, 1, 2, a, ipiv, 3, b, &info);
  printf("bad leading dimension: info %d\n", info);
  return 0;
}
