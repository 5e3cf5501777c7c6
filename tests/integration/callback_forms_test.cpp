// The callback forms of the quadrature family and of the initial value problem solver serve the
// user's function in place, inside the routines; their reverse-communication forms hand every
// point out. Over a table of problems (every rule pair, every kind of infinite range, the failure
// codes, every mode of DERKF and its warnings), the two forms ask for the same points in the same
// order and end with the same results, bit for bit. A callback that leaves by longjmp, on any of
// its calls, leaves nothing behind: the next solve is a clean one.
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

// ---- Quadrature --------------------------------------------------------------------------------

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

// ---- Initial value problems ---------------------------------------------------------------------

int rhs_kind;
std::vector<double> seen;  // t, then the n components, of every request

void rhs(int n, double t, const double *y, double *yp) {
  seen.push_back(t);
  seen.insert(seen.end(), y, y + n);
  tvtest::jump_if_due(static_cast<int>(seen.size()) / (n + 1));
  switch (rhs_kind) {
    case 0:  // the oscillator
      yp[0] = y[1];
      yp[1] = -y[0];
      break;
    case 1:  // van der Pol, mu = 5
      yp[0] = y[1];
      yp[1] = 5 * (1 - y[0] * y[0]) * y[1] - y[0];
      break;
    default:  // Robertson's stiff kinetics
      yp[0] = -0.04 * y[0] + 1e4 * y[1] * y[2];
      yp[1] = 0.04 * y[0] - 1e4 * y[1] * y[2] - 3e7 * y[1] * y[1];
      yp[2] = 3e7 * y[1] * y[1];
      break;
  }
}

struct ode_case {
  const char *what;
  int kind, n, mode, itol;
  double rtol, atol, step;  // output points step, 2 step, ...
  int outputs, calls;       // at most `calls` calls towards each
};

struct ode_out {
  std::vector<double> points, t, y;
  std::vector<int> info;
  std::vector<double> dense;  // _derkf_int inside the last step of mode 2
};

bool same(const ode_out &a, const ode_out &b) {
  return same_bits(a.points, b.points) && same_bits(a.t, b.t) && same_bits(a.y, b.y) &&
         a.info == b.info && same_bits(a.dense, b.dense);
}

// Runs a problem through its output points with either form, continuing after each warning as a
// caller would: new outputs after 1, the same call again after 2 and 11-15.
ode_out solve(const ode_case &c, bool callback) {
  ode_out o;
  const int n = c.n;
  double t = 0;
  std::vector<double> y(n, 0.0), rtol(n, c.rtol), atol(n, c.atol);
  y[0] = c.kind == 0 ? 0.0 : c.kind == 1 ? 2.0 : 1.0;
  if (c.kind == 0) y[1] = 1.0;
  // Room for the callback form's point and derivative behind the driver's part.
  std::vector<double> work(11 * n + 20 + 2 * n, 0.0), tt(1), yy(n), yp(n);
  std::vector<int> iwork(20, 0);
  int info = 0, irev = 0;
  seen.clear();
  tvtest::capture_stderr([&] {
    for (int k = 1; k <= c.outputs; ++k) {
      const double tout = k * c.step;
      for (int call = 0; call < c.calls; ++call) {
        if (callback) {
          _derkf(n, rhs, &t, y.data(), tout, rtol.data(), atol.data(), c.itol, c.mode,
                 work.data(), static_cast<int>(work.size()), iwork.data(), 20, &info);
        } else {
          do {
            _derkf_r(n, &t, y.data(), tout, rtol.data(), atol.data(), c.itol, c.mode,
                     work.data(), 11 * n + 20, iwork.data(), 20, &info, tt.data(), yy.data(),
                     yp.data(), &irev);
            if (irev != 0) rhs(n, tt[0], yy.data(), yp.data());
          } while (irev != 0);
        }
        o.t.push_back(t);
        o.y.insert(o.y.end(), y.begin(), y.end());
        o.info.push_back(info);
        if (info == 1 || info < 0 || info == 16) break;
      }
      if (info < 0 || info == 16) break;
    }
  });
  if (c.mode == 2) {
    std::vector<double> v(n);
    _derkf_int(n, t - 1e-6, v.data(), work.data());
    o.dense = v;
  }
  o.points = seen;
  return o;
}

const ode_case ode_cases[] = {
    {"oscillator, to each output", 0, 2, 0, 0, 1e-10, 1e-10, 3.0, 4, 5},
    {"oscillator, one step a call", 0, 2, 1, 0, 1e-6, 1e-6, 2.0, 3, 50},
    {"oscillator, steps with dense output", 0, 2, 2, 0, 1e-8, 1e-9, 2.0, 3, 100},
    {"van der Pol, vector tolerances", 1, 2, 0, 1, 1e-8, 1e-9, 2.5, 4, 5},
    {"van der Pol, tolerances too small (12)", 1, 2, 0, 0, 1e-17, 0, 1.0, 2, 5},
    {"Robertson, stiff (14)", 2, 3, 0, 0, 1e-6, 1e-10, 40.0, 1, 3},
};

TEST(DerkfCallbackForm, AsksForTheReverseFormsPointsAndEndsAlikeBitForBit) {
  for (const ode_case &c : ode_cases) {
    rhs_kind = c.kind;
    const ode_out by_callback = solve(c, true);
    const ode_out by_reverse = solve(c, false);
    EXPECT_TRUE(same(by_callback, by_reverse)) << c.what;
    EXPECT_FALSE(by_callback.points.empty()) << c.what;
  }
}

// As for quadrature: the callback form with its arrays in static storage, jumping out on call k.
void interrupted(int k) {
  static double t, y[2], rtol, atol, work[9 * 2 + 20 + 2 * 2];
  static int iwork[20], info;
  t = 0;
  y[0] = 0;
  y[1] = 1;
  rtol = atol = 1e-6;
  info = 0;
  rhs_kind = 0;
  seen.clear();
  jump_at = k;
  if (setjmp(escape) == 0)
    _derkf(2, rhs, &t, y, 2.0, &rtol, &atol, 0, 0, work, 9 * 2 + 20 + 2 * 2, iwork, 20, &info);
  jump_at = 0;
}

TEST(DerkfCallbackForm, RestartsCleanAfterAJumpAtAnyCall) {
  const ode_case c = {"oscillator", 0, 2, 0, 0, 1e-6, 1e-6, 2.0, 1, 1};
  rhs_kind = 0;
  const ode_out clean = solve(c, true);
  const int calls = static_cast<int>(clean.points.size()) / 3;
  ASSERT_GT(calls, 20);
  for (int k = 1; k <= calls; ++k) {
    interrupted(k);
    EXPECT_EQ(static_cast<int>(seen.size()) / 3, k);
    EXPECT_TRUE(same(solve(c, true), clean)) << "jump at call " << k;
  }
}

}  // namespace
