// The VBA entry points of the zero finder, called as VBA calls them: the same points and results
// as the C forms, the IRev protocol with its refusals, and the reports of the C forms underneath.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bits.h"
#include "capture.h"
#include "tarvex_vba.h"

namespace {

using tvtest::same_bits;

std::vector<double> asked;

// VBA functions: one Double by reference. Each scribbles on its argument, which must not matter.
double TV_STDCALL vba_sqrt2(double *x) {
  asked.push_back(*x);
  const double v = *x * *x - 2;
  *x = 1e300;
  return v;
}
double TV_STDCALL vba_no_sign_change(double *x) {
  asked.push_back(*x);
  const double v = (*x - 1) * (*x - 1) + 1;
  *x = -7;
  return v;
}
double c_sqrt2(double x) { return x * x - 2; }
double c_no_sign_change(double x) { return (x - 1) * (x - 1) + 1; }
double c_cos(double x) { return std::cos(x); }

struct zero_row {
  const char *what;
  double (TV_STDCALL *vba_f)(double *);
  double (*c_f)(double);
  double b, c, r;
};
const zero_row zero_rows[] = {
    {"sqrt 2", vba_sqrt2, c_sqrt2, 0, 2, 1},
    {"no sign change", vba_no_sign_change, c_no_sign_change, 0, 3, 0.5},
};

TEST(TvDfzero, GivesTheCallbackFormsResultAndItsReport) {
  tvtest::scoped_language english("en");
  for (const zero_row &row : zero_rows) {
    double b1 = row.b, c1 = row.c;
    int info1 = -1;
    std::string c_report = tvtest::capture_stderr([&] { _dfzero(row.c_f, &b1, &c1, row.r, 0, 0, &info1); });
    double b2 = row.b, c2 = row.c, r = row.r, re = 0, ae = 0;
    int32_t info2 = 77;
    std::string vba_report =
        tvtest::capture_stderr([&] { TvDfzero(row.vba_f, &b2, &c2, &r, &re, &ae, &info2); });
    EXPECT_TRUE(same_bits(b1, b2)) << row.what;
    EXPECT_TRUE(same_bits(c1, c2)) << row.what;
    EXPECT_EQ(info1, info2) << row.what;
    EXPECT_EQ(vba_report, c_report) << row.what;
  }
}

// Runs TvDfzero_r to the end from IRev 0; returns the points.
std::vector<double> tv_dfzero_r_solve(const zero_row &row, double *b_out, int32_t *info_out) {
  double b = row.b, c = row.c, r = row.r, re = 0, ae = 0, xx = 0, yy = 0;
  int32_t info = 0, irev = 0;
  std::vector<double> points;
  do {
    TvDfzero_r(&b, &c, &r, &re, &ae, &info, &xx, &yy, &irev);
    EXPECT_TRUE(irev == 0 || irev == 1);
    if (irev != 0) {
      points.push_back(xx);
      yy = row.c_f(xx);
    }
  } while (irev != 0 && points.size() < 1000);
  *b_out = b;
  *info_out = info;
  return points;
}

TEST(TvDfzero_r, AsksForTheCallbackFormsPointsAndEndsAlike) {
  for (const zero_row &row : zero_rows) {
    asked.clear();
    double b1 = row.b, c1 = row.c, r = row.r, re = 0, ae = 0;
    int32_t info1 = 0;
    tvtest::capture_stderr([&] { TvDfzero(row.vba_f, &b1, &c1, &r, &re, &ae, &info1); });
    const std::vector<double> by_callback = asked;
    double b2;
    int32_t info2;
    std::vector<double> by_request;
    tvtest::capture_stderr([&] { by_request = tv_dfzero_r_solve(row, &b2, &info2); });
    EXPECT_EQ(by_request, by_callback) << row.what;
    EXPECT_TRUE(same_bits(b1, b2)) << row.what;
    EXPECT_EQ(info1, info2) << row.what;
  }
}

// A call with IRev that the form does not hand out, or a continuation of a problem that is over.
TEST(TvDfzero_r, RefusesAnIRevItDidNotHandOutWithTheIRevPosition) {
  const struct {
    const char *what;
    int32_t irev;
    int before;  // 0: nothing; 1: a problem ended; 2: another problem took the statics
  } rows[] = {
      {"IRev 5", 5, 0},
      {"IRev -1", -1, 0},
      {"IRev 2", 2, 0},
      {"IRev 1 after the problem ended", 1, 1},
      {"IRev 1 after _dfzero ran another problem", 1, 2},
      {"IRev 1 after _dfzero_r started another problem", 1, 3},
  };
  for (const auto &row : rows) {
    double b = 0, c = 2, r = 1, re = 0, ae = 0, xx = 0, yy = 0;
    int32_t info = 0, irev = 0;
    if (row.before == 1) {
      double bb;
      int32_t ii;
      tvtest::capture_stderr([&] { tv_dfzero_r_solve(zero_rows[0], &bb, &ii); });
    } else if (row.before >= 2) {
      TvDfzero_r(&b, &c, &r, &re, &ae, &info, &xx, &yy, &irev);
      ASSERT_EQ(irev, 1);
      yy = c_sqrt2(xx);
      double b2 = 3, c2 = 4;
      int info2 = 0, irev2 = 0;
      double xx2 = 0;
      if (row.before == 2)
        _dfzero(c_cos, &b2, &c2, 3.5, 0, 0, &info2);
      else
        _dfzero_r(&b2, &c2, 3.5, 0, 0, &info2, &xx2, 0, &irev2);
    }
    b = 0;
    c = 2;
    xx = -42;
    irev = row.irev;
    info = 123;
    std::string report = tvtest::capture_stderr(
        [&] { TvDfzero_r(&b, &c, &r, &re, &ae, &info, &xx, &yy, &irev); });
    EXPECT_EQ(info, -9) << row.what;
    EXPECT_EQ(irev, 0) << row.what;
    EXPECT_EQ(xx, -42) << row.what << ": nothing computed";
    EXPECT_EQ(b, 0) << row.what;
    EXPECT_EQ(c, 2) << row.what;
    EXPECT_EQ(report, "") << row.what;
  }
}

}  // namespace
