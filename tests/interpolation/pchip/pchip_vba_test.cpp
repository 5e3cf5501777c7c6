// The VBA entry points TvPchse, TvPchfe and TvPchia, called as VBA calls them: Off and Incfd
// addressing, every code of their own tables (the negative Off and the 64-bit sizes included), the
// work allocation, Skip as a VBA Boolean, and every lock released.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "allocation_seam.h"
#include "cubic_near_largest.h"
#include "tarvex_vba.h"
#include "vba_host.h"

namespace {

using vba::array;

const double nan = std::numeric_limits<double>::quiet_NaN();

// y = 2x^3 - x^2 + 3 with y' = 6x^2 - 2x; its integral from a to b.
double p(double x) { return x * x * (2 * x - 1) + 3; }
double dp(double x) { return x * (6 * x - 2); }
double integral(double a, double b) {
  auto P = [](double x) { return x * x * x * (x / 2 - 1.0 / 3) + 3 * x; };
  return P(b) - P(a);
}

const std::vector<double> xs{-1.0, 0.0, 0.5, 1.0, 2.5};

// F or D for the points xs as VBA arrays V(lower To ...) holding `value` of xs[i] at element
// off + i*incfd (counted from the first element) and `fill` elsewhere, `extra` elements longer than
// needed.
array strided(std::int32_t lower, std::int32_t off, std::int32_t incfd, double (*value)(double),
              double fill, int extra = 0) {
  std::vector<double> v((xs.size() - 1) * incfd + off + 1 + extra, fill);
  for (size_t i = 0; i < xs.size(); ++i) v[off + i * incfd] = value ? value(xs[i]) : fill;
  return array::doubles(lower, v);
}

void expect_locks_released(const std::string &what) {
  const std::vector<std::string> faults = vba::take_lock_faults();
  EXPECT_TRUE(faults.empty()) << what << ": " << (faults.empty() ? "" : faults[0]);
}

TEST(TvPchip, OffAndIncfdAddressTheArraysFromTheirFirstElement) {
  // N = 3, Incfd = 2, Off = 1: F and D need 6 elements and use elements 1, 3 and 5 of each. The
  // parabola y = x^2 on -1, 0, 2 has the not-a-knot derivatives -2, 0, 4.
  array x = array::doubles(1, {-1.0, 0.0, 2.0});
  array f = array::doubles(-2, {99, 1.0, 99, 0.0, 99, 4.0});  // F(-2 To 3)
  array d = array::doubles(0, {7, 7, 7, 7, 7, 7});
  std::int32_t info = 5;
  vba::call(TvPchse, 3, x, f, d, info, 1, 2);
  EXPECT_EQ(info, 0);
  const std::vector<double> got = d.as_doubles();
  const std::vector<double> expected{7, -2.0, 7, 0.0, 7, 4.0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], expected[i], 1e-14) << i;
  expect_locks_released("TvPchse");
}

