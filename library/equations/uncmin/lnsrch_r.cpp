// LNSRCH_R: the backtracking line search along the Newton direction P, in reverse communication
// (request 1: f at XX). The full step comes first (shortened to STEPMX when longer); while f does
// not fall by 1e-4 of the slope, the step factor goes to the minimiser of a quadratic (first
// backtrack) or of the cubic through the last two trials, kept within [0.1, 0.5] of the last factor.
// IRETCD 1 when the factor falls below the relative step tolerance. A trial point where f is not a
// number counts as one where f is too large.
#include <cmath>

#include "uncmin.h"
#include "uncmin_constants.h"

namespace tv {

namespace {

struct lnsrch_state {
  double sln;     // scaled length of P
  double slp;     // slope G.P
  double almbda;  // the step factor of the trial
  double rmnlmb;  // the smallest step factor allowed
  double plmbda;  // the previous step factor
  double pfpls;   // and its f
};

lnsrch_state st;

}  // namespace

void LNSRCH_R(const int *n, const double *x, const double *f, const double *g, double *p,
              double *xpls, double *fpls, int *mxtake, int *iretcd, const double *stepmx,
              const double *steptl, const double *sx, const int *, double *xx, const double *yy,
              int *irev) {
  const int nn = *n;
  if (*irev != 1) {
    st = lnsrch_state{};
    *irev = 0;
    *mxtake = flag_false;
    *iretcd = 2;
    st.sln = scaled_length(nn, sx, p);
    if (!(st.sln <= *stepmx)) {
      const double scale = *stepmx / st.sln;
      SCLMUL(n, &scale, p, p);
      st.sln = *stepmx;
    }
    st.slp = ddot(nn, g, p);
    double rln = 0;
    for (int i = 0; i < nn; ++i) {
      const double size = std::fabs(x[i]) > 1 / sx[i] ? std::fabs(x[i]) : 1 / sx[i];
      const double r = std::fabs(p[i]) / size;
      if (r > rln) rln = r;
    }
    st.rmnlmb = *steptl / rln;
    st.almbda = 1;
  } else {
    *fpls = *yy;
    *irev = 0;
    // The published test accepts a trial whose f is not a number (it only asks whether f is too
    // large), and the minimiser would go on from a point where f is undefined and could report it
    // as a minimum. Such a trial is treated as a failed one: the step is shortened.
    if (*fpls <= f1em4 * st.slp * st.almbda + *f) {
      *iretcd = 0;
      if (st.almbda == 1 && st.sln > f0p99 * *stepmx) *mxtake = flag_true;
      return;
    }
    if (!(st.almbda >= st.rmnlmb)) {
      *iretcd = 1;
      return;
    }
    double tlmbda;
    if (st.almbda == 1) {
      tlmbda = -st.slp / ((*fpls - st.slp - *f) * 2);
    } else {
      const double t1 = *fpls - st.slp * st.almbda - *f;
      const double t2 = st.pfpls - *f - st.slp * st.plmbda;
      const double t3 = 1 / (st.almbda - st.plmbda);
      const double a3 = t3 * (t1 / (st.almbda * st.almbda) - t2 / (st.plmbda * st.plmbda));
      const double b = t3 * (t2 * st.almbda / (st.plmbda * st.plmbda) -
                             st.plmbda * t1 / (st.almbda * st.almbda));
      const double disc = b * b - 3 * a3 * st.slp;
      const double s = a3 < 0 ? -1.0 : 1.0;
      if (b * b >= disc)
        tlmbda = -(b + s * std::sqrt(disc)) / (3 * a3);
      else
        tlmbda = (s * std::sqrt(disc) - b) / (3 * a3);
      // Written so that a NaN (a negative discriminant) stays NaN and falls to 0.1 below.
      if (0.5 * st.almbda < tlmbda) tlmbda = 0.5 * st.almbda;
    }
    st.plmbda = st.almbda;
    st.pfpls = *fpls;
    if (tlmbda >= f0p1 * st.almbda)
      st.almbda = tlmbda;
    else
      st.almbda = f0p1 * st.almbda;
  }

  for (int i = 0; i < nn; ++i) {
    xpls[i] = x[i] + st.almbda * p[i];
    xx[i] = xpls[i];
  }
  *irev = 1;
}

}  // namespace tv
