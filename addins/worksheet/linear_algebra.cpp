// The linear-algebra worksheet functions: WDgesv, WDposv, WDsyev and WDgels over the core library's
// C interface. Each reads its ranges into work-pool arrays, calls the library and returns an array
// whose info cell carries the library's non-negative status; any negative status (a bad argument,
// a range that cannot be read, an array the pools cannot give, a library argument error) returns
// no value, which Excel shows as #NUM!. Every exit releases the work pool.
#include <cstddef>
#include <cstdint>

#include "range_marshalling.h"
#include "result_pool.h"
#include "tarvex.h"
#include "work_pool.h"
#include "xlcall.h"

namespace tv::worksheet {

namespace {

using addin::pool_alloc_doubles;
using addin::pool_alloc_ints;

// Each function's result record, valid until Excel hands it back.
struct linear_algebra_results {
  XLOPER12 dgesv, dposv, dsyev, dgels;
};
linear_algebra_results results;

// Element (i, j) of a column-major array with leading dimension ld.
double element(const double *a, int ld, int i, int j) {
  return a[std::size_t(i) + std::size_t(ld) * std::size_t(j)];
}

// The workspace length a LAPACK query answered, truncated to an int; -1 when an int cannot carry it.
int queried_length(double optimal) {
  return optimal >= 0 && optimal < 2147483648.0 ? static_cast<int>(optimal) : -1;
}

// An omitted or single right-hand side is one column.
int columns_of_b(int Nrhs) { return Nrhs >= 2 ? Nrhs : 1; }

// The solution block of b (n rows, nrhs columns, leading dimension ldb) into the first rows of a
// result array with `columns` columns.
void put_solution(XLOPER12 *cells, int columns, const double *b, int ldb, int n, int nrhs) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < nrhs; ++j) set_cell(cells, columns, i, j, element(b, ldb, i, j));
}

// The answer of a linear solver: an (N+2) x nrhs array holding the solution, then rcond (0 when
// the estimate did not run) and the status in column 0 of the last two rows; `refused` is the
// function's own status for a result pool that cannot give the array.
int solver_result(int N, int nrhs, const double *b, double rcond, int status, int refused,
                  XLOPER12 *r) {
  XLOPER12 *cells = new_result_array(N + 2, nrhs, r);
  if (cells == nullptr) return refused;
  put_solution(cells, nrhs, b, N, N, nrhs);
  set_cell(cells, nrhs, N, 0, rcond);
  set_cell(cells, nrhs, N + 1, 0, status);
  return status;
}

int dgesv_status(int N, const XLOPER12 *A, const XLOPER12 *B, int Nrhs, XLOPER12 *r) {
  const int nrhs = columns_of_b(Nrhs);
  if (N < 1) return -1;
  if (Nrhs < 0) return -4;
  // Every count is formed in 64 bits and checked before anything is taken.
  const std::int64_t n = N;
  if (!fits_int(n * n)) return -100;
  if (!fits_int(n * nrhs)) return -101;
  if (!fits_int((n + 2) * nrhs)) return -105;

  double *a = pool_alloc_doubles(N * N);
  if (a == nullptr) return -100;
  double *b = pool_alloc_doubles(N * nrhs);
  if (b == nullptr) return -101;
  double *work = pool_alloc_doubles(4 * N);
  if (work == nullptr) return -102;
  int *ipiv = pool_alloc_ints(N);
  if (ipiv == nullptr) return -103;
  int *iwork = pool_alloc_ints(N);
  if (iwork == nullptr) return -104;

  int err = 0;
  get_matrix(N, N, A, N, a, &err);
  if (err != 0) return -2;
  get_matrix(N, nrhs, B, N, b, &err);
  if (err != 0) return -3;

  // The condition estimate needs the norm of A itself, taken before the factorisation replaces it.
  const double anorm = _dlange('1', N, N, N, a, work);
  int status = 0;
  _dgesv(N, nrhs, N, a, ipiv, N, b, &status);
  double rcond = 0.0;
  if (status == 0) _dgecon('1', N, N, a, anorm, &rcond, work, iwork, &status);
  if (status < 0) return status;
  return solver_result(N, nrhs, b, rcond, status, -105, r);
}