TEST(TvPchip, SplineValuesAndIntegralOfACubicThroughEveryForm) {
  // The not-a-knot spline of a cubic is the cubic. F and D interleaved in storage order as rows of
  // a matrix would be: Incfd 3, Off 2 in F, Off 2 in D with other decoys.
  const std::int32_t n = static_cast<std::int32_t>(xs.size()), off = 2, incfd = 3;
  array x = array::doubles(0, xs);
  array f = strided(1, off, incfd, p, 1e300);
  array d = strided(1, off, incfd, nullptr, -5.0, 2);
  std::int32_t info = 9;
  vba::call(TvPchse, n, x, f, d, info, off, incfd);
  ASSERT_EQ(info, 0);
  const std::vector<double> dv = d.as_doubles();
  for (size_t i = 0; i < dv.size(); ++i) {
    const bool used = i >= static_cast<size_t>(off) && (i - off) % incfd == 0;
    if (used)
      EXPECT_NEAR(dv[i], dp(xs[(i - off) / incfd]), 1e-13) << i;
    else
      EXPECT_EQ(dv[i], -5.0) << "element " << i << " is not D's";
  }

  const std::vector<double> points{-1.5, -0.25, 0.75, 2.0, 3.0};
  array xe = array::doubles(1, points);
  array fe = array::doubles(1, std::vector<double>(points.size(), nan));
  const std::int32_t ne = static_cast<std::int32_t>(points.size());
  vba::call(TvPchfe, n, x, f, d, ne, xe, fe, info, VARIANT_FALSE, off, incfd);
  EXPECT_EQ(info, 2) << "two points outside [x1, xn]";
  const std::vector<double> fv = fe.as_doubles();
  for (size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(fv[i], p(points[i]), 1e-12) << points[i];

  const double v = vba::call(TvPchia, n, x, f, d, 2.0, -0.5, info, VARIANT_TRUE, off, incfd);
  EXPECT_EQ(info, 0);
  EXPECT_NEAR(v, integral(2.0, -0.5), 1e-13);
  const double w = vba::call(TvPchia, n, x, f, d, -2.0, 3.0, info, VARIANT_FALSE, off, incfd);
  EXPECT_EQ(info, 3);
  EXPECT_NEAR(w, integral(-2.0, 3.0), 1e-12);
  expect_locks_released("three forms");
}

// The cubic's data of cubic_near_largest.h: an integral whose sum passes the largest double on
// the way reaches VBA.
TEST(TvPchia, AnIntegralNearTheLargestDouble) {
  const tvtest::cubic_near_largest c;
  array x = array::doubles(1, c.x), f = array::doubles(1, c.f), d = array::doubles(1, c.d);
  std::int32_t info = 12345;
  const double v = vba::call(TvPchia, 5, x, f, d, c.x[0], c.x[4], info, VARIANT_FALSE, 0, 1);
  EXPECT_EQ(info, 0);
  EXPECT_DOUBLE_EQ(v, c.integral);
  expect_locks_released("TvPchia");
}

// One row of a code table: the call on fresh arrays, the Info expected, and whether D (or FE) must
// come back unchanged.
struct code_case {
  const char *what;
  std::int32_t expected_info;
  std::function<std::int32_t()> call;
};

// The arrays of a call, each dimensioned as its row asks.
struct arrays {
  array x = array::doubles(1, xs);
  array f = strided(1, 0, 1, p, 0);
  array d = strided(1, 0, 1, dp, 0);
  array xe = array::doubles(1, {0.25, 1.75});
  array fe = array::doubles(1, {42.0, 42.0});
};

const std::int32_t n5 = 5;

std::int32_t pchse(arrays &a, std::int32_t n, std::int32_t off, std::int32_t incfd) {
  std::int32_t info = 12345;
  vba::call(TvPchse, n, a.x, a.f, a.d, info, off, incfd);
  return info;
}

std::int32_t pchfe(arrays &a, std::int32_t n, std::int32_t ne, VARIANT_BOOL skip, std::int32_t off,
                   std::int32_t incfd) {
  std::int32_t info = 12345;
  vba::call(TvPchfe, n, a.x, a.f, a.d, ne, a.xe, a.fe, info, skip, off, incfd);
  return info;
}

std::int32_t pchia(arrays &a, std::int32_t n, VARIANT_BOOL skip, std::int32_t off,
                   std::int32_t incfd, double *value = nullptr) {
  std::int32_t info = 12345;
  const double v = vba::call(TvPchia, n, a.x, a.f, a.d, 0.25, 1.75, info, skip, off, incfd);
  if (value) *value = v;
  return info;
}

TEST(TvPchse, EveryCode) {
  const code_case cases[] = {
      {"N = 1", -1, [] { arrays a; return pchse(a, 1, 0, 1); }},
      {"Incfd = 0", -7, [] { arrays a; return pchse(a, n5, 0, 0); }},
      {"Off = -1", -6, [] { arrays a; return pchse(a, n5, -1, 1); }},
      {"Off = -1 is refused before the arrays are looked at", -6,
       [] { arrays a; a.x = array(); return pchse(a, n5, -1, 1); }},
      {"X undimensioned", -2, [] { arrays a; a.x = array(); return pchse(a, n5, 0, 1); }},
      {"X with N - 1 elements", -2,
       [] { arrays a; a.x = array::doubles(1, {0, 1, 2, 3}); return pchse(a, n5, 0, 1); }},
      {"X two-dimensional", -2,
       [] { arrays a; a.x = array::matrix(1, 1, 5, 1, xs); return pchse(a, n5, 0, 1); }},
      {"F one element short of (N-1)*Incfd + Off + 1", -3,
       [] { arrays a; a.f = array::doubles(0, std::vector<double>(4 * 2 + 3, 0)); return pchse(a, n5, 3, 2); }},
      {"D one element short", -4,
       [] { arrays a; a.f = array::doubles(0, std::vector<double>(12, 0));
            a.d = array::doubles(0, std::vector<double>(11, 0)); return pchse(a, n5, 3, 2); }},
      {"F's need (N-1)*Incfd + 1 beyond 32 bits", -3,
       [] { arrays a; return pchse(a, 3, 0, 0x40000000); }},
      {"D's need with Off near the 32-bit limit", -3,
       [] { arrays a; return pchse(a, 2, 0x7ffffffe, 1); }},
      {"X not strictly increasing (from _pchse)", -2,
       [] { arrays a; a.x = array::doubles(1, {0, 1, 1, 2, 3}); return pchse(a, n5, 0, 1); }},
      {"the work array cannot be allocated", -100,
       [] { tvtest::scoped_allocator refuse({}, true); arrays a; return pchse(a, n5, 0, 1); }},
  };
  for (const code_case &c : cases) {
    EXPECT_EQ(c.call(), c.expected_info) << c.what;
    expect_locks_released(c.what);
  }
}

TEST(TvPchse, ArgumentCodesLeaveDUntouched) {
  arrays a;
  a.d = array::doubles(1, std::vector<double>(5, 42.0));
  EXPECT_EQ(pchse(a, n5, -1, 1), -6);
  EXPECT_EQ(a.d.as_doubles(), std::vector<double>(5, 42.0));
  tvtest::scoped_allocator refuse({}, true);
  EXPECT_EQ(pchse(a, n5, 0, 1), -100);
  EXPECT_EQ(a.d.as_doubles(), std::vector<double>(5, 42.0));
}

TEST(TvPchse, AsksForTwoNDoublesOfWork) {
  tvtest::scoped_allocator counting;
  arrays a;
  EXPECT_EQ(pchse(a, n5, 0, 1), 0);
  ASSERT_EQ(counting.requests().size(), 1u);
  EXPECT_EQ(counting.requests()[0], 2u * 5u * sizeof(double));
}

TEST(TvPchfe, EveryCode) {
  const VARIANT_BOOL no = VARIANT_FALSE, yes = VARIANT_TRUE;
  const code_case cases[] = {
      {"N = 1", -1, [=] { arrays a; return pchfe(a, 1, 2, no, 0, 1); }},
      {"N = 1 with Skip true", -1, [=] { arrays a; return pchfe(a, 1, 2, yes, 0, 1); }},
      {"NE = 0 with Skip true", -5, [=] { arrays a; return pchfe(a, n5, 0, yes, 0, 1); }},
      {"Incfd = 0 with Skip true", -11, [=] { arrays a; return pchfe(a, n5, 2, yes, 0, 0); }},
      {"Off = -1", -10, [=] { arrays a; return pchfe(a, n5, 2, no, -1, 1); }},
      {"X with N - 1 elements, Skip true", -2,
       [=] { arrays a; a.x = array::doubles(1, {0, 1, 2, 3}); return pchfe(a, n5, 2, yes, 0, 1); }},
      {"F too short for Off 1, Skip true", -3, [=] { arrays a; return pchfe(a, n5, 2, yes, 1, 1); }},
      {"D too short", -4,
       [=] { arrays a; a.f = array::doubles(1, std::vector<double>(6, 0)); return pchfe(a, n5, 2, no, 1, 1); }},
      {"F's need beyond 32 bits", -3, [=] { arrays a; return pchfe(a, 3, 2, no, 0, 0x40000000); }},
      {"XE with NE - 1 elements", -6, [=] { arrays a; return pchfe(a, n5, 3, no, 0, 1); }},
      {"FE with NE - 1 elements", -7,
       [=] { arrays a; a.xe = array::doubles(1, {0, 1, 2}); return pchfe(a, n5, 3, no, 0, 1); }},
      {"FE undimensioned", -7, [=] { arrays a; a.fe = array(); return pchfe(a, n5, 2, no, 0, 1); }},
      {"X not strictly increasing, Skip false (from _pchfe)", -2,
       [=] { arrays a; a.x = array::doubles(1, {0, 2, 1, 3, 4}); return pchfe(a, n5, 2, no, 0, 1); }},
      {"one point beyond each end", 2,
       [=] { arrays a; a.xe = array::doubles(1, {-3.0, 9.0}); return pchfe(a, n5, 2, no, 0, 1); }},
  };
  for (const code_case &c : cases) {
    EXPECT_EQ(c.call(), c.expected_info) << c.what;
    expect_locks_released(c.what);
  }
}

TEST(TvPchfe, SkipIsAVbaBoolean) {
  // Any non-zero Skip is true and goes on as 1: even 2, whose lowest bit is clear, spares the scan
  // of an unsorted X. Only 0 asks for the scan.
  for (VARIANT_BOOL skip : {VARIANT_BOOL(-1), VARIANT_BOOL(1), VARIANT_BOOL(2)}) {
    arrays a;
    a.x = array::doubles(1, {0, 2, 1, 3, 4});
    EXPECT_GE(pchfe(a, n5, 2, skip, 0, 1), 0) << skip;
  }
  arrays a;
  a.x = array::doubles(1, {0, 2, 1, 3, 4});
  EXPECT_EQ(pchfe(a, n5, 2, VARIANT_FALSE, 0, 1), -2);
  EXPECT_EQ(a.fe.as_doubles(), (std::vector<double>{42.0, 42.0})) << "FE untouched";
  expect_locks_released("skip");
}

TEST(TvPchia, EveryCode) {
  const VARIANT_BOOL no = VARIANT_FALSE, yes = VARIANT_TRUE;
  const code_case cases[] = {
      {"N = 1 with Skip true", -1, [=] { arrays a; return pchia(a, 1, yes, 0, 1); }},
      {"Incfd = 0 with Skip true", -10, [=] { arrays a; return pchia(a, n5, yes, 0, 0); }},
      {"Off = -1", -9, [=] { arrays a; return pchia(a, n5, no, -1, 1); }},
      {"X undimensioned", -2, [=] { arrays a; a.x = array(); return pchia(a, n5, no, 0, 1); }},
      {"F too short for Incfd 2", -3, [=] { arrays a; return pchia(a, n5, no, 0, 2); }},
      {"D too short", -4,
       [=] { arrays a; a.f = array::doubles(1, std::vector<double>(9, 0)); return pchia(a, n5, no, 0, 2); }},
      {"F's need with Off near the 32-bit limit", -3, [=] { arrays a; return pchia(a, 2, no, 0x7fffffff, 1); }},
      {"X not strictly increasing (from _pchia)", -2,
       [=] { arrays a; a.x = array::doubles(1, {0, 2, 1, 3, 4}); return pchia(a, n5, no, 0, 1); }},
  };
  for (const code_case &c : cases) {
    EXPECT_EQ(c.call(), c.expected_info) << c.what;
    expect_locks_released(c.what);
  }
  arrays a;
  double v = nan;
  EXPECT_EQ(pchia(a, 1, yes, 0, 1, &v), -1);
  EXPECT_EQ(v, 0.0) << "an argument code gives 0";
  EXPECT_EQ(pchia(a, n5, no, 0, 1, &v), 0);
  EXPECT_NEAR(v, integral(0.25, 1.75), 1e-13);
}

}  // namespace
