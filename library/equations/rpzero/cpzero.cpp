// CPZERO: all zeros of a polynomial at once by a simultaneous Newton-type iteration from starting
// values on a circle, each with an error radius from the Taylor coefficients at it.
#include <cmath>
#include <cstdint>
#include <limits>

#include "error_hooks.h"
#include "machine_constants/machine_constants.h"
#include "polynomial_complex.h"
#include "polynomial_zeros.h"
#include "published_arrays.h"

namespace {

using namespace tv::pz;
using tv::vec;

constexpr double pi = 3.141592653589793;

void refuse(int *info, int k) {
  *info = -k;
  arg_error_hook("CPZERO", &k, 6);
}

// The real polynomial q of degree n whose coefficients are T(N+1..2N+1), at the real point x.
double radius_polynomial(const int *n, const dcomplex *q, double x) {
  const int m = 0, no_bounds = 0;
  const dcomplex z = {x, 0.0};
  dcomplex value;
  tv::cpevl(n, &m, q, &z, &value, &value, &no_bounds);
  return value.re;
}

// Starting values on a circle about the centroid of the zeros, its radius the positive zero of
// |T(N+1)| x^N - |T(N)| x^(N-1) - ... - |T(1)|, the T(i) being the Taylor coefficients at the
// centroid: no zero lies farther from the centroid than that.
void start_on_circle(const int *n, const dcomplex *a, dcomplex *r, dcomplex *t) {
  const std::int64_t nn = *n;
  const dcomplex centre = div({-vec(a, 2).re, -vec(a, 2).im}, scale(static_cast<double>(nn), vec(a, 1)));
  const int no_bounds = 0;
  tv::cpevl(n, n, a, &centre, t, t, &no_bounds);
  vec(t, nn + 1) = {modulus(vec(t, nn + 1)), 0.0};
  for (std::int64_t i = 2; i <= nn + 1; ++i) vec(t, nn + i) = {-modulus(vec(t, nn + 2 - i)), 0.0};
  std::int64_t imax = nn + 2;
  for (std::int64_t i = nn + 3; i <= 2 * nn + 1; ++i)
    if (vec(t, i).re < vec(t, imax).re) imax = i;
  double x = std::pow(-vec(t, imax).re / vec(t, nn + 1).re, 1.0 / static_cast<double>(imax - nn - 1));

  // The published routine doubles x from the estimate while q(x) < 0; an estimate that underflows
  // to 0 while the constant term does not would double 0 for ever. Starting no lower than the
  // smallest normal number, at most some 2050 doublings reach infinity, where q is not negative.
  const dcomplex *q = &vec(t, nn + 1);
  const int smallest_normal = 1;
  const double lowest_start = tv::d1mach(&smallest_normal);
  if (!(x >= lowest_start)) x = lowest_start;
  do {
    x *= 2.0;
  } while (radius_polynomial(n, q, x) < 0.0 && std::isfinite(x));

  // Bisection between x/2 and x; a value that is not positive (NaN included) moves the lower end.
  double u = x / 2.0, v = x;
  do {
    x = (u + v) / 2.0;
    if (radius_polynomial(n, q, x) > 0.0)
      v = x;
    else
      u = x;
  } while (v - u > 0.001 * (1.0 + v));

  const double radius = std::fmax(x, 0.001 * modulus(centre));
  for (std::int64_t i = 1; i <= nn; ++i) {
    const double phi = (pi / static_cast<double>(nn)) * (2.0 * static_cast<double>(i) - 1.5);
    vec(r, i) = {centre.re + radius * std::cos(phi), centre.im + radius * std::sin(phi)};
  }
}

// The error radius of each zero from the Taylor coefficients at it and their rounding bounds:
// S = 1 / max over I of (|TEMP_I| / X_I)^(1/I). The maximum skips a NaN term, so that it cannot hide
// a finite bound. Where a quotient leaves the range of doubles although both its parts are ordinary
// numbers (zeros near 2^-500, say), the maximum is taken through base-2 logarithms instead: an
// overflow to infinity would make the radius 0 and claim the zero exact.
double error_radius(std::int64_t n, const dcomplex *t) {
  double x = modulus({std::fabs(vec(t, 1).re) + vec(t, n + 2).re,
                      std::fabs(vec(t, 1).im) + vec(t, n + 2).im});
  double largest = 0.0;
  double largest_log2 = -std::numeric_limits<double>::infinity();
  bool out_of_range = false;
  for (std::int64_t i = 1; i <= n; ++i) {
    x = x * static_cast<double>(n + 1 - i) / static_cast<double>(i);
    const dcomplex excess = {std::fmax(std::fabs(vec(t, i + 1).re) - vec(t, n + 1 + i).re, 0.0),
                             std::fmax(std::fabs(vec(t, i + 1).im) - vec(t, n + 1 + i).im, 0.0)};
    const double e = modulus(excess);
    const double root = 1.0 / static_cast<double>(i);
    const double q = e / x;
    const double term = std::pow(q, root);
    largest = std::fmax(largest, term);
    if (e > 0 && x > 0 && std::isfinite(e) && std::isfinite(x)) {
      largest_log2 = std::fmax(largest_log2, (std::log2(e) - std::log2(x)) * root);
      if (std::isinf(q) || q < std::numeric_limits<double>::min()) out_of_range = true;
    } else {
      largest_log2 = std::fmax(largest_log2, std::log2(term));
    }
  }
  if (!out_of_range) return 1.0 / largest;
  if (std::isinf(largest_log2)) return largest_log2 > 0 ? 0.0 : std::numeric_limits<double>::infinity();
  // A radius below the smallest subnormal number is not 0.
  return std::fmax(std::exp2(-largest_log2), std::numeric_limits<double>::denorm_min());
}

void error_radii(const int *n, const dcomplex *a, const dcomplex *r, double *s, dcomplex *t) {
  const std::int64_t nn = *n;
  const int with_bounds = -1;
  for (std::int64_t k = 1; k <= nn; ++k) {
    tv::cpevl(n, n, a, &vec(r, k), t, &vec(t, nn + 2), &with_bounds);
    vec(s, k) = error_radius(nn, t);
  }
}

}  // namespace

