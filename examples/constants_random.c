/* A C caller of Tarvex: machine constants, a few entries of the constant table, an IEEE special
 * value, LAPACK's machine parameters, and random numbers from the library's MT19937 stream. */
#include <stdio.h>

#include "tarvex.h"

int main(void) {
  int err;
  printf("d1mach: smallest normal %.17g, largest %.17g\n", _d1mach(1), _d1mach(2));
  printf("d1mach: 2^-53 = %.17g, 2^-52 = %.17g\n", _d1mach(3), _d1mach(4));
  printf("i1mach: largest exponents %d (single) and %d (double); dlamch('L') = %g\n", _i1mach(13),
         _i1mach(16), _dlamch('L'));
  printf("pi = %.17g, sqrt(pi) = %.17g, Euler's gamma = %.17g\n", _dconst(13), _dconst(17),
         _dconst(23));
  double nan = x_d1num(4, &err);
  printf("special value 4: %s NaN (err %d)\n", nan != nan ? "a" : "not a", err);
  double none = x_dconst(35, &err);
  printf("constant 35: %g (err %d)\n", none, err);
  printf("lsame('q', 'Q') = %d\n", _lsame('q', 'Q'));

  /* One draw a statement: the order in which a call's arguments are evaluated is unspecified. */
  unsigned int w[3];
  for (int k = 0; k < 3; ++k) w[k] = _genrand_int32();
  printf("first words of the never-seeded stream: %u %u %u\n", w[0], w[1], w[2]);
  _init_genrand(20261214u);
  int i1 = _genrand_int31();
  int i2 = _genrand_int31();
  printf("seed 20261214, 31-bit words: %d %d\n", i1, i2);
  double u1 = _genrand_res53();
  double u2 = _genrand_res53();
  printf("then doubles in [0, 1): %.17g %.17g\n", u1, u2);
  return 0;
}
