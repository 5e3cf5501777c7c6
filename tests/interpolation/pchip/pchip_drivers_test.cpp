// The piecewise cubic Hermite drivers: the spline derivatives against closed forms and SciPy,
// evaluation and integration against polynomials and SciPy, every argument code with its hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "bits.h"
#include "interpolation/pchip/pchip.h"
#include "recording_hooks.h"

namespace {

constexpr int maxn = 9;

struct spline_reference {
  const char *what;
  int ic[2];
  double vc[2];
  int n;
  double x[maxn];
  double f[maxn];
  double d[maxn];
};

struct eval_reference {
  const char *what;
  int ne;
  double xe[maxn];
  double fe[maxn];
  int outside;
};

struct integral_reference {
  const char *what;
  double a;
  double b;
  double value;
  int info;
};

#include "pchip_reference.inc"

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

struct overflow_reference {
  const char *what;
  int n;
  double x[maxn];
  double f[maxn];
  double d[maxn];
  double a;
  double b;
  double value;
  int info;
};

#include "pchip_overflow_reference.inc"

struct random_bound {
  double lo;  // the least and the greatest double within the formulas' rounding of the integral
  double hi;
  int info;
};

#include "pchip_rescue_reference.inc"

struct wrong_before {
  int trial;
  int call;       // 0 to 3: DPCHIA's four limits; 5: DCHFIE
  double was;     // the value before
  double lo, hi;  // the least and the greatest double within the formulas' rounding
};

#include "pchip_keep_bits_reference.inc"

// A cubic c0 + c1 x + c2 x^2 + c3 x^3 with its derivatives and antiderivative.
struct cubic {
  double c0, c1, c2, c3;
  double p(double x) const { return c0 + x * (c1 + x * (c2 + x * c3)); }
  double dp(double x) const { return c1 + x * (2 * c2 + x * 3 * c3); }
  double ddp(double x) const { return 2 * c2 + 6 * c3 * x; }
  double integral(double a, double b) const {
    auto P = [&](double x) { return x * (c0 + x * (c1 / 2 + x * (c2 / 3 + x * c3 / 4))); };
    return P(b) - P(a);
  }
};

// splitmix64 draws: 64-bit integers, integers below k, doubles in [0, 1), and normal doubles of
// either sign with a binary exponent in lo..hi and all 53 bits.
struct draws {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  int below(int k) { return static_cast<int>(next() % static_cast<std::uint64_t>(k)); }
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }
  double number(int lo, int hi) {
    const bool negative = below(2) == 1;
    const int e = lo + below(hi - lo + 1);
    const std::uint64_t significand = (next() >> 11) | (std::uint64_t{1} << 52);
    const double v = std::ldexp(static_cast<double>(significand), e - 52);
    return negative ? -v : v;
  }
};

// Tolerance for values of size `scale` computed in a few dozen operations.
double tol(double scale) {
  return 64 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(scale));
}

std::vector<double> values(const cubic &c, const std::vector<double> &x) {
  std::vector<double> f;
  for (double t : x) f.push_back(c.p(t));
  return f;
}

std::vector<double> slopes(const cubic &c, const std::vector<double> &x) {
  std::vector<double> d;
  for (double t : x) d.push_back(c.dp(t));
  return d;
}

// DPCHSP with its arguments in vectors; returns IERR.
int spline(int ibeg, int iend, double v0, double v1, const std::vector<double> &x,
           const std::vector<double> &f, std::vector<double> &d, int incfd = 1) {
  const int ic[2] = {ibeg, iend};
  const double vc[2] = {v0, v1};
  const int n = static_cast<int>(x.size());
  std::vector<double> wk(2 * x.size() + 1, nan);
  const int nwk = static_cast<int>(wk.size());
  int ierr = 12345;
  tv::DPCHSP(ic, vc, &n, x.data(), f.data(), d.data(), &incfd, wk.data(), &nwk, &ierr);
  return ierr;
}

void expect_one_hook(const char *name, int k, const std::string &what) {
  ASSERT_EQ(tvtest::hook_calls.size(), 1u) << what;
  EXPECT_EQ(tvtest::hook_calls[0].hook, "arg_error_hook") << what;
  EXPECT_EQ(tvtest::hook_calls[0].name, name) << what;
  EXPECT_EQ(tvtest::hook_calls[0].k, k) << what;
  EXPECT_EQ(tvtest::hook_calls[0].name_length, 6) << what;
}

// ---- DPCHSP and DPCHDF -------------------------------------------------------------------------

TEST(Dpchsp, AgreesWithScipyForEveryEndCondition) {
  for (const spline_reference &r : spline_cases) {
    std::vector<double> x(r.x, r.x + r.n), f(r.f, r.f + r.n), d(r.n, nan);
    tvtest::hook_calls.clear();
    EXPECT_EQ(spline(r.ic[0], r.ic[1], r.vc[0], r.vc[1], x, f, d), 0) << r.what;
    EXPECT_TRUE(tvtest::hook_calls.empty()) << r.what;
    for (int i = 0; i < r.n; ++i) EXPECT_NEAR(d[i], r.d[i], tol(r.d[i])) << r.what << ", i = " << i;
  }
}

TEST(Dpchsp, CubicDataAreReproducedExactly) {
  // Every condition that a cubic satisfies exactly gives back the cubic's own slopes: not-a-knot,
  // the true first or second derivatives, the 4-point formula (exact for cubics).
  const cubic c{0.5, -1.25, 0.75, 0.2};
  const std::vector<double> x{-2.0, -1.5, -0.25, 0.5, 1.0, 2.75, 3.0, 4.5};
  const double x1 = x.front(), xn = x.back();
  struct row {
    const char *what;
    int ibeg, iend;
    double v0, v1;
  } rows[] = {
      {"not-a-knot at both ends", 0, 0, 0, 0},
      {"true first derivatives", 1, 1, c.dp(x1), c.dp(xn)},
      {"true second derivatives", 2, 2, c.ddp(x1), c.ddp(xn)},
      {"4-point formula at both ends", 4, 4, 0, 0},
      {"first derivative, then not-a-knot", 1, 0, c.dp(x1), 0},
      {"not-a-knot, then second derivative", 0, 2, 0, c.ddp(xn)},
      {"4-point formula, then first derivative", 4, 1, 0, c.dp(xn)},
  };
  const std::vector<double> f = values(c, x), slope = slopes(c, x);
  for (const row &r : rows) {
    std::vector<double> d(x.size(), nan);
    EXPECT_EQ(spline(r.ibeg, r.iend, r.v0, r.v1, x, f, d), 0) << r.what;
    for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(d[i], slope[i], tol(10)) << r.what << ", i = " << i;
  }
  // Four points of a cubic with not-a-knot: one cubic, the interpolating polynomial itself.
  const std::vector<double> x4{-1.0, 0.0, 0.5, 2.0};
  std::vector<double> d4(4, nan);
  EXPECT_EQ(spline(0, 0, 0, 0, x4, values(c, x4), d4), 0);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(d4[i], c.dp(x4[i]), tol(10)) << "four points, i = " << i;
}

TEST(Dpchsp, QuadraticDataWithTheThreePointFormula) {
  const cubic q{1.0, 2.0, -0.5, 0.0};
  const std::vector<double> x{0.0, 0.3, 1.0, 1.7, 3.0};
  std::vector<double> d(x.size(), nan);
  EXPECT_EQ(spline(3, 3, 0, 0, x, values(q, x), d), 0);
  for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(d[i], q.dp(x[i]), tol(4)) << i;
}

