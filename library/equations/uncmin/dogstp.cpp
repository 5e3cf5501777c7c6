// DOGSTP: the double dogleg step within the trust radius DLT: the Newton step when it fits, else a
// point on the curve from the origin through the Cauchy point (the minimum along steepest descent,
// SSD) to ETA times the Newton step, at scaled length DLT.
#include <cmath>

#include "uncmin.h"
#include "uncmin_constants.h"

namespace tv {

void DOGSTP(const int *nr, const int *n, const double *g, const double *a, const double *p,
            const double *sx, const double *rnwtln, double *dlt, int *nwtake, int *fstdog,
            double *ssd, double *v, double *cln, double *eta, double *sc, const int *,
            const double *stepmx) {
  const int ld = *nr, nn = *n;
  if (!(*rnwtln > *dlt)) {
    *nwtake = flag_true;
    for (int i = 0; i < nn; ++i) sc[i] = p[i];
    *dlt = *rnwtln;
    return;
  }

  *nwtake = flag_false;
  if (is_true(*fstdog)) {
    // The dogleg curve, built once per global step.
    *fstdog = flag_false;
    double alpha, beta;
    cauchy_terms(ld, nn, a, g, sx, &alpha, &beta);
    for (int i = 0; i < nn; ++i) ssd[i] = -(g[i] * (alpha / beta) / sx[i]);
    *cln = std::sqrt(alpha) * alpha / beta;
    *eta = f0p8 * alpha * alpha / (-(beta * ddot(nn, g, p))) + f0p2;
    for (int i = 0; i < nn; ++i) v[i] = sx[i] * *eta * p[i] - ssd[i];
    if (*dlt == -1) *dlt = *cln < *stepmx ? *cln : *stepmx;
  }

  if (!(*dlt < *eta * *rnwtln)) {
    // Along the Newton direction, short of the Newton point.
    for (int i = 0; i < nn; ++i) sc[i] = (*dlt / *rnwtln) * p[i];
  } else if (!(*dlt > *cln)) {
    // Along steepest descent, short of the Cauchy point.
    for (int i = 0; i < nn; ++i) sc[i] = ssd[i] * (*dlt / *cln) / sx[i];
  } else {
    // Between the Cauchy point and ETA times the Newton point.
    const double dot1 = ddot(nn, v, ssd);
    const double dot2 = ddot(nn, v, v);
    const double lambda =
        (std::sqrt(dot1 * dot1 - (*cln * *cln - *dlt * *dlt) * dot2) - dot1) / dot2;
    for (int i = 0; i < nn; ++i) sc[i] = (ssd[i] + lambda * v[i]) / sx[i];
  }
}

}  // namespace tv
