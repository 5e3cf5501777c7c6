// The C entry points of the zero finder: the callback form runs DFZERO_R to the end, the `_r` form
// makes one step. DFZERO_R has no argument errors, so nothing is renumbered; every non-zero final
// info is reported, 1 included.
#include "dfzero.h"
#include "report.h"
#include "solver_frame.h"
#include "tarvex.h"

extern "C" {

TV_EXPORT void TV_CDECL _dfzero(scalar_callback f, double *b, double *c, double r, double re,
                                double ae, int *info) {
  if (f == nullptr) return tv::refuse_missing_callback("dfzero", 1, info);
  double xx = 0, yy = 0;
  tv::serve_requests(
      1, tv::dfzero_last_request,
      [&](int *state) { tv::DFZERO_R(b, c, &r, &re, &ae, info, &xx, &yy, state); },
      [&](int) {
        yy = f(xx);
        return true;
      });
  tv::report_if_nonzero("dfzero", *info);
}

TV_EXPORT void TV_CDECL _dfzero_r(double *b, double *c, double r, double re, double ae, int *info,
                                  double *xx, double yy, int *irev) {
  tv::DFZERO_R(b, c, &r, &re, &ae, info, xx, &yy, irev);
  tv::report_when_finished("dfzero_r", *irev, *info);
}

}  // extern "C"
