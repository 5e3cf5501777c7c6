// WDgesv, WDposv, WDsyev and WDgels evaluated as formulas through the stand-in Excel, against
// closed-form answers: solutions, reciprocal condition numbers, info cells, eigenpairs, a line fit
// with its residual sum of squares and covariances, under- and over-determined least squares, and
// every refusal (#NUM!). After every call the work pool and the result pool are empty (the
// returned array went back through xlAutoFree12) and no value the host handed out is left.
//
// The cases run on a test build of the add-in whose pools take their blocks from a heap that fills
// them with a byte pattern, so a cell that shows memory the add-in never wrote is caught.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "worksheet_formulas.h"

namespace {

using tv::excel::addin;
using tv::excel::excel;
using tv::excel::from_utf8;
using tv::excel::value;
using namespace tvtest;
using session = worksheet_session;


// A range of mixed cells, or of numbers, given row by row.
value sheet(int rows, int columns, std::vector<value> cells) {
  // Cells may be of any kind, so a range can mix numbers with texts, errors and empty cells to
  // test how each function reads them.
  return value::range(rows, columns, std::move(cells));
}
// Wraps each number as a numeric cell; xs should hold rows * columns values, given row by row.
value m(int rows, int columns, std::vector<double> xs) {
  std::vector<value> cells;
  for (double x : xs) cells.push_back(n(x));
  return value::range(rows, columns, std::move(cells));
}

// These square roots appear in the exact eigenvalues and eigenvectors below and in the -sqrt 3 of
// the rank-deficient fit.
const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0);

// The design matrix of a straight line through x = 0..4, and the observations y.
const value line_design = m(5, 2, {1, 0, 1, 1, 1, 2, 1, 3, 1, 4});
// These are the observations for line_design; with it they give the fit a = 1.4, b = 0.8 worked
// out before the WDgels tests.
const value line_y = m(5, 1, {1, 3, 2, 5, 4});

const std::string no_report;

// A = [4 1; 2 3]: ||A||_1 = 6, A^-1 = [3 -1; -2 4] / 10, ||A^-1||_1 = 1/2, so rcond = 1/3. The
// norm of the LU factors would be 4.5 and give 4/9.
const value A = m(2, 2, {4, 1, 2, 3});

