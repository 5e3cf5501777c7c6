// The C entry points _pchse, _pchfe and _pchia: their own code tables with the exact report on the
// standard error stream, the checks that a set skip no longer bypasses, and results that reach the
// caller through each form.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "capture.h"
#include "cubic_near_largest.h"
#include "report_lines.h"
#include "tarvex.h"

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

// y = x^3 - 2x + 1 with y' = 3x^2 - 2; its integral from a to b.
double p(double x) { return x * x * x - 2 * x + 1; }
double dp(double x) { return 3 * x * x - 2; }
double integral(double a, double b) {
  auto P = [](double x) { return x * x * x * x / 4 - x * x + x; };
  return P(b) - P(a);
}

struct sample {
  std::vector<double> x{-1.0, 0.0, 0.5, 1.5, 2.0};
  std::vector<double> f, d;
  sample() {
    for (double t : x) {
      f.push_back(p(t));
      d.push_back(dp(t));
    }
  }
  int n() const { return static_cast<int>(x.size()); }
};

using tvtest::error_number;
using tvtest::illegal;

struct code_case {
  const char *what;
  int expected_info;
  std::string expected_report;
  std::function<int()> call;  // makes the call on fresh data and returns its info
};

std::vector<code_case> code_cases() {
  return {
      // _pchse: DPCHSP's -3, -4, -7, -9 are our -1, -2, -5, -7.
      {"_pchse: n = 1", -1, illegal("pchse", 1),
       [] { sample s; std::vector<double> wk(10); int info = 0;
            _pchse(1, s.x.data(), s.f.data(), s.d.data(), 1, wk.data(), 10, &info); return info; }},
      {"_pchse: x = (0, 1, 1)", -2, illegal("pchse", 2),
       [] { double x[3] = {0, 1, 1}, f[3] = {1, 2, 3}, d[3], wk[6]; int info = 0;
            _pchse(3, x, f, d, 1, wk, 6, &info); return info; }},
      {"_pchse: incfd = 0", -5, illegal("pchse", 5),
       [] { sample s; std::vector<double> wk(10); int info = 0;
            _pchse(s.n(), s.x.data(), s.f.data(), s.d.data(), 0, wk.data(), 10, &info); return info; }},
      {"_pchse: nwk = 2n - 1", -7, illegal("pchse", 7),
       [] { sample s; std::vector<double> wk(10); int info = 0;
            _pchse(s.n(), s.x.data(), s.f.data(), s.d.data(), 1, wk.data(), 9, &info); return info; }},
      // _pchfe: DPCHFE's codes are already ours.
      {"_pchfe: n = 1", -1, illegal("pchfe", 1),
       [] { sample s; double xe = 0, fe = 0; int info = 0;
            _pchfe(1, s.x.data(), s.f.data(), s.d.data(), 1, 0, 1, &xe, &fe, &info); return info; }},
      {"_pchfe: n = 1 with skip set", -1, illegal("pchfe", 1),
       [] { sample s; double xe = 0, fe = 0; int info = 0;
            _pchfe(1, s.x.data(), s.f.data(), s.d.data(), 1, 1, 1, &xe, &fe, &info); return info; }},
      {"_pchfe: unsorted x", -2, illegal("pchfe", 2),
       [] { double x[3] = {0, 2, 1}, f[3] = {1, 2, 3}, xe = 0, fe = 0; int info = 0;
            _pchfe(3, x, f, f, 1, 0, 1, &xe, &fe, &info); return info; }},
      {"_pchfe: incfd = -1 with skip set", -5, illegal("pchfe", 5),
       [] { sample s; double xe = 0, fe = 0; int info = 0;
            _pchfe(s.n(), s.x.data(), s.f.data(), s.d.data(), -1, -1, 1, &xe, &fe, &info); return info; }},
      {"_pchfe: ne = 0", -7, illegal("pchfe", 7),
       [] { sample s; double xe = 0, fe = 0; int info = 0;
            _pchfe(s.n(), s.x.data(), s.f.data(), s.d.data(), 1, 0, 0, &xe, &fe, &info); return info; }},
      {"_pchfe: two of five points beyond x[n-1]", 2, error_number(2, "pchfe"),
       [] { sample s; double xe[5] = {-0.5, 2.5, 1.0, 3.0, 0.0}, fe[5]; int info = 0;
            _pchfe(s.n(), s.x.data(), s.f.data(), s.d.data(), 1, 0, 5, xe, fe, &info); return info; }},
      // _pchia: DPCHIA's codes are already ours.
      {"_pchia: n = 1 with skip set", -1, illegal("pchia", 1),
       [] { sample s; int info = 0;
            _pchia(1, s.x.data(), s.f.data(), s.d.data(), 1, 1, 0, 1, &info); return info; }},
      {"_pchia: unsorted x", -2, illegal("pchia", 2),
       [] { double x[3] = {0, 2, 1}, f[3] = {1, 2, 3}; int info = 0;
            _pchia(3, x, f, f, 1, 0, 0, 1, &info); return info; }},
      {"_pchia: incfd = 0 with skip set", -5, illegal("pchia", 5),
       [] { sample s; int info = 0;
            _pchia(s.n(), s.x.data(), s.f.data(), s.d.data(), 0, -1, 0, 1, &info); return info; }},
      {"_pchia: a left of the data", 1, error_number(1, "pchia"),
       [] { sample s; int info = 0;
            _pchia(s.n(), s.x.data(), s.f.data(), s.d.data(), 1, 0, -2, 1, &info); return info; }},
      {"_pchia: b right of the data", 2, error_number(2, "pchia"),
       [] { sample s; int info = 0;
            _pchia(s.n(), s.x.data(), s.f.data(), s.d.data(), 1, 0, 1, 2.5, &info); return info; }},
      {"_pchia: a = b = x[0] - 1", 3, error_number(3, "pchia"),
       [] { sample s; int info = 0;
            _pchia(s.n(), s.x.data(), s.f.data(), s.d.data(), 1, 0, -2, -2, &info); return info; }},
  };
}

