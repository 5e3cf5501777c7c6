// The driver and the step routines of the initial value problem solver, called directly with the
// error hooks recorded: the driver's hook calls, its checks of short arrays (which must not read or
// write past them), the repeated refusal of invalid input, one Fehlberg step and the starting step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integration/derkf/derkf.h"
#include "recording_hooks.h"

namespace {

// y' = -y answered for every request of one DDERKF_R call; returns the number of requests.
int drive(int n, double *t, std::vector<double> &y, double tout, int *info, std::vector<double> &rtol,
          std::vector<double> &atol, std::vector<double> &rwork, int lrw, std::vector<int> &iwork, int liw,
          int *idid) {
  std::vector<double> yy(n > 0 ? n : 1), yp(n > 0 ? n : 1);
  double tt = 0;
  int irev = 0, requests = 0;
  do {
    tv::DDERKF_R(&n, t, y.data(), &tout, info, rtol.data(), atol.data(), rwork.data(), &lrw, iwork.data(),
                 &liw, idid, &tt, yy.data(), yp.data(), &irev);
    if (irev != 0) {
      ++requests;
      for (int k = 0; k < n; ++k) yp[k] = -yy[k];
    }
  } while (irev != 0 && requests < 100000);
  return requests;
}

// Each refusal calls the hook once with "DDERKF_R" (8 characters) and the position in the driver's
// list; arrays are exactly as long as the row says, so a read or write beyond them would show under
// the address sanitizer.
TEST(DderkfR, RefusesWithItsHookAndNeverReachesPastShortArrays) {
  const struct {
    const char *what;
    int n, lrw, liw, idid;
    int info2, info3;
    double rtol, atol;
    int code;
  } rows[] = {
      {"n = 0", 0, 27, 20, 0, 0, 0, 1e-6, 1e-6, -1},
      {"RWORK one short", 1, 26, 20, 0, 0, 0, 1e-6, 1e-6, -9},
      {"RWORK one short for dense output", 1, 28, 20, 0, 0, 2, 1e-6, 1e-6, -9},
      {"RWORK of 3", 1, 3, 20, 0, 0, 0, 1e-6, 1e-6, -9},
      {"IWORK of 19", 1, 27, 19, 0, 0, 0, 1e-6, 1e-6, -11},
      {"IWORK of 2, RWORK of 3", 1, 3, 2, 0, 0, 0, 1e-6, 1e-6, -11},
      {"IDID that no call returns", 1, 27, 20, 3, 0, 0, 1e-6, 1e-6, -12},
      {"INFO(2) = 2", 1, 27, 20, 0, 2, 0, 1e-6, 1e-6, -5},
      {"INFO(3) = -1", 1, 27, 20, 0, 0, -1, 1e-6, 1e-6, -5},
      {"INFO(3) = 3", 1, 27, 20, 0, 0, 3, 1e-6, 1e-6, -5},
      {"negative RTOL", 1, 27, 20, 0, 0, 0, -1e-6, 1e-6, -6},
      {"negative ATOL", 1, 27, 20, 0, 0, 0, 1e-6, -1e-6, -7},
  };
  for (const auto &row : rows) {
    std::vector<double> y(row.n > 0 ? row.n : 1, 1.0), rtol{row.rtol}, atol{row.atol};
    std::vector<double> rwork(row.lrw);
    // INFO and IWORK are one array, as the entry points pass them; at least 3 for INFO.
    std::vector<int> iwork(row.liw);
    iwork[0] = 0;
    iwork[1] = row.info2;
    if (row.liw > 2) iwork[2] = row.info3;
    double t = 0;
    int idid = row.idid;
    tvtest::hook_calls.clear();
    EXPECT_EQ(drive(row.n, &t, y, 1, iwork.data(), rtol, atol, rwork, row.lrw, iwork, row.liw, &idid), 0)
        << row.what;
    EXPECT_EQ(idid, row.code) << row.what;
    ASSERT_EQ(tvtest::hook_calls.size(), 1u) << row.what;
    EXPECT_EQ(tvtest::hook_calls[0].hook, "arg_error_hook");
    EXPECT_EQ(tvtest::hook_calls[0].name, "DDERKF_R");
    EXPECT_EQ(tvtest::hook_calls[0].k, -row.code) << row.what;
    EXPECT_EQ(tvtest::hook_calls[0].name_length, 8);
  }
}

// After invalid input INFO(1) is -1; a further call with it is invalid too (INFO, 5) and returns at
// once without touching INFO(1) or TOLD; a new start clears it.
TEST(DderkfR, InvalidInputTwiceReturnsAtOnce) {
  std::vector<double> y{1}, rtol{1e-8}, atol{0}, rwork(27);
  std::vector<int> iwork(20);
  double t = 0;
  int idid = 0;
  ASSERT_GT(drive(1, &t, y, 1, iwork.data(), rtol, atol, rwork, 27, iwork, 20, &idid), 0);
  ASSERT_EQ(idid, 1);
  tvtest::hook_calls.clear();
  drive(1, &t, y, 0.5, iwork.data(), rtol, atol, rwork, 27, iwork, 20, &idid);
  EXPECT_EQ(idid, -4);
  EXPECT_EQ(iwork[0], -1);
  EXPECT_EQ(iwork[13], 1) << "IQUIT";
  idid = 1;
  drive(1, &t, y, 6, iwork.data(), rtol, atol, rwork, 27, iwork, 20, &idid);
  EXPECT_EQ(idid, -5);
  EXPECT_EQ(iwork[0], -1);
  EXPECT_EQ(t, 1);
  EXPECT_EQ(tvtest::hook_calls.size(), 2u);
  iwork[0] = 0;
  idid = 0;
  drive(1, &t, y, 6, iwork.data(), rtol, atol, rwork, 27, iwork, 20, &idid);
  EXPECT_EQ(idid, 1);
  EXPECT_EQ(t, 6);
}

// The refusal of a sixth call that does not move T calls no hook; IWORK(20) counts such calls and
// goes back to 0 when a call moves T.
TEST(DderkfR, CountsTheCallsThatDoNotMoveT) {
  std::vector<double> y{1}, rtol{1e-8}, atol{0}, rwork(27);
  std::vector<int> iwork(20);
  double t = 0;
  int idid = 0;
  drive(1, &t, y, 1, iwork.data(), rtol, atol, rwork, 27, iwork, 20, &idid);
  EXPECT_EQ(iwork[19], 0);
  for (int k = 1; k <= 5; ++k) {
    drive(1, &t, y, 1 + 1e-15, iwork.data(), rtol, atol, rwork, 27, iwork, 20, &idid);
    EXPECT_EQ(idid, 1);
    EXPECT_EQ(iwork[19], k);
  }
  tvtest::hook_calls.clear();
  EXPECT_EQ(drive(1, &t, y, 1 + 1e-15, iwork.data(), rtol, atol, rwork, 27, iwork, 20, &idid), 0);
  EXPECT_EQ(idid, 16);
  EXPECT_TRUE(tvtest::hook_calls.empty());
  // A call that moves T (with the code it continues from) clears the count.
  idid = 1;
  iwork[19] = 3;
  drive(1, &t, y, 2, iwork.data(), rtol, atol, rwork, 27, iwork, 20, &idid);
  EXPECT_EQ(idid, 1);
  EXPECT_EQ(iwork[19], 0);
}

// One Fehlberg step: the stage abscissae, and the fifth-order solution, exact for y' = 5 t^4 (a
// quadrature of order five) up to rounding.
TEST(Ddefeh, OneStepHasFehlbergsStagesAndIsExactForQuartics) {
  const int n = 1;
  const double t = 1, h = 0.5, y = 2;
  double yp = 5, f1, f2, f3, f4, f5, ys, tt, yy, ypu = 0;
  int irev = 0;
  std::vector<double> stage_t;
  do {
    tv::DDEFEH_R(&n, &t, &y, &h, &yp, &f1, &f2, &f3, &f4, &f5, &ys, &tt, &yy, &ypu, &irev);
    if (irev != 0) {
      EXPECT_EQ(irev, static_cast<int>(stage_t.size()) + 1);
      stage_t.push_back(tt);
      EXPECT_EQ(yy, ys);
      ypu = 5 * std::pow(tt, 4);
    }
  } while (irev != 0);
  const std::vector<double> want{t + h / 4, t + 3 * h / 8, t + 12 * h / 13, t + h, t + h / 2};
  ASSERT_EQ(stage_t.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_DOUBLE_EQ(stage_t[i], want[i]) << i;
  EXPECT_NEAR(ys, y + std::pow(1.5, 5) - 1, 1e-14);
}

// The starting step: with a zero derivative everywhere only the tolerance bounds it,
// |B - A| 10^(-6·2/(2·5)); its requests are at A + DA, A, A + DA (the second perturbation) and A.
TEST(Dhstrt, StartingStepFromTheToleranceAlone) {
  const int n = 2, morder = 4;
  const double a = 0, b = -3, small = 2.220446049250313e-16, big = std::sqrt(1.7976931348623157e308);
  std::vector<double> y{1, 2}, yprime{0, 0}, etol{1e-6, 1e-6}, spy(2), pv(2), yp(2), sf(2), yy(2), ypu{0, 0};
  double h = 0, tt = 0;
  int irev = 0;
  std::vector<double> asked_t;
  do {
    tv::DHSTRT_R(&n, &a, &b, y.data(), yprime.data(), etol.data(), &morder, &small, &big, spy.data(), pv.data(),
                 yp.data(), sf.data(), &h, &tt, yy.data(), ypu.data(), &irev);
    if (irev != 0) asked_t.push_back(tt);
  } while (irev != 0);
  ASSERT_EQ(asked_t.size(), 4u);
  EXPECT_LT(asked_t[0], 0);
  EXPECT_EQ(asked_t[1], 0);
  EXPECT_EQ(asked_t[2], asked_t[0]);
  EXPECT_EQ(asked_t[3], 0);
  EXPECT_NEAR(h, -3 * std::pow(10.0, -1.2), 1e-15);
}

// For y' = -y from y = 1 the step comes from the bound on the second derivative.
TEST(Dhstrt, StartingStepBoundedByTheLipschitzConstant) {
  const int n = 1, morder = 4;
  const double a = 0, b = 10, small = 2.220446049250313e-16, big = std::sqrt(1.7976931348623157e308);
  double y = 1, yprime = -1, etol = 1e-2, spy, pv, yp, sf, yy, ypu = 0, h = 0, tt = 0;
  int irev = 0, requests = 0;
  do {
    tv::DHSTRT_R(&n, &a, &b, &y, &yprime, &etol, &morder, &small, &big, &spy, &pv, &yp, &sf, &h, &tt, &yy, &ypu,
                 &irev);
    if (irev != 0) {
      ++requests;
      ypu = -yy;
    }
  } while (irev != 0);
  EXPECT_EQ(requests, 3);  // neq + 1 perturbations for one equation
  // No t dependence, Lipschitz constant 1 and |f| at most 1: the second derivative is bounded by
  // 1, and the step is TOLP / sqrt(1/2) with TOLP = 10^(-2·2/(2·5)), below 1/L.
  EXPECT_NEAR(h, std::pow(10.0, -0.4) / std::sqrt(0.5), 1e-6);
}

TEST(DderkfInt, DoesNothingForNoEquations) {
  std::vector<double> rwork(40, 1.0);
  double y = 42, t = 0.5;
  const int zero = 0;
  tv::DDERKF_INT(&zero, &t, &y, rwork.data());
  EXPECT_EQ(y, 42);
}

}  // namespace
