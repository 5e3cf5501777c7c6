// The VBA entry points of the LAPACK drivers, called as VBA calls them: results equal to the C entry
// points' on the same data, every Info code in the order the checks run, nothing on the standard
// error stream but the C entry points' own reports, and every lock released.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bits.h"
#include "capture.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "vba_host.h"

namespace {

using vba::element;
using tvtest::same_bits;

// Every row or column beyond a problem's own rows and columns holds this value, in both layers
// alike, so a read of the padding shows up as a very large number instead of passing unnoticed.
const double junk = 1e300;  // fills the rows and columns of an array beyond the problem

// A rows x cols problem stored in an ld x cols column-major block, the rows beyond it holding junk.
std::vector<double> padded(int ld, int rows, int cols, const std::vector<double> &column_major) {
  // The block starts as all junk, and then column j of the problem is copied to offset j * ld. For
  // example, with padded(5, 3, 3, G) the element at row 1, column 2 lands at 1 + 2 * 5 = 11 and
  // comes from column_major[1 + 2 * 3] = G[7] = 1. The caller must keep ld >= rows and pass at
  // least rows * cols values.
  std::vector<double> block(static_cast<std::size_t>(ld) * cols, junk);
  for (int j = 0; j < cols; ++j)
    for (int i = 0; i < rows; ++i) block[i + j * ld] = column_major[i + j * rows];
  return block;
}

// What a call leaves: Info, the result (if any), and the arrays it may write.
struct outcome {
  int info = 0;
  double value = 0;
  std::vector<double> a, b, w;
  std::vector<std::int32_t> ipiv;
  std::string report;  // the standard error stream
};

// The result value is wrapped in a one-element vector so that same_bits checks it the same way as
// the arrays. The captured standard error text must match exactly, so the VBA call may report only
// what the C call reports.
void expect_same(const outcome &vba, const outcome &c, const char *what) {
  EXPECT_EQ(vba.info, c.info) << what;
  EXPECT_TRUE(same_bits({vba.value}, {c.value})) << what << ": " << vba.value << " vs " << c.value;
  EXPECT_TRUE(same_bits(vba.a, c.a)) << what << ": A";
  EXPECT_TRUE(same_bits(vba.b, c.b)) << what << ": B";
  EXPECT_TRUE(same_bits(vba.w, c.w)) << what << ": W/Ci";
  EXPECT_EQ(vba.ipiv, c.ipiv) << what;
  EXPECT_EQ(vba.report, c.report) << what;
}

// run fills every field except report. The report field gets whatever run writes to the standard
// error stream while it runs.
template <typename F>
outcome observed(F run) {
  outcome o;
  o.report = tvtest::capture_stderr([&] { run(o); });
  return o;
}

// G is general, S symmetric positive definite, N symmetric but indefinite; all 3 x 3, column-major.
const std::vector<double> G = {4, 2, 0, 1, 5, 3, 2, 1, 6};
// S is diagonally dominant with every diagonal element 4. Its 1-norm is 6, the column sum 1 + 4 +
// 1, which the TvDpocon rows pass as ANorm.
const std::vector<double> S = {4, 1, 0, 1, 4, 1, 0, 1, 4};
// The upper-left block [1 2; 2 1] has the eigenvalues 3 and -1, so N is indefinite. Cholesky fails
// at order 2, because 1 - 2 * 2 = -3 is not positive.
const std::vector<double> N = {1, 2, 0, 2, 1, 0, 0, 0, 3};
// The second column is twice the first, so the matrix is singular and dgesv gives a positive Info.
const std::vector<double> singular = {1, 2, 3, 2, 4, 6, 0, 1, 1};

// This is one comparison row. Both calls work on copies of the same data, and each records what it
// leaves in its own outcome.
struct comparison {
  const char *what;
  std::function<void(outcome &)> vba_call;
  std::function<void(outcome &)> c_call;
};

// Each lambda captures its loop values by copy, so the rows stay valid after this function
// returns.
std::vector<comparison> comparisons() {
  std::vector<comparison> rows;
  // Norms of G held in A(0 To 4, 1 To 3) and of its upper-left 2 x 3 corner.
  for (const char *norm : {"1", "O", "I", "F", "e", "M", "m", "f"}) {
    // With m = 2 only the first two rows of the 5-row array count, while the leading dimension
    // stays 5. work is sized m for the norms that need one entry per row.
    for (int m : {3, 2}) {
      rows.push_back({"TvDlange", [norm, m](outcome &o) {
                        // Here matrix(0, 1, 5, 3, ...) is A(0 To 4, 1 To 3), so the 0-based first
                        // dimension must not shift the data.
                        vba::array A = vba::array::matrix(0, 1, 5, 3, padded(5, 3, 3, G));
                        int32_t M = m, Nn = 3;
                        o.value = vba::call(TvDlange, norm, M, Nn, A, o.info);
                        // A is recorded so that both layers must leave it the same; the C side
                        // records its copy the same way.
                        o.a = A.as_doubles();
                      },
                      [norm, m](outcome &o) {
                        std::vector<double> a = padded(5, 3, 3, G), work(m);
                        o.value = _dlange(norm[0], m, 3, 5, a.data(), work.data());
                        o.a = a;
                      }});
    }
  }
  for (const char *norm : {"1", "I", "m", "F"}) {
    for (const char *uplo : {"U", "l"}) {
      rows.push_back({"TvDlansy", [=](outcome &o) {
                        // The lower bounds -2 and 7 are unusual on purpose: the result must not
                        // depend on where the array's bounds start.
                        vba::array A = vba::array::matrix(-2, 7, 4, 3, padded(4, 3, 3, N));
                        int32_t n = 3;
                        o.value = vba::call(TvDlansy, norm, uplo, n, A, o.info);
                      },
                      [=](outcome &o) {
                        std::vector<double> a = padded(4, 3, 3, N), work(3);
                        o.value = _dlansy(norm[0], uplo[0], 3, 4, a.data(), work.data());
                      }});
    }
  }
  // Linear systems: B a vector B(1 To 3) or a matrix B(0 To 3, 1 To 2) (ldb 4); a singular matrix.
  struct system {
    const char *what;
    std::vector<double> a;
    int nrhs;
  } systems[] = {{"TvDgesv: one right-hand side as a vector", G, 1},
                 {"TvDgesv: two right-hand sides in a taller array", G, 2},
                 {"TvDgesv: a singular matrix", singular, 1}};
  // The first system uses B(1 To 3) with ldb 3. The second uses B(0 To 3, 1 To 2) with ldb 4,
  // where the fourth row of each column is junk. IPiv has four elements for N = 3, and the C side
  // also uses four, so the extra zero must survive in both layers.
  for (const system &s : systems) {
    // Only the first three values are used when B is a vector. For two right-hand sides, padded
    // gives the columns {1, -2, 3, junk} and {0.5, 0.25, -8, junk}.
    const std::vector<double> b = {1, -2, 3, 0.5, 0.25, -8};
    rows.push_back({s.what, [s, b](outcome &o) {
                      vba::array A = vba::array::matrix(1, 1, 3, 3, s.a);
                      vba::array IPiv = vba::array::longs(0, {0, 0, 0, 0});
                      vba::array B = s.nrhs == 1 ? vba::array::doubles(1, {1, -2, 3})
                                                 : vba::array::matrix(0, 1, 4, 2, padded(4, 3, 2, b));
                      int32_t n = 3, nrhs = s.nrhs;
                      vba::call(TvDgesv, n, A, IPiv, B, o.info, nrhs);
                      o.a = A.as_doubles();
                      o.b = B.as_doubles();
                      o.ipiv = IPiv.as_longs();
                    },
                    [s, b](outcome &o) {
                      std::vector<double> a = s.a;
                      std::vector<double> bb = s.nrhs == 1 ? std::vector<double>{1, -2, 3} : padded(4, 3, 2, b);
                      std::vector<int> ipiv(4, 0);
                      // The leading dimension of B is 3 for the vector and 4 for the padded
                      // matrix, matching the first dimension of the VBA array.
                      _dgesv(3, s.nrhs, 3, a.data(), ipiv.data(), s.nrhs == 1 ? 3 : 4, bb.data(), &o.info);
                      o.a = a;
                      o.b = bb;
                      o.ipiv.assign(ipiv.begin(), ipiv.end());
                    }});
  }
  // The norm letter "x" is invalid and left for LAPACK to report. The NaN ANorm checks that both
  // layers pass it through the same way.
  for (const char *norm : {"1", "I", "x"}) {
    for (double anorm : {7.5, std::nan("")}) {
      rows.push_back({"TvDgecon", [=](outcome &o) {
                        vba::array A = vba::array::matrix(1, 1, 4, 3, padded(4, 3, 3, G));
                        int32_t n = 3;
                        double an = anorm;
                        vba::call(TvDgecon, norm, n, A, an, o.value, o.info);
                      },
                      [=](outcome &o) {
                        // work has 4N = 12 entries and iwork has N entries, the sizes dgecon
                        // takes.
                        std::vector<double> a = padded(4, 3, 3, G), work(12);
                        std::vector<int> iwork(3);
                        _dgecon(norm[0], 3, 4, a.data(), anorm, &o.value, work.data(), iwork.data(), &o.info);
                      }});
    }
  }
  struct spd {
    const char *what;
    const char *uplo;
    std::vector<double> a;
    int nrhs;
  } spds[] = {{"TvDposv: upper, one vector", "U", S, 1},
              {"TvDposv: lower case l, two columns", "l", S, 2},
              {"TvDposv: not positive definite", "U", N, 1},
              {"TvDposv: an unknown triangle letter", "Q", S, 1}};
  // The letter "l" checks lowercase, N makes Cholesky fail, and "Q" is an invalid triangle letter.
  // With one right-hand side, B(-1 To 2) has a fourth junk element, and the C side uses ldb 4 to
  // match.
  for (const spd &s : spds) {
    const std::vector<double> b = {1, 2, 3, -1, 0, 1};
    rows.push_back({s.what, [s, b](outcome &o) {
                      // A's bounds are (5 To 7, -5 To -3).
                      vba::array A = vba::array::matrix(5, -5, 3, 3, s.a);
                      vba::array B = s.nrhs == 1 ? vba::array::doubles(-1, {1, 2, 3, junk})
                                                 : vba::array::matrix(1, 1, 3, 2, b);
                      int32_t n = 3, nrhs = s.nrhs;
                      vba::call(TvDposv, s.uplo, n, A, B, o.info, nrhs);
                      o.a = A.as_doubles();
                      o.b = B.as_doubles();
                    },
                    [s, b](outcome &o) {
                      std::vector<double> a = s.a;
                      std::vector<double> bb = s.nrhs == 1 ? std::vector<double>{1, 2, 3, junk} : b;
                      _dposv(s.uplo[0], 3, s.nrhs, 3, a.data(), s.nrhs == 1 ? 4 : 3, bb.data(), &o.info);
                      o.a = a;
                      o.b = bb;
                    }});
  }
  // The letter "x" is invalid and is for LAPACK to report. ANorm 6 is the 1-norm of S.
  for (const char *uplo : {"U", "L", "x"}) {
    rows.push_back({"TvDpocon", [=](outcome &o) {
                      vba::array A = vba::array::matrix(1, 1, 3, 3, S);
                      int32_t n = 3;
                      double anorm = 6;
                      vba::call(TvDpocon, uplo, n, A, anorm, o.value, o.info);
                    },
                    [=](outcome &o) {
                      std::vector<double> a = S, work(9);
                      std::vector<int> iwork(3);
                      _dpocon(uplo[0], 3, 3, a.data(), 6, &o.value, work.data(), iwork.data(), &o.info);
                    }});
  }
  // The letter "X" is an invalid Jobz. W has a junk fourth element that neither layer may
  // overwrite.
  for (const char *jobz : {"V", "n", "X"}) {
    for (const char *uplo : {"U", "l"}) {
      rows.push_back({"TvDsyev", [=](outcome &o) {
                        vba::array A = vba::array::matrix(0, 0, 4, 3, padded(4, 3, 3, N));
                        vba::array W = vba::array::doubles(1, {0, 0, 0, junk});
                        int32_t n = 3;
                        vba::call(TvDsyev, jobz, uplo, n, A, W, o.info);
                        o.a = A.as_doubles();
                        o.w = W.as_doubles();
                      },
                      [=](outcome &o) {
                        // lwork is 34 * 3 = 102, well above dsyev's minimum of 3N - 1 = 8.
                        std::vector<double> a = padded(4, 3, 3, N), w = {0, 0, 0, junk}, work(34 * 3);
                        _dsyev(jobz[0], uplo[0], 3, 4, a.data(), w.data(), work.data(), 34 * 3, &o.info);
                        o.a = a;
                        o.w = w;
                      }});
    }
  }
  // Least squares: a line through four points (B a vector), the transposed problem, and an
  // underdetermined one (M = 2, N = 3: B needs 3 rows).
  struct fit {
    const char *what;
    const char *trans;
    int m, n;
    std::vector<double> a, b;
  } fits[] = {
      {"TvDgels: a line through four points", "N", 4, 2, {1, 1, 1, 1, 0, 1, 2, 3}, {1.1, 1.9, 3.2, 3.9}},
      {"TvDgels: the transposed problem", "t", 4, 2, {1, 1, 1, 1, 0, 1, 2, 3}, {1, 2, 0, 0}},
      {"TvDgels: underdetermined", "N", 2, 3, {1, 0, 1, 1, 0, 1}, {2, 3, 0}},
      {"TvDgels: a zero column", "N", 3, 2, {1, 1, 1, 0, 0, 0}, {1, 2, 4}},
      {"TvDgels: an unknown letter stops at the query", "Z", 3, 2, {1, 1, 1, 0, 1, 2}, {1, 2, 4}},
  };
  // ldb on the C side is the length of b, which is max(M, N) for every fit. For example, the
  // transposed problem has M = 4 and N = 2, so its b is {1, 2, 0, 0}: only two values count, but
  // four rows are needed for the result. The zero column makes the triangular factor singular, so
  // dgels gives a positive Info.
  for (const fit &f : fits) {
    rows.push_back({f.what, [f](outcome &o) {
                      vba::array A = vba::array::matrix(1, 1, f.m, f.n, f.a);
                      vba::array B = vba::array::doubles(1, f.b);
                      int32_t m = f.m, n = f.n, nrhs = 1;
                      vba::call(TvDgels, f.trans, m, n, A, B, o.info, nrhs);
                      o.a = A.as_doubles();
                      o.b = B.as_doubles();
                    },
                    [f](outcome &o) {
                      std::vector<double> a = f.a, b = f.b;
                      const int ldb = static_cast<int>(b.size());
                      double query = 0;
                      // This is a workspace query (lwork -1), which gives the needed size in
                      // query. An invalid Trans sets a negative Info here, so the second call
                      // never runs.
                      _dgels(f.trans[0], f.m, f.n, 1, f.m, a.data(), ldb, b.data(), &query, -1, &o.info);
                      if (o.info == 0) {
                        std::vector<double> work(static_cast<std::size_t>(query));
                        _dgels(f.trans[0], f.m, f.n, 1, f.m, a.data(), ldb, b.data(), work.data(),
                               static_cast<int>(query), &o.info);
                      }
                      o.a = a;
                      o.b = b;
                    }});
  }
  // Covariance from R = [2 1; 0 1] held in A(1 To 3, 1 To 2), every job.
  for (int job : {-1, 0, 1, 2}) {
    rows.push_back({"TvDgecov", [job](outcome &o) {
                      vba::array A = vba::array::matrix(1, 1, 3, 2, {2, 0, junk, 1, 1, junk});
                      vba::array Ci = job >= 0 ? vba::array::doubles(1, {9, 9}) : vba::array();
                      int32_t j = job, n = 2;
                      vba::call(TvDgecov, j, n, A, Ci, o.info);
                      o.a = A.as_doubles();
                      if (job >= 0) o.w = Ci.as_doubles();
                    },
                    [job](outcome &o) {
                      std::vector<double> a = {2, 0, junk, 1, 1, junk}, ci = {9, 9};
                      _dgecov(job, 2, 3, a.data(), job >= 0 ? ci.data() : nullptr, &o.info);
                      o.a = a;
                      if (job >= 0) o.w = ci;
                    }});
  }
  return rows;
}

// Both calls run under the same language so that their reports can match word for word. After each
// row, no lock faults may be left.
TEST(LapackVba, ResultsEqualTheCEntryPointsOnTheSameData) {
  tvtest::scoped_language language("en");
  for (const comparison &c : comparisons()) {
    const outcome v = observed(c.vba_call);
    const outcome r = observed(c.c_call);
    expect_same(v, r, c.what);
    EXPECT_EQ(vba::take_lock_faults(), std::vector<std::string>{}) << c.what;
  }
}

// Closed forms for a few of the same calls, so that both layers are also right, not only alike.
TEST(LapackVba, ClosedForms) {
  // A = [2 1; 1 3] gives 2x + y = 3 and x + 3y = 5. The determinant is 5, so x = (9 - 5) / 5 = 0.8
  // and y = (10 - 3) / 5 = 1.4. info starts at 99 so that the check shows it was overwritten.
  vba::array A = vba::array::matrix(1, 1, 2, 2, {2, 1, 1, 3});
  vba::array IPiv(element::Long, {{1, 2}});
  vba::array B = vba::array::doubles(0, {3, 5});
  int32_t n = 2, nrhs = 1, info = 99;
  vba::call(TvDgesv, n, A, IPiv, B, info, nrhs);
  EXPECT_EQ(info, 0);
  EXPECT_NEAR(B.at<double>(0), 0.8, 1e-15);
  EXPECT_NEAR(B.at<double>(1), 1.4, 1e-15);

  vba::array S = vba::array::matrix(1, 1, 2, 2, {2, 1, 1, 2});  // eigenvalues 1 and 3
  vba::array W(element::Double, {{1, 2}});
  // W(1 To 2) receives the eigenvalues in ascending order, so W(1) is 1 and W(2) is 3.
  vba::call(TvDsyev, "N", "U", n, S, W, info);
  EXPECT_EQ(info, 0);
  EXPECT_NEAR(W.at<double>(1), 1, 1e-15);
  EXPECT_NEAR(W.at<double>(2), 3, 1e-15);

  // Column-major {1, -2, 3, 4} is [1 3; -2 4]. Its column sums are 3 and 7, so the 1-norm is 7.
  // Its row sums are 4 and 6, so the infinity norm is 6. Its largest absolute element is 4. n is
  // still 2 from above.
  vba::array M = vba::array::matrix(1, 1, 2, 2, {1, -2, 3, 4});
  int32_t m = 2;
  EXPECT_EQ(vba::call(TvDlange, "1", m, n, M, info), 7.0);
  EXPECT_EQ(vba::call(TvDlange, "i", m, n, M, info), 6.0);
  EXPECT_EQ(vba::call(TvDlange, "M", m, n, M, info), 4.0);
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

// ---- Info codes ------------------------------------------------------------------------------

// The arrays of one call, made fresh for each row: good ones unless the row changes them.
struct args {
  vba::array a, ipiv, b, w;
  int32_t m = 3, n = 3, nrhs = 1, job = 1;
  double anorm = 1, rcond = -5;
  std::string norm = "1", uplo = "U", jobz = "N", trans = "N";
  // The text "<null>" stands for vbNullString, which is passed as a null pointer.
  const char *norm_ptr() const { return norm == "<null>" ? nullptr : norm.c_str(); }
  const char *uplo_ptr() const { return uplo == "<null>" ? nullptr : uplo.c_str(); }
  args()
      : a(vba::array::matrix(1, 1, 3, 3, S)),
        ipiv(vba::array::longs(1, {0, 0, 0})),
        b(vba::array::doubles(1, {1, 2, 3})),
        w(vba::array::doubles(1, {0, 0, 0})) {}
};

// An empty report means the VBA layer refused the call before LAPACK ran. Otherwise the report is
// LAPACK's own message.
struct info_case {
  const char *what;
  std::function<void(args &)> change;
  int info;
  const char *report;  // the C entry point's report, or "" when the VBA layer refuses
};

using entry = std::function<double(args &, int32_t &info)>;

// In the expected codes, each negative Info is the position of the bad argument in the VBA call.
// For TvDgesv, for example, N is 1, A is 2, IPiv is 3, B is 4 and NRHS is 6.
void run_info_cases(const char *name, const entry &call, const std::vector<info_case> &cases) {
  tvtest::scoped_language language("en");
  for (const info_case &c : cases) {
    args x;
    c.change(x);
    // The lock count of A is taken before the call, and the call must leave it the same.
    const std::uint32_t locks_a = x.a.descriptor() ? x.a.descriptor()->cLocks : 0;
    int32_t info = 12345;
    double result = -1;
    const std::string err = tvtest::capture_stderr([&] { result = call(x, info); });
    EXPECT_EQ(info, c.info) << name << ": " << c.what;
    EXPECT_EQ(err, c.report) << name << ": " << c.what;
    // A refusal is a negative Info above -100 with no report. For the norms the value returned
    // must then be 0.0. The other entries return 0.0 themselves, so they pass this check.
    if (c.info < 0 && c.info > -100 && std::string(c.report).empty()) {
      EXPECT_EQ(result, 0.0) << name << ": " << c.what;  // the norms return 0.0 on refusal
    }
    if (x.a.descriptor()) {
      EXPECT_EQ(x.a.descriptor()->cLocks, locks_a) << name << ": " << c.what;
      // Resetting to 0 keeps a count that a case forced to 0xFFFF from staying on the array when x
      // goes away.
      x.a.descriptor()->cLocks = 0;
    }
    EXPECT_EQ(vba::take_lock_faults(), std::vector<std::string>{}) << name << ": " << c.what;
  }
}

auto same = [](args &) {};
vba::array undimensioned() { return vba::array(); }
vba::array matrix_of(element type, int rows, int cols) { return vba::array(type, {{1, rows}, {1, cols}}); }
vba::array vector_of(element type, int count) { return vba::array(type, {{1, count}}); }
// This sets A's lock count to 0xFFFF. The cases expect the layer to refuse such an array with that
// array's Info code.
auto locked_to_the_limit(vba::array &a) { a.descriptor()->cLocks = 0xFFFF; }

// Norm is checked before M, and N < 0 is checked before the quick return for M = 0. With M or N
// equal to 0, the call returns Info 0 without touching A.
TEST(LapackVbaInfo, TvDlange) {
  run_info_cases("TvDlange", [](args &x, int32_t &info) {
    return vba::call(TvDlange, x.norm_ptr(), x.m, x.n, x.a, info);
  }, {
      {"a good call", same, 0, ""},
      {"the letter X", [](args &x) { x.norm = "X"; }, -1, ""},
      {"vbNullString", [](args &x) { x.norm = "<null>"; }, -1, ""},
      {"an empty string", [](args &x) { x.norm = ""; }, -1, ""},
      {"a bad letter comes before M < 0", [](args &x) { x.norm = "X"; x.m = -1; }, -1, ""},
      {"M < 0", [](args &x) { x.m = -1; }, -2, ""},
      {"N < 0", [](args &x) { x.n = -1; }, -3, ""},
      {"N < 0 comes before the quick return for M = 0", [](args &x) { x.m = 0; x.n = -1; }, -3, ""},
      {"M = 0: no array is looked at", [](args &x) { x.m = 0; x.a = undimensioned(); }, 0, ""},
      {"N = 0: no array is looked at", [](args &x) { x.n = 0; x.a = undimensioned(); }, 0, ""},
      {"A undimensioned", [](args &x) { x.a = undimensioned(); }, -4, ""},
      {"A with too few rows", [](args &x) { x.m = 4; }, -4, ""},
      {"A a vector", [](args &x) { x.a = vector_of(element::Double, 9); }, -4, ""},
      {"A of Singles", [](args &x) { x.a = matrix_of(element::Single, 3, 3); }, -4, ""},
      {"A locked to the limit", [](args &x) { locked_to_the_limit(x.a); }, -4, ""},
  });
}

// The triangle letter is checked by the VBA layer, which accepts "l". A bad norm is reported
// first.
TEST(LapackVbaInfo, TvDlansy) {
  run_info_cases("TvDlansy", [](args &x, int32_t &info) {
    return vba::call(TvDlansy, x.norm_ptr(), x.uplo_ptr(), x.n, x.a, info);
  }, {
      {"a good call", same, 0, ""},
      {"the norm letter X", [](args &x) { x.norm = "X"; }, -1, ""},
      {"a bad norm comes before a bad triangle", [](args &x) { x.norm = "X"; x.uplo = "X"; }, -1, ""},
      {"the triangle letter X", [](args &x) { x.uplo = "X"; }, -2, ""},
      {"the triangle as vbNullString", [](args &x) { x.uplo = "<null>"; }, -2, ""},
      {"a lower-case triangle letter", [](args &x) { x.uplo = "l"; }, 0, ""},
      {"N < 0", [](args &x) { x.n = -1; }, -3, ""},
      {"N = 0: no array is looked at", [](args &x) { x.n = 0; x.a = undimensioned(); }, 0, ""},
      {"A too small", [](args &x) { x.a = matrix_of(element::Double, 3, 2); }, -4, ""},
      {"A of Singles", [](args &x) { x.a = matrix_of(element::Single, 3, 3); }, -4, ""},
  });
}

// NRHS = 0 returns Info 0 before N is checked, while N < 0 is reported before NRHS < 0. A zero 3 x
// 3 A passes every check and reaches dgesv, which reports Info 1 and prints its message.
TEST(LapackVbaInfo, TvDgesv) {
  run_info_cases("TvDgesv", [](args &x, int32_t &info) {
    vba::call(TvDgesv, x.n, x.a, x.ipiv, x.b, info, x.nrhs);
    return 0.0;
  }, {
      {"a good call", same, 0, ""},
      {"N = 0: no array is looked at", [](args &x) { x.n = 0; x.a = undimensioned(); }, 0, ""},
      {"NRHS = 0 comes before N < 0", [](args &x) { x.nrhs = 0; x.n = -1; }, 0, ""},
      {"N < 0", [](args &x) { x.n = -1; }, -1, ""},
      {"N < 0 comes before NRHS < 0", [](args &x) { x.n = -1; x.nrhs = -1; }, -1, ""},
      {"NRHS < 0", [](args &x) { x.nrhs = -1; }, -6, ""},
      {"A undimensioned", [](args &x) { x.a = undimensioned(); }, -2, ""},
      {"A is checked before IPiv", [](args &x) { x.a = undimensioned(); x.ipiv = undimensioned(); }, -2, ""},
      {"A a vector", [](args &x) { x.a = vector_of(element::Double, 9); }, -2, ""},
      {"A of Singles", [](args &x) { x.a = matrix_of(element::Single, 3, 3); }, -2, ""},
      {"A locked to the limit", [](args &x) { locked_to_the_limit(x.a); }, -2, ""},
      {"IPiv too short", [](args &x) { x.ipiv = vector_of(element::Long, 2); }, -3, ""},
      {"IPiv of Integers", [](args &x) { x.ipiv = vector_of(element::Integer, 3); }, -3, ""},
      {"IPiv of Doubles", [](args &x) { x.ipiv = vector_of(element::Double, 3); }, -3, ""},
      {"IPiv two-dimensional", [](args &x) { x.ipiv = vba::array(element::Long, {{1, 3}, {1, 1}}); }, -3, ""},
      {"B a vector with NRHS = 2", [](args &x) { x.nrhs = 2; }, -4, ""},
      {"B too short", [](args &x) { x.b = vector_of(element::Double, 2); }, -4, ""},
      {"B of Singles", [](args &x) { x.b = vector_of(element::Single, 3); }, -4, ""},
      {"B a matrix for NRHS = 2", [](args &x) { x.nrhs = 2; x.b = matrix_of(element::Double, 3, 2); }, 0, ""},
      {"a singular matrix", [](args &x) { x.a = matrix_of(element::Double, 3, 3); }, 1,
       "** Error number 1 occurred in dgesv\n"},
  });
}

// IPiv of TvDgesv is the one Long array of the VBA layer. An array whose elements are not 4 bytes
// is refused with Info -3 before anything is written: a Double array was taken, and got LAPACK's
// 32-bit pivots packed two to a Double (4.24e-314, 0, ...) with Info 0.
TEST(LapackVbaArrays, TvDgesvTakesOnlyALongArrayAsIPiv) {
  // Integers(1 To 6) hold 6 x 2 = 12 bytes, enough room for three 4-byte pivots. It is still
  // refused, so the element type decides and not the byte count.
  struct row {
    const char *what;
    std::function<vba::array()> ipiv;
    int info;
  } rows[] = {
      {"Longs: solved", [] { return vba::array::longs(1, {9, 9, 9}); }, 0},
      {"Longs, 0-based and longer than N: solved",
       [] { return vba::array::longs(0, {9, 9, 9, 9}); }, 0},
      {"Doubles", [] { return vba::array::doubles(1, {9, 9, 9}); }, -3},
      {"Doubles, 0-based and longer than N",
       [] { return vba::array::doubles(0, {9, 9, 9, 9}); }, -3},
      {"Doubles, fewer than N", [] { return vba::array::doubles(1, {9, 9}); }, -3},
      {"Integers", [] { return vba::array(element::Integer, {{1, 6}}); }, -3},
  };
  // S x = b for x = (1, -1, 2); the diagonally dominant S needs no row exchange.
  const std::vector<double> b = {3, -1, 7};
  // S(1, -1, 2) gives 4 - 1 = 3, 1 - 4 + 2 = -1 and -1 + 8 = 7, which is b. Hence the pivots must
  // be 1, 2, 3.
  for (const row &r : rows) {
    vba::array A = vba::array::matrix(1, 1, 3, 3, S);
    vba::array B = vba::array::doubles(1, b);
    vba::array IPiv = r.ipiv();
    const std::uint32_t size = IPiv.descriptor()->cbElements;
    const std::uint32_t count = IPiv.descriptor()->rgsabound[0].cElements;
    const auto *p = static_cast<const unsigned char *>(IPiv.descriptor()->pvData);
    // The raw bytes of IPiv are copied as elements times element size, so that a refused call can
    // be shown to have changed none of them, whatever the element type.
    const std::vector<unsigned char> ipiv_before(p, p + std::size_t{size} * count);
    int32_t n = 3, nrhs = 1, info = 12345;
    const std::string err =
        tvtest::capture_stderr([&] { vba::call(TvDgesv, n, A, IPiv, B, info, nrhs); });
    EXPECT_EQ(info, r.info) << r.what;
    EXPECT_EQ(err, "") << r.what;
    if (r.info == 0) {
      const std::vector<std::int32_t> pivots = IPiv.as_longs();
      EXPECT_EQ(std::vector<std::int32_t>(pivots.begin(), pivots.begin() + 3),
                (std::vector<std::int32_t>{1, 2, 3})) << r.what;
      const std::vector<double> x = B.as_doubles(), expected = {1, -1, 2};
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], expected[i], 1e-15) << r.what;
    } else {
      EXPECT_TRUE(same_bits(A.as_doubles(), S)) << r.what << ": A untouched";
      EXPECT_TRUE(same_bits(B.as_doubles(), b)) << r.what << ": B untouched";
      EXPECT_EQ(std::vector<unsigned char>(p, p + std::size_t{size} * count), ipiv_before)
          << r.what << ": IPiv untouched";
    }
    EXPECT_EQ(vba::take_lock_faults(), std::vector<std::string>{}) << r.what;
  }
}