TEST(PchipEntryPoints, EveryCodeIsReportedExactly) {
  TVTEST_LANGUAGE("en");
  for (const code_case &c : code_cases()) {
    int info = 0;
    const std::string out = tvtest::capture_stderr([&] { info = c.call(); });
    EXPECT_EQ(info, c.expected_info) << c.what;
    EXPECT_EQ(out, c.expected_report) << c.what;
  }
}

TEST(PchipEntryPoints, ReportsInJapanese) {
  TVTEST_LANGUAGE("ja");
  sample s;
  int info = 0;
  const std::string out = tvtest::capture_stderr(
      [&] { _pchse(1, s.x.data(), s.f.data(), s.d.data(), 1, nullptr, 0, &info); });
  EXPECT_EQ(info, -1);
  EXPECT_EQ(out, tvtest::to_shift_jis("** pchseの呼び出しで第1パラメータの値が正しくありません\n"));
}

TEST(PchipEntryPoints, ArgumentErrorsWriteNoOutput) {
  sample s;
  std::vector<double> d(s.x.size(), 42.0), fe{42.0};
  double xe = 0.5;
  int info = 0;
  tvtest::capture_stderr([&] {
    std::vector<double> wk(10);
    _pchse(s.n(), s.x.data(), s.f.data(), d.data(), 1, wk.data(), 9, &info);
  });
  EXPECT_EQ(info, -7);
  EXPECT_EQ(d, std::vector<double>(s.x.size(), 42.0));
  tvtest::capture_stderr(
      [&] { _pchfe(s.n(), s.x.data(), s.f.data(), s.d.data(), 0, 1, 1, &xe, fe.data(), &info); });
  EXPECT_EQ(info, -5);
  EXPECT_EQ(fe[0], 42.0);
  double v = -1;
  tvtest::capture_stderr(
      [&] { v = _pchia(1, s.x.data(), s.f.data(), s.d.data(), 1, 1, 0.0, 1.0, &info); });
  EXPECT_EQ(info, -1);
  EXPECT_EQ(v, 0.0);
}

