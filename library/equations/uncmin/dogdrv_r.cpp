// DOGDRV_R: the global step by the double dogleg: a dogleg step within the trust radius is tried
// with TREGUP_R (its request 1 passes through), and a new one computed while TREGUP_R shrinks or
// doubles the region.
#include "uncmin.h"
#include "uncmin_constants.h"

namespace tv {

namespace {

struct dogdrv_state {
  double rnwtln;  // scaled length of the Newton step
  double fplsp;   // f at the saved point of a doubled region
  double eta, cln;
  int fstdog;     // the dogleg curve is still to be built
  int nwtake;     // the Newton step was taken
};

dogdrv_state st;

}  // namespace

void DOGDRV_R(const int *nr, const int *n, const double *x, const double *f, const double *g,
              const double *a, const double *p, double *xpls, double *fpls, const double *sx,
              const double *stepmx, const double *steptl, double *dlt, int *iretcd, int *mxtake,
              double *sc, double *wrk1, double *wrk2, double *wrk3, const int *ipr, double *xx,
              const double *yy, int *irev) {
  const int method = 2;
  if (*irev == 0) {
    st = dogdrv_state{};
    st.fstdog = flag_true;
    *iretcd = 4;
    st.rnwtln = scaled_length(*n, sx, p);
    DOGSTP(nr, n, g, a, p, sx, &st.rnwtln, dlt, &st.nwtake, &st.fstdog, wrk1, wrk2, &st.cln,
           &st.eta, sc, ipr, stepmx);
  }
  for (;;) {
    TREGUP_R(nr, n, x, f, g, a, sc, sx, &st.nwtake, stepmx, steptl, dlt, iretcd, wrk3, &st.fplsp,
             xpls, fpls, mxtake, ipr, &method, wrk1, xx, yy, irev);
    if (*irev != 0 || *iretcd <= 1) return;
    DOGSTP(nr, n, g, a, p, sx, &st.rnwtln, dlt, &st.nwtake, &st.fstdog, wrk1, wrk2, &st.cln,
           &st.eta, sc, ipr, stepmx);
  }
}

}  // namespace tv