TEST(WDgesv, SolvesAndEstimatesTheConditionNumber) {
  // Each case lists a label, the function, its arguments, the expected value, a tolerance and the
  // expected report. A WDgesv result has N + 2 rows: N solution rows, then rcond, then info, all
  // in column 0 with 0 in the other columns. For example, A x = (1, 2) gives x = [3 -1; -2 4] (1,
  // 2) / 10 = (0.1, 0.6). When Nrhs is omitted or 0, only the first column of B is solved. A
  // singular A leaves B unsolved, with rcond 0 and info at the zero pivot.
  check_all({
      {"a 2 x 2 system: solution, rcond from the norm of A before the factorisation, info 0",
       "WDgesv", {n(2), A, m(2, 1, {1, 2})}, m(4, 1, {0.1, 0.6, 1.0 / 3, 0}), 1e-15, no_report},
      {"three right-hand sides: rows N and N+1 carry values in column 0 only", "WDgesv",
       {n(2), A, m(2, 3, {1, 0, 1, 0, 1, 1}), n(3)},
       m(4, 3, {0.3, -0.1, 0.2, -0.2, 0.4, 0.2, 1.0 / 3, 0, 0, 0, 0, 0}), 1e-15, no_report},
      {"Nrhs omitted: one column of B", "WDgesv", {n(2), A, m(2, 3, {1, 0, 1, 0, 1, 1})},
       m(4, 1, {0.3, -0.2, 1.0 / 3, 0}), 1e-15, no_report},
      {"Nrhs 0 is 1", "WDgesv", {n(2), A, m(2, 3, {1, 0, 1, 0, 1, 1}), n(0)},
       m(4, 1, {0.3, -0.2, 1.0 / 3, 0}), 1e-15, no_report},
      {"larger ranges: the top-left blocks", "WDgesv",
       {n(2), m(3, 4, {4, 1, 9, 9, 2, 3, 9, 9, 9, 9, 9, 9}), m(3, 2, {1, 9, 2, 9, 9, 9})},
       m(4, 1, {0.1, 0.6, 1.0 / 3, 0}), 1e-15, no_report},
      {"empty cells are 0: A = diag(4, 2), rcond = 1 / (4 * 1/2)", "WDgesv",
       {n(2), sheet(2, 2, {n(4), value::empty(), value::empty(), n(2)}), m(2, 1, {4, 2})},
       m(4, 1, {1, 1, 0.5, 0}), 1e-15, no_report},
      {"a singular system: B as given, rcond 0, info 2", "WDgesv",
       {n(2), m(2, 2, {1, 2, 2, 4}), m(2, 1, {1, 1})}, m(4, 1, {1, 1, 0, 2}), 0,
       error_number(2, "dgesv")},
      {"N = 1 from single numbers", "WDgesv", {n(1), n(4), n(2)}, m(3, 1, {0.5, 1, 0}), 0,
       no_report},
      {"N = 1 from an empty cell: singular, info 1", "WDgesv", {n(1), value::empty(), n(2)},
       m(3, 1, {2, 0, 1}), 0, error_number(1, "dgesv")},
      {"a text cell in A", "WDgesv", {n(2), sheet(2, 2, {n(4), n(1), t("2"), n(3)}), m(2, 1, {1, 2})},
       NUM, 0, no_report},
      {"an error cell in B", "WDgesv", {n(2), A, sheet(2, 1, {n(1), value::of_error(xlerrNA)})},
       NUM, 0, no_report},
      {"B as a row: too short as a block", "WDgesv", {n(2), A, m(1, 2, {1, 2})}, NUM, 0, no_report},
      {"A too short", "WDgesv", {n(3), A, m(3, 1, {1, 2, 3})}, NUM, 0, no_report},
      {"a single number for a 2 x 2 A", "WDgesv", {n(2), n(4), m(2, 1, {1, 2})}, NUM, 0, no_report},
      {"an empty cell for a 2 x 2 A", "WDgesv", {n(2), value::empty(), m(2, 1, {1, 2})}, NUM, 0,
       no_report},
      {"a text for A", "WDgesv", {n(1), t("4"), n(2)}, NUM, 0, no_report},
      {"a Boolean for A", "WDgesv", {n(1), value::of_bool(true), n(2)}, NUM, 0, no_report},
      {"A omitted", "WDgesv", {n(1), value::omitted(), n(2)}, NUM, 0, no_report},
      {"N = 0", "WDgesv", {n(0), A, m(2, 1, {1, 2})}, NUM, 0, no_report},
      {"N = -1", "WDgesv", {n(-1), A, m(2, 1, {1, 2})}, NUM, 0, no_report},
      {"Nrhs = -1", "WDgesv", {n(2), A, m(2, 1, {1, 2}), n(-1)}, NUM, 0, no_report},
      {"a good call after the refusals", "WDgesv", {n(2), A, m(2, 1, {1, 2})},
       m(4, 1, {0.1, 0.6, 1.0 / 3, 0}), 1e-15, no_report},
  });
}

