// The interpolation, polynomial-root and FFT worksheet functions: WPchse, WPchfe and WPchia over
// the core library's piecewise cubic Hermite routines, WRpzero2 over its polynomial zeros, and
// WRfft1f and WRfft1b over its real FFT. Vectors may be given as a column or as a row. A negative
// status (a bad argument, a range that cannot be read, an array the pools cannot give, a library
// argument error) returns no value, which Excel shows as #NUM!; every exit releases the work pool.
#include <cmath>
#include <cstdint>

#include "range_marshalling.h"
#include "tarvex.h"
#include "work_pool.h"
#include "xlcall.h"

namespace tv::worksheet {

namespace {

using addin::pool_alloc_doubles;

// Each function's result record, valid until Excel hands it back (WPchia's until its next call).
struct interpolation_results {
  XLOPER12 pchse, pchfe, pchia, rpzero2, rfft1f, rfft1b;
};
interpolation_results results;

// A column of values as an n x 1 result array; `refused` is the status for a result pool that
// cannot give it.
int column_result(int n, const double *v, int refused, XLOPER12 *r) {
  XLOPER12 *cells = new_result_array(n, 1, r);
  if (cells == nullptr) return refused;
  for (int i = 0; i < n; ++i) set_cell(cells, 1, i, 0, v[i]);
  return 0;
}

// The data points: x, f and d of n values each from the work pool. The status of the first the
// pool refuses (first, first - 1, first - 2), else 0.
int take_data(int n, double **x, double **f, double **d, int first) {
  if ((*x = pool_alloc_doubles(n)) == nullptr) return first;
  if ((*f = pool_alloc_doubles(n)) == nullptr) return first - 1;
  if ((*d = pool_alloc_doubles(n)) == nullptr) return first - 2;
  return 0;
}

// X, Y and, unless D is null, D as vectors of n values into x, f and d. The status of the first
// that cannot be read (first, first - 1, first - 2), else 0.
int read_data(int n, const XLOPER12 *X, const XLOPER12 *Y, const XLOPER12 *D, double *x,
              double *f, double *d, int first) {
  int err = 0;
  get_vector(X, n, x, &err);
  if (err != 0) return first;
  get_vector(Y, n, f, &err);
  if (err != 0) return first - 1;
  if (D == nullptr) return 0;
  get_vector(D, n, d, &err);
  return err != 0 ? first - 2 : 0;
}

int pchse_status(int N, const XLOPER12 *X, const XLOPER12 *Y, XLOPER12 *r) {
  if (N < 2) return -1;
  double *x, *f, *d;
  if (int status = take_data(N, &x, &f, &d, -100)) return status;
  if (int status = read_data(N, X, Y, nullptr, x, f, d, -2)) return status;

  const std::int64_t nwk = 2 * std::int64_t(N);
  double *wk = fits_int(nwk) ? pool_alloc_doubles(int(nwk)) : nullptr;
  if (wk == nullptr) return -103;
  int status = 0;
  _pchse(N, x, f, d, 1, wk, int(nwk), &status);
  // The derivatives are shown only when the spline was set up: a singular system (status 1) builds
  // no array, and so gives no value either.
  if (status != 0) return status;
  return column_result(N, d, -101, r);
}

int pchfe_status(int Ne, const XLOPER12 *Xe, int N, const XLOPER12 *X, const XLOPER12 *Y,
                 const XLOPER12 *D, XLOPER12 *r) {
  if (Ne < 1) return -1;
  if (N < 2) return -3;
  // Ne values and the status below them.
  const std::int64_t rows = std::int64_t(Ne) + 1;
  if (!fits_int(rows)) return -105;

  double *xe = pool_alloc_doubles(Ne);
  if (xe == nullptr) return -100;
  double *fe = pool_alloc_doubles(Ne);
  if (fe == nullptr) return -101;
  double *x, *f, *d;
  if (int status = take_data(N, &x, &f, &d, -102)) return status;

  int err = 0;
  get_vector(Xe, Ne, xe, &err);
  if (err != 0) return -2;
  if (int status = read_data(N, X, Y, D, x, f, d, -4)) return status;

  int status = 0;
  _pchfe(N, x, f, d, 1, 0, Ne, xe, fe, &status);
  if (status < 0) return status;
  XLOPER12 *cells = new_result_array(int(rows), 1, r);
  if (cells == nullptr) return -105;
  for (int i = 0; i < Ne; ++i) set_cell(cells, 1, i, 0, fe[i]);
  // A positive status counts the points outside the data, where the end cubics were extended.
  set_cell(cells, 1, Ne, 0, status);
  return status;
}

int pchia_status(double A, double B, int N, const XLOPER12 *X, const XLOPER12 *Y,
                 const XLOPER12 *D, double *integral) {
  if (N < 2) return -3;
  double *x, *f, *d;
  if (int status = take_data(N, &x, &f, &d, -100)) return status;
  if (int status = read_data(N, X, Y, D, x, f, d, -4)) return status;

  int status = 0;
  *integral = _pchia(N, x, f, d, 1, 0, A, B, &status);
  return status;
}

int rpzero2_status(int N, const XLOPER12 *A, XLOPER12 *r) {
  if (N < 1) return -1;
  // a0 to aN, then the zeros with their bounds and one row for the status and the sweeps.
  const std::int64_t n = N;
  if (!fits_int(n + 1)) return -100;
  if (!fits_int(8 * n + 6)) return -104;
  if (!fits_int((n + 1) * 3)) return -101;

  double *a = pool_alloc_doubles(N + 1);
  if (a == nullptr) return -100;
  double *zr = pool_alloc_doubles(N);
  if (zr == nullptr) return -101;
  double *zi = pool_alloc_doubles(N);
  if (zi == nullptr) return -102;
  double *s = pool_alloc_doubles(N);
  if (s == nullptr) return -103;
  double *work = pool_alloc_doubles(8 * N + 6);
  if (work == nullptr) return -104;

  int err = 0;
  get_vector(A, N + 1, a, &err);
  if (err != 0) return -2;

  // Without convergence the library computes no bounds, so the cells would show whatever the pool
  // held; they show 0 instead.
  for (int k = 0; k < N; ++k) s[k] = 0.0;
  // 25 sweeps a zero, which an int can carry for every degree a worksheet can hold.
  const std::int64_t sweeps = 25 * n;
  const int maxiter = addin::clamp_to_int(sweeps);
  int iter = 0;
  int status = 0;
  _rpzero2(N, a, zr, zi, 0, maxiter, &iter, s, work, &status);
  if (status < 0) return status;

  XLOPER12 *cells = new_result_array(N + 1, 3, r);
  if (cells == nullptr) return -101;
  for (int k = 0; k < N; ++k) {
    set_cell(cells, 3, k, 0, zr[k]);
    set_cell(cells, 3, k, 1, zi[k]);
    set_cell(cells, 3, k, 2, s[k]);
  }
  set_cell(cells, 3, N, 0, status);
  set_cell(cells, 3, N, 1, iter);
  return status;
}

// The forward or the backward real transform of R, in the library's coefficient layout.
int rfft_status(bool forward, int N, const XLOPER12 *R, XLOPER12 *r) {
  if (N < 1) return -1;
  // The save array: N + floor(log2 N) + 4, with log2 N taken in double precision.
  const std::int64_t lensav =
      std::int64_t(N) + std::int64_t(std::log(double(N)) / std::log(2.0)) + 4;
  if (!fits_int(lensav)) return -101;

  double *x = pool_alloc_doubles(N);
  if (x == nullptr) return -100;
  double *wsave = pool_alloc_doubles(int(lensav));
  if (wsave == nullptr) return -101;
  double *work = pool_alloc_doubles(N);
  if (work == nullptr) return -102;

  int err = 0;
  get_vector(R, N, x, &err);
  if (err != 0) return -2;

  int status = 0;
  _rfft1i(N, wsave, int(lensav), &status);
  if (status == 0) {
    if (forward)
      _rfft1f(N, 1, x, N, wsave, int(lensav), work, N, &status);
    else
      _rfft1b(N, 1, x, N, wsave, int(lensav), work, N, &status);
  }
  if (status != 0) return status;
  return column_result(N, x, -103, r);
}

}  // namespace

}  // namespace tv::worksheet

