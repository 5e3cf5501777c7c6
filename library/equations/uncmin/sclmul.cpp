// SCLMUL: Z = S V; Z may be V.
#include "uncmin.h"

namespace tv {

void SCLMUL(const int *n, const double *s, const double *v, double *z) {
  for (int i = 0; i < *n; ++i) z[i] = *s * v[i];
}

}  // namespace tv
