// The real elementary functions: the special-function entry points against mpmath's values and
// against every special rule with its errno code, the faults of Boost 1.74 that the front ends
// settle, and the VBA entry points' results and Info codes, each in the order its checks run.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "near.h"
#include "tarvex.h"
#include "tarvex_vba.h"

namespace {

using tvtest::near_relative;
using tvtest::same_value;

// The nan here is a quiet NaN. Rows that expect NaN are checked with isnan or near_relative, never
// with equality, because NaN compares unequal even to itself.
constexpr double inf = INFINITY;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr int EDOM_CODE = 33;    // the codes cross the interface as these numbers
constexpr int ERANGE_CODE = 34;
// This is the double nearest pi. Expected results such as Acos -1, Asin 0.5 and Atan2 0, -1 are
// written as pi, pi / 6 and so on, and compared within 2 eps.
const double pi = 3.141592653589793;

// A row of the included reference table. function picks the x_ entry point that call_x runs, y is
// read only by powm1, and value is the reference result.
struct reference_row {
  const char *function;
  double x;
  double y;
  double value;
};

// Each initializer in the included file must give the four fields of reference_row in their order.
const reference_row reference_rows[] = {
#include "elementary_functions.inc"
};

// Routes a row to its x_ entry point by exact name match. Factorial truncates x to an int, so its
// rows must hold whole counts. An unknown name records a non-fatal failure and returns NaN, so the
// row's value check fails as well.
double call_x(const char *function, double x, double y, int *err) {
  if (std::strcmp(function, "factorial") == 0) return x_factorial(static_cast<int>(x), err);
  if (std::strcmp(function, "sqrt1pm1") == 0) return x_sqrt1pm1(x, err);
  if (std::strcmp(function, "powm1") == 0) return x_powm1(x, y, err);
  if (std::strcmp(function, "sin_pi") == 0) return x_sin_pi(x, err);
  if (std::strcmp(function, "cos_pi") == 0) return x_cos_pi(x, err);
  ADD_FAILURE() << "no entry point for " << function;
  return nan;
}

// The tolerance per function, in units of DBL_EPSILON relative to the reference: the table holds
// correctly rounded factorials; the others are within a few roundings of Boost's and the C
// library's evaluations.
double tolerance(const char *function) {
  if (std::strcmp(function, "factorial") == 0) return 0;
  if (std::strcmp(function, "powm1") == 0) return 8;
  return 4;
}

// Every row in the reference table is an ordinary argument, so err must come back 0. It starts at
// -1, so an entry point that never writes err fails the check.
TEST(ElementaryFunctions, OrdinaryArgumentsAgreeWithMpmath) {
  for (const auto &row : reference_rows) {
    SCOPED_TRACE(::testing::Message() << row.function << "(" << row.x << ", " << row.y << ")");
    int err = -1;
    const double got = call_x(row.function, row.x, row.y, &err);
    EXPECT_TRUE(near_relative(got, row.value, tolerance(row.function)));
    EXPECT_EQ(err, 0);
  }
}

// One special rule of an x_ entry point: the argument, the exact value it must produce and the
// errno code it must report. y matters only for powm1.
struct special_row {
  const char *what;
  const char *function;
  double x;
  double y;
  double value;  // compared exactly, zeros without their sign
  int err;
};

// Grouped by function: NaN passing without errno, infinities with ERANGE, EDOM domain errors, and
// poles. For powm1 with base -inf, an integer exponent's parity picks the sign. 2^52 + 1 is odd
// and gives -inf, while every double beyond 2^53, such as 1e300, is even and gives +inf. The
// sin_pi and cos_pi rows at 2^31 and 2^32 put the integer part outside 32-bit range.
const special_row special_rows[] = {
    {"factorial: 0! = 1", "factorial", 0, 0, 1, 0},
    {"factorial: 22! is exact", "factorial", 22, 0, 1124000727777607680000.0, 0},
    {"factorial: 170! is the last finite entry", "factorial", 170, 0, 7.257415615307999e+306, 0},
    {"factorial: 171! overflows", "factorial", 171, 0, inf, ERANGE_CODE},
    {"factorial: -1 is a count above 170", "factorial", -1, 0, inf, ERANGE_CODE},
    {"factorial: the most negative int too", "factorial", INT_MIN, 0, inf, ERANGE_CODE},

    {"sqrt1pm1: NaN passes without errno", "sqrt1pm1", nan, 0, nan, 0},
    {"sqrt1pm1: below -1 is a domain error", "sqrt1pm1", -1.0000000000000002, 0, nan, EDOM_CODE},
    {"sqrt1pm1: -infinity is a domain error", "sqrt1pm1", -inf, 0, nan, EDOM_CODE},
    {"sqrt1pm1: -1 gives -1 without error", "sqrt1pm1", -1, 0, -1, 0},
    {"sqrt1pm1: +infinity is out of range", "sqrt1pm1", inf, 0, inf, ERANGE_CODE},
    {"sqrt1pm1: 1e-20 gives x/2", "sqrt1pm1", 1e-20, 0, 5e-21, 0},
    {"sqrt1pm1: 3 gives 1", "sqrt1pm1", 3, 0, 1, 0},

    {"powm1: NaN x", "powm1", nan, 2, nan, 0},
    {"powm1: NaN y", "powm1", 2, nan, nan, 0},
    {"powm1: NaN y with infinite x", "powm1", inf, nan, nan, 0},
    {"powm1: +inf ^ 2", "powm1", inf, 2, inf, ERANGE_CODE},
    {"powm1: +inf ^ 0", "powm1", inf, 0, 0, ERANGE_CODE},
    {"powm1: +inf ^ -2", "powm1", inf, -2, -1, ERANGE_CODE},
    {"powm1: +inf ^ -inf", "powm1", inf, -inf, -1, ERANGE_CODE},
    {"powm1: -inf ^ 0.5 (not an integer)", "powm1", -inf, 0.5, nan, ERANGE_CODE},
    {"powm1: -inf ^ -2.5 (not an integer)", "powm1", -inf, -2.5, nan, ERANGE_CODE},
    {"powm1: -inf ^ 3 (odd)", "powm1", -inf, 3, -inf, ERANGE_CODE},
    {"powm1: -inf ^ (2^52 + 1) (odd)", "powm1", -inf, 4503599627370497.0, -inf, ERANGE_CODE},
    {"powm1: -inf ^ 2 (even)", "powm1", -inf, 2, inf, ERANGE_CODE},
    {"powm1: -inf ^ 1e300 (even: beyond 2^53)", "powm1", -inf, 1e300, inf, ERANGE_CODE},
    {"powm1: -inf ^ +inf (even)", "powm1", -inf, inf, inf, ERANGE_CODE},
    {"powm1: -inf ^ 0", "powm1", -inf, 0, 0, ERANGE_CODE},
    {"powm1: -inf ^ -3", "powm1", -inf, -3, -1, ERANGE_CODE},
    {"powm1: -inf ^ -inf", "powm1", -inf, -inf, -1, ERANGE_CODE},
    {"powm1: 2 ^ +inf", "powm1", 2, inf, inf, ERANGE_CODE},
    {"powm1: -2 ^ +inf", "powm1", -2, inf, inf, ERANGE_CODE},
    {"powm1: 1 ^ +inf", "powm1", 1, inf, 0, ERANGE_CODE},
    {"powm1: -1 ^ +inf", "powm1", -1, inf, 0, ERANGE_CODE},
    {"powm1: 0.5 ^ +inf", "powm1", 0.5, inf, -1, ERANGE_CODE},
    {"powm1: 0 ^ +inf", "powm1", 0, inf, -1, ERANGE_CODE},
    {"powm1: 2 ^ -inf, no error", "powm1", 2, -inf, -1, 0},
    {"powm1: -2 ^ -inf, no error", "powm1", -2, -inf, -1, 0},
    {"powm1: 1 ^ -inf, no error", "powm1", 1, -inf, 0, 0},
    {"powm1: -1 ^ -inf, no error", "powm1", -1, -inf, 0, 0},
    {"powm1: 0.5 ^ -inf", "powm1", 0.5, -inf, inf, ERANGE_CODE},
    {"powm1: -0.5 ^ -inf", "powm1", -0.5, -inf, inf, ERANGE_CODE},
    {"powm1: 0 ^ -inf", "powm1", 0, -inf, inf, ERANGE_CODE},
    {"powm1: 0 ^ 2 (Boost 1.74 never returns)", "powm1", 0, 2, -1, 0},
    {"powm1: -0 ^ 2", "powm1", -0.0, 2, -1, 0},
    {"powm1: 0 ^ 3", "powm1", 0, 3, -1, 0},
    {"powm1: 0 ^ 0.5", "powm1", 0, 0.5, -1, 0},
    {"powm1: 0 ^ 0", "powm1", 0, 0, 0, 0},
    {"powm1: -0 ^ 0", "powm1", -0.0, 0, 0, 0},
    {"powm1: 0 ^ -1 is the pole", "powm1", 0, -1, inf, ERANGE_CODE},
    {"powm1: -0 ^ -1 is the negative pole", "powm1", -0.0, -1, -inf, ERANGE_CODE},
    {"powm1: -0 ^ -2 is the positive pole", "powm1", -0.0, -2, inf, ERANGE_CODE},
    {"powm1: -0 ^ -0.5 is the positive pole", "powm1", -0.0, -0.5, inf, ERANGE_CODE},
    {"powm1: -8 ^ (1/3) is a domain error", "powm1", -8, 1.0 / 3.0, nan, EDOM_CODE},
    {"powm1: -2 ^ 0.5 is a domain error", "powm1", -2, 0.5, nan, EDOM_CODE},
    {"powm1: 10 ^ 400 overflows", "powm1", 10, 400, inf, ERANGE_CODE},
    {"powm1: -10 ^ 401 overflows negatively", "powm1", -10, 401, -inf, ERANGE_CODE},
    {"powm1: 0.5 ^ 2000 is -1; pow's underflow on the way is no error", "powm1", 0.5, 2000, -1, 0},
    {"powm1: -0.5 ^ 2001 is -1 likewise", "powm1", -0.5, 2001, -1, 0},
    {"powm1: 1 ^ 1e300", "powm1", 1, 1e300, 0, 0},

    {"sin_pi: NaN", "sin_pi", nan, 0, nan, 0},
    {"sin_pi: +inf", "sin_pi", inf, 0, nan, ERANGE_CODE},
    {"sin_pi: -inf", "sin_pi", -inf, 0, nan, ERANGE_CODE},
    {"sin_pi: 1 is exactly 0", "sin_pi", 1, 0, 0, 0},
    {"sin_pi: -3 is exactly 0", "sin_pi", -3, 0, 0, 0},
    {"sin_pi: 0.5", "sin_pi", 0.5, 0, 1, 0},
    {"sin_pi: -0.5", "sin_pi", -0.5, 0, -1, 0},
    {"sin_pi: 2^31 + 1.5, odd integer part", "sin_pi", 2147483649.5, 0, -1, 0},
    {"sin_pi: -(2^31 + 1.5)", "sin_pi", -2147483649.5, 0, 1, 0},
    {"sin_pi: 2^32 + 0.5, even integer part", "sin_pi", 4294967296.5, 0, 1, 0},
    {"sin_pi: 1e300 is an integer", "sin_pi", 1e300, 0, 0, 0},

    {"cos_pi: NaN", "cos_pi", nan, 0, nan, 0},
    {"cos_pi: +inf", "cos_pi", inf, 0, nan, ERANGE_CODE},
    {"cos_pi: -inf", "cos_pi", -inf, 0, nan, ERANGE_CODE},
    {"cos_pi: 0.5 is exactly 0", "cos_pi", 0.5, 0, 0, 0},
    {"cos_pi: 1", "cos_pi", 1, 0, -1, 0},
    {"cos_pi: -1", "cos_pi", -1, 0, -1, 0},
    {"cos_pi: 2^31 + 1, odd", "cos_pi", 2147483649.0, 0, -1, 0},
    {"cos_pi: -(2^31 + 1), odd", "cos_pi", -2147483649.0, 0, -1, 0},
    {"cos_pi: 2^32 + 1, odd", "cos_pi", 4294967297.0, 0, -1, 0},
    {"cos_pi: 2^53 - 1, odd", "cos_pi", 9007199254740991.0, 0, -1, 0},
    {"cos_pi: 2^53, even", "cos_pi", 9007199254740992.0, 0, 1, 0},
    {"cos_pi: 1e300, even", "cos_pi", 1e300, 0, 1, 0},
};

// Runs each special row through call_x, so a misspelled function name also fails here.
TEST(ElementaryFunctions, SpecialRulesGiveTheirValuesAndErrno) {
  for (const auto &row : special_rows) {
    SCOPED_TRACE(row.what);
    int err = -1;
    const double got = call_x(row.function, row.x, row.y, &err);
    // Equality treats -0.0 and 0.0 alike, so these rows check a zero's value but not its sign.
    // Signed zeros are checked with same_value in their own test.
    if (std::isnan(row.value))
      EXPECT_TRUE(std::isnan(got)) << got;
    else
      EXPECT_EQ(got, row.value);
    EXPECT_EQ(err, row.err);
  }
}

// Results that underflow to a subnormal number are flagged, with the value kept.
TEST(ElementaryFunctions, SubnormalResultsGiveErange) {
  // err starts at 0 here, so a code of ERANGE can only come from the call itself.
  int err = 0;
  // 1e-310 is below DBL_MIN (about 2.2e-308), so pi * 1e-310 is subnormal and holds fewer
  // significant bits than a normal double. That is why the comparison is loose.
  EXPECT_TRUE(near_relative(x_sin_pi(1e-310, &err), pi * 1e-310, 1e-5));  // subnormal: few bits
  EXPECT_EQ(err, ERANGE_CODE);
  // 2^(1e-320) - 1 = 1e-320 ln 2, subnormal.
  EXPECT_TRUE(near_relative(x_powm1(2, 1e-320, &err), 1e-320 * 0.6931471805599453, 1e-3));
  // The powm1 result is flagged the same way. Its value 1e-320 * ln 2 is also below DBL_MIN.
  EXPECT_EQ(err, ERANGE_CODE);
}

// The signs of the zeros of sin(pi x): those of sin on the same branch.
TEST(ElementaryFunctions, SinPiZerosAreSigned) {
  // same_value is used because EXPECT_EQ would accept a zero of either sign. For example,
  // sin_pi(-2) must give -0, the same sign sin gives just left of an even multiple of pi.
  int err = 0;
  EXPECT_TRUE(same_value(x_sin_pi(0.0, &err), 0.0));
  EXPECT_TRUE(same_value(x_sin_pi(-0.0, &err), -0.0));
  EXPECT_TRUE(same_value(x_sin_pi(2.0, &err), 0.0));
  EXPECT_TRUE(same_value(x_sin_pi(-2.0, &err), -0.0));
}

// The entry point clears errno before the call: a code left from earlier does not leak into err.
TEST(ElementaryFunctions, ErrIsTheErrnoOfThisCallOnly) {
  // A leftover ERANGE is planted before a call that raises nothing. An err of 0 then shows the
  // entry point reports only what happens during its own call.
  errno = ERANGE;
  int err = -1;
  EXPECT_EQ(x_sin_pi(0.5, &err), 1.0);
  EXPECT_EQ(err, 0);
}

// ---- VBA entry points ------------------------------------------------------------------------

TEST(ElementaryVba, ClassificationAnswersVbaBooleans) {
  // A classification row. expected is a VARIANT_BOOL: -1 for true, 0 for false.
  struct row {
    const char *what;
    VARIANT_BOOL(TV_STDCALL *f)(const double *);
    double x;
    VARIANT_BOOL expected;
  };
  // -nan has its sign bit set. So Signbit -NaN must answer -1 while Signbit +NaN answers 0, and
  // IsNan answers -1 for both.
  const row rows[] = {
      {"IsFinite 1", TvIsFinite, 1.0, -1},
      {"IsFinite largest double", TvIsFinite, DBL_MAX, -1},
      {"IsFinite +inf", TvIsFinite, inf, 0},
      {"IsFinite -inf", TvIsFinite, -inf, 0},
      {"IsFinite NaN", TvIsFinite, nan, 0},
      {"IsInf +inf", TvIsInf, inf, -1},
      {"IsInf -inf", TvIsInf, -inf, -1},
      {"IsInf 1", TvIsInf, 1.0, 0},
      {"IsInf NaN", TvIsInf, nan, 0},
      {"IsNan NaN", TvIsNan, nan, -1},
      {"IsNan -NaN", TvIsNan, -nan, -1},
      {"IsNan inf", TvIsNan, inf, 0},
      {"IsNormal 1", TvIsNormal, 1.0, -1},
      {"IsNormal smallest normal", TvIsNormal, DBL_MIN, -1},
      {"IsNormal subnormal", TvIsNormal, 1e-310, 0},
      {"IsNormal 0", TvIsNormal, 0.0, 0},
      {"IsNormal inf", TvIsNormal, inf, 0},
      {"IsNormal NaN", TvIsNormal, nan, 0},
      {"Signbit -0", TvSignbit, -0.0, -1},
      {"Signbit +0", TvSignbit, 0.0, 0},
      {"Signbit -1", TvSignbit, -1.0, -1},
      {"Signbit -inf", TvSignbit, -inf, -1},
      {"Signbit -NaN", TvSignbit, -nan, -1},
      {"Signbit +NaN", TvSignbit, nan, 0},
  };
  // Each function takes its argument by address, so the row's own x is passed.
  for (const auto &r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.f(&r.x), r.expected);
  }
}

