// _rpzero2: zeros against closed forms and an independent program, each found zero within its error
// radius of a true zero; the codes with their reports; the start modes; hostile coefficients.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "capture.h"
#include "tarvex.h"

namespace {

constexpr int maxn = 12;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct polynomial_reference {
  const char *what;
  int n;
  double a[maxn + 1];
  double zr[maxn];
  double zi[maxn];
};

#include "polynomial_zeros_ref.inc"

struct result {
  std::vector<double> zr, zi, s;
  int iter = -1;
  int info = 12345;
  std::string report;  // what went to the standard error stream
};

// One call of _rpzero2; with iflg not 0, start holds the starting values.
result solve(int n, std::vector<double> a, int iflg = 0, int maxiter = 500,
             const std::vector<std::complex<double>> &start = {}) {
  result r;
  const size_t count = n > 0 ? static_cast<size_t>(n) : 1;
  r.zr.assign(count, 99.0);
  r.zi.assign(count, 99.0);
  r.s.assign(count, 99.0);
  for (size_t i = 0; i < start.size(); ++i) {
    r.zr[i] = start[i].real();
    r.zi[i] = start[i].imag();
  }
  std::vector<double> work(8 * count + 6, -7.0);
  tvtest::scoped_language en("en");
  r.report = tvtest::capture_stderr([&] {
    _rpzero2(n, a.data(), r.zr.data(), r.zi.data(), iflg, maxiter, &r.iter, r.s.data(),
             work.data(), &r.info);
  });
  return r;
}

// Every true zero is matched to its own found zero that lies within that zero's error radius of it
// (plus a few units in the last place of the true zero, which is itself a rounded double). Each
// radius is also at most `largest_radius`, so that a bound of infinity cannot pass.
void expect_zeros_within_radii(const char *what, const result &r,
                               const std::vector<std::complex<double>> &truth,
                               double largest_radius) {
  ASSERT_EQ(r.info, 0) << what;
  ASSERT_EQ(r.zr.size(), truth.size()) << what;
  std::vector<bool> used(truth.size(), false);
  for (const std::complex<double> &w : truth) {
    int best = -1;
    double best_distance = inf;
    for (size_t k = 0; k < truth.size(); ++k) {
      const double d = std::abs(std::complex<double>(r.zr[k], r.zi[k]) - w);
      if (!used[k] && d < best_distance) {
        best = static_cast<int>(k);
        best_distance = d;
      }
    }
    ASSERT_GE(best, 0) << what;
    used[static_cast<size_t>(best)] = true;
    EXPECT_LE(best_distance, r.s[static_cast<size_t>(best)] + 0x1p-50 * std::abs(w))
        << what << ": zero " << r.zr[best] << " + " << r.zi[best] << "i, radius "
        << r.s[best] << ", true zero " << w;
  }
  for (size_t k = 0; k < truth.size(); ++k) {
    EXPECT_GE(r.s[k], 0.0) << what << " " << k;
    EXPECT_LE(r.s[k], largest_radius) << what << " " << k;
  }
}

struct closed_form_case {
  const char *what;
  std::vector<double> a;  // leading coefficient first
  std::vector<std::complex<double>> zeros;
  double largest_radius;
};

const double p20 = 0x1p20, m20 = 0x1p-20;

std::vector<closed_form_case> closed_form_cases() {
  using c = std::complex<double>;
  return {
      {"distinct real zeros 1, 2, 3", {1, -6, 11, -6}, {1, 2, 3}, 1e-12},
      {"degree 1: 2z - 3", {2, -3}, {1.5}, 0.0},
      {"z^2 + 1: i and -i", {1, 0, 1}, {c(0, 1), c(0, -1)}, 1e-12},
      {"complex pair 1 +- 2i", {1, -2, 5}, {c(1, 2), c(1, -2)}, 1e-12},
      {"two complex pairs +-i, +-2i", {1, 0, 5, 0, 4}, {c(0, 1), c(0, -1), c(0, 2), c(0, -2)},
       1e-12},
      {"real and complex zeros 3, -1 +- i", {1, -1, -4, -6}, {3, c(-1, 1), c(-1, -1)}, 1e-12},
      {"triple zero at 1", {1, -3, 3, -1}, {1, 1, 1}, 1e-4},
      {"double zero at 2 and a simple one at -1", {1, -3, 0, 4}, {2, 2, -1}, 1e-5},
      {"zeros at the origin: z^2 (z - 1)(z + 2)", {1, 1, -2, 0, 0}, {1, -2, 0, 0}, 1e-12},
      {"zeros at the origin leave degree 1: z^3 (4z - 2)", {4, -2, 0, 0, 0}, {0.5, 0, 0, 0}, 0.0},
      {"Wilkinson degree 10: zeros 1 to 10",
       {1, -55, 1320, -18150, 157773, -902055, 3416930, -8409500, 12753576, -10628640, 3628800},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1e-6},
      {"zeros 2^-20, 1, 2^20: coefficients across 12 orders",
       {1, -(m20 + 1 + p20), m20 + 1 + p20, -1}, {m20, 1, p20}, 1e-6},
      {"zeros +-2^-500 i: z^2 + 2^-1000", {1, 0, 0x1p-1000}, {c(0, 0x1p-500), c(0, -0x1p-500)},
       0x1p-540},
      {"zeros +-2^40: z^2 - 2^80", {1, 0, -0x1p80}, {0x1p40, -0x1p40}, 1e-2},
      {"eighth roots of unity", {1, 0, 0, 0, 0, 0, 0, 0, -1},
       {1, -1, c(0, 1), c(0, -1), c(M_SQRT1_2, M_SQRT1_2), c(M_SQRT1_2, -M_SQRT1_2),
        c(-M_SQRT1_2, M_SQRT1_2), c(-M_SQRT1_2, -M_SQRT1_2)},
       1e-12},
  };
}

TEST(Rpzero2, ClosedFormZerosLieWithinTheirRadii) {
  for (const closed_form_case &k : closed_form_cases()) {
    const int n = static_cast<int>(k.a.size()) - 1;
    const result r = solve(n, k.a);
    expect_zeros_within_radii(k.what, r, k.zeros, k.largest_radius);
    EXPECT_EQ(r.report, "") << k.what;
  }
}

TEST(Rpzero2, IndependentZerosLieWithinTheirRadii) {
  for (const polynomial_reference &k : oracle_cases) {
    std::vector<std::complex<double>> truth;
    for (int i = 0; i < k.n; ++i) truth.emplace_back(k.zr[i], k.zi[i]);
    const result r = solve(k.n, std::vector<double>(k.a, k.a + k.n + 1));
    double scale = 0;
    for (const auto &w : truth) scale = std::fmax(scale, std::abs(w));
    expect_zeros_within_radii(k.what, r, truth, 1e-5 * scale);
  }
}

// Degree 1 and the zeros split off at the origin are exact, with radius 0 and no sweep.
TEST(Rpzero2, DirectZerosHaveRadiusZeroAndNoSweep) {
  struct row {
    const char *what;
    std::vector<double> a;
    std::vector<double> zr;
  } rows[] = {
      {"degree 1", {4, 2}, {-0.5}},
      {"degree 1 after two zeros at the origin", {-8, 2, 0, 0}, {0.25, 0, 0}},
  };
  for (const row &k : rows) {
    const result r = solve(static_cast<int>(k.a.size()) - 1, k.a);
    EXPECT_EQ(r.info, 0) << k.what;
    EXPECT_EQ(r.iter, 0) << k.what;
    EXPECT_EQ(r.zr, k.zr) << k.what;
    EXPECT_EQ(r.zi, std::vector<double>(k.zr.size(), 0.0)) << k.what;
    EXPECT_EQ(r.s, std::vector<double>(k.zr.size(), 0.0)) << k.what;
  }
  // With more than one zero left, those at the origin still come out exact.
  const result r = solve(5, {1, -6, 11, -6, 0, 0});
  ASSERT_EQ(r.info, 0);
  EXPECT_GT(r.iter, 0);
  for (int k : {3, 4}) {
    EXPECT_EQ(r.zr[k], 0.0);
    EXPECT_EQ(r.zi[k], 0.0);
    EXPECT_EQ(r.s[k], 0.0);
  }
}

const std::string illegal(int k) {
  return "** On entry to rpzero2, parameter number " + std::to_string(k) +
         " had an illegal value\n";
}

TEST(Rpzero2, CodesAndTheirReports) {
  struct row {
    const char *what;
    int n;
    std::vector<double> a;
    int maxiter;
    int info;
    std::string report;
  } rows[] = {
      {"n = 0", 0, {1, 2}, 10, -1, illegal(1)},
      {"n < 0", -3, {1, 2}, 10, -1, illegal(1)},
      {"n is checked before a[0]", 0, {0, 2}, 0, -1, illegal(1)},
      {"a[0] = 0 although a lower degree would remain", 2, {0, 1, -1}, 10, -2, illegal(2)},
      {"a[0] = -0", 1, {-0.0, 1}, 10, -2, illegal(2)},
      {"a[0] is checked before maxiter", 1, {0, 1}, 0, -2, illegal(2)},
      {"maxiter = 0", 2, {1, 0, 1}, 0, -6, illegal(6)},
      {"maxiter < 0", 2, {1, 0, 1}, -1, -6, illegal(6)},
  };
  for (const row &k : rows) {
    const result r = solve(k.n, k.a, 0, k.maxiter);
    EXPECT_EQ(r.info, k.info) << k.what;
    EXPECT_EQ(r.report, k.report) << k.what;
    // A refused call leaves every result alone.
    EXPECT_EQ(r.iter, -1) << k.what;
    EXPECT_EQ(r.zr[0], 99.0) << k.what;
    EXPECT_EQ(r.s[0], 99.0) << k.what;
  }
}

// Too few sweeps: info 1, reported; the last estimates come back, iter = maxiter, and the radii keep
// the caller's values except for the zeros split off at the origin.
TEST(Rpzero2, TooFewSweepsEndWithCodeOne) {
  const result r = solve(6, {1, -1, -4, -6, 0, 0, 0}, 0, 2);
  EXPECT_EQ(r.info, 1);
  EXPECT_EQ(r.iter, 2);
  EXPECT_EQ(r.report, "** Error number 1 occurred in rpzero2\n");
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(std::isfinite(r.zr[k]) && std::isfinite(r.zi[k])) << k;
    EXPECT_EQ(r.s[k], 99.0) << k;
  }
  for (int k = 3; k < 6; ++k) {
    EXPECT_EQ(r.zr[k], 0.0);
    EXPECT_EQ(r.zi[k], 0.0);
    EXPECT_EQ(r.s[k], 0.0);
  }
  // The same polynomial with enough sweeps.
  const result enough = solve(6, {1, -1, -4, -6, 0, 0, 0}, 0, 100);
  EXPECT_EQ(enough.info, 0);
  EXPECT_LT(enough.iter, 100);
}

