/* A program of its own, built outside the Tarvex tree against an installed Tarvex: CMake finds it
 * with find_package(Tarvex) (CMakeLists.txt beside this file), pkg-config with
 *   cc consumer.c $(pkg-config --cflags --libs tarvex)
 * It solves a small system, evaluates a Bessel function, asks the VBA layer for a machine constant
 * and makes one call with a bad argument, whose report appears on the standard error stream. */
#include <stdio.h>

#include "tarvex.h"
#include "tarvex_vba.h"

int main(void) {
  double a[4] = {2, 1, 1, 3}, b[2] = {3, 5};
  int ipiv[2], info, err;
  int32_t four = 4;
  printf("Tarvex %s\n", TARVEX_VERSION_STRING);
  _dgesv(2, 1, 2, a, ipiv, 2, b, &info);
  printf("solution: %g %g (info %d)\n", b[0], b[1], info);
  printf("J0(1) = %.12g (err %d)\n", x_besj0(1.0, &err), err);
  printf("2^-52 through the VBA layer: %g\n", TvD1mach(&four));
  fflush(stdout);
  /* A leading dimension smaller than the order: the third argument of _dgesv. */
  _dgesv(2, 1, 1, a, ipiv, 2, b, &info);
  printf("bad leading dimension: info %d\n", info);
  return 0;
}
