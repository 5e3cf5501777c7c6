// The quadrature family's C entry points through the shared library: integrals with closed forms
// and honest error estimates, GSL's QUADPACK integrators as an oracle of the whole iteration,
// every info code, the argument checks with their reports, and the reverse-communication protocol.
#include <gtest/gtest.h>

#include <gsl/gsl_errno.h>
#include <gsl/gsl_integration.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "capture.h"
#include "report_lines.h"
#include "guarded.h"
#include "tarvex.h"

namespace {

const double pi = 3.14159265358979323846;
const double nan_value = std::numeric_limits<double>::quiet_NaN();

int evaluations;
std::vector<double> asked;

double f_exp(double x) { return std::exp(x); }
double f_inv_sqrt(double x) { return 1 / std::sqrt(x); }
double f_log(double x) { return std::log(x); }
double f_x_sin30(double x) { return x * std::sin(30 * x); }
double f_peak(double x) { return 1 / (1e-4 + x * x); }
double f_x26_log(double x) { return std::pow(x, 2.6) * std::log(1 / x); }
double f_pole_third(double x) { return 1 / ((x - 1.0 / 3) * (x - 1.0 / 3)); }
double f_pole_03(double x) { return 1 / ((x - 0.3) * (x - 0.3)); }
double f_zero(double) { return 0; }
double f_decay(double x) { return std::exp(-x); }
double f_rise(double x) { return std::exp(x); }
double f_gauss(double x) { return std::exp(-x * x); }
double f_lorentz(double x) { return 1 / (1 + x * x); }
double f_x_m15(double x) { return std::pow(x, -1.5); }
double f_log_lorentz(double x) { return std::log(x) / (1 + 100 * x * x); }
double f_damped_cos(double x) { return std::exp(-x) * std::cos(x); }
double f_log_decay(double x) { return std::log(x) * std::exp(-x); }
double f_sin_sq(double x) { return std::sin(x * x); }
double f_pole_one(double x) { return 1 / ((x - 1) * (x - 1)); }
double f_inv_abs_one(double x) { return 1 / std::fabs(x - 1); }
// exp(-x) with a deterministic relative noise of 1e-9: the error estimates stop shrinking.
double f_noisy_decay(double x) {
  double y = x * 12345.678;
  unsigned long long u;
  static_assert(sizeof u == sizeof y, "");
  std::memcpy(&u, &y, sizeof u);
  u *= 0x9E3779B97F4A7C15ull;
  return std::exp(-x) * (1 + 1e-9 * ((u >> 11) * 0x1p-53 - 0.5));
}

scalar_callback counted_target;
double counted(double x) {
  ++evaluations;
  asked.push_back(x);
  return counted_target(x);
}

struct qag_out {
  double result = -1, abserr = -1;
  int neval = -1, last = -1, info = -99;
  std::string report;
};

qag_out run_qag(scalar_callback f, double a, double b, double epsabs, double epsrel, int key,
                int limit = 200, int lenw = -1) {
  qag_out o;
  std::vector<double> work(limit > 0 ? 4 * limit : 1);
  std::vector<int> iwork(limit > 0 ? limit : 1);
  counted_target = f;
  evaluations = 0;
  asked.clear();
  o.report = tvtest::capture_stderr([&] {
    _qag(counted, a, b, epsabs, epsrel, key, limit, &o.result, &o.abserr, &o.neval, &o.last,
         work.data(), lenw < 0 ? 4 * limit : lenw, iwork.data(), &o.info);
  });
  return o;
}

qag_out run_qagi(scalar_callback f, double bound, int inf, double epsabs, double epsrel,
                 int limit = 200, int lenw = -1) {
  qag_out o;
  std::vector<double> work(limit > 0 ? 4 * limit : 1);
  std::vector<int> iwork(limit > 0 ? limit : 1);
  counted_target = f;
  evaluations = 0;
  asked.clear();
  o.report = tvtest::capture_stderr([&] {
    _qagi(counted, bound, inf, epsabs, epsrel, limit, &o.result, &o.abserr, &o.neval, &o.last,
          work.data(), lenw < 0 ? 4 * limit : lenw, iwork.data(), &o.info);
  });
  return o;
}


struct closed_form {
  const char *what;
  scalar_callback f;
  double a, b;  // QAGI: a is the bound, b the inf code
  double exact;
};

// ---- QAG -----------------------------------------------------------------------------------

const closed_form finite_cases[] = {
    {"smooth: exp on [0, 1]", f_exp, 0, 1, std::exp(1.0) - 1},
    {"reversed range: exp on [1, 0]", f_exp, 1, 0, 1 - std::exp(1.0)},
    {"endpoint singularity: x^-1/2 on [0, 1]", f_inv_sqrt, 0, 1, 2},
    {"logarithmic endpoint singularity: log x on [0, 1]", f_log, 0, 1, -1},
    {"oscillatory: x sin 30x on [0, pi]", f_x_sin30, 0, pi, -pi / 30},
    {"narrow peak: 1/(1e-4 + x^2) on [-1, 1]", f_peak, -1, 1, 200 * std::atan(100.0)},
};

TEST(Qag, ClosedFormsWithEveryRulePairAndHonestErrorEstimates) {
  for (const closed_form &c : finite_cases) {
    for (int key = 1; key <= 6; ++key) {
      const qag_out o = run_qag(c.f, c.a, c.b, 0, 1e-10, key, 500);
      const double err = std::fabs(o.result - c.exact);
      EXPECT_EQ(o.info, 0) << c.what << " key " << key;
      EXPECT_EQ(o.report, "") << c.what;
      EXPECT_LE(err, o.abserr) << c.what << " key " << key << ": the estimate is honest";
      EXPECT_LE(o.abserr, 1e-10 * std::fabs(c.exact)) << c.what << " key " << key;
      EXPECT_EQ(o.neval, evaluations) << c.what << " key " << key;
      const int per_rule = key == 1 ? 15 : 10 * key + 1;
      EXPECT_EQ(o.neval, per_rule * (2 * o.last - 1)) << c.what << " key " << key;
    }
  }
}

double gsl_adapter(double x, void *p) { return (*static_cast<scalar_callback *>(p))(x); }

// GSL's qag is an independent implementation of the same method: the same subdivision, the same
// result and estimate, whatever the outcome.
TEST(Qag, FollowsGslsIntegratorStepForStep) {
  gsl_set_error_handler_off();
  const struct {
    const char *what;
    scalar_callback f;
    double a, b, epsabs, epsrel;
    int key, limit;
  } rows[] = {
      {"x^-1/2, 7/15", f_inv_sqrt, 0, 1, 0, 1e-10, 1, 200},
      {"log x, 10/21", f_log, 0, 1, 0, 1e-10, 2, 200},
      {"x sin 30x, 30/61", f_x_sin30, 0, pi, 0, 1e-12, 6, 200},
      {"peak, 20/41", f_peak, -1, 1, 1e-9, 0, 4, 200},
      {"limit reached", f_inv_sqrt, 0, 1, 0, 1e-10, 1, 3},
      {"a pole", f_pole_third, 0, 1, 0, 1e-10, 1, 1000},
  };
  for (const auto &row : rows) {
    const qag_out o = run_qag(row.f, row.a, row.b, row.epsabs, row.epsrel, row.key, row.limit);
    gsl_integration_workspace *w = gsl_integration_workspace_alloc(row.limit);
    scalar_callback f = row.f;
    gsl_function g{gsl_adapter, &f};
    double result, abserr;
    gsl_integration_qag(&g, row.a, row.b, row.epsabs, row.epsrel, row.limit, row.key, w, &result,
                        &abserr);
    EXPECT_DOUBLE_EQ(o.result, result) << row.what;
    // GSL sums the estimates afresh; ours is the running sum of the published routine.
    EXPECT_NEAR(o.abserr, abserr, 1e-4 * abserr) << row.what;
    EXPECT_EQ(static_cast<size_t>(o.last), w->size) << row.what;
    gsl_integration_workspace_free(w);
  }
}

TEST(Qag, EveryInfoCodeWithItsReport) {
  const struct {
    const char *what;
    scalar_callback f;
    double epsabs, epsrel;
    int key, limit;
    int info;
  } rows[] = {
      {"limit reached", f_inv_sqrt, 0, 1e-10, 1, 3, 1},
      {"roundoff: x^2.6 log(1/x) to 1e-15", f_x26_log, 0, 1e-15, 1, 1000, 2},
      {"bad integrand: a pole inside", f_pole_third, 0, 1e-10, 1, 1000, 3},
  };
  for (const auto &row : rows) {
    const qag_out o = run_qag(row.f, 0, 1, row.epsabs, row.epsrel, row.key, row.limit);
    EXPECT_EQ(o.info, row.info) << row.what;
    EXPECT_EQ(o.report, tvtest::error_number(row.info, "qag")) << row.what;
  }
}

TEST(Qag, EdgeCasesOfTheIteration) {
  // LIMIT 1: finished after the first approximation with info 1, even though it is accurate.
  qag_out o = run_qag(f_exp, 0, 1, 0, 1e-8, 1, 1);
  EXPECT_EQ(o.info, 1);
  EXPECT_EQ(o.last, 1);
  EXPECT_EQ(o.neval, 15);
  EXPECT_NEAR(o.result, std::exp(1.0) - 1, 1e-14);
  // A zero integrand: the first estimate is 0.
  o = run_qag(f_zero, 0, 1, 0, 1e-8, 2);
  EXPECT_EQ(o.info, 0);
  EXPECT_EQ(o.last, 1);
  EXPECT_EQ(o.result, 0);
  EXPECT_EQ(o.abserr, 0);
  // No tolerance at all: the relative tolerance max(50 eps, 5e-29) instead of a refusal.
  o = run_qag(f_exp, 0, 1, 0, 0, 3);
  EXPECT_EQ(o.info, 0);
  EXPECT_LE(o.abserr, 50 * 0x1p-52 * o.result);
  // Rule pairs outside 1..6: 0 is 7/15, 9 is 30/61.
  o = run_qag(f_inv_sqrt, 0, 1, 0, 1e-6, 0);
  EXPECT_EQ(o.neval, 30 * (o.last - 1) + 15);
  EXPECT_EQ(o.neval, evaluations);
  o = run_qag(f_inv_sqrt, 0, 1, 0, 1e-6, 9);
  EXPECT_EQ(o.neval, 61 * (2 * (o.last - 1) + 1));
  // a = b: the rule is asked at one point only; nothing to integrate.
  o = run_qag(f_exp, 2, 2, 0, 1e-8, 1);
  EXPECT_EQ(o.info, 0);
  EXPECT_EQ(o.result, 0);
}

TEST(Qag, ArgumentChecksComeBeforeAnyEvaluation) {
  const struct {
    const char *what;
    int limit, lenw;
    int info;
  } rows[] = {
      {"limit 0", 0, 0, -7},
      {"limit -1, lenw too short too", -1, -4, -7},
      {"lenw 4 limit - 1", 10, 39, -13},
  };
  for (const auto &row : rows) {
    const qag_out o = run_qag(f_exp, 0, 1, 0, 1e-8, 1, row.limit, row.lenw);
    EXPECT_EQ(o.info, row.info) << row.what;
    EXPECT_EQ(evaluations, 0) << row.what;
    EXPECT_EQ(o.result, 0.0);
    EXPECT_EQ(o.abserr, 0.0);
    EXPECT_EQ(o.neval, 0);
    EXPECT_EQ(o.last, 0);
    EXPECT_EQ(o.report, tvtest::illegal("qag", -row.info)) << row.what;
  }
}

// ---- QAGI ----------------------------------------------------------------------------------

const closed_form infinite_cases[] = {
    {"exp(-x) on (0, inf)", f_decay, 0, 1, 1},
    {"exp(x) on (-inf, 0)", f_rise, 0, -1, 1},
    {"exp(-x^2) on the whole line", f_gauss, 0, 2, std::sqrt(pi)},
    {"1/(1 + x^2) on (0, inf)", f_lorentz, 0, 1, pi / 2},
    {"1/(1 + x^2) on (-inf, 1)", f_lorentz, 1, -1, 3 * pi / 4},
    {"slow decay: x^-3/2 on (1, inf)", f_x_m15, 1, 1, 2},
    {"log x/(1 + 100 x^2) on (0, inf): a singular end too", f_log_lorentz, 0, 1,
     -pi * std::log(10.0) / 20},
    {"oscillatory: exp(-x) cos x on (0, inf)", f_damped_cos, 0, 1, 0.5},
};

TEST(Qagi, ClosedFormsOnHalfLinesAndTheWholeLineWithHonestErrorEstimates) {
  for (const closed_form &c : infinite_cases) {
    const int inf = static_cast<int>(c.b);
    const qag_out o = run_qagi(c.f, c.a, inf, 0, 1e-10);
    const double err = std::fabs(o.result - c.exact);
    EXPECT_EQ(o.info, 0) << c.what;
    EXPECT_EQ(o.report, "") << c.what;
    EXPECT_LE(err, o.abserr) << c.what << ": the estimate is honest";
    EXPECT_LE(o.abserr, 1e-10 * std::fabs(c.exact)) << c.what;
    EXPECT_EQ(o.neval, (inf == 2 ? 2 : 1) * (30 * o.last - 15)) << c.what;
    EXPECT_EQ(o.neval, evaluations) << c.what;
  }
}

TEST(Qagi, AnyOtherInfIsTheWholeLineAndIgnoresTheBound) {
  const qag_out two = run_qagi(f_gauss, 0, 2, 0, 1e-10);
  const std::vector<double> points = asked;
  for (int inf : {0, 3, -2}) {
    const qag_out o = run_qagi(f_gauss, 7.5, inf, 0, 1e-10);
    EXPECT_EQ(asked, points) << inf;
    EXPECT_EQ(o.result, two.result) << inf;
    EXPECT_EQ(o.neval, 60 * o.last - 30) << inf;
  }
}

// No tolerance at all: the relative tolerance max(50 eps, 5e-29), as in _qag, instead of a
// subdivision that no error estimate could end.
TEST(Qagi, NoToleranceAtAllIsTheRelativeToleranceOfTheRounding) {
  const qag_out o = run_qagi(f_lorentz, 0, 1, 0, 0);
  EXPECT_EQ(o.info, 0);
  EXPECT_NEAR(o.result, pi / 2, 4e-16);
  EXPECT_LE(o.abserr, 50 * 0x1p-52 * o.result);
}

TEST(Qagi, AgreesWithGslsIntegrator) {
  gsl_set_error_handler_off();
  for (const closed_form &c : infinite_cases) {
    const int inf = static_cast<int>(c.b);
    const qag_out o = run_qagi(c.f, c.a, inf, 0, 1e-10);
    gsl_integration_workspace *w = gsl_integration_workspace_alloc(200);
    scalar_callback f = c.f;
    gsl_function g{gsl_adapter, &f};
    double result, abserr;
    if (inf == 1)
      gsl_integration_qagiu(&g, c.a, 0, 1e-10, 200, w, &result, &abserr);
    else if (inf == -1)
      gsl_integration_qagil(&g, c.a, 0, 1e-10, 200, w, &result, &abserr);
    else
      gsl_integration_qagi(&g, 0, 1e-10, 200, w, &result, &abserr);
    EXPECT_NEAR(o.result, result, 1e-13 * std::fabs(result)) << c.what;
    EXPECT_EQ(static_cast<size_t>(o.last), w->size) << c.what;
    gsl_integration_workspace_free(w);
  }
}

TEST(Qagi, EveryInfoCodeWithItsReport) {
  const struct {
    const char *what;
    scalar_callback f;
    double epsabs, epsrel;
    int limit;
    int info;
  } rows[] = {
      {"limit reached", f_log_lorentz, 0, 1e-10, 3, 1},
      {"roundoff: a noisy integrand to 1e-12", f_noisy_decay, 0, 1e-12, 1000, 2},
      {"bad integrand: a pole at x = 1", f_pole_one, 0, 1e-10, 1000, 3},
      {"extrapolation stalls: log x exp(-x) to 1e-16", f_log_decay, 1e-300, 1e-16, 1000, 4},
      {"divergence: sin x^2 has no limit of its partial integrals here", f_sin_sq, 0, 1e-10, 1000,
       5},
  };
  for (const auto &row : rows) {
    const qag_out o = run_qagi(row.f, 0, 1, row.epsabs, row.epsrel, row.limit);
    EXPECT_EQ(o.info, row.info) << row.what;
    EXPECT_EQ(o.report, tvtest::error_number(row.info, "qagi")) << row.what;
  }
}

TEST(Qagi, ArgumentChecksComeBeforeAnyEvaluation) {
  const struct {
    const char *what;
    int limit, lenw;
    int info;
  } rows[] = {
      {"limit 0", 0, 0, -6},
      {"lenw 4 limit - 1", 10, 39, -12},
  };
  for (const auto &row : rows) {
    const qag_out o = run_qagi(f_decay, 0, 1, 0, 1e-8, row.limit, row.lenw);
    EXPECT_EQ(o.info, row.info) << row.what;
    EXPECT_EQ(evaluations, 0) << row.what;
    EXPECT_EQ(o.result, 0.0);
    EXPECT_EQ(o.neval, 0);
    EXPECT_EQ(o.last, 0);
    EXPECT_EQ(o.report, tvtest::illegal("qagi", -row.info)) << row.what;
  }
}

// ---- Faults of the published iteration, mended -------------------------------------------------

// An infinite value makes the integral infinite, its error bound infinite, and an infinite
// error estimate then "met" it: the published tests ended with info 0.
TEST(QuadratureFaults, AnInfiniteIntegralIsNeverReportedAsSuccess) {
  qag_out o = run_qag(f_pole_03, 0, 1, 0, 1e-10, 1, 200);
  EXPECT_TRUE(std::isinf(o.result));  // the rule met x = 0.3 exactly
  EXPECT_NE(o.info, 0);
  EXPECT_EQ(o.report, tvtest::error_number(o.info, "qag"));
  o = run_qagi(f_inv_abs_one, 0, 1, 0, 1e-10, 100);
  EXPECT_NE(o.info, 0);
  o = run_qagi(f_decay, 0, -1, 0, 1e-10, 100);  // exp(-x) on (-inf, 0) diverges
  EXPECT_NE(o.info, 0);
  EXPECT_FALSE(std::isfinite(o.result) && o.info == 0);
}

// A NaN absolute tolerance counts as none: the relative one rules (instead of a NaN bound that no
// estimate meets or fails).
TEST(QuadratureFaults, ANaNAbsoluteToleranceCountsAsNone) {
  const qag_out none = run_qag(f_inv_sqrt, 0, 1, 0, 1e-10, 1);
  const qag_out nan = run_qag(f_inv_sqrt, 0, 1, nan_value, 1e-10, 1);
  EXPECT_EQ(nan.info, 0);
  EXPECT_EQ(nan.result, none.result);
  EXPECT_EQ(nan.last, none.last);
  const qag_out inone = run_qagi(f_log_lorentz, 0, 1, 0, 1e-10);
  const qag_out inan = run_qagi(f_log_lorentz, 0, 1, nan_value, 1e-10);
  EXPECT_EQ(inan.info, 0);
  EXPECT_EQ(inan.result, inone.result);
}

// A NaN from the integrand never passes the tolerance test: the iteration ends with a failure.
TEST(QuadratureFaults, ANaNIntegrandEndsWithAFailureCode) {
  auto f = [](double x) { return x > 0.7 ? nan_value : x; };
  qag_out o = run_qag(f, 0, 1, 0, 1e-8, 1, 20);
  EXPECT_NE(o.info, 0);
  o = run_qagi(f, 0, 1, 0, 1e-8, 20);
  EXPECT_NE(o.info, 0);
}

// The caller's workspace may hold anything when a problem starts: the same subdivision comes out.
TEST(QuadratureFaults, AnUninitialisedWorkspaceDoesNotMatter) {
  for (int limit : {2, 3, 5, 8, 13, 50}) {
    for (int which = 0; which < 2; ++which) {
      std::vector<double> w0(4 * limit, 0.0), w1(4 * limit, nan_value);
      std::vector<int> i0(limit, 0), i1(limit, 0x7fffffff);
      qag_out o0, o1;
      tvtest::capture_stderr([&] {
        if (which == 0) {
          _qag(f_inv_sqrt, 0, 1, 0, 1e-14, 1, limit, &o0.result, &o0.abserr, &o0.neval, &o0.last,
               w0.data(), 4 * limit, i0.data(), &o0.info);
          _qag(f_inv_sqrt, 0, 1, 0, 1e-14, 1, limit, &o1.result, &o1.abserr, &o1.neval, &o1.last,
               w1.data(), 4 * limit, i1.data(), &o1.info);
        } else {
          _qagi(f_log_lorentz, 0, 1, 0, 1e-14, limit, &o0.result, &o0.abserr, &o0.neval,
                &o0.last, w0.data(), 4 * limit, i0.data(), &o0.info);
          _qagi(f_log_lorentz, 0, 1, 0, 1e-14, limit, &o1.result, &o1.abserr, &o1.neval,
                &o1.last, w1.data(), 4 * limit, i1.data(), &o1.info);
        }
      });
      EXPECT_EQ(o0.result, o1.result) << limit << " " << which;
      EXPECT_EQ(o0.info, o1.info) << limit << " " << which;
      EXPECT_EQ(o0.last, o1.last) << limit << " " << which;
    }
  }
}

// Ends whose sum or difference overflows: the centre 0.5 (a + b) or the half length 0.5 (b - a) of
// an interval (or of a half that the bisection makes) came out infinite, f was asked for values at
// infinite or NaN abscissae outside [a, b], and the integral came back NaN (or, by luck, with info
// 2 and a NaN error estimate). Integrals in closed form.
double f_above_1e308(double x) { return (x - 1e308) / 1e308; }
double f_below_minus_1e308(double x) { return (x + 1e308) / 1e308; }
double f_quarter(double) { return 0.25; }
double f_wide_gauss(double x) { return std::exp(-(x / 1e307) * (x / 1e307)); }
double f_kink_near_top(double x) { return std::fabs(x - 1.42e308) / 1e308; }

const closed_form overflowing_ends[] = {
    {"(x - 1e308)/1e308 on [1e308, 1.7e308]: a + b overflows", f_above_1e308, 1e308, 1.7e308,
     0.49e308 / 2},
    {"the same reversed", f_above_1e308, 1.7e308, 1e308, -0.49e308 / 2},
    {"(x + 1e308)/1e308 on [-1.7e308, -1e308]", f_below_minus_1e308, -1.7e308, -1e308,
     -0.49e308 / 2},
    {"0.25 on [-DBL_MAX, DBL_MAX]: b - a overflows", f_quarter, -DBL_MAX, DBL_MAX, DBL_MAX / 2},
    {"exp(-(x/1e307)^2) on [-DBL_MAX, DBL_MAX]", f_wide_gauss, -DBL_MAX, DBL_MAX,
     1e307 * std::sqrt(pi)},
    {"exp(-(x/1e307)^2) on [-1e308, 1e308]", f_wide_gauss, -1e308, 1e308, 1e307 * std::sqrt(pi)},
    {"|x - 1.42e308|/1e308 on [1e308, 1.7e308]: the halves overflow too", f_kink_near_top, 1e308,
     1.7e308, (0.42 * 0.42 + 0.28 * 0.28) / 2 * 1e308},
};

TEST(QuadratureFaults, EndsWhoseSumOrLengthOverflowsAreIntegratedInside) {
  for (const closed_form &k : overflowing_ends) {
    const double lo = std::fmin(k.a, k.b), hi = std::fmax(k.a, k.b);
    for (int key : {1, 6}) {
      const qag_out o = run_qag(k.f, k.a, k.b, 0, 1e-10, key);
      EXPECT_EQ(o.info, 0) << k.what << " key " << key;
      EXPECT_NEAR(o.result, k.exact, 1e-10 * std::fabs(k.exact)) << k.what << " key " << key;
      EXPECT_GE(o.abserr, std::fabs(o.result - k.exact)) << k.what << " key " << key;
      for (double x : asked) ASSERT_TRUE(x >= lo && x <= hi) << k.what << " key " << key << ": " << x;
    }
    double result, abserr, resabs, resasc;
    counted_target = k.f;
    asked.clear();
    _qk15(counted, k.a, k.b, &result, &abserr, &resabs, &resasc);
    for (double x : asked) ASSERT_TRUE(x >= lo && x <= hi) << k.what << " 15-point rule: " << x;
    EXPECT_TRUE(std::isfinite(result) && std::isfinite(abserr)) << k.what;
  }
}

// An interval a few units of the last place wide at the bottom of the range: hlgth·xgk is
// subnormal, and its rounding carried the outer abscissae a unit past an end.
TEST(QuadratureFaults, AbscissaeOfAnIntervalOfAFewSubnormalsStayInside) {
  const struct {
    double a, b;
  } narrow[] = {{0, 7 * 0x1p-1074}, {-7 * 0x1p-1074, 0}, {0x1p-1070, 0x1p-1070 + 11 * 0x1p-1074},
                {0x1.8p-1020, 0x1.8p-1020 + 3 * 0x1p-1072}, {3 * 0x1p-1074, 0}};
  for (const auto &k : narrow) {
    const double lo = std::fmin(k.a, k.b), hi = std::fmax(k.a, k.b);
    for (int key = 1; key <= 6; ++key) {
      run_qag(f_exp, k.a, k.b, 0, 1e-10, key, 4);
      for (double x : asked) ASSERT_TRUE(x >= lo && x <= hi) << k.a << " " << k.b << " key " << key;
    }
    double result, abserr, resabs, resasc;
    counted_target = f_exp;
    asked.clear();
    _qk15(counted, k.a, k.b, &result, &abserr, &resabs, &resasc);
    for (double x : asked) ASSERT_TRUE(x >= lo && x <= hi) << k.a << " " << k.b << " 15-point rule";
  }
}

// (-inf, +inf) asked for as the half line above a bound of -inf (or below +inf): mapped from that
// bound every abscissa was the bound itself, f was asked for its value there only, and the result
// came back as 0 with info 0.
TEST(QuadratureFaults, AHalfLineFromTheOtherInfinityIsTheWholeLine) {
  const double inf = std::numeric_limits<double>::infinity();
  const qag_out whole = run_qagi(f_gauss, 0, 2, 0, 1e-10);
  for (const auto &k : {std::make_pair(-inf, 1), std::make_pair(inf, -1)}) {
    const qag_out o = run_qagi(f_gauss, k.first, k.second, 0, 1e-10);
    EXPECT_EQ(o.info, 0) << k.first;
    EXPECT_NEAR(o.result, std::sqrt(pi), 1e-10 * std::sqrt(pi)) << k.first;
    EXPECT_EQ(o.result, whole.result) << k.first;
    EXPECT_EQ(o.neval, whole.neval) << k.first;
  }
  // The half line beyond +inf (or below -inf) is empty.
  EXPECT_EQ(run_qagi(f_gauss, inf, 1, 0, 1e-10).result, 0.0);
  EXPECT_EQ(run_qagi(f_gauss, -inf, -1, 0, 1e-10).result, 0.0);
}

// ---- The 15-point rule ------------------------------------------------------------------------

TEST(Qk15, IntegratesPolynomialsOfDegree22Exactly) {
  auto p = [](double x) { return 23 * std::pow(x, 22) + 3 * x * x; };
  double result, abserr, resabs, resasc;
  _qk15(p, 0, 1, &result, &abserr, &resabs, &resasc);
  EXPECT_NEAR(result, 2.0, 1e-15);
  EXPECT_NEAR(resabs, 2.0, 1e-15);
  EXPECT_LE(std::fabs(result - 2.0), abserr);
}

TEST(Qk15_r, AsksTheCallbackFormsPointsAndGivesItsResults) {
  double r1, e1, a1, s1;
  counted_target = f_x_sin30;
  asked.clear();
  _qk15(counted, 0.5, 2, &r1, &e1, &a1, &s1);
  const std::vector<double> by_callback = asked;
  std::vector<double> points;
  double r2, e2, a2, s2, xx = 0, yy = 0;
  int irev = 0;
  do {
    _qk15_r(0.5, 2, &r2, &e2, &a2, &s2, &xx, yy, &irev);
    if (irev != 0) {
      EXPECT_GE(irev, 1);
      EXPECT_LE(irev, 5);
      points.push_back(xx);
      yy = f_x_sin30(xx);
    }
  } while (irev != 0);
  EXPECT_EQ(points, by_callback);
  EXPECT_EQ(r1, r2);
  EXPECT_EQ(e1, e2);
  EXPECT_EQ(a1, a2);
  EXPECT_EQ(s1, s2);
}

// ---- The reverse-communication forms -----------------------------------------------------------

struct rc_run {
  std::vector<double> points;
  qag_out out;
  int calls = 0;
};

rc_run run_qag_r(scalar_callback f, double a, double b, double epsrel, int key, int limit,
                 int lenw, int first_irev = 0) {
  rc_run r;
  std::vector<double> work(4 * 200);
  std::vector<int> iwork(200);
  double xx = 0, yy = 0;
  int irev = first_irev;
  r.out.report = tvtest::capture_stderr([&] {
    do {
      _qag_r(a, b, 0, epsrel, key, limit, &r.out.result, &r.out.abserr, &r.out.neval,
             &r.out.last, work.data(), lenw, iwork.data(), &r.out.info, &xx, yy, &irev);
      ++r.calls;
      if (irev != 0) {
        EXPECT_GE(irev, 1);
        EXPECT_LE(irev, 15);
        r.points.push_back(xx);
        yy = f(xx);
      }
    } while (irev != 0 && r.calls < 100000);
  });
  return r;
}

rc_run run_qagi_r(scalar_callback f, double bound, int inf, double epsrel, int limit, int lenw) {
  rc_run r;
  std::vector<double> work(4 * 200);
  std::vector<int> iwork(200);
  double xx = 0, yy = 0;
  int irev = 0;
  r.out.report = tvtest::capture_stderr([&] {
    do {
      _qagi_r(bound, inf, 0, epsrel, limit, &r.out.result, &r.out.abserr, &r.out.neval,
              &r.out.last, work.data(), lenw, iwork.data(), &r.out.info, &xx, yy, &irev);
      ++r.calls;
      if (irev != 0) {
        EXPECT_GE(irev, 1);
        EXPECT_LE(irev, 18);
        r.points.push_back(xx);
        yy = f(xx);
      }
    } while (irev != 0 && r.calls < 100000);
  });
  return r;
}

TEST(Qag_r, AsksTheCallbackFormsPointsAndEndsAlikeWithItsOwnReportName) {
  const struct {
    scalar_callback f;
    int key, limit;
  } rows[] = {{f_inv_sqrt, 1, 200}, {f_peak, 2, 200}, {f_inv_sqrt, 6, 3}};
  for (const auto &row : rows) {
    const qag_out c = run_qag(row.f, 0, 1, 0, 1e-10, row.key, row.limit);
    const std::vector<double> by_callback = asked;
    const rc_run r = run_qag_r(row.f, 0, 1, 1e-10, row.key, row.limit, 4 * row.limit);
    EXPECT_EQ(r.points, by_callback) << row.key;
    EXPECT_EQ(r.out.result, c.result);
    EXPECT_EQ(r.out.abserr, c.abserr);
    EXPECT_EQ(r.out.neval, c.neval);
    EXPECT_EQ(r.out.last, c.last);
    EXPECT_EQ(r.out.info, c.info);
    EXPECT_EQ(r.out.report, c.info == 0 ? "" : tvtest::error_number(c.info, "qag_r"));
  }
}

TEST(Qagi_r, AsksTheCallbackFormsPointsAndEndsAlike) {
  for (int inf : {1, -1, 2}) {
    const qag_out c = run_qagi(f_lorentz, 0.5, inf, 0, 1e-10);
    const std::vector<double> by_callback = asked;
    const rc_run r = run_qagi_r(f_lorentz, 0.5, inf, 1e-10, 200, 800);
    EXPECT_EQ(r.points, by_callback) << inf;
    EXPECT_EQ(r.out.result, c.result) << inf;
    EXPECT_EQ(r.out.neval, c.neval) << inf;
    EXPECT_EQ(r.out.info, 0);
  }
}

TEST(Qag_r, AFailedCheckReturnsIrevZeroAtOnceWithItsOwnNumbering) {
  rc_run r = run_qag_r(f_exp, 0, 1, 1e-8, 1, 10, 39);
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.out.info, -12);
  EXPECT_EQ(r.out.report, tvtest::illegal("qag_r", 12));
  r = run_qag_r(f_exp, 0, 1, 1e-8, 1, 0, 0, 7);  // a start with a state word that is not 0
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.out.info, -6);
  const rc_run ri = run_qagi_r(f_decay, 0, 1, 1e-8, 10, 39);
  EXPECT_EQ(ri.calls, 1);
  EXPECT_EQ(ri.out.info, -11);
  EXPECT_EQ(ri.out.report, tvtest::illegal("qagi_r", 11));
}