TEST(ElementaryVba, FmaRoundsTheProductBeforeTheSum) {
  // The double nearest 0.1 lies slightly above 0.1, so the exact product with 10 is 1 + 2^-54.
  // Rounding the product first gives 1, and adding -1 leaves exactly +0.
  const double x = 0.1, y = 10, z = -1;
  // 0.1 * 10 rounds to 1 exactly; the fused operation keeps the product's 2^-54 excess.
  EXPECT_TRUE(same_value(TvFma(&x, &y, &z), 0.0));
  // The fused std::fma keeps the 2^-54 excess. This shows TvFma's result is not a single-rounding
  // fma.
  EXPECT_EQ(std::fma(x, y, z), 0x1p-54);
  // The 2^-54 excess written in decimal.
  EXPECT_EQ(0x1p-54, 5.551115123125783e-17);
}

// info is -1 when an argument is refused before any evaluation, 1 when the evaluation raises a
// range or domain error, and 0 otherwise.
struct vba_row {
  const char *what;
  std::function<double(int32_t *)> call;
  double value;  // within 2 eps; NaN, infinities and zeros exactly
  int32_t info;
};

std::vector<vba_row> vba_rows() {
  // one, two and count bind an entry point and copies of its operands into a closure. The closure
  // passes the addresses of its own captured copies, so those pointers stay valid when the row is
  // called later in the test loop.
  auto one = [](double(TV_STDCALL *f)(const double *, int32_t *), double x) {
    return [f, x](int32_t *info) { return f(&x, info); };
  };
  auto two = [](double(TV_STDCALL *f)(const double *, const double *, int32_t *), double x,
                double y) {
    return [f, x, y](int32_t *info) { return f(&x, &y, info); };
  };
  // TvFactorial takes its count as an int32_t, so this builder captures the count and nothing
  // else.
  auto count = [](int32_t n) { return [n](int32_t *info) { return TvFactorial(&n, info); }; };
  // Within each function, the rows follow the order its checks run. A refusal (-1) comes before
  // the evaluation's errno (1). Log2 -0 passes the sign check because -0 is not below 0, then
  // meets the pole and gives -inf with 1. Atan2 0, -0 is refused and still returns 0. Atan2
  // 1e-300, 1e300 underflows to 0, yet answers 0 because errno is not read for it.
  return {
      {"Factorial -1 is refused", count(-1), nan, -1},
      {"Factorial INT_MIN is refused", count(INT32_MIN), nan, -1},
      {"Factorial 0", count(0), 1, 0},
      {"Factorial 170", count(170), 7.257415615307999e+306, 0},
      {"Factorial 171 overflows", count(171), inf, 1},

      {"Hypot 3, 4", two(TvHypot, 3, 4), 5, 0},
      {"Hypot overflows", two(TvHypot, 1.3e308, 1.3e308), inf, 1},
      {"Hypot inf, NaN", two(TvHypot, inf, nan), inf, 0},

      {"Expm1 710 overflows", one(TvExpm1, 710), inf, 1},
      {"Expm1 -inf", one(TvExpm1, -inf), -1, 0},
      {"Expm1 NaN", one(TvExpm1, nan), nan, 0},
      {"Exp2 1.5", one(TvExp2, 1.5), 2.8284271247461903, 0},
      {"Exp2 1024 overflows", one(TvExp2, 1024), inf, 1},
      {"Exp2 -1100 underflows to 0", one(TvExp2, -1100), 0, 1},

      {"Log1p -1.5 is refused", one(TvLog1p, -1.5), nan, -1},
      {"Log1p -inf is refused", one(TvLog1p, -inf), nan, -1},
      {"Log1p -1 is the pole", one(TvLog1p, -1), -inf, 1},
      {"Log1p NaN passes the check", one(TvLog1p, nan), nan, 0},
      {"Log1p 1e-300", one(TvLog1p, 1e-300), 1e-300, 0},
      {"Log2 -1e-300 is refused", one(TvLog2, -1e-300), nan, -1},
      {"Log2 -0 passes the check, pole", one(TvLog2, -0.0), -inf, 1},
      {"Log2 0 is the pole", one(TvLog2, 0), -inf, 1},
      {"Log2 8", one(TvLog2, 8), 3, 0},
      {"Log10 -1 is refused", one(TvLog10, -1), nan, -1},
      {"Log10 0 is the pole", one(TvLog10, 0), -inf, 1},
      {"Log10 1000", one(TvLog10, 1000), 3, 0},

      {"Sqrt1pm1 -1.5 is refused", one(TvSqrt1pm1, -1.5), nan, -1},
      {"Sqrt1pm1 -1", one(TvSqrt1pm1, -1), -1, 0},
      {"Sqrt1pm1 +inf", one(TvSqrt1pm1, inf), inf, 1},
      {"Sqrt1pm1 NaN", one(TvSqrt1pm1, nan), nan, 0},
      {"Powm1 0, 2", two(TvPowm1, 0, 2), -1, 0},
      {"Powm1 -0, -1 is the pole", two(TvPowm1, -0.0, -1), -inf, 1},
      {"Powm1 -8, 1/3 is a domain error", two(TvPowm1, -8, 1.0 / 3.0), nan, 1},
      {"Powm1 2, -inf", two(TvPowm1, 2, -inf), -1, 0},
      {"Sinpi +inf", one(TvSinpi, inf), nan, 1},
      {"Sinpi 1", one(TvSinpi, 1), 0, 0},
      {"Sinpi 2^31 + 1.5", one(TvSinpi, 2147483649.5), -1, 0},
      {"Cospi 2^31 + 1", one(TvCospi, 2147483649.0), -1, 0},
      {"Cospi 0.5", one(TvCospi, 0.5), 0, 0},
      {"Cospi NaN", one(TvCospi, nan), nan, 0},

      {"Acos 1.5 is refused", one(TvAcos, 1.5), nan, -1},
      {"Acos -1.5 is refused", one(TvAcos, -1.5), nan, -1},
      {"Acos -1", one(TvAcos, -1), pi, 0},
      {"Acos 1", one(TvAcos, 1), 0, 0},
      {"Acos NaN", one(TvAcos, nan), nan, 0},
      {"Asin 1.0000000000000002 is refused", one(TvAsin, 1.0000000000000002), nan, -1},
      {"Asin -1", one(TvAsin, -1), -pi / 2, 0},
      {"Asin 0.5", one(TvAsin, 0.5), pi / 6, 0},

      {"Atan2 0, -0 is refused with 0", two(TvAtan2, 0, -0.0), 0, -1},
      {"Atan2 -0, 0 is refused with 0", two(TvAtan2, -0.0, 0), 0, -1},
      {"Atan2 1, 0", two(TvAtan2, 1, 0), pi / 2, 0},
      {"Atan2 0, -1", two(TvAtan2, 0, -1), pi, 0},
      {"Atan2 NaN, 0 passes", two(TvAtan2, nan, 0), nan, 0},
      {"Atan2 underflow does not read errno", two(TvAtan2, 1e-300, 1e300), 0, 0},

      {"Cosh 711 overflows", one(TvCosh, 711), inf, 1},
      {"Cosh 0", one(TvCosh, 0), 1, 0},
      {"Sinh -711 overflows", one(TvSinh, -711), -inf, 1},
      {"Sinh NaN", one(TvSinh, nan), nan, 0},

      {"Acosh 0.5 is refused", one(TvAcosh, 0.5), nan, -1},
      {"Acosh NaN passes", one(TvAcosh, nan), nan, 0},
      {"Acosh 1", one(TvAcosh, 1), 0, 0},
      {"Acosh +inf", one(TvAcosh, inf), inf, 0},
      {"Atanh 1.5 is refused", one(TvAtanh, 1.5), nan, -1},
      {"Atanh -1.5 is refused", one(TvAtanh, -1.5), nan, -1},
      {"Atanh 1 is the pole", one(TvAtanh, 1), inf, 1},
      {"Atanh -1 is the pole", one(TvAtanh, -1), -inf, 1},
      {"Atanh 0.5", one(TvAtanh, 0.5), 0.5493061443340549, 0},
  };
}

