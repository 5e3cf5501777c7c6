// What several of UNCMIN's step routines compute alike: scaled lengths, the terms of the Cauchy
// step, and the secant pair of a Hessian update.
#include <cmath>

#include "uncmin.h"
#include "uncmin_constants.h"

namespace tv {

double scaled_length(int n, const double *sx, const double *v) {
  double sum = 0;
  for (int i = 0; i < n; ++i) sum = sum + sx[i] * sx[i] * v[i] * v[i];
  // Only an overflow to infinity falls back to the rescaled sum. For example, SX(i) = 1 and v =
  // (1e200, 1e200) gives an infinite sum here, and the fallback returns 1e200 * sqrt(2).
  if (std::isinf(sum)) return length_past_squares(n, sx, v);
  return std::sqrt(sum);
}

double length_past_squares(int n, const double *sx, const double *v) {
  double largest = 0;
  for (int i = 0; i < n; ++i) largest = std::fmax(largest, std::fabs(sx[i] * v[i]));
  // An infinite largest term makes the length infinite already, and dividing by it would only
  // produce NaN ratios.
  if (std::isinf(largest)) return largest;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    // Each ratio is at most 1 in magnitude, so the sum of their squares is at most n and cannot
    // overflow.
    const double r = sx[i] * v[i] / largest;
    sum = sum + r * r;
  }
  return largest * std::sqrt(sum);
}

void cauchy_terms(int nr, int n, const double *a, const double *g, const double *sx,
                  double *alpha, double *beta) {
  *alpha = 0;
  for (int i = 0; i < n; ++i) *alpha = *alpha + g[i] * g[i] / (sx[i] * sx[i]);
  *beta = 0;
  for (int i = 0; i < n; ++i) {
    double temp = 0;
    for (int j = i; j < n; ++j) temp = temp + elem(a, nr, j, i) * g[j] / (sx[j] * sx[j]);
    *beta = *beta + temp * temp;
  }
}

bool secant_pair(int n, const double *x, const double *g, const double *xpls, const double *gpls,
                 double epsm, double *s, double *y, double *den1) {
  for (int i = 0; i < n; ++i) {
    s[i] = xpls[i] - x[i];
    y[i] = gpls[i] - g[i];
  }
  *den1 = ddot(n, s, y);
  const double snorm2 = dnrm2(n, s);
  const double ynrm2 = dnrm2(n, y);
  // For example, with EPSM = 1e-16 the pair is refused when s'y < 1e-8 |s| |y|.
  return !(*den1 < std::sqrt(epsm) * snorm2 * ynrm2);
}

}  // namespace tv
