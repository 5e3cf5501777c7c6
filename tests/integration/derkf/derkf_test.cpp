// The initial value problem solver through the shared library's C entry points: solutions against
// closed forms and an independent integrator, the three modes with the dense output, every result
// code with the way to continue after it, the argument codes of both forms with their reports, and
// the reverse-communication protocol against the callback form.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bits.h"
#include "capture.h"
#include "guarded.h"
#include "tarvex.h"

namespace {

using tvtest::same_bits;

// ---- Problems ---------------------------------------------------------------------------------

struct request_seen {
  double t;
  std::vector<double> y;
};
std::vector<request_seen> seen;  // every evaluation of the problem in hand

// The problem in hand, for the plain C callback.
std::function<void(double, const double *, double *)> rhs;
void TV_CDECL recorded(int n, double t, const double *y, double *yp) {
  seen.push_back({t, std::vector<double>(y, y + n)});
  rhs(t, y, yp);
}

void vdp_system(double, const double *y, double *yp) {
  yp[0] = y[1];
  yp[1] = (1 - y[0] * y[0]) * y[1] - y[0];
}
void lotka_system(double, const double *y, double *yp) {
  yp[0] = 1.5 * y[0] - y[0] * y[1];
  yp[1] = -3 * y[1] + y[0] * y[1];
}
void pendulum_system(double, const double *y, double *yp) {
  yp[0] = y[1];
  yp[1] = -std::sin(y[0]);
}

struct ode_reference {
  const char *what;
  void (*system)(double, const double *, double *);
  double y0[2];
  int points;
  double tout[5];
  double y[5][2];
};
#include "derkf_reference.inc"

// A problem with its solution in closed form.
struct closed_form {
  const char *what;
  int n;
  std::function<void(double, const double *, double *)> f;
  std::function<void(double, double *)> exact;
  double t0;
  std::vector<double> touts;
  double rtol, atol;
};

const double pi = 3.14159265358979323846;

std::vector<closed_form> closed_forms() {
  return {
      {"growth y' = y", 1, [](double, const double *y, double *yp) { yp[0] = y[0]; },
       [](double t, double *y) { y[0] = std::exp(t); }, 0, {0.5, 1, 2, 5}, 1e-9, 0},
      {"decay y' = -2y to tiny values", 1, [](double, const double *y, double *yp) { yp[0] = -2 * y[0]; },
       [](double t, double *y) { y[0] = std::exp(-2 * t); }, 0, {1, 3, 10}, 1e-9, 1e-13},
      {"harmonic oscillator", 2,
       [](double, const double *y, double *yp) {
         yp[0] = y[1];
         yp[1] = -y[0];
       },
       [](double t, double *y) {
         y[0] = std::sin(t);
         y[1] = std::cos(t);
       },
       0, {1, 2 * pi, 20}, 1e-10, 1e-10},
      {"logistic y' = y (1 - y)", 1, [](double, const double *y, double *yp) { yp[0] = y[0] * (1 - y[0]); },
       [](double t, double *y) { y[0] = 1 / (1 + 9 * std::exp(-t)); }, 0, {1, 4, 12}, 1e-9, 1e-12},
      {"y' = y^2 towards its pole at 1", 1, [](double, const double *y, double *yp) { yp[0] = y[0] * y[0]; },
       [](double t, double *y) { y[0] = 1 / (1 - t); }, 0, {0.5, 0.9, 0.99}, 1e-9, 0},
      {"backwards in t: y' = -y from 0 to -4", 1, [](double, const double *y, double *yp) { yp[0] = -y[0]; },
       [](double t, double *y) { y[0] = std::exp(-t); }, 0, {-1, -4}, 1e-9, 0},
      {"far from t = 0: y' = cos t from 1e4", 1, [](double t, const double *, double *yp) { yp[0] = std::cos(t); },
       [](double t, double *y) { y[0] = std::sin(t); }, 1e4, {1e4 + 1, 1e4 + 7}, 1e-10, 1e-10},
  };
}

// One problem solved through _derkf, call after call.
struct run {
  int n;
  double t = 0;
  std::vector<double> y, rtol, atol, work;
  std::vector<int> iwork;
  int itol, mode, info = 0;
  run(int n_, double t0, std::vector<double> y0, std::vector<double> rt, std::vector<double> at, int mode_ = 0)
      : n(n_), t(t0), y(std::move(y0)), rtol(std::move(rt)), atol(std::move(at)),
        work(static_cast<std::size_t>(11 * n_ + 20)), iwork(20), itol(rtol.size() > 1 ? 1 : 0), mode(mode_) {}
  int to(double tout) {
    _derkf(n, recorded, &t, y.data(), tout, rtol.data(), atol.data(), itol, mode, work.data(),
           static_cast<int>(work.size()), iwork.data(), static_cast<int>(iwork.size()), &info);
    return info;
  }
  // 1-based elements of the work arrays.
  double rw(int k) const { return work[k - 1]; }
  int iw(int k) const { return iwork[k - 1]; }
};

// The error report's line for a code: argument positions for negative codes.
std::string report_of(int code, const char *name) {
  if (code < 0)
    return std::string("** On entry to ") + name + ", parameter number " + std::to_string(-code) +
           " had an illegal value\n";
  return "** Error number " + std::to_string(code) + " occurred in " + name + "\n";
}

// ---- Solutions --------------------------------------------------------------------------------

// The global error stays within a small multiple of the tolerance the caller asked for.
TEST(Derkf, SolvesProblemsWithClosedFormsToTheirTolerance) {
  for (const closed_form &p : closed_forms()) {
    rhs = p.f;
    std::vector<double> y0(p.n);
    p.exact(p.t0, y0.data());
    run r(p.n, p.t0, y0, {p.rtol}, {p.atol});
    for (double tout : p.touts) {
      seen.clear();
      ASSERT_EQ(r.to(tout), 1) << p.what << " at " << tout;
      EXPECT_EQ(r.t, tout) << p.what;
      std::vector<double> want(p.n);
      p.exact(tout, want.data());
      for (int k = 0; k < p.n; ++k)
        EXPECT_NEAR(r.y[k], want[k], 50 * (p.rtol * std::fabs(want[k]) + p.atol))
            << p.what << " at " << tout << ", component " << k;
      EXPECT_FALSE(seen.empty());
    }
  }
}

// Nonlinear systems against SciPy's DOP853 at 1e-13 (tools/refgen/derkf_reference.py).
TEST(Derkf, AgreesWithAnIndependentIntegratorOnNonlinearSystems) {
  for (const ode_reference &p : ode_cases) {
    rhs = p.system;
    run r(2, 0, {p.y0[0], p.y0[1]}, {1e-10, 1e-10}, {1e-10, 1e-10});
    for (int i = 0; i < p.points; ++i) {
      ASSERT_EQ(r.to(p.tout[i]), 1) << p.what;
      for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(r.y[k], p.y[i][k], 1e-7 * (1 + std::fabs(p.y[i][k]))) << p.what << " at " << p.tout[i];
    }
  }
}

// Mode 1: one accepted step per call (2) until the step that reaches tout (1).
TEST(Derkf, ModeOneReturnsAfterEachStepUntilTout) {
  rhs = [](double, const double *y, double *yp) { yp[0] = y[0]; };
  run r(1, 0, {1}, {1e-8}, {0}, 1);
  int steps = 0;
  double last_t = 0;
  while (r.to(3) == 2) {
    ++steps;
    EXPECT_GT(r.t, last_t);
    EXPECT_LT(r.t, 3);
    EXPECT_NEAR(r.y[0], std::exp(r.t), 50e-8 * std::exp(r.t));
    last_t = r.t;
    ASSERT_LT(steps, 10000);
  }
  EXPECT_EQ(r.info, 1);
  EXPECT_EQ(r.t, 3);
  EXPECT_GT(steps, 5);
  // The next tout continues the same way.
  EXPECT_EQ(r.to(4), 2);
}

// Mode 2: the dense output inside each step against the closed form, and at the step's ends and
// its 0.6 point the values the step stored.
TEST(Derkf, DenseOutputFollowsTheSolutionInsideEachStep) {
  rhs = [](double, const double *y, double *yp) {
    yp[0] = y[1];
    yp[1] = -y[0];
  };
  const double tol = 1e-9;
  run r(2, 0, {0, 1}, {tol}, {tol}, 2);
  std::vector<double> y_before = r.y;
  int steps = 0;
  double worst = 0;
  do {
    r.to(2 * pi);
    ASSERT_TRUE(r.info == 1 || r.info == 2) << r.info;
    ++steps;
    const double t0 = r.rw(20), t1 = r.rw(16);
    EXPECT_EQ(t1, r.t);
    std::vector<double> yi(2);
    _derkf_int(2, t0, yi.data(), r.work.data());
    EXPECT_TRUE(same_bits(yi[0], y_before[0]) && same_bits(yi[1], y_before[1]))
        << "start of step " << steps;
    _derkf_int(2, t1, yi.data(), r.work.data());
    EXPECT_TRUE(same_bits(yi[0], r.y[0]) && same_bits(yi[1], r.y[1])) << "end of step " << steps;
    _derkf_int(2, t0 + 0.6 * (t1 - t0), yi.data(), r.work.data());
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(yi[k], r.work[20 + 2 + k], 1e-15) << "0.6 of step " << steps;
    for (int j = 1; j < 10; ++j) {
      const double tj = t0 + (t1 - t0) * j / 10;
      _derkf_int(2, tj, yi.data(), r.work.data());
      worst = std::fmax(worst, std::fabs(yi[0] - std::sin(tj)));
      worst = std::fmax(worst, std::fabs(yi[1] - std::cos(tj)));
    }
    y_before = r.y;
  } while (r.info == 2);
  EXPECT_GT(steps, 10);
  EXPECT_LT(worst, 50 * tol);
}

// ---- Result codes ---------------------------------------------------------------------------------

TEST(Derkf, ToutEqualToTAtTheStartAsksOnceAndReturnsOne) {
  rhs = [](double, const double *y, double *yp) { yp[0] = -y[0]; };
  run r(1, 2, {3}, {1e-6}, {1e-6});
  seen.clear();
  EXPECT_EQ(r.to(2), 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].t, 2);
  EXPECT_EQ(r.t, 2);
  EXPECT_EQ(r.y[0], 3);
}

