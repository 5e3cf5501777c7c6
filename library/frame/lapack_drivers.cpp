// The C entry points of the LAPACK drivers: the arguments go to LAPACK in its order, each by
// address; LAPACK's argument positions in a negative info are renumbered to our own list, and every
// non-zero final info is reported.
#include "dgecov.h"
#include "lapack.h"
#include "report.h"
#include "tarvex.h"

#include <cmath>
#include <limits>

namespace {

using tv::finish_info;
using tv::info_renumbering;

// The letters dlange and dlansy know, in either case. For any other letter LAPACK leaves its result
// unset, so we answer NaN without calling it.
bool known_norm(char norm) {
  switch (norm) {
    case 'M': case 'm': case '1': case 'O': case 'o':
    case 'I': case 'i': case 'F': case 'f': case 'E': case 'e':
      return true;
    default:
      return false;
  }
}

// LAPACK's argument positions (left) against ours (right), where they differ.
const info_renumbering dgesv_positions[] = {{-4, -3}, {-7, -6}};
const info_renumbering dgecon_positions[] = {{-4, -3}};
const info_renumbering dposv_positions[] = {{-5, -4}, {-7, -6}};
const info_renumbering dpocon_positions[] = {{-4, -3}};
const info_renumbering dsyev_positions[] = {{-5, -4}};
const info_renumbering dgels_positions[] = {{-6, -5}, {-8, -7}};
const info_renumbering dgecov_positions[] = {{-4, -3}};

}  // namespace

extern "C" {

TV_EXPORT double TV_CDECL _dlange(char norm, int m, int n, int lda, double *a, double *work) {
  if (!known_norm(norm)) return std::numeric_limits<double>::quiet_NaN();
  return dlange_(&norm, &m, &n, a, &lda, work, 1);
}

TV_EXPORT double TV_CDECL _dlansy(char norm, char uplo, int n, int lda, double *a, double *work) {
  if (!known_norm(norm)) return std::numeric_limits<double>::quiet_NaN();
  return dlansy_(&norm, &uplo, &n, a, &lda, work, 1, 1);
}

TV_EXPORT void TV_CDECL _dgesv(int n, int nrhs, int lda, double *a, int *ipiv, int ldb, double *b,
                               int *info) {
  dgesv_(&n, &nrhs, a, &lda, ipiv, b, &ldb, info);
  finish_info("dgesv", info, dgesv_positions);
}

TV_EXPORT void TV_CDECL _dgecon(char norm, int n, int lda, double *a, double anorm, double *rcond,
                                double *work, int *iwork, int *info) {
  dgecon_(&norm, &n, a, &lda, &anorm, rcond, work, iwork, info, 1);
  finish_info("dgecon", info, dgecon_positions);
}

TV_EXPORT void TV_CDECL _dposv(char uplo, int n, int nrhs, int lda, double *a, int ldb, double *b,
                               int *info) {
  dposv_(&uplo, &n, &nrhs, a, &lda, b, &ldb, info, 1);
  finish_info("dposv", info, dposv_positions);
}

TV_EXPORT void TV_CDECL _dpocon(char uplo, int n, int lda, double *a, double anorm, double *rcond,
                                double *work, int *iwork, int *info) {
  dpocon_(&uplo, &n, a, &lda, &anorm, rcond, work, iwork, info, 1);
  finish_info("dpocon", info, dpocon_positions);
}

TV_EXPORT void TV_CDECL _dsyev(char jobz, char uplo, int n, int lda, double *a, double *w,
                               double *work, int lwork, int *info) {
  dsyev_(&jobz, &uplo, &n, a, &lda, w, work, &lwork, info, 1, 1);
  finish_info("dsyev", info, dsyev_positions);
}

TV_EXPORT void TV_CDECL _dgels(char trans, int m, int n, int nrhs, int lda, double *a, int ldb,
                               double *b, double *work, int lwork, int *info) {
  dgels_(&trans, &m, &n, &nrhs, a, &lda, b, &ldb, work, &lwork, info, 1);
  finish_info("dgels", info, dgels_positions);
}

TV_EXPORT void TV_CDECL _dgecov(int job, int n, int lda, double *a, double *ci, int *info) {
  dgecov(&job, &n, a, &lda, ci, info);
  finish_info("dgecov", info, dgecov_positions);
}

}  // extern "C"