int dposv_status(char uplo, int N, const XLOPER12 *A, const XLOPER12 *B, int Nrhs, XLOPER12 *r) {
  const int nrhs = columns_of_b(Nrhs);
  if (N < 1) return -2;
  if (Nrhs < 0) return -5;
  const std::int64_t n = N;
  if (!fits_int(n * n)) return -100;
  if (!fits_int(n * nrhs)) return -101;
  if (!fits_int((n + 2) * nrhs)) return -104;

  double *a = pool_alloc_doubles(N * N);
  if (a == nullptr) return -100;
  double *b = pool_alloc_doubles(N * nrhs);
  if (b == nullptr) return -101;
  double *work = pool_alloc_doubles(3 * N);
  if (work == nullptr) return -102;
  int *iwork = pool_alloc_ints(N);
  if (iwork == nullptr) return -103;

  // Only the triangle named by uplo is read; uplo itself goes to the library unchanged, which
  // rejects a letter it does not know.
  int err = 0;
  get_sym_matrix(uplo, N, N, A, N, a, &err);
  if (err != 0) return -3;
  get_matrix(N, nrhs, B, N, b, &err);
  if (err != 0) return -4;

  const double anorm = _dlansy('1', uplo, N, N, a, work);
  int status = 0;
  _dposv(uplo, N, nrhs, N, a, N, b, &status);
  double rcond = 0.0;
  if (status == 0) _dpocon(uplo, N, N, a, anorm, &rcond, work, iwork, &status);
  if (status < 0) return status;
  return solver_result(N, nrhs, b, rcond, status, -104, r);
}

int dsyev_status(char jobz, char uplo, int N, const XLOPER12 *A, XLOPER12 *r) {
  if (N < 1) return -3;
  const bool vectors = jobz == 'V' || jobz == 'v';
  const std::int64_t n = N;
  if (!fits_int(n * n)) return -100;
  if (!fits_int((n + 1) * (vectors ? n + 1 : 1))) return -103;

  double *a = pool_alloc_doubles(N * N);
  if (a == nullptr) return -100;
  double *w = pool_alloc_doubles(N);
  if (w == nullptr) return -101;
  int err = 0;
  get_sym_matrix(uplo, N, N, A, N, a, &err);
  if (err != 0) return -4;

  double optimal = 0.0;
  int status = 0;
  _dsyev(jobz, uplo, N, N, a, w, &optimal, -1, &status);
  if (status < 0) return status;
  const int lwork = queried_length(optimal);
  double *work = lwork < 0 ? nullptr : pool_alloc_doubles(lwork);
  if (work == nullptr) return -102;
  _dsyev(jobz, uplo, N, N, a, w, work, lwork, &status);
  if (status < 0) return status;

  // The eigenvectors are shown only when they were computed.
  const int k = vectors && status == 0 ? N : 0;
  XLOPER12 *cells = new_result_array(N + 1, 1 + k, r);
  if (cells == nullptr) return -103;
  for (int i = 0; i < N; ++i) {
    set_cell(cells, 1 + k, i, 0, w[i]);
    for (int j = 0; j < k; ++j) set_cell(cells, 1 + k, i, j + 1, element(a, N, i, j));
  }
  set_cell(cells, 1 + k, N, 0, status);
  return status;
}