// A tout within 26 epsilon |t|: y is extrapolated along y', t stays, and f is asked once at tout.
TEST(Derkf, AVeryCloseToutIsReachedByExtrapolation) {
  rhs = [](double, const double *y, double *yp) { yp[0] = -y[0]; };
  run r(1, 0, {1}, {1e-9}, {0});
  ASSERT_EQ(r.to(1), 1);
  const double y1 = r.y[0];
  const double yp1 = r.rw(21);
  const double tout = 1 + 2e-15;
  seen.clear();
  EXPECT_EQ(r.to(tout), 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].t, tout);
  EXPECT_TRUE(same_bits(r.y[0], y1 + (tout - 1) * yp1));
  EXPECT_EQ(r.t, 1);
}

// Five calls in a row that do not advance t are served; the sixth is refused with 16.
TEST(Derkf, TheSixthCallThatDoesNotAdvanceTIsRefused) {
  tvtest::scoped_language english("en");
  rhs = [](double, const double *y, double *yp) { yp[0] = -y[0]; };
  run r(1, 0, {1}, {1e-9}, {0});
  ASSERT_EQ(r.to(1), 1);
  for (int call = 1; call <= 5; ++call) {
    seen.clear();
    EXPECT_EQ(tvtest::capture_stderr([&] { r.to(1 + 1e-15); }), "") << call;
    EXPECT_EQ(r.info, 1) << call;
    EXPECT_EQ(seen.size(), 1u) << call;
  }
  seen.clear();
  EXPECT_EQ(tvtest::capture_stderr([&] { r.to(1 + 1e-15); }), "** Error number 16 occurred in derkf\n");
  EXPECT_EQ(r.info, 16);
  EXPECT_TRUE(seen.empty());
  // 16 does not continue; a new start does.
  EXPECT_EQ(tvtest::capture_stderr([&] { r.to(2); }), report_of(-14, "derkf"));
  r.info = 0;
  EXPECT_EQ(r.to(2), 1);
}

