// QFORM: MINPACK's accumulation of the orthogonal matrix Q from the Householder vectors that
// QRFAC leaves in the lower trapezoid, the last reflection first.
#include <algorithm>
#include <cstdint>

#include "hybrd.h"
#include "minpack.h"

namespace tv {

void QFORM(const int *m, const int *n, double *q, const int *ldq, double *wa) {
  using minpack::mat;
  using minpack::vec;
  const std::int64_t ld = *ldq;
  const int minmn = std::min(*m, *n);

  // The upper triangle of the first minmn columns, and the columns beyond n, start as the
  // identity's.
  for (int j = 2; j <= minmn; ++j)
    for (int i = 1; i <= j - 1; ++i) mat(q, ld, i, j) = 0;
  for (int j = *n + 1; j <= *m; ++j) {
    for (int i = 1; i <= *m; ++i) mat(q, ld, i, j) = 0;
    mat(q, ld, j, j) = 1;
  }

  for (int k = minmn; k >= 1; --k) {
    for (int i = k; i <= *m; ++i) {
      vec(wa, i) = mat(q, ld, i, k);
      mat(q, ld, i, k) = 0;
    }
    mat(q, ld, k, k) = 1;
    if (vec(wa, k) == 0) continue;
    for (int j = k; j <= *m; ++j) {
      double sum = 0;
      for (int i = k; i <= *m; ++i) sum += mat(q, ld, i, j) * vec(wa, i);
      const double temp = sum / vec(wa, k);
      for (int i = k; i <= *m; ++i) mat(q, ld, i, j) -= temp * vec(wa, i);
    }
  }
}

}  // namespace tv