// A limit of INT_MAX sweeps (what TvRpzero2's default of 25 N sweeps comes to from N = 85,899,346
// on) ends like any other: info 1 with iter = INT_MAX. The start 0 of 2^1023 z + 2^-1070 is not
// converged, but its correction 2^-2093 underflows to 0, so that no later sweep evaluates it again
// (nor counts it): each of the 2^31 - 1 sweeps costs a few nanoseconds.
TEST(Rpzero2, SweepLimitOfIntMaxEnds) {
  const result r = solve(1, {0x1p1023, 0x1p-1070}, 1, INT_MAX, {0.0});
  EXPECT_EQ(r.info, 1);
  EXPECT_EQ(r.iter, INT_MAX);
  EXPECT_EQ(r.zr[0], 0.0);
}

TEST(Rpzero2, StartModes) {
  using c = std::complex<double>;
  struct row {
    const char *what;
    std::vector<double> a;
    int iflg;
    std::vector<c> start;
    std::vector<c> zeros;
    int iter;  // -1: any number of sweeps above 0
  } rows[] = {
      // Newton's step from 0 lands on 1.5; the second sweep finds it converged.
      {"degree 1 with a start goes through the sweeps", {2, -3}, 1, {0}, {1.5}, 2},
      {"any non-zero iflg is a start", {2, -3}, -7, {0}, {1.5}, 2},
      {"a zero at the origin is not split off with a start", {1, 1, -2, 0}, 1,
       {c(0.5, 0.5), c(-0.3, 0.2), 1.2}, {1, -2, 0}, -1},
      {"starts next to the zeros of Wilkinson's polynomial",
       {1, -55, 1320, -18150, 157773, -902055, 3416930, -8409500, 12753576, -10628640, 3628800},
       1, {c(1.01, 0.01), c(2.01, 0.01), c(3.01, 0.01), c(4.01, 0.01), c(5.01, 0.01),
           c(6.01, 0.01), c(7.01, 0.01), c(8.01, 0.01), c(9.01, 0.01), c(10.01, 0.01)},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, -1},
  };
  for (const row &k : rows) {
    const int n = static_cast<int>(k.a.size()) - 1;
    const result r = solve(n, k.a, k.iflg, 200, k.start);
    expect_zeros_within_radii(k.what, r, k.zeros, 1e-3);
    if (k.iter >= 0) {
      EXPECT_EQ(r.iter, k.iter) << k.what;
    } else {
      EXPECT_GT(r.iter, 0) << k.what;
    }
  }
  // Two equal starts make the correction's denominator 0: never reported as converged.
  const result r = solve(2, {1, -3, 2}, 1, 50, {c(1.5, 0), c(1.5, 0)});
  EXPECT_EQ(r.info, 1);
  EXPECT_EQ(r.iter, 50);
}