// Zero tolerances at the start: rtol becomes 2 epsilon + 1e-12 before any evaluation (12); the
// caller continues with 12.
TEST(Derkf, ZeroTolerancesAreRaisedBeforeTheFirstEvaluation) {
  tvtest::scoped_language english("en");
  rhs = [](double, const double *y, double *yp) { yp[0] = y[0]; };
  run r(1, 0, {1}, {0}, {0});
  seen.clear();
  EXPECT_EQ(tvtest::capture_stderr([&] { r.to(1); }), "** Error number 12 occurred in derkf\n");
  EXPECT_EQ(r.info, 12);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(r.rtol[0], 2 * 2.220446049250313e-16 + 1e-12);
  EXPECT_EQ(r.atol[0], 0);
  EXPECT_EQ(r.iw(1), -1);
  EXPECT_EQ(r.t, 0);
  EXPECT_EQ(r.to(1), 1);
  EXPECT_NEAR(r.y[0], std::exp(1.0), 1e-9);
}

// Tolerances below what the arithmetic can meet: scaled up in place (12), and the problem goes on.
TEST(Derkf, TolerancesTooSmallAreEnlargedInPlace) {
  rhs = [](double, const double *y, double *yp) { yp[0] = y[0]; };
  run r(2, 0, {1, 1}, {1e-20, 1e-9}, {0, 0});
  rhs = [](double, const double *y, double *yp) {
    yp[0] = y[0];
    yp[1] = y[1];
  };
  tvtest::capture_stderr([&] { r.to(1); });
  EXPECT_EQ(r.info, 12);
  EXPECT_GT(r.rtol[0], 2.2e-16);
  EXPECT_GT(r.rtol[1], 1e-9);
  const double tolfac = r.rw(12);
  EXPECT_GT(tolfac, 1);
  EXPECT_EQ(r.rtol[1], tolfac * 1e-9);
  EXPECT_EQ(r.t, 0);
  EXPECT_EQ(r.to(1), 1);
  EXPECT_NEAR(r.y[0], std::exp(1.0), 1e-6);
}

// A component with atol 0 that is exactly 0: no relative error test is possible (13); raising its
// atol lets the problem go on.
TEST(Derkf, APureRelativeTestOnAVanishingComponentStops) {
  tvtest::scoped_language english("en");
  rhs = [](double, const double *, double *yp) { yp[0] = 0; };
  run r(1, 0, {0}, {1e-6}, {0});
  EXPECT_EQ(tvtest::capture_stderr([&] { r.to(1); }), "** Error number 13 occurred in derkf\n");
  EXPECT_EQ(r.info, 13);
  r.atol[0] = 1e-8;
  EXPECT_EQ(r.to(1), 1);
  EXPECT_EQ(r.y[0], 0);
}

// 10000 steps in one call: 11 for a problem that is simply hard, 14 for a stiff one; either way
// the step counter is back to 0, the stiffness record is cleared for 14, and the caller can go on.
TEST(Derkf, TenThousandStepsEndTheCallWithElevenOrFourteen) {
  tvtest::scoped_language english("en");
  const struct {
    const char *what;
    std::function<void(double, const double *, double *)> f;
    double y0;
    int code;
  } rows[] = {
      {"fast oscillation: not stiff", [](double t, const double *, double *yp) { yp[0] = 1000 * std::cos(1000 * t); }, 0, 11},
      {"y' = -1e6 (y - cos t): stiff", [](double t, const double *y, double *yp) { yp[0] = -1e6 * (y[0] - std::cos(t)); }, 0, 14},
  };
  for (const auto &row : rows) {
    rhs = row.f;
    run r(1, 0, {row.y0}, {1e-9}, {1e-9});
    seen.clear();
    const std::string report = tvtest::capture_stderr([&] { r.to(100); });
    EXPECT_EQ(r.info, row.code) << row.what;
    EXPECT_EQ(report, "** Error number " + std::to_string(row.code) + " occurred in derkf\n") << row.what;
    EXPECT_EQ(r.iw(12), 0) << row.what;
    EXPECT_GT(seen.size(), 50000u) << row.what;
    EXPECT_LT(seen.size(), 70000u) << row.what;
    const double t_first = r.t;
    EXPECT_GT(t_first, 0) << row.what;
    if (row.code == 14) {
      EXPECT_EQ(r.iw(15), 1) << "stiff flag cleared";
      EXPECT_EQ(r.iw(16), 1) << "non-stiff flag cleared";
      EXPECT_EQ(r.iw(17), 0);
      EXPECT_EQ(r.iw(18), 0);
    }
    tvtest::capture_stderr([&] { r.to(100); });
    EXPECT_EQ(r.info, row.code) << row.what << ": the next 10000 steps";
    EXPECT_GT(r.t, t_first) << row.what;
  }
}

