// The C entry point of the polynomial zeros. Its argument list is RPZERO2's, so its codes need no
// renumbering.
#include "polynomial_zeros.h"
#include "report.h"
#include "tarvex.h"

extern "C" TV_EXPORT void TV_CDECL _rpzero2(int n, double *a, double *zr, double *zi, int iflg,
                                            int maxiter, int *iter, double *s, double *work,
                                            int *info) {
  tv::rpzero2(&n, a, zr, zi, &iflg, &maxiter, iter, s, work, info);
  tv::report_if_nonzero("rpzero2", *info);
}
