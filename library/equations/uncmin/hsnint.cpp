// HSNINT: the initial model Hessian of the secant methods, diag(SX^2): the matrix itself for the
// unfactored update (METHOD 3), its Cholesky factor diag(SX) for the factored one.
#include "uncmin.h"

namespace tv {

void HSNINT(const int *nr, const int *n, double *a, const double *sx, const int *method) {
  const int ld = *nr, nn = *n;
  for (int j = 0; j < nn; ++j) {
    elem(a, ld, j, j) = *method == 3 ? sx[j] * sx[j] : sx[j];
    for (int i = j + 1; i < nn; ++i) elem(a, ld, i, j) = 0;
  }
}

}  // namespace tv