TEST(PchipEntryPoints, SplineEvaluationAndIntegralOfACubic) {
  // The not-a-knot spline of a cubic is the cubic: its slopes, values and integrals, each form
  // silent on success.
  sample s;
  std::vector<double> d(s.x.size(), nan), wk(2 * s.x.size());
  int info = 99;
  std::string out = tvtest::capture_stderr([&] {
    _pchse(s.n(), s.x.data(), s.f.data(), d.data(), 1, wk.data(), static_cast<int>(wk.size()), &info);
  });
  EXPECT_EQ(info, 0);
  EXPECT_EQ(out, "");
  for (size_t i = 0; i < d.size(); ++i) EXPECT_NEAR(d[i], s.d[i], 1e-13) << i;

  const std::vector<double> xe{-1.0, -0.25, 0.7, 1.9, 2.0};
  std::vector<double> fe(xe.size(), nan);
  out = tvtest::capture_stderr([&] {
    _pchfe(s.n(), s.x.data(), s.f.data(), d.data(), 1, 0, 5, const_cast<double *>(xe.data()),
           fe.data(), &info);
  });
  EXPECT_EQ(info, 0);
  EXPECT_EQ(out, "");
  for (size_t i = 0; i < xe.size(); ++i) EXPECT_NEAR(fe[i], p(xe[i]), 1e-13) << xe[i];

  double v = 0;
  out = tvtest::capture_stderr(
      [&] { v = _pchia(s.n(), s.x.data(), s.f.data(), d.data(), 1, 0, 1.75, -0.6, &info); });
  EXPECT_EQ(info, 0);
  EXPECT_EQ(out, "");
  EXPECT_NEAR(v, integral(1.75, -0.6), 1e-13);
}

// Abscissas far apart, whose interval lengths sum and square beyond the range of doubles, and
// subnormal abscissas: the parabola through three points, silently, with finite slopes.
TEST(PchipEntryPoints, SplineOfAbscissasAtTheEdgesOfTheRange) {
  const double L = 1e308, s = 4.9406564584124654e-324;  // the smallest subnormal
  struct row {
    const char *what;
    std::vector<double> x, f, expected;
    double scale;
  } rows[] = {
      // 1 + 2t + t^2 in t = x/L, and t^2 in t = x/s scaled by 2^-1000.
      {"-1e308, 0, 1e308", {-L, 0, L}, {0, 1, 4}, {0, 2 / L, 4 / L}, 4 / L},
      {"s, 2s, 3s", {s, 2 * s, 3 * s}, {0x1p-1000, 0x1p-998, 0x1.2p-997},
       {0x1p-1000 * 2 / s, 0x1p-1000 * 4 / s, 0x1p-1000 * 6 / s}, 0x1p-1000 * 6 / s},
  };
  for (const row &r : rows) {
    std::vector<double> x = r.x, f = r.f, d(3, nan), wk(6);
    int info = 99;
    std::string out = tvtest::capture_stderr(
        [&] { _pchse(3, x.data(), f.data(), d.data(), 1, wk.data(), 6, &info); });
    EXPECT_EQ(info, 0) << r.what;
    EXPECT_EQ(out, "") << r.what;
    for (size_t i = 0; i < 3; ++i)
      EXPECT_NEAR(d[i], r.expected[i], 1e-14 * r.scale) << r.what << ", i = " << i;
  }
}