TEST(Dpchsp, FewPointsAndFallbacks) {
  // Two points: (-1, 3) and (1, 7), slope 2. Three points of y = x^2 at -1, 0, 2.
  const std::vector<double> x2{-1.0, 1.0}, f2{3.0, 7.0};
  const std::vector<double> x3{-1.0, 0.0, 2.0}, f3{1.0, 0.0, 4.0};
  struct row {
    const char *what;
    int ibeg, iend;
    double v0, v1;
    bool three;
    std::vector<double> expected;
  } rows[] = {
      {"two points, not-a-knot: the straight line", 0, 0, 0, 0, false, {2.0, 2.0}},
      {"two points, 3-point formula falls back to not-a-knot", 3, 0, 0, 0, false, {2.0, 2.0}},
      {"two points, 4-point formula at both ends falls back", 4, 4, 0, 0, false, {2.0, 2.0}},
      // The parabola with slope 5 at -1 through both points has slope 2*2 - 5 at 1.
      {"two points, slope then not-a-knot: the parabola", 1, 0, 5.0, 0, false, {5.0, -1.0}},
      {"two points, not-a-knot then slope: the parabola", 0, 1, 0, 5.0, false, {-1.0, 5.0}},
      {"three points, not-a-knot: the parabola y = x^2", 0, 0, 0, 0, true, {-2.0, 0.0, 4.0}},
      {"three points, 4-point formula falls back to not-a-knot", 4, 4, 0, 0, true, {-2.0, 0.0, 4.0}},
      {"three points, 3-point formula: the parabola", 3, 3, 0, 0, true, {-2.0, 0.0, 4.0}},
      {"three points, true second derivatives", 2, 2, 2.0, 2.0, true, {-2.0, 0.0, 4.0}},
  };
  for (const row &r : rows) {
    const std::vector<double> &x = r.three ? x3 : x2;
    std::vector<double> d(x.size(), nan);
    EXPECT_EQ(spline(r.ibeg, r.iend, r.v0, r.v1, x, r.three ? f3 : f2, d), 0) << r.what;
    for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(d[i], r.expected[i], tol(4)) << r.what << ", i = " << i;
  }
}

TEST(Dpchsp, StridedValuesLeaveTheOtherRowsAlone) {
  // F and D are rows 1 of 3-row column-major matrices (INCFD 3); rows 0 and 2 hold decoys.
  const cubic c{-1.0, 0.5, 2.0, -0.3};
  const std::vector<double> x{0.0, 1.0, 1.5, 3.0, 4.0};
  const int inc = 3;
  std::vector<double> f(3 * x.size(), 1e300), d(3 * x.size(), -7.0);
  for (size_t i = 0; i < x.size(); ++i) f[1 + 3 * i] = c.p(x[i]);
  std::vector<double> frow(f.begin() + 1, f.end()), drow(d.begin() + 1, d.end());
  EXPECT_EQ(spline(0, 0, 0, 0, x, frow, drow, inc), 0);
  std::copy(drow.begin(), drow.end(), d.begin() + 1);
  for (size_t i = 0; i < x.size(); ++i) {
    EXPECT_NEAR(d[1 + 3 * i], c.dp(x[i]), tol(10)) << i;
    EXPECT_EQ(d[3 * i], -7.0) << i;
    if (3 * i + 2 < d.size()) {
      EXPECT_EQ(d[3 * i + 2], -7.0) << i;
    }
  }
}

TEST(Dpchsp, ArgumentCodesLeaveDUntouched) {
  const std::vector<double> good{0.0, 1.0, 2.0, 3.0}, f{1.0, 2.0, 0.0, 1.0};
  struct row {
    const char *what;
    int n, incfd, ibeg, iend, nwk_less;  // nwk = 2n - nwk_less
    std::vector<double> x;
    int ierr;
  } rows[] = {
      {"N = 1", 1, 1, 0, 0, 0, good, -3},
      {"N = 0 is tested before INCFD 0", 0, 0, 0, 0, 0, good, -3},
      {"INCFD = 0", 4, 0, 0, 0, 0, good, -7},
      {"INCFD = -1 is tested before an unsorted X", 4, -1, 0, 0, 0, {0.0, 2.0, 1.0, 3.0}, -7},
      {"two equal abscissas", 4, 1, 0, 0, 0, {0.0, 1.0, 1.0, 3.0}, -4},
      {"decreasing abscissas", 4, 1, 0, 0, 0, {3.0, 2.0, 1.0, 0.0}, -4},
      {"a NaN abscissa", 4, 1, 0, 0, 0, {0.0, nan, 2.0, 3.0}, -4},
      {"unsorted X is tested before the end conditions", 4, 1, 5, 0, 0, {0.0, 2.0, 1.0, 3.0}, -4},
      {"IBEG = 5", 4, 1, 5, 0, 0, good, -1},
      {"IEND = -1", 4, 1, 0, -1, 0, good, -1},
      {"both end conditions out of range give one code", 4, 1, 7, 9, 0, good, -1},
      {"end conditions are tested before NWK", 4, 1, -2, 0, 1, good, -1},
      {"NWK = 2N - 1", 4, 1, 0, 0, 1, good, -9},
  };
  for (const row &r : rows) {
    tvtest::hook_calls.clear();
    const int ic[2] = {r.ibeg, r.iend};
    const double vc[2] = {0, 0};
    std::vector<double> d(4, 42.0), wk(8, 0.0);
    const int nwk = 2 * r.n - r.nwk_less;
    int ierr = 0;
    tv::DPCHSP(ic, vc, &r.n, r.x.data(), f.data(), d.data(), &r.incfd, wk.data(), &nwk, &ierr);
    EXPECT_EQ(ierr, r.ierr) << r.what;
    EXPECT_EQ(d, std::vector<double>(4, 42.0)) << r.what;
    expect_one_hook("DPCHSP", -r.ierr, r.what);
  }
}

// Scaling the abscissas by 2^kx and the ordinates by 2^kf scales the spline's derivatives by
// 2^(kf - kx), exactly, since scaling by a power of two changes no rounding: data of extreme scale
// give the derivatives of the same data at scale 1, scaled. The lengths, their sums and squares,
// and the differences of the ordinates overflow or underflow at these scales unless the spline is
// built at a safe scale. Given end derivatives are scaled alike (a second derivative by
// 2^(kf - 2 kx)).
TEST(Dpchsp, ExtremeScalesGiveTheScaledDerivatives) {
  const std::vector<double> x5{-3.0, -1.0, 0.0, 2.0, 5.0}, f5{1.0, -2.0, 0.5, 3.0, -1.0};
  const std::vector<double> x2{-1.5, 1.5}, f2{1.5, -1.5};
  struct row {
    const char *what;
    bool two;
    int kx, kf;
    int ibeg, iend;
    double v0, v1;  // the end conditions at scale 1
  } rows[] = {
      {"lengths of 2^1022: their sums and squares overflow", false, 1021, 1021, 0, 0, 0, 0},
      {"two abscissas whose difference overflows", true, 1023, 0, 0, 0, 0, 0},
      {"lengths of 2^600, not-a-knot", false, 600, 0, 0, 0, 0, 0},
      {"lengths of 2^600, a given slope and second derivative", false, 600, 900, 1, 2, 0.5, -1.5},
      {"lengths of 2^600, the 4- and 3-point formulas", false, 600, 0, 4, 3, 0, 0},
      {"lengths of 2^-600: their squares underflow", false, -600, -600, 0, 0, 0, 0},
      {"lengths of 2^-600, a given second derivative and slope", false, -600, -900, 2, 1, 2.0,
       0.25},
      {"lengths of 2^-600, the 3- and 4-point formulas", false, -600, -600, 3, 4, 0, 0},
      {"subnormal abscissas", false, -1074, -1000, 0, 0, 0, 0},
      {"two subnormal abscissas", true, -1073, -1050, 0, 0, 0, 0},
      {"ordinates whose differences overflow", true, 1000, 1023, 0, 0, 0, 0},
      {"ordinates of 2^1023 over lengths of 2^1022", false, 1021, 1022, 0, 0, 0, 0},
      {"ordinates of 2^-700 over lengths of 1", false, 0, -700, 0, 0, 0, 0},
      {"ordinates of 2^400 over lengths of 2^-100", false, -100, 400, 1, 1, -2.0, 3.0},
  };
  for (const row &r : rows) {
    const std::vector<double> &x1 = r.two ? x2 : x5, &f1 = r.two ? f2 : f5;
    std::vector<double> d1(x1.size(), nan);
    ASSERT_EQ(spline(r.ibeg, r.iend, r.v0, r.v1, x1, f1, d1), 0) << r.what;

    std::vector<double> x, f, d(x1.size(), nan);
    for (double t : x1) x.push_back(std::ldexp(t, r.kx));
    for (double v : f1) f.push_back(std::ldexp(v, r.kf));
    const double v0 = std::ldexp(r.v0, r.kf - (r.ibeg == 2 ? 2 : 1) * r.kx);
    const double v1 = std::ldexp(r.v1, r.kf - (r.iend == 2 ? 2 : 1) * r.kx);
    EXPECT_EQ(spline(r.ibeg, r.iend, v0, v1, x, f, d), 0) << r.what;
    for (size_t i = 0; i < x.size(); ++i)
      EXPECT_EQ(d[i], std::ldexp(d1[i], r.kf - r.kx)) << r.what << ", i = " << i;
  }
}