// info is seeded with 12345, so an entry point that leaves Info unwritten fails the check.
TEST(ElementaryVba, ResultsAndInfoCodes) {
  for (const auto &row : vba_rows()) {
    SCOPED_TRACE(row.what);
    int32_t info = 12345;
    const double got = row.call(&info);
    // near_relative accepts NaN, infinities and zeros only as exact matches, per the row's note on
    // value.
    EXPECT_TRUE(near_relative(got, row.value, 2));
    EXPECT_EQ(info, row.info);
  }
}

// These entry points take no Info argument, so only their values are checked. For example, Tanh
// 1000 saturates to exactly 1 and Cbrt -inf stays -inf.
TEST(ElementaryVba, EntryPointsWithoutInfo) {
  struct row {
    const char *what;
    double(TV_STDCALL *f)(const double *);
    double x;
    double value;
  };
  const row rows[] = {
      {"Cbrt -27", TvCbrt, -27, -3},
      {"Cbrt -inf", TvCbrt, -inf, -inf},
      {"Tanh 1000", TvTanh, 1000, 1},
      {"Tanh -0.5", TvTanh, -0.5, -0.46211715726000974},
      {"Asinh 1", TvAsinh, 1, 0.881373587019543},
      {"Asinh -inf", TvAsinh, -inf, -inf},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.what);
    // Each function receives the address of the row's own x.
    EXPECT_TRUE(near_relative(r.f(&r.x), r.value, 2));
  }
}

}  // namespace
