// Sum of a Chebyshev series of the first kind by Clenshaw's recurrence, the first coefficient halved.
#include "boost_front.h"
#include "special_functions.h"

#include <cmath>

namespace tv {

double chebs(const double *c, int n, double x) {
  if (std::isnan(x)) return x;
  // A count of zero or below has no coefficients to read.
  if (n <= 0) return with_errno(nan_value(), EDOM);
  double r;
  if (n == 1) {
    r = c[0] * 0.5;
  } else {
    double twox = 2 * x;
    double b1 = 0;  // b(k+1)
    double b2 = 0;  // b(k+2)
    for (int k = n - 1; k >= 1; --k) {
      double b0 = (c[k] - b2) + twox * b1;
      b2 = b1;
      b1 = b0;
    }
    r = (c[0] * 0.5 - b2) + x * b1;
  }
  if (!std::isfinite(r)) errno = ERANGE;
  return r;
}

}  // namespace tv