// A = [4 2; 2 3]: A^-1 = [3 -2; -2 4] / 8, ||A||_1 = 6, ||A^-1||_1 = 3/4, rcond = 2/9.
TEST(WDposv, SolvesPositiveDefiniteSystemsFromOneTriangle) {
  // A^-1 b = [3 -2; -2 4] (2, 1) / 8 = (0.5, 0); with rcond 2/9 and info 0 this fills the N + 2
  // rows.
  const value b = m(2, 1, {2, 1});
  const value solved = m(4, 1, {0.5, 0, 2.0 / 9, 0});
  // Only the first letter of the triangle argument counts, and it is passed on unchecked. A letter
  // dposv rejects comes back as #NUM!, with the library reporting argument 1 as illegal. A text in
  // the triangle that is not read is never looked at.
  check_all({
      {"U: the lower triangle is not read (it holds a text)", "WDposv",
       {t("U"), n(2), sheet(2, 2, {n(4), n(2), t("x"), n(3)}), b}, solved, 1e-15, no_report},
      {"L: the upper triangle is not read", "WDposv",
       {t("L"), n(2), sheet(2, 2, {n(4), t("x"), n(2), n(3)}), b}, solved, 1e-15, no_report},
      {"a word: its first letter", "WDposv",
       {t("lower"), n(2), sheet(2, 2, {n(4), value::empty(), n(2), n(3)}), b}, solved, 1e-15,
       no_report},
      {"two right-hand sides", "WDposv", {t("U"), n(2), m(2, 2, {4, 2, 2, 3}), m(2, 2, {2, 4, 1, 2}), n(2)},
       m(4, 2, {0.5, 1, 0, 0, 2.0 / 9, 0, 0, 0}), 1e-15, no_report},
      {"not positive definite: B as given, rcond 0, info 2", "WDposv",
       {t("U"), n(2), m(2, 2, {1, 2, 2, 1}), b}, m(4, 1, {2, 1, 0, 2}), 0, error_number(2, "dposv")},
      {"an unknown triangle letter reaches the library", "WDposv",
       {t("x"), n(2), m(2, 2, {4, 2, 2, 3}), b}, NUM, 0, illegal("dposv", 1)},
      {"an omitted triangle letter reaches the library", "WDposv",
       {value::omitted(), n(2), m(2, 2, {4, 2, 2, 3}), b}, NUM, 0, illegal("dposv", 1)},
      {"N = 0", "WDposv", {t("U"), n(0), m(2, 2, {4, 2, 2, 3}), b}, NUM, 0, no_report},
      {"Nrhs = -1", "WDposv", {t("U"), n(2), m(2, 2, {4, 2, 2, 3}), b, n(-1)}, NUM, 0, no_report},
      {"a text in the triangle read", "WDposv", {t("U"), n(2), sheet(2, 2, {n(4), t("x"), n(2), n(3)}), b},
       NUM, 0, no_report},
      {"B too short", "WDposv", {t("U"), n(2), m(2, 2, {4, 2, 2, 3}), n(2)}, NUM, 0, no_report},
  });
}

// The second-difference matrix [2 -1 0; -1 2 -1; 0 -1 2] has the eigenvalues 2 - sqrt 2, 2 and
// 2 + sqrt 2 with the eigenvectors (1, sqrt 2, 1)/2, (1, 0, -1)/sqrt 2 and (1, -sqrt 2, 1)/2.
const value second_difference = m(3, 3, {2, -1, 0, -1, 2, -1, 0, -1, 2});

TEST(WDsyev, GivesEigenvaluesAndTheirInfo) {
  // With Jobz N the result is one column of N + 1 rows: the eigenvalues in ascending order, then
  // info. A lower-case n is accepted too. For N = 1 with Jobz V, the 1 x 1 matrix 5 has the value
  // 5 and the vector 1, so the 2 x 2 result is [5 1; 0 0].
  check_all({
      {"Jobz N: eigenvalues in ascending order, then info", "WDsyev",
       {t("N"), t("U"), n(3), second_difference}, m(4, 1, {2 - r2, 2, 2 + r2, 0}), 1e-14, no_report},
      {"jobz n, uplo L", "WDsyev", {t("n"), t("L"), n(3), second_difference},
       m(4, 1, {2 - r2, 2, 2 + r2, 0}), 1e-14, no_report},
      {"an omitted Jobz reaches the library", "WDsyev",
       {value::omitted(), t("L"), n(3), second_difference}, NUM, 0, illegal("dsyev", 1)},
      {"N = 1, Jobz V: the value and the vector 1", "WDsyev", {t("V"), t("U"), n(1), n(5)},
       m(2, 2, {5, 1, 0, 0}), 0, no_report},
      {"an unknown Jobz reaches the library", "WDsyev", {t("x"), t("U"), n(3), second_difference},
       NUM, 0, illegal("dsyev", 1)},
      {"N = 0", "WDsyev", {t("N"), t("U"), n(0), second_difference}, NUM, 0, no_report},
      {"A too short", "WDsyev", {t("N"), t("U"), n(4), second_difference}, NUM, 0, no_report},
      {"a text in the triangle read", "WDsyev",
       {t("N"), t("U"), n(2), sheet(2, 2, {n(2), t("x"), n(1), n(2)})}, NUM, 0, no_report},
  });
}

