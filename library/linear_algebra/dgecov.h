#ifndef TARVEX_LINEAR_ALGEBRA_DGECOV_H
#define TARVEX_LINEAR_ALGEBRA_DGECOV_H

namespace tv {

// The covariance matrix C = (R^T R)^-1 of a least-squares fit, or part of it, from the fit's upper
// triangular factor R, in the LAPACK manner (every argument by address):
//   job = -1: C's upper triangle replaces a's upper triangle; ci is not used;
//   job =  0: diag(C) into ci[0..n); a is overwritten by R^-1;
//   job =  k: column k of C into ci[0..n); a is unchanged.
// info: -1 job out of [-1, n], -2 n < 0, -4 lda < max(1, n); positive: R has a zero diagonal
// element (jobs -1 and 0; job k does not detect it).
void dgecov(const int *job, const int *n, double *a, const int *lda, double *ci, int *info);

}  // namespace tv

#endif
