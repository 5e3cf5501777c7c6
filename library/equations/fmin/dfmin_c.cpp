// The C entry points of Brent's minimiser: the callback form runs DFMIN_R to the end and returns the
// abscissa, the `_r` form makes one step. There are no error codes and no reports.
#include <limits>

#include "dfmin.h"
#include "tarvex.h"

extern "C" {

// Without a callback there is no abscissa, and no info to say so: the result is not a number.
TV_EXPORT double TV_CDECL _dfmin(double a, double b, scalar_callback f, double tol) {
  if (f == nullptr) return std::numeric_limits<double>::quiet_NaN();
  double xx = 0, fx = 0;
  tv::serve_requests(
      1, tv::dfmin_last_request, [&](int *state) { tv::DFMIN_R(&a, &b, &tol, &xx, &fx, state); },
      [&](int) {
        fx = f(xx);
        return true;
      });
  return xx;
}

TV_EXPORT void TV_CDECL _dfmin_r(double a, double b, double tol, double *xx, double fx, int *irev) {
  tv::DFMIN_R(&a, &b, &tol, xx, &fx, irev);
}

}  // extern "C"
