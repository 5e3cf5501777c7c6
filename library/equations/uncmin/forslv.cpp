// FORSLV: solves L X = B by forward substitution, L in the lower triangle of A. X may be B: B(i) is
// read before X(i) is written.
#include "uncmin.h"

namespace tv {

void FORSLV(const int *nr, const int *n, const double *a, double *x, const double *b) {
  const int ld = *nr, nn = *n;
  x[0] = b[0] / elem(a, ld, 0, 0);
  for (int i = 1; i < nn; ++i) {
    double sum = 0;
    for (int j = 0; j < i; ++j) sum = sum + elem(a, ld, i, j) * x[j];
    x[i] = (b[i] - sum) / elem(a, ld, i, i);
  }
}

}  // namespace tv
