// The callback forms of the quadrature family serve the user's function in place, inside the
// routines; their reverse-communication forms hand every point out. Over a table of problems
// (every rule pair, every kind of infinite range, the failure codes), the two forms ask for the
// same points in the same order and end with the same results, bit for bit. A callback that
// leaves by longjmp, on any of its calls, leaves nothing behind: the next solve is a clean one.
#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>
#include <string>
#include <vector>

#include "bits.h"
#include "capture.h"
#include "jump_on_call.h"
#include "tarvex.h"

namespace {

using tvtest::escape;
using tvtest::jump_at;
using tvtest::same_bits;

using integrand = double (*)(double);

double f_gauss(double x) { return std::exp(-x * x); }
double f_inv_sqrt(double x) { return 1 / std::sqrt(std::fabs(x)); }
double f_x_sin30(double x) { return x * std::sin(30 * x); }
double f_log_abs(double x) { return std::log(std::fabs(x)); }
double f_lorentz(double x) { return 1 / (1 + x * x); }
double f_x_m15(double x) { return std::pow(std::fabs(x), -1.5); }
double f_damped(double x) { return std::exp(-std::fabs(x)) * std::cos(3 * x); }
double f_nan_at_half(double x) { return x == 0.5 ? std::nan("") : x; }

integrand target;
std::vector<double> asked;

double logged(double x) {
  asked.push_back(x);
  tvtest::jump_if_due(static_cast<int>(asked.size()));
  return target(x);
}

struct quad_out {
  std::vector<double> points;
  double result = 0, abserr = 0;
  int neval = 0, last = 0, info = 0;
  std::vector<double> work;
  std::vector<int> iwork;
};

bool same(const quad_out &a, const quad_out &b) {
  return same_bits(a.points, b.points) && same_bits(a.result, b.result) &&
         same_bits(a.abserr, b.abserr) && a.neval == b.neval && a.last == b.last &&
         a.info == b.info && same_bits(a.work, b.work) && a.iwork == b.iwork;
}

struct quad_case {
  const char *what;
  bool infinite;  // QAGI: a is the bound, key the inf code
  integrand f;
  double a, b, epsabs, epsrel;
  int key, limit;
};

quad_out callback_form(const quad_case &c) {
  quad_out o;
  o.work.assign(4 * c.limit, 0.0);
  o.iwork.assign(c.limit, 0);
  target = c.f;
  asked.clear();
  tvtest::capture_stderr([&] {
    if (c.infinite)
      _qagi(logged, c.a, c.key, c.epsabs, c.epsrel, c.limit, &o.result, &o.abserr, &o.neval,
            &o.last, o.work.data(), 4 * c.limit, o.iwork.data(), &o.info);
    else
      _qag(logged, c.a, c.b, c.epsabs, c.epsrel, c.key, c.limit, &o.result, &o.abserr, &o.neval,
           &o.last, o.work.data(), 4 * c.limit, o.iwork.data(), &o.info);
  });
  o.points = asked;
  return o;
}

quad_out reverse_form(const quad_case &c) {
  quad_out o;
  o.work.assign(4 * c.limit, 0.0);
  o.iwork.assign(c.limit, 0);
  double xx = 0, yy = 0;
  int irev = 0;
  tvtest::capture_stderr([&] {
    do {
      if (c.infinite)
        _qagi_r(c.a, c.key, c.epsabs, c.epsrel, c.limit, &o.result, &o.abserr, &o.neval, &o.last,
                o.work.data(), 4 * c.limit, o.iwork.data(), &o.info, &xx, yy, &irev);
      else
        _qag_r(c.a, c.b, c.epsabs, c.epsrel, c.key, c.limit, &o.result, &o.abserr, &o.neval,
               &o.last, o.work.data(), 4 * c.limit, o.iwork.data(), &o.info, &xx, yy, &irev);
      if (irev != 0) {
        o.points.push_back(xx);
        yy = c.f(xx);
      }
    } while (irev != 0);
  });
  return o;
}

const quad_case quad_cases[] = {
    {"key 1, smooth", false, f_gauss, 0, 5, 0, 1e-12, 1, 100},
    {"key 2, smooth", false, f_gauss, 0, 5, 0, 1e-12, 2, 100},
    {"key 3, oscillatory", false, f_x_sin30, 0, 3, 0, 1e-10, 3, 100},
    {"key 4, oscillatory", false, f_x_sin30, 0, 3, 1e-12, 0, 4, 100},
    {"key 5, endpoint singularity", false, f_inv_sqrt, 0, 1, 0, 1e-10, 5, 100},
    {"key 6, reversed range", false, f_log_abs, 1, 0, 0, 1e-10, 6, 100},
    {"keys outside 1..6 count as 1 and 6", false, f_x_sin30, 0, 2, 0, 1e-8, 9, 100},
    {"limit reached (1)", false, f_inv_sqrt, 0, 1, 0, 1e-14, 2, 5},
    {"interior non-integrable singularity (1)", false, f_x_m15, -1, 1, 0, 1e-10, 2, 200},
    {"one subinterval only (1)", false, f_gauss, 0, 5, 0, 1e-14, 1, 1},
    {"a NaN at an abscissa (2)", false, f_nan_at_half, 0, 1, 0, 1e-10, 1, 50},
    {"half line upwards", true, f_lorentz, 0.5, 0, 0, 1e-10, 1, 100},
    {"half line downwards", true, f_damped, -0.5, 0, 0, 1e-10, -1, 100},
    {"whole line", true, f_gauss, 0, 0, 0, 1e-12, 2, 100},
    {"whole line, a divergent integral (4)", true, f_x_m15, 0, 0, 0, 1e-10, 2, 100},
    {"half line, limit reached", true, f_inv_sqrt, 0, 0, 0, 1e-14, 1, 4},
};

TEST(QuadratureCallbackForms, AskForTheReverseFormsPointsAndEndAlikeBitForBit) {
  for (const quad_case &c : quad_cases) {
    const quad_out by_callback = callback_form(c);
    const quad_out by_reverse = reverse_form(c);
    EXPECT_TRUE(same(by_callback, by_reverse)) << c.what;
    EXPECT_EQ(by_callback.points.size(), static_cast<std::size_t>(by_callback.neval)) << c.what;
  }
}

TEST(QuadratureCallbackForms, Qk15AsksForTheReverseFormsPointsAndEndsAlike) {
  for (integrand f : {f_gauss, f_x_sin30, f_inv_sqrt}) {
    double r1[4], r2[4], xx = 0, yy = 0;
    target = f;
    asked.clear();
    _qk15(logged, -0.25, 2, &r1[0], &r1[1], &r1[2], &r1[3]);
    std::vector<double> points;
    int irev = 0;
    do {
      _qk15_r(-0.25, 2, &r2[0], &r2[1], &r2[2], &r2[3], &xx, yy, &irev);
      if (irev != 0) {
        points.push_back(xx);
        yy = f(xx);
      }
    } while (irev != 0);
    EXPECT_TRUE(same_bits(points, asked));
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(same_bits(r1[k], r2[k])) << k;
  }
}

// A callback form run while a `_r` problem of its family waits on a request takes the family's
// record over, as it always has: the waiting problem's next call starts it afresh, with its first
// request (the first point of a clean run).
TEST(QuadratureCallbackForms, RunInBetweenEndTheWaitingReverseProblem) {
  for (const quad_case &c : {quad_cases[1], quad_cases[13]}) {
    const double first = reverse_form(c).points.front();
    quad_out w;
    w.work.assign(4 * c.limit, 0.0);
    w.iwork.assign(c.limit, 0);
    double xx = 0, yy = 0;
    int irev = 0;
    auto step = [&] {
      if (c.infinite)
        _qagi_r(c.a, c.key, c.epsabs, c.epsrel, c.limit, &w.result, &w.abserr, &w.neval, &w.last,
                w.work.data(), 4 * c.limit, w.iwork.data(), &w.info, &xx, yy, &irev);
      else
        _qag_r(c.a, c.b, c.epsabs, c.epsrel, c.key, c.limit, &w.result, &w.abserr, &w.neval,
               &w.last, w.work.data(), 4 * c.limit, w.iwork.data(), &w.info, &xx, yy, &irev);
      yy = c.f(xx);
    };
    for (int k = 0; k < 40; ++k) step();
    ASSERT_GT(irev, 1) << c.what;
    callback_form(c);
    step();
    EXPECT_EQ(irev, 1) << c.what;
    EXPECT_TRUE(same_bits(xx, first)) << c.what;
  }
  double r[4], xx = 0, yy = 0;
  int irev = 0;
  for (int k = 0; k < 5; ++k) {
    _qk15_r(0, 1, &r[0], &r[1], &r[2], &r[3], &xx, yy, &irev);
    yy = f_gauss(xx);
  }
  ASSERT_GT(irev, 1);
  target = f_lorentz;
  _qk15(logged, -1, 3, &r[0], &r[1], &r[2], &r[3]);
  _qk15_r(0, 1, &r[0], &r[1], &r[2], &r[3], &xx, yy, &irev);
  EXPECT_EQ(irev, 1);
  EXPECT_EQ(xx, 0.5);
}

// The callback form called with its arrays in static storage, jumping out on its k-th call: no
// frame of this test between setjmp and the jump has anything to destroy.
void interrupted(const quad_case &c, int k) {
  static double work[4 * 200];
  static int iwork[200];
  static double result, abserr;
  static int neval, last, info;
  target = c.f;
  asked.clear();
  jump_at = k;
  if (setjmp(escape) == 0) {
    if (c.infinite)
      _qagi(logged, c.a, c.key, c.epsabs, c.epsrel, c.limit, &result, &abserr, &neval, &last,
            work, 4 * c.limit, iwork, &info);
    else
      _qag(logged, c.a, c.b, c.epsabs, c.epsrel, c.key, c.limit, &result, &abserr, &neval, &last,
           work, 4 * c.limit, iwork, &info);
  }
  jump_at = 0;
}

// A jump out of the callback on one of its calls, for calls across a whole solve, followed by the
// same solve: the clean solve's results, bit for bit.
TEST(QuadratureCallbackForms, RestartCleanAfterAJumpAtAnyCall) {
  for (const quad_case &c : {quad_cases[1], quad_cases[12], quad_cases[13]}) {
    const quad_out clean = callback_form(c);
    for (int k = 1; k <= static_cast<int>(clean.points.size()); k += 7) {
      interrupted(c, k);
      EXPECT_EQ(static_cast<int>(asked.size()), k) << c.what;
      EXPECT_TRUE(same(callback_form(c), clean)) << c.what << ", jump at call " << k;
    }
  }
}

}  // namespace
