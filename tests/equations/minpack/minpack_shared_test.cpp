// MINPACK's shared routines: DPMPAR's published constants, ENORM against closed forms and against
// MINPACK itself over each of its three ranges, and QRFAC against MINPACK and against the identity
// A·P = Q·R rebuilt from the Householder vectors it leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "equations/minpack/minpack.h"

namespace {

struct enorm_reference {
  const char *what;
  std::vector<double> x;
  double norm;
};

struct qrfac_reference {
  const char *what;
  int m, n;
  bool pivot;
  std::vector<double> a, after;
  std::vector<int> ipvt;
  std::vector<double> rdiag, acnorm;
};

#include "minpack_shared_ref.inc"

void PrintTo(const enorm_reference &k, std::ostream *os) { *os << k.what; }
void PrintTo(const qrfac_reference &k, std::ostream *os) { *os << k.what; }

double dpmpar(int i) { return tv::DPMPAR(&i); }

double enorm(const std::vector<double> &x) {
  const int n = static_cast<int>(x.size());
  return tv::ENORM(&n, x.data());
}

TEST(Dpmpar, PublishedDecimalValues) {
  EXPECT_EQ(dpmpar(1), std::strtod("2.22044604926e-16", nullptr));
  EXPECT_EQ(dpmpar(2), std::strtod("2.22507385852e-308", nullptr));
  EXPECT_EQ(dpmpar(3), std::strtod("1.79769313485e+308", nullptr));
}

TEST(Dpmpar, PrecisionLiesAboveTwoToTheMinus52) {
  // 19647 units in the last place above 2^-52; the units there are 2^-104.
  EXPECT_EQ(dpmpar(1) - std::ldexp(1.0, -52), 19647 * std::ldexp(1.0, -104));
  EXPECT_GT(dpmpar(2), 2.2250738585072014e-308);  // a little above the smallest normal
  EXPECT_LT(dpmpar(3), 1.7976931348623157e308);   // a little below the largest finite
}

struct enorm_closed_case {
  const char *what;
  std::vector<double> x;
  double norm;
};

TEST(Enorm, ClosedForms) {
  const enorm_closed_case cases[] = {
      {"3-4-5 triangle", {3, 4}, 5},
      {"empty vector", {}, 0},
      {"large without overflow", {1e300, 1e300}, 1.4142135623730951e300},
      {"small without underflow", {1e-300, 1e-300}, 1.4142135623730951e-300},
      {"a single negative component", {-2.5}, 2.5},
      {"one large among small", {1e-30, 1e30}, 1e30},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    const double got = enorm(k.x);
    EXPECT_NEAR(got, k.norm, 2 * std::ldexp(std::fabs(k.norm), -52));
  }
}

TEST(Enorm, CountBelowOneGivesZero) {
  const double x[] = {1, 2, 3};
  const int zero = 0, negative = -3;
  EXPECT_EQ(tv::ENORM(&zero, x), 0.0);
  EXPECT_EQ(tv::ENORM(&negative, x), 0.0);
}

TEST(Enorm, NanComesThrough) {
  EXPECT_TRUE(std::isnan(enorm({1.0, NAN, 2.0})));
  EXPECT_TRUE(std::isnan(enorm({NAN})));
}

class EnormOracle : public ::testing::TestWithParam<enorm_reference> {};

// The same three sums in the same order as MINPACK's: the same double, bit for bit.
TEST_P(EnormOracle, AgreesWithMinpack) {
  const auto &k = GetParam();
  EXPECT_EQ(enorm(k.x), k.norm);
}

INSTANTIATE_TEST_SUITE_P(Minpack, EnormOracle, ::testing::ValuesIn(enorm_cases));

struct factored {
  std::vector<double> a, rdiag, acnorm, wa;
  std::vector<int> ipvt;
};

factored run_qrfac(const qrfac_reference &k) {
  factored f{k.a, std::vector<double>(k.n), std::vector<double>(k.n), std::vector<double>(k.n),
             std::vector<int>(k.n, 12345)};
  const int pivot = k.pivot ? tv::minpack::flag_true : tv::minpack::flag_false;
  const int lipvt = k.pivot ? k.n : 1;
  tv::QRFAC(&k.m, &k.n, f.a.data(), &k.m, &pivot, f.ipvt.data(), &lipvt, f.rdiag.data(),
            f.acnorm.data(), f.wa.data());
  return f;
}

class QrfacOracle : public ::testing::TestWithParam<qrfac_reference> {};

TEST_P(QrfacOracle, AgreesWithMinpack) {
  const auto &k = GetParam();
  const factored f = run_qrfac(k);
  double scale = 1;
  for (double v : k.acnorm) scale = std::fmax(scale, v);
  const double tol = 8 * std::ldexp(scale, -52);
  for (std::size_t i = 0; i < f.a.size(); ++i) EXPECT_NEAR(f.a[i], k.after[i], tol) << "a[" << i << "]";
  for (int j = 0; j < k.n; ++j) {
    EXPECT_NEAR(f.rdiag[j], k.rdiag[j], tol) << "rdiag " << j + 1;
    EXPECT_NEAR(f.acnorm[j], k.acnorm[j], tol) << "acnorm " << j + 1;
    // Without pivoting ipvt is left alone.
    EXPECT_EQ(f.ipvt[j], k.pivot ? k.ipvt[j] : 12345) << "ipvt " << j + 1;
  }
}

// Q·R rebuilt from the reflections equals the input with its columns permuted.
TEST_P(QrfacOracle, ReflectionsRebuildThePermutedMatrix) {
  const auto &k = GetParam();
  const factored f = run_qrfac(k);
  const int m = k.m, n = k.n, minmn = std::min(m, n);
  // R (m x n): strict upper part from a, diagonal from rdiag.
  std::vector<double> qr(static_cast<std::size_t>(m) * n, 0.0);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i <= std::min(j, m - 1); ++i) qr[i + j * m] = i == j ? f.rdiag[j] : f.a[i + j * m];
  // Apply H_1 ... H_minmn from the left, the last first: H_j = I - v vᵀ / v(j).
  for (int j = minmn - 1; j >= 0; --j) {
    const double vj = f.a[j + j * m];
    if (vj == 0) continue;
    for (int c = 0; c < n; ++c) {
      double s = 0;
      for (int i = j; i < m; ++i) s += f.a[i + j * m] * qr[i + c * m];
      for (int i = j; i < m; ++i) qr[i + c * m] -= s / vj * f.a[i + j * m];
    }
  }
  double scale = 1;
  for (double v : k.acnorm) scale = std::fmax(scale, v);
  for (int j = 0; j < n; ++j) {
    const int source = k.pivot ? f.ipvt[j] - 1 : j;
    for (int i = 0; i < m; ++i)
      EXPECT_NEAR(qr[i + j * m], k.a[i + source * m], 32 * std::ldexp(scale, -52))
          << "(" << i + 1 << ", " << j + 1 << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Minpack, QrfacOracle, ::testing::ValuesIn(qrfac_cases));

TEST(Qrfac, ZeroColumnBelowTheDiagonalIsLeftAlone) {
  // Column 1 is a multiple of e1, so the first reflection keeps column 2 zero from row 2 down.
  const int m = 3, n = 3, no = tv::minpack::flag_false, lipvt = 1;
  std::vector<double> a = {2, 0, 0, 5, 0, 0, 1, 1, 1};
  std::vector<double> rdiag(3), acnorm(3), wa(3);
  int ipvt = 0;
  tv::QRFAC(&m, &n, a.data(), &m, &no, &ipvt, &lipvt, rdiag.data(), acnorm.data(), wa.data());
  EXPECT_EQ(rdiag[1], 0.0);
  EXPECT_EQ(a[1 + 1 * 3], 0.0);
  EXPECT_EQ(a[2 + 1 * 3], 0.0);
  EXPECT_EQ(ipvt, 0);
}

}  // namespace
