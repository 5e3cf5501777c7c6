// The complex elementary functions: the library's own four (ccbrt, cexpm1, clog1p, ccot) against
// mpmath's values, their special rules with errno, identities, and the faults mended in ccot and
// ccbrt; the C99 pass-throughs reach their own functions; the VBA entry points and their Info.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "near.h"
#include "tarvex.h"
#include "tarvex_vba.h"

namespace {

using tvtest::near_complex;
using tvtest::near_relative;
using tvtest::same_value;

constexpr double inf = INFINITY;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr int EDOM_CODE = 33;
constexpr int ERANGE_CODE = 34;
const double pi = 3.141592653589793;

struct reference_row {
  const char *function;
  double re, im;
  double f_re, f_im;
  double tolerance;
};

const reference_row reference_rows[] = {
#include "complex_functions.inc"
};

using x_value_form = dcomplex (*)(dcomplex, int *);
using x_sub_form = void (*)(dcomplex, dcomplex *, int *);
using c_sub_form = void (*)(dcomplex, dcomplex *);

struct own_function {
  const char *name;
  x_value_form value;
  x_sub_form sub;
};
const own_function own_functions[] = {
    {"ccbrt", x_ccbrt, x_ccbrt_sub},
    {"cexpm1", x_cexpm1, x_cexpm1_sub},
    {"clog1p", x_clog1p, x_clog1p_sub},
    {"ccot", x_ccot, x_ccot_sub},
};

struct pass_through {
  const char *name;
  c_sub_form c_entry;
  dcomplex(TV_STDCALL *vba_entry)(const dcomplex *);
};
const pass_through pass_throughs[] = {
    {"csqrt", _csqrt_sub, TvCsqrt},    {"cexp", _cexp_sub, TvCexp},
    {"clog", _clog_sub, TvClog},       {"ccos", _ccos_sub, TvCcos},
    {"csin", _csin_sub, TvCsin},       {"ctan", _ctan_sub, TvCtan},
    {"cacos", _cacos_sub, TvCacos},    {"casin", _casin_sub, TvCasin},
    {"catan", _catan_sub, TvCatan},    {"ccosh", _ccosh_sub, TvCcosh},
    {"csinh", _csinh_sub, TvCsinh},    {"ctanh", _ctanh_sub, TvCtanh},
    {"cacosh", _cacosh_sub, TvCacosh}, {"casinh", _casinh_sub, TvCasinh},
    {"catanh", _catanh_sub, TvCatanh},
};

const own_function *find_own(const char *name) {
  for (const auto &f : own_functions)
    if (std::strcmp(f.name, name) == 0) return &f;
  return nullptr;
}

const pass_through *find_pass_through(const char *name) {
  for (const auto &f : pass_throughs)
    if (std::strcmp(f.name, name) == 0) return &f;
  return nullptr;
}

bool same_complex(dcomplex a, dcomplex b) {
  return same_value(a.re, b.re) && same_value(a.im, b.im);
}

TEST(ComplexFunctions, OrdinaryArgumentsAgreeWithMpmath) {
  for (const auto &row : reference_rows) {
    SCOPED_TRACE(::testing::Message() << row.function << "(" << row.re << ", " << row.im << ")");
    const dcomplex z = {row.re, row.im};
    const dcomplex want = {row.f_re, row.f_im};
    if (const own_function *f = find_own(row.function)) {
      int err = -1;
      const dcomplex got = f->value(z, &err);
      EXPECT_TRUE(near_complex(got, want, row.tolerance));
      // The one ordinary row that is flagged: |1 + z| < 2^-26 keeps few correct digits.
      const bool flagged = std::strcmp(row.function, "clog1p") == 0 && row.re == -1;
      EXPECT_EQ(err, flagged ? ERANGE_CODE : 0);
      dcomplex via_sub = {0, 0};
      int sub_err = -1;
      f->sub(z, &via_sub, &sub_err);
      EXPECT_TRUE(same_complex(via_sub, got));
      EXPECT_EQ(sub_err, err);
    } else if (const pass_through *p = find_pass_through(row.function)) {
      dcomplex got = {0, 0};
      p->c_entry(z, &got);
      EXPECT_TRUE(near_complex(got, want, row.tolerance));
      EXPECT_TRUE(same_complex(p->vba_entry(&z), got));
    } else {
      ADD_FAILURE() << "no entry point";
    }
  }
}

struct special_row {
  const char *what;
  x_value_form f;
  dcomplex z;
  dcomplex value;  // exactly, the signs of zeros included
  int err;
};

const special_row special_rows[] = {
    {"ccbrt: +0", x_ccbrt, {0.0, 0.0}, {0.0, 0.0}, 0},
    {"ccbrt: -0 - 0i gives +0", x_ccbrt, {-0.0, -0.0}, {0.0, 0.0}, 0},
    {"ccbrt: NaN real part, z unchanged", x_ccbrt, {nan, 1}, {nan, 1}, 0},
    {"ccbrt: NaN imaginary part, z unchanged", x_ccbrt, {1, nan}, {1, nan}, 0},
    {"ccbrt: NaN goes before an infinity", x_ccbrt, {inf, nan}, {inf, nan}, 0},
    {"ccbrt: +inf", x_ccbrt, {inf, 0.0}, {inf, 0.0}, ERANGE_CODE},
    {"ccbrt: +inf - 5i keeps the sign", x_ccbrt, {inf, -5}, {inf, -0.0}, ERANGE_CODE},
    {"ccbrt: -inf at a third of pi", x_ccbrt, {-inf, 0.0}, {inf, inf}, ERANGE_CODE},
    {"ccbrt: -inf - 0i at minus a third", x_ccbrt, {-inf, -0.0}, {inf, -inf}, ERANGE_CODE},
    {"ccbrt: +inf i", x_ccbrt, {0.0, inf}, {inf, inf}, ERANGE_CODE},
    {"ccbrt: -inf i", x_ccbrt, {0.0, -inf}, {inf, -inf}, ERANGE_CODE},
    {"ccbrt: largest doubles (hypot would overflow)", x_ccbrt, {DBL_MAX, 0.0},
     {5.643803094122362e+102, 0.0}, 0},

    {"cexpm1: NaN real part", x_cexpm1, {nan, 0}, {nan, nan}, 0},
    {"cexpm1: NaN imaginary part", x_cexpm1, {0, nan}, {nan, nan}, 0},
    {"cexpm1: +inf (C99 cexp gives inf)", x_cexpm1, {inf, 0}, {nan, nan}, ERANGE_CODE},
    {"cexpm1: -inf (C99 cexp gives 0)", x_cexpm1, {-inf, 0}, {nan, nan}, ERANGE_CODE},
    {"cexpm1: infinite imaginary part", x_cexpm1, {0, inf}, {nan, nan}, ERANGE_CODE},
    {"cexpm1: 1e-20 is returned exactly", x_cexpm1, {1e-20, -3e-21}, {1e-20, -3e-21}, 0},
    {"cexpm1: -0 - 0i is returned exactly", x_cexpm1, {-0.0, -0.0}, {-0.0, -0.0}, 0},
    {"cexpm1: 710 overflows", x_cexpm1, {710, 0}, {inf, 0}, ERANGE_CODE},

    {"clog1p: NaN real part", x_clog1p, {nan, 0}, {nan, nan}, 0},
    {"clog1p: NaN imaginary part", x_clog1p, {-1, nan}, {nan, nan}, 0},
    {"clog1p: -1 is the pole", x_clog1p, {-1, 0.0}, {nan, nan}, EDOM_CODE},
    {"clog1p: -1 - 0i is the pole", x_clog1p, {-1, -0.0}, {nan, nan}, EDOM_CODE},
    {"clog1p: +inf", x_clog1p, {inf, 0}, {nan, nan}, ERANGE_CODE},
    {"clog1p: infinite imaginary part", x_clog1p, {0, -inf}, {nan, nan}, ERANGE_CODE},
    {"clog1p: 0", x_clog1p, {0.0, 0.0}, {0.0, 0.0}, 0},

    {"ccot: NaN", x_ccot, {nan, 1}, {nan, nan}, 0},
    {"ccot: +inf", x_ccot, {inf, 1}, {nan, nan}, ERANGE_CODE},
    {"ccot: infinite imaginary part", x_ccot, {1, -inf}, {nan, nan}, ERANGE_CODE},
    {"ccot: 0 is a pole", x_ccot, {0.0, 0.0}, {nan, nan}, ERANGE_CODE},
    {"ccot: -0 is a pole", x_ccot, {-0.0, 0.0}, {nan, nan}, ERANGE_CODE},
    {"ccot: pi is a pole (2 pi reduces to 0)", x_ccot, {pi, 0.0}, {nan, nan}, ERANGE_CODE},
    {"ccot: -pi is a pole", x_ccot, {-pi, 0.0}, {nan, nan}, ERANGE_CODE},
    {"ccot: 1 + 400i, cosh overflows and 1/d = 0", x_ccot, {1, 400}, {0.0, nan}, ERANGE_CODE},
    {"ccot: pi + 1e-160i, 1/d overflows", x_ccot, {pi, 1e-160}, {-inf, -inf}, ERANGE_CODE},
};

TEST(ComplexFunctions, SpecialRulesGiveTheirValuesAndErrno) {
  for (const auto &row : special_rows) {
    SCOPED_TRACE(row.what);
    int err = -1;
    const dcomplex got = row.f(row.z, &err);
    EXPECT_TRUE(same_value(got.re, row.value.re));
    EXPECT_TRUE(same_value(got.im, row.value.im));
    EXPECT_EQ(err, row.err);
  }
}

// clog1p flags |1 + z| < 2^-26 and still gives the value; just above the bound it does not.
TEST(ComplexFunctions, Clog1pFlagsArgumentsCloseToThePole) {
  int err = -1;
  const dcomplex by_pole = x_clog1p({-1, 1e-10}, &err);
  EXPECT_TRUE(near_complex(by_pole, {-23.025850929940457, 1.5707963267948966}, 4));
  EXPECT_EQ(err, ERANGE_CODE);
  x_clog1p({-1, 0x1p-26}, &err);
  EXPECT_EQ(err, 0);
  x_clog1p({-1, 0x1p-27}, &err);
  EXPECT_EQ(err, ERANGE_CODE);
}

// Where |z| is beyond the largest double, log(1 + z) is still a finite, ordinary number: no range
// error (the modulus that chooses the branch overflowed, and its ERANGE leaked into err). mpmath.
TEST(ComplexFunctions, Clog1pOfAHugeModulusIsNoRangeError) {
  const struct {
    const char *what;
    dcomplex z;
    dcomplex want;
  } rows[] = {
      {"both parts the largest double", {DBL_MAX, DBL_MAX}, {710.1292864836639, 0.7853981633974483}},
      {"third quadrant", {-DBL_MAX, -DBL_MAX}, {710.1292864836639, -2.356194490192345}},
      {"second quadrant", {-DBL_MAX, DBL_MAX / 2}, {709.8942846690411, 2.677945044588987}},
      {"imaginary part the larger", {1e308, DBL_MAX}, {709.9175106156894, 1.0631532171418951}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    int err = -1;
    EXPECT_TRUE(near_complex(x_clog1p(row.z, &err), row.want, 4));
    EXPECT_EQ(err, 0);
    int32_t info = -1;
    TvClog1p(&row.z, &info);
    EXPECT_EQ(info, 0);
  }
}

// Near its poles the cotangent's denominator cosh 2y - cos 2x cancels to 0 in double arithmetic;
// the series replaces it before any pole test, so these are finite, not (NaN, NaN) with ERANGE.
TEST(ComplexFunctions, CcotNearZeroIsNotAPole) {
  const struct {
    const char *what;
    dcomplex z;
    dcomplex want;  // mpmath
  } rows[] = {
      {"1e-9", {1e-9, 0}, {999999999.9999999, 0}},
      {"-1e-9", {-1e-9, 0}, {-999999999.9999999, 0}},
      {"1e-150", {1e-150, 0}, {1e150, 0}},
      {"1e-9 i", {0, 1e-9}, {0, -999999999.9999999}},
      // Below 2^-500 the denominator's terms underflow: once a false pole, once (inf, NaN) with err 0.
      {"1e-160", {1e-160, 0}, {1e160, 0}},
      {"1e-300 i", {0, 1e-300}, {0, -1e300}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    int err = -1;
    EXPECT_TRUE(near_complex(x_ccot(row.z, &err), row.want, 4));
    EXPECT_EQ(err, 0);
  }
}

// The series must not stop while its odd terms still count: with |2y| = |rho| the even term of the
// first pair vanishes, yet (Y^6 + rho^6)/720 is far above the rounding level.
TEST(ComplexFunctions, CcotSeriesStopsOnlyWhenBothTermsAreNegligible) {
  // mpmath: cot(1e-3 + 1e-3 i); stopping after the first pair is off by about 200 eps.
  int err = -1;
  const dcomplex got = x_ccot({1e-3, 1e-3}, &err);
  EXPECT_TRUE(near_complex(got, {499.9996666667111, -500.0003333333778}, 4));
  EXPECT_EQ(err, 0);
}

// Large real parts, where the reduction by the nearest multiple of the double pi misses rho by more
// than rho: one of these never returned, the others answered a false pole, 0, or a value off in
// the fourth digit. mpmath at the same doubles.
TEST(ComplexFunctions, CcotFarFromTheOrigin) {
  const struct {
    dcomplex z;
    dcomplex want;
  } rows[] = {
      {{5.000000000025704e21, 0}, {1204.0322595492867, 0}},
      {{5.000000000002647e19, 0}, {328.54456456388224, 0}},
      {{5.000000000000863e17, 0}, {-517.24953891611666, 0}},
      {{5000000000.251375, 0}, {-308.60872751780205, 0}},
      {{5.000000000025704e21, 1e-4}, {1186.8268931371606, -142.89788610745325}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(::testing::Message() << row.z.re << " + " << row.z.im << "i");
    int err = -1;
    EXPECT_TRUE(near_complex(x_ccot(row.z, &err), row.want, 64));
    EXPECT_EQ(err, 0);
  }
}

TEST(ComplexFunctions, Identities) {
  const dcomplex points[] = {{0.3, 0.4}, {-2, 1}, {5, -7}, {-0.001, 0.002}, {1e-4, 2e-5},
                             {0.7, -0.3}, {-3, -0.5}, {1e200, 1e200}};
  for (const dcomplex z : points) {
    SCOPED_TRACE(::testing::Message() << "(" << z.re << ", " << z.im << ")");
    int err = -1;
    // ccbrt(z)^3 = z.
    const dcomplex c = x_ccbrt(z, &err);
    EXPECT_TRUE(near_complex(_cmul(_cmul(c, c), c), z, 8));
    EXPECT_EQ(err, 0);
    // ccot(z) ctan(z) = 1 (away from overflow).
    if (std::fabs(z.re) < 100) {
      dcomplex t;
      _ctan_sub(z, &t);
      EXPECT_TRUE(near_complex(_cmul(x_ccot(z, &err), t), {1, 0}, 16));
      EXPECT_EQ(err, 0);
      // log(1 + expm1(z)) = z where the imaginary part stays within (-pi, pi].
      if (std::fabs(z.im) < 3) {
        const dcomplex e = x_cexpm1(z, &err);
        EXPECT_TRUE(near_complex(x_clog1p(e, &err), z, 16));
      }
    }
  }
}

// On the real axis the complex forms equal the real functions, series and cexp branches alike.
TEST(ComplexFunctions, RealAxisAgreesWithExpm1AndLog1p) {
  const double xs[] = {-0.9, -0.5, -0.375, -0.1, -1e-8, 1e-300, 1e-12, 0.01, 0.2, 0.375,
                       0.4999, 0.5001, 1, 3};
  for (const double x : xs) {
    SCOPED_TRACE(x);
    int err = -1;
    const dcomplex e = x_cexpm1({x, 0.0}, &err);
    EXPECT_TRUE(near_relative(e.re, std::expm1(x), 4));
    EXPECT_EQ(e.im, 0);
    EXPECT_EQ(err, 0);
    const dcomplex l = x_clog1p({x, 0.0}, &err);
    EXPECT_TRUE(near_relative(l.re, std::log1p(x), 4));
    EXPECT_EQ(l.im, 0);
    EXPECT_EQ(err, 0);
  }
}

// The series branch of cexpm1 at 0.25 against the real expm1, and its cexp branch at 1.
TEST(ComplexFunctions, Cexpm1Branches) {
  int err = -1;
  EXPECT_TRUE(near_relative(x_cexpm1({0.25, 0.0}, &err).re, std::expm1(0.25), 2));
  EXPECT_EQ(x_cexpm1({1.0, 0.0}, &err).re, std::exp(1.0) - 1);
}

// ---- VBA entry points ------------------------------------------------------------------------

TEST(ComplexFunctionsVba, OwnFunctionsGiveInfoOneWhenErrnoIsSet) {
  const struct {
    const char *what;
    dcomplex(TV_STDCALL *f)(const dcomplex *, int32_t *);
    dcomplex z;
    int32_t info;
  } rows[] = {
      {"Ccbrt -8", TvCcbrt, {-8, 0}, 0},
      {"Ccbrt infinite", TvCcbrt, {-inf, 0}, 1},
      {"Ccbrt NaN", TvCcbrt, {nan, 0}, 0},
      {"Cexpm1 0.25", TvCexpm1, {0.25, 0}, 0},
      {"Cexpm1 infinite", TvCexpm1, {inf, 0}, 1},
      {"Clog1p 1e-10", TvClog1p, {1e-10, 0}, 0},
      {"Clog1p -1 (EDOM)", TvClog1p, {-1, 0}, 1},
      {"Clog1p near -1 (ERANGE)", TvClog1p, {-1, 1e-10}, 1},
      {"Ccot 0.7 + 0.3i", TvCcot, {0.7, 0.3}, 0},
      {"Ccot 0 (pole)", TvCcot, {0, 0}, 1},
      {"Ccot 1e-9", TvCcot, {1e-9, 0}, 0},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    int32_t info = 12345;
    const dcomplex got = row.f(&row.z, &info);
    EXPECT_EQ(info, row.info);
    // The same value as the special-function entry point.
    int err = -1;
    const x_value_form x = row.f == TvCcbrt    ? x_ccbrt
                           : row.f == TvCexpm1 ? x_cexpm1
                           : row.f == TvClog1p ? x_clog1p
                                               : x_ccot;
    EXPECT_TRUE(same_complex(got, x(row.z, &err)));
  }
}

}  // namespace