TEST(Dpchsp, ExtremeScalesAgainstClosedForms) {
  const double L = 1e308;
  struct row {
    const char *what;
    std::vector<double> x, f, expected;
    double scale;  // of the derivatives
  } rows[] = {
      // The parabola 1 + 2t + t^2 in t = x/L through the three points.
      {"(-1e308, 0, 1e308): the parabola through 0, 1, 4", {-L, 0, L}, {0, 1, 4},
       {0, 2 / L, 4 / L}, 4 / L},
      {"(-1e308, 0, 1e308): the parabola t^2 through 1e308, 0, 1e308", {-L, 0, L}, {L, 0, L},
       {-2, 0, 2}, 2},
  };
  for (const row &r : rows) {
    std::vector<double> d(r.x.size(), nan);
    EXPECT_EQ(spline(0, 0, 0, 0, r.x, r.f, d), 0) << r.what;
    for (size_t i = 0; i < d.size(); ++i)
      EXPECT_NEAR(d[i], r.expected[i], 1e-14 * r.scale) << r.what << ", i = " << i;
  }
  // Five points of a cubic at abscissas t*s: not-a-knot gives back p'(t)/s, for s of 1e-300,
  // 1e300 and the smallest subnormal (where the abscissas are exact multiples of it).
  const cubic c{0.5, -1.25, 0.75, 0.2};
  const std::vector<double> t{-2.0, -1.0, 0.0, 3.0, 4.0};
  for (double s : {1e-300, 1e300, 4.9406564584124654e-324}) {
    std::vector<double> x, f, d(t.size(), nan);
    // The ordinates scaled with the abscissas keep the slopes p'(t) representable.
    const double fs = s < 1e-320 ? 1e-300 : 1;
    for (double u : t) {
      x.push_back(u * s);
      f.push_back(c.p(u) * fs);
    }
    EXPECT_EQ(spline(0, 0, 0, 0, x, f, d), 0) << s;
    for (size_t i = 0; i < t.size(); ++i) {
      const double expected = c.dp(t[i]) * (fs / s);
      EXPECT_NEAR(d[i], expected, 1e-13 * std::fabs(fs / s)) << "s = " << s << ", i = " << i;
    }
  }
}

TEST(Dpchdf, DivideDifferencesAndItsCode) {
  // The slopes of y = x^2 on 0, 1, 3 are 1 and 4; the derivative at the last point is 6. Of
  // y = x^3 - x on -1, 0, 2, 3: slopes 0, 3, 18; derivative at 3 is 26.
  {
    const double x[3] = {0.0, 1.0, 3.0};
    double s[2] = {1.0, 4.0};
    const int k = 3;
    int ierr = 7;
    EXPECT_DOUBLE_EQ(tv::DPCHDF(&k, x, s, &ierr), 6.0);
    EXPECT_EQ(ierr, 0);
  }
  {
    const double x[4] = {-1.0, 0.0, 2.0, 3.0};
    double s[3] = {0.0, 3.0, 18.0};
    const int k = 4;
    int ierr = 7;
    EXPECT_DOUBLE_EQ(tv::DPCHDF(&k, x, s, &ierr), 26.0);
    EXPECT_EQ(ierr, 0);
  }
  {
    const double x[2] = {0.0, 1.0};
    double s[1] = {5.0};
    const int k = 2;
    int ierr = 0;
    tvtest::hook_calls.clear();
    EXPECT_EQ(tv::DPCHDF(&k, x, s, &ierr), 0.0);
    EXPECT_EQ(ierr, -1);
    expect_one_hook("DPCHDF", 1, "K = 2");
  }
}

// ---- DCHFEV and DPCHFE -------------------------------------------------------------------------

TEST(Dchfev, OneCubicWithItsCounts) {
  // The cubic c on [1, 2.5] (and the same interval given right to left) at points on both sides.
  const cubic c{2.0, -1.0, 0.5, 1.5};
  const std::vector<double> xe{0.0, 1.0, 1.7, 2.5, 3.0, 4.0};
  for (bool reversed : {false, true}) {
    const double x1 = reversed ? 2.5 : 1.0, x2 = reversed ? 1.0 : 2.5;
    const double f1 = c.p(x1), f2 = c.p(x2), d1 = c.dp(x1), d2 = c.dp(x2);
    const int ne = static_cast<int>(xe.size());
    std::vector<double> fe(xe.size(), nan);
    int next[2] = {9, 9}, ierr = 9;
    tv::DCHFEV(&x1, &x2, &f1, &f2, &d1, &d2, &ne, xe.data(), fe.data(), next, &ierr);
    EXPECT_EQ(ierr, 0);
    // Left and right are on the x axis, whichever end comes first.
    EXPECT_EQ(next[0], 1) << "points left of the interval";
    EXPECT_EQ(next[1], 2) << "points right of it";
    for (size_t i = 0; i < xe.size(); ++i) EXPECT_NEAR(fe[i], c.p(xe[i]), tol(c.p(xe[i]))) << i;
  }
  struct row {
    const char *what;
    double x1, x2;
    int ne, ierr;
  } rows[] = {{"NE = 0", 0.0, 1.0, 0, -7}, {"X1 = X2", 1.0, 1.0, 1, -2}};
  for (const row &r : rows) {
    tvtest::hook_calls.clear();
    double xe1 = 0.5, fe1 = 42.0, one = 1.0;
    int next[2] = {9, 9}, ierr = 0;
    tv::DCHFEV(&r.x1, &r.x2, &one, &one, &one, &one, &r.ne, &xe1, &fe1, next, &ierr);
    EXPECT_EQ(ierr, r.ierr) << r.what;
    EXPECT_EQ(fe1, 42.0) << r.what;
    expect_one_hook("DCHFEV", -r.ierr, r.what);
  }
}

int evaluate(int n, const double *x, const double *f, const double *d, int incfd, int &skip,
             const std::vector<double> &xe, std::vector<double> &fe) {
  const int ne = static_cast<int>(xe.size());
  int ierr = 12345;
  tv::DPCHFE(&n, x, f, d, &incfd, &skip, &ne, xe.data(), fe.data(), &ierr);
  return ierr;
}

TEST(Dpchfe, AgreesWithScipy) {
  for (const eval_reference &r : eval_cases) {
    const std::vector<double> xe(r.xe, r.xe + r.ne);
    std::vector<double> fe(r.ne, nan);
    int skip = 0;
    tvtest::hook_calls.clear();
    EXPECT_EQ(evaluate(7, hermite_x, hermite_f, hermite_d, 1, skip, xe, fe), r.outside) << r.what;
    EXPECT_EQ(skip, -1) << "accepted data set SKIP: " << r.what;
    EXPECT_TRUE(tvtest::hook_calls.empty()) << r.what;
    for (int i = 0; i < r.ne; ++i) EXPECT_NEAR(fe[i], r.fe[i], tol(r.fe[i])) << r.what << ", i = " << i;
  }
}