// Output points so close that they cut the step more than 100 times: 15, and the caller may go on.
TEST(Derkf, OutputPointsTooDenseGiveFifteen) {
  rhs = [](double, const double *, double *yp) { yp[0] = 1; };
  run r(1, 0, {0}, {1e-6}, {1e-6});
  double tout = 0;
  int calls = 0;
  do {
    tout += 1e-3;
    tvtest::capture_stderr([&] { r.to(tout); });
    ++calls;
  } while (r.info == 1 && calls < 1000);
  EXPECT_EQ(r.info, 15);
  EXPECT_GT(calls, 100);
  EXPECT_LT(calls, 110);
  EXPECT_EQ(r.iw(13), 0);
  EXPECT_EQ(r.to(tout), 1);
  EXPECT_NEAR(r.y[0], tout, 1e-12);
}

// The step limit counts the steps of one call: many calls that take a few hundred steps each do
// not add up to 11.
TEST(Derkf, TheStepLimitCountsTheStepsOfOneCall) {
  rhs = [](double, const double *y, double *yp) {
    yp[0] = y[1];
    yp[1] = -y[0];
  };
  run r(2, 0, {0, 1}, {1e-12}, {1e-12});
  seen.clear();
  for (int k = 1; k <= 100; ++k) ASSERT_EQ(r.to(10.0 * k), 1) << k;
  EXPECT_GT(seen.size(), 6u * 15000u);  // well beyond 10000 steps in all
  EXPECT_NEAR(r.y[0], std::sin(1000.0), 1e-7);
}

// ---- Argument codes and reports -------------------------------------------------------------------

// What a row does before its call: start a problem and reach t = 1 first, or not.
enum class setup { none, advanced };

struct argument_row {
  const char *what;
  setup before;
  int n;
  double t, tout;   // t is put in place after the setup
  double rtol0, rtol1, atol0, atol1;
  int itol, mode, lwork_less, liwork;  // lwork = 9n + 20 (11n + 20 in mode 2) less lwork_less
  int info;
  int derkf_code, derkf_r_code;
};

const argument_row argument_rows[] = {
    {"n = 0", setup::none, 0, 0, 1, 1e-6, 1e-6, 1e-6, 1e-6, 0, 0, 0, 20, 0, -1, -1},
    {"t = tout on a continuation", setup::advanced, 1, 1, 1, 1e-6, 1e-6, 1e-6, 1e-6, 0, 0, 0, 20, 1, -3, -2},
    {"t changed since the last call", setup::advanced, 1, 1.5, 3, 1e-6, 1e-6, 1e-6, 1e-6, 0, 0, 0, 20, 1, -3, -2},
    {"tout behind t", setup::advanced, 1, 1, 0.5, 1e-6, 1e-6, 1e-6, 1e-6, 0, 0, 0, 20, 1, -5, -4},
    {"tout behind a changed t: the direction wins", setup::advanced, 1, 1.5, 0.5, 1e-6, 1e-6, 1e-6, 1e-6, 0, 0, 0, 20, 1, -5, -4},
    {"negative rtol", setup::none, 1, 0, 1, -1e-6, 1e-6, 1e-6, 1e-6, 0, 0, 0, 20, 0, -6, -5},
    {"negative atol", setup::none, 1, 0, 1, 1e-6, 1e-6, -1e-6, 1e-6, 0, 0, 0, 20, 0, -7, -6},
    {"negative second rtol of vector tolerances", setup::none, 2, 0, 1, 1e-6, -1e-6, 1e-6, 1e-6, 1, 0, 0, 20, 0, -6, -5},
    {"lwork one short", setup::none, 1, 0, 1, 1e-6, 1e-6, 1e-6, 1e-6, 0, 0, 1, 20, 0, -11, -10},
    {"lwork one short in mode 2", setup::none, 1, 0, 1, 1e-6, 1e-6, 1e-6, 1e-6, 0, 2, 1, 20, 0, -11, -10},
    {"liwork 19", setup::none, 1, 0, 1, 1e-6, 1e-6, 1e-6, 1e-6, 0, 0, 0, 19, 0, -13, -12},
    {"liwork 3", setup::none, 1, 0, 1, 1e-6, 1e-6, 1e-6, 1e-6, 0, 0, 0, 3, 0, -13, -12},
    {"info 3", setup::none, 1, 0, 1, 1e-6, 1e-6, 1e-6, 1e-6, 0, 0, 0, 20, 3, -14, -13},
    {"info -1", setup::advanced, 1, 1, 2, 1e-6, 1e-6, 1e-6, 1e-6, 0, 0, 0, 20, -1, -14, -13},
    {"info 16", setup::advanced, 1, 1, 2, 1e-6, 1e-6, 1e-6, 1e-6, 0, 0, 0, 20, 16, -14, -13},
    {"info 1 after a warning left iwork interrupted", setup::advanced, 1, 1, 2, 1e-6, 1e-6, 1e-6, 1e-6, 0, 0, 0, 20, -12, -12, -11},
};

