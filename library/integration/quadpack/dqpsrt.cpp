// DQPSRT: QUADPACK's upkeep of the list of subintervals ordered by decreasing error estimate.
// After a bisection the subinterval MAXERR (the one just halved, holding its larger half) and the
// new subinterval LAST are inserted into IORD; once more than half of LIMIT is in use only the
// first LIMIT + 3 - LAST places are kept in order, since no more subintervals than that can still
// be bisected.
#include "quadpack.h"

namespace tv {

namespace {

// 1-based views of the caller's arrays.
inline int &ord(int *iord, int i) { return iord[i - 1]; }
inline double err(const double *elist, int i) { return elist[i - 1]; }

}  // namespace

void DQPSRT(const int *limit, const int *last, int *maxerr, double *ermax, const double *elist,
            int *iord, int *nrmax) {
  if (*last <= 2) {
    ord(iord, 1) = 1;
    ord(iord, 2) = 2;
  } else {
    const double errmax = err(elist, *maxerr);
    // The subdivision may have left the list's head (above nrmax) smaller than errmax: move
    // errmax's place up past them.
    if (*nrmax != 1) {
      const int ido = *nrmax - 1;
      for (int i = 1; i <= ido; ++i) {
        const int isucc = ord(iord, *nrmax - 1);
        if (errmax <= err(elist, isucc)) break;
        ord(iord, *nrmax) = isucc;
        --*nrmax;
      }
    }
    const int jupbn = *last > *limit / 2 + 2 ? *limit + 3 - *last : *last;
    const double errmin = err(elist, *last);
    const int jbnd = jupbn - 1;
    const int ibeg = *nrmax + 1;
    int i = ibeg;
    bool placed = false;  // whether maxerr found its place before jbnd
    for (; i <= jbnd; ++i) {
      const int isucc = ord(iord, i);
      if (errmax >= err(elist, isucc)) {
        placed = true;
        break;
      }
      ord(iord, i - 1) = isucc;
    }
    if (!placed) {
      ord(iord, jbnd) = *maxerr;
      ord(iord, jupbn) = *last;
    } else {
      // maxerr goes to place i - 1; last is inserted from the bottom, places i .. jbnd shifting.
      ord(iord, i - 1) = *maxerr;
      int k = jbnd;
      bool inserted = false;
      for (int j = i; j <= jbnd; ++j) {
        const int isucc = ord(iord, k);
        if (errmin < err(elist, isucc)) {
          ord(iord, k + 1) = *last;
          inserted = true;
          break;
        }
        ord(iord, k + 1) = isucc;
        --k;
      }
      if (!inserted) ord(iord, i) = *last;
    }
  }
  *maxerr = ord(iord, *nrmax);
  *ermax = err(elist, *maxerr);
}

}  // namespace tv