TEST(Dpchfe, CubicDataEverywhereAndOrderDoesNotMatter) {
  // With the values and slopes of one cubic every piece is that cubic, and so are the extended end
  // pieces: the values are the cubic's wherever the points lie and in whatever order.
  const cubic c{1.0, 0.25, -2.0, 0.5};
  const std::vector<double> x{-1.0, 0.0, 0.75, 2.0, 2.5, 4.0};
  const std::vector<double> f = values(c, x), d = slopes(c, x);
  struct row {
    const char *what;
    std::vector<double> xe;
    int outside;
  } rows[] = {
      {"increasing, inside", {-0.9, -0.1, 0.0, 0.5, 1.0, 2.2, 3.9}, 0},
      {"decreasing, inside", {3.9, 2.2, 1.0, 0.5, 0.0, -0.1, -0.9}, 0},
      {"decreasing, beyond both ends", {6.0, 4.5, 3.0, 0.1, -1.5, -3.0}, 4},
      {"zigzag across all intervals", {3.0, -0.5, 2.4, 0.2, 4.0, -1.0, 1.1, 0.76}, 0},
      // The walk comes back to points beyond X(N) after stepping back for 0.1 and 1.0; each is
      // counted once.
      {"zigzag beyond both ends", {5.0, 0.1, 4.5, -2.0, 6.0, 1.0, 7.0}, 5},
      {"all left of the data", {-2.0, -1.5, -1.25}, 3},
      {"all right of the data", {10.0, 5.0, 4.5}, 3},
      {"the same point repeated", {0.3, 0.3, 0.3}, 0},
  };
  for (const row &r : rows) {
    std::vector<double> fe(r.xe.size(), nan);
    int skip = 0;
    EXPECT_EQ(evaluate(6, x.data(), f.data(), d.data(), 1, skip, r.xe, fe), r.outside) << r.what;
    for (size_t i = 0; i < r.xe.size(); ++i)
      EXPECT_NEAR(fe[i], c.p(r.xe[i]), tol(8 * c.p(r.xe[i]))) << r.what << ", xe = " << r.xe[i];
  }
}

// Whatever the order of the points, each is evaluated on its own interval: its value is, bit for
// bit, DCHFEV's for that point alone on [X(i-1), X(i)), the first interval reaching left and the
// last right; IERR counts the points that DCHFEV finds beyond those two. Shuffles of points of
// every kind (inside, on data points, beyond either end, NaN) on uneven intervals, some of them
// tiny.
TEST(Dpchfe, EveryPointOnItsOwnIntervalInAnyOrder) {
  unsigned state = 99;
  auto next_unit = [&] {
    state = state * 1103515245u + 12345u;
    return static_cast<double>(state >> 8) / 16777216.0;
  };
  const int n = 60;
  std::vector<double> x(n), f(n), d(n);
  double t = -2.0;
  for (int i = 0; i < n; ++i) {
    t += i % 7 == 3 ? 1e-12 : 0.05 + next_unit();
    x[i] = t;
    f[i] = std::sin(3 * t);
    d[i] = std::cos(5 * t);
  }
  std::vector<double> xe;
  for (int j = 0; j < 400; ++j) {
    const double u = next_unit();
    switch (j % 8) {
      case 0: xe.push_back(x[static_cast<size_t>(u * n)]); break;
      case 1: xe.push_back(x[0] - 3 * u); break;
      case 2: xe.push_back(x[n - 1] + 3 * u); break;
      case 3: xe.push_back(j % 16 == 3 ? nan : x[0] + u * (x[n - 1] - x[0])); break;
      default: xe.push_back(x[0] + u * (x[n - 1] - x[0])); break;
    }
  }
  for (int shuffle = 0; shuffle < 12; ++shuffle) {
    if (shuffle == 1) std::sort(xe.begin(), xe.end());
    if (shuffle == 2) std::reverse(xe.begin(), xe.end());
    if (shuffle > 2)
      for (size_t j = xe.size() - 1; j > 0; --j)
        std::swap(xe[j], xe[static_cast<size_t>(next_unit() * (j + 1))]);
    std::vector<double> fe(xe.size(), 12345.0);
    int skip = 0;
    const int ierr = evaluate(n, x.data(), f.data(), d.data(), 1, skip, xe, fe);
    int outside = 0;
    for (size_t j = 0; j < xe.size(); ++j) {
      int ir = 2;
      while (ir < n && !(xe[j] < x[ir - 1])) ++ir;
      const int one = 1;
      int next[2], ierc;
      double alone;
      tv::DCHFEV(&x[ir - 2], &x[ir - 1], &f[ir - 2], &f[ir - 1], &d[ir - 2], &d[ir - 1], &one,
                 &xe[j], &alone, next, &ierc);
      if (ir == 2) outside += next[0];
      if (ir == n) outside += next[1];
      if (std::isnan(xe[j]))
        EXPECT_TRUE(std::isnan(fe[j])) << "shuffle " << shuffle << ", point " << j;
      else
        EXPECT_EQ(fe[j], alone) << "shuffle " << shuffle << ", xe = " << xe[j];
    }
    EXPECT_EQ(ierr, outside) << "shuffle " << shuffle;
    EXPECT_GT(outside, 0);
  }
}

TEST(Dpchfe, DataPointsGiveTheirValues) {
  // X(i), i < N, is evaluated on the interval to its right, where t = 0: exactly F(i). X(N) goes
  // to the last interval and is no extrapolation.
  const double x[4] = {0.0, 0.3, 1.1, 2.0}, f[4] = {0.7, -1.3, 2.9, 0.1}, d[4] = {5, -3, 0.5, 11};
  std::vector<double> xe(x, x + 4), fe(4, nan);
  int skip = 0;
  EXPECT_EQ(evaluate(4, x, f, d, 1, skip, xe, fe), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fe[i], f[i]) << i;
  EXPECT_NEAR(fe[3], f[3], tol(20));
}

TEST(Dpchfe, StridedData) {
  // F and D as rows 0 and 1 of one 2-row matrix (INCFD 2).
  const cubic c{0.0, 1.0, 0.0, -0.25};
  const double x[3] = {0.0, 1.0, 2.0};
  double fd[6];
  for (int i = 0; i < 3; ++i) {
    fd[2 * i] = c.p(x[i]);
    fd[2 * i + 1] = c.dp(x[i]);
  }
  const std::vector<double> xe{-0.5, 0.5, 1.5, 2.5};
  std::vector<double> fe(4, nan);
  int skip = 0;
  EXPECT_EQ(evaluate(3, x, fd, fd + 1, 2, skip, xe, fe), 2);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(fe[i], c.p(xe[i]), tol(4)) << i;
}

TEST(Dpchfe, ArgumentCodesLeaveFeUntouched) {
  const double good[3] = {0.0, 1.0, 2.0}, unsorted[3] = {0.0, 2.0, 1.0}, f[3] = {1, 2, 3};
  struct row {
    const char *what;
    int n, incfd, skip, ne;
    const double *x;
    int ierr;
  } rows[] = {
      {"N = 1", 1, 1, 0, 1, good, -1},
      {"N = 1 with SKIP set is still refused", 1, 1, -1, 1, good, -1},
      {"INCFD = 0", 3, 0, 0, 1, good, -5},
      {"INCFD = -2 with SKIP set is still refused", 3, -2, 1, 1, good, -5},
      {"unsorted X", 3, 1, 0, 1, unsorted, -2},
      {"SKIP 2 has its lowest bit clear: X is scanned", 3, 1, 2, 1, unsorted, -2},
      {"NE = 0", 3, 1, 0, 0, good, -7},
      {"NE = -1 with SKIP set", 3, 1, -1, -1, good, -7},
      {"unsorted X is tested before NE", 3, 1, 0, 0, unsorted, -2},
  };
  for (const row &r : rows) {
    tvtest::hook_calls.clear();
    double xe[1] = {0.5}, fe[1] = {42.0};
    int skip = r.skip, ierr = 0;
    tv::DPCHFE(&r.n, r.x, f, f, &r.incfd, &skip, &r.ne, xe, fe, &ierr);
    EXPECT_EQ(ierr, r.ierr) << r.what;
    EXPECT_EQ(fe[0], 42.0) << r.what;
    EXPECT_EQ(skip, r.skip) << "SKIP is set only when the data are accepted: " << r.what;
    expect_one_hook("DPCHFE", -r.ierr, r.what);
  }
}

