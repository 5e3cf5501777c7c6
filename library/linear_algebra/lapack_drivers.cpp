// The C entry points of the LAPACK drivers: the arguments go to LAPACK in its order, each by
// address; LAPACK's argument positions in a negative info are renumbered to our own list, and every
// non-zero final info is reported.
#include "dgecov.h"
#include "lapack.h"
#include "report.h"
#include "tarvex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using tv::finish_info;
using tv::info_renumbering;

// The letters dlange and dlansy know, in either case. For any other letter LAPACK leaves its result
// unset (unless the matrix is empty, whose norm it defines as 0), so we answer NaN without calling it.
bool known_norm(char norm) {
  switch (norm) {
    case 'M': case 'm': case '1': case 'O': case 'o':
    case 'I': case 'i': case 'F': case 'f': case 'E': case 'e':
      return true;
    default:
      return false;
  }
}

// LAPACK's own argument checks, made here first in LAPACK's order and with LAPACK's codes. LAPACK's
// calls bind to LAPACK's own error handler, which prints and (in the reference LAPACK) stops the
// process: an illegal argument must therefore never reach LAPACK. We do not export an error handler
// of our own, which would replace LAPACK's for every other caller in the process.
bool same_letter(char c, char upper) { return c == upper || c == upper + ('a' - 'A'); }

int max1(int a, int b = 1, int c = 1) { return std::max(a, std::max(b, c)); }

int dgesv_check(int n, int nrhs, int lda, int ldb) {
  if (n < 0) return -1;
  if (nrhs < 0) return -2;
  if (lda < max1(n)) return -4;
  if (ldb < max1(n)) return -7;
  return 0;
}

int dgecon_check(char norm, int n, int lda, double anorm) {
  if (norm != '1' && !same_letter(norm, 'O') && !same_letter(norm, 'I')) return -1;
  if (n < 0) return -2;
  if (lda < max1(n)) return -4;
  if (anorm < 0) return -5;
  return 0;
}

int dposv_check(char uplo, int n, int nrhs, int lda, int ldb) {
  if (!same_letter(uplo, 'U') && !same_letter(uplo, 'L')) return -1;
  if (n < 0) return -2;
  if (nrhs < 0) return -3;
  if (lda < max1(n)) return -5;
  if (ldb < max1(n)) return -7;
  return 0;
}

int dpocon_check(char uplo, int n, int lda, double anorm) {
  if (!same_letter(uplo, 'U') && !same_letter(uplo, 'L')) return -1;
  if (n < 0) return -2;
  if (lda < max1(n)) return -4;
  if (anorm < 0) return -5;
  return 0;
}

int dsyev_check(char jobz, char uplo, int n, int lda, int lwork) {
  if (!same_letter(jobz, 'V') && !same_letter(jobz, 'N')) return -1;
  if (!same_letter(uplo, 'L') && !same_letter(uplo, 'U')) return -2;
  if (n < 0) return -3;
  if (lda < max1(n)) return -5;
  // 3n - 1 in 64 bits: n near the int limit must not wrap.
  if (lwork != -1 && lwork < std::max<long long>(1, 3LL * n - 1)) return -8;
  return 0;
}

int dgels_check(char trans, int m, int n, int nrhs, int lda, int ldb, int lwork) {
  if (!same_letter(trans, 'N') && !same_letter(trans, 'T')) return -1;
  if (m < 0) return -2;
  if (n < 0) return -3;
  if (nrhs < 0) return -4;
  if (lda < max1(m)) return -6;
  if (ldb < max1(m, n)) return -8;
  const long long mn = std::min(m, n);
  if (lwork != -1 && lwork < std::max<long long>(1, mn + std::max<long long>(mn, nrhs))) return -10;
  return 0;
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
  if (!known_norm(norm) && std::min(m, n) != 0) return std::numeric_limits<double>::quiet_NaN();
  return dlange_(&norm, &m, &n, a, &lda, work, 1);
}

TV_EXPORT double TV_CDECL _dlansy(char norm, char uplo, int n, int lda, double *a, double *work) {
  if (!known_norm(norm) && n != 0) return std::numeric_limits<double>::quiet_NaN();
  return dlansy_(&norm, &uplo, &n, a, &lda, work, 1, 1);
}

TV_EXPORT void TV_CDECL _dgesv(int n, int nrhs, int lda, double *a, int *ipiv, int ldb, double *b,
                               int *info) {
  *info = dgesv_check(n, nrhs, lda, ldb);
  if (*info == 0) dgesv_(&n, &nrhs, a, &lda, ipiv, b, &ldb, info);
  finish_info("dgesv", info, dgesv_positions);
}

TV_EXPORT void TV_CDECL _dgecon(char norm, int n, int lda, double *a, double anorm, double *rcond,
                                double *work, int *iwork, int *info) {
  *info = dgecon_check(norm, n, lda, anorm);
  if (*info == 0) dgecon_(&norm, &n, a, &lda, &anorm, rcond, work, iwork, info, 1);
  finish_info("dgecon", info, dgecon_positions);
}

TV_EXPORT void TV_CDECL _dposv(char uplo, int n, int nrhs, int lda, double *a, int ldb, double *b,
                               int *info) {
  *info = dposv_check(uplo, n, nrhs, lda, ldb);
  if (*info == 0) dposv_(&uplo, &n, &nrhs, a, &lda, b, &ldb, info, 1);
  finish_info("dposv", info, dposv_positions);
}

TV_EXPORT void TV_CDECL _dpocon(char uplo, int n, int lda, double *a, double anorm, double *rcond,
                                double *work, int *iwork, int *info) {
  *info = dpocon_check(uplo, n, lda, anorm);
  if (*info == 0) dpocon_(&uplo, &n, a, &lda, &anorm, rcond, work, iwork, info, 1);
  finish_info("dpocon", info, dpocon_positions);
}

TV_EXPORT void TV_CDECL _dsyev(char jobz, char uplo, int n, int lda, double *a, double *w,
                               double *work, int lwork, int *info) {
  *info = dsyev_check(jobz, uplo, n, lda, lwork);
  if (*info == 0) dsyev_(&jobz, &uplo, &n, a, &lda, w, work, &lwork, info, 1, 1);
  finish_info("dsyev", info, dsyev_positions);
}

TV_EXPORT void TV_CDECL _dgels(char trans, int m, int n, int nrhs, int lda, double *a, int ldb,
                               double *b, double *work, int lwork, int *info) {
  *info = dgels_check(trans, m, n, nrhs, lda, ldb, lwork);
  if (*info == 0) dgels_(&trans, &m, &n, &nrhs, a, &lda, b, &ldb, work, &lwork, info, 1);
  finish_info("dgels", info, dgels_positions);
}

TV_EXPORT void TV_CDECL _dgecov(int job, int n, int lda, double *a, double *ci, int *info) {
  tv::dgecov(&job, &n, a, &lda, ci, info);
  finish_info("dgecov", info, dgecov_positions);
}

}  // extern "C"
