// DDEFEH_R: one step of Fehlberg's 4(5) pair (SLATEC's DFEHL), recast to return for each of its
// five stage derivatives. It keeps nothing between calls: each stage point is rebuilt from T, Y, H
// and the stages already in F1-F4, so none of them may change during a step. At the end YS holds
// the fifth-order solution at T + H; the stages stay in F1-F5 for the error estimate.
//
// fehlberg_point and fehlberg_solution hold the arithmetic; DDEFEH_R asks for the stages one
// request at a time, fehlberg_step (for the callback form) calls the user's function in place.
#include "derkf.h"

namespace tv {

namespace {

// fehlberg_point's arithmetic, inlined where the stage is known, so that the callback form's
// step runs the five stages without a switch or a call between them.
__attribute__((always_inline)) inline double stage_point(int stage, int n, double t, double h,
                                                         const double *y, const double *yp,
                                                         const double *f1, const double *f2,
                                                         const double *f3, const double *f4,
                                                         double *ys) {
  switch (stage) {
    case 1: {
      const double ch = h / 4;
      for (int k = 0; k < n; ++k) ys[k] = y[k] + ch * yp[k];
      return t + ch;
    }
    case 2: {
      const double ch = 3 * h / 32;
      for (int k = 0; k < n; ++k) ys[k] = y[k] + ch * (yp[k] + 3 * f1[k]);
      return t + 3 * h / 8;
    }
    case 3: {
      const double ch = h / 2197;
      for (int k = 0; k < n; ++k) ys[k] = y[k] + ch * (1932 * yp[k] + 7296 * f2[k] - 7200 * f1[k]);
      return t + 12 * h / 13;
    }
    case 4: {
      const double ch = h / 4104;
      for (int k = 0; k < n; ++k)
        ys[k] = y[k] + ch * (8341 * yp[k] - 845 * f3[k] + 29440 * f2[k] - 32832 * f1[k]);
      return t + h;
    }
    default: {  // 5
      const double ch = h / 20520;
      for (int k = 0; k < n; ++k)
        ys[k] = y[k] + ch * (-6080 * yp[k] + 9295 * f3[k] - 5643 * f4[k] + 41040 * f1[k] -
                             28352 * f2[k]);
      return t + h / 2;
    }
  }
}

}  // namespace

double fehlberg_point(int stage, int n, double t, double h, const double *y, const double *yp,
                      const double *f1, const double *f2, const double *f3, const double *f4,
                      double *ys) {
  return stage_point(stage, n, t, h, y, yp, f1, f2, f3, f4, ys);
}

void fehlberg_solution(int n, double h, const double *y, const double *yp, const double *f2,
                       const double *f3, const double *f4, const double *f5, double *ys) {
  const double ch = h / 7618050;
  for (int k = 0; k < n; ++k)
    ys[k] = y[k] + ch * (902880 * yp[k] + 3855735 * f3[k] - 1371249 * f4[k] + 3953664 * f2[k] +
                         277020 * f5[k]);
}

void fehlberg_step(int n, double t, const double *y, double h, const double *yp, double *f1,
                   double *f2, double *f3, double *f4, double *f5, double *ys, derkf_callback f) {
  f(n, stage_point(1, n, t, h, y, yp, f1, f2, f3, f4, ys), ys, f1);
  f(n, stage_point(2, n, t, h, y, yp, f1, f2, f3, f4, ys), ys, f2);
  f(n, stage_point(3, n, t, h, y, yp, f1, f2, f3, f4, ys), ys, f3);
  f(n, stage_point(4, n, t, h, y, yp, f1, f2, f3, f4, ys), ys, f4);
  f(n, stage_point(5, n, t, h, y, yp, f1, f2, f3, f4, ys), ys, f5);
  fehlberg_solution(n, h, y, yp, f2, f3, f4, f5, ys);
}

void DDEFEH_R(const int *neq, const double *t, const double *y, const double *h,
              const double *yp, double *f1, double *f2, double *f3, double *f4, double *f5,
              double *ys, double *tt, double *yy, const double *ypu, int *irev) {
  const int n = *neq;
  double *const stages[5] = {f1, f2, f3, f4, f5};
  // The stage that has come back, if any: its derivative is taken from YPU.
  const int done = *irev >= 1 && *irev <= 5 ? *irev : 0;
  if (done > 0)
    for (int k = 0; k < n; ++k) stages[done - 1][k] = ypu[k];
  if (done == 5) {
    fehlberg_solution(n, *h, y, yp, f2, f3, f4, f5, ys);
    *irev = 0;
    return;
  }
  // The next stage's point, handed out as YY at TT.
  *tt = fehlberg_point(done + 1, n, *t, *h, y, yp, f1, f2, f3, f4, ys);
  for (int k = 0; k < n; ++k) yy[k] = ys[k];
  *irev = done + 1;
}

}  // namespace tv