TEST(WDsyev, GivesEigenvectorsInTheColumnsAfterTheValues) {
  // One case of the Jobz V layout, checked cell by cell because eigenvectors can only be compared
  // up to sign.
  struct row {
    const char *shows;
    const char *uplo;
    value a;
    int n;
    std::vector<double> values;
    std::vector<std::vector<double>> vectors;  // each with a positive first component
  } rows[] = {
      {"3 x 3 from the upper triangle (the lower holds texts)", "U",
       sheet(3, 3, {n(2), n(-1), n(0), t("x"), n(2), n(-1), t("x"), t("x"), n(2)}), 3,
       {2 - r2, 2, 2 + r2}, {{0.5, r2 / 2, 0.5}, {1 / r2, 0, -1 / r2}, {0.5, -r2 / 2, 0.5}}},
      {"2 x 2 from the lower triangle", "L", sheet(2, 2, {n(2), t("x"), n(1), n(2)}), 2, {1, 3},
       {{1 / r2, -1 / r2}, {1 / r2, 1 / r2}}},
  };
  // One session serves both cases, so the pool checks also show that the first call left nothing
  // behind for the second.
  session s;
  for (const row &r : rows) {
    value got = s.xl.call(u"WDsyev", {t("V"), t(r.uplo), n(r.n), r.a});
    ASSERT_EQ(got.kind, value::multi) << r.shows << ": " << describe(got);
    // With Jobz V the result is (N + 1) x (N + 1): column 0 holds the values, columns 1 to N the
    // vectors, and row N the info row.
    ASSERT_EQ(got.rows, r.n + 1) << r.shows;
    ASSERT_EQ(got.columns, r.n + 1) << r.shows;
    // A multi value stores its cells row by row, so cell (i, j) is at i * columns + j.
    auto cell = [&](int i, int j) { return got.cells[std::size_t(i * got.columns + j)].num; };
    for (int i = 0; i < r.n; ++i) EXPECT_NEAR(cell(i, 0), r.values[i], 1e-14) << r.shows;
    for (int j = 0; j < r.n; ++j) {
      // An eigenvector's sign is the library's choice.
      double sign = cell(0, j + 1) < 0 ? -1 : 1;
      for (int i = 0; i < r.n; ++i)
        EXPECT_NEAR(sign * cell(i, j + 1), r.vectors[j][i], 1e-14) << r.shows << ", vector " << j;
    }
    // Info 0 sits in column 0 of the last row, and every other cell of that row is 0.
    for (int j = 0; j <= r.n; ++j) EXPECT_EQ(cell(r.n, j), 0.0) << r.shows << ": info row";
    // Both pools must be empty after each call, before the next case runs.
    EXPECT_EQ(s.pool_blocks(0), 0) << r.shows;
    EXPECT_EQ(s.pool_blocks(1), 0) << r.shows;
  }
  // The host must have recorded no fault across the whole loop.
  EXPECT_TRUE(s.xl.faults().empty());
}