// N < 0 is reported before ANorm < 0, and ANorm < 0 before a bad A, so checks follow their own
// order and not argument positions. Norm is not checked by the VBA layer: LAPACK checks it and
// prints its report.
TEST(LapackVbaInfo, TvDgecon) {
  run_info_cases("TvDgecon", [](args &x, int32_t &info) {
    vba::call(TvDgecon, x.norm_ptr(), x.n, x.a, x.anorm, x.rcond, info);
    return 0.0;
  }, {
      {"a good call", same, 0, ""},
      {"N = 0: no array is looked at", [](args &x) { x.n = 0; x.a = undimensioned(); x.anorm = -1; }, 0, ""},
      {"N < 0", [](args &x) { x.n = -1; }, -2, ""},
      {"N < 0 comes before ANorm < 0", [](args &x) { x.n = -1; x.anorm = -1; }, -2, ""},
      {"ANorm < 0", [](args &x) { x.anorm = -1; }, -4, ""},
      {"ANorm < 0 comes before A", [](args &x) { x.anorm = -1; x.a = undimensioned(); }, -4, ""},
      {"A undimensioned", [](args &x) { x.a = undimensioned(); }, -3, ""},
      {"A of Singles", [](args &x) { x.a = matrix_of(element::Single, 3, 3); }, -3, ""},
      {"Norm is LAPACK's to check", [](args &x) { x.norm = "X"; }, -1,
       "** On entry to dgecon, parameter number 1 had an illegal value\n"},
      {"Norm as vbNullString", [](args &x) { x.norm = "<null>"; }, -1,
       "** On entry to dgecon, parameter number 1 had an illegal value\n"},
  });
}

