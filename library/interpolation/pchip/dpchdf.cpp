// DPCHDF: the derivative at the last of K points of the polynomial that interpolates them, from
// the K-1 interval slopes by divided differences (used for the 3- and 4-point end conditions of
// DPCHSP).
#include "pchip.h"

namespace tv {

double DPCHDF(const int *k, const double *x, double *s, int *ierr) {
  const int kk = *k;
  if (kk < 3) {
    *ierr = dpchdf_k_refused;
    pchip_arg_error("DPCHDF", *ierr);
    return 0.0;
  }
  // X(i) is x[i-1], S(i) is s[i-1].
  for (int j = 2; j <= kk - 1; ++j)
    for (int i = 1; i <= kk - j; ++i) s[i - 1] = (s[i] - s[i - 1]) / (x[i + j - 1] - x[i - 1]);

  double value = s[0];
  for (int i = 2; i <= kk - 1; ++i) value = s[i - 1] + value * (x[kk - 1] - x[i - 1]);
  *ierr = 0;
  return value;
}

}  // namespace tv