// Whatever the coefficients, the call returns: with the zeros converged (info 0) or not (info 1).
// Zeros from a NaN coefficient never count as converged.
TEST(Rpzero2, HostileCoefficientsReturn) {
  const double big = std::numeric_limits<double>::max();
  const double tiny = std::numeric_limits<double>::min();
  const double sub = std::numeric_limits<double>::denorm_min();
  struct row {
    const char *what;
    std::vector<double> a;
  } rows[] = {
      {"root bound underflows: 2, 0, 5e-324", {2, 0, sub}},
      {"root bound underflows: 1e300, 0, 1e-300", {1e300, 0, 1e-300}},
      {"subnormal constant term, degree 4", {1, 0, 0, 0, sub}},
      {"subnormal leading coefficient", {sub, 1, 1}},
      {"smallest normal numbers", {tiny, tiny, tiny}},
      {"largest numbers", {big, big, big}},
      {"largest numbers alternating, degree 5", {big, -big, big, -big, big, -big}},
      {"largest and smallest mixed", {tiny, big, tiny, big}},
      {"huge middle coefficient", {1, 1e308, 1}},
      {"NaN leading coefficient", {nan, 1, 1}},
      {"NaN middle coefficient", {1, nan, 1}},
      {"NaN constant term", {1, 1, nan}},
      {"NaN among many", {1e-300, 1e300, 1, nan, 1, 1}},
      {"infinite leading coefficient", {inf, 1, 1}},
      {"infinite middle coefficient", {1, inf, 1}},
      {"negative infinite constant term", {1, 1, -inf}},
      {"both infinities", {1, inf, -inf, 1}},
  };
  for (const row &k : rows) {
    const int n = static_cast<int>(k.a.size()) - 1;
    const result r = solve(n, k.a, 0, 25 * n);
    EXPECT_TRUE(r.info == 0 || r.info == 1) << k.what << ": info " << r.info;
    EXPECT_GE(r.iter, 0) << k.what;
    EXPECT_LE(r.iter, 25 * n) << k.what;
    bool has_nan = false;
    for (double x : k.a) has_nan = has_nan || std::isnan(x);
    if (has_nan) {
      EXPECT_EQ(r.info, 1) << k.what;
    }
  }
}

