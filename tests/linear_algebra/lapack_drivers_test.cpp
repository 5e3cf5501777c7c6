// The LAPACK drivers' C entry points: results against closed forms, every renumbering row with the
// exact report on the standard error stream, in English and in Japanese.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "capture.h"
#include "tarvex.h"

namespace {

// The standard lines of the error-message library, as the system defines them.
std::string expected_line(const char *lang, const char *name, int info) {
  // Each expected line is formatted into this buffer, and snprintf keeps at most 255 bytes of it
  // plus the terminator.
  char buf[256];
  // Only the first letter is tested: "en" takes the English lines, and any other code takes the
  // Japanese ones; "ja" is the only other code passed here.
  if (lang[0] == 'e') {
    // A negative info names a parameter by its absolute value, so -3 prints "parameter number 3".
    // A positive info prints the error-number line with the value as it stands.
    if (info < 0)
      std::snprintf(buf, sizeof buf, "** On entry to %s, parameter number %d had an illegal value\n",
                    name, -info);
    else
      std::snprintf(buf, sizeof buf, "** Error number %d occurred in %s\n", info, name);
    return buf;
  }
  if (info < 0)
    std::snprintf(buf, sizeof buf, "** %sの呼び出しで第%dパラメータの値が正しくありません\n", name,
                  -info);
  else
    std::snprintf(buf, sizeof buf, "** %sでエラー(No.%d)が発生しました\n", name, info);
  // The Japanese line is passed through tvtest::to_shift_jis, so it is compared as the bytes that
  // helper returns rather than as the literal's own bytes.
  return tvtest::to_shift_jis(buf);
}

// One row of the report table. name is the routine name the printed line must carry, and
// expected_info is both the info the call must return and the number printed in that line.
struct report_case {
  const char *what;
  const char *name;
  int expected_info;
  std::function<int()> call;  // makes the call on fresh data and returns its info
};

// A 2 x 2 symmetric positive definite system used by several cases.
struct spd_system {
  // A = [2 1; 1 3] column-major, symmetric with leading minors 2 and 5, so it is positive
  // definite; b = (3, 5).
  double a[4] = {2, 1, 1, 3};
  double b[2] = {3, 5};
  int ipiv[2] = {0, 0};
  // work holds 16 doubles to match the lwork of 16 that the dsyev rows pass; iwork and w have room
  // for n = 2.
  double work[16] = {};
  int iwork[4] = {};
  double w[2] = {};
  double rcond = 0;
  // The sentinel 12345 makes any call that never writes info show up as a mismatch.
  int info = 12345;
};

// The rows are rebuilt on each call and each lambda makes its own arrays. A row can therefore run
// once per language and again in the child process without seeing the data an earlier run changed.
std::vector<report_case> report_cases() {
  return {
      {"dgesv: LAPACK's -4 (lda) is our -3", "dgesv", -3,
       [] { spd_system s; _dgesv(2, 1, 1, s.a, s.ipiv, 2, s.b, &s.info); return s.info; }},
      {"dgesv: LAPACK's -7 (ldb) is our -6", "dgesv", -6,
       [] { spd_system s; _dgesv(2, 1, 2, s.a, s.ipiv, 1, s.b, &s.info); return s.info; }},
      {"dgesv: -1 (n) is the same in both lists", "dgesv", -1,
       [] { spd_system s; _dgesv(-1, 1, 2, s.a, s.ipiv, 2, s.b, &s.info); return s.info; }},
      {"dgesv: -2 (nrhs) is the same in both lists", "dgesv", -2,
       [] { spd_system s; _dgesv(2, -1, 2, s.a, s.ipiv, 2, s.b, &s.info); return s.info; }},
      {"dgesv: a singular matrix reports its pivot index", "dgesv", 2,
       [] {
         // A = [1 2; 2 4] has rank 1. Partial pivoting swaps the rows to [2 4; 1 2], and the
         // multiplier 0.5 gives U(2,2) = 2 - 0.5 * 4 = 0, so info is the pivot index 2.
         double a[4] = {1, 2, 2, 4};
         double b[2] = {1, 1};
         int ipiv[2], info = 0;
         _dgesv(2, 1, 2, a, ipiv, 2, b, &info);
         return info;
       }},
      {"dgecon: LAPACK's -4 (lda) is our -3", "dgecon", -3,
       [] { spd_system s; _dgecon('1', 2, 1, s.a, 4, &s.rcond, s.work, s.iwork, &s.info); return s.info; }},
      {"dgecon: a bad norm letter is -1", "dgecon", -1,
       [] { spd_system s; _dgecon('X', 2, 2, s.a, 4, &s.rcond, s.work, s.iwork, &s.info); return s.info; }},
      {"dgecon: a negative anorm is LAPACK's -5, our -5", "dgecon", -5,
       [] { spd_system s; _dgecon('1', 2, 2, s.a, -1, &s.rcond, s.work, s.iwork, &s.info); return s.info; }},
      {"dposv: LAPACK's -5 (lda) is our -4", "dposv", -4,
       [] { spd_system s; _dposv('U', 2, 1, 1, s.a, 2, s.b, &s.info); return s.info; }},
      {"dposv: LAPACK's -7 (ldb) is our -6", "dposv", -6,
       [] { spd_system s; _dposv('U', 2, 1, 2, s.a, 1, s.b, &s.info); return s.info; }},
      {"dposv: a bad uplo letter is -1", "dposv", -1,
       [] { spd_system s; _dposv('Q', 2, 1, 2, s.a, 2, s.b, &s.info); return s.info; }},
      {"dposv: a matrix that is not positive definite", "dposv", 2,
       [] {
         // Cholesky of [1 2; 2 1] fails at step 2. R(1,1) = 1 and R(1,2) = 2, so the remaining
         // pivot is 1 - 2 * 2 = -3, which has no real square root; info is 2.
         double a[4] = {1, 2, 2, 1};
         double b[2] = {1, 1};
         int info = 0;
         _dposv('U', 2, 1, 2, a, 2, b, &info);
         return info;
       }},
      {"dpocon: LAPACK's -4 (lda) is our -3", "dpocon", -3,
       [] { spd_system s; _dpocon('U', 2, 1, s.a, 4, &s.rcond, s.work, s.iwork, &s.info); return s.info; }},
      {"dsyev: LAPACK's -5 (lda) is our -4", "dsyev", -4,
       [] { spd_system s; _dsyev('V', 'U', 2, 1, s.a, s.w, s.work, 16, &s.info); return s.info; }},
      {"dsyev: a bad jobz letter is -1", "dsyev", -1,
       [] { spd_system s; _dsyev('X', 'U', 2, 2, s.a, s.w, s.work, 16, &s.info); return s.info; }},
      {"dsyev: a too small lwork is -8 in both lists", "dsyev", -8,
       [] { spd_system s; _dsyev('V', 'U', 2, 2, s.a, s.w, s.work, 1, &s.info); return s.info; }},
      {"dgels: LAPACK's -6 (lda) is our -5", "dgels", -5,
       [] {
         // The row count m = 3 needs lda of at least 3. In _dgels the list runs trans, m, n, nrhs,
         // lda, so lda is the fifth argument and is reported as -5.
         double a[6] = {1, 1, 1, 0, 1, 2}, b[3] = {1, 2, 4}, work[64];
         int info = 0;
         _dgels('N', 3, 2, 1, 2, a, 3, b, work, 64, &info);
         return info;
       }},
      {"dgels: LAPACK's -8 (ldb) is our -7", "dgels", -7,
       [] {
         // ldb 2 is below max(m, n) = 3. ldb is the seventh argument of _dgels, just before b,
         // hence -7.
         double a[6] = {1, 1, 1, 0, 1, 2}, b[3] = {1, 2, 4}, work[64];
         int info = 0;
         _dgels('N', 3, 2, 1, 3, a, 2, b, work, 64, &info);
         return info;
       }},
      {"dgels: a too small lwork stays -10", "dgels", -10,
       [] {
         // lwork 1 is below the minimum. lwork is the tenth argument in both lists, so the number
         // is unchanged.
         double a[6] = {1, 1, 1, 0, 1, 2}, b[3] = {1, 2, 4}, work[64];
         int info = 0;
         _dgels('N', 3, 2, 1, 3, a, 3, b, work, 1, &info);
         return info;
       }},
      {"dgels: a zero diagonal element of R", "dgels", 2,
       [] {
         // The second column of A is all zeros, so the triangular factor has R(2,2) = 0, which
         // dgels reports as info 2.
         double a[6] = {1, 1, 1, 0, 0, 0}, b[3] = {1, 2, 4}, work[64];
         int info = 0;
         _dgels('N', 3, 2, 1, 3, a, 3, b, work, 64, &info);
         return info;
       }},
      {"dgels: a bad trans letter is -1", "dgels", -1,
       [] {
         double a[6] = {1, 1, 1, 0, 1, 2}, b[3] = {1, 2, 4}, work[64];
         int info = 0;
         _dgels('C', 3, 2, 1, 3, a, 3, b, work, 64, &info);
         return info;
       }},
      {"dsyev: a bad uplo letter is -2", "dsyev", -2,
       [] { spd_system s; _dsyev('N', 'X', 2, 2, s.a, s.w, s.work, 16, &s.info); return s.info; }},
      {"dpocon: a bad uplo letter is -1", "dpocon", -1,
       [] { spd_system s; _dpocon('X', 2, 2, s.a, 4, &s.rcond, s.work, s.iwork, &s.info); return s.info; }},
      {"dgecov: job n+1 is -1", "dgecov", -1,
       [] { double a[4] = {2, 0, 1, 1}, ci[2]; int info = 0; _dgecov(3, 2, 2, a, ci, &info); return info; }},
      {"dgecov: n < 0 with job -1 is -2", "dgecov", -2,
       [] { double a[4] = {2, 0, 1, 1}, ci[2]; int info = 0; _dgecov(-1, -1, 2, a, ci, &info); return info; }},
      {"dgecov: its -4 (lda) is our -3", "dgecov", -3,
       [] { double a[4] = {2, 0, 1, 1}, ci[2]; int info = 0; _dgecov(1, 2, 0, a, ci, &info); return info; }},
      {"dgecov: a zero diagonal element of R (job -1)", "dgecov", 2,
       [] { double a[4] = {2, 0, 1, 0}, ci[2]; int info = 0; _dgecov(-1, 2, 2, a, ci, &info); return info; }},
  };
}

TEST(LapackDrivers, EveryRenumberingRowIsReportedExactly) {
  for (const char *lang : {"en", "ja"}) {
    // A language the system cannot provide is skipped, not failed.
    if (!tvtest::language_available(lang)) continue;
    // The language stays in force until this iteration's scope ends.
    tvtest::scoped_language language(lang);
    for (const report_case &c : report_cases()) {
      int info = 0;
      std::string out;
      // The standard error capture is nested inside the standard output capture, so output to
      // either stream during the call is caught, each on its own.
      std::string printed = tvtest::capture_stdout([&] {
        out = tvtest::capture_stderr([&] { info = c.call(); });
      });
      EXPECT_EQ(info, c.expected_info) << c.what;
      // The error stream must hold exactly the one line that expected_line builds, with nothing
      // before or after it.
      EXPECT_EQ(out, expected_line(lang, c.name, c.expected_info)) << lang << ": " << c.what;
      EXPECT_EQ(printed, "") << "nothing goes to standard output: " << c.what;
    }
  }
}

// LAPACK's own error handler prints and stops the process with status 0, which would pass for
// success; the entry points never let LAPACK reach it. Every case runs in a child that must come
// back with the expected infos and exit with its own code.
TEST(LapackDrivers, ProcessSurvivesEveryIllegalArgument) {
  // The block runs in a child process and exits with 42 only when every row returned its expected
  // info. An exit with status 0 from inside a call fails this test, and so does code 1 from a
  // mismatch.
  EXPECT_EXIT(
      {
        int wrong = 0;
        for (const report_case &c : report_cases())
          if (c.call() != c.expected_info) ++wrong;
        std::exit(wrong == 0 ? 42 : 1);
      },
      ::testing::ExitedWithCode(42), "");
}

TEST(LapackDrivers, SuccessReportsNothing) {
  spd_system s;
  // A successful solve must leave the error stream empty.
  std::string out = tvtest::capture_stderr([&] { _dgesv(2, 1, 2, s.a, s.ipiv, 2, s.b, &s.info); });
  EXPECT_EQ(s.info, 0);
  EXPECT_EQ(out, "");
}

TEST(LapackDrivers, Norms) {
  // A = [1 -2; 3 4] column-major.
  double a[4] = {1, 3, -2, 4};
  // work has m = 2 doubles, the length LAPACK's dlange uses for the 'I' norm.
  double work[2];
  // For A = [1 -2; 3 4] the largest magnitude is 4. The column sums of magnitudes are 4 and 6, the
  // row sums are 3 and 7, and the squares sum to 1 + 9 + 4 + 16 = 30. Each norm letter is accepted
  // in either case, and 'E' acts as 'F'.
  struct row { char norm; double expected; } general[] = {
      {'M', 4}, {'m', 4}, {'1', 6}, {'O', 6}, {'o', 6}, {'I', 7}, {'i', 7},
      {'F', std::sqrt(30.0)}, {'f', std::sqrt(30.0)}, {'E', std::sqrt(30.0)}, {'e', std::sqrt(30.0)},
  };
  for (const row &r : general)
    EXPECT_DOUBLE_EQ(_dlange(r.norm, 2, 2, 2, a, work), r.expected) << r.norm;
  // S = [2 -1; -1 3], only the upper triangle is read (the lower holds a decoy).
  double s[4] = {2, 99, -1, 3};
  // For S read from its upper triangle, the largest magnitude is 3, the column and row sums are
  // both 3 and 4, and the squares sum to 4 + 1 + 1 + 9 = 15. If the decoy 99 were read, every one
  // of these values would change.
  struct row symmetric[] = {{'M', 3}, {'1', 4}, {'O', 4}, {'I', 4}, {'F', std::sqrt(15.0)}};
  for (const row &r : symmetric)
    EXPECT_DOUBLE_EQ(_dlansy(r.norm, 'U', 2, 2, s, work), r.expected) << r.norm;
  // Letters outside the accepted set, including the null character, give NaN on a non-empty
  // matrix.
  for (char unknown : {'X', 'N', '2', '\0'}) {
    EXPECT_TRUE(std::isnan(_dlange(unknown, 2, 2, 2, a, work))) << unknown;
    EXPECT_TRUE(std::isnan(_dlansy(unknown, 'U', 2, 2, s, work))) << unknown;
    // The norm of an empty matrix is 0 whatever the letter.
    EXPECT_EQ(_dlange(unknown, 0, 2, 1, a, work), 0.0) << unknown;
    EXPECT_EQ(_dlange(unknown, 2, 0, 2, a, work), 0.0) << unknown;
    EXPECT_EQ(_dlansy(unknown, 'U', 0, 1, s, work), 0.0) << unknown;
  }
}

TEST(LapackDrivers, LinearSystemsAndConditionAgainstClosedForms) {
  // A = [2 1; 1 3], b = (3, 5): x = (4/5, 7/5); A^-1 = [3 -1; -1 2] / 5, so the one-norm condition
  // number is 4 * 4/5 and rcond = 5/16.
  spd_system g;
  // The norm is taken before _dgesv, which overwrites g.a with its LU factors. _dgecon then reads
  // those factors but needs the norm of the original matrix, here the larger column sum 4.
  double anorm = _dlange('1', 2, 2, 2, g.a, g.work);
  _dgesv(2, 1, 2, g.a, g.ipiv, 2, g.b, &g.info);
  ASSERT_EQ(g.info, 0);
  EXPECT_NEAR(g.b[0], 0.8, 1e-15);
  EXPECT_NEAR(g.b[1], 1.4, 1e-15);
  _dgecon('1', 2, 2, g.a, anorm, &g.rcond, g.work, g.iwork, &g.info);
  EXPECT_EQ(g.info, 0);
  EXPECT_NEAR(g.rcond, 5.0 / 16.0, 1e-15);

  spd_system p;
  p.a[1] = 1e300;  // below the diagonal: not read with uplo 'U'
  _dposv('U', 2, 1, 2, p.a, 2, p.b, &p.info);
  ASSERT_EQ(p.info, 0);
  EXPECT_NEAR(p.b[0], 0.8, 1e-15);
  EXPECT_NEAR(p.b[1], 1.4, 1e-15);
  // _dpocon reads the Cholesky factor that _dposv left in p.a and is given the same one-norm, 4,
  // as a literal.
  _dpocon('U', 2, 2, p.a, 4, &p.rcond, p.work, p.iwork, &p.info);
  EXPECT_EQ(p.info, 0);
  EXPECT_NEAR(p.rcond, 5.0 / 16.0, 1e-15);
}

TEST(LapackDrivers, SymmetricEigenproblem) {
  // [2 1; 1 2]: eigenvalues 1 and 3 with eigenvectors (1, -1)/sqrt 2 and (1, 1)/sqrt 2.
  double a[4] = {2, 1, 1, 2}, w[2], work[64];
  int info = -1;
  _dsyev('V', 'U', 2, 2, a, w, work, 64, &info);
  ASSERT_EQ(info, 0);
  EXPECT_NEAR(w[0], 1, 1e-15);
  EXPECT_NEAR(w[1], 3, 1e-15);
  const double r = 1 / std::sqrt(2.0);
  // An eigenvector's sign is not fixed, so the test checks magnitudes and products of components.
  // (1, -1)/sqrt 2 gives a product of -0.5 in the first column, and (1, 1)/sqrt 2 gives 0.5 in the
  // second.
  EXPECT_NEAR(std::fabs(a[0]), r, 1e-15);
  EXPECT_NEAR(a[0] * a[1], -0.5, 1e-15);
  EXPECT_NEAR(a[2] * a[3], 0.5, 1e-15);
  // The workspace query answers the optimal size in work[0].
  double query = 0;
  // lwork -1 only asks for the size, which must be at least 3n - 1 = 5 for n = 2.
  _dsyev('V', 'U', 2, 2, a, w, &query, -1, &info);
  EXPECT_EQ(info, 0);
  EXPECT_GE(query, 3 * 2 - 1);
}

TEST(LapackDrivers, LeastSquaresAndItsCovariance) {
  // Fit y = c0 + c1 t to (0, 1), (1, 2), (2, 4): the normal equations [3 3; 3 5] c = (7, 10) give
  // c = (5/6, 3/2), and the covariance (A^T A)^-1 = [5 -3; -3 3] / 6.
  double a[6] = {1, 1, 1, 0, 1, 2}, b[3] = {1, 2, 4}, work[64];
  int info = -1;
  _dgels('N', 3, 2, 1, 3, a, 3, b, work, 64, &info);
  ASSERT_EQ(info, 0);
  EXPECT_NEAR(b[0], 5.0 / 6.0, 1e-15);
  EXPECT_NEAR(b[1], 1.5, 1e-15);
  double ci[2];
  // _dgels leaves the triangular factor R of A = QR in the upper triangle of a, and R^T R = A^T A.
  // Job -1 with lda 3 therefore writes (A^T A)^-1 into that triangle: a[0] = 5/6, a[3] (row 1,
  // column 2) = -3/6 and a[4] = 3/6.
  _dgecov(-1, 2, 3, a, ci, &info);
  ASSERT_EQ(info, 0);
  EXPECT_NEAR(a[0], 5.0 / 6.0, 1e-15);
  EXPECT_NEAR(a[3], -0.5, 1e-15);
  EXPECT_NEAR(a[4], 0.5, 1e-15);
}

}  // namespace