// A cubic in t = (x - c)/L with values scaled by S: f = S q(t), f' = S q'(t)/L, and the
// integral from a to b is L S (Q(tb) - Q(ta)). Intervals whose lengths overflow, lose their curvature
// to underflow, are tiny or subnormal, and values whose difference overflows: the evaluation and
// the integral of the piece give the cubic, silently.
TEST(PchipEntryPoints, PiecesOfExtremeScaleGiveTheirCubic) {
  struct cubic {
    double (*q)(double), (*dq)(double), (*Q)(double);
  };
  const cubic curved{[](double t) { return 1 + 2 * t + 3 * t * t - t * t * t; },
                     [](double t) { return 2 + 6 * t - 3 * t * t; },
                     [](double t) { return t + t * t + t * t * t - t * t * t * t / 4; }};
  const cubic line{[](double t) { return -1 + 2 * t; }, [](double) { return 2.0; },
                   [](double t) { return -t + t * t; }};
  struct row {
    const char *what;
    cubic k;
    double c, L, S;
    std::vector<double> nodes, at;  // in t
    double a, b;                    // limits of the integral, in t (none when a = b: it underflows)
  } rows[] = {
      {"-1e308 .. 1e308: the length overflows", curved, 0, 1e308, 1, {-1, 1},
       {-1, -0.5, 0, 0.3, 1, 1.05}, -0.5, 0.25},
      {"lengths of 1e300: the curvature underflowed", curved, 0, 1e300, 1, {0, 1, 3},
       {0.5, 1.5, 2.25, 3.5}, 0.5, 2.5},
      {"lengths of 1e-300", curved, 0, 1e-300, 1, {0, 1, 2}, {0.25, 1, 1.75, -0.5}, 0.25, 1.75},
      {"subnormal abscissas", curved, 0, 0x1p-1064, 0x1p-1000, {1, 2, 3}, {1.25, 2.5, 2.75}, 0, 0},
      {"values -1e308 .. 1e308", line, 0, 4, 1e308, {0, 1}, {0.25, 0.5, 0.75}, 0, 0.5},
  };
  for (const row &r : rows) {
    const int n = static_cast<int>(r.nodes.size());
    std::vector<double> x, f, d;
    for (double t : r.nodes) {
      x.push_back(r.c + r.L * t);
      f.push_back(r.S * r.k.q(t));
      // Formed in long double, whose range holds S q'(t) and 1/L of every row.
      d.push_back(static_cast<double>(static_cast<long double>(r.S) * r.k.dq(t) / r.L));
    }
    const int ne = static_cast<int>(r.at.size());
    std::vector<double> xe, fe(ne, nan);
    for (double t : r.at) xe.push_back(r.c + r.L * t);
    int info = 99;
    tvtest::capture_stderr(
        [&] { _pchfe(n, x.data(), f.data(), d.data(), 1, 0, ne, xe.data(), fe.data(), &info); });
    int outside = 0;
    for (double t : r.at) outside += t < r.nodes.front() || t > r.nodes.back();
    EXPECT_EQ(info, outside) << r.what;
    double largest = 0;
    for (double t : r.at) largest = std::fmax(largest, std::fabs(r.k.q(t)));
    for (int i = 0; i < ne; ++i)
      EXPECT_NEAR(fe[i], r.S * r.k.q(r.at[i]), 1e-13 * r.S * largest)
          << r.what << ", t = " << r.at[i];

    if (r.a == r.b) continue;
    double v = nan;
    const std::string out = tvtest::capture_stderr([&] {
      v = _pchia(n, x.data(), f.data(), d.data(), 1, 0, r.c + r.L * r.a, r.c + r.L * r.b, &info);
    });
    EXPECT_EQ(info, 0) << r.what;
    EXPECT_EQ(out, "") << r.what;
    const double expected = static_cast<double>(static_cast<long double>(r.L) * r.S *
                                                (r.k.Q(r.b) - r.k.Q(r.a)));
    EXPECT_NEAR(v, expected, 1e-13 * std::fabs(expected)) << r.what;
  }
}

