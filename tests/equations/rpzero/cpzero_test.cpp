// CPEVL against closed forms; CPZERO on a polynomial with complex coefficients; the argument checks
// of CPZERO and RPZERO2 with the hooks they call.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "equations/rpzero/polynomial_zeros.h"
#include "recording_hooks.h"
#include "tarvex.h"

namespace {

bool same(dcomplex x, dcomplex y) { return x.re == y.re && x.im == y.im; }

// p(z) = z^3 - 2z + 5 at z = 1 + 2i: p = -8 - 6i, p' = -11 + 12i, p''/2 = 3z = 3 + 6i, p'''/6 = 1.
TEST(Cpevl, TaylorCoefficientsUpToM) {
  const dcomplex a[] = {{1, 0}, {0, 0}, {-2, 0}, {5, 0}};
  const dcomplex z = {1, 2};
  const dcomplex taylor[] = {{-8, -6}, {-11, 12}, {3, 6}, {1, 0}};
  const dcomplex sentinel = {77, 77};
  struct row {
    const char *what;
    int m;
    int computed;  // how many of C(1), C(2), ... are written
  } rows[] = {{"m = 0: the value only", 0, 1},
              {"m = 1: value and derivative", 1, 2},
              {"m = n: every coefficient", 3, 4},
              {"m > n counts as n", 7, 4}};
  for (const row &k : rows) {
    dcomplex c[6], b[6];
    for (int i = 0; i < 6; ++i) c[i] = b[i] = sentinel;
    const int n = 3, no = 0;
    tv::cpevl(&n, &k.m, a, &z, c, b, &no);
    for (int i = 0; i < 6; ++i) {
      EXPECT_TRUE(same(c[i], i < k.computed ? taylor[i] : sentinel)) << k.what << " C(" << i + 1 << ")";
      EXPECT_TRUE(same(b[i], sentinel)) << k.what << ": bounds not asked for";
    }
  }
}

// For p(z) = z at z = 1 the bound is (1 + 8u)(3u + 4u^2) with the rounding unit u = 2^-52, and the
// allowance for underflow, 2^-1072 in each part; the logical flag is read by its lowest bit.
TEST(Cpevl, RoundingBoundOfOneStep) {
  const double u = 0x1p-52;
  const double expected = (1 + 8 * u) * (3 * u + 4 * u * u);
  const dcomplex a[] = {{1, 0}, {0, 0}};
  const dcomplex z = {1, 0};
  struct row {
    int kbd;
    bool bounds;
  } rows[] = {{-1, true}, {1, true}, {3, true}, {2, false}, {0, false}};
  for (const row &k : rows) {
    dcomplex c = {7, 7}, b = {7, 7};
    const int n = 1, m = 0;
    tv::cpevl(&n, &m, a, &z, &c, &b, &k.kbd);
    EXPECT_TRUE(same(c, {1, 0})) << k.kbd;
    if (k.bounds)
      EXPECT_TRUE(same(b, {expected, 0x1p-1072})) << k.kbd << ": " << b.re << " " << b.im;
    else
      EXPECT_TRUE(same(b, {7, 7})) << k.kbd;
  }
}

// The bounds hold the actual rounding errors: at a zero of an exactly representable polynomial the
// value computed in double differs from 0 by no more than its bound.
TEST(Cpevl, BoundCoversTheRoundingError) {
  // (z - 0.1)(z - 0.3)(z + 0.7) evaluated at non-representable points near its zeros.
  const dcomplex a[] = {{1, 0}, {0.3, 0}, {-0.25, 0}, {0.021, 0}};
  for (double x : {0.1, 0.3, -0.7, 1.0 / 3.0, 2.0 / 3.0}) {
    const dcomplex z = {x, x / 7};
    dcomplex c, b;
    const int n = 3, m = 0, yes = -1;
    tv::cpevl(&n, &m, a, &z, &c, &b, &yes);
    // The same value in long double, with the double coefficients and point.
    const std::complex<long double> zz(z.re, z.im);
    std::complex<long double> p = 0;
    for (const dcomplex &ai : a) p = p * zz + std::complex<long double>(ai.re, ai.im);
    EXPECT_LE(std::fabs(static_cast<long double>(c.re) - p.real()), b.re) << x;
    EXPECT_LE(std::fabs(static_cast<long double>(c.im) - p.imag()), b.im) << x;
    EXPECT_GT(b.re, 0) << x;
    EXPECT_LT(b.re, 1e-15) << x;
  }
}

// A value that underflows: z^2 at z = 2^-600 (1 + i) is 2^-1199 i, below every double, computed as 0;
// its bound is not 0, so the 0 does not pass for exact.
TEST(Cpevl, BoundCoversAValueThatUnderflows) {
  const dcomplex a[] = {{1, 0}, {0, 0}, {0, 0}};
  const dcomplex z = {0x1p-600, 0x1p-600};
  dcomplex c, b;
  const int n = 2, m = 0, yes = -1;
  tv::cpevl(&n, &m, a, &z, &c, &b, &yes);
  EXPECT_TRUE(same(c, {0, 0}));
  EXPECT_GT(b.im, 0.0);
}

TEST(Cpevl, DegreeZeroAndNegative) {
  const dcomplex a[] = {{4, -1}};
  const dcomplex z = {3, 3};
  dcomplex c = {7, 7}, b = {7, 7};
  const int zero = 0, negative = -1, yes = -1;
  tv::cpevl(&negative, &zero, a, &z, &c, &b, &yes);
  EXPECT_TRUE(same(c, {7, 7}));
  EXPECT_TRUE(same(b, {7, 7}));
  tv::cpevl(&zero, &zero, a, &z, &c, &b, &yes);
  EXPECT_TRUE(same(c, {4, -1}));
  EXPECT_TRUE(same(b, {0, 0}));
}

// CPZERO itself takes complex coefficients: (z - i)(z - 2) = z^2 - (2 + i) z + 2i.
TEST(Cpzero, ComplexCoefficients) {
  const dcomplex a[] = {{1, 0}, {-2, -1}, {0, 2}};
  dcomplex r[2], t[6];
  double s[2];
  const int n = 2, iflg = 0, maxit = 50;
  int iter = -1, info = 7;
  tv::cpzero(&n, a, r, &iflg, &maxit, &iter, s, t, &info);
  ASSERT_EQ(info, 0);
  const std::complex<double> truth[] = {{0, 1}, {2, 0}};
  for (const auto &w : truth) {
    bool found = false;
    for (int k = 0; k < 2; ++k)
      found = found || std::abs(std::complex<double>(r[k].re, r[k].im) - w) <= s[k];
    EXPECT_TRUE(found) << w;
  }
  for (double sk : s) EXPECT_LT(sk, 1e-12);
}

struct check_case {
  const char *what;
  std::vector<double> a;
  int n, maxiter;
  int info;
  std::string hook;
  int k;
  int name_length;
};

TEST(Rpzero2, ArgumentChecksCallTheHookOnce) {
  const check_case rows[] = {
      {"n < 1", {1, 1}, 0, 5, -1, "RPZERO2", 1, 7},
      {"a[0] = 0", {0, 1}, 1, 5, -2, "RPZERO2", 2, 7},
      {"maxiter < 1", {1, 1}, 1, 0, -6, "RPZERO2", 6, 7},
      {"a valid call calls no hook", {1, 1}, 1, 5, 0, "", 0, 0},
  };
  for (const check_case &c : rows) {
    tvtest::hook_calls.clear();
    double zr[1], zi[1], s[1], work[14];
    int iter = 0, info = 7;
    const int iflg = 0;
    tv::rpzero2(&c.n, c.a.data(), zr, zi, &iflg, &c.maxiter, &iter, s, work, &info);
    EXPECT_EQ(info, c.info) << c.what;
    if (c.hook.empty()) {
      EXPECT_TRUE(tvtest::hook_calls.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(tvtest::hook_calls.size(), 1u) << c.what;
    EXPECT_EQ(tvtest::hook_calls[0].hook, "arg_error_hook") << c.what;
    EXPECT_EQ(tvtest::hook_calls[0].name, c.hook) << c.what;
    EXPECT_EQ(tvtest::hook_calls[0].k, c.k) << c.what;
    EXPECT_EQ(tvtest::hook_calls[0].name_length, c.name_length) << c.what;
  }
}

TEST(Cpzero, ArgumentChecksCallTheHookOnce) {
  struct row {
    const char *what;
    int n;
    dcomplex lead;
    int maxit;
    int info;
  } rows[] = {
      {"IN < 1 comes first", 0, {0, 0}, 0, -1},
      {"A(1) = 0 in both parts", 1, {0, 0}, 0, -2},
      {"MAXIT < 1", 1, {1, 0}, 0, -5},
      {"an imaginary leading coefficient is not 0", 1, {0, 1}, 5, 0},
  };
  for (const row &c : rows) {
    tvtest::hook_calls.clear();
    const dcomplex a[] = {c.lead, {1, 0}};
    dcomplex r[1], t[4];
    double s[1];
    const int iflg = 0;
    int iter = 0, info = 7;
    tv::cpzero(&c.n, a, r, &iflg, &c.maxit, &iter, s, t, &info);
    EXPECT_EQ(info, c.info) << c.what;
    if (c.info == 0) {
      EXPECT_TRUE(tvtest::hook_calls.empty()) << c.what;
      EXPECT_TRUE(same(r[0], {0, 1})) << c.what;  // -1 / i
      continue;
    }
    ASSERT_EQ(tvtest::hook_calls.size(), 1u) << c.what;
    EXPECT_EQ(tvtest::hook_calls[0].name, "CPZERO") << c.what;
    EXPECT_EQ(tvtest::hook_calls[0].k, -c.info) << c.what;
    EXPECT_EQ(tvtest::hook_calls[0].name_length, 6) << c.what;
  }
}

}  // namespace
