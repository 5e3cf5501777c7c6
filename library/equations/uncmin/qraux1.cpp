// QRAUX1: swaps rows I and I+1 (counted from 1) of R in columns I..N.
#include "uncmin.h"

namespace tv {

void QRAUX1(const int *nr, const int *n, double *r, const int *i) {
  const int ld = *nr, row = *i - 1;
  for (int j = row; j < *n; ++j) {
    const double tmp = elem(r, ld, row, j);
    elem(r, ld, row, j) = elem(r, ld, row + 1, j);
    elem(r, ld, row + 1, j) = tmp;
  }
}

}  // namespace tv