TEST(Qag_r, IrevZeroInTheMiddleStartsANewProblem) {
  std::vector<double> work(800);
  std::vector<int> iwork(200);
  double result, abserr, xx = 0;
  int neval, last, info, irev = 0;
  for (int i = 0; i < 40; ++i) {  // part of a problem
    _qag_r(0, 1, 0, 1e-10, 1, 200, &result, &abserr, &neval, &last, work.data(), 800,
           iwork.data(), &info, &xx, f_inv_sqrt(xx), &irev);
    ASSERT_NE(irev, 0);
  }
  const qag_out c = run_qag(f_peak, -1, 1, 0, 1e-10, 2);
  const std::vector<double> by_callback = asked;
  const rc_run r = run_qag_r(f_peak, -1, 1, 1e-10, 2, 200, 800);
  EXPECT_EQ(r.points, by_callback);
  EXPECT_EQ(r.out.result, c.result);
}

// A continuation whose problem is gone (finished, or replaced by another problem of the family)
// cannot read statics that belong to nobody: it starts afresh, with the arguments checked.
TEST(Qag_r, AContinuationWithoutItsProblemStartsAfreshAndIsChecked) {
  const rc_run first = run_qag_r(f_inv_sqrt, 0, 1, 1e-10, 1, 200, 800);
  const rc_run again = run_qag_r(f_inv_sqrt, 0, 1, 1e-10, 1, 200, 800, 9);
  EXPECT_EQ(again.points, first.points);
  EXPECT_EQ(again.out.result, first.out.result);
  const rc_run refused = run_qag_r(f_inv_sqrt, 0, 1, 1e-10, 1, 0, 800, 9);
  EXPECT_EQ(refused.calls, 1);
  EXPECT_EQ(refused.out.info, -6);
}

