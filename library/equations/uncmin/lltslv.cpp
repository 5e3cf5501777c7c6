// LLTSLV: solves L L^T X = B with L in the lower triangle of A: forward, then back substitution.
#include "uncmin.h"

namespace tv {

void LLTSLV(const int *nr, const int *n, const double *a, double *x, const double *b) {
  const int ld = *nr, nn = *n;
  FORSLV(nr, n, a, x, b);
  x[nn - 1] = x[nn - 1] / elem(a, ld, nn - 1, nn - 1);
  for (int i = nn - 2; i >= 0; --i) {
    double sum = 0;
    for (int j = i + 1; j < nn; ++j) sum = sum + elem(a, ld, j, i) * x[j];
    x[i] = (x[i] - sum) / elem(a, ld, i, i);
  }
}

}  // namespace tv
