// DDEFEH_R: one step of Fehlberg's 4(5) pair (SLATEC's DFEHL), recast to return for each of its
// five stage derivatives. It keeps nothing between calls: each stage point is rebuilt from T, Y, H
// and the stages already in F1-F4, so none of them may change during a step. At the end YS holds
// the fifth-order solution at T + H; the stages stay in F1-F5 for the error estimate.
#include "derkf.h"

namespace tv {

namespace {

struct args {
  int neq;
  double t, h;
  const double *y, *yp;
  double *f1, *f2, *f3, *f4, *f5, *ys, *tt, *yy;
};

// YS is the stage point: hand it out as YY at TT.
int request(const args &c, double tt, int stage) {
  *c.tt = tt;
  for (int k = 0; k < c.neq; ++k) c.yy[k] = c.ys[k];
  return stage;
}

void take(const args &c, double *f, const double *ypu) {
  for (int k = 0; k < c.neq; ++k) f[k] = ypu[k];
}

}  // namespace

void DDEFEH_R(const int *neq, const double *t, const double *y, const double *h,
              const double *yp, double *f1, double *f2, double *f3, double *f4, double *f5,
              double *ys, double *tt, double *yy, const double *ypu, int *irev) {
  const args c{*neq, *t, *h, y, yp, f1, f2, f3, f4, f5, ys, tt, yy};
  const int n = c.neq;
  const double hh = c.h;
  switch (*irev) {
    case 1: {
      take(c, f1, ypu);
      const double ch = 3 * hh / 32;
      for (int k = 0; k < n; ++k) ys[k] = y[k] + ch * (yp[k] + 3 * f1[k]);
      *irev = request(c, c.t + 3 * hh / 8, 2);
      return;
    }
    case 2: {
      take(c, f2, ypu);
      const double ch = hh / 2197;
      for (int k = 0; k < n; ++k) ys[k] = y[k] + ch * (1932 * yp[k] + 7296 * f2[k] - 7200 * f1[k]);
      *irev = request(c, c.t + 12 * hh / 13, 3);
      return;
    }
    case 3: {
      take(c, f3, ypu);
      const double ch = hh / 4104;
      for (int k = 0; k < n; ++k)
        ys[k] = y[k] + ch * (8341 * yp[k] - 845 * f3[k] + 29440 * f2[k] - 32832 * f1[k]);
      *irev = request(c, c.t + hh, 4);
      return;
    }
    case 4: {
      take(c, f4, ypu);
      const double ch = hh / 20520;
      for (int k = 0; k < n; ++k)
        ys[k] = y[k] + ch * (-6080 * yp[k] + 9295 * f3[k] - 5643 * f4[k] + 41040 * f1[k] -
                             28352 * f2[k]);
      *irev = request(c, c.t + hh / 2, 5);
      return;
    }
    case 5: {
      take(c, f5, ypu);
      const double ch = hh / 7618050;
      for (int k = 0; k < n; ++k)
        ys[k] = y[k] + ch * (902880 * yp[k] + 3855735 * f3[k] - 1371249 * f4[k] +
                             3953664 * f2[k] + 277020 * f5[k]);
      *irev = 0;
      return;
    }
    default: {
      const double ch = hh / 4;
      for (int k = 0; k < n; ++k) ys[k] = y[k] + ch * yp[k];
      *irev = request(c, c.t + ch, 1);
      return;
    }
  }
}

}  // namespace tv