TEST(Qag_r, TheSevenFifteenRuleOfAQagProblemLosesNothingToAnInterleavedQk15) {
  // _qk15 takes DQK15_R's statics in the middle of a QAG problem with the 7/15 pair: the rule in
  // progress starts afresh on the next request and the problem still ends with its own result.
  const qag_out c = run_qag(f_inv_sqrt, 0, 1, 0, 1e-10, 1);
  std::vector<double> work(800);
  std::vector<int> iwork(200);
  double result, abserr, xx = 0, yy = 0;
  int neval, last, info, irev = 0, calls = 0;
  do {
    _qag_r(0, 1, 0, 1e-10, 1, 200, &result, &abserr, &neval, &last, work.data(), 800,
           iwork.data(), &info, &xx, yy, &irev);
    if (irev != 0) yy = f_inv_sqrt(xx);
    if (++calls == 20) {
      double r, e, ra, rs;
      _qk15(f_exp, 0, 1, &r, &e, &ra, &rs);
    }
  } while (irev != 0 && calls < 100000);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(last, c.last);
}

// A QAG or QAGI problem in arrays sized exactly for its LIMIT, with guards behind them.
struct exact_quad {
  bool infinite;
  int limit;
  tvtest::guarded<double> work;
  tvtest::guarded<int> iwork;
  double result = 0, abserr = 0, xx = 0;
  int neval = 0, last = 0, info = 99, irev = 0;
  std::string report;
  exact_quad(bool infinite_, int limit_)
      : infinite(infinite_), limit(limit_), work(4 * limit_), iwork(limit_) {}
  // One call with the state word as it stands, answering with f at the point asked for.
  int step(double yy) {
    report += tvtest::capture_stderr([&] {
      if (infinite)
        _qagi_r(0, 1, 0, 1e-10, limit, &result, &abserr, &neval, &last, work.data(),
                static_cast<int>(work.size()), iwork.data(), &info, &xx, yy, &irev);
      else
        _qag_r(0, 1, 0, 1e-10, 1, limit, &result, &abserr, &neval, &last, work.data(),
               static_cast<int>(work.size()), iwork.data(), &info, &xx, yy, &irev);
    });
    return irev;
  }
  void run(scalar_callback f, int calls) {
    double yy = irev != 0 ? f(xx) : 0;
    for (int k = 0; k < calls; ++k) {
      if (step(yy) == 0) return;
      yy = f(xx);
    }
  }
  void run_to_end(scalar_callback f) { run(f, 100000); }
  bool intact() const { return work.intact() && iwork.intact(); }
};