// Sets up a row's problem in exactly sized arrays (a read or write beyond them shows under the
// address sanitizer) and returns them ready for the call under test.
struct argument_case {
  std::vector<double> y, rtol, atol, work;
  std::vector<int> iwork;
  double t;
  int info, lwork;
  explicit argument_case(const argument_row &row) {
    const int n = row.n > 0 ? row.n : 1;
    y.assign(n, 1.0);
    rtol = {row.rtol0, row.rtol1};
    atol = {row.atol0, row.atol1};
    const int full = (row.mode == 2 ? 11 : 9) * n + 20;
    lwork = full - row.lwork_less;
    work.assign(lwork > 0 ? lwork : 1, 0.0);
    iwork.assign(row.liwork, 0);
    t = 0;
    info = 0;
    if (row.before == setup::advanced) {
      rhs = [](double, const double *y, double *yp) { yp[0] = -y[0]; };
      _derkf(1, recorded, &t, y.data(), 1, rtol.data(), atol.data(), 0, row.mode, work.data(), lwork,
             iwork.data(), row.liwork, &info);
      EXPECT_EQ(info, 1) << row.what;
      if (row.info == -12) {
        // A warning (12) leaves INFO(1) at -1; continuing with 1 instead of 12 upsets it.
        iwork[0] = -1;
        info = 1;
      }
    }
    t = row.t;
    if (row.info != -12) info = row.info;
  }
};

TEST(Derkf, ArgumentCodesAreNumberedByEachFormsListAndReported) {
  tvtest::scoped_language english("en");
  for (const argument_row &row : argument_rows) {
    rhs = [](double, const double *y, double *yp) { yp[0] = -y[0]; };
    argument_case c(row);
    seen.clear();
    const std::string report = tvtest::capture_stderr([&] {
      _derkf(row.n, recorded, &c.t, c.y.data(), row.tout, c.rtol.data(), c.atol.data(), row.itol, row.mode,
             c.work.data(), c.lwork, c.iwork.data(), row.liwork, &c.info);
    });
    EXPECT_EQ(c.info, row.derkf_code) << row.what;
    EXPECT_EQ(report, report_of(row.derkf_code, "derkf")) << row.what;
    EXPECT_TRUE(seen.empty()) << row.what << ": nothing evaluated";
    EXPECT_EQ(c.t, row.t) << row.what;
  }
  for (const argument_row &row : argument_rows) {
    argument_case c(row);
    double tt = -7;
    std::vector<double> yy(c.y.size(), -7), yp(c.y.size(), 0);
    int irev = 0;
    const std::string report = tvtest::capture_stderr([&] {
      _derkf_r(row.n, &c.t, c.y.data(), row.tout, c.rtol.data(), c.atol.data(), row.itol, row.mode,
               c.work.data(), c.lwork - 2 * (row.n > 0 ? row.n : 1), c.iwork.data(), row.liwork, &c.info, &tt,
               yy.data(), yp.data(), &irev);
    });
    EXPECT_EQ(c.info, row.derkf_r_code) << row.what;
    EXPECT_EQ(irev, 0) << row.what;
    EXPECT_EQ(tt, -7) << row.what;
    EXPECT_EQ(report, report_of(row.derkf_r_code, "derkf_r")) << row.what;
  }
}

// Scalar tolerances read only the first element of each array.
TEST(Derkf, ScalarTolerancesReadOnlyTheFirstElements) {
  rhs = [](double, const double *y, double *yp) {
    yp[0] = y[1];
    yp[1] = -y[0];
  };
  run r(2, 0, {0, 1}, {1e-9, -1}, {1e-9, -1});
  r.itol = 0;
  EXPECT_EQ(r.to(1), 1);
  EXPECT_NEAR(r.y[0], std::sin(1.0), 1e-7);
}

// The mode of the start holds for the whole problem: a continuation that names mode 2 in a work
// array sized for mode 0 stays within it and goes on as before.
TEST(Derkf, AContinuationThatNamesAnotherModeKeepsTheModeOfTheStart) {
  rhs = [](double, const double *y, double *yp) { yp[0] = -y[0]; };
  const int n = 1;
  std::vector<double> y{1}, work(9 * n + 20), rtol{1e-9}, atol{0};
  std::vector<int> iwork(20);
  double t = 0;
  int info = 0;
  _derkf(n, recorded, &t, y.data(), 1, rtol.data(), atol.data(), 0, 0, work.data(), 9 * n + 20,
         iwork.data(), 20, &info);
  ASSERT_EQ(info, 1);
  _derkf(n, recorded, &t, y.data(), 2, rtol.data(), atol.data(), 0, 2, work.data(), 9 * n + 20,
         iwork.data(), 20, &info);
  EXPECT_EQ(info, 1);
  EXPECT_EQ(t, 2);
  EXPECT_NEAR(y[0], std::exp(-2.0), 1e-8);
}

// Codes 1 and 2 are the ordinary ends of a call and are not reported.
TEST(Derkf, OrdinaryEndsAreNotReported) {
  rhs = [](double, const double *y, double *yp) { yp[0] = y[0]; };
  run r(1, 0, {1}, {1e-8}, {0}, 1);
  EXPECT_EQ(tvtest::capture_stderr([&] { r.to(1); }), "");
  EXPECT_EQ(r.info, 2);
  run whole(1, 0, {1}, {1e-8}, {0}, 0);
  EXPECT_EQ(tvtest::capture_stderr([&] { whole.to(1); }), "");
  EXPECT_EQ(whole.info, 1);
}

// ---- Reverse communication ------------------------------------------------------------------------

// Runs one _derkf_r call to its end, answering each request with rhs; returns the requests.
std::vector<request_seen> run_reverse(int n, double *t, std::vector<double> &y, double tout,
                                      std::vector<double> &rtol, std::vector<double> &atol, int itol, int mode,
                                      std::vector<double> &work, std::vector<int> &iwork, int *info) {
  std::vector<request_seen> asked;
  std::vector<double> yy(n), yp(n);
  double tt = 0;
  int irev = 0;
  do {
    _derkf_r(n, t, y.data(), tout, rtol.data(), atol.data(), itol, mode, work.data(),
             static_cast<int>(work.size()), iwork.data(), 20, info, &tt, yy.data(), yp.data(), &irev);
    EXPECT_TRUE(irev >= 0 && irev <= 11) << irev;
    if (irev != 0) {
      asked.push_back({tt, yy});
      rhs(tt, yy.data(), yp.data());
    }
  } while (irev != 0 && asked.size() < 200000);
  return asked;
}

