// The exponentially scaled modified Bessel functions exp(-|x|) I0(x), exp(-|x|) I1(x), exp(x) K0(x)
// and exp(x) K1(x): a Chebyshev expansion on each of two ranges, summed by chebs; for small
// arguments the K forms add the logarithmic part through I0 or I1. No narrowing test is applied.
#include "bessel_scaled_tables.h"
#include "boost_front.h"
#include "special_functions.h"

#include <cmath>

namespace tv {

namespace {

using namespace bessel_tables;

// ln(x/2) for 0 < x. Below twice the smallest normal number x/2 is no longer exact and may round
// to zero, whose logarithm is a pole; there ln x - ln 2 serves.
double log_half(double x) {
  if (x >= 2 * DBL_MIN) return std::log(x / 2);
  return std::log(x) - 0.69314718055994530942;
}

// Runs compute() with errno kept out of it, then flags a result that is not finite: the
// intermediate I0, I1 and chebs values of a tiny argument may set ERANGE on their own (a subnormal
// I1), but only the final value decides.
template <class F>
double final_value_decides(F &&compute) {
  int saved = errno;
  double r = compute();
  errno = saved;
  if (!std::isfinite(r)) errno = ERANGE;
  return r;
}

}  // namespace

double besi0e(double x) {
  if (std::isnan(x)) return x;
  if (std::isinf(x)) return with_errno(0.0, ERANGE);
  double z = std::fabs(x);
  if (z <= 8) return chebs(i0_a, 30, z / 4 - 1);
  return chebs(i0_b, 25, 16 / z - 1) / std::sqrt(z);
}

double besi1e(double x) {
  if (std::isnan(x)) return x;
  if (std::isinf(x)) return with_errno(0.0, ERANGE);
  double z = std::fabs(x);
  double r = z <= 8 ? chebs(i1_a, 29, z / 4 - 1) * z : chebs(i1_b, 25, 16 / z - 1) / std::sqrt(z);
  return x < 0 ? -r : r;
}

double besk0e(double x) {
  if (std::isnan(x)) return x;
  if (std::signbit(x)) return with_errno(nan_value(), EDOM);  // -0 and -Infinity too
  if (std::isinf(x)) return with_errno(0.0, ERANGE);
  if (x == 0) return with_errno(inf_value(), ERANGE);
  if (x > 2) return chebs(k0_b, 25, 4 / x - 1) / std::sqrt(x);
  return final_value_decides(
      [x] { return std::exp(x) * (chebs(k0_a, 10, x * x / 2 - 1) - besi0(x) * log_half(x)); });
}

double besk1e(double x) {
  if (std::isnan(x)) return x;
  if (std::signbit(x)) return with_errno(nan_value(), EDOM);
  if (std::isinf(x)) return with_errno(0.0, ERANGE);
  if (x == 0) return with_errno(inf_value(), ERANGE);
  if (x > 2) return chebs(k1_b, 25, 4 / x - 1) / std::sqrt(x);
  return final_value_decides(
      [x] { return std::exp(x) * (chebs(k1_a, 11, x * x / 2 - 1) / x + besi1(x) * log_half(x)); });
}

}  // namespace tv
