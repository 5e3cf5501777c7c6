// QRUPDT: the QR factors of R + U V^T from those of R, R upper triangular in A. Rotations from the
// bottom up reduce U to a multiple of e1, which makes R upper Hessenberg; the rank-one term then
// touches the first row only, and rotations from the top down make the result triangular again.
#include <cmath>

#include "uncmin.h"

namespace tv {

void QRUPDT(const int *nr, const int *n, double *a, double *u, const double *v) {
  const int ld = *nr, nn = *n;
  // k: the last non-zero component of U, counted from 1 (1 when U is 0).
  int k = nn;
  while (k > 1 && u[k - 1] == 0) --k;

  for (int i = k - 1; i >= 1; --i) {
    if (u[i - 1] == 0) {
      QRAUX1(nr, n, a, &i);
      u[i - 1] = u[i];
    } else {
      const double minus_next = -u[i];
      QRAUX2(nr, n, a, &i, &u[i - 1], &minus_next);
      u[i - 1] = std::sqrt(u[i - 1] * u[i - 1] + u[i] * u[i]);
    }
  }

  for (int j = 0; j < nn; ++j) elem(a, ld, 0, j) = elem(a, ld, 0, j) + u[0] * v[j];

  for (int i = 1; i <= k - 1; ++i) {
    if (elem(a, ld, i - 1, i - 1) == 0) {
      QRAUX1(nr, n, a, &i);
    } else {
      const double diagonal = elem(a, ld, i - 1, i - 1);
      const double minus_below = -elem(a, ld, i, i - 1);
      QRAUX2(nr, n, a, &i, &diagonal, &minus_below);
    }
  }
}

}  // namespace tv
