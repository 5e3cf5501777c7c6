// CHOLDC: Cholesky factorisation L L^T of A + D in place in the lower triangle, where the diagonal
// D >= 0 is chosen on the way: a pivot below DIAGMX*TOL is replaced by the square root of the larger
// of DIAGMX*TOL and the largest element below it in its column.
#include <cmath>

#include "uncmin.h"

namespace tv {

void CHOLDC(const int *nr, const int *n, double *a, const double *diagmx, const double *tol,
            double *addmax) {
  const int ld = *nr, nn = *n;
  *addmax = 0;
  const double amnlsq = *diagmx * *tol;
  for (int j = 0; j < nn; ++j) {
    double sum = 0;
    for (int k = 0; k < j; ++k) sum = sum + elem(a, ld, j, k) * elem(a, ld, j, k);
    const double tmp = elem(a, ld, j, j) - sum;
    if (!(amnlsq > tmp)) {
      elem(a, ld, j, j) = std::sqrt(tmp);
    } else {
      double offmax = 0;
      for (int i = j + 1; i < nn; ++i)
        if (std::fabs(elem(a, ld, i, j)) > offmax) offmax = std::fabs(elem(a, ld, i, j));
      if (offmax <= amnlsq) offmax = amnlsq;
      elem(a, ld, j, j) = std::sqrt(offmax);
      if (offmax - tmp > *addmax) *addmax = offmax - tmp;
    }
    for (int i = j + 1; i < nn; ++i) {
      double s = 0;
      for (int k = 0; k < j; ++k) s = s + elem(a, ld, i, k) * elem(a, ld, j, k);
      elem(a, ld, i, j) = (elem(a, ld, i, j) - s) / elem(a, ld, j, j);
    }
  }
}

}  // namespace tv
