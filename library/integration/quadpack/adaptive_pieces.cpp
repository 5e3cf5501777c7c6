// What DQAGE_R and DQAGIE_R share of QUADPACK's bookkeeping, and the drivers' workspace check.
#include <cmath>

#include "quadpack.h"

namespace tv {

bool accurate(double error, double bound, double integral) {
  return error <= bound && std::isfinite(error) && std::isfinite(integral);
}

void halve(int maxerr, const double *alist, const double *blist, bisected_halves &h) {
  h.a1 = alist[maxerr - 1];
  h.b1 = centre_of(alist[maxerr - 1], blist[maxerr - 1]);
  h.a2 = h.b1;
  h.b2 = blist[maxerr - 1];
}

void store_halves(const bisected_halves &h, int maxerr, int last, double *alist, double *blist,
                  double *rlist, double *elist) {
  const int m = maxerr - 1, l = last - 1;
  if (h.error2 > h.error1) {
    alist[m] = h.a2;
    alist[l] = h.a1;
    blist[l] = h.b1;
    rlist[m] = h.area2;
    rlist[l] = h.area1;
    elist[m] = h.error2;
    elist[l] = h.error1;
  } else {
    alist[l] = h.a2;
    blist[m] = h.b1;
    blist[l] = h.b2;
    rlist[m] = h.area1;
    rlist[l] = h.area2;
    elist[m] = h.error1;
    elist[l] = h.error2;
  }
}

bool order_intact(const int *iord, int limit, int last, int nrmax) {
  // DQPSRT reads the places above nrmax up to one before the last place it keeps in order, and
  // those below nrmax; in a sound run each of them holds the number of a subinterval.
  const int jupbn = last > limit / 2 + 2 ? limit + 3 - last : last;
  const int places = last <= 2 ? 0 : jupbn - 1 > nrmax ? jupbn - 1 : nrmax;
  return indices_within(iord, places, 1, last);
}

double sum_of_integrals(const double *rlist, int count) {
  double sum = 0;
  for (int k = 0; k < count; ++k) sum += rlist[k];
  return sum;
}

bool admit_call(const char *name, int limit_code, int lenw_code, int last_request,
                const int *limit, const int *lenw, rc_progress &core, double *result,
                double *abserr, int *neval, int *last, int *ier, int *irev) {
  // The four blocks are placed by LIMIT: a continuation is served only with the LIMIT and LENW
  // the problem started with.
  const rc_layout sizes{*limit, *lenw};
  if (continues(core, *irev, last_request, sizes)) return true;
  // 4 LIMIT is counted in 64 bits.
  const int code = *limit < 1                                      ? limit_code
                   : *lenw < 4 * static_cast<long long>(*limit) ? lenw_code
                                                                  : 0;
  if (code != 0) {
    *neval = 0;
    *last = 0;
    *result = 0.0;
    *abserr = 0.0;
    refuse_start(core, name, code, ier, irev);
    return false;
  }
  fix_layout(core, sizes);
  *irev = 0;  // the core starts too
  return true;
}

}  // namespace tv
