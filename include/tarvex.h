/* Tarvex: the C, special-function and complex interfaces of the core library.
 *
 * Matrices are column-major; each leading dimension (an int) comes just before its array. Input
 * scalars are passed by value, in/out scalars and arrays by pointer, option letters as one char by
 * value. `info` is 0 on success, -k when argument k of the entry point is invalid, and positive for
 * the routine's own failure and warning codes. Every non-zero final info is also written as one line
 * on the standard error stream by the error-message library. */
#ifndef TARVEX_H
#define TARVEX_H

#include "callconv.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The complex record: real part, then imaginary part, 16 bytes, no padding. */
typedef struct dcomplex {
  double re;
  double im;
} dcomplex;

/* ---- Error report ------------------------------------------------------------------------- */

/* Hands (name, info) to the error-message libraries; does nothing when info is 0. */
TV_EXPORT void TV_CDECL diagout(const char *name, int info);
/* As diagout, followed by the caller's own printf-style message. */
TV_EXPORT void TV_CDECL diagoutex(int info, const char *name, const char *fmt, ...);

/* ---- LAPACK drivers ----------------------------------------------------------------------- */

/* Norms: norm is 'M' (largest absolute value), '1' or 'O', 'I', 'F' or 'E'; work holds m doubles
 * (_dlange) or n doubles (_dlansy) for the infinity and one norms. Any other letter gives NaN. */
TV_EXPORT double TV_CDECL _dlange(char norm, int m, int n, int lda, double *a, double *work);
TV_EXPORT double TV_CDECL _dlansy(char norm, char uplo, int n, int lda, double *a, double *work);

TV_EXPORT void TV_CDECL _dgesv(int n, int nrhs, int lda, double *a, int *ipiv, int ldb, double *b,
                               int *info);
TV_EXPORT void TV_CDECL _dgecon(char norm, int n, int lda, double *a, double anorm, double *rcond,
                                double *work, int *iwork, int *info);
TV_EXPORT void TV_CDECL _dposv(char uplo, int n, int nrhs, int lda, double *a, int ldb, double *b,
                               int *info);
TV_EXPORT void TV_CDECL _dpocon(char uplo, int n, int lda, double *a, double anorm, double *rcond,
                                double *work, int *iwork, int *info);
TV_EXPORT void TV_CDECL _dsyev(char jobz, char uplo, int n, int lda, double *a, double *w,
                               double *work, int lwork, int *info);
TV_EXPORT void TV_CDECL _dgels(char trans, int m, int n, int nrhs, int lda, double *a, int ldb,
                               double *b, double *work, int lwork, int *info);
/* Covariance C = (R^T R)^-1 of a least-squares fit from its upper triangular factor R (in a):
 * job -1: C's upper triangle replaces a's; job 0: diag(C) into ci, a becomes R^-1;
 * job k (1..n): column k of C into ci. */
TV_EXPORT void TV_CDECL _dgecov(int job, int n, int lda, double *a, double *ci, int *info);

/* ---- Machine constants, IEEE special values and the constant table ---------------------------- */

/* ---- MT19937 random numbers ------------------------------------------------------------------- */

/* ---- Real elementary functions and classification --------------------------------------------- */

/* ---- Complex arithmetic ----------------------------------------------------------------------- */

/* ---- Complex elementary functions ------------------------------------------------------------- */

/* ---- Special functions ------------------------------------------------------------------------ */

/* ---- Solver callbacks, zero finder and Brent minimiser ---------------------------------------- */

/* ---- Zeros of real polynomials ---------------------------------------------------------------- */

/* ---- Real FFT --------------------------------------------------------------------------------- */

/* ---- Piecewise cubic Hermite interpolation ---------------------------------------------------- */

#ifdef __cplusplus
}
#endif

#endif