// The zero 3 x 3 A fails Cholesky at order 1, so Info is 1 and LAPACK prints its report. A (1 To
// 2, 1 To 3) has too few rows.
TEST(LapackVbaInfo, TvDposv) {
  run_info_cases("TvDposv", [](args &x, int32_t &info) {
    vba::call(TvDposv, x.uplo_ptr(), x.n, x.a, x.b, info, x.nrhs);
    return 0.0;
  }, {
      {"a good call", same, 0, ""},
      {"N = 0: no array is looked at", [](args &x) { x.n = 0; x.a = undimensioned(); }, 0, ""},
      {"NRHS = 0: no array is looked at", [](args &x) { x.nrhs = 0; x.b = undimensioned(); }, 0, ""},
      {"N < 0", [](args &x) { x.n = -1; }, -2, ""},
      {"NRHS < 0", [](args &x) { x.nrhs = -1; }, -6, ""},
      {"A too small", [](args &x) { x.a = matrix_of(element::Double, 2, 3); }, -3, ""},
      {"B a vector with NRHS = 2", [](args &x) { x.nrhs = 2; }, -4, ""},
      {"B too short", [](args &x) { x.b = vector_of(element::Double, 2); }, -4, ""},
      {"Uplo is LAPACK's to check", [](args &x) { x.uplo = "Q"; }, -1,
       "** On entry to dposv, parameter number 1 had an illegal value\n"},
      {"not positive definite", [](args &x) { x.a = matrix_of(element::Double, 3, 3); }, 1,
       "** Error number 1 occurred in dposv\n"},
  });
}

