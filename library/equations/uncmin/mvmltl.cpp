// MVMLTL: Y = L X, L in the lower triangle of A.
#include "uncmin.h"

namespace tv {

void MVMLTL(const int *nr, const int *n, const double *a, const double *x, double *y) {
  const int ld = *nr, nn = *n;
  for (int i = 0; i < nn; ++i) {
    double sum = 0;
    for (int j = 0; j <= i; ++j) sum = sum + elem(a, ld, i, j) * x[j];
    y[i] = sum;
  }
}

}  // namespace tv
