/* The C99 complex functions of the platform's math library, over our dcomplex record. C++ has no
 * C99 complex type, so they are called from C, here and in c99_complex.c; the pass-through entry
 * points _csqrt_sub ... _catanh_sub are defined there too. */
#ifndef TARVEX_ELEMENTARY_C99_COMPLEX_H
#define TARVEX_ELEMENTARY_C99_COMPLEX_H

#include "tarvex.h"

#ifdef __cplusplus
extern "C" {
#endif

double tv_cabs(dcomplex z);
double tv_carg(dcomplex z);
dcomplex tv_cexp(dcomplex z);
dcomplex tv_clog(dcomplex z);
dcomplex tv_cproj(dcomplex z);
dcomplex tv_cpow(dcomplex z, dcomplex w);

#ifdef __cplusplus
}
#endif

#endif