// Uplo is left for LAPACK to check. N, ANorm and A are refused by the VBA layer with Info -2, -4
// and -3.
TEST(LapackVbaInfo, TvDpocon) {
  run_info_cases("TvDpocon", [](args &x, int32_t &info) {
    vba::call(TvDpocon, x.uplo_ptr(), x.n, x.a, x.anorm, x.rcond, info);
    return 0.0;
  }, {
      {"a good call", same, 0, ""},
      {"N = 0: no array is looked at", [](args &x) { x.n = 0; x.a = undimensioned(); }, 0, ""},
      {"N = -1", [](args &x) { x.n = -1; }, -2, ""},
      {"ANorm < 0", [](args &x) { x.anorm = -1; }, -4, ""},
      {"A a vector", [](args &x) { x.a = vector_of(element::Double, 9); }, -3, ""},
      {"Uplo is LAPACK's to check", [](args &x) { x.uplo = "x"; }, -1,
       "** On entry to dpocon, parameter number 1 had an illegal value\n"},
  });
}

// Argument positions are Jobz 1, Uplo 2, N 3, A 4 and W 5. W needs at least N Doubles and an
// allowed lock count.
TEST(LapackVbaInfo, TvDsyev) {
  run_info_cases("TvDsyev", [](args &x, int32_t &info) {
    vba::call(TvDsyev, x.jobz.c_str(), x.uplo_ptr(), x.n, x.a, x.w, info);
    return 0.0;
  }, {
      {"a good call", same, 0, ""},
      {"N = 0: no array is looked at", [](args &x) { x.n = 0; x.a = undimensioned(); }, 0, ""},
      {"N < 0", [](args &x) { x.n = -1; }, -3, ""},
      {"A too small", [](args &x) { x.a = matrix_of(element::Double, 3, 2); }, -4, ""},
      {"W too short", [](args &x) { x.w = vector_of(element::Double, 2); }, -5, ""},
      {"W of Singles", [](args &x) { x.w = vector_of(element::Single, 3); }, -5, ""},
      {"W locked to the limit", [](args &x) { locked_to_the_limit(x.w); }, -5, ""},
      {"Jobz is LAPACK's to check", [](args &x) { x.jobz = "X"; }, -1,
       "** On entry to dsyev, parameter number 1 had an illegal value\n"},
  });
}

