// DOGLEG: MINPACK's trust-region step of the hybrid method. The Gauss-Newton step is taken when it
// lies inside the region; otherwise the step along the scaled gradient to the Cauchy point, when
// that point lies outside; otherwise the point where the dogleg path between the two leaves the
// region.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "hybrd.h"
#include "minpack.h"

namespace tv {

void DOGLEG(const int *n, const double *r, const int * /*lr*/, const double *diag,
            const double *qtb, const double *delta, double *x, double *wa1, double *wa2) {
  using minpack::vec;
  const int one = 1;
  const double epsmch = DPMPAR(&one);
  const std::int64_t nn = *n;
  auto R = [&](std::int64_t i, std::int64_t j) { return vec(r, packed_index(nn, i, j)); };

  // The Gauss-Newton direction by back substitution. A zero diagonal element is replaced by the
  // precision times the largest element of its column (or by the precision), so that the step
  // stays finite along a singular direction.
  for (std::int64_t j = nn; j >= 1; --j) {
    double sum = 0;
    for (std::int64_t i = j + 1; i <= nn; ++i) sum += R(j, i) * vec(x, i);
    double temp = R(j, j);
    if (temp == 0) {
      for (std::int64_t i = 1; i <= j; ++i) temp = std::max(temp, std::fabs(R(i, j)));
      temp *= epsmch;
      if (temp == 0) temp = epsmch;
    }
    vec(x, j) = (vec(qtb, j) - sum) / temp;
  }

  for (std::int64_t j = 1; j <= nn; ++j) vec(wa1, j) = vec(diag, j) * vec(x, j);
  const double qnorm = ENORM(n, wa1);
  if (qnorm <= *delta) return;

  // The Gauss-Newton step is too long: the scaled gradient direction Rᵀ·qtb / diag.
  for (std::int64_t j = 1; j <= nn; ++j) vec(wa1, j) = 0;
  for (std::int64_t j = 1; j <= nn; ++j) {
    const double temp = vec(qtb, j);
    for (std::int64_t i = j; i <= nn; ++i) vec(wa1, i) += R(j, i) * temp;
    vec(wa1, j) /= vec(diag, j);
  }
  const double gnorm = ENORM(n, wa1);
  double sgnorm = 0;
  double alpha = *delta / qnorm;
  if (gnorm != 0) {
    // The length of the step to the minimum along the gradient (the Cauchy point).
    for (std::int64_t j = 1; j <= nn; ++j) vec(wa1, j) = (vec(wa1, j) / gnorm) / vec(diag, j);
    for (std::int64_t j = 1; j <= nn; ++j) {
      double sum = 0;
      for (std::int64_t i = j; i <= nn; ++i) sum += R(j, i) * vec(wa1, i);
      vec(wa2, j) = sum;
    }
    const double t = ENORM(n, wa2);
    sgnorm = (gnorm / t) / t;
    alpha = 0;
    if (sgnorm < *delta) {
      // The Cauchy point lies inside: the dogleg path leaves the region between it and the
      // Gauss-Newton point.
      const double bnorm = ENORM(n, qtb);
      const double dq = *delta / qnorm;
      const double sd = sgnorm / *delta;
      double temp = (bnorm / gnorm) * (bnorm / qnorm) * sd;
      temp = temp - dq * (sd * sd) + std::sqrt((temp - dq) * (temp - dq) + (1 - dq * dq) * (1 - sd * sd));
      alpha = (dq * (1 - sd * sd)) / temp;
    }
  }

  const double temp = (1 - alpha) * std::min(sgnorm, *delta);
  for (std::int64_t j = 1; j <= nn; ++j) vec(x, j) = temp * vec(wa1, j) + alpha * vec(x, j);
}

}  // namespace tv
