// The C entry points of Brent's minimiser: the callback form runs DFMIN_R to the end and returns the
// abscissa, the `_r` form makes one step. There are no error codes and no reports.
#include "dfmin.h"
#include "tarvex.h"

extern "C" {

TV_EXPORT double TV_CDECL _dfmin(double a, double b, scalar_callback f, double tol) {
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
