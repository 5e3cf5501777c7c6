// UNCMIN's OPTIF0 through the library's C entry points: minima known in closed form, every info
// the family can return with its report, the workspace checks, the reverse-communication form step
// for step against the callback form, its protocol, and a callback that leaves by longjmp.
#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "capture.h"
#include "jump_on_call.h"
#include "tarvex.h"

namespace {

using vec = std::vector<double>;

double sq(double v) { return v * v; }

// Every point the callback is asked for, in order.
std::vector<vec> asked;
double (*objective)(const double *x) = nullptr;

void TV_CDECL recording(int n, const double *x, double *f) {
  asked.emplace_back(x, x + n);
  *f = objective(x);
}

double rosenbrock(const double *x) { return 100 * sq(x[1] - x[0] * x[0]) + sq(1 - x[0]); }
double quadratic(const double *x) {
  const double a = x[0] - 1, b = x[1] + 2, c = x[2] - 3;
  return 2 * a * a + b * b + 3 * c * c + a * b - b * c;
}
double powell_singular(const double *x) {
  return sq(x[0] + 10 * x[1]) + 5 * sq(x[2] - x[3]) + sq(sq(x[1] - 2 * x[2])) +
         10 * sq(sq(x[0] - x[3]));
}
double beale(const double *x) {
  return sq(1.5 - x[0] + x[0] * x[1]) + sq(2.25 - x[0] + x[0] * x[1] * x[1]) +
         sq(2.625 - x[0] + x[0] * x[1] * x[1] * x[1]);
}
double wood(const double *x) {
  return 100 * sq(x[1] - x[0] * x[0]) + sq(1 - x[0]) + 90 * sq(x[3] - x[2] * x[2]) + sq(1 - x[2]) +
         10.1 * (sq(x[1] - 1) + sq(x[3] - 1)) + 19.8 * (x[1] - 1) * (x[3] - 1);
}
double helical_valley(const double *x) {
  const double pi = 3.14159265358979323846;
  double theta = std::atan(x[1] / x[0]) / (2 * pi);
  if (x[0] < 0) theta += 0.5;
  return 100 * (sq(x[2] - 10 * theta) + sq(std::sqrt(x[0] * x[0] + x[1] * x[1]) - 1)) + sq(x[2]);
}
double constant(const double *) { return 3.5; }
double plane(const double *x) { return x[0] + x[1]; }
double abs_sum(const double *x) { return std::fabs(x[0]) + std::fabs(x[1]); }
double cusp(const double *x) { return std::pow(std::fabs(x[0]), 1.5) + std::pow(std::fabs(x[1]), 1.5) + 1; }
// A spiral valley that the minimiser follows slowly: 200 iterations are not enough.
double spiral(const double *x) {
  const double r = std::hypot(x[0], x[1]), t = std::atan2(x[1], x[0]);
  return r * r * 0.001 + sq(std::sin(t - 10 * r));
}
// Undefined (not a number) beyond x0 = 2, with its infimum on that edge.
double undefined_beyond_two(const double *x) { return x[0] > 2 ? NAN : sq(x[0] - 3) + x[1] * x[1]; }

struct solve_result {
  vec x, xpls;
  double fpls;
  int info;
  double kind;  // wa[0]
  int evaluations;
  std::string report;
};

solve_result solve(double (*f)(const double *), const vec &x0, int lwa_less = 0) {
  const int n = static_cast<int>(x0.size());
  solve_result r;
  r.x = x0;
  r.xpls.assign(n, -1);
  r.fpls = -1;
  r.info = -99;
  vec wa(n * (n + 11), 0.0);
  objective = f;
  asked.clear();
  r.report = tvtest::capture_stderr([&] {
    _optif0(n, r.x.data(), recording, r.xpls.data(), &r.fpls, wa.data(), n * (n + 11) - lwa_less,
            &r.info);
  });
  r.kind = wa[0];
  r.evaluations = static_cast<int>(asked.size());
  return r;
}

struct minimum_case {
  const char *what;
  double (*f)(const double *);
  vec x0, xmin;
  double tol;  // on each coordinate
};

const minimum_case minimum_cases[] = {
    {"Rosenbrock", rosenbrock, {-1.2, 1}, {1, 1}, 1e-4},
    {"coupled quadratic", quadratic, {0, 0, 0}, {1, -2, 3}, 1e-5},
    {"Powell singular", powell_singular, {3, -1, 0, 1}, {0, 0, 0, 0}, 5e-3},
    {"Beale", beale, {1, 1}, {3, 0.5}, 1e-4},
    {"Wood", wood, {-3, -1, -3, -1}, {1, 1, 1, 1}, 1e-3},
    {"helical valley", helical_valley, {-1, 0, 0}, {1, 0, 0}, 1e-4},
};

TEST(Optif0, FindsMinimaKnownInClosedForm) {
  for (const minimum_case &k : minimum_cases) {
    const solve_result r = solve(k.f, k.x0);
    EXPECT_EQ(r.info, 0) << k.what;
    EXPECT_TRUE(r.kind == 1.0 || r.kind == 2.0) << k.what;
    EXPECT_EQ(r.report, "") << k.what;
    for (size_t i = 0; i < k.xmin.size(); ++i) EXPECT_NEAR(r.xpls[i], k.xmin[i], k.tol) << k.what << " " << i;
    EXPECT_LE(r.fpls, k.f(k.x0.data())) << k.what;
    EXPECT_EQ(r.fpls, k.f(r.xpls.data())) << k.what;
  }
}

struct ending_case {
  const char *what;
  double (*f)(const double *);
  vec x0;
  int info;
  double kind;
  const char *report;
};

const ending_case ending_cases[] = {
    {"relative gradient", quadratic, {0, 0, 0}, 0, 1.0, ""},
    {"relative step", cusp, {0.7, -0.4}, 0, 2.0, ""},
    {"no lower point found", abs_sum, {1, 2}, 1, 0.0, "** Error number 1 occurred in optif0\n"},
    {"iteration limit", spiral, {3, 0}, 2, 0.0, "** Error number 2 occurred in optif0\n"},
    {"five maximum steps", plane, {0, 0}, 3, 0.0, "** Error number 3 occurred in optif0\n"},
    // Mended: the published line search accepted the point where f is not a number and reported
    // convergence there with f NaN.
    {"f undefined beyond an edge", undefined_beyond_two, {0, 1}, 0, 2.0, ""},
    {"f undefined at the start", undefined_beyond_two, {4, 1}, 1, 0.0, "** Error number 1 occurred in optif0\n"},
};

TEST(Optif0, EndsWithEachInfoAndReportsItsCode) {
  tvtest::scoped_language english("en");
  for (const ending_case &k : ending_cases) {
    const solve_result r = solve(k.f, k.x0);
    EXPECT_EQ(r.info, k.info) << k.what;
    EXPECT_EQ(r.kind, k.kind) << k.what;
    EXPECT_EQ(r.report, k.report) << k.what;
    const double f0 = k.f(k.x0.data());
    if (!std::isnan(f0)) {
      EXPECT_LE(r.fpls, f0) << k.what;
      EXPECT_FALSE(std::isnan(r.fpls)) << k.what;
    }
    if (k.info == 1) {
      // The last iterate is the result: x and xpls agree.
      EXPECT_EQ(r.x, r.xpls) << k.what;
    }
  }
}

// A steep bowl s((x0 - 1)^2 + (x1 - 2)^2) from (0, 0): with s from about 1e154 on, the squares of
// the first Newton step (-g, of size 2s) overflow in its scaled length; taken as infinite, the
// length scaled the step by STEPMX/inf to nothing, the line search accepted the starting point as
// its own trial, and the relative step test reported convergence there (info 0, xpls = (0, 0)).
double steepness;
double steep_bowl(const double *x) { return steepness * (sq(x[0] - 1) + sq(x[1] - 2)); }

TEST(Optif0, AStepWhoseSquaresOverflowIsShortenedNotDropped) {
  for (double s : {1e154, 1e200, 1e300}) {
    steepness = s;
    const solve_result r = solve(steep_bowl, {0, 0});
    EXPECT_EQ(r.info, 0) << s;
    EXPECT_NEAR(r.xpls[0], 1, 1e-6) << s;
    EXPECT_NEAR(r.xpls[1], 2, 1e-6) << s;
    EXPECT_LE(r.fpls, steep_bowl(r.xpls.data())) << s;
  }
}

TEST(Optif0, ConstantFunctionCostsNPlusOneEvaluations) {
  const vec x0{2, -1, 0.5};
  const solve_result r = solve(constant, x0);
  EXPECT_EQ(r.info, 0);
  EXPECT_EQ(r.kind, 1.0);
  EXPECT_EQ(r.evaluations, 4);
  EXPECT_EQ(r.xpls, x0);
  EXPECT_EQ(r.fpls, 3.5);
  EXPECT_EQ(r.x, x0) << "x moved during the differences and restored";
}

TEST(Optif0, ChecksNAndTheWorkspaceLength) {
  tvtest::scoped_language english("en");
  // lwa = n(n+11) is enough; one less is refused before any evaluation.
  const solve_result ok = solve(quadratic, {0, 0, 0}, 0);
  EXPECT_EQ(ok.info, 0);
  const solve_result short_wa = solve(quadratic, {0, 0, 0}, 1);
  EXPECT_EQ(short_wa.info, -7);
  EXPECT_EQ(short_wa.evaluations, 0);
  EXPECT_EQ(short_wa.report, "** On entry to optif0, parameter number 7 had an illegal value\n");
  // n = 1 (and below) is refused by the driver, after lwa: n = 1 with lwa < 12 is lwa's fault.
  // A refusal leaves wa[0] as it was.
  const struct {
    int n, lwa, info;
  } refusals[] = {{1, 40, -1}, {0, 40, -1}, {-3, 40, -1}, {1, 11, -7}};
  for (const auto &row : refusals) {
    double x[2] = {1, 2}, xpls[2] = {0, 0}, fpls = 0, wa[40] = {9};
    int info = 0;
    objective = constant;
    asked.clear();
    const std::string report = tvtest::capture_stderr(
        [&] { _optif0(row.n, x, recording, xpls, &fpls, wa, row.lwa, &info); });
    EXPECT_EQ(info, row.info) << row.n << " " << row.lwa;
    EXPECT_EQ(report, "** On entry to optif0, parameter number " + std::to_string(-row.info) +
                          " had an illegal value\n")
        << row.n << " " << row.lwa;
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(wa[0], 9) << row.n << " " << row.lwa;
  }
}

// ---- The reverse-communication form ------------------------------------------------------------

struct rc_result {
  std::vector<vec> points;
  std::vector<int> states;
  vec x, xpls;
  double fpls;
  int info;
  std::string report;
};

rc_result solve_r(double (*f)(const double *), const vec &x0, int lwa) {
  const int n = static_cast<int>(x0.size());
  rc_result r;
  r.x = x0;
  r.xpls.assign(n, -1);
  r.fpls = -1;
  r.info = -99;
  vec wa(std::max(lwa, 1), 0.0), xx(n, 0.0);
  double fx = 0;
  int irev = 0;
  r.report = tvtest::capture_stderr([&] {
    for (int guard = 0; guard < 100000; ++guard) {
      _optif0_r(n, r.x.data(), r.xpls.data(), &r.fpls, wa.data(), lwa, &r.info, xx.data(), fx, &irev);
      if (irev == 0) break;
      r.states.push_back(irev);
      r.points.push_back(xx);
      EXPECT_EQ(r.info, 0) << "info stays 0 while requests are pending";
      fx = f(xx.data());
    }
  });
  return r;
}

TEST(Optif0R, AsksForTheCallbackFormsPointsAndEndsAlike) {
  tvtest::scoped_language english("en");
  for (const ending_case &k : ending_cases) {
    const solve_result c = solve(k.f, k.x0);
    const int n = static_cast<int>(k.x0.size());
    const rc_result r = solve_r(k.f, k.x0, n * (n + 10));
    ASSERT_EQ(r.points.size(), asked.size()) << k.what;
    EXPECT_TRUE(std::memcmp(r.xpls.data(), c.xpls.data(), n * sizeof(double)) == 0) << k.what;
    for (size_t i = 0; i < asked.size(); ++i)
      ASSERT_TRUE(std::memcmp(r.points[i].data(), asked[i].data(), n * sizeof(double)) == 0) << k.what << " " << i;
    EXPECT_EQ(r.info, c.info) << k.what;
    std::string want = c.report;
    if (!want.empty()) want.insert(want.size() - 1, "_r");
    EXPECT_EQ(r.report, want) << k.what;
    for (int s : r.states) {
      EXPECT_GE(s, 1);
      EXPECT_LE(s, 20);
    }
  }
  // The requests of a line-search problem with a central-difference switch: only these states.
  const rc_result r = solve_r(abs_sum, {1, 2}, 24);
  for (int s : r.states) EXPECT_TRUE(s == 1 || s == 2 || s == 6 || s == 7 || s == 12 || s == 13 || s == 14 || s == 18) << s;
}

TEST(Optif0R, ChecksTheWorkspaceOnEveryCall) {
  tvtest::scoped_language english("en");
  // n(n+10) is enough for the _r form.
  const rc_result ok = solve_r(quadratic, {0, 0, 0}, 39);
  EXPECT_EQ(ok.info, 0);
  // One less at the start: -6, irev 0, one report, wa[0] as it was.
  {
    vec x{0, 0, 0}, xpls(3), wa(39), xx(3);
    wa[0] = 9;
    double fpls = 0;
    int info = 0, irev = 0;
    const std::string report = tvtest::capture_stderr(
        [&] { _optif0_r(3, x.data(), xpls.data(), &fpls, wa.data(), 38, &info, xx.data(), 0, &irev); });
    EXPECT_EQ(info, -6);
    EXPECT_EQ(irev, 0);
    EXPECT_EQ(report, "** On entry to optif0_r, parameter number 6 had an illegal value\n");
    EXPECT_EQ(wa[0], 9);
  }
  // Continuing with one less: refused too, and the refusal ends the problem with irev 0 and its
  // report, so that a caller who loops while irev is not 0 stops; the stale request that follows
  // continues nothing and starts a new problem.
  {
    vec x{0, 0, 0}, xpls(3), wa(39), xx(3);
    double fpls = 0;
    int info = 0, irev = 0;
    _optif0_r(3, x.data(), xpls.data(), &fpls, wa.data(), 39, &info, xx.data(), 0, &irev);
    ASSERT_EQ(irev, 1);
    int calls = 0;
    const std::string report = tvtest::capture_stderr([&] {
      do {
        _optif0_r(3, x.data(), xpls.data(), &fpls, wa.data(), 38, &info, xx.data(), 1, &irev);
      } while (irev != 0 && ++calls < 5);
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(info, -6);
    EXPECT_EQ(irev, 0);
    EXPECT_EQ(report, "** On entry to optif0_r, parameter number 6 had an illegal value\n");
    x = {1, 2, 3};
    irev = 1;
    _optif0_r(3, x.data(), xpls.data(), &fpls, wa.data(), 39, &info, xx.data(), 0, &irev);
    EXPECT_EQ(irev, 1);
    EXPECT_EQ(xx, (vec{1, 2, 3}));
  }
}

TEST(Optif0R, RestartsOnZeroOnAStrangeStateAndOnAChangedN) {
  // A problem started, then started again with irev 0: the first request of a new problem.
  vec x{0, 0, 0}, xpls(3), wa(40), xx(3);
  double fpls = 0;
  int info = 0, irev = 0;
  _optif0_r(3, x.data(), xpls.data(), &fpls, wa.data(), 40, &info, xx.data(), 0, &irev);
  ASSERT_EQ(irev, 1);
  _optif0_r(3, x.data(), xpls.data(), &fpls, wa.data(), 40, &info, xx.data(), quadratic(xx.data()), &irev);
  ASSERT_EQ(irev, 2);
  const vec first_point = xx;
  // A state it did not hand out (a 1 after a 2) starts a new problem at x as it now is.
  x = {5, 5, 5};
  irev = 1;
  _optif0_r(3, x.data(), xpls.data(), &fpls, wa.data(), 40, &info, xx.data(), 0, &irev);
  EXPECT_EQ(irev, 1);
  EXPECT_EQ(xx, (vec{5, 5, 5}));
  // The same state word with another n starts a new problem of that n.
  vec x2{7, 8}, xpls2(2), xx2(2);
  _optif0_r(2, x2.data(), xpls2.data(), &fpls, wa.data(), 40, &info, xx2.data(), 0, &irev);
  EXPECT_EQ(irev, 1);
  EXPECT_EQ(xx2, (vec{7, 8}));
  // That problem runs to its end.
  objective = quadratic;
  double fx = 0;
  auto plane2 = [](const double *p) { return sq(p[0] - 1) + sq(p[1] + 1); };
  for (int guard = 0; guard < 10000 && irev != 0; ++guard) {
    fx = plane2(xx2.data());
    _optif0_r(2, x2.data(), xpls2.data(), &fpls, wa.data(), 40, &info, xx2.data(), fx, &irev);
  }
  EXPECT_EQ(info, 0);
  EXPECT_NEAR(xpls2[0], 1, 1e-5);
  EXPECT_NEAR(xpls2[1], -1, 1e-5);
  // n = 1 with irev 0: -1 and no request.
  vec x1{1};
  irev = 0;
  const std::string report = tvtest::capture_stderr(
      [&] { _optif0_r(1, x1.data(), xpls.data(), &fpls, wa.data(), 40, &info, xx.data(), 0, &irev); });
  EXPECT_EQ(info, -1);
  EXPECT_EQ(irev, 0);
  EXPECT_EQ(report, "** On entry to optif0_r, parameter number 1 had an illegal value\n");
}

// ---- A callback that leaves by longjmp --------------------------------------------------------

using tvtest::calls;
using tvtest::escape;
using tvtest::jump_at;

void TV_CDECL jumping_rosenbrock(int, const double *x, double *f) {
  tvtest::count_call();
  *f = rosenbrock(x);
}

struct jump_result {
  double x0, x1, f;
  int info, evaluations;
};

jump_result run_uninterrupted() {
  double x[2] = {-1.2, 1}, xpls[2], fpls = 0, wa[26];
  int info = -9;
  calls = 0;
  jump_at = 0;
  _optif0(2, x, jumping_rosenbrock, xpls, &fpls, wa, 26, &info);
  return {xpls[0], xpls[1], fpls, info, calls};
}

bool interrupted_at(int k) {
  static double x[2], xpls[2], fpls, wa[26];
  static int info;
  x[0] = -1.2;
  x[1] = 1;
  calls = 0;
  jump_at = k;
  if (setjmp(escape) != 0) {
    jump_at = 0;
    return true;
  }
  _optif0(2, x, jumping_rosenbrock, xpls, &fpls, wa, 26, &info);
  jump_at = 0;
  return false;
}

TEST(Optif0, RestartsCleanAfterACallbackLeavesByLongjmp) {
  const jump_result clean = run_uninterrupted();
  ASSERT_EQ(clean.info, 0);
  for (int k = 1; k <= clean.evaluations; k += 7) {
    ASSERT_TRUE(interrupted_at(k)) << k;
    const jump_result again = run_uninterrupted();
    EXPECT_EQ(std::memcmp(&again, &clean, sizeof clean), 0) << "after a jump at call " << k;
  }
}

}  // namespace