// The cubic's data of cubic_near_largest.h: over all the data and from inside the first interval
// the integral comes back silently though its sum passes the largest double on the way; beyond
// the data the integral itself passes it: +inf, with the code of the limit only.
TEST(PchipEntryPoints, AnIntegralNearTheLargestDoubleDoesNotOverflowOnTheWay) {
  TVTEST_LANGUAGE("en");
  tvtest::cubic_near_largest c;  // _pchia takes its arrays as double *
  std::vector<double> &x = c.x, &f = c.f, &d = c.d;
  struct row {
    const char *what;
    double a, b, expected;
    int info;
  } rows[] = {
      {"all the data", x[0], x[4], c.integral, 0},
      {"all the data, limits exchanged", x[4], x[0], -c.integral, 0},
      // 2^1022 (2^4 - 1.05^4)/4, from the same script
      {"from inside the first interval", std::ldexp(1.05, 1022), x[4], 1.6611239322993635e308, 0},
      {"beyond the data, past the largest double", x[0], std::ldexp(2.1, 1022),
       std::numeric_limits<double>::infinity(), 2},
  };
  for (const row &r : rows) {
    int info = 99;
    double v = nan;
    const std::string out = tvtest::capture_stderr(
        [&] { v = _pchia(5, x.data(), f.data(), d.data(), 1, 0, r.a, r.b, &info); });
    EXPECT_EQ(info, r.info) << r.what;
    EXPECT_EQ(out, r.info == 0 ? "" : error_number(r.info, "pchia")) << r.what;
    if (std::isinf(r.expected))
      EXPECT_EQ(v, r.expected) << r.what;
    else
      EXPECT_DOUBLE_EQ(v, r.expected) << r.what;
  }
}

// A set skip vouches for abscissas in order; when they are not, the result means nothing, but no
// data point outside the arrays is read (under AddressSanitizer a read before x is an error).
TEST(PchipEntryPoints, AbscissasOutOfOrderBehindSkipAreReadWithinTheArrays) {
  std::vector<double> x{5, 1, 3, 4}, f{1, 2, 3, 4}, d{0, 0, 0, 0};
  int info = -99;
  tvtest::capture_stderr([&] { _pchia(4, x.data(), f.data(), d.data(), 1, 1, 0.5, 2, &info); });
  EXPECT_GE(info, 0);
}

TEST(PchipEntryPoints, WarningsStillGiveTheResults) {
  sample s;
  double xe[5] = {-0.5, 2.5, 1.0, 3.0, 0.0}, fe[5] = {nan, nan, nan, nan, nan};
  int info = 0;
  tvtest::capture_stderr(
      [&] { _pchfe(s.n(), s.x.data(), s.f.data(), s.d.data(), 1, 0, 5, xe, fe, &info); });
  EXPECT_EQ(info, 2);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(fe[i], p(xe[i]), 1e-12) << "extended end cubic, " << xe[i];

  struct row {
    double a, b;
    int info;
  } rows[] = {{-3.0, 1.0, 1}, {0.5, 4.0, 2}, {5.0, -2.5, 3}, {1.2, 1.2, 0}, {-2.0, -2.0, 3}};
  for (const row &r : rows) {
    double v = nan;
    tvtest::capture_stderr(
        [&] { v = _pchia(s.n(), s.x.data(), s.f.data(), s.d.data(), 1, 0, r.a, r.b, &info); });
    EXPECT_EQ(info, r.info) << r.a << " " << r.b;
    EXPECT_NEAR(v, integral(r.a, r.b), 1e-12 * std::fmax(1, std::fabs(v))) << r.a << " " << r.b;
  }
}

TEST(PchipEntryPoints, StridedRowsOfAMatrix) {
  // f and d as rows 0 and 2 of a 3-row column-major matrix, incfd 3; row 1 holds decoys.
  sample s;
  const int n = s.n(), inc = 3;
  std::vector<double> m(3 * n, 1e300);
  for (int i = 0; i < n; ++i) m[3 * i] = s.f[i];
  std::vector<double> wk(2 * n);
  int info = 9;
  _pchse(n, s.x.data(), m.data(), m.data() + 2, inc, wk.data(), 2 * n, &info);
  ASSERT_EQ(info, 0);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(m[3 * i + 2], s.d[i], 1e-13) << i;
    EXPECT_EQ(m[3 * i + 1], 1e300) << i;
  }
  double xe = 0.25, fe = nan;
  _pchfe(n, s.x.data(), m.data(), m.data() + 2, inc, 0, 1, &xe, &fe, &info);
  EXPECT_EQ(info, 0);
  EXPECT_NEAR(fe, p(0.25), 1e-13);
  EXPECT_NEAR(_pchia(n, s.x.data(), m.data(), m.data() + 2, inc, 1, -1.0, 2.0, &info),
              integral(-1.0, 2.0), 1e-13);
  EXPECT_EQ(info, 0);
}

}  // namespace
