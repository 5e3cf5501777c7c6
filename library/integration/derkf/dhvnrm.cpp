// DHVNRM: the maximum norm of a vector.
#include <cmath>

#include "derkf.h"

namespace tv {

double DHVNRM(const double *v, const int *ncomp) {
  double norm = 0;
  for (int k = 0; k < *ncomp; ++k) norm = std::fmax(norm, std::fabs(v[k]));
  return norm;
}

}  // namespace tv