// The line y = a + b x through (0, 1), (1, 3), (2, 2), (3, 5), (4, 4): with n = 5, sum x = 10,
// sum x^2 = 30, sum y = 15, sum xy = 38, b = (5*38 - 10*15) / (5*30 - 10^2) = 0.8 and
// a = (15 - 0.8*10) / 5 = 1.4; the residuals -0.4, 0.8, -1, 1.2, -0.6 leave 3.6; and
// (A^T A)^-1 = [30 -10; -10 5] / 50 = [0.6 -0.2; -0.2 0.1].
TEST(WDgels, FitsALineWithResidualAndCovariances) {
  // The second right-hand side is 2 y, so its fit is (2.8, 1.6) and its residual sum of squares is
  // 4 * 3.6 = 14.4.
  const value y2 = m(5, 2, {1, 2, 3, 6, 2, 4, 5, 10, 4, 8});
  // Without transposition and with M >= N, the result has N solution rows, a
  // residual-sum-of-squares row and an info row. Cov C adds N columns holding (A^T A)^-1, and Cov
  // D adds one column of its diagonal. Cov N, an unknown letter or an omitted Cov adds none. The
  // covariances are not scaled by the residual: 0.6, -0.2 and 0.1 are (A^T A)^-1 itself.
  // Transposed, the same line is fitted and Cov is ignored.
  check_all({
      {"Cov C: solution, residual row, info row; the covariance matrix beside the solution",
       "WDgels", {n(5), n(2), line_design, line_y, n(1), t("N"), t("C")},
       m(4, 3, {1.4, 0.6, -0.2, 0.8, -0.2, 0.1, 3.6, 0, 0, 0, 0, 0}), 1e-14, no_report},
      {"Cov D: the variances", "WDgels", {n(5), n(2), line_design, line_y, n(1), t("N"), t("d")},
       m(4, 2, {1.4, 0.6, 0.8, 0.1, 3.6, 0, 0, 0}), 1e-14, no_report},
      {"Cov and Trans omitted", "WDgels", {n(5), n(2), line_design, line_y},
       m(4, 1, {1.4, 0.8, 3.6, 0}), 1e-14, no_report},
      {"Cov N", "WDgels", {n(5), n(2), line_design, line_y, n(1), t("n"), t("N")},
       m(4, 1, {1.4, 0.8, 3.6, 0}), 1e-14, no_report},
      {"an unknown Cov: no covariances", "WDgels",
       {n(5), n(2), line_design, line_y, n(1), t("N"), t("x")}, m(4, 1, {1.4, 0.8, 3.6, 0}), 1e-14,
       no_report},
      {"two right-hand sides with Cov D: the variances after both", "WDgels",
       {n(5), n(2), line_design, y2, n(2), t("N"), t("D")},
       m(4, 3, {1.4, 2.8, 0.6, 0.8, 1.6, 0.1, 3.6, 14.4, 0, 0, 0, 0}), 1e-13, no_report},
      {"transposed and overdetermined: the same fit, Cov ignored", "WDgels",
       {n(2), n(5), m(2, 5, {1, 1, 1, 1, 1, 0, 1, 2, 3, 4}), line_y, n(1), t("t"), t("C")},
       m(4, 1, {1.4, 0.8, 3.6, 0}), 1e-14, no_report},
  });
}

// Minimum-norm solutions: x + y = 2 gives (1, 1); A^T x = (1, 0) for the line's design gives
// x = A (A^T A)^-1 (1, 0) = A (0.6, -0.2) = 0.6 - 0.2 t at t = 0..4.
TEST(WDgels, SolvesUnderdeterminedAndRankDeficientSystems) {
  // Underdetermined, the result has N solution rows and then info, with no residual row.
  // Transposed with M = 5 and N = 2, only the first N rows of B are read, here (1, 0), and the M
  // solution rows are 0.6 - 0.2 t for t = 0..4. With a zero column, dgels returns info 2. It
  // leaves B as given in one case and Q^T b in the other, whose first entry is -sqrt 3, minus the
  // length of (1, 1, 1). The three columns Cov C asks for are kept but stay 0.
  check_all({
      {"x + y = 2: the minimum-norm solution, no residual row, Cov ignored", "WDgels",
       {n(1), n(2), m(1, 2, {1, 1}), n(2), n(1), t("N"), t("C")}, m(3, 1, {1, 1, 0}), 1e-15,
       no_report},
      {"transposed, M = 5, N = 2: B read as 2 x 1, 5 solution rows", "WDgels",
       {n(5), n(2), line_design, m(5, 1, {1, 0, 7, 7, 7}), n(1), t("T")},
       m(6, 1, {0.6, 0.4, 0.2, 0, -0.2, 0}), 1e-15, no_report},
      {"underdetermined and rank-deficient: B as given, then 0 where dgels wrote nothing", "WDgels",
       {n(2), n(3), m(2, 3, {1, 0, 0, 0, 0, 0}), m(2, 1, {1, 1})}, m(4, 1, {1, 1, 0, 2}), 0,
       error_number(2, "dgels")},
      {"overdetermined and rank-deficient: Q^T b, no covariances, info 2", "WDgels",
       {n(3), n(2), m(3, 2, {1, 0, 1, 0, 1, 0}), m(3, 1, {1, 1, 1}), n(1), t("N"), t("C")},
       m(4, 3, {-r3, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}), 1e-15, error_number(2, "dgels")},
  });
}

