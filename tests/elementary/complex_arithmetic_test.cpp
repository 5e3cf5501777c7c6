// Complex arithmetic: the textbook formulas of the library (no scaling, division through one
// reciprocal), their value and _sub forms, the C99 powers, and the VBA entry points over them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "near.h"
#include "tarvex.h"
#include "tarvex_vba.h"

namespace {

using tvtest::near_complex;
using tvtest::same_value;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = INFINITY;
const double pi = 3.141592653589793;

bool same_complex(dcomplex a, dcomplex b) {
  return same_value(a.re, b.re) && same_value(a.im, b.im);
}

struct exact_row {
  const char *what;
  std::function<dcomplex()> value_form;
  std::function<dcomplex()> sub_form;
  dcomplex want;  // exactly, zeros with their signs
};

// The _sub form of a call, writing into r over a value it must replace.
#define SUB_FORM(call)           \
  [=] {                          \
    dcomplex r = {12345, 12345}; \
    call;                        \
    return r;                    \
  }

const dcomplex z12 = {1, 2};
const dcomplex z34 = {3, 4};

std::vector<exact_row> exact_rows() {
  return {
      {"cmplx keeps both parts", [] { return _cmplx(1.5, -0.0); },
       SUB_FORM(_cmplx_sub(1.5, -0.0, &r)), {1.5, -0.0}},
      {"cpolar at angle 0", [] { return _cpolar(2, 0); }, SUB_FORM(_cpolar_sub(2, 0, &r)),
       {2, 0}},
      {"cminus flips both signs", [] { return _cminus(z12); }, SUB_FORM(_cminus_sub(z12, &r)),
       {-1, -2}},
      {"cminus of 0 gives -0 - 0i", [] { return _cminus({0.0, 0.0}); },
       SUB_FORM(_cminus_sub(dcomplex{0.0, 0.0}, &r)), {-0.0, -0.0}},
      {"conj flips the imaginary sign", nullptr, SUB_FORM(_conj_sub(dcomplex{1, 0.0}, &r)),
       {1, -0.0}},
      {"cproj of a finite number", nullptr, SUB_FORM(_cproj_sub(z12, &r)), {1, 2}},
      {"cproj of inf - 3i", nullptr, SUB_FORM(_cproj_sub(dcomplex{inf, -3}, &r)), {inf, -0.0}},
      {"cproj of NaN + inf i", nullptr, SUB_FORM(_cproj_sub(dcomplex{nan, inf}, &r)),
       {inf, 0.0}},
      {"cadd", [] { return _cadd(z12, {3, -5}); }, SUB_FORM(_cadd_sub(z12, {3, -5}, &r)),
       {4, -3}},
      {"cdadd leaves the imaginary part", [] { return _cdadd(z12, 3); },
       SUB_FORM(_cdadd_sub(z12, 3, &r)), {4, 2}},
      {"csub", [] { return _csub(z12, {3, -5}); }, SUB_FORM(_csub_sub(z12, {3, -5}, &r)),
       {-2, 7}},
      {"cdsub", [] { return _cdsub(z12, 3); }, SUB_FORM(_cdsub_sub(z12, 3, &r)), {-2, 2}},
      {"dcsub", [] { return _dcsub(3, z12); }, SUB_FORM(_dcsub_sub(3, z12, &r)), {2, -2}},
      {"dcsub 0 - (0 + 0i) gives 0 - 0i", [] { return _dcsub(0, {0.0, 0.0}); },
       SUB_FORM(_dcsub_sub(0, {0.0, 0.0}, &r)), {0.0, -0.0}},
      {"cmul", [] { return _cmul(z12, z34); }, SUB_FORM(_cmul_sub(z12, z34, &r)),
       {-5, 10}},
      {"cdmul", [] { return _cdmul(z12, 3); }, SUB_FORM(_cdmul_sub(z12, 3, &r)), {3, 6}},
      {"cdiv with an exact reciprocal", [] { return _cdiv({4, 2}, {1, 1}); },
       SUB_FORM(_cdiv_sub({4, 2}, {1, 1}, &r)), {3, -1}},
      {"cdiv by 0: s = inf, both parts 0 * inf", [] { return _cdiv({1, 1}, {0, 0}); },
       SUB_FORM(_cdiv_sub({1, 1}, {0, 0}, &r)), {nan, nan}},
      // std::complex scales and gives (1, 0).
      {"cdiv without scaling: c^2 overflows, s = 0", [] { return _cdiv({1e200, 0}, {1e200, 0}); },
       SUB_FORM(_cdiv_sub({1e200, 0}, {1e200, 0}, &r)), {nan, 0}},
      {"cddiv multiplies by 1/3", [] { return _cddiv({1, 3}, 3); },
       SUB_FORM(_cddiv_sub({1, 3}, 3, &r)), {0.3333333333333333, 1.0}},
      {"cddiv by 0", [] { return _cddiv({1, -1}, 0); }, SUB_FORM(_cddiv_sub({1, -1}, 0, &r)),
       {inf, -inf}},
      // 1/d overflows below 2^-1024: a zero part times the infinite s is NaN.
      {"cddiv by a subnormal", [] { return _cddiv({1e-310, 0}, 1e-310); },
       SUB_FORM(_cddiv_sub({1e-310, 0}, 1e-310, &r)), {inf, nan}},
      // Above 2^1022 1/d is subnormal: the quotient is not 1 (Python: 1e308 * (1 / 1e308)).
      {"cddiv beyond 2^1022: a subnormal s", [] { return _cddiv({1e308, 0}, 1e308); },
       SUB_FORM(_cddiv_sub({1e308, 0}, 1e308, &r)), {0.9999999999999999, 0}},
      {"dcdiv", [] { return _dcdiv(2, {1, 1}); }, SUB_FORM(_dcdiv_sub(2, {1, 1}, &r)),
       {1, -1}},
  };
}

TEST(ComplexArithmetic, FormulasGiveExactResultsInBothForms) {
  for (const auto &row : exact_rows()) {
    SCOPED_TRACE(row.what);
    if (row.value_form) {
      EXPECT_TRUE(same_complex(row.value_form(), row.want));
    }
    EXPECT_TRUE(same_complex(row.sub_form(), row.want));
  }
}

// Results that round: within a couple of roundings of the exact quotient or polar point.
TEST(ComplexArithmetic, RoundedResults) {
  EXPECT_TRUE(near_complex(_cdiv(z12, z34), {11.0 / 25, 2.0 / 25}, 4));  // (11 + 2i)/25
  EXPECT_TRUE(near_complex(_dcdiv(1, z34), {3.0 / 25, -4.0 / 25}, 4));
  EXPECT_TRUE(near_complex(_cpolar(5, std::atan2(4.0, 3.0)), {3, 4}, 4));
  EXPECT_TRUE(near_complex(_cpolar(1, pi), {-1, 0}, 4));
  // i^2 through cpow: close to -1 within cpow's rounding.
  EXPECT_TRUE(near_complex(_cipow({0, 1}, 2), {-1, 0}, 4));
  // The formulas are not std::complex's: its division scales.
  const std::complex<double> q = std::complex<double>(1e200, 0) / std::complex<double>(1e200, 0);
  EXPECT_EQ(q, std::complex<double>(1, 0));
}

struct power_row {
  double re, im, w_re, w_im, f_re, f_im;
};
const power_row power_rows[] = {
#include "complex_powers.inc"
};

TEST(ComplexArithmetic, PowersAgreeWithMpmath) {
  for (const auto &row : power_rows) {
    SCOPED_TRACE(::testing::Message() << "(" << row.re << ", " << row.im << ")^(" << row.w_re
                                      << ", " << row.w_im << ")");
    const dcomplex z = {row.re, row.im};
    const dcomplex w = {row.w_re, row.w_im};
    const dcomplex want = {row.f_re, row.f_im};
    dcomplex got;
    _cpow_sub(z, w, &got);
    EXPECT_TRUE(near_complex(got, want, 8));
    EXPECT_TRUE(same_complex(TvCpow(&z, &w), got));
    if (row.w_im == 0) {
      // A real exponent is the complex power with 0 as its imaginary part.
      EXPECT_TRUE(same_complex(_cdpow(z, row.w_re), got));
      dcomplex via_sub;
      _cdpow_sub(z, row.w_re, &via_sub);
      EXPECT_TRUE(same_complex(via_sub, got));
      EXPECT_TRUE(same_complex(TvCdpow(&z, &row.w_re), got));
      if (row.w_re == std::trunc(row.w_re)) {
        const int32_t n = static_cast<int32_t>(row.w_re);
        EXPECT_TRUE(same_complex(_cipow(z, n), got));
        EXPECT_TRUE(same_complex(TvCipow(&z, &n), got));
      }
    }
  }
}

// ---- VBA entry points ------------------------------------------------------------------------

TEST(ComplexArithmeticVba, PartsAbsoluteValueAndArgument) {
  // A NaN with a payload and the sign bit set comes back bit for bit.
  uint64_t bits = 0xfff8000000001234u;
  double payload;
  std::memcpy(&payload, &bits, sizeof payload);
  const dcomplex z = {payload, -0.0};
  const double re = TvCreal(&z);
  EXPECT_EQ(std::memcmp(&re, &payload, sizeof re), 0);
  EXPECT_TRUE(same_value(TvCimag(&z), -0.0));
  const dcomplex w = {payload, 7};
  const double im = TvCimag(&w);
  EXPECT_EQ(im, 7);

  const struct {
    const char *what;
    double(TV_STDCALL *f)(const dcomplex *);
    dcomplex z;
    double want;
  } rows[] = {
      {"Cabs 3 + 4i", TvCabs, {3, 4}, 5},
      {"Cabs without overflow", TvCabs, {3e300, 4e300}, 5e300},
      {"Cabs inf + NaN i", TvCabs, {nan, -inf}, inf},
      {"Carg -1 + 0i", TvCarg, {-1, 0.0}, pi},
      {"Carg -1 - 0i", TvCarg, {-1, -0.0}, -pi},
      {"Carg i", TvCarg, {0, 1}, pi / 2},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_TRUE(tvtest::near_relative(row.f(&row.z), row.want, 2));
  }
}

// Each VBA entry point returns the record of its C operation, operands read by reference.
TEST(ComplexArithmeticVba, EntryPointsReturnTheCOperation) {
  const dcomplex z1 = {1.25, -2.5}, z2 = {-0.75, 3};
  const double d = 1.5, re = 0.5, im = -0.0;
  const int32_t n = 3;
  dcomplex conj, proj;
  _conj_sub(z1, &conj);
  _cproj_sub(z1, &proj);
  const struct {
    const char *what;
    dcomplex got, want;
  } rows[] = {
      {"Conj", TvConj(&z1), conj},
      {"Cproj", TvCproj(&z1), proj},
      {"Cmplx", TvCmplx(&re, &im), _cmplx(re, im)},
      {"Cpolar", TvCpolar(&d, &re), _cpolar(d, re)},
      {"Cminus", TvCminus(&z1), _cminus(z1)},
      {"Cadd", TvCadd(&z1, &z2), _cadd(z1, z2)},
      {"Cdadd", TvCdadd(&z1, &d), _cdadd(z1, d)},
      {"Csub", TvCsub(&z1, &z2), _csub(z1, z2)},
      {"Cdsub", TvCdsub(&z1, &d), _cdsub(z1, d)},
      {"Dcsub", TvDcsub(&d, &z1), _dcsub(d, z1)},
      {"Cmul", TvCmul(&z1, &z2), _cmul(z1, z2)},
      {"Cdmul", TvCdmul(&z1, &d), _cdmul(z1, d)},
      {"Cdiv", TvCdiv(&z1, &z2), _cdiv(z1, z2)},
      {"Cddiv", TvCddiv(&z1, &d), _cddiv(z1, d)},
      {"Dcdiv", TvDcdiv(&d, &z1), _dcdiv(d, z1)},
      {"Cipow", TvCipow(&z1, &n), _cipow(z1, n)},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_TRUE(same_complex(row.got, row.want));
  }
  // And the C operations are the formulas, for these operands too.
  EXPECT_TRUE(same_complex(_cmul(z1, z2), {1.25 * -0.75 - -2.5 * 3, 1.25 * 3 + -2.5 * -0.75}));
}

}  // namespace