int dgels_status(int M, int N, const XLOPER12 *A, const XLOPER12 *B, int Nrhs, const char *Trans,
                 const char *Cov, XLOPER12 *r) {
  const int nrhs = columns_of_b(Nrhs);
  const char trans = option_letter(Trans) != 0 ? option_letter(Trans) : 'N';
  const bool transposed = trans == 'T' || trans == 't';
  const char cov = option_letter(Cov);
  // Covariance columns: only for an overdetermined fit that is not transposed.
  int q = 0;
  if (!transposed && M > N) q = cov == 'C' || cov == 'c' ? N : cov == 'D' || cov == 'd' ? 1 : 0;
  if (M < 1) return -3;
  if (N < 1) return -4;
  if (Nrhs < 0) return -5;

  // b holds B on entry and the solution on exit, so it has max(M, N) rows whatever B's block is.
  const int ldb = M > N ? M : N;
  const int p = transposed ? M : N;  // rows of the solution
  const bool residual_row = transposed ? N > M : M > N;
  const std::int64_t rows = std::int64_t(p) + (residual_row ? 1 : 0) + 1;
  if (!fits_int(std::int64_t(M) * N)) return -100;
  if (!fits_int(std::int64_t(ldb) * nrhs)) return -101;
  if (!fits_int(rows * (std::int64_t(nrhs) + q))) return -104;

  double *a = pool_alloc_doubles(M * N);
  if (a == nullptr) return -100;
  double *b = pool_alloc_doubles(ldb * nrhs);
  if (b == nullptr) return -101;
  // dgels writes the solution rows only when it succeeds; rows beyond B's block would otherwise
  // show whatever the pool held when the matrix is rank-deficient.
  for (std::int64_t k = 0, end = std::int64_t(ldb) * nrhs; k < end; ++k) b[k] = 0.0;

  int err = 0;
  get_matrix(M, N, A, M, a, &err);
  if (err != 0) return -6;
  get_matrix(transposed ? N : M, nrhs, B, ldb, b, &err);
  if (err != 0) return -7;

  double optimal = 0.0;
  int status = 0;
  _dgels(trans, M, N, nrhs, M, a, ldb, b, &optimal, -1, &status);
  if (status < 0) return status;
  const int lwork = queried_length(optimal);
  double *work = lwork < 0 ? nullptr : pool_alloc_doubles(lwork);
  if (work == nullptr) return -102;
  _dgels(trans, M, N, nrhs, M, a, ldb, b, work, lwork, &status);
  if (status < 0) return status;

  const int columns = nrhs + q;
  XLOPER12 *cells = new_result_array(int(rows), columns, r);
  if (cells == nullptr) return -104;
  put_solution(cells, columns, b, ldb, p, nrhs);
  if (residual_row) {
    // The least-squares solution leaves the residual's components in the rows of b below it.
    for (int i = 0; i < nrhs; ++i) {
      double sum = 0.0;
      for (int k = p; k < ldb; ++k) sum += element(b, ldb, k, i) * element(b, ldb, k, i);
      set_cell(cells, columns, p, i, sum);
    }
  }
  set_cell(cells, columns, int(rows) - 1, 0, status);
  if (status != 0 || q == 0) return status;

  // The covariance of the fit from the factor R that dgels left in the upper triangle of a. The
  // info cell keeps dgels' status; a failure here leaves the covariance cells at 0.
  if (q == 1) {
    double *ci = pool_alloc_doubles(N);
    if (ci == nullptr) return -103;
    _dgecov(0, N, M, a, ci, &status);
    if (status == 0)
      for (int k = 0; k < N; ++k) set_cell(cells, columns, k, nrhs, ci[k]);
  } else {
    double unused = 0.0;
    _dgecov(-1, N, M, a, &unused, &status);
    if (status == 0)
      for (int k = 0; k < N; ++k)
        for (int i = 0; i < N; ++i)
          set_cell(cells, columns, k, nrhs + i, element(a, M, k < i ? k : i, k < i ? i : k));
  }
  return status;
}

}  // namespace

}  // namespace tv::worksheet

using namespace tv::worksheet;

extern "C" {

TV_EXPORT LPXLOPER12 TV_STDCALL WDgesv(int N, LPXLOPER12 A, LPXLOPER12 B, int Nrhs) {
  clear_result(&results.dgesv);
  return array_answer(dgesv_status(N, A, B, Nrhs, &results.dgesv), &results.dgesv);
}

TV_EXPORT LPXLOPER12 TV_STDCALL WDposv(const char *Uplo, int N, LPXLOPER12 A, LPXLOPER12 B,
                                       int Nrhs) {
  clear_result(&results.dposv);
  return array_answer(dposv_status(option_letter(Uplo), N, A, B, Nrhs, &results.dposv),
                      &results.dposv);
}

TV_EXPORT LPXLOPER12 TV_STDCALL WDsyev(const char *Jobz, const char *Uplo, int N, LPXLOPER12 A) {
  clear_result(&results.dsyev);
  return array_answer(dsyev_status(option_letter(Jobz), option_letter(Uplo), N, A, &results.dsyev),
                      &results.dsyev);
}

TV_EXPORT LPXLOPER12 TV_STDCALL WDgels(int M, int N, LPXLOPER12 A, LPXLOPER12 B, int Nrhs,
                                       const char *Trans, const char *Cov) {
  clear_result(&results.dgels);
  return array_answer(dgels_status(M, N, A, B, Nrhs, Trans, Cov, &results.dgels), &results.dgels);
}

}  // extern "C"
