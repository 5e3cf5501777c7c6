/* A C program that calls the core library through the public headers and links against its import
 * library (lib/). On 32-bit Windows the Tv entry points are stdcall: the program asks for their
 * decorated names, which the import library binds to the plain exports. Exit status 0 when the
 * answers are right. */
#include <math.h>
#include <stdio.h>

#include "tarvex.h"
#include "tarvex_vba.h"

int main(void) {
  int failures = 0;
  double x = 2.0;
  int32_t info = 99;
  /* J0(2) (Abramowitz and Stegun, table 9.1). */
  double j0 = TvBesj0(&x, &info);
  if (fabs(j0 - 0.2238907791412357) > 1e-15 || info != 0) {
    printf("TvBesj0(2) = %.17g, Info %d\n", j0, (int)info);
    ++failures;
  }
  dcomplex z1 = {1.5, -2.0}, z2 = {0.25, 4.0};
  dcomplex s = TvCadd(&z1, &z2);
  if (s.re != 1.75 || s.im != 2.0) {
    printf("TvCadd = (%g, %g)\n", s.re, s.im);
    ++failures;
  }
  double a[4] = {2, 1, 1, 3}, b[2] = {3, 5};
  int ipiv[2], cinfo = 99;
  _dgesv(2, 1, 2, a, ipiv, 2, b, &cinfo);
  if (cinfo != 0 || fabs(b[0] - 0.8) > 1e-15 || fabs(b[1] - 1.4) > 1e-15) {
    printf("_dgesv: (%g, %g), info %d\n", b[0], b[1], cinfo);
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}
