// RESULT_R: UNCMIN's RESULT, the report of an iterate, recast as a request: report IFLG (1 the
// starting point, 2 an iteration, 3 the result) hands out its point, value and gradient in XX, YY
// and GG as request 49 + IFLG; the next call clears it.
#include "uncmin.h"

namespace tv {

void RESULT_R(const int *, const int *n, const double *x, const double *f, const double *g,
              const double *, const double *, const int *, const int *iflg, const int *,
              double *xx, double *yy, double *gg, int *irev) {
  if (*irev != 0) {
    *irev = 0;
    return;
  }
  if (*iflg < 1 || *iflg > 3) return;
  for (int i = 0; i < *n; ++i) {
    xx[i] = x[i];
    gg[i] = g[i];
  }
  *yy = *f;
  *irev = 49 + *iflg;  // requests 50, 51, 52
}

}  // namespace tv
