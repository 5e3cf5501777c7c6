// Fuzz target: the C and x_ entry points called with hostile sizes and values, every array exactly
// as long as the call's own arguments make it (capped where the library must refuse the sizes),
// and user functions that may answer NaN, infinities or huge values. A crash, a sanitizer report
// or a hang is a fault.
#include <cmath>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "tarvex.h"

namespace {

using tvfuzz::cap;

// One stream of function values, shared by every user function below and reset for each input, so
// an input replays the same answers in the same order.
tvfuzz::function_values fv;

double TV_CDECL scalar(double x) {
  return fv.at(&x, 1);
}
// Each component draws a fresh value from the stream, so the components differ even at the same
// point; every draw reads all n entries of x.
void TV_CDECL vector_n(int n, const double *x, double *f, int *) {
  for (int i = 0; i < n; ++i) f[i] = fv.at(x, n) * (i + 1) - x[i];
}
void TV_CDECL vector_mn(int m, int n, const double *x, double *f, int *iflag) {
  for (int i = 0; i < m; ++i) f[i] = fv.at(x, n) + i * (i < n ? x[i] : 1.0);
  // Only when the hostile rate is 7, and then about once in 97 evaluations, the function also sets
  // iflag to -1.
  if (fv.hostile_every == 7 && (fv.state >> 50) % 97 == 0) *iflag = -1;
}
void TV_CDECL minimand(int n, const double *x, double *f) {
  *f = fv.at(x, n);
}
void TV_CDECL derivative(int n, double t, const double *y, double *yp) {
  // Keeps the stream's values small beside -y, so the right-hand side stays near plain decay
  // unless the stream turns hostile.
  for (int i = 0; i < n; ++i) yp[i] = -y[i] + std::sin(t) * fv.at(y, n) * 1e-3;
}

// Length of an array that n elements need, kept within the cap; the size passed stays n.
std::size_t len(std::int64_t n) {
  // For example, len(-5) is 1, len(7) is 7 and len(INT_MAX) is 4096, so hostile sizes never make
  // an array larger than the cap.
  return n < 1 ? 1 : n > cap ? cap : static_cast<std::size_t>(n);
}

void solvers(tvfuzz::input &in) {
  int info = 0;
  // in.size can also give values such as -1, INT_MIN or 1 << 30, and these reach the solvers
  // unchanged.
  const int n = in.size(6), m = in.size(8);
  // f takes the larger of m and n, because the least-squares solver fills m residuals and the
  // others fill n.
  std::vector<double> x = in.values(static_cast<int>(len(n))), f(len(m > n ? m : n));
  const double tol = in.value();
  // Enough for any of the solvers below when the sizes are small; hostile sizes get a short one.
  const std::int64_t nn = n < 0 || n > cap ? 0 : n, mm = m < 0 || m > cap ? 0 : m;
  // With sizes over the cap or below zero counted as zero, the product cannot overflow; for n = 3
  // and m = 4 the sum is 39 + 36 + 42 = 117.
  const int lwa =
      in.flag() ? in.size(400)
                : static_cast<int>(len(nn * (3 * nn + 17) / 2 + mm * (nn + 6) + nn * (nn + 11)));
  std::vector<double> wa(len(lwa));
  std::vector<int> iwa(len(n));
  // Sizes beyond the arrays are passed only together with a workspace length that must refuse them.
  const bool within = n <= cap && m <= cap && lwa <= cap;
  switch (in.pick(9)) {
    case 0:
      // hybrd1, lmdif1 and optif0 run only when no size can exceed its capped array.
      if (within) _hybrd1(vector_n, n, x.data(), f.data(), tol, wa.data(), lwa, &info);
      break;
    case 1:
      if (within)
        _lmdif1(vector_mn, m, n, x.data(), f.data(), tol, wa.data(), lwa, iwa.data(), &info);
      break;
    case 2: {
      std::vector<double> xpls(len(n));
      double fpls = 0;
      if (within) _optif0(n, x.data(), minimand, xpls.data(), &fpls, wa.data(), lwa, &info);
      break;
    }
    case 3: {
      double b = in.value(), c = in.value();
      // b and c are passed by address and may be changed by the call.
      _dfzero(scalar, &b, &c, in.value(), in.value(), in.value(), &info);
      break;
    }
    case 4: _dfmin(in.value(), in.value(), scalar, in.value()); break;
    case 5: {
      double r, e, ra, rs;
      _qk15(scalar, in.value(), in.value(), &r, &e, &ra, &rs);
      break;
    }
    case 6:
    case 7: {
      const int limit = in.size(60);
      // The default is four doubles per subinterval, and a limit out of range counts as one.
      const int lenw = in.flag() ? in.size(240) : 4 * (limit > 0 && limit <= cap ? limit : 1);
      std::vector<double> work(len(lenw));
      std::vector<int> iwork(len(limit));
      double result, abserr;
      int neval, last;
      // The arrays were made with capped lengths, so a limit or lenw over the cap would describe
      // more than exists; such calls are skipped.
      if (limit > cap || lenw > cap) break;
      if (in.flag())
        _qag(scalar, in.value(), in.value(), in.value(), in.value(), in.size(8), limit, &result,
             &abserr, &neval, &last, work.data(), lenw, iwork.data(), &info);
      else
        _qagi(scalar, in.value(), in.pick(5) - 2, in.value(), in.value(), limit, &result, &abserr,
              &neval, &last, work.data(), lenw, iwork.data(), &info);
      break;
    }
    case 8: {
      const int itol = in.flag() ? 1 : 0, mode = in.size(3);
      // For n = 2 the default is 42 doubles; a negative n makes the product negative, and len
      // turns that into 1.
      const int lwork = in.flag() ? in.size(200) : static_cast<int>(len(11LL * n + 20));
      const int liwork = in.flag() ? in.size(30) : 20;
      std::vector<double> y = in.values(static_cast<int>(len(n))), work(len(lwork));
      // Tolerances are per component only when itol is 1; otherwise each is a single scalar.
      std::vector<double> rtol(itol == 1 ? len(n) : 1), atol(itol == 1 ? len(n) : 1);
      for (double &v : rtol) v = in.flag() ? 1e-6 : in.value();
      for (double &v : atol) v = in.flag() ? 1e-9 : in.value();
      std::vector<int> iwork(len(liwork));
      double t = in.flag() ? 0.0 : in.value();
      if (n > cap || lwork > cap || liwork > cap) break;
      info = 0;
      // Up to four successive calls continue from the t and y the previous call left, each with a
      // new output point.
      for (int call = 0; call < 4; ++call) {
        _derkf(n, derivative, &t, y.data(), in.value(), rtol.data(), atol.data(), itol, mode,
               work.data(), lwork, iwork.data(), liwork, &info);
        // A negative info or the code 16 ends the sequence.
        if (info < 0 || info == 16) break;
        // The interpolation is tried only in mode 2, just before the current t, using the work
        // array the integrator filled.
        if (in.flag() && mode == 2 && n >= 1) _derkf_int(n, t - 1e-3, y.data(), work.data());
        // The next call may receive an arbitrary code instead of the one the integrator returned.
        if (in.flag()) info = in.size(16);
      }
      break;
    }
  }
}

void interpolation_and_fft(tvfuzz::input &in) {
  int info = 0;
  const int n = in.size(10), incfd = in.flag() ? 1 : in.size(3);
  // Bounding n first keeps the stride product below within the range of a 64-bit integer.
  if (n > cap || n < -cap) return;
  // A stride layout of n values needs (n - 1) * incfd + 1 entries; for n = 4 and incfd = 3 that is
  // 10, and a stride below 1 is sized as 1.
  const std::int64_t flen = n < 1 ? 1 : (std::int64_t{n} - 1) * (incfd < 1 ? 1 : incfd) + 1;
  if (flen > cap) return;
  std::vector<double> x =
      in.flag() ? in.increasing(static_cast<int>(len(n))) : in.values(static_cast<int>(len(n)));
  std::vector<double> f = in.values(static_cast<int>(flen)), d = in.values(static_cast<int>(flen));
  switch (in.pick(5)) {
    case 0: {
      const int nwk = in.flag() ? 2 * n : in.size(24);
      if (nwk > cap) break;
      std::vector<double> wk(len(nwk));
      _pchse(n, x.data(), f.data(), d.data(), incfd, wk.data(), nwk, &info);
      break;
    }
    case 1: {
      const int ne = in.size(9);
      if (ne > cap) break;
      std::vector<double> xe = in.values(static_cast<int>(len(ne))), fe(len(ne));
      _pchfe(n, x.data(), f.data(), d.data(), incfd, in.flag() ? 1 : 0, ne, xe.data(), fe.data(),
             &info);
      break;
    }
    case 2:
      _pchia(n, x.data(), f.data(), d.data(), incfd, in.flag() ? -1 : 0, in.value(), in.value(),
             &info);
      break;
    case 3: {
      const int deg = in.size(10);
      if (deg > cap / 8) break;
      std::vector<double> a = in.values(static_cast<int>(len(deg + 1LL))), zr(len(deg)),
                          zi(len(deg)), s(len(deg)), work(len(8LL * deg + 6));
      int iter = 0;
      // The sweeps are the caller's to bound: a limit in the millions is a long call, not a hang.
      const int maxiter = in.pick(6) == 0 ? -in.pick(3) : in.pick(200);
      _rpzero2(deg, a.data(), zr.data(), zi.data(), in.size(2), maxiter, &iter, s.data(),
               work.data(), &info);
      break;
    }
    case 4: {
      const int m = in.size(64), inc = in.flag() ? 1 : in.size(3);
      const int lensav =
          in.flag() ? in.size(90) : static_cast<int>(len(m + std::log2(m > 0 ? m : 1) + 4));
      const std::int64_t lenr = m < 1 ? 1 : (std::int64_t{m} - 1) * (inc < 1 ? 1 : inc) + 1;
      if (m > cap || lensav > cap || lenr > cap) break;
      std::vector<double> wsave(len(lensav)), r = in.values(static_cast<int>(lenr)), work(len(m));
      _rfft1i(m, wsave.data(), lensav, &info);
      // One saved entry may be overwritten after initialisation, so the transform runs on a table
      // the initialiser did not produce.
      if (in.flag() && !wsave.empty()) wsave[in.pick(static_cast<int>(wsave.size()))] = in.value();
      if (in.flag())
        _rfft1f(m, inc, r.data(), static_cast<int>(lenr), wsave.data(), lensav, work.data(), m,
                &info);
      else
        _rfft1b(m, inc, r.data(), static_cast<int>(lenr), wsave.data(), lensav, work.data(), m,
                &info);
      break;
    }
  }
}

void linear_algebra(tvfuzz::input &in) {
  int info = 0;
  const int n = in.size(8), nrhs = in.size(4), lda = in.flag() ? n : in.size(10);
  const int ldb = in.flag() ? n : in.size(10);
  // The matrix holds lda columns' worth for each of n columns; sizes below 1 count as 1, and the
  // product is formed in 64 bits before the cap check.
  const std::int64_t alen = std::int64_t{lda < 1 ? 1 : lda} * (n < 1 ? 1 : n);
  const std::int64_t blen = std::int64_t{ldb < 1 ? 1 : ldb} * (nrhs < 1 ? 1 : nrhs);
  if (alen > cap || blen > cap || n > cap) return;
  std::vector<double> a = in.values(static_cast<int>(alen)), b = in.values(static_cast<int>(blen));
  std::vector<int> ipiv(len(n));
  // pick(8) can also choose the terminating '\0', so a NUL character is passed as an option letter
  // too.
  static const char letters[] = {'U', 'L', 'u', 'N', 'T', 'V', 'X', '\0'};
  const char c1 = letters[in.pick(8)], c2 = letters[in.pick(8)];
  switch (in.pick(4)) {
    case 0: _dgesv(n, nrhs, lda, a.data(), ipiv.data(), ldb, b.data(), &info); break;
    case 1: _dposv(c1, n, nrhs, lda, a.data(), ldb, b.data(), &info); break;
    case 2: {
      const int lwork = in.flag() ? in.size(64) : static_cast<int>(len(3LL * n));
      if (lwork > cap) break;
      std::vector<double> w(len(n)), work(len(lwork));
      _dsyev(c1, c2, n, lda, a.data(), w.data(), work.data(), lwork, &info);
      break;
    }
    case 3: {
      std::vector<double> ci(len(n));
      // The first argument is either an ordinary size or a value from -2 to 9.
      _dgecov(in.pick(4) == 0 ? in.size(10) : in.pick(12) - 2, n, lda, a.data(), ci.data(), &info);
      break;
    }
  }
}

void special_functions(tvfuzz::input &in) {
  int err = 0;
  const double x = in.value(), y = in.value();
  typedef double(TV_CDECL * one)(double, int *);
  typedef double(TV_CDECL * two)(double, double, int *);
  static const one ones[] = {x_sqrt1pm1, x_sin_pi, x_li,     x_ei,     x_digamma, x_besj0,  x_besj1,
                             x_besy0,    x_besy1,  x_besi0,  x_besi0e, x_besi1,   x_besi1e, x_besk0,
                             x_besk0e,   x_besk1,  x_besk1e, x_celli1, x_celli2};
  static const two twos[] = {x_powm1, x_besjnu, x_besynu, x_besinu, x_besknu, x_celli3};
  switch (in.pick(4)) {
    case 0: ones[in.pick(sizeof ones / sizeof ones[0])](x, &err); break;
    case 1: twos[in.pick(sizeof twos / sizeof twos[0])](x, y, &err); break;
    case 2: x_factorial(in.size(200), &err); break;
    case 3: {
      const int n = in.size(20);
      if (n > cap) break;
      std::vector<double> c = in.values(static_cast<int>(len(n)));
      x_chebs(c.data(), n, x, &err);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  tvfuzz::input in(data, size);
  // The seed is forced odd. One input in four makes every fifth to ninth value hostile, and the
  // rest never do.
  fv = tvfuzz::function_values{in.bits() | 1ull, in.pick(4) == 0 ? 5 + in.pick(5) : 0};
  // At most eight operations run per input, and the loop ends early once the input is used up.
  for (int op = 0; op < 8 && !in.empty(); ++op) {
    switch (in.pick(4)) {
      case 0: solvers(in); break;
      case 1: interpolation_and_fft(in); break;
      case 2: linear_algebra(in); break;
      case 3: special_functions(in); break;
    }
  }
  return 0;
}
