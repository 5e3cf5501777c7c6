// DQAGI: the driver of QUADPACK's QAGI method, as DQAG_R is for QAG: LIMIT and LENW checked when
// a problem starts, WORK split into the four blocks of DQAGIE_R's subdivision of (0, 1]. Its form
// with the user function first, which the C callback form runs, does the same for DQAGIE.
#include "quadpack.h"

namespace tv {

void DQAGI(const double *bound, const int *inf, const double *epsabs, const double *epsrel,
           const int *limit, double *result, double *abserr, int *neval, int *last, double *work,
           const int *lenw, int *iwork, int *ier, double *xx, const double *yy, int *irev) {
  // LIMIT is argument 5 and LENW argument 11 of this list.
  if (!admit_call("DQAGI", -5, -11, dqagie_last_request, limit, lenw, dqagie_progress(), result,
                  abserr, neval, last, ier, irev))
    return;
  const quad_blocks w = split_work(work, *limit);
  DQAGIE_R(bound, inf, epsabs, epsrel, limit, result, abserr, neval, ier, w.alist, w.blist, w.rlist,
           w.elist, iwork, last, xx, yy, irev);
}

void DQAGI(scalar_callback f, const double *bound, const int *inf, const double *epsabs,
           const double *epsrel, const int *limit, double *result, double *abserr, int *neval,
           int *last, double *work, const int *lenw, int *iwork, int *ier) {
  int irev = 0;
  if (!admit_call("DQAGI", -5, -11, dqagie_last_request, limit, lenw, dqagie_progress(), result,
                  abserr, neval, last, ier, &irev))
    return;
  const quad_blocks w = split_work(work, *limit);
  DQAGIE(f, bound, inf, epsabs, epsrel, limit, result, abserr, neval, ier, w.alist, w.blist, w.rlist,
         w.elist, iwork, last);
}

}  // namespace tv
