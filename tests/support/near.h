// Comparisons of computed doubles with reference values, in units of the double epsilon.
#ifndef TARVEX_TESTS_NEAR_H
#define TARVEX_TESTS_NEAR_H

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "tarvex.h"

namespace tvtest {

// got lies within eps_count * DBL_EPSILON * |want| of want; infinities, NaNs and zeros must match
// exactly (a zero of either sign).
inline ::testing::AssertionResult near_relative(double got, double want, double eps_count) {
  if (std::isnan(want) || std::isinf(want) || want == 0) {
    if ((std::isnan(want) && std::isnan(got)) || got == want) return ::testing::AssertionSuccess();
  } else if (std::fabs(got - want) <= eps_count * DBL_EPSILON * std::fabs(want)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << got << " is not within " << eps_count
                                       << " eps of " << want;
}

// The complex error |got - want| measured against |want|; NaN and infinite parts must match.
inline ::testing::AssertionResult near_complex(dcomplex got, dcomplex want, double eps_count) {
  const bool special = !std::isfinite(want.re) || !std::isfinite(want.im);
  if (special) {
    const bool re_ok = (std::isnan(want.re) && std::isnan(got.re)) || got.re == want.re;
    const bool im_ok = (std::isnan(want.im) && std::isnan(got.im)) || got.im == want.im;
    if (re_ok && im_ok) return ::testing::AssertionSuccess();
  } else {
    const double err = std::hypot(got.re - want.re, got.im - want.im);
    if (err <= eps_count * DBL_EPSILON * std::hypot(want.re, want.im))
      return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << got.re << ", " << got.im << ") is not within "
                                       << eps_count << " eps of (" << want.re << ", " << want.im
                                       << ")";
}

// Exactly the same bits' value: zeros of the same sign, NaN against NaN.
inline ::testing::AssertionResult same_value(double got, double want) {
  if ((std::isnan(got) && std::isnan(want)) ||
      (got == want && std::signbit(got) == std::signbit(want)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " (sign " << std::signbit(got) << ") is not "
                                       << want << " (sign " << std::signbit(want) << ")";
}

}  // namespace tvtest

#endif