using namespace tv::worksheet;

extern "C" {

TV_EXPORT LPXLOPER12 TV_STDCALL WPchse(int N, LPXLOPER12 X, LPXLOPER12 Y) {
  clear_result(&results.pchse);
  return array_answer(pchse_status(N, X, Y, &results.pchse), &results.pchse);
}

TV_EXPORT LPXLOPER12 TV_STDCALL WPchfe(int Ne, LPXLOPER12 Xe, int N, LPXLOPER12 X, LPXLOPER12 Y,
                                       LPXLOPER12 D) {
  clear_result(&results.pchfe);
  return array_answer(pchfe_status(Ne, Xe, N, X, Y, D, &results.pchfe), &results.pchfe);
}

// A number: the integral, also when the limits lie outside the data (a positive status).
TV_EXPORT LPXLOPER12 TV_STDCALL WPchia(double A, double B, int N, LPXLOPER12 X, LPXLOPER12 Y,
                                       LPXLOPER12 D) {
  double integral = 0.0;
  int status = pchia_status(A, B, N, X, Y, D, &integral);
  tv::addin::pool_free_all();
  if (status < 0) return nullptr;
  results.pchia = XLOPER12{};
  results.pchia.xltype = xltypeNum;
  results.pchia.val.num = integral;
  return &results.pchia;
}

TV_EXPORT LPXLOPER12 TV_STDCALL WRpzero2(int N, LPXLOPER12 A) {
  clear_result(&results.rpzero2);
  return array_answer(rpzero2_status(N, A, &results.rpzero2), &results.rpzero2);
}

TV_EXPORT LPXLOPER12 TV_STDCALL WRfft1f(int N, LPXLOPER12 R) {
  clear_result(&results.rfft1f);
  return array_answer(rfft_status(true, N, R, &results.rfft1f), &results.rfft1f);
}

TV_EXPORT LPXLOPER12 TV_STDCALL WRfft1b(int N, LPXLOPER12 R) {
  clear_result(&results.rfft1b);
  return array_answer(rfft_status(false, N, R, &results.rfft1b), &results.rfft1b);
}

}  // extern "C"