TEST(WDgels, RefusesWhatItCannotRead) {
  // Sizes below 1, a negative Nrhs, ranges too small for M x N or M x Nrhs, a B laid out as a row
  // and a non-numeric cell are all refused with #NUM! and no report. Only an unknown Trans letter
  // gets as far as dgels, which reports argument 1.
  check_all({
      {"M = 0", "WDgels", {n(0), n(2), line_design, line_y}, NUM, 0, no_report},
      {"N = 0", "WDgels", {n(5), n(0), line_design, line_y}, NUM, 0, no_report},
      {"Nrhs = -1", "WDgels", {n(5), n(2), line_design, line_y, n(-1)}, NUM, 0, no_report},
      {"A too short", "WDgels", {n(5), n(3), line_design, line_y}, NUM, 0, no_report},
      {"B too short", "WDgels", {n(5), n(2), line_design, m(4, 1, {1, 3, 2, 5})}, NUM, 0, no_report},
      {"B as a row", "WDgels", {n(5), n(2), line_design, m(1, 5, {1, 3, 2, 5, 4})}, NUM, 0, no_report},
      {"a text in B", "WDgels", {n(5), n(2), line_design, sheet(5, 1, {n(1), n(3), t("a"), n(5), n(4)})},
       NUM, 0, no_report},
      {"an unknown Trans reaches the library", "WDgels",
       {n(5), n(2), line_design, line_y, n(1), t("x")}, NUM, 0, illegal("dgels", 1)},
  });
}

// Counts formed from the arguments that no int can carry are refused before the pools are asked.
TEST(LinearAlgebraSizes, AreRefusedBeforeAnyAllocation) {
  // A 1 x 1 range is passed as both A and B; each case below is refused without any block being
  // taken, whatever the ranges hold.
  const value one = m(1, 1, {1});
  // Each count exceeds INT_MAX = 2147483647. 46341^2 = 2147488281, for N * N and for the (46340 +
  // 1)^2 WDsyev result cells. With N = 1 and Nrhs = INT_MAX, (N + 2) * Nrhs = 3 * INT_MAX. 2 *
  // (INT_MAX / 2 + 1) = INT_MAX + 1. 65536 * 65536 = 2^32, and max(3, 2) * 2^30 = 3 * 2^30.
  // Finally N + 1 = INT_MAX + 1 result rows.
  struct row {
    const char *shows;
    const char *function;
    std::vector<value> args;
  } rows[] = {
      {"WDgesv: N * N", "WDgesv", {n(46341), one, one}},
      {"WDgesv: (N + 2) * Nrhs", "WDgesv", {n(1), one, one, n(INT_MAX)}},
      {"WDgesv: N * Nrhs", "WDgesv", {n(2), one, one, n(INT_MAX / 2 + 1)}},
      {"WDposv: (N + 2) * Nrhs", "WDposv", {t("U"), n(1), one, one, n(INT_MAX)}},
      {"WDsyev: N * N", "WDsyev", {t("N"), t("U"), n(46341), one}},
      {"WDsyev: (N + 1)^2 result cells", "WDsyev", {t("V"), t("U"), n(46340), one}},
      {"WDgels: M * N", "WDgels", {n(65536), n(65536), one, one}},
      {"WDgels: max(M, N) * Nrhs", "WDgels", {n(3), n(2), one, one, n(1 << 30)}},
      {"WDgels: N + 1 result rows", "WDgels", {n(1), n(INT_MAX), one, one}},
  };
  session s;
  for (const row &r : rows) {
    // Reading the count first means the check after the call counts that call's blocks alone.
    s.heap(0, 0);
    EXPECT_EQ(s.xl.call(from_utf8(r.function), r.args), NUM) << r.shows;
    EXPECT_EQ(s.heap(0, 0), 0) << r.shows << ": blocks taken";
  }
  EXPECT_TRUE(s.xl.faults().empty());
}