// The reverse-communication form asks for the same points as the callback form and ends alike, in
// every mode and across calls.
TEST(DerkfR, AsksForTheCallbackFormsPointsAndEndsAlike) {
  rhs = vdp_system;
  for (int mode : {0, 1, 2}) {
    run r(2, 0, {2, 0}, {1e-8, 1e-7}, {1e-9, 1e-9}, mode);
    double t = 0;
    std::vector<double> y{2, 0}, rtol{1e-8, 1e-7}, atol{1e-9, 1e-9}, work(9 * 2 + 20 + (mode == 2 ? 4 : 0));
    std::vector<int> iwork(20);
    int info = 0;
    for (double tout : {1.0, 2.5, 4.0}) {
      for (int call = 0; call < 4; ++call) {
        seen.clear();
        r.to(tout);
        const std::vector<request_seen> asked =
            run_reverse(2, &t, y, tout, rtol, atol, 1, mode, work, iwork, &info);
        ASSERT_EQ(asked.size(), seen.size()) << "mode " << mode << " tout " << tout;
        for (std::size_t i = 0; i < asked.size(); ++i) {
          EXPECT_TRUE(same_bits(asked[i].t, seen[i].t));
          EXPECT_TRUE(same_bits(asked[i].y[0], seen[i].y[0]) &&
                      same_bits(asked[i].y[1], seen[i].y[1]));
        }
        EXPECT_EQ(info, r.info);
        EXPECT_TRUE(same_bits(t, r.t));
        EXPECT_TRUE(same_bits(y[0], r.y[0]) && same_bits(y[1], r.y[1]));
        if (mode == 2) {
          std::vector<double> a(2), b(2);
          _derkf_int(2, t - 1e-3, a.data(), work.data());
          _derkf_int(2, r.t - 1e-3, b.data(), r.work.data());
          EXPECT_TRUE(same_bits(a[0], b[0]) && same_bits(a[1], b[1]));
        }
        if (info == 1) break;
      }
    }
  }
}

// A state word other than the request handed out last begins a new call: 0 in the middle of a call,
// or a request number that is not the outstanding one.
TEST(DerkfR, AStateWordThatIsNotTheOutstandingRequestBeginsANewCall) {
  rhs = [](double, const double *y, double *yp) { yp[0] = -y[0]; };
  for (int restart_with : {0, 7, 12, -3}) {
    double t = 0, tt = 0;
    std::vector<double> y{1}, rtol{1e-9}, atol{0}, work(27), yy(1), yp(1);
    std::vector<int> iwork(20);
    int info = 0, irev = 0;
    _derkf_r(1, &t, y.data(), 1, rtol.data(), atol.data(), 0, 0, work.data(), 27, iwork.data(), 20, &info,
             &tt, yy.data(), yp.data(), &irev);
    ASSERT_EQ(irev, 1);
    EXPECT_EQ(tt, 0);
    // Abandon the request and begin again with info 0.
    irev = restart_with;
    info = 0;
    _derkf_r(1, &t, y.data(), 1, rtol.data(), atol.data(), 0, 0, work.data(), 27, iwork.data(), 20, &info,
             &tt, yy.data(), yp.data(), &irev);
    EXPECT_EQ(irev, 1) << restart_with;
    EXPECT_EQ(tt, 0) << restart_with << ": the initial derivative again";
    const std::vector<request_seen> asked = run_reverse(1, &t, y, 1, rtol, atol, 0, 0, work, iwork, &info);
    EXPECT_EQ(info, 1);
    EXPECT_NEAR(y[0], std::exp(-1.0), 1e-8);
  }
}

// The callback form run from inside a reverse-communication call takes over the solver's statics:
// the abandoned request then begins a new call.
TEST(DerkfR, ACallbackProblemInBetweenTakesOverTheSolver) {
  rhs = [](double, const double *y, double *yp) { yp[0] = -y[0]; };
  double t = 0, tt = 0;
  std::vector<double> y{1}, rtol{1e-9}, atol{0}, work(27), yy(1), yp(1);
  std::vector<int> iwork(20);
  int info = 0, irev = 0;
  _derkf_r(1, &t, y.data(), 1, rtol.data(), atol.data(), 0, 0, work.data(), 27, iwork.data(), 20, &info, &tt,
           yy.data(), yp.data(), &irev);
  ASSERT_EQ(irev, 1);
  run other(1, 0, {1}, {1e-9}, {0});
  ASSERT_EQ(other.to(1), 1);
  // irev 1 is no longer outstanding: the call begins anew with info 0, as a start.
  yp[0] = -1;
  _derkf_r(1, &t, y.data(), 1, rtol.data(), atol.data(), 0, 0, work.data(), 27, iwork.data(), 20, &info, &tt,
           yy.data(), yp.data(), &irev);
  EXPECT_EQ(irev, 1);
  EXPECT_EQ(tt, 0);
}

