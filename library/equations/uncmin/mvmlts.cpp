// MVMLTS: Y = A X for the symmetric A held in its lower triangle and diagonal.
#include "uncmin.h"

namespace tv {

void MVMLTS(const int *nr, const int *n, const double *a, const double *x, double *y) {
  const int ld = *nr, nn = *n;
  for (int i = 0; i < nn; ++i) {
    double sum = 0;
    for (int j = 0; j <= i; ++j) sum = sum + elem(a, ld, i, j) * x[j];
    for (int j = i + 1; j < nn; ++j) sum = sum + elem(a, ld, j, i) * x[j];
    y[i] = sum;
  }
}

}  // namespace tv
