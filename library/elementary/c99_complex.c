/* The C99 complex functions over dcomplex. A C99 double complex is laid out as an array of two
 * doubles, real part first, exactly as dcomplex: the record is copied in and out unchanged, so
 * infinities, NaNs and signed zeros pass as they are (building x + y*I would spoil them). */
#include "c99_complex.h"

#include <complex.h>
#include <string.h>

typedef char dcomplex_matches_c99[sizeof(dcomplex) == sizeof(double complex) ? 1 : -1];

static double complex to_c99(dcomplex z) {
  double complex w;
  memcpy(&w, &z, sizeof w);
  return w;
}

static dcomplex from_c99(double complex w) {
  dcomplex z;
  memcpy(&z, &w, sizeof z);
  return z;
}

double tv_cabs(dcomplex z) { return cabs(to_c99(z)); }
double tv_carg(dcomplex z) { return carg(to_c99(z)); }
dcomplex tv_cexp(dcomplex z) { return from_c99(cexp(to_c99(z))); }
dcomplex tv_clog(dcomplex z) { return from_c99(clog(to_c99(z))); }
dcomplex tv_cproj(dcomplex z) { return from_c99(cproj(to_c99(z))); }
dcomplex tv_cpow(dcomplex z, dcomplex w) { return from_c99(cpow(to_c99(z), to_c99(w))); }

/* The pass-through entry points: the C99 function of the same name, nothing added. */
#define TV_PASS_THROUGH(name)                                     \
  TV_EXPORT void TV_CDECL _##name##_sub(dcomplex z, dcomplex *res) { \
    *res = from_c99(name(to_c99(z)));                               \
  }

TV_PASS_THROUGH(csqrt)
TV_PASS_THROUGH(cexp)
TV_PASS_THROUGH(clog)
TV_PASS_THROUGH(ccos)
TV_PASS_THROUGH(csin)
TV_PASS_THROUGH(ctan)
TV_PASS_THROUGH(cacos)
TV_PASS_THROUGH(casin)
TV_PASS_THROUGH(catan)
TV_PASS_THROUGH(ccosh)
TV_PASS_THROUGH(csinh)
TV_PASS_THROUGH(ctanh)
TV_PASS_THROUGH(cacosh)
TV_PASS_THROUGH(casinh)
TV_PASS_THROUGH(catanh)