// A `_r` problem in arrays sized exactly for its n (mode 0, scalar tolerances), with guards.
struct exact_derkf {
  int n;
  double t = 0, tt = 0;
  tvtest::guarded<double> y, work, yy, yp;
  tvtest::guarded<int> iwork;
  std::vector<double> rtol{1e-9}, atol{1e-12};
  int info = 0, irev = 0;
  explicit exact_derkf(int n_) : n(n_), y(n_, 1.0), work(7 * n_ + 20), yy(n_), yp(n_), iwork(20) {}
  int step() {
    _derkf_r(n, &t, y.data(), 1.0, rtol.data(), atol.data(), 0, 0, work.data(),
             static_cast<int>(work.size()), iwork.data(), 20, &info, &tt, yy.data(), yp.data(),
             &irev);
    if (irev != 0) rhs(tt, yy.data(), yp.data());
    return irev;
  }
  bool intact() const {
    return y.intact() && work.intact() && yy.intact() && yp.intact() && iwork.intact();
  }
};

// A request is continued only with the layout its call began with. A call that hands back the
// request with a smaller n (its arrays sized for that n) begins a new call of its own, checked as
// a start, and solves its own problem within its arrays.
TEST(DerkfR, AContinuationWithAnotherSizeBeginsACallOfItsOwn) {
  for (int stop_at : {1, 4, 7, 9}) {  // the initial derivative, the starting step, the stages
    exact_derkf big(4);
    rhs = [](double, const double *y, double *yp) {
      for (int k = 0; k < 4; ++k) yp[k] = -y[k];
    };
    int calls = 0;
    while (big.step() != stop_at && ++calls < 1000) {
    }
    ASSERT_EQ(big.irev, stop_at);
    rhs = [](double, const double *y, double *yp) {
      for (int k = 0; k < 2; ++k) yp[k] = -y[k];
    };
    exact_derkf small(2);
    small.irev = big.irev;
    EXPECT_EQ(small.step(), 1) << stop_at << ": the initial derivative of the new call";
    EXPECT_EQ(small.tt, 0.0);
    for (calls = 0; small.irev != 0 && calls < 100000; ++calls) small.step();
    EXPECT_TRUE(small.intact()) << stop_at;
    EXPECT_EQ(small.info, 1) << stop_at;
    EXPECT_EQ(small.t, 1.0);
    EXPECT_NEAR(small.y[1], std::exp(-1.0), 1e-8) << stop_at;
  }
}

// INFO(2) keeps the kind of tolerances a problem started with; a continuation whose itol names the
// other kind hands over rtol and atol of another length and is refused (itol's position), before
// either array is read. The refusal leaves the problem as it was: the start's kind goes on.
TEST(Derkf, AContinuationWithAnotherKindOfTolerancesIsRefused) {
  rhs = [](double, const double *y, double *yp) {
    yp[0] = y[1];
    yp[1] = -y[0];
    yp[2] = -y[2];
  };
  for (bool reverse : {false, true}) {
    const int n = 3;
    double t = 0, tt = 0;
    std::vector<double> y{0, 1, 1}, rtol{1e-9, 1e-9, 1e-9}, atol{1e-12, 1e-12, 1e-12};
    std::vector<double> work(11 * n + 20), yy(n), yp(n);
    std::vector<int> iwork(20);
    int info = 0, irev = 0;
    auto call = [&](double *rt, double *at, int itol, double tout = 1) {
      return tvtest::capture_stderr([&] {
        if (!reverse) {
          _derkf(n, recorded, &t, y.data(), tout, rt, at, itol, 0, work.data(),
                 static_cast<int>(work.size()), iwork.data(), 20, &info);
          return;
        }
        do {
          _derkf_r(n, &t, y.data(), tout, rt, at, itol, 0, work.data(), 9 * n + 20, iwork.data(),
                   20, &info, &tt, yy.data(), yp.data(), &irev);
          if (irev != 0) rhs(tt, yy.data(), yp.data());
        } while (irev != 0);
      });
    };
    call(rtol.data(), atol.data(), 1);
    ASSERT_EQ(info, 1);
    tvtest::guarded<double> one_rtol(1, 1e-9), one_atol(1, 1e-12);
    info = 1;
    const std::string report = call(one_rtol.data(), one_atol.data(), 0);
    const int code = reverse ? -7 : -8;
    EXPECT_EQ(info, code) << reverse;
    EXPECT_EQ(irev, 0);
    EXPECT_EQ(report, report_of(code, reverse ? "derkf_r" : "derkf"));
    EXPECT_TRUE(one_rtol.intact() && one_atol.intact());
    EXPECT_EQ(one_rtol[0], 1e-9);
    // y = (sin t, cos t, e^-t).
    info = 1;
    EXPECT_EQ(call(rtol.data(), atol.data(), 1, 2), "") << reverse;
    EXPECT_EQ(info, 1) << reverse;
    EXPECT_EQ(t, 2) << reverse;
    EXPECT_NEAR(y[0], std::sin(2.0), 1e-7) << reverse;
    EXPECT_NEAR(y[1], std::cos(2.0), 1e-7) << reverse;
    EXPECT_NEAR(y[2], std::exp(-2.0), 1e-7) << reverse;
  }
}


// ---- Words kept in iwork ----------------------------------------------------------------------------

