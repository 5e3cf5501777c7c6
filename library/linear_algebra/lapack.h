// The LAPACK and BLAS routines the library calls, in their standard calling form: every argument by
// address, and (as gfortran and the common Fortran run times pass them) the length of each character
// argument appended after the last argument. Our character arguments are always one character long.
#ifndef TARVEX_LINEAR_ALGEBRA_LAPACK_H
#define TARVEX_LINEAR_ALGEBRA_LAPACK_H

#include <cstddef>

extern "C" {

using fortran_strlen = std::size_t;

double dlange_(const char *norm, const int *m, const int *n, const double *a, const int *lda,
               double *work, fortran_strlen);
double dlansy_(const char *norm, const char *uplo, const int *n, const double *a, const int *lda,
               double *work, fortran_strlen, fortran_strlen);
void dgesv_(const int *n, const int *nrhs, double *a, const int *lda, int *ipiv, double *b,
            const int *ldb, int *info);
void dgecon_(const char *norm, const int *n, const double *a, const int *lda, const double *anorm,
             double *rcond, double *work, int *iwork, int *info, fortran_strlen);
void dposv_(const char *uplo, const int *n, const int *nrhs, double *a, const int *lda, double *b,
            const int *ldb, int *info, fortran_strlen);
void dpocon_(const char *uplo, const int *n, const double *a, const int *lda, const double *anorm,
             double *rcond, double *work, int *iwork, int *info, fortran_strlen);
void dsyev_(const char *jobz, const char *uplo, const int *n, double *a, const int *lda, double *w,
            double *work, const int *lwork, int *info, fortran_strlen, fortran_strlen);
void dgels_(const char *trans, const int *m, const int *n, const int *nrhs, double *a,
            const int *lda, double *b, const int *ldb, double *work, const int *lwork, int *info,
            fortran_strlen);
void dpotri_(const char *uplo, const int *n, double *a, const int *lda, int *info, fortran_strlen);
void dtrtri_(const char *uplo, const char *diag, const int *n, double *a, const int *lda,
             int *info, fortran_strlen, fortran_strlen);
double ddot_(const int *n, const double *x, const int *incx, const double *y, const int *incy);
double dnrm2_(const int *n, const double *x, const int *incx);
void dtrsv_(const char *uplo, const char *trans, const char *diag, const int *n, const double *a,
            const int *lda, double *x, const int *incx, fortran_strlen, fortran_strlen,
            fortran_strlen);

// Machine parameters and the case-blind letter comparison. lsame_ returns a Fortran LOGICAL, whose
// value for true depends on the run time (1 for gfortran, -1 for some others): test it against 0.
double dlamch_(const char *cmach, fortran_strlen);
float slamch_(const char *cmach, fortran_strlen);
int lsame_(const char *ca, const char *cb, fortran_strlen, fortran_strlen);

}  // extern "C"

#endif