// M = 0 returns Info 0 before N is checked. With M = 3 and N = 5, B must have max(M, N) = 5 rows,
// even though only three are data.
TEST(LapackVbaInfo, TvDgels) {
  run_info_cases("TvDgels", [](args &x, int32_t &info) {
    vba::call(TvDgels, x.trans.c_str(), x.m, x.n, x.a, x.b, info, x.nrhs);
    return 0.0;
  }, {
      {"a good call", same, 0, ""},
      {"M = 0 comes before N < 0", [](args &x) { x.m = 0; x.n = -1; x.a = undimensioned(); }, 0, ""},
      {"N = 0", [](args &x) { x.n = 0; x.a = undimensioned(); }, 0, ""},
      {"NRHS = 0", [](args &x) { x.nrhs = 0; x.b = undimensioned(); }, 0, ""},
      {"M < 0", [](args &x) { x.m = -1; }, -2, ""},
      {"N < 0", [](args &x) { x.n = -1; }, -3, ""},
      {"NRHS < 0", [](args &x) { x.nrhs = -1; }, -7, ""},
      {"A too small", [](args &x) { x.m = 4; }, -4, ""},
      {"M = 3, N = 5: B needs 5 rows",
       [](args &x) { x.n = 5; x.a = matrix_of(element::Double, 3, 5); }, -5, ""},
      {"M = 3, N = 5 with B(1 To 5)",
       [](args &x) {
         x.n = 5;
         // The columns are e1, e2, e3, (1, 1, 1) and (2, 0, 1). The first three make A of full row
         // rank, so dgels succeeds with Info 0.
         x.a = vba::array::matrix(1, 1, 3, 5, {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 2, 0, 1});
         x.b = vector_of(element::Double, 5);
       }, 0, ""},
      {"B of Singles", [](args &x) { x.b = vector_of(element::Single, 3); }, -5, ""},
      {"Trans is LAPACK's to check: the query stops the call", [](args &x) { x.trans = "Z"; }, -1,
       "** On entry to dgels, parameter number 1 had an illegal value\n"},
  });
}

