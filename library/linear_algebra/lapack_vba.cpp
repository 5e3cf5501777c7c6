// The VBA entry points of the LAPACK drivers: each checks its scalars in its own order, checks and
// locks its arrays (used in place), takes the work arrays the C entry point needs from the heap,
// calls the C entry point, and on every path unlocks what it locked and frees what it took. The Info
// codes number the VBA argument lists; errors LAPACK finds come back from the C entry point in its
// numbering, and only the C entry point reports.
#include <cmath>
#include <cstdint>

#include "array_marshalling.h"
#include "entry_codes.h"
#include "int_range.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "work_memory.h"

namespace {

using tv::allocate_zeroed;
using tv::held_array;
using tv::held_block;

// The option letter of a VBA String: its first byte, 0 for vbNullString.
char option_letter(const char *s) { return s == nullptr ? '\0' : s[0]; }

char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_norm_letter(char c) {
  switch (upper_ascii(c)) {
    case '1': case 'E': case 'F': case 'I': case 'M': case 'O':
      return true;
    default:
      return false;
  }
}

// Checks a matrix argument and locks it; false when it is refused.
bool hold_matrix(held_array &h, SAFEARRAY **var, int mode, int m, int n, int *ld) {
  int ncols;
  h.psa = *var;
  h.data = tv::sa_matrix_data(h.psa, mode, m, n, ld, &ncols);
  return h.data != nullptr;
}


// A LAPACK workspace length: a count that LAPACK's int can carry, or -1 when it cannot.
int int_length(std::int64_t count) { return tv::fits_int(count) ? static_cast<int>(count) : -1; }

}  // namespace