TEST(Dpchfe, SkipSetBypassesOnlyTheScanOfX) {
  // With SKIP set an unsorted X is the caller's responsibility; it is not refused.
  const double x[3] = {0.0, 2.0, 1.0}, f[3] = {1, 2, 3};
  const std::vector<double> xe{0.5};
  std::vector<double> fe(1, nan);
  int skip = 1;
  tvtest::hook_calls.clear();
  EXPECT_GE(evaluate(3, x, f, f, 1, skip, xe, fe), 0);
  EXPECT_TRUE(tvtest::hook_calls.empty());
}

// ---- DPCHIA, DPCHID and DCHFIE -----------------------------------------------------------------

double integrate(int n, const double *x, const double *f, const double *d, int incfd, int &skip,
                 double a, double b, int &ierr) {
  return tv::DPCHIA(&n, x, f, d, &incfd, &skip, &a, &b, &ierr);
}

TEST(Dpchia, AgreesWithScipy) {
  for (const integral_reference &r : integral_cases) {
    int skip = 0, ierr = 12345;
    tvtest::hook_calls.clear();
    const double v = integrate(7, hermite_x, hermite_f, hermite_d, 1, skip, r.a, r.b, ierr);
    EXPECT_EQ(ierr, r.info) << r.what;
    EXPECT_EQ(skip, -1) << r.what;
    EXPECT_TRUE(tvtest::hook_calls.empty()) << r.what;
    EXPECT_NEAR(v, r.value, tol(r.value)) << r.what;
  }
}

TEST(Dpchia, CubicIntegralsAgainstTheAntiderivative) {
  const cubic c{-0.5, 2.0, 0.75, -0.4};
  const std::vector<double> x{0.0, 0.5, 1.5, 2.0, 3.25, 4.0};
  const std::vector<double> f = values(c, x), d = slopes(c, x);
  struct row {
    const char *what;
    double a, b;
    int info;
  } rows[] = {
      {"whole data", 0.0, 4.0, 0},
      {"whole data reversed", 4.0, 0.0, 0},
      {"within the first two intervals", 0.1, 1.2, 0},
      {"within the last two intervals", 1.75, 3.9, 0},
      {"inside one middle interval", 2.2, 3.0, 0},
      {"inside one middle interval, reversed", 3.0, 2.2, 0},
      {"from inside to inside across the middle", 0.7, 3.5, 0},
      {"from a data point to a data point", 0.5, 3.25, 0},
      {"a = b inside", 1.7, 1.7, 0},
      {"a left of the data", -1.0, 2.5, 1},
      {"b right of the data", 0.25, 5.0, 2},
      {"both outside, reversed", 6.0, -2.0, 3},
      {"both left", -3.0, -1.0, 3},
      {"a = b = X(1) - 1", -1.0, -1.0, 3},
  };
  for (const row &r : rows) {
    int skip = 0, ierr = 12345;
    const double v = integrate(6, x.data(), f.data(), d.data(), 1, skip, r.a, r.b, ierr);
    EXPECT_EQ(ierr, r.info) << r.what;
    EXPECT_NEAR(v, c.integral(r.a, r.b), tol(8 * c.integral(r.a, r.b))) << r.what;
  }
}

TEST(Dpchia, TwoPointsAndEveryLimitPlacement) {
  // One interval only: limits on both sides of it go through the pieces at either end.
  const cubic c{1.0, -1.0, 0.5, 0.125};
  const double x[2] = {1.0, 2.0};
  const double f[2] = {c.p(1.0), c.p(2.0)}, d[2] = {c.dp(1.0), c.dp(2.0)};
  const double limits[][2] = {{1.0, 2.0}, {0.0, 3.0}, {3.0, 0.0}, {1.5, 2.5}, {-1.0, 1.5}, {2.5, 4.0}};
  for (const auto &l : limits) {
    int skip = 0, ierr = 0;
    const double v = integrate(2, x, f, d, 1, skip, l[0], l[1], ierr);
    EXPECT_NEAR(v, c.integral(l[0], l[1]), tol(8 * c.integral(l[0], l[1]))) << l[0] << " " << l[1];
  }
}

TEST(Dpchia, WholeRangeEqualsDpchid) {
  const int n = 7, incfd = 1, one = 1;
  int skip = 0, ierr = 0;
  const double whole = integrate(n, hermite_x, hermite_f, hermite_d, incfd, skip, hermite_x[0],
                                 hermite_x[6], ierr);
  EXPECT_EQ(ierr, 0);
  const double back = integrate(n, hermite_x, hermite_f, hermite_d, incfd, skip, hermite_x[6],
                                hermite_x[0], ierr);
  int s2 = 0, e2 = 0;
  const double sum =
      tv::DPCHID(&n, hermite_x, hermite_f, hermite_d, &incfd, &s2, &one, &n, &e2);
  EXPECT_EQ(e2, 0);
  EXPECT_EQ(s2, -1);
  const double sum_back =
      tv::DPCHID(&n, hermite_x, hermite_f, hermite_d, &incfd, &s2, &n, &one, &e2);
  EXPECT_NEAR(whole, sum, tol(sum));
  EXPECT_NEAR(back, -sum, tol(sum));
  EXPECT_EQ(sum_back, -sum);
}

// Limits on data points X(i) < X(j) away from the end intervals are whole intervals only: DPCHIA
// finds i and j as the first data point at or right of one limit and the last at or left of the
// other, and gives DPCHID's sum from i to j bit for bit, negated for exchanged limits.
TEST(Dpchia, LimitsOnDataPointsGiveDpchidsSum) {
  const int n = 7, incfd = 1;
  for (int i = 1; i <= n - 2; ++i)
    for (int j = std::max(i + 1, 3); j <= n; ++j) {
      int skip = 0, ierr = 0, sid = 0, eid = 0;
      const double a = hermite_x[i - 1], b = hermite_x[j - 1];
      const double sum =
          tv::DPCHID(&n, hermite_x, hermite_f, hermite_d, &incfd, &sid, &i, &j, &eid);
      EXPECT_EQ(integrate(n, hermite_x, hermite_f, hermite_d, incfd, skip, a, b, ierr), sum)
          << i << " to " << j;
      EXPECT_EQ(integrate(n, hermite_x, hermite_f, hermite_d, incfd, skip, b, a, ierr), -sum)
          << j << " to " << i;
      EXPECT_EQ(ierr, 0);
    }
}

TEST(Dpchia, ArgumentCodesGiveZero) {
  const double good[3] = {0.0, 1.0, 2.0}, unsorted[3] = {0.0, 2.0, 1.0}, f[3] = {1, 2, 3};
  struct row {
    const char *what;
    int n, incfd, skip;
    const double *x;
    int ierr;
  } rows[] = {
      {"N = 1", 1, 1, 0, good, -1},
      {"N = 1 with SKIP set is still refused", 1, 1, -1, good, -1},
      {"INCFD = 0 with SKIP set is still refused", 3, 0, 1, good, -5},
      {"unsorted X", 3, 1, 0, unsorted, -2},
  };
  for (const row &r : rows) {
    tvtest::hook_calls.clear();
    int skip = r.skip, ierr = 0;
    EXPECT_EQ(integrate(r.n, r.x, f, f, r.incfd, skip, 0.25, 1.5, ierr), 0.0) << r.what;
    EXPECT_EQ(ierr, r.ierr) << r.what;
    EXPECT_EQ(skip, r.skip) << r.what;
    expect_one_hook("DPCHIA", -r.ierr, r.what);
  }
}

