// TREGUP_R: one trial of a trust-region step: XPLS = X + SC is handed out (request 1), then accepted
// or rejected and the trust radius DLT updated. A rejected point shrinks the region (IRETCD 2, or 1
// when the step is already below the tolerance); a point whose decrease the quadratic model predicts
// well enough doubles it and tries again (IRETCD 3) unless the step was the Newton step or the
// region is at its maximum; a doubled region that gives no better point goes back to the saved one.
#include <cmath>

#include "uncmin.h"
#include "uncmin_constants.h"

namespace tv {

void TREGUP_R(const int *nr, const int *n, const double *x, const double *f, const double *g,
              const double *a, const double *sc, const double *sx, const int *nwtake,
              const double *stepmx, const double *steptl, double *dlt, int *iretcd, double *xplsp,
              double *fplsp, double *xpls, double *fpls, int *mxtake, const int *,
              const int *method, const double *udiag, double *xx, const double *yy, int *irev) {
  const int ld = *nr, nn = *n;
  if (*irev != 1) {
    *mxtake = flag_false;
    for (int i = 0; i < nn; ++i) {
      xpls[i] = x[i] + sc[i];
      xx[i] = xpls[i];
    }
    *irev = 1;
    return;
  }

  *fpls = *yy;
  *irev = 0;
  const double slp = ddot(nn, g, sc);
  const double dltf = *fpls - *f;
  const int r0 = *iretcd;

  if (*iretcd == 4) {
    *fplsp = 0;
  } else if (*iretcd == 3 && !(*fpls < *fplsp && dltf <= f1em4 * slp)) {
    // The doubled region gave nothing better: back to the point it was doubled from.
    *iretcd = 0;
    for (int i = 0; i < nn; ++i) xpls[i] = xplsp[i];
    *fpls = *fplsp;
    *dlt = 0.5 * *dlt;
    return;
  }

  if (!(dltf <= f1em4 * slp)) {
    double rln = 0;
    for (int i = 0; i < nn; ++i) {
      const double size = std::fabs(xpls[i]) > 1 / sx[i] ? std::fabs(xpls[i]) : 1 / sx[i];
      const double r = std::fabs(sc[i]) / size;
      if (r > rln) rln = r;
    }
    if (rln >= *steptl) {
      *iretcd = 2;
      const double dltmp = slp * *dlt / ((dltf - slp) * (-2));
      if (dltmp >= f0p1 * *dlt)
        *dlt = dltmp;
      else
        *dlt = f0p1 * *dlt;
    } else {
      *iretcd = 1;
    }
    return;
  }

  // The change of f that the quadratic model predicts.
  double dltfp = 0;
  if (*method == 2) {
    for (int i = 0; i < nn; ++i) {
      double temp = 0;
      for (int j = i; j < nn; ++j) temp = temp + elem(a, ld, j, i) * sc[j];
      dltfp = dltfp + temp * temp;
    }
  } else {
    for (int i = 0; i < nn; ++i) {
      dltfp = dltfp + udiag[i] * sc[i] * sc[i];
      double temp = 0;
      for (int j = i + 1; j < nn; ++j) temp = temp + elem(a, ld, i, j) * sc[i] * sc[j];
      dltfp = dltfp + 2 * temp;
    }
  }
  dltfp = slp + dltfp * 0.5;

  if (r0 == 2 || std::fabs(dltfp - dltf) > f0p1 * std::fabs(dltf) || is_true(*nwtake) ||
      *dlt > f0p99 * *stepmx) {
    *iretcd = 0;
    if (*dlt > f0p99 * *stepmx) *mxtake = flag_true;
    if (!(dltf < f0p1 * dltfp)) {
      *dlt = 0.5 * *dlt;
    } else if (dltf <= 0.75 * dltfp) {
      *dlt = 2 * *dlt < *stepmx ? 2 * *dlt : *stepmx;
    }
  } else {
    *iretcd = 3;
    for (int i = 0; i < nn; ++i) xplsp[i] = xpls[i];
    *fplsp = *fpls;
    *dlt = 2 * *dlt < *stepmx ? 2 * *dlt : *stepmx;
  }
}

}  // namespace tv