namespace tv {

void cpzero(const int *in, const dcomplex *a, dcomplex *r, const int *iflg, const int *maxit,
            int *iter, double *s, dcomplex *t, int *info) {
  if (*in < 1) return refuse(info, 1);
  if (is_zero(vec(a, 1))) return refuse(info, 2);
  if (*maxit < 1) return refuse(info, 5);
  *info = 0;
  int n = *in;

  if (*iflg == 0) {
    while (n > 1 && is_zero(vec(a, n + 1))) {
      vec(r, n) = {0.0, 0.0};
      vec(s, n) = 0.0;
      --n;
    }
    if (n == 1) {
      vec(r, 1) = div({-vec(a, 2).re, -vec(a, 2).im}, vec(a, 1));
      vec(s, 1) = 0.0;
      *iter = 0;
      return;
    }
    start_on_circle(&n, a, r, t);
  }

  // Simultaneous Newton-type sweeps. A zero has converged when |p| is within CPEVL's rounding
  // bound; a NaN value fails that test, so it is never counted as converged.
  const int m = 0, with_bounds = -1;
  int converged = 0;
  // The count stops at maxit before it is stepped, so that a limit of INT_MAX ends too.
  for (int nit = 1;; ++nit) {
    for (std::int64_t i = 1; i <= n; ++i) {
      if (nit != 1 && is_zero(vec(t, i))) continue;
      dcomplex pn, bound;
      cpevl(&n, &m, a, &vec(r, i), &pn, &bound, &with_bounds);
      if (std::fabs(pn.re) + std::fabs(pn.im) <= bound.re + bound.im) {
        vec(t, i) = {0.0, 0.0};
        ++converged;
        continue;
      }
      dcomplex denominator = vec(a, 1);
      for (std::int64_t j = 1; j <= n; ++j)
        if (j != i) denominator = mul(denominator, sub(vec(r, i), vec(r, j)));
      vec(t, i) = div(pn, denominator);
    }
    for (std::int64_t i = 1; i <= n; ++i) vec(r, i) = sub(vec(r, i), vec(t, i));
    *iter = nit;
    if (converged == n) return error_radii(&n, a, r, s, t);
    if (nit == *maxit) break;
  }
  *info = 1;
}

}  // namespace tv