TEST(Dpchid, ArgumentCodesGiveZero) {
  const double good[3] = {0.0, 1.0, 2.0}, unsorted[3] = {0.0, 2.0, 1.0}, f[3] = {1, 2, 3};
  struct row {
    const char *what;
    int n, incfd, skip, ia, ib;
    const double *x;
    int ierr;
  } rows[] = {
      {"N = 1 with SKIP set is still refused", 1, 1, -1, 1, 1, good, -1},
      {"INCFD = 0 with SKIP set is still refused", 3, 0, -1, 1, 3, good, -5},
      {"unsorted X", 3, 1, 0, 1, 3, unsorted, -2},
      {"IA = 0", 3, 1, 0, 0, 3, good, -7},
      {"IA = N + 1", 3, 1, 0, 4, 3, good, -7},
      {"IB = 0", 3, 1, 0, 1, 0, good, -8},
      {"IB = N + 1", 3, 1, 0, 1, 4, good, -8},
  };
  for (const row &r : rows) {
    tvtest::hook_calls.clear();
    int skip = r.skip, ierr = 0;
    EXPECT_EQ(tv::DPCHID(&r.n, r.x, f, f, &r.incfd, &skip, &r.ia, &r.ib, &ierr), 0.0) << r.what;
    EXPECT_EQ(ierr, r.ierr) << r.what;
    expect_one_hook("DPCHID", -r.ierr, r.what);
  }
}

// DPCHIA over a row of exact integrals: the value (an infinity of its sign beyond the range, else
// within 4 units in its last place), the codes of the limits and no hook; where the limits are the
// first and last data points, DPCHID's sum is DPCHIA's result bit for bit. Returns the value.
double expect_exact_integral(const overflow_reference &r) {
  const int first = 1, incfd = 1;
  int skip = 0, ierr = 12345;
  tvtest::hook_calls.clear();
  const double v = integrate(r.n, r.x, r.f, r.d, incfd, skip, r.a, r.b, ierr);
  EXPECT_EQ(ierr, r.info) << r.what;
  EXPECT_TRUE(tvtest::hook_calls.empty()) << r.what;
  if (std::isinf(r.value))
    EXPECT_EQ(v, r.value) << r.what;
  else
    EXPECT_NEAR(v, r.value, 4 * std::numeric_limits<double>::epsilon() * std::fabs(r.value))
        << r.what;
  if (r.n >= 3 && std::fmin(r.a, r.b) == r.x[0] && std::fmax(r.a, r.b) == r.x[r.n - 1]) {
    const int ia = r.a < r.b ? first : r.n, ib = r.a < r.b ? r.n : first;
    int s2 = 0, e2 = 12345;
    EXPECT_TRUE(tvtest::same_bits(tv::DPCHID(&r.n, r.x, r.f, r.d, &incfd, &s2, &ia, &ib, &e2), v))
        << r.what;
    EXPECT_EQ(e2, 0) << r.what;
  }
  return v;
}

// Integrals within the range of doubles whose sums at the data's own scale pass the largest
// double (values or slopes that add up beyond it, a length that overflows, parts of opposite
// signs that each pass it), and integrals beyond the range: the exact integral of the data from
// mpmath, an infinity of its sign where it lies beyond the range, with the codes of the limits and
// nothing else. The same data with abscissas scaled by 2^-4, values by 2^-8 and so slopes by 2^-4
// have an integral 2^-12 times as large, formed in range with every step rounding as at the full
// scale: scaled back it gives the same bits. Where the limits are the first and last data points,
// DPCHID's sum is DPCHIA's result bit for bit.
TEST(Dpchia, IntegralsNearTheLargestDouble) {
  const int incfd = 1;
  for (const overflow_reference &r : overflow_cases) {
    const double v = expect_exact_integral(r);
    double xs[maxn], fs[maxn], ds[maxn];
    for (int i = 0; i < r.n; ++i) {
      xs[i] = std::ldexp(r.x[i], -4);
      fs[i] = std::ldexp(r.f[i], -8);
      ds[i] = std::ldexp(r.d[i], -4);
    }
    int s2 = 0, e2 = 0;
    const double small =
        integrate(r.n, xs, fs, ds, incfd, s2, std::ldexp(r.a, -4), std::ldexp(r.b, -4), e2);
    EXPECT_TRUE(std::isfinite(small)) << r.what;
    EXPECT_EQ(v, std::ldexp(small, 12)) << r.what;
  }
}

// Integrals whose pieces lie far apart in scale, of which the sums at the data's own scale
// overflow: a value near the largest double on a short interval beside a slope on a long one,
// pieces near the largest double that cancel exactly and leave one some 2^-1000 times smaller, an
// end cubic extended so far that the powers of the distance overflow, values whose terms cancel
// exactly and leave a slope's far below them; and an integral whose formulas cancel, where the
// value formed at one scale lies nearer the integral than theirs and so stands. The exact
// integral, an infinity of its sign beyond the range, with the codes of the limits and nothing
// else; DPCHID gives the same bits where the limits are the first and last data points, and
// DCHFIE does for one interval.
TEST(Dpchia, PiecesFarApartInScale) {
  for (const overflow_reference &r : rescue_cases) {
    const double v = expect_exact_integral(r);
    if (r.n == 2) {
      EXPECT_TRUE(tvtest::same_bits(
          tv::DCHFIE(&r.x[0], &r.x[1], &r.f[0], &r.f[1], &r.d[0], &r.d[1], &r.a, &r.b), v))
          << r.what;
    }
  }
}

// Random splines, drawn as tools/refgen/pchip_rescue_reference.py draws them: abscissas from 0 to
// about 1e300 (lengths from 2^-60 to about 1e300), values and slopes from 2^-1022 to the largest
// double (many near it, some the negation of their neighbour; half of the splines keep their large
// ones to what the longest length keeps within the range), limits on data points, inside
// intervals and up to two lengths beyond the data. Every integral lies among the doubles nearest a
// value within the formulas' own rounding of the exact integral: the exact integral to a few units
// in its last place where the formulas do not cancel, an infinity of its sign beyond the range.
TEST(Dpchia, RandomSplinesOfEveryScaleAgainstTheirExactIntegrals) {
  draws g{random_seed};
  std::uint64_t digest = 0xCBF29CE484222325u;  // FNV-1a over the bits of every double drawn
  auto add = [&](double v) {
    const std::uint64_t b = tvtest::bits_of(v);
    for (int k = 0; k < 64; k += 8) digest = (digest ^ ((b >> k) & 0xFF)) * 0x100000001B3u;
  };

  int in_range = 0, beyond = 0;
  const int incfd = 1;
  for (int trial = 0; trial < random_splines; ++trial) {
    const int n = 2 + g.below(5);
    double x[maxn], f[maxn], d[maxn];
    for (int m = 0; m < n;) {  // distinct abscissas, kept in order
      const int kind = g.below(4);
      const double v = kind == 0   ? 0.0
                       : kind == 1 ? g.number(-4, 4)
                       : kind == 2 ? g.number(-60, 996)
                                   : g.number(990, 996);
      if (std::find(x, x + m, v) != x + m) continue;
      int i = m++;
      for (; i > 0 && x[i - 1] > v; --i) x[i] = x[i - 1];
      x[i] = v;
    }
    double longest = 0.0;
    for (int i = 0; i + 1 < n; ++i) longest = std::max(longest, x[i + 1] - x[i]);
    const int eh = std::ilogb(longest);
    const bool bounded = g.below(2) == 0;
    // A value or a slope; top keeps it times the longest length (twice, for a slope) in range.
    auto ordinate = [&](double neighbour, int top) {
      int kind = g.below(7);
      if (bounded && (kind == 1 || kind == 2 || kind == 5)) kind = 3;
      switch (kind) {
        case 0: return 0.0;
        case 1: return g.number(1023, 1023);
        case 2: return g.number(-1022, 1023);
        case 3: return g.number(std::max(top - 8, -1022), std::max(top, -1022));
        case 4: return g.number(-4, 4);
        case 5: return g.number(-300, 300);
        default: return -neighbour;
      }
    };
    for (int i = 0; i < n; ++i) {
      f[i] = ordinate(i > 0 ? f[i - 1] : 0.0, std::min(1023 - eh, 1023));
      d[i] = ordinate(i > 0 ? d[i - 1] : 0.0, std::min(1023 - 2 * eh, 1023));
    }
    auto limit = [&] {
      const int kind = g.below(4);
      if (kind == 0) return x[g.below(n)];
      if (kind == 1) {
        const int i = g.below(n - 1);
        const double u = g.unit();
        return x[i] + u * (x[i + 1] - x[i]);
      }
      const double u = g.unit();
      return kind == 2 ? x[0] - u * 2 * (x[1] - x[0]) : x[n - 1] + u * 2 * (x[n - 1] - x[n - 2]);
    };
    const double a = limit();
    const double b = limit();
    for (const double *p : {x, f, d})
      for (int i = 0; i < n; ++i) add(p[i]);
    add(a);
    add(b);

    const random_bound &r = random_bounds[trial];
    int skip = 0, ierr = 12345;
    const double v = integrate(n, x, f, d, incfd, skip, a, b, ierr);
    EXPECT_TRUE(v >= r.lo && v <= r.hi)
        << "trial " << trial << ": " << v << " outside [" << r.lo << ", " << r.hi << "]";
    EXPECT_EQ(ierr, r.info) << "trial " << trial;
    in_range += std::isfinite(r.lo) && std::isfinite(r.hi);
    beyond += std::isinf(r.lo) && r.lo == r.hi;
  }
  EXPECT_EQ(digest, random_digest) << "the splines drawn are not the script's";
  EXPECT_GT(in_range, 1000);
  EXPECT_GT(beyond, 1000);
}

