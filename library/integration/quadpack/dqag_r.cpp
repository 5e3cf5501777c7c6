// DQAG_R: the driver of QUADPACK's QAG method. When a problem starts it checks LIMIT and LENW;
// on every call it splits WORK into the four blocks of LIMIT elements that DQAGE_R keeps its
// subdivision in (ALIST, BLIST, RLIST, ELIST) and passes the call on. DQAG, the form the C callback
// form runs, makes the same checks under the same name and runs DQAGE with the user function.
#include "quadpack.h"

namespace tv {

void DQAG_R(const double *a, const double *b, const double *epsabs, const double *epsrel,
            const int *key, const int *limit, double *result, double *abserr, int *neval,
            int *last, double *work, const int *lenw, int *iwork, int *ier, double *xx,
            const double *yy, int *irev) {
  // LIMIT is argument 6 and LENW argument 12 of this list.
  if (!admit_call("DQAG_R", -6, -12, dqage_last_request, limit, lenw, dqage_progress(), result,
                  abserr, neval, last, ier, irev))
    return;
  const quad_blocks w = split_work(work, *limit);
  DQAGE_R(a, b, epsabs, epsrel, key, limit, result, abserr, neval, ier, w.alist, w.blist, w.rlist,
          w.elist, iwork, last, xx, yy, irev);
}

void DQAG(scalar_callback f, const double *a, const double *b, const double *epsabs,
          const double *epsrel, const int *key, const int *limit, double *result, double *abserr,
          int *neval, int *last, double *work, const int *lenw, int *iwork, int *ier) {
  int irev = 0;
  if (!admit_call("DQAG_R", -6, -12, dqage_last_request, limit, lenw, dqage_progress(), result,
                  abserr, neval, last, ier, &irev))
    return;
  const quad_blocks w = split_work(work, *limit);
  DQAGE(f, a, b, epsabs, epsrel, key, limit, result, abserr, neval, ier, w.alist, w.blist, w.rlist,
        w.elist, iwork, last);
}

}  // namespace tv
