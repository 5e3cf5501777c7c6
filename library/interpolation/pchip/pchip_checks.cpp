// Argument checks and the scaling of extreme data shared by the piecewise cubic Hermite routines.
#include "error_hooks.h"
#include "pchip.h"
#include "published_arrays.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tv {

bool strictly_increasing(int n, const double *x) {
  // Written as "not greater" so that a NaN abscissa is refused rather than let through.
  for (int i = 1; i < n; ++i)
    if (!(x[i] > x[i - 1])) return false;
  return true;
}

int pchip_data_error(int n, const double *x, int incfd, int skip) {
  // The published drivers leave out the tests of N and INCFD together with the scan of X when
  // SKIP is set; a stale SKIP with N = 1 then reads X(2), and INCFD <= 0 addresses F and D before
  // their start. The two tests cost nothing, so they are always made.
  if (n < 2) return pchip_n_refused;
  if (incfd < 1) return pchip_incfd_refused;
  if (!is_true(skip) && !strictly_increasing(n, x)) return pchip_x_refused;
  return 0;
}

namespace {

// The binary exponent of a magnitude: 1024 for an infinity, 0 for 0 (and for a NaN, from NaN data,
// which is then used as it is).
int exponent_of(double magnitude) {
  if (!(magnitude > 0.0)) return 0;
  return std::isinf(magnitude) ? 1024 : std::ilogb(magnitude);
}

}  // namespace

int scale_exponent(double largest) {
  if (largest >= 0x1p-256 && largest < 0x1p256) return 0;
  return exponent_of(largest);
}

void integral_scale::points(const double *x, strided_values<const double> F,
                            strided_values<const double> D, int lo, int hi) {
  for (int i = lo; i <= hi; ++i) {
    if (i > lo) interval(x[i - 2], x[i - 1]);
    abscissa(x[i - 1]);
    value(F(i));
    slope(D(i));
  }
}

void integral_scale::interval(double x1, double x2) {
  abscissa(x1);
  abscissa(x2);
  // Infinite where the difference of two finite abscissas overflows.
  hmax_ = std::fmax(hmax_, std::fabs(x2 - x1));
}

void integral_scale::abscissa(double v) {
  note(v);
  xmax_ = std::fmax(xmax_, std::fabs(v));
}

void integral_scale::value(double v) {
  note(v);
  fmax_ = std::fmax(fmax_, std::fabs(v));
}

void integral_scale::slope(double v) {
  note(v);
  dmax_ = std::fmax(dmax_, std::fabs(v));
}

int integral_scale::ex() const {
  // The longest length below 2, unless that would take the largest abscissa beyond 2^1021 (a
  // short interval far from 0), where the differences of the scaled abscissas could overflow.
  const int eh = exponent_of(hmax_);
  return xmax_ > 0.0 ? std::max(eh, std::ilogb(xmax_) - 1020) : eh;
}

int integral_scale::ef() const {
  // The larger of the largest value and the largest derivative times the longest length, below 2.
  const bool values = fmax_ > 0.0, slopes = dmax_ > 0.0 && hmax_ > 0.0;
  const int e_values = values ? std::ilogb(fmax_) : 0;
  const int e_slopes = slopes ? std::ilogb(dmax_) + exponent_of(hmax_) : 0;
  if (values && slopes) return std::max(e_values, e_slopes);
  return values ? e_values : e_slopes;
}

void pchip_arg_error(const char *name, int ierr) {
  const int k = -ierr;
  arg_error_hook(name, &k, static_cast<int>(std::strlen(name)));
}

}  // namespace tv