// The quick return for N = 0 comes before the Job check, so Job = 5 passes there. With N = -1, Job
// = 0 is already above N and gives -1, while Job = -1 lets N's -2 show. Ci must hold N Doubles
// unless Job is -1. A zero A reaches dgecov, which reports Info 1.
TEST(LapackVbaInfo, TvDgecov) {
  run_info_cases("TvDgecov", [](args &x, int32_t &info) {
    vba::call(TvDgecov, x.job, x.n, x.a, x.w, info);
    return 0.0;
  }, {
      {"a good call", same, 0, ""},
      {"N = 0: no array is looked at", [](args &x) { x.n = 0; x.job = 5; x.a = undimensioned(); }, 0, ""},
      {"Job = -2", [](args &x) { x.job = -2; }, -1, ""},
      {"Job = N + 1", [](args &x) { x.job = 4; }, -1, ""},
      {"N = -1 with Job = 0: Job > N", [](args &x) { x.n = -1; x.job = 0; }, -1, ""},
      {"N = -1 with Job = -1", [](args &x) { x.n = -1; x.job = -1; }, -2, ""},
      {"A too small", [](args &x) { x.a = matrix_of(element::Double, 2, 2); }, -3, ""},
      {"Job = 2 with Ci of N - 1 elements", [](args &x) { x.job = 2; x.w = vector_of(element::Double, 2); }, -4, ""},
      {"Ci of Singles", [](args &x) { x.w = vector_of(element::Single, 3); }, -4, ""},
      {"Job = -1 does not look at Ci", [](args &x) { x.job = -1; x.w = undimensioned(); }, 0, ""},
      {"Job = 0 needs Ci", [](args &x) { x.job = 0; x.w = undimensioned(); }, -4, ""},
      {"a zero diagonal element of R", [](args &x) { x.job = -1; x.a = matrix_of(element::Double, 3, 3); }, 1,
       "** Error number 1 occurred in dgecov\n"},
  });
}

}  // namespace
