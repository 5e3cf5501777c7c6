// The library's own complex elementary functions, which C99 lacks, under the library's errno
// policy: a NaN part in gives NaN out with errno untouched, an infinite part gives ERANGE, the one
// pole of log(1 + z) gives EDOM. None clears errno. The _sub forms write the same result to *res.
#ifndef TARVEX_ELEMENTARY_COMPLEX_FUNCTIONS_H
#define TARVEX_ELEMENTARY_COMPLEX_FUNCTIONS_H

#include "tarvex.h"

namespace tv {

// The principal cube root.
dcomplex ccbrt(dcomplex z);
// exp(z) - 1 and log(1 + z) without cancellation near 0; the cotangent.
dcomplex cexpm1(dcomplex z);
dcomplex clog1p(dcomplex z);
dcomplex ccot(dcomplex z);

void ccbrt_sub(dcomplex z, dcomplex *res);
void cexpm1_sub(dcomplex z, dcomplex *res);
void clog1p_sub(dcomplex z, dcomplex *res);
void ccot_sub(dcomplex z, dcomplex *res);

}  // namespace tv

#endif
