// OPTCHK: the parameter check at the start of a problem. Switches outside their ranges are forced to
// their defaults and missing values filled in (typical sizes, maximum step, function scale, digits
// of f, trust radius); what cannot be repaired is refused with a negative MSG.
#include <cmath>

#include "uncmin.h"
#include "uncmin_constants.h"

namespace tv {

void OPTCHK(const int *n, const double *x, double *typsiz, double *sx, double *fscale,
            const double *gradtl, const int *itnlim, int *ndigit, const double *epsm, double *dlt,
            int *method, int *iexp, int *iagflg, int *iahflg, double *stepmx, int *msg,
            const int *) {
  if (*method != 1 && *method != 2 && *method != 3) *method = 1;
  if (*iagflg != 1) *iagflg = 0;
  if (*iahflg != 1) *iahflg = 0;
  if (*iexp != 0) *iexp = 1;

  if (msg_bit(*msg, 1) == 1 && *iagflg == 0) {
    *msg = -6;
    return;
  }
  if (msg_bit(*msg, 2) == 1 && *iahflg == 0) {
    *msg = -7;
    return;
  }
  if (*n <= 0) {
    *msg = -1;
    return;
  }
  if (*n == 1 && msg_bit(*msg, 0) == 0) {
    *msg = -2;
    return;
  }

  const int nn = *n;
  for (int i = 0; i < nn; ++i) {
    if (typsiz[i] == 0) typsiz[i] = 1;
    typsiz[i] = std::fabs(typsiz[i]);
    sx[i] = 1 / typsiz[i];
  }

  if (!(*stepmx > 0)) {
    double stpsiz = 0;
    for (int i = 0; i < nn; ++i) stpsiz = stpsiz + x[i] * x[i] * sx[i] * sx[i];
    // The sum of squares of a starting point beyond 1e154 overflows where its length does not.
    stpsiz = 1000 * (std::isinf(stpsiz) ? length_past_squares(nn, sx, x) : std::sqrt(stpsiz));
    *stepmx = stpsiz > 1000 ? stpsiz : 1000.0;
  }

  if (*fscale == 0) *fscale = 1;
  if (*fscale < 0) *fscale = -*fscale;

  if (*gradtl < 0) {
    *msg = -3;
    return;
  }
  if (*itnlim <= 0) {
    *msg = -4;
    return;
  }
  if (*ndigit == 0) {
    *msg = -5;
    return;
  }
  if (*ndigit < 0) *ndigit = static_cast<int>(-std::log10(*epsm));

  if (*dlt <= 0) *dlt = -1;
  if (*dlt > *stepmx) *dlt = *stepmx;
}

}  // namespace tv