// The drivers split WORK by LIMIT on every call: a continuation is served only with the LIMIT and
// LENW its problem started with. Raised LIMIT with the old LENW is a start that its check refuses;
// lowered LIMIT with arrays sized for it is a new problem of its own, which ends as a clean run.
TEST(QuadratureContinuations, AChangedLimitIsANewProblemCheckedAsOne) {
  for (bool infinite : {false, true}) {
    scalar_callback f = infinite ? f_x_m15 : f_inv_sqrt;
    exact_quad clean(infinite, 10);
    clean.run_to_end(f);

    exact_quad p(infinite, 100);
    p.run(f, 60);
    ASSERT_NE(p.irev, 0);
    exact_quad raised(infinite, 200);
    raised.irev = p.irev;
    raised.xx = p.xx;
    // The workspace of 400 doubles, handed on with LIMIT 200.
    tvtest::guarded<double> work(400);
    tvtest::guarded<int> iwork(200);
    const std::string report = tvtest::capture_stderr([&] {
      if (infinite)
        _qagi_r(0, 1, 0, 1e-10, 200, &raised.result, &raised.abserr, &raised.neval, &raised.last,
                work.data(), 400, iwork.data(), &raised.info, &raised.xx, f(p.xx), &raised.irev);
      else
        _qag_r(0, 1, 0, 1e-10, 1, 200, &raised.result, &raised.abserr, &raised.neval, &raised.last,
               work.data(), 400, iwork.data(), &raised.info, &raised.xx, f(p.xx), &raised.irev);
    });
    EXPECT_EQ(raised.irev, 0) << infinite;
    EXPECT_EQ(raised.info, infinite ? -11 : -12) << infinite;
    EXPECT_EQ(report, tvtest::illegal(infinite ? "qagi_r" : "qag_r", infinite ? 11 : 12));
    EXPECT_EQ(raised.result, 0.0);
    EXPECT_TRUE(work.intact() && iwork.intact()) << infinite;

    exact_quad q(infinite, 100);
    q.run(f, 60);
    exact_quad lowered(infinite, 10);
    lowered.irev = q.irev;
    lowered.xx = q.xx;
    lowered.run_to_end(f);
    EXPECT_TRUE(lowered.intact()) << infinite;
    EXPECT_EQ(lowered.info, clean.info) << infinite;
    EXPECT_EQ(lowered.result, clean.result) << infinite;
    EXPECT_EQ(lowered.last, clean.last) << infinite;
  }
}

// IORD waits in the caller's IWORK between calls; an entry that is not a subinterval number is
// never used as an index: the problem starts afresh and ends as a clean run does.
TEST(QuadratureContinuations, AnOrderEntryOutOfRangeIsNeverUsed) {
  for (bool infinite : {false, true}) {
    scalar_callback f = infinite ? f_x_m15 : f_inv_sqrt;
    exact_quad clean(infinite, 100);
    clean.run_to_end(f);
    ASSERT_GT(clean.last, 6);
    for (int bad : {0, 1000, -3}) {
      exact_quad p(infinite, 100);
      p.run(f, infinite ? 150 : 120);
      ASSERT_NE(p.irev, 0);
      p.iwork[1] = bad;
      p.run_to_end(f);
      EXPECT_TRUE(p.intact()) << infinite << " " << bad;
      EXPECT_EQ(p.info, clean.info) << infinite << " " << bad;
      EXPECT_EQ(p.result, clean.result) << infinite << " " << bad;
      EXPECT_EQ(p.last, clean.last) << infinite << " " << bad;
    }
  }
}

}  // namespace
