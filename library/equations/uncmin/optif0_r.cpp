// OPTIF0_R: UNCMIN's simple interface over OPTDRV_R: line search, BFGS updates of the factored
// model Hessian, finite-difference gradients, every other option at its default. It checks n,
// writes the fixed settings at every start, cuts the caller's workspace into OPTDRV_R's vectors and
// turns the termination code into info. OPTIF0, the form the C callback form runs, does the same
// and calls the user function for each of OPTDRV_R's requests itself.
#include <cmath>

#include "uncmin.h"

namespace tv {

namespace {

struct optif0_state {
  // The fixed settings, written at every start.
  int nr, method, iexp, iagflg, iahflg, msg, ndigit, itnlim, ipr, rptflg;
  double fscale, dlt, gradtl, stepmx, steptl;
  int itncnt, itrmcd;
};

optif0_state st;

// A new problem: n checked, the fixed settings written. False when the start is refused.
bool begin(const int *n, double *wa, int *info, int *irev) {
  if (*n < 2) {
    refuse_start(optdrv_progress(), "OPTIF0_R", -1, info, irev);
    return false;
  }
  fix_layout(optdrv_progress(), rc_layout{*n});
  *irev = 0;
  st = optif0_state{};
  st.nr = *n;
  st.method = 1;
  st.iexp = 1;
  st.iagflg = 0;
  st.iahflg = 0;
  st.msg = 0;
  st.ndigit = -1;
  st.itnlim = 200;
  st.ipr = 0;
  st.rptflg = 0;
  st.fscale = 0.0;
  st.dlt = -1.0;
  st.gradtl = 1e-5;
  st.stepmx = 0.0;
  st.steptl = 1e-5;
  for (int i = 0; i < *n; ++i) wa[8 * static_cast<std::ptrdiff_t>(*n) + i] = 1.0;
  return true;
}

// One call of OPTDRV_R over the pieces of wa.
void drive(const int *n, double *x, double *xpls, double *fpls, double *wa, double *xx,
           double *fx, int *irev) {
  const std::ptrdiff_t nn = *n;
  double *udiag = wa;
  double *g = wa + nn;
  double *p = wa + 2 * nn;
  double *sx = wa + 3 * nn;
  double *wrk0 = wa + 4 * nn;
  double *wrk1 = wa + 5 * nn;
  double *wrk2 = wa + 6 * nn;
  double *wrk3 = wa + 7 * nn;
  double *typsiz = wa + 8 * nn;
  double *gpls = wa + 9 * nn;
  double *a = wa + 10 * nn;
  OPTDRV_R(&st.nr, n, x, typsiz, &st.fscale, &st.method, &st.iexp, &st.msg, &st.ndigit,
           &st.itnlim, &st.iagflg, &st.iahflg, &st.ipr, &st.dlt, &st.gradtl, &st.stepmx,
           &st.steptl, xpls, fpls, gpls, &st.itncnt, &st.itrmcd, a, udiag, g, p, sx, wrk0, wrk1,
           wrk2, wrk3, &st.rptflg, xx, fx, fx, irev);
}

// The termination code into info (and the kind of success into wa[0]).
void take_result(double *wa, int *info) {
  switch (st.itrmcd) {
    case 0:
      wa[0] = 0.0;
      *info = optif0_no_termination;
      break;
    case itrmcd_small_gradient:
    case itrmcd_small_step:
      *info = 0;
      wa[0] = st.itrmcd;
      break;
    case itrmcd_no_lower_point:
    case itrmcd_iteration_limit:
    case itrmcd_max_steps:
      // info 1, 2, 3, in the order of the codes.
      wa[0] = 0.0;
      *info = st.itrmcd - itrmcd_small_step;
      break;
    default:
      wa[0] = 0.0;
      *info = optif0_unknown_termination;
      break;
  }
}

}  // namespace

void OPTIF0_R(const int *n, double *x, double *xpls, double *fpls, double *wa, int *info,
              double *xx, double *fx, int *irev) {
  // A call that does not continue OPTDRV_R's problem in progress, with the n that cut the
  // workspace, starts one with the fixed settings.
  if (!continues(optdrv_progress(), *irev, optdrv_last_request, rc_layout{*n}) &&
      !begin(n, wa, info, irev))
    return;
  drive(n, x, xpls, fpls, wa, xx, fx, irev);
  if (*irev == 0) take_result(wa, info);
}

loop_end OPTIF0(optif0_callback fcn, const int *n, double *x, double *xpls, double *fpls,
                double *wa, int *info, double *xx) {
  int irev = 0;
  if (!begin(n, wa, info, &irev)) return loop_end::finished;
  double fx = 0;
  for (;;) {
    drive(n, x, xpls, fpls, wa, xx, &fx, &irev);
    if (irev == 0) break;
    if (irev > optif0_last_request) return loop_end::unknown_request;
    fcn(*n, xx, &fx);
  }
  take_result(wa, info);
  return loop_end::finished;
}

}  // namespace tv
