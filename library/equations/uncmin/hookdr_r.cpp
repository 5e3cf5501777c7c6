// HOOKDR_R: the global step by the More-Hebdon hook step: a locally constrained optimal step is
// tried with TREGUP_R (its request 1 passes through), and a new one computed while TREGUP_R shrinks
// or doubles the region. On the first iteration a trust radius not given is taken from the Cauchy
// step.
#include <cmath>

#include "uncmin.h"
#include "uncmin_constants.h"

namespace tv {

namespace {

struct hookdr_state {
  double rnwtln;  // scaled length of the Newton step
  double fplsp;   // f at the saved point of a doubled region
  int fstime;     // the first hook step of this global step
  int nwtake;     // the Newton step was taken
};

hookdr_state st;

}  // namespace

void HOOKDR_R(const int *nr, const int *n, const double *x, const double *f, const double *g,
              double *a, const double *udiag, const double *p, double *xpls, double *fpls,
              const double *sx, const double *stepmx, const double *steptl, double *dlt,
              int *iretcd, int *mxtake, double *amu, double *dltp, double *phi, double *phip0,
              double *sc, double *xplsp, double *wrk0, const double *epsm, const int *itncnt,
              const int *ipr, double *xx, const double *yy, int *irev) {
  const int ld = *nr, nn = *n;
  const int method = 3;
  bool compute_step = false;
  if (*irev == 0) {
    st = hookdr_state{};
    st.fstime = flag_true;
    *iretcd = 4;
    st.rnwtln = scaled_length(nn, sx, p);
    if (*itncnt <= 1) {
      *amu = 0;
      if (*dlt == -1) {
        double alpha, beta;
        cauchy_terms(ld, nn, a, g, sx, &alpha, &beta);
        const double cauchy = alpha * std::sqrt(alpha) / beta;
        *dlt = cauchy < *stepmx ? cauchy : *stepmx;
      }
    }
    compute_step = true;
  }
  for (;;) {
    if (compute_step) {
      HOOKST(nr, n, g, a, udiag, p, sx, &st.rnwtln, dlt, amu, dltp, phi, phip0, &st.fstime, sc,
             &st.nwtake, wrk0, epsm, ipr);
      *dltp = *dlt;
    }
    TREGUP_R(nr, n, x, f, g, a, sc, sx, &st.nwtake, stepmx, steptl, dlt, iretcd, xplsp, &st.fplsp,
             xpls, fpls, mxtake, ipr, &method, udiag, xx, yy, irev);
    if (*irev != 0 || *iretcd <= 1) return;
    compute_step = true;
  }
}

}  // namespace tv
