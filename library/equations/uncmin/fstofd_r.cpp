// FSTOFD_R: the forward-difference Jacobian of an M-valued function at XPLS, column by column, in
// reverse communication: for each column j the point XPLS + h e(j) is handed out (request 1) and
// the answer (M values in YY) differenced against FPLS. h = sqrt(RNOISE) max(|x(j)|, 1/SX(j)).
// ICASE 3 (the Hessian from gradients) makes the result symmetric at the end.
#include <cmath>

#include "uncmin.h"

namespace tv {

namespace {

struct fstofd_state {
  int j;          // the current column, counted from 0
  double xtmpj;   // its coordinate before the step
  double stepsz;  // its step
};

fstofd_state st;

}  // namespace

void FSTOFD_R(const int *nr, const int *m, const int *n, double *xpls, const double *fpls,
              double *a, const double *sx, const double *rnoise, double *fhat, const int *icase,
              double *xx, const double *yy, int *irev) {
  const int ld = *nr, mm = *m, nn = *n;
  if (*irev != 1) {
    st = fstofd_state{};
    st.j = 0;
  } else {
    for (int i = 0; i < mm; ++i) fhat[i] = yy[i];
    // The saved coordinate, not XPLS(j) - h, which need not give it back exactly.
    xpls[st.j] = st.xtmpj;
    for (int i = 0; i < mm; ++i) elem(a, ld, i, st.j) = (fhat[i] - fpls[i]) / st.stepsz;
    st.j = st.j + 1;
  }

  if (st.j < nn) {
    st.xtmpj = xpls[st.j];
    const double size = std::fabs(st.xtmpj) > 1 / sx[st.j] ? std::fabs(st.xtmpj) : 1 / sx[st.j];
    st.stepsz = std::sqrt(*rnoise) * size;
    xpls[st.j] = st.xtmpj + st.stepsz;
    for (int i = 0; i < nn; ++i) xx[i] = xpls[i];
    *irev = 1;
    return;
  }

  *irev = 0;
  if (*icase == 3 && nn > 1)
    for (int j = 0; j < nn - 1; ++j)
      for (int i = j + 1; i < mm; ++i)
        elem(a, ld, i, j) = (elem(a, ld, i, j) + elem(a, ld, j, i)) * 0.5;
}

}  // namespace tv
