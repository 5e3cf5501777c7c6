// HOOKST: the More-Hebdon step, the minimiser of the quadratic model within the trust radius: the
// Newton step when it is no longer than 1.5 DLT, else the step (H + mu diag(SX^2))^-1 (-g) whose
// scaled length lies in [0.75 DLT, 1.5 DLT], with mu found by Newton's method on
// phi(mu) = |step(mu)| - DLT, safeguarded by the bounds AMULO and AMUUP.
#include <cmath>

#include "uncmin.h"
#include "uncmin_constants.h"

namespace tv {

void HOOKST(const int *nr, const int *n, const double *g, double *a, const double *udiag,
            const double *p, const double *sx, const double *rnwtln, double *dlt, double *amu,
            double *dltp, double *phi, double *phip0, int *fstime, double *sc, int *nwtake,
            double *wrk0, const double *epsm, const int *) {
  const int ld = *nr, nn = *n;
  if (!(*rnwtln > 1.5 * *dlt)) {
    *nwtake = flag_true;
    for (int i = 0; i < nn; ++i) sc[i] = p[i];
    if (*rnwtln < *dlt) *dlt = *rnwtln;
    *amu = 0;
    return;
  }

  *nwtake = flag_false;
  if (!(*amu <= 0)) *amu = *amu - (*dltp + *phi) * ((*dltp - *dlt) + *phi) / (*phip0 * *dlt);
  *phi = *rnwtln - *dlt;
  if (is_true(*fstime)) {
    for (int i = 0; i < nn; ++i) wrk0[i] = sx[i] * sx[i] * p[i];
    FORSLV(nr, n, a, wrk0, wrk0);
    const double norm = dnrm2(nn, wrk0);
    *phip0 = -(norm * norm) / *rnwtln;
    *fstime = flag_false;
  }
  double amulo = -*phi / *phip0;
  double gnorm = 0;
  for (int i = 0; i < nn; ++i) gnorm = gnorm + g[i] * g[i] / (sx[i] * sx[i]);
  double amuup = std::sqrt(gnorm) / *dlt;

  const double zero = 0;
  const double tol = std::sqrt(*epsm);
  for (;;) {
    if (!(amulo <= *amu && *amu <= amuup)) {
      const double mean = std::sqrt(amulo * amuup);
      *amu = mean > f0p001 * amuup ? mean : f0p001 * amuup;
    }
    // H + mu diag(SX^2) into the lower triangle, from the upper triangle and UDIAG, and factored.
    for (int j = 0; j < nn; ++j) {
      elem(a, ld, j, j) = *amu * sx[j] * sx[j] + udiag[j];
      for (int i = j + 1; i < nn; ++i) elem(a, ld, i, j) = elem(a, ld, j, i);
    }
    double addmax = 0;
    CHOLDC(nr, n, a, &zero, &tol, &addmax);
    for (int i = 0; i < nn; ++i) wrk0[i] = -g[i];
    LLTSLV(nr, n, a, sc, wrk0);

    const double stepln = scaled_length(nn, sx, sc);
    *phi = stepln - *dlt;
    for (int i = 0; i < nn; ++i) wrk0[i] = sx[i] * sx[i] * sc[i];
    FORSLV(nr, n, a, wrk0, wrk0);
    const double norm = dnrm2(nn, wrk0);
    const double phip = -(norm * norm) / stepln;

    if (!((stepln < 0.75 * *dlt || stepln > 1.5 * *dlt) && amuup - amulo > 0)) return;

    const double lower = *amu - *phi / phip;
    if (lower > amulo) amulo = lower;
    if (*phi < 0) amuup = amuup < *amu ? amuup : *amu;
    *amu = *amu - stepln * *phi / (*dlt * phip);
  }
}

}  // namespace tv
