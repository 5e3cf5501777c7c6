// QRAUX2: premultiplies rows I and I+1 (counted from 1) of R, columns I..N, by the Jacobi rotation
// with cosine A/sqrt(A^2 + B^2) and sine B/sqrt(A^2 + B^2).
#include <cmath>

#include "uncmin.h"

namespace tv {

void QRAUX2(const int *nr, const int *n, double *r, const int *i, const double *a, const double *b) {
  const int ld = *nr, row = *i - 1;
  const double den = std::sqrt(*a * *a + *b * *b);
  const double c = *a / den;
  const double s = *b / den;
  for (int j = row; j < *n; ++j) {
    const double y = elem(r, ld, row, j);
    const double z = elem(r, ld, row + 1, j);
    elem(r, ld, row, j) = c * y - s * z;
    elem(r, ld, row + 1, j) = s * y + c * z;
  }
}

}  // namespace tv