// The two polynomials whose start radius underflowed come back with their zeros, each within its
// radius; the radius is not 0, though the value at the zero underflows.
TEST(Rpzero2, UnderflowingRootBoundFindsTheZeros) {
  using c = std::complex<double>;
  const double root = std::sqrt(std::numeric_limits<double>::denorm_min() / 2);  // 2^-537.5
  const double fourth = 0x1p-269;  // 2^-268.5 / sqrt 2
  struct row {
    const char *what;
    std::vector<double> a;
    std::vector<c> zeros;
    double largest_radius;
  } rows[] = {
      {"1e300 z^2 + 1e-300", {1e300, 0, 1e-300}, {c(0, 1e-300), c(0, -1e-300)}, 1e-310},
      {"2 z^2 + 2^-1074", {2, 0, std::numeric_limits<double>::denorm_min()},
       {c(0, root), c(0, -root)}, 1e-161},
      {"z^4 + 2^-1074", {1, 0, 0, 0, std::numeric_limits<double>::denorm_min()},
       {c(fourth, fourth), c(-fourth, fourth), c(-fourth, -fourth), c(fourth, -fourth)}, 1e-80},
  };
  for (const row &k : rows) {
    const result r = solve(static_cast<int>(k.a.size()) - 1, k.a);
    expect_zeros_within_radii(k.what, r, k.zeros, k.largest_radius);
    for (double s : r.s) EXPECT_GT(s, 0) << k.what;
  }
}

}  // namespace