// The counters and flags of a problem lie in the caller's iwork (1-based: 11 INIT, 12 steps of the
// call, 13 output-point count, 14 invalid-input flag, 15 and 16 the stiffness flags, 17 and 18 the
// stiffness test's counts, 20 calls in a row that did not move t). Each row writes one of them
// with a value that no run leaves there. Counted on as it stands, each would overflow or lift a
// limit (the sanitizer build stops at a signed overflow); instead the call that would read it is
// refused with iwork's position, or, where that call does not read it as it stands, goes on: a
// call begins its own step count, and within a call the flags and the repeat count are only
// written.
struct upset_word {
  const char *what;
  int element, value;
  bool refused_between_calls;  // written before a continuation with info 1
  bool refused_within_a_call;  // written while a request of the call is outstanding
};
const upset_word upset_words[] = {
    {"INIT 3", 11, 3, true, true},
    {"INIT INT_MIN", 11, INT_MIN, true, true},
    {"step count INT_MAX: each call counts afresh", 12, INT_MAX, false, true},
    {"step count -1", 12, -1, false, true},
    {"step count 10002", 12, 10002, false, true},
    {"output-point count 101", 13, 101, true, true},
    {"output-point count INT_MAX", 13, INT_MAX, true, true},
    {"output-point count INT_MIN", 13, INT_MIN, true, true},
    {"invalid-input flag 2", 14, 2, true, true},
    {"stiffness flag 2: read only as a call begins", 15, 2, true, false},
    {"non-stiffness flag INT_MAX", 16, INT_MAX, true, false},
    {"stiffness window position 50", 17, 50, true, true},
    {"stiffness window position INT_MAX", 17, INT_MAX, true, true},
    {"stiffness window position -1", 17, -1, true, true},
    {"stiff step count 26", 18, 26, true, true},
    {"stiff step count INT_MAX", 18, INT_MAX, true, true},
    {"stiff step count INT_MIN", 18, INT_MIN, true, true},
    {"repeat count -1: read only as a call begins", 20, -1, true, false},
    {"repeat count INT_MAX: the count stops there, then t moves", 20, INT_MAX, false, false},
};

// A problem y' = -y from 0, taken to t = 1 by the form under test, in arrays sized exactly.
struct decay_problem {
  bool reverse;
  int mode;
  double t = 0, tt = 0;
  tvtest::guarded<double> y, work, yy, yp;
  tvtest::guarded<int> iwork;
  std::vector<double> rtol{1e-9}, atol{1e-12};
  int info = 0, irev = 0, evaluations = 0;
  std::function<void()> during;  // run at each evaluation
  decay_problem(bool reverse_, int mode_)
      : reverse(reverse_), mode(mode_), y(1, 1.0),
        work(static_cast<std::size_t>((mode_ == 2 ? 9 : 7) + (reverse_ ? 0 : 2) + 20)), yy(1), yp(1),
        iwork(20) {}
  static void TV_CDECL f(int, double, const double *y, double *yp) {
    yp[0] = -y[0];
    if (current->during) current->during();
    ++current->evaluations;
  }
  static decay_problem *current;
  // Calls (each with all of its requests, for the reverse form) until tout is reached or a call
  // ends otherwise, continuing with the code returned; returns what was reported.
  std::string to(double tout) {
    std::string reports;
    do reports += call(tout);
    while (info == 2);
    return reports;
  }
  std::string call(double tout) {
    current = this;
    return tvtest::capture_stderr([&] {
      if (!reverse) {
        _derkf(1, f, &t, y.data(), tout, rtol.data(), atol.data(), 0, mode, work.data(),
               static_cast<int>(work.size()), iwork.data(), 20, &info);
        return;
      }
      irev = 0;
      for (int requests = 0; requests < 100000; ++requests) {
        _derkf_r(1, &t, y.data(), tout, rtol.data(), atol.data(), 0, mode, work.data(),
                 static_cast<int>(work.size()), iwork.data(), 20, &info, &tt, yy.data(),
                 yp.data(), &irev);
        if (irev == 0) return;
        f(1, tt, yy.data(), yp.data());
      }
    });
  }
  bool intact() const {
    return y.intact() && work.intact() && yy.intact() && yp.intact() && iwork.intact();
  }
};
decay_problem *decay_problem::current = nullptr;

TEST(Derkf, AnUpsetWordInIworkRefusesTheCallThatWouldReadIt) {
  tvtest::scoped_language english("en");
  for (bool reverse : {false, true}) {
    const char *name = reverse ? "derkf_r" : "derkf";
    const int iwork_code = reverse ? -11 : -12;
    for (int mode : {0, 2}) {
      for (const upset_word &row : upset_words) {
        for (bool within : {false, true}) {
          const std::string what = std::string(row.what) + (within ? ", within a call" : ", between calls") +
                                   (reverse ? ", _derkf_r" : ", _derkf") + " mode " + std::to_string(mode);
          decay_problem p(reverse, mode);
          ASSERT_EQ(p.to(1), "") << what;
          ASSERT_EQ(p.info, 1) << what;
          const double y1 = p.y[0];
          p.evaluations = 0;
          if (within) {
            // At the continuation's first evaluation (the first stage of its first step, t not
            // yet moved), from the callback or between two requests.
            p.during = [&p, &row] {
              if (p.evaluations == 0) p.iwork[row.element - 1] = row.value;
            };
          } else {
            p.iwork[row.element - 1] = row.value;
          }
          const std::string report = p.to(2);
          const bool refused = within ? row.refused_within_a_call : row.refused_between_calls;
          EXPECT_TRUE(p.intact()) << what;
          if (refused) {
            EXPECT_EQ(p.info, iwork_code) << what;
            EXPECT_EQ(report, report_of(iwork_code, name)) << what;
            EXPECT_EQ(p.t, 1) << what;
            EXPECT_EQ(p.y[0], y1) << what;
            // Nothing beyond the step in hand (the callback form makes its five stages at once).
            EXPECT_LE(p.evaluations, within ? 5 : 0) << what;
          } else {
            EXPECT_EQ(p.info, 1) << what;
            EXPECT_EQ(report, "") << what;
            EXPECT_EQ(p.t, 2) << what;
            EXPECT_NEAR(p.y[0], std::exp(-2.0), 1e-8) << what;
          }
        }
      }
    }
  }
}

}  // namespace
