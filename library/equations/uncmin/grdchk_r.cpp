// GRDCHK_R: checks the caller's gradient G at X against a forward-difference gradient, which it
// builds in WRK1 with FSTOFD_R (request 1 passes through unchanged). A component that differs by
// more than ANALTL relative to the larger of |g(i)| and f's scale over x(i)'s gives MSG -21.
#include <cmath>

#include "uncmin.h"

namespace tv {

void GRDCHK_R(const int *n, double *x, const double *f, const double *g, const double *typsiz,
              const double *sx, const double *fscale, const double *rnf, const double *analtl,
              double *wrk1, int *msg, const int *, double *xx, const double *yy, int *irev) {
  if (*irev != 1) *irev = 0;
  const int one = 1;
  double fhat = 0;  // FSTOFD_R's work value, needed only within one call
  FSTOFD_R(&one, &one, n, x, f, wrk1, sx, rnf, &fhat, &one, xx, yy, irev);
  if (*irev != 0) return;

  const double gsf = std::fabs(*f) > *fscale ? std::fabs(*f) : *fscale;
  bool mismatch = false;
  for (int i = 0; i < *n; ++i) {
    const double size = std::fabs(x[i]) > typsiz[i] ? std::fabs(x[i]) : typsiz[i];
    const double gs = gsf / size;
    const double scale = std::fabs(g[i]) > gs ? std::fabs(g[i]) : gs;
    if (std::fabs(g[i] - wrk1[i]) > scale * *analtl) mismatch = true;
  }
  if (mismatch) *msg = -21;
}

}  // namespace tv
