// The VBA entry points of the minimiser, called as VBA calls them: the same points and results as
// the C forms, and the IRev protocol.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "bits.h"
#include "tarvex_vba.h"

namespace {

using tvtest::same_bits;

std::vector<double> asked;

// VBA functions: one Double by reference. Each scribbles on its argument, which must not matter.
double TV_STDCALL vba_cos(double *x) {
  asked.push_back(*x);
  const double v = std::cos(*x);
  *x = 0;
  return v;
}
double c_cos(double x) { return std::cos(x); }
double TV_STDCALL vba_kink_at_3e307(double *x) {
  asked.push_back(*x);
  return std::fabs(*x - 3e307);
}
double c_kink_at_3e307(double x) { return std::fabs(x - 3e307); }

TEST(TvDfmin, GivesTheCallbackFormsAbscissa) {
  double a = 2, b = 4, tol = 1e-10, xmin = 0;
  asked.clear();
  TvDfmin(&a, &b, vba_cos, &tol, &xmin);
  const std::vector<double> by_vba = asked;
  const double x = _dfmin(2, 4, c_cos, 1e-10);
  EXPECT_TRUE(same_bits(xmin, x));
  EXPECT_EQ(by_vba.front(), 2 + 0.3819660112501051 * 2);
}

std::vector<double> tv_dfmin_r_solve(double a, double b, double tol, double (*f)(double),
                                     int32_t first_irev, double *x_out) {
  double xx = 0, fx = 0;
  int32_t irev = first_irev;
  std::vector<double> points;
  do {
    TvDfmin_r(&a, &b, &tol, &xx, &fx, &irev);
    EXPECT_TRUE(irev == 0 || irev == 1);
    if (irev != 0) {
      points.push_back(xx);
      fx = f(xx);
    }
  } while (irev != 0 && points.size() < 10000);
  *x_out = xx;
  return points;
}

std::vector<double> tv_dfmin_r_solve(int32_t first_irev, double *x_out) {
  return tv_dfmin_r_solve(2, 4, 1e-10, c_cos, first_irev, x_out);
}

TEST(TvDfmin_r, AsksForTheCallbackFormsPointsAndEndsAlike) {
  double a = 2, b = 4, tol = 1e-10, xmin = 0;
  asked.clear();
  TvDfmin(&a, &b, vba_cos, &tol, &xmin);
  double x;
  EXPECT_EQ(tv_dfmin_r_solve(0, &x), asked);
  EXPECT_TRUE(same_bits(x, xmin));
}

// b - a is beyond the largest double: both forms ask only for points of [a, b] and find the kink.
TEST(TvDfmin, BothFormsStayInsideAnIntervalWhoseLengthOverflows) {
  double a = -DBL_MAX, b = DBL_MAX, tol = 0, xmin = 0;
  asked.clear();
  TvDfmin(&a, &b, vba_kink_at_3e307, &tol, &xmin);
  ASSERT_FALSE(asked.empty());
  for (double p : asked) EXPECT_TRUE(p >= a && p <= b) << p;
  // Within 2 tol1 of the kink, tol1 = sqrt(2^-53) |x| with tol 0.
  EXPECT_NEAR(xmin, 3e307, 2 * 1.0536712127723509e-08 * std::fabs(xmin));
  double x;
  EXPECT_EQ(tv_dfmin_r_solve(a, b, tol, c_kink_at_3e307, 0, &x), asked);
  EXPECT_TRUE(same_bits(x, xmin));
}

TEST(TvDfmin_r, ANonZeroIRevWithoutItsProblemStartsOne) {
  double x0;
  const std::vector<double> fresh = tv_dfmin_r_solve(0, &x0);
  const struct {
    const char *what;
    int32_t irev;
    int before;  // 0: the last problem ended; 1: _dfmin ran another problem in between
  } rows[] = {
      {"IRev 1 after the problem ended", 1, 0},
      {"IRev 5 after the problem ended", 5, 0},
      {"IRev 1 after _dfmin ran in between", 1, 1},
  };
  for (const auto &row : rows) {
    if (row.before == 1) {
      double a = 0, b = 5, tol = 1e-6, xx = 0, fx = 0;
      int32_t irev = 0;
      TvDfmin_r(&a, &b, &tol, &xx, &fx, &irev);  // a problem in progress ...
      ASSERT_EQ(irev, 1);
      _dfmin(-1, 1, c_cos, 1e-6);  // ... replaced by another
    }
    double x;
    EXPECT_EQ(tv_dfmin_r_solve(row.irev, &x), fresh) << row.what;
    EXPECT_TRUE(same_bits(x, x0)) << row.what;
  }
}

}  // namespace
