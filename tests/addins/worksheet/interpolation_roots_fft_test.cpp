// WPchse, WPchfe, WPchia, WRpzero2, WRfft1f and WRfft1b evaluated as formulas through the stand-in
// Excel, against closed forms (a not-a-knot spline reproduces a cubic; zeros of products of known
// factors; transforms of constants, cosines, sines and alternating sequences) and against SciPy,
// mpmath and NumPy (tools/refgen/worksheet_interpolation_fft.py); vectors as columns and as rows;
// every refusal (#NUM!) with what the library reports on the standard error stream. After every
// call the work pool and the result pool are empty and no value the host handed out is left.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "worksheet_formulas.h"

namespace {

#include "worksheet_interpolation_fft_ref.inc"

using tv::excel::addin;
using tv::excel::excel;
using tv::excel::from_utf8;
using tv::excel::value;
using namespace tvtest;
using session = worksheet_session;


// k is deduced from the array type, so the whole fixed-size array, such as a reference table from
// the included file, is copied.
template <std::size_t k>
std::vector<double> vec(const double (&a)[k]) {
  return std::vector<double>(a, a + k);
}

// A vector as a column or as a row of cells.
value column(const std::vector<double> &xs) {
  // Cells are row-major, so a column of k numbers is a k x 1 range whose cells[i] is row i.
  std::vector<value> cells;
  for (double x : xs) cells.push_back(n(x));
  return value::range(int(xs.size()), 1, std::move(cells));
}
// The same numbers as a 1 x k range; the cases expect each function to read a vector the same way
// whether it runs down or across.
value row(const std::vector<double> &xs) {
  std::vector<value> cells;
  for (double x : xs) cells.push_back(n(x));
  return value::range(1, int(xs.size()), std::move(cells));
}
// Cells go row by row: sheet(3, 2, {0, 9, 1, 9, 2, 9}) holds 0, 1, 2 down its first column and 9
// down the second.
value sheet(int rows, int columns, std::vector<value> cells) {
  return value::range(rows, columns, std::move(cells));
}

// The expected column of numbers (an array of one column).
value expect_column(const std::vector<double> &xs) { return column(xs); }

// An empty expected report: the case must leave nothing on the standard error stream.
const std::string no_report;

// A not-a-knot spline through four or more points of a cubic is that cubic:
// p(x) = x^3 - 2x^2 + 3x - 1, p'(x) = 3x^2 - 4x + 3, and its integral P(x) = x^4/4 - 2x^3/3 + 3x^2/2 - x.
double p(double x) { return ((x - 2) * x + 3) * x - 1; }
double dp(double x) { return (3 * x - 4) * x + 3; }
// P(0) = 0, and an integral from a to b is P(b) - P(a), as the WPchia cases use it.
double P(double x) { return (((x / 4 - 2.0 / 3) * x + 1.5) * x - 1) * x; }
// Five increasing, unevenly spaced abscissas; points below -1 or above 2.75 count as outside the
// data in the WPchfe and WPchia cases.
const std::vector<double> cubic_x = {-1, -0.25, 0.5, 2, 2.75};
std::vector<double> at(double (*f)(double), const std::vector<double> &xs) {
  std::vector<double> ys;
  for (double x : xs) ys.push_back(f(x));
  return ys;
}
// For example p(-1) = -1 - 2 - 3 - 1 = -7 and p'(-1) = 3 + 4 + 3 = 10 are the first cells of
// cubic_y and cubic_d.
const std::vector<double> cubic_y = at(p, cubic_x), cubic_d = at(dp, cubic_x);

// WPchse returns an N-row column of derivatives; since the spline through points of p is p, they
// must equal p' to rounding.
TEST(WPchse, GivesTheSplineDerivatives) {
  // Worked small cases: N = 2 through (1, 2) and (3, 6) gives slope (6 - 2) / (3 - 1) = 2 at both
  // points; the parabola x^2 through 0, 1, 4 gives 2x = 0, 2, 4. Counts of 1 or less and short or
  // non-numeric vectors end in #NUM! with nothing written to the error stream.
  check_all({
      {"a cubic's derivatives from columns", "WPchse", {n(5), column(cubic_x), column(cubic_y)},
       expect_column(cubic_d), 1e-14, no_report},
      {"X and Y as rows", "WPchse", {n(5), row(cubic_x), row(cubic_y)}, expect_column(cubic_d),
       1e-14, no_report},
      {"the first 4 points of longer columns: the same cubic", "WPchse",
       {n(4), column(cubic_x), column(cubic_y)},
       expect_column({cubic_d[0], cubic_d[1], cubic_d[2], cubic_d[3]}), 1e-14, no_report},
      {"N = 2: the straight line", "WPchse", {n(2), column({1, 3}), column({2, 6})},
       expect_column({2, 2}), 1e-15, no_report},
      {"N = 3: the parabola through 0, 1, 4", "WPchse", {n(3), row({0, 1, 2}), row({0, 1, 4})},
       expect_column({0, 2, 4}), 1e-15, no_report},
      {"SciPy's not-a-knot spline through samples of sin", "WPchse",
       {n(7), column(vec(spline_x)), column(vec(spline_y))}, expect_column(vec(spline_d)), 1e-13,
       no_report},
      {"a range of several columns: the first column", "WPchse",
       {n(3), sheet(3, 2, {n(0), n(9), n(1), n(9), n(2), n(9)}), column({0, 1, 4})},
       expect_column({0, 2, 4}), 1e-15, no_report},
      {"X not increasing: the library's argument 2", "WPchse",
       {n(3), column({0, 1, 1}), column({0, 1, 4})}, NUM, 0, illegal("pchse", 2)},
      {"N = 1", "WPchse", {n(1), column({0, 1}), column({0, 1})}, NUM, 0, no_report},
      {"N = 0", "WPchse", {n(0), column({0, 1}), column({0, 1})}, NUM, 0, no_report},
      {"N = -1", "WPchse", {n(-1), column({0, 1}), column({0, 1})}, NUM, 0, no_report},
      {"X too short", "WPchse", {n(3), column({0, 1}), column({0, 1, 4})}, NUM, 0, no_report},
      {"Y too short", "WPchse", {n(3), column({0, 1, 2}), row({0, 1})}, NUM, 0, no_report},
      {"a text in Y", "WPchse", {n(2), column({0, 1}), sheet(2, 1, {n(0), t("1")})}, NUM, 0,
       no_report},
      {"a single number for X", "WPchse", {n(2), n(0), column({0, 1})}, NUM, 0, no_report},
      {"X omitted", "WPchse", {n(2), value::omitted(), column({0, 1})}, NUM, 0, no_report},
  });
}

// WPchfe takes Ne, Xe, N, X, Y and D and returns the Ne values followed by a status cell, so each
// expected column has Ne + 1 rows.
TEST(WPchfe, EvaluatesAndCountsThePointsOutside) {
  const value x = column(cubic_x), y = column(cubic_y), d = column(cubic_d);
  // The vector is taken by value, so appending the status leaves the caller's vector as it was.
  auto with_status = [](std::vector<double> v, double status) {
    v.push_back(status);
    return expect_column(v);
  };
  // With -2 and 4 outside [-1, 2.75] the status is 2 and the library reports error number 2, yet
  // the values are still given: the end pieces extended are p itself. "X too short" asks for N = 6
  // against the five cells of cubic_x.
  check_all({
      {"three points inside: the cubic, then status 0", "WPchfe",
       {n(3), column({-0.5, 1, 2.5}), n(5), x, y, d}, with_status(at(p, {-0.5, 1, 2.5}), 0),
       1e-14, no_report},
      {"the points as a row, the data as rows", "WPchfe",
       {n(3), row({-0.5, 1, 2.5}), n(5), row(cubic_x), row(cubic_y), row(cubic_d)},
       with_status(at(p, {-0.5, 1, 2.5}), 0), 1e-14, no_report},
      {"two of four points outside: the end cubics extended, status 2", "WPchfe",
       {n(4), column({-2, 0, 1, 4}), n(5), x, y, d}, with_status(at(p, {-2, 0, 1, 4}), 2), 1e-13,
       error_number(2, "pchfe")},
      {"one point, a single number", "WPchfe", {n(1), n(0.5), n(5), x, y, d},
       with_status({p(0.5)}, 0), 1e-15, no_report},
      {"SciPy's spline through samples of sin, two points outside", "WPchfe",
       {n(7), column(vec(spline_xe)), n(7), column(vec(spline_x)), column(vec(spline_y)),
        column(vec(spline_d))},
       with_status(vec(spline_fe), 2), 1e-13, error_number(2, "pchfe")},
      {"X not increasing: the library's argument 2", "WPchfe",
       {n(1), n(0.5), n(3), column({0, 2, 1}), column({0, 1, 2}), column({0, 1, 2})}, NUM, 0,
       illegal("pchfe", 2)},
      {"Ne = 0", "WPchfe", {n(0), n(0.5), n(5), x, y, d}, NUM, 0, no_report},
      {"Ne = -1", "WPchfe", {n(-1), n(0.5), n(5), x, y, d}, NUM, 0, no_report},
      {"N = 1", "WPchfe", {n(1), n(0.5), n(1), x, y, d}, NUM, 0, no_report},
      {"Xe too short", "WPchfe", {n(2), n(0.5), n(5), x, y, d}, NUM, 0, no_report},
      {"X too short", "WPchfe", {n(1), n(0.5), n(6), x, column({0, 0, 0, 0, 0, 0}),
                                 column({0, 0, 0, 0, 0, 0})}, NUM, 0, no_report},
      {"Y too short", "WPchfe", {n(1), n(0.5), n(5), x, column({0, 0}), d}, NUM, 0, no_report},
      {"a text in D", "WPchfe",
       {n(1), n(0.5), n(2), column({0, 1}), column({0, 1}), sheet(2, 1, {n(0), t("x")})}, NUM, 0,
       no_report},
      {"an error cell in Xe", "WPchfe",
       {n(2), sheet(2, 1, {n(0), value::of_error(xlerrNA)}), n(5), x, y, d}, NUM, 0, no_report},
  });
}

// Reversed limits give the negated integral, and A = B gives exactly 0, hence tolerance 0.
TEST(WPchia, IntegratesThePiecewiseCubic) {
  const value x = column(cubic_x), y = column(cubic_y), d = column(cubic_d);
  // The status adds 1 for A outside and 2 for B outside, so both outside gives 3; in each case the
  // integral is still returned and only the report differs.
  std::vector<formula_case> cases = {
      {"over the data", "WPchia", {n(-1), n(2.75), n(5), x, y, d}, n(P(2.75) - P(-1)), 1e-14,
       no_report},
      {"inside, reversed limits", "WPchia", {n(2), n(0), n(5), x, y, d}, n(P(0) - P(2)), 1e-14,
       no_report},
      {"the data as rows", "WPchia", {n(0), n(2), n(5), row(cubic_x), row(cubic_y), row(cubic_d)},
       n(P(2) - P(0)), 1e-14, no_report},
      {"a = b: 0", "WPchia", {n(0.3), n(0.3), n(5), x, y, d}, n(0), 0, no_report},
      {"A outside: the value, status 1 reported", "WPchia", {n(-2), n(0), n(5), x, y, d},
       n(P(0) - P(-2)), 1e-14, error_number(1, "pchia")},
      {"B outside: status 2", "WPchia", {n(0), n(3), n(5), x, y, d}, n(P(3) - P(0)), 1e-14,
       error_number(2, "pchia")},
      {"both outside: status 3", "WPchia", {n(-2), n(3), n(5), x, y, d}, n(P(3) - P(-2)), 1e-14,
       error_number(3, "pchia")},
      {"X not increasing: the library's argument 2", "WPchia",
       {n(0), n(1), n(3), column({0, 2, 1}), column({0, 1, 2}), column({0, 1, 2})}, NUM, 0,
       illegal("pchia", 2)},
      {"N = 1", "WPchia", {n(0), n(1), n(1), x, y, d}, NUM, 0, no_report},
      {"N omitted", "WPchia", {n(0), n(1), value::omitted(), x, y, d}, NUM, 0, no_report},
      {"X too short", "WPchia", {n(0), n(1), n(6), x, y, d}, NUM, 0, no_report},
      {"a text in Y", "WPchia",
       {n(0), n(1), n(2), column({0, 1}), sheet(2, 1, {t("a"), n(1)}), column({0, 1})}, NUM, 0,
       no_report},
      {"D a Boolean", "WPchia", {n(0), n(1), n(2), column({0, 1}), column({0, 1}),
                                 value::of_bool(true)}, NUM, 0, no_report},
  };
  // Each reference pair of limits is tested against the first and last of the seven spline
  // abscissas to derive the status the library should report.
  for (std::size_t k = 0; k < std::size(spline_a); ++k) {
    const bool a_out = spline_a[k] < spline_x[0] || spline_a[k] > spline_x[6];
    const bool b_out = spline_b[k] < spline_x[0] || spline_b[k] > spline_x[6];
    // For example A inside and B past the last abscissa gives 0 + 2 = 2 and the report for error
    // number 2; both inside gives 0 and no report at all.
    const int status = (a_out ? 1 : 0) + (b_out ? 2 : 0);
    cases.push_back({"SciPy's spline through samples of sin", "WPchia",
                     {n(spline_a[k]), n(spline_b[k]), n(7), column(vec(spline_x)),
                      column(vec(spline_y)), column(vec(spline_d))},
                     n(spline_integral[k]), 1e-13, status ? error_number(status, "pchia") : ""});
  }
  check_all(cases);
}

// The zeros a WRpzero2 array shows, with their bounds; its last row is (status, sweeps, 0).
struct zeros_shown {
  // z and s come from the same rows, one per zero; status and sweeps start at -1 so that an array
  // of the wrong shape fails the checks on them.
  std::vector<std::complex<double>> z;
  std::vector<double> s;
  double status = -1, sweeps = -1, last = -1;
};
// Expects a (degree + 1) x 3 array: rows 0 to degree - 1 hold real part, imaginary part and bound,
// and the last row status, sweeps and a cell expected 0; any other shape records a failure and
// returns the defaults.
zeros_shown zeros_of(const value &got, int degree) {
  zeros_shown r;
  EXPECT_EQ(got.kind, value::multi) << describe(got);
  if (got.kind != value::multi || got.rows != degree + 1 || got.columns != 3) {
    ADD_FAILURE() << "a " << degree + 1 << " x 3 array expected: " << describe(got);
    return r;
  }
  // Row-major with three columns, so cell (i, j) sits at 3i + j; for degree 2 the status is
  // cells[6].
  auto cell = [&](int i, int j) { return got.cells[std::size_t(3 * i + j)].num; };
  for (int k = 0; k < degree; ++k) {
    r.z.emplace_back(cell(k, 0), cell(k, 1));
    r.s.push_back(cell(k, 2));
  }
  r.status = cell(degree, 0);
  r.sweeps = cell(degree, 1);
  r.last = cell(degree, 2);
  return r;
}

// Every expected zero lies within the bound of a computed zero near it, and the zeros agree to tol.
void expect_zeros(const char *shows, const zeros_shown &r,
                  const std::vector<std::complex<double>> &expected, double tol) {
  ASSERT_EQ(r.z.size(), expected.size()) << shows;
  std::vector<bool> used(expected.size(), false);
  // Each expected zero takes the nearest computed zero not yet matched, so a repeated zero such as
  // the double zero at the origin pairs with two distinct rows.
  for (const std::complex<double> &e : expected) {
    std::size_t best = 0;
    double gap = INFINITY;
    for (std::size_t k = 0; k < r.z.size(); ++k) {
      if (!used[k] && std::abs(r.z[k] - e) < gap) {
        gap = std::abs(r.z[k] - e);
        best = k;
      }
    }
    used[best] = true;
    EXPECT_LE(gap, tol) << shows << ": zero " << e;
    // The relative slack of 1e-6 and the absolute 1e-300 let an exact zero with bound 0 pass,
    // since a gap of 0 is then at most 1e-300.
    EXPECT_LE(gap, r.s[best] * 1.000001 + 1e-300) << shows << ": zero " << e << " within its bound";
    // A bound of 1e-6 or more fails even when the zero is close, so a bound too wide to mean
    // anything cannot pass the check above.
    EXPECT_LT(r.s[best], 1e-6) << shows << ": zero " << e;
  }
}

// Coefficients run from the highest power down: {1, 0, 1} is z^2 + 1. From the longer column only
// the first four cells are read, z^3 + z + 10 = (z + 2)(z^2 - 2z + 5), and the 99s are ignored.
TEST(WRpzero2, FindsTheZerosWithTheirBounds) {
  using c = std::complex<double>;
  struct row_case {
    const char *shows;
    int degree;
    value a;
    std::vector<c> zeros;
    double tolerance;
  } rows[] = {
      {"z^2 + 1: i and -i", 2, column({1, 0, 1}), {c(0, 1), c(0, -1)}, 1e-15},
      {"(z - 1)(z - 2)(z - 3) as a row", 3, row({1, -6, 11, -6}), {1, 2, 3}, 1e-14},
      {"(z + 2)(z^2 - 2z + 5) from a longer column", 3, column({1, 0, 1, 10, 99, 99}),
       {-2, c(1, 2), c(1, -2)}, 1e-14},
      {"mpmath's zeros of a degree-6 polynomial", 6, column(vec(poly_a)),
       {c(poly_zr[0], poly_zi[0]), c(poly_zr[1], poly_zi[1]), c(poly_zr[2], poly_zi[2]),
        c(poly_zr[3], poly_zi[3]), c(poly_zr[4], poly_zi[4]), c(poly_zr[5], poly_zi[5])},
       1e-13},
  };
  session s;
  for (const row_case &r : rows) {
    std::string report;
    value array = s.evaluate("WRpzero2", {n(r.degree), r.a}, &report, r.shows);
    zeros_shown got = zeros_of(array, r.degree);
    expect_zeros(r.shows, got, r.zeros, r.tolerance);
    EXPECT_EQ(got.status, 0) << r.shows;
    EXPECT_GT(got.sweeps, 0) << r.shows;
    // No more than 25 sweeps per degree, the limit the non-convergence test below reaches.
    EXPECT_LE(got.sweeps, 25 * r.degree) << r.shows;
    EXPECT_EQ(got.last, 0) << r.shows;
    EXPECT_EQ(report, no_report) << r.shows;
  }
}

TEST(WRpzero2, SplitsOffZerosAtTheOriginAndSolvesDegreeOneDirectly) {
  session s;
  std::string report;
  // 2z - 3: the zero 1.5 with bound 0, no sweep.
  value got = s.evaluate("WRpzero2", {n(1), row({2, -3})}, &report, "degree 1");
  // The expected 2 x 3 array is the zero 1.5 with imaginary part and bound 0, then status 0,
  // sweeps 0 and the trailing 0.
  EXPECT_EQ(got, value::range(2, 3, {n(1.5), n(0), n(0), n(0), n(0), n(0)})) << describe(got);
  // z^3 - 2z^2 = z^2 (z - 2): two zeros at the origin with bound 0, then 2 directly.
  got = s.evaluate("WRpzero2", {n(3), column({1, -2, 0, 0})}, &report, "z^2 (z - 2)");
  zeros_shown z = zeros_of(got, 3);
  // Tolerance 0: all three zeros must come out exactly.
  expect_zeros("z^2 (z - 2)", z, {0, 0, 2}, 0);
  EXPECT_EQ(z.s, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(z.status, 0);
  EXPECT_EQ(z.sweeps, 0);
  EXPECT_EQ(report, no_report);
}

// With a huge middle coefficient the zeros of z^2 + 1e308 z + 1 never settle: the status is 1 and
// the sweeps the limit 25 N. The library computes no bounds then; their cells show 0, not what the
// pool's memory held before.
TEST(WRpzero2, WithoutConvergenceShowsStatusOneAndNoBounds) {
  session s;
  std::string report;
  value got = s.evaluate("WRpzero2", {n(2), column({1, 1e308, 1})}, &report, "no convergence");
  zeros_shown z = zeros_of(got, 2);
  EXPECT_EQ(z.status, 1);
  // 50 is the limit 25 N for N = 2.
  EXPECT_EQ(z.sweeps, 50);
  EXPECT_EQ(z.last, 0);
  EXPECT_EQ(z.s, (std::vector<double>{0, 0}));
  // Status 1 also shows on the error stream as error number 1 from rpzero2.
  EXPECT_EQ(report, error_number(1, "rpzero2"));
}

TEST(WRpzero2, RefusesWhatItCannotRead) {
  // A zero leading coefficient is refused by the library itself, as its argument 2; degree N needs
  // N + 1 coefficient cells, so {1, 0} is short for N = 2.
  check_all({
      {"a0 = 0: the library's argument 2", "WRpzero2", {n(2), column({0, 1, 1})}, NUM, 0,
       illegal("rpzero2", 2)},
      {"N = 0", "WRpzero2", {n(0), column({1, 1})}, NUM, 0, no_report},
      {"N = -1", "WRpzero2", {n(-1), column({1, 1})}, NUM, 0, no_report},
      {"A one coefficient short", "WRpzero2", {n(2), column({1, 0})}, NUM, 0, no_report},
      {"A one coefficient short as a row", "WRpzero2", {n(2), row({1, 0})}, NUM, 0, no_report},
      {"a text in A", "WRpzero2", {n(1), sheet(2, 1, {n(1), t("x")})}, NUM, 0, no_report},
      {"A a single number", "WRpzero2", {n(1), n(1)}, NUM, 0, no_report},
      {"A omitted", "WRpzero2", {n(1)}, NUM, 0, no_report},
  });
}

// cos(2 pi k j / N) and sin(2 pi k j / N) for j = 0..N-1.
std::vector<double> wave(int N, int k, bool sine) {
  std::vector<double> r;
  for (int j = 0; j < N; ++j) {
    // For example wave(8, 2, false) is cos(pi j / 2) = 1, 0, -1, 0, 1, 0, -1, 0.
    double theta = 2 * M_PI * k * j / N;
    r.push_back(sine ? std::sin(theta) : std::cos(theta));
  }
  return r;
}
// N zeros with v at index at: unit(6, 0, 2) = {2, 0, 0, 0, 0, 0}.
std::vector<double> unit(int N, int at, double v = 1) {
  std::vector<double> r(std::size_t(N), 0.0);
  r[std::size_t(at)] = v;
  return r;
}

// From the cases, index 0 holds the mean, indices 2k - 1 and 2k the cosine and sine coefficients
// of frequency k, and for even N index N - 1 the alternating term; a unit cosine of frequency 2 in
// length 8 gives 1 at index 3, and N = 2 turns {5, 1} into mean 3 and half difference 2.
TEST(WRfft1f, GivesTheCoefficientsInTheLibrarysLayout) {
  check_all({
      {"N = 1: the identity", "WRfft1f", {n(1), n(3.5)}, expect_column({3.5}), 0, no_report},
      {"N = 2: mean and half difference", "WRfft1f", {n(2), column({5, 1})}, expect_column({3, 2}),
       0, no_report},
      {"a constant: its mean", "WRfft1f", {n(6), column({2, 2, 2, 2, 2, 2})},
       expect_column(unit(6, 0, 2)), 1e-15, no_report},
      {"cos(2 pi 2 j / 8): the cosine of frequency 2", "WRfft1f", {n(8), column(wave(8, 2, false))},
       expect_column(unit(8, 3)), 1e-15, no_report},
      {"sin(2 pi 3 j / 8) as a row: the sine of frequency 3, with a plus sign", "WRfft1f",
       {n(8), row(wave(8, 3, true))}, expect_column(unit(8, 6)), 1e-15, no_report},
      {"(-1)^j: the alternating term last", "WRfft1f", {n(8), column({1, -1, 1, -1, 1, -1, 1, -1})},
       expect_column(unit(8, 7)), 1e-15, no_report},
      {"the prime length 7: cos(2 pi 3 j / 7)", "WRfft1f", {n(7), column(wave(7, 3, false))},
       expect_column(unit(7, 5)), 1e-15, no_report},
      {"NumPy: length 12", "WRfft1f", {n(12), column(vec(fft12_r))}, expect_column(vec(fft12_c)),
       1e-15, no_report},
      {"NumPy: length 7 from the first 7 cells of a longer row", "WRfft1f",
       {n(7), row({1.0, 2.0, -1.0, 0.5, 3.0, -2.0, 0.25, 99})}, expect_column(vec(fft7_c)), 1e-15,
       no_report},
      {"N = 0", "WRfft1f", {n(0), column({1})}, NUM, 0, no_report},
      {"N = -1", "WRfft1f", {n(-1), column({1})}, NUM, 0, no_report},
      {"R too short", "WRfft1f", {n(3), column({1, 2})}, NUM, 0, no_report},
      {"a text in R", "WRfft1f", {n(2), sheet(1, 2, {n(1), t("2")})}, NUM, 0, no_report},
      {"R an error", "WRfft1f", {n(1), value::of_error(xlerrDiv0)}, NUM, 0, no_report},
  });
}

// The backward transform undoes that scaling exactly: {3, 2} gives 3 + 2 and 3 - 2, and a 1 at
// index 3 gives the cosine wave back.
TEST(WRfft1b, IsTheInverseOfTheForwardTransform) {
  check_all({
      {"N = 1: the identity", "WRfft1b", {n(1), n(3.5)}, expect_column({3.5}), 0, no_report},
      {"N = 2", "WRfft1b", {n(2), column({3, 2})}, expect_column({5, 1}), 0, no_report},
      {"the cosine coefficient of frequency 2", "WRfft1b", {n(8), column(unit(8, 3))},
       expect_column(wave(8, 2, false)), 1e-15, no_report},
      {"the sine coefficient of frequency 3, as a row", "WRfft1b", {n(8), row(unit(8, 6))},
       expect_column(wave(8, 3, true)), 1e-15, no_report},
      {"NumPy's coefficients of length 12 give the sequence back", "WRfft1b",
       {n(12), column(vec(fft12_c))}, expect_column(vec(fft12_r)), 1e-14, no_report},
      {"NumPy's coefficients of length 7 give the sequence back", "WRfft1b",
       {n(7), column(vec(fft7_c))}, expect_column(vec(fft7_r)), 1e-14, no_report},
      {"N = 0", "WRfft1b", {n(0), column({1})}, NUM, 0, no_report},
      {"R too short", "WRfft1b", {n(3), row({1, 2})}, NUM, 0, no_report},
      {"R nil for more than one cell", "WRfft1b", {n(2), value::empty()}, NUM, 0, no_report},
  });
}

// The save array is sized N + log2 N + 4 in double precision, which the library's check accepts at
// the lengths where its single-precision logarithm differs (8192 and 32768 need one less).
TEST(WRfft1f, AcceptsEveryLengthItsSaveArrayIsSizedFor) {
  session s;
  // 8192 = 2^13 and 32768 = 2^15, 1155 = 3 x 5 x 7 x 11, and 1021 is prime; a cosine of frequency
  // 5 lands on index 2 x 5 - 1 = 9, which the backward call turns back into the wave.
  for (int N : {8192, 32768, 3 * 5 * 7 * 11, 1021}) {
    std::vector<double> r = wave(N, 5, false);
    value got = s.evaluate("WRfft1f", {n(N), column(r)}, nullptr, std::to_string(N));
    EXPECT_TRUE(near(got, expect_column(unit(N, 9)), 1e-13)) << N;
    value back = s.evaluate("WRfft1b", {n(N), column(unit(N, 9))}, nullptr, std::to_string(N));
    EXPECT_TRUE(near(back, expect_column(r), 1e-13)) << N;
  }
}

// Counts formed from the arguments that no int can carry are refused before the pools are asked.
TEST(InterpolationSizes, AreRefusedBeforeAnyAllocation) {
  // A single cell is enough: each count is so large that the size formed from it overflows before
  // the vectors are read.
  const value one = column({1});
  struct row_case {
    const char *shows;
    const char *function;
    std::vector<value> args;
  } rows[] = {
      {"WPchfe: Ne + 1 result rows", "WPchfe", {n(INT_MAX), one, n(2), one, one, one}},
      {"WRpzero2: N + 1 coefficients", "WRpzero2", {n(INT_MAX), one}},
      {"WRpzero2: 8 N + 6 work", "WRpzero2", {n(INT_MAX / 8 + 1), one}},
      {"WRfft1f: N + log2 N + 4 save", "WRfft1f", {n(INT_MAX), one}},
      {"WRfft1b: N + log2 N + 4 save", "WRfft1b", {n(INT_MAX - 20), one}},
  };
  session s;
  for (const row_case &r : rows) {
    // Read before the call to start the count, then after it to see how many blocks were taken,
    // which must be none.
    s.heap(0, 0);
    EXPECT_EQ(s.evaluate(r.function, r.args, nullptr, r.shows), NUM) << r.shows;
    EXPECT_EQ(s.heap(0, 0), 0) << r.shows << ": blocks taken";
  }
}

// A pool that cannot grow gives no value and leaves both pools empty; the next call works.
TEST(InterpolationPools, ARefusedBlockGivesNoValue) {
  const value x = column(cubic_x), y = column(cubic_y), d = column(cubic_d);
  struct row_case {
    const char *shows;
    const char *function;
    std::vector<value> args;
    int blocks;  // the work pool's block, then the result pool's if there is a result array
  } rows[] = {
      {"WPchse", "WPchse", {n(5), x, y}, 2},
      {"WPchfe", "WPchfe", {n(2), column({0, 1}), n(5), x, y, d}, 2},
      {"WPchia", "WPchia", {n(0), n(1), n(5), x, y, d}, 1},
      {"WRpzero2", "WRpzero2", {n(2), column({1, 0, 1})}, 2},
      {"WRfft1f", "WRfft1f", {n(4), column({1, 2, 3, 4})}, 2},
      {"WRfft1b", "WRfft1b", {n(4), column({1, 2, 3, 4})}, 2},
  };
  session s;
  for (const row_case &r : rows) {
    // Each block is refused in turn; WPchia returns a single number and has no result array, so it
    // asks for one block only.
    for (int refused = 1; refused <= r.blocks; ++refused) {
      s.heap(refused, 1);
      EXPECT_EQ(s.evaluate(r.function, r.args, nullptr, r.shows), NUM)
          << r.shows << ", block " << refused;
      // The blocks asked for equal the number of the refused one, so nothing more is requested
      // after a refusal.
      EXPECT_EQ(s.heap(0, 1), refused) << r.shows;
    }
    // With no refusal set, the same call must give a value again and take exactly all its blocks,
    // showing that no pool was left holding anything.
    value after = s.evaluate(r.function, r.args, nullptr, r.shows);
    EXPECT_NE(after.kind, value::error) << r.shows << ": " << describe(after);
    EXPECT_EQ(s.heap(0, 1), r.blocks) << r.shows;
  }
}

// The add-in itself registers and answers the six functions.
TEST(InterpolationAddin, RegistersAndAnswersTheSixFunctions) {
  // Fixes the language for this scope, so registration runs with the English texts.
  tvtest::scoped_language english("en");
  excel xl;
  addin a(xl, WORKSHEET_ADDIN);
  a.hand_entry_point();
  // The entry point is handed to the add-in first; auto_open then registers the functions that the
  // loop checks.
  a.auto_open();
  for (const char16_t *f : {u"WPchse", u"WPchfe", u"WPchia", u"WRpzero2", u"WRfft1f", u"WRfft1b"})
    EXPECT_NE(xl.registered(f), nullptr) << tv::excel::to_utf8(f);
  EXPECT_TRUE(near(xl.call(u"WPchse", {n(5), column(cubic_x), column(cubic_y)}),
                   expect_column(cubic_d), 1e-14));
  // Tolerance 0: the length-2 transform is exact, {5, 1} giving 3 and 2.
  EXPECT_TRUE(near(xl.call(u"WRfft1f", {n(2), column({5, 1})}), expect_column({3, 2}), 0));
  // Calls through the host's own call path must also release every value it handed out.
  EXPECT_EQ(xl.unreleased(), 0u);
  EXPECT_TRUE(xl.faults().empty());
}

}  // namespace
