/* A C caller of Tarvex's one-variable solvers: the zero of cos x - x and the minimum of
 * (x - 2)^2 + 1, each found once with a callback and once in reverse communication, where the
 * caller evaluates the function between calls. Both ways ask for the same points. */
#include <math.h>
#include <stdio.h>

#include "tarvex.h"

static int evaluations;

static double dottie(double x) {
  ++evaluations;
  return cos(x) - x;
}

static double bowl(double x) {
  ++evaluations;
  return (x - 2) * (x - 2) + 1;
}

int main(void) {
  /* A zero between 0 and 1, first guess 0.5, relative tolerance 1e-12. */
  double b = 0, c = 1;
  int info;
  evaluations = 0;
  _dfzero(dottie, &b, &c, 0.5, 1e-12, 0, &info);
  printf("cos x = x: x = %.17g (info %d, %d values, callback)\n", b, info, evaluations);

  double xx, yy = 0;
  int irev = 0;
  b = 0;
  c = 1;
  evaluations = 0;
  do {
    _dfzero_r(&b, &c, 0.5, 1e-12, 0, &info, &xx, yy, &irev);
    if (irev != 0) yy = dottie(xx);
  } while (irev != 0);
  printf("cos x = x: x = %.17g (info %d, %d values, reverse communication)\n", b, info,
         evaluations);

  /* (x - 2)^2 + 1 has no zero: info 3, also reported on the standard error stream. */
  fflush(stdout);
  b = -1;
  c = 2;
  evaluations = 0;
  _dfzero(bowl, &b, &c, 0.5, 0, 0, &info);
  fflush(stderr);
  printf("(x - 2)^2 + 1 = 0 on [-1, 2]: info %d after %d values\n", info, evaluations);

  /* The minimum of (x - 2)^2 + 1 on [0, 5]; the first point is the golden-section point. */
  evaluations = 0;
  double x = _dfmin(0, 5, bowl, 1e-8);
  printf("min of (x - 2)^2 + 1: x = %.10f (%d values, callback)\n", x, evaluations);

  double fx = 0;
  irev = 0;
  evaluations = 0;
  do {
    _dfmin_r(0, 5, 1e-8, &xx, fx, &irev);
    if (irev != 0) {
      if (evaluations == 0) printf("first point asked for: %.17g\n", xx);
      fx = bowl(xx);
    }
  } while (irev != 0);
  printf("min of (x - 2)^2 + 1: x = %.10f (%d values, reverse communication)\n", xx, evaluations);
  return 0;
}
