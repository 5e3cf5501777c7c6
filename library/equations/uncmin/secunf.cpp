// SECUNF: the BFGS update of the model Hessian H itself, for the hook step, which factors H + mu I
// for several mu. H is kept in the upper triangle and UDIAG (the lower triangle holds the factor of
// the last iteration); the update leaves the new H in the lower triangle and diagonal, where CHLHSN
// takes it. Skipped as in SECFAC; the first update scales the initial H to the curvature along s.
#include <cmath>

#include "uncmin.h"
#include "uncmin_constants.h"

namespace tv {

void SECUNF(const int *nr, const int *n, const double *x, const double *g, double *a,
            const double *udiag, const double *xpls, const double *gpls, const double *epsm,
            const int *itncnt, const double *rnf, const int *iagflg, int *noupdt, double *s,
            double *y, double *t) {
  const int ld = *nr, nn = *n;
  for (int j = 0; j < nn; ++j) {
    elem(a, ld, j, j) = udiag[j];
    for (int i = j + 1; i < nn; ++i) elem(a, ld, i, j) = elem(a, ld, j, i);
  }
  if (*itncnt == 1) *noupdt = flag_true;
  double den1;
  if (!secant_pair(nn, x, g, xpls, gpls, *epsm, s, y, &den1)) return;

  MVMLTS(nr, n, a, s, t);
  double den2 = ddot(nn, s, t);
  if (is_true(*noupdt)) {
    const double gam = den1 / den2;
    den2 = gam * den2;
    for (int j = 0; j < nn; ++j) {
      t[j] = gam * t[j];
      for (int i = j; i < nn; ++i) elem(a, ld, i, j) = gam * elem(a, ld, i, j);
    }
    *noupdt = flag_false;
  }

  bool skip = true;
  for (int i = 0; i < nn && skip; ++i) {
    const double gmax = std::fabs(g[i]) > std::fabs(gpls[i]) ? std::fabs(g[i]) : std::fabs(gpls[i]);
    double tol = *rnf * gmax;
    if (*iagflg == 0) tol = tol / std::sqrt(*rnf);
    if (!(std::fabs(y[i] - t[i]) < tol)) skip = false;
  }
  if (skip) return;

  for (int j = 0; j < nn; ++j)
    for (int i = j; i < nn; ++i)
      elem(a, ld, i, j) = elem(a, ld, i, j) + y[i] * y[j] / den1 - t[i] * t[j] / den2;
}

}  // namespace tv
