// SECFAC: the BFGS update of the Cholesky factor L of the model Hessian, as a rank-one update of
// L^T by QRUPDT. The update is skipped when the curvature s'y is too small for it to keep the model
// positive definite, and when the model already predicts the change of the gradient within noise.
// On the first update the initial L is first scaled so that the model matches the curvature along s.
#include <cmath>

#include "uncmin.h"
#include "uncmin_constants.h"

namespace tv {

void SECFAC(const int *nr, const int *n, const double *x, const double *g, double *a,
            const double *xpls, const double *gpls, const double *epsm, const int *itncnt,
            const double *rnf, const int *iagflg, int *noupdt, double *s, double *y, double *u,
            double *w) {
  const int ld = *nr, nn = *n;
  if (*itncnt == 1) *noupdt = flag_true;
  double den1;
  if (!secant_pair(nn, x, g, xpls, gpls, *epsm, s, y, &den1)) return;

  MVMLTU(nr, n, a, s, u);
  const double den2 = ddot(nn, u, u);
  double alp = std::sqrt(den1 / den2);
  if (is_true(*noupdt)) {
    for (int j = 0; j < nn; ++j) {
      u[j] = alp * u[j];
      for (int i = j; i < nn; ++i) elem(a, ld, i, j) = alp * elem(a, ld, i, j);
    }
    *noupdt = flag_false;
    alp = 1;
  }

  MVMLTL(nr, n, a, u, w);
  const double reltol = *iagflg == 0 ? std::sqrt(*rnf) : *rnf;
  bool skip = true;
  for (int i = 0; i < nn && skip; ++i) {
    const double gmax = std::fabs(g[i]) > std::fabs(gpls[i]) ? std::fabs(g[i]) : std::fabs(gpls[i]);
    if (!(std::fabs(y[i] - w[i]) < reltol * gmax)) skip = false;
  }
  if (skip) return;

  for (int i = 0; i < nn; ++i) w[i] = y[i] - alp * w[i];
  alp = alp / den1;
  for (int i = 0; i < nn; ++i) u[i] = alp * u[i];

  // L^T into the upper triangle, zeros below it, the update, and the new L back into the lower.
  for (int j = 0; j < nn; ++j)
    for (int i = j + 1; i < nn; ++i) {
      elem(a, ld, j, i) = elem(a, ld, i, j);
      elem(a, ld, i, j) = 0;
    }
  QRUPDT(nr, n, a, u, w);
  for (int j = 0; j < nn; ++j)
    for (int i = j + 1; i < nn; ++i) elem(a, ld, i, j) = elem(a, ld, j, i);
}

}  // namespace tv