// ---- Integrals that were finite keep their bits -------------------------------------------------
//
// DPCHID's sum, DCHFIE's piece and DPCHIA's total as they were formed before an integral that
// overflows on the way was formed afresh; from the published formulas, with DCHFIE's scaling of
// pieces of extreme length or with values whose difference overflows.
namespace before {

double dpchid(const double *x, const double *f, const double *d, int low, int up) {
  double sum = 0.0;
  for (int i = low; i <= up; ++i) {
    const double h = x[i] - x[i - 1];
    sum += h * ((f[i - 1] + f[i]) + (d[i - 1] - d[i]) * (h / 6.0));
  }
  return 0.5 * sum;
}

double phi(double t) { return t * t * t * (2.0 - t); }
double psi(double t) { return t * t * t * (3.0 * t - 4.0); }

double piece_at(double x1, double x2, double f1, double f2, double d1, double d2, double a,
                double b, int ex, int ef) {
  using tv::scaled;
  const double x1s = scaled(x1, ex), x2s = scaled(x2, ex), as = scaled(a, ex), bs = scaled(b, ex);
  const double h = x2s - x1s;
  const double ta1 = (as - x1s) / h, ta2 = (x2s - as) / h;
  const double tb1 = (bs - x1s) / h, tb2 = (x2s - bs) / h;
  const double fterm =
      scaled(f1, ef) * (phi(ta2) - phi(tb2)) + scaled(f2, ef) * (phi(tb1) - phi(ta1));
  const double dterm = (scaled(d1, ef - ex) * (psi(tb2) - psi(ta2)) +
                        scaled(d2, ef - ex) * (psi(tb1) - psi(ta1))) *
                       (h / 6.0);
  return 0.5 * h * (fterm + dterm);
}

double dchfie(double x1, double x2, double f1, double f2, double d1, double d2, double a,
              double b) {
  if (x1 == x2) return 0.0;
  const int ex = tv::scale_exponent(std::fabs(x2 - x1));
  const int ef = tv::scale_exponent(std::fabs(f2 - f1));
  if (ex != 0 || ef != 0) {
    const double v = piece_at(x1, x2, f1, f2, d1, d2, a, b, ex, ef);
    if (std::isfinite(v)) return std::ldexp(v, ex + ef);
  }
  return piece_at(x1, x2, f1, f2, d1, d2, a, b, 0, 0);
}

// DPCHIA from A to B over N >= 2 points in order, the data points found by the published scans.
double dpchia(int n, const double *x, const double *f, const double *d, double a, double b) {
  auto piece = [&](int il, int ir, double lo, double hi) {
    return dchfie(x[il - 1], x[ir - 1], f[il - 1], f[ir - 1], d[il - 1], d[ir - 1], lo, hi);
  };
  if (a == b) return 0.0;
  const double xa = std::min(a, b), xb = std::max(a, b);
  if (xb <= x[1]) return piece(1, 2, a, b);
  if (xa >= x[n - 2]) return piece(n - 1, n, a, b);
  int ia = 1, ib = n;
  for (int i = 1; i <= n - 1; ++i)
    if (xa > x[i - 1]) ia = i + 1;
  for (int i = n; i >= ia; --i)
    if (xb < x[i - 1]) ib = i - 1;
  if (ib < ia) return piece(ib, ia, a, b);
  double value = 0.0;
  if (ib > ia) value = dpchid(x, f, d, ia, ib - 1);
  if (xa < x[ia - 1]) {
    const int il = std::max(1, ia - 1);
    value += piece(il, il + 1, xa, x[ia - 1]);
  }
  if (xb > x[ib - 1]) {
    const int ir = std::min(ib + 1, n);
    value += piece(ir - 1, ir, x[ib - 1], xb);
  }
  return a > b ? -value : value;
}

}  // namespace before

