// HESCHK_R: checks the caller's Hessian at X against a finite-difference one (from the caller's
// gradients when IAGFLG is 1, requests 4; from function values otherwise, requests 1 to 3). The
// finite-difference Hessian is kept in the upper triangle and UDIAG while the caller stores its own
// into the lower triangle (request 5); an element that differs by more than ANALTL relative to the
// larger of itself and a scale from g and x gives MSG -22.
#include <cmath>

#include "uncmin.h"

namespace tv {

namespace {

constexpr int from_gradients = 4;     // FSTOFD_R's request 1, passed on as 4
constexpr int callers_hessian = 5;

int fstofd_request(int irev) { return irev == 0 ? 0 : irev + 3; }

}  // namespace

void HESCHK_R(const int *nr, const int *n, double *x, const double *f, const double *g, double *a,
              const double *typsiz, const double *sx, const double *rnf, const double *analtl,
              const int *iagflg, double *udiag, double *wrk1, double *wrk2, int *msg,
              const int *, double *xx, const double *yy, const double *gg, int *irev) {
  const int ld = *nr, nn = *n;
  const int case3 = 3;
  if (*irev == callers_hessian) {
    *irev = 0;
    bool mismatch = false;
    for (int j = 0; j < nn; ++j) {
      const double gj = std::fabs(g[j]) > 1 ? std::fabs(g[j]) : 1.0;
      const double size = std::fabs(x[j]) > typsiz[j] ? std::fabs(x[j]) : typsiz[j];
      const double hs = gj / size;
      const double dscale = std::fabs(udiag[j]) > hs ? std::fabs(udiag[j]) : hs;
      if (std::fabs(elem(a, ld, j, j) - udiag[j]) > dscale * *analtl) mismatch = true;
      for (int i = j + 1; i < nn; ++i) {
        const double aij = elem(a, ld, i, j);
        const double oscale = std::fabs(aij) > hs ? std::fabs(aij) : hs;
        if (std::fabs(aij - elem(a, ld, j, i)) > oscale * *analtl) mismatch = true;
      }
    }
    if (mismatch) *msg = -22;
    return;
  }

  if (*irev == 1 || *irev == 2 || *irev == 3) {
    SNDOFD_R(nr, n, x, f, a, sx, rnf, wrk1, wrk2, xx, yy, irev);
    if (*irev != 0) return;
  } else if (*irev == from_gradients) {
    *irev = 1;
    FSTOFD_R(nr, n, n, x, g, a, sx, rnf, wrk1, &case3, xx, gg, irev);
    *irev = fstofd_request(*irev);
    if (*irev != 0) return;
  } else {
    *irev = 0;
    if (*iagflg == 1) {
      FSTOFD_R(nr, n, n, x, g, a, sx, rnf, wrk1, &case3, xx, gg, irev);
      *irev = fstofd_request(*irev);
    } else {
      SNDOFD_R(nr, n, x, f, a, sx, rnf, wrk1, wrk2, xx, yy, irev);
    }
    if (*irev != 0) return;
  }

  // The finite-difference Hessian into the upper triangle and UDIAG; then the caller's.
  for (int j = 0; j < nn; ++j) {
    udiag[j] = elem(a, ld, j, j);
    for (int i = j + 1; i < nn; ++i) elem(a, ld, j, i) = elem(a, ld, i, j);
  }
  for (int k = 0; k < nn; ++k) xx[k] = x[k];
  *irev = callers_hessian;
}

}  // namespace tv