// A pool that cannot grow gives no value and leaves both pools empty; the next call works.
TEST(LinearAlgebraPools, ARefusedBlockGivesNoValue) {
  struct row {
    const char *shows;
    const char *function;
    std::vector<value> args;
  } rows[] = {
      {"WDgesv", "WDgesv", {n(2), A, m(2, 1, {1, 2})}},
      {"WDposv", "WDposv", {t("U"), n(2), m(2, 2, {4, 2, 2, 3}), m(2, 1, {2, 1})}},
      {"WDsyev", "WDsyev", {t("V"), t("U"), n(3), second_difference}},
      {"WDgels", "WDgels", {n(5), n(2), line_design, line_y, n(1), t("N"), t("D")}},
  };
  session s;
  for (const row &r : rows) {
    // The first block serves the work arrays, the second the result array.
    for (int refused : {1, 2}) {
      // The heap refuses the block numbered refused. With 1 the work arrays are never obtained;
      // with 2 the result array is refused after the work is done.
      s.heap(refused, 1);
      EXPECT_EQ(s.xl.call(from_utf8(r.function), r.args), NUM) << r.shows << ", block " << refused;
      // The count equals refused, so no block was asked for after the refused one.
      EXPECT_EQ(s.heap(0, 1), refused) << r.shows;
      EXPECT_EQ(s.pool_blocks(0), 0) << r.shows;
      EXPECT_EQ(s.pool_blocks(1), 0) << r.shows;
    }
    // The same arguments succeed once the heap gives blocks again, so a refusal leaves nothing
    // that spoils later calls.
    value after = s.xl.call(from_utf8(r.function), r.args);
    EXPECT_EQ(after.kind, value::multi) << r.shows << ": " << describe(after);
    // A good call takes two blocks, one for the work arrays and one for the result array.
    EXPECT_EQ(s.heap(0, 0), 2) << r.shows;
  }
  EXPECT_TRUE(s.xl.faults().empty());
}

// The add-in itself registers and answers the four functions.
TEST(LinearAlgebraAddin, RegistersAndAnswersTheFourFunctions) {
  tvtest::scoped_language english("en");
  excel xl;
  // Loads the add-in under test into this host instead of using a worksheet_session.
  addin a(xl, WORKSHEET_ADDIN);
  // The entry point is handed over before auto_open, and the four names are checked as registered
  // only after auto_open has run.
  a.hand_entry_point();
  a.auto_open();
  for (const char16_t *f : {u"WDgesv", u"WDposv", u"WDsyev", u"WDgels"})
    EXPECT_NE(xl.registered(f), nullptr) << tv::excel::to_utf8(f);
  // This is the same 2 x 2 system as the WDgesv cases, now answered through the registered
  // functions.
  EXPECT_TRUE(near(xl.call(u"WDgesv", {n(2), A, m(2, 1, {1, 2})}), m(4, 1, {0.1, 0.6, 1.0 / 3, 0}),
                   1e-15));
  EXPECT_TRUE(near(xl.call(u"WDgels", {n(5), n(2), line_design, line_y, n(1), t("N"), t("C")}),
                   m(4, 3, {1.4, 0.6, -0.2, 0.8, -0.2, 0.1, 3.6, 0, 0, 0, 0, 0}), 1e-14));
  // Every value the host handed to the add-in, the returned arrays included, has been released.
  EXPECT_EQ(xl.unreleased(), 0u);
  EXPECT_TRUE(xl.faults().empty());
}

}  // namespace
