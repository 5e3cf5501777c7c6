// SNDOFD_R: the Hessian of f at XPLS from function values, in reverse communication: first f at
// the N neighbours XPLS + h(i) e(i) (request 1), then column by column f at XPLS + 2 h(i) e(i)
// (request 2, the diagonal) and at XPLS + h(i) e(i) + h(j) e(j), j > i (request 3), into the lower
// triangle of A. h(i) = RNOISE^(1/3) max(|x(i)|, 1/SX(i)); N(N+3)/2 requests in all.
#include <cmath>

#include "uncmin.h"

namespace tv {

namespace {

struct sndofd_state {
  double ov3;           // the double nearest 1/3
  double xtmpi, xtmpj;  // coordinates before their steps
  int i, j;             // the current column and row, counted from 0
};

sndofd_state st;

constexpr int at_neighbour = 1;
constexpr int at_double_step = 2;
constexpr int at_off_diagonal = 3;

void hand_out_point(int n, const double *xpls, double *xx, int *irev, int request) {
  for (int k = 0; k < n; ++k) xx[k] = xpls[k];
  *irev = request;
}

}  // namespace

void SNDOFD_R(const int *nr, const int *n, double *xpls, const double *fpls, double *a,
              const double *sx, const double *rnoise, double *stepsz, double *anbr, double *xx,
              const double *yy, int *irev) {
  const int ld = *nr, nn = *n;
  bool neighbours = false;  // whether the next point is a neighbour or a point of column i
  switch (*irev) {
    case at_neighbour:
      anbr[st.i] = *yy;
      xpls[st.i] = st.xtmpi;
      st.i = st.i + 1;
      neighbours = true;
      break;
    case at_double_step:
      elem(a, ld, st.i, st.i) =
          (*fpls + *yy - anbr[st.i] - anbr[st.i]) / (stepsz[st.i] * stepsz[st.i]);
      if (st.i == nn - 1) {
        xpls[st.i] = st.xtmpi;
        st.i = st.i + 1;
      } else {
        xpls[st.i] = st.xtmpi + stepsz[st.i];
        st.j = st.i + 1;
        st.xtmpj = xpls[st.j];
        xpls[st.j] = st.xtmpj + stepsz[st.j];
        return hand_out_point(nn, xpls, xx, irev, at_off_diagonal);
      }
      break;
    case at_off_diagonal:
      xpls[st.j] = st.xtmpj;
      elem(a, ld, st.j, st.i) =
          (*fpls + *yy - anbr[st.i] - anbr[st.j]) / (stepsz[st.i] * stepsz[st.j]);
      st.j = st.j + 1;
      if (st.j < nn) {
        st.xtmpj = xpls[st.j];
        xpls[st.j] = st.xtmpj + stepsz[st.j];
        return hand_out_point(nn, xpls, xx, irev, at_off_diagonal);
      }
      xpls[st.i] = st.xtmpi;
      st.i = st.i + 1;
      break;
    default:
      st = sndofd_state{};
      st.ov3 = 1.0 / 3.0;
      st.i = 0;
      neighbours = true;
      break;
  }

  if (neighbours) {
    if (st.i < nn) {
      const double size = std::fabs(xpls[st.i]) > 1 / sx[st.i] ? std::fabs(xpls[st.i]) : 1 / sx[st.i];
      stepsz[st.i] = std::pow(*rnoise, st.ov3) * size;
      st.xtmpi = xpls[st.i];
      xpls[st.i] = st.xtmpi + stepsz[st.i];
      return hand_out_point(nn, xpls, xx, irev, at_neighbour);
    }
    st.i = 0;
  }

  // Column i: the double step along e(i).
  if (st.i >= nn) {
    *irev = 0;
    return;
  }
  st.xtmpi = xpls[st.i];
  xpls[st.i] = st.xtmpi + 2 * stepsz[st.i];
  hand_out_point(nn, xpls, xx, irev, at_double_step);
}

}  // namespace tv
