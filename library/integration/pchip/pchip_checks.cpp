// Argument checks and the scaling of extreme data shared by the piecewise cubic Hermite routines.
#include "error_hooks.h"
#include "pchip.h"
#include "published_arrays.h"

#include <cmath>
#include <cstring>

namespace tv {

bool strictly_increasing(int n, const double *x) {
  // Written as "not greater" so that a NaN abscissa is refused rather than let through.
  for (int i = 1; i < n; ++i)
    if (!(x[i] > x[i - 1])) return false;
  return true;
}

int pchip_data_error(int n, const double *x, int incfd, int skip) {
  // The published drivers leave out the tests of N and INCFD together with the scan of X when
  // SKIP is set; a stale SKIP with N = 1 then reads X(2), and INCFD <= 0 addresses F and D before
  // their start. The two tests cost nothing, so they are always made.
  if (n < 2) return pchip_n_refused;
  if (incfd < 1) return pchip_incfd_refused;
  if (!is_true(skip) && !strictly_increasing(n, x)) return pchip_x_refused;
  return 0;
}

int scale_exponent(double largest) {
  // A NaN difference (from NaN data) is used as it is, like 0.
  if (!(largest > 0.0) || (largest >= 0x1p-256 && largest < 0x1p256)) return 0;
  return std::isinf(largest) ? 1024 : std::ilogb(largest);
}

void pchip_arg_error(const char *name, int ierr) {
  const int k = -ierr;
  arg_error_hook(name, &k, static_cast<int>(std::strlen(name)));
}

}  // namespace tv