// Random splines, half of them of ordinary scale and half of every scale up to the edges of the
// range (abscissas, lengths, values and slopes each at a power of two of its own, some values and
// slopes near the largest double), with limits on data points, inside intervals, up to two lengths
// beyond the data and equal: every integral of DPCHIA, DPCHID and DCHFIE that was finite before
// has the same bits now, but for those that tools/refgen/pchip_keep_bits_reference.py finds wrong
// against the exact integral (pieces formed at one power-of-two scale whose steps lost digits in
// the subnormals there or vanished, farther off than the formulas' own rounding): those are now
// within that rounding. Those that overflowed on the way are counted, to show that the data reach
// them; none of them is NaN any longer, and many are now finite.
TEST(Dpchia, EveryIntegralThatWasRightKeepsItsBits) {
  draws g{0x9E3779B97F4A7C15u};
  auto unit = [&] { return g.unit(); };  // [0, 1)
  auto below = [&](int k) { return g.below(k); };
  std::uint64_t digest = 0xCBF29CE484222325u;  // FNV-1a over the bits of the data drawn
  auto add = [&](double v) {
    const std::uint64_t b = tvtest::bits_of(v);
    for (int k = 0; k < 64; k += 8) digest = (digest ^ ((b >> k) & 0xFF)) * 0x100000001B3u;
  };

  long compared = 0, overflowed = 0, now_finite = 0, mended = 0;
  std::size_t next_wrong = 0;
  auto compare = [&](double now, double was, const char *what, int trial, int call) {
    if (std::isfinite(was)) {
      ++compared;
      const bool listed = next_wrong < std::size(keep_bits_wrong) &&
                          keep_bits_wrong[next_wrong].trial == trial &&
                          keep_bits_wrong[next_wrong].call == call;
      if (!listed) {
        EXPECT_TRUE(tvtest::same_bits(now, was))
            << what << ", trial " << trial << ": " << now << " was " << was;
        return;
      }
      const wrong_before &w = keep_bits_wrong[next_wrong++];
      EXPECT_TRUE(tvtest::same_bits(was, w.was)) << what << ", trial " << trial;
      EXPECT_TRUE(now >= w.lo && now <= w.hi) << what << ", trial " << trial << ": " << now
                                              << " outside [" << w.lo << ", " << w.hi << "]";
      mended += !tvtest::same_bits(now, was);
    } else {
      ++overflowed;
      now_finite += std::isfinite(now);
      EXPECT_FALSE(std::isnan(now)) << what << ", trial " << trial;
    }
  };

  const int incfd = 1;
  for (int trial = 0; trial < 20000; ++trial) {
    const bool ordinary = trial % 2 == 0;
    // A power of two: within 2^±4 for ordinary data, anywhere from 2^-1074 to 2^1023 otherwise.
    auto exponent = [&] { return ordinary ? below(9) - 4 : below(2098) - 1074; };
    const int n = 2 + below(7);
    const int kx = exponent(), kh = std::min(kx, exponent()), kf = exponent();
    const int kd = below(2) == 0 ? kf - kh + below(5) - 2 : exponent();
    double x[maxn], f[maxn], d[maxn];
    x[0] = std::ldexp(8 * unit() - 4, kx);
    bool usable = std::isfinite(x[0]);
    for (int i = 1; i < n && usable; ++i) {
      const int spread = below(7);
      x[i] = x[i - 1] + std::ldexp(0.01 + std::ldexp(unit(), spread), kh);
      if (!(x[i] > x[i - 1])) x[i] = std::nextafter(x[i - 1], inf);
      usable = std::isfinite(x[i]);
    }
    if (!usable) continue;
    // Values and slopes of either sign at their scales; some near the largest double.
    auto number = [&](int k) {
      const double v = std::ldexp(4 * unit() - 2, k);
      const bool largest = !ordinary && below(8) == 0;
      return largest || !std::isfinite(v) ? std::ldexp(below(2) ? 1.999 : -1.999, 1023) : v;
    };
    for (int i = 0; i < n; ++i) {
      f[i] = number(kf);
      d[i] = number(kd);
    }
    for (int i = 0; i < n; ++i) add(x[i]);
    for (const double *p : {f, d})
      for (int i = 0; i < n; ++i) add(p[i]);
    // A limit: a data point, a point inside the data, or one up to two lengths beyond an end.
    auto limit = [&] {
      switch (below(4)) {
        case 0: return x[below(n)];
        case 1: return x[0] + unit() * (x[n - 1] - x[0]);
        case 2: return x[0] - unit() * 2 * (x[1] - x[0]);
        default: return x[n - 1] + unit() * 2 * (x[n - 1] - x[n - 2]);
      }
    };
    for (int k = 0; k < 4; ++k) {
      const double a = limit(), b = k == 3 ? a : limit();
      if (!std::isfinite(a) || !std::isfinite(b)) continue;
      int skip = 0, ierr = 0;
      compare(integrate(n, x, f, d, incfd, skip, a, b, ierr), before::dpchia(n, x, f, d, a, b),
              "DPCHIA", trial, k);
    }
    const int ia = 1 + below(n), ib = 1 + below(n);
    int skip = 0, ierr = 0;
    const double sum = tv::DPCHID(&n, x, f, d, &incfd, &skip, &ia, &ib, &ierr);
    const int low = std::min(ia, ib), up = std::max(ia, ib) - 1;
    const double was = ia == ib ? 0.0 : ia < ib ? before::dpchid(x, f, d, low, up)
                                                : -before::dpchid(x, f, d, low, up);
    compare(sum, was, "DPCHID", trial, 4);
    const int i = below(n - 1);
    const double a = limit(), b = limit();
    if (!std::isfinite(a) || !std::isfinite(b)) continue;
    compare(tv::DCHFIE(&x[i], &x[i + 1], &f[i], &f[i + 1], &d[i], &d[i + 1], &a, &b),
            before::dchfie(x[i], x[i + 1], f[i], f[i + 1], d[i], d[i + 1], a, b), "DCHFIE", trial,
            5);
  }
  EXPECT_EQ(digest, keep_bits_digest) << "the splines drawn are not the script's";
  EXPECT_EQ(compared, keep_bits_compared);
  EXPECT_EQ(next_wrong, std::size(keep_bits_wrong)) << "a wrong integral was not met";
  EXPECT_GT(overflowed, 10000);
  EXPECT_GT(now_finite, 3000);
  EXPECT_GT(mended, 0);
}

// ---- Numbers whose exponent has no bounds ------------------------------------------------------

// Their sums, differences, products and quotients round as double arithmetic does: the same bits
// as doubles give for operands whose results are normal doubles, and again for the same operands
// moved 2^±1500 beyond the range of doubles and brought back; beyond the range the nearest double
// is an infinity of the sign, and below it a subnormal rounded once, as a double product rounds.
TEST(Unbounded, RoundsAsDoublesDoAtEveryExponent) {
  draws g{0x2545F4914F6CDD1Du};
  using tv::unbounded;
  const unbounded far = unbounded(0x1p750) * unbounded(0x1p750);  // 2^1500
  for (int k = 0; k < 20000; ++k) {
    const double a = g.number(-60, 60), b = k % 7 == 0 ? -a : g.number(-60, 60);
    const unbounded ua = a, ub = b, fa = ua * far, fb = ub * far, na = ua / far, nb = ub / far;
    const double expected[] = {a + b, a - b, a * b, a / b};
    const double got[] = {(ua + ub).value(), (ua - ub).value(), (ua * ub).value(),
                          (ua / ub).value()};
    const double far_up[] = {((fa + fb) / far).value(), ((fa - fb) / far).value(),
                             ((fa * nb) * unbounded(1.0)).value(), (fa / fb).value()};
    const double far_down[] = {((na + nb) * far).value(), ((na - nb) * far).value(),
                               ((na * fb)).value(), (na / nb).value()};
    for (int op = 0; op < 4; ++op) {
      EXPECT_TRUE(tvtest::same_bits(got[op], expected[op])) << k << " op " << op;
      EXPECT_TRUE(tvtest::same_bits(far_up[op], expected[op])) << k << " op " << op;
      EXPECT_TRUE(tvtest::same_bits(far_down[op], expected[op])) << k << " op " << op;
    }
  }
  EXPECT_EQ((far * unbounded(-1.0)).value(), -inf);
  EXPECT_EQ((unbounded(0x1p1023) * unbounded(2.0)).value(), inf);
  EXPECT_EQ((unbounded(0x1.fffffffffffffp1023) * unbounded(1.0)).value(), 0x1.fffffffffffffp1023);
  const double subnormal_factor = 0x1.8000000000001p-74;
  EXPECT_TRUE(tvtest::same_bits((unbounded(0x1p-1000) * unbounded(subnormal_factor)).value(),
                                0x1p-1000 * subnormal_factor));
  EXPECT_TRUE(tvtest::same_bits((unbounded(-0x1p-1000) * unbounded(0x1p-100)).value(), -0.0));
  EXPECT_TRUE(tvtest::same_bits((unbounded(0x1p-1074) * unbounded(0.75)).value(), 0x1p-1074));
}

TEST(Dchfie, OnePieceAgainstTheAntiderivative) {
  const cubic c{0.5, 0.0, -1.0, 2.0};
  const double x1 = -0.5, x2 = 1.5, f1 = c.p(x1), f2 = c.p(x2), d1 = c.dp(x1), d2 = c.dp(x2);
  const double limits[][2] = {{-0.5, 1.5}, {0.0, 1.0}, {1.0, 0.0}, {-2.0, 3.0}, {2.0, 2.5}};
  for (const auto &l : limits)
    EXPECT_NEAR(tv::DCHFIE(&x1, &x2, &f1, &f2, &d1, &d2, &l[0], &l[1]), c.integral(l[0], l[1]),
                tol(8 * c.integral(l[0], l[1])))
        << l[0] << " " << l[1];
  EXPECT_EQ(tv::DCHFIE(&x1, &x1, &f1, &f2, &d1, &d2, &x1, &x2), 0.0) << "X1 = X2";
}

}  // namespace
