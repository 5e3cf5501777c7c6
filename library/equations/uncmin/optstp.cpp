// OPTSTP: the stopping test after the first gradient and after every iteration. A relative gradient
// or step that is not a number (a gradient from function values that are not numbers) passes
// neither tolerance test: the published maxima skip such components, which let a point where f is
// undefined pass for a minimum.
#include <cmath>

#include "uncmin.h"

namespace tv {

void OPTSTP(const int *n, const double *xpls, const double *fpls, const double *gpls,
            const double *x, const int *itncnt, int *icscmx, int *itrmcd, const double *gradtl,
            const double *steptl, const double *sx, const double *fscale, const int *itnlim,
            const int *iretcd, const int *mxtake, const int *, const int *) {
  const int nn = *n;
  if (*iretcd == 1) {
    *itrmcd = itrmcd_no_lower_point;
    return;
  }

  // The relative gradient: the largest |g(i)| max(|x(i)|, typsiz(i)) / max(|f|, fscale).
  const double d = std::fabs(*fpls) > *fscale ? std::fabs(*fpls) : *fscale;
  double rgx = 0;
  for (int i = 0; i < nn; ++i) {
    const double size = std::fabs(xpls[i]) > 1 / sx[i] ? std::fabs(xpls[i]) : 1 / sx[i];
    const double relgrd = std::fabs(gpls[i]) * size / d;
    if (std::isnan(relgrd) || relgrd > rgx) rgx = relgrd;
  }
  if (rgx <= *gradtl) {
    *itrmcd = itrmcd_small_gradient;
    return;
  }

  if (*itncnt == 0) {
    *itrmcd = 0;
    return;
  }

  double rsx = 0;
  for (int i = 0; i < nn; ++i) {
    const double size = std::fabs(xpls[i]) > 1 / sx[i] ? std::fabs(xpls[i]) : 1 / sx[i];
    const double relstp = std::fabs(xpls[i] - x[i]) / size;
    if (std::isnan(relstp) || relstp > rsx) rsx = relstp;
  }
  if (rsx <= *steptl) {
    *itrmcd = itrmcd_small_step;
    return;
  }

  if (*itncnt >= *itnlim) {
    *itrmcd = itrmcd_iteration_limit;
    return;
  }

  if (is_true(*mxtake)) {
    *icscmx = *icscmx + 1;
    *itrmcd = *icscmx >= 5 ? itrmcd_max_steps : 0;
  } else {
    *icscmx = 0;
    *itrmcd = 0;
  }
}

}  // namespace tv
