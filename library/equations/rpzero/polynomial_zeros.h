// Zeros of a polynomial with error bounds, in the manner of SLATEC's CPZERO: every argument by
// address, arrays 1-based in the comments (A(1) is the leading coefficient), complex values as the
// library's dcomplex record. Double precision throughout.
#ifndef TARVEX_EQUATIONS_RPZERO_POLYNOMIAL_ZEROS_H
#define TARVEX_EQUATIONS_RPZERO_POLYNOMIAL_ZEROS_H

#include "tarvex.h"

namespace tv {

// Synthetic division of A(1..N+1) by (z - Z): C(I+1) receives the I-th Taylor coefficient at Z for
// I = 0..M (C(1) = p(Z); M > N counts as N). When the lowest bit of *kbd is set, B(I) receives a
// bound for the rounding error in the real and the imaginary part of C(I). N < 0 does nothing.
void cpevl(const int *n, const int *m, const dcomplex *a, const dcomplex *z, dcomplex *c,
           dcomplex *b, const int *kbd);

// All zeros R(1..IN) of the polynomial A(1..IN+1) of degree IN, with error radii S(1..IN).
// iflg 0: CPZERO finds its own starting values (and removes zeros at the origin first);
// otherwise R holds the caller's starting values. maxit: the most iteration sweeps; *iter: the
// sweeps made. T: 2(IN+1) complex values of scratch.
// info: 0 success; 1 no convergence within maxit sweeps (R holds the last estimates, S is not
// computed); -1 IN < 1, -2 A(1) = 0, -5 maxit < 1.
void cpzero(const int *in, const dcomplex *a, dcomplex *r, const int *iflg, const int *maxit,
            int *iter, double *s, dcomplex *t, int *info);

// The zeros zr + i zi of the real polynomial a[0] z^n + ... + a[n], with error radii s, through
// cpzero. work: 8n+6 doubles (the complex coefficients, cpzero's scratch, the complex zeros).
// iflg not 0: zr, zi hold starting values. info as cpzero's, with -1 n < 1, -2 a[0] = 0,
// -6 maxiter < 1.
void rpzero2(const int *n, const double *a, double *zr, double *zi, const int *iflg,
             const int *maxiter, int *iter, double *s, double *work, int *info);

}  // namespace tv

#endif
