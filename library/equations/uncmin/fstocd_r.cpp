// FSTOCD_R: the central-difference gradient of f at X in reverse communication: for each component
// the forward point X + h e(i) (request 1) and the backward point X - h e(i) (request 2), with
// h = RNOISE^(1/3) max(|x(i)|, 1/SX(i)).
#include <cmath>

#include "uncmin.h"

namespace tv {

namespace {

struct fstocd_state {
  double third;   // the double nearest 1/3
  double xtempi;  // the coordinate before the step
  double stepi;   // the step
  double fplus;   // f at the forward point
  int i;          // the current component, counted from 0
};

fstocd_state st;

constexpr int at_forward_point = 1;
constexpr int at_backward_point = 2;

}  // namespace

void FSTOCD_R(const int *n, double *x, const double *sx, const double *rnoise, double *g,
              double *xx, const double *yy, int *irev) {
  const int nn = *n;
  if (*irev == at_forward_point) {
    st.fplus = *yy;
    x[st.i] = st.xtempi - st.stepi;
    for (int k = 0; k < nn; ++k) xx[k] = x[k];
    *irev = at_backward_point;
    return;
  }
  if (*irev == at_backward_point) {
    x[st.i] = st.xtempi;
    g[st.i] = (st.fplus - *yy) / (st.stepi * 2);
    st.i = st.i + 1;
  } else {
    st = fstocd_state{};
    st.third = 1.0 / 3.0;
    st.i = 0;
  }

  if (st.i < nn) {
    st.xtempi = x[st.i];
    const double size = std::fabs(st.xtempi) > 1 / sx[st.i] ? std::fabs(st.xtempi) : 1 / sx[st.i];
    st.stepi = size * std::pow(*rnoise, st.third);
    x[st.i] = st.xtempi + st.stepi;
    for (int k = 0; k < nn; ++k) xx[k] = x[k];
    *irev = at_forward_point;
    return;
  }
  *irev = 0;
}

}  // namespace tv