extern "C" {

TV_EXPORT double TV_STDCALL TvDlange(const char *norm, const int32_t *m, const int32_t *n,
                                     SAFEARRAY **a, int32_t *info) {
  *info = 0;
  const char letter = option_letter(norm);
  if (!is_norm_letter(letter)) return *info = -1, 0.0;
  if (*m < 0) return *info = -2, 0.0;
  if (*n < 0) return *info = -3, 0.0;
  if (*m == 0 || *n == 0) return 0.0;
  held_array A;
  int lda;
  if (!hold_matrix(A, a, tv::sa_matrix_only, *m, *n, &lda)) return *info = -4, 0.0;
  held_block work(allocate_zeroed(*m, sizeof(double)));
  if (work.block == nullptr) return *info = tv::no_work_array, 0.0;
  return _dlange(letter, *m, *n, lda, doubles(A), doubles(work));
}

TV_EXPORT double TV_STDCALL TvDlansy(const char *norm, const char *uplo, const int32_t *n,
                                     SAFEARRAY **a, int32_t *info) {
  *info = 0;
  const char letter = option_letter(norm);
  const char triangle = option_letter(uplo);
  if (!is_norm_letter(letter)) return *info = -1, 0.0;
  if (upper_ascii(triangle) != 'L' && upper_ascii(triangle) != 'U') return *info = -2, 0.0;
  if (*n < 0) return *info = -3, 0.0;
  if (*n == 0) return 0.0;
  held_array A;
  int lda;
  if (!hold_matrix(A, a, tv::sa_matrix_only, *n, *n, &lda)) return *info = -4, 0.0;
  held_block work(allocate_zeroed(*n, sizeof(double)));
  if (work.block == nullptr) return *info = tv::no_work_array, 0.0;
  return _dlansy(letter, triangle, *n, lda, doubles(A), doubles(work));
}

TV_EXPORT void TV_STDCALL TvDgesv(const int32_t *n, SAFEARRAY **a, SAFEARRAY **ipiv, SAFEARRAY **b,
                                  int32_t *info, const int32_t *nrhs) {
  *info = 0;
  if (*n == 0 || *nrhs == 0) return;
  if (*n < 0) return void(*info = -1);
  if (*nrhs < 0) return void(*info = -6);
  held_array A, IPiv, B;
  int lda, ldb;
  if (!hold_matrix(A, a, tv::sa_matrix_only, *n, *n, &lda)) return void(*info = -2);
  if (!hold_vector(IPiv, ipiv, *n, tv::long_element)) return void(*info = -3);
  if (!hold_matrix(B, b, tv::sa_matrix_or_column, *n, *nrhs, &ldb)) return void(*info = -4);
  _dgesv(*n, *nrhs, lda, doubles(A), static_cast<int *>(IPiv.data), ldb, doubles(B), info);
}

TV_EXPORT void TV_STDCALL TvDgecon(const char *norm, const int32_t *n, SAFEARRAY **a,
                                   const double *anorm, double *rcond, int32_t *info) {
  *info = 0;
  if (*n == 0) return;
  if (*n < 0) return void(*info = -2);
  if (*anorm < 0) return void(*info = -4);  // a NaN passes, for LAPACK to judge
  held_array A;
  int lda;
  if (!hold_matrix(A, a, tv::sa_matrix_only, *n, *n, &lda)) return void(*info = -3);
  held_block work(allocate_zeroed(4 * std::int64_t{*n}, sizeof(double)));
  if (work.block == nullptr) *info = tv::no_work_array;
  // The integer work is asked for even when the first failed; its failure is the code that stays.
  held_block iwork(allocate_zeroed(*n, sizeof(int)));
  if (iwork.block == nullptr) *info = tv::no_int_work_array;
  if (*info != 0) return;
  _dgecon(option_letter(norm), *n, lda, doubles(A), *anorm, rcond, doubles(work),
          static_cast<int *>(iwork.block), info);
}

TV_EXPORT void TV_STDCALL TvDposv(const char *uplo, const int32_t *n, SAFEARRAY **a, SAFEARRAY **b,
                                  int32_t *info, const int32_t *nrhs) {
  *info = 0;
  if (*n == 0 || *nrhs == 0) return;
  if (*n < 0) return void(*info = -2);
  if (*nrhs < 0) return void(*info = -6);
  held_array A, B;
  int lda, ldb;
  if (!hold_matrix(A, a, tv::sa_matrix_only, *n, *n, &lda)) return void(*info = -3);
  if (!hold_matrix(B, b, tv::sa_matrix_or_column, *n, *nrhs, &ldb)) return void(*info = -4);
  _dposv(option_letter(uplo), *n, *nrhs, lda, doubles(A), ldb, doubles(B), info);
}

TV_EXPORT void TV_STDCALL TvDpocon(const char *uplo, const int32_t *n, SAFEARRAY **a,
                                   const double *anorm, double *rcond, int32_t *info) {
  *info = 0;
  if (*n == 0) return;
  if (*n < 0) return void(*info = -2);
  if (*anorm < 0) return void(*info = -4);
  held_array A;
  int lda;
  if (!hold_matrix(A, a, tv::sa_matrix_only, *n, *n, &lda)) return void(*info = -3);
  held_block work(allocate_zeroed(3 * std::int64_t{*n}, sizeof(double)));
  held_block iwork(allocate_zeroed(*n, sizeof(int)));
  if (work.block == nullptr || iwork.block == nullptr) return void(*info = tv::no_work_array);
  _dpocon(option_letter(uplo), *n, lda, doubles(A), *anorm, rcond, doubles(work),
          static_cast<int *>(iwork.block), info);
}

TV_EXPORT void TV_STDCALL TvDsyev(const char *jobz, const char *uplo, const int32_t *n, SAFEARRAY **a,
                                  SAFEARRAY **w, int32_t *info) {
  *info = 0;
  if (*n == 0) return;
  if (*n < 0) return void(*info = -3);
  held_array A, W;
  int lda;
  if (!hold_matrix(A, a, tv::sa_matrix_only, *n, *n, &lda)) return void(*info = -4);
  if (!tv::hold_doubles(W, w, *n)) return void(*info = -5);
  // 34 N doubles: LAPACK's length is an int, so a length beyond it is a work array we cannot have.
  const int lwork = int_length(34 * std::int64_t{*n});
  held_block work(lwork < 0 ? nullptr : allocate_zeroed(lwork, sizeof(double)));
  if (work.block == nullptr) return void(*info = tv::no_work_array);
  _dsyev(option_letter(jobz), option_letter(uplo), *n, lda, doubles(A), doubles(W), doubles(work),
         lwork, info);
}

TV_EXPORT void TV_STDCALL TvDgels(const char *trans, const int32_t *m, const int32_t *n,
                                  SAFEARRAY **a, SAFEARRAY **b, int32_t *info, const int32_t *nrhs) {
  *info = 0;
  if (*m == 0 || *n == 0 || *nrhs == 0) return;
  if (*m < 0) return void(*info = -2);
  if (*n < 0) return void(*info = -3);
  if (*nrhs < 0) return void(*info = -7);
  held_array A, B;
  int lda, ldb;
  if (!hold_matrix(A, a, tv::sa_matrix_only, *m, *n, &lda)) return void(*info = -4);
  if (!hold_matrix(B, b, tv::sa_matrix_or_column, *m > *n ? *m : *n, *nrhs, &ldb))
    return void(*info = -5);
  const char letter = option_letter(trans);
  double optimal = 0;
  _dgels(letter, *m, *n, *nrhs, lda, doubles(A), ldb, doubles(B), &optimal, -1, info);
  if (*info != 0) return;
  // The queried length, truncated; one an int cannot carry is a work array we cannot have.
  const int lwork = (optimal >= 0 && optimal < 2147483648.0) ? static_cast<int>(optimal) : -1;
  held_block work(lwork < 0 ? nullptr : allocate_zeroed(lwork, sizeof(double)));
  if (work.block == nullptr) return void(*info = tv::no_work_array);
  _dgels(letter, *m, *n, *nrhs, lda, doubles(A), ldb, doubles(B), doubles(work), lwork, info);
}

TV_EXPORT void TV_STDCALL TvDgecov(const int32_t *job, const int32_t *n, SAFEARRAY **a,
                                   SAFEARRAY **ci, int32_t *info) {
  *info = 0;
  if (*n == 0) return;
  if (*job < -1 || *job > *n) return void(*info = -1);
  if (*n < 0) return void(*info = -2);
  held_array A, Ci;
  int lda;
  if (!hold_matrix(A, a, tv::sa_matrix_only, *n, *n, &lda)) return void(*info = -3);
  if (*job >= 0 && !tv::hold_doubles(Ci, ci, *n)) return void(*info = -4);
  _dgecov(*job, *n, lda, doubles(A), doubles(Ci), info);
}

}  // extern "C"
