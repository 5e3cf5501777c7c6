// FDJAC2_R: MINPACK's forward-difference Jacobian of m functions of n variables, one column per
// request. As the published FDJAC2 does, the component being differenced is perturbed in x itself
// while its request is outstanding, and put back when the values come in.

#include "lmdif.h"
#include "minpack.h"

namespace tv {

namespace {

using minpack::copy;
using minpack::difference_column;
using minpack::difference_step;
using minpack::relative_step;
using minpack::vec;

struct fdjac2_state {
  double eps;      // relative step: sqrt of max(epsfcn, machine precision)
  double temp;     // the component x(j) before it was perturbed
  double h;        // the step of column j
  int j;           // the column being differenced
  bool perturbed;  // x(j) holds temp + h (a request is outstanding)
};

fdjac2_state st;

}  // namespace

void fdjac2_restore(double *x) {
  if (!st.perturbed) return;
  vec(x, st.j) = st.temp;
  st.perturbed = false;
}

void FDJAC2_R(const int *m, const int *n, double *x, const double *fvec, double *fjac,
              const int *ldfjac, const double *epsfcn, double *wa, double *xx, const double *yy,
              int *irev) {
  if (*irev != 1) {
    st = fdjac2_state{};
    st.eps = relative_step(epsfcn);
    st.j = 1;
  } else {
    copy(*m, yy, wa);
    vec(x, st.j) = st.temp;
    st.perturbed = false;
    difference_column(*m, fvec, fjac, *ldfjac, st.j, wa, st.h);
    ++st.j;
  }
  if (st.j > *n) {
    *irev = 0;
    return;
  }
  st.temp = vec(x, st.j);
  st.h = difference_step(st.eps, st.temp);
  vec(x, st.j) = st.temp + st.h;
  st.perturbed = true;
  copy(*n, x, xx);
  *irev = 1;
}

bool FDJAC2(lmdif1_callback fcn, const int *m, const int *n, double *x, const double *fvec,
            double *fjac, const int *ldfjac, const double *epsfcn, double *xx, double *yy) {
  const double eps = relative_step(epsfcn);
  for (int j = 1; j <= *n; ++j) {
    const double temp = vec(x, j);
    const double h = difference_step(eps, temp);
    vec(x, j) = temp + h;
    copy(*n, x, xx);
    int iflag = 2;
    fcn(*m, *n, xx, yy, &iflag);
    vec(x, j) = temp;
    if (iflag < 0) return false;
    difference_column(*m, fvec, fjac, *ldfjac, j, yy, h);
  }
  return true;
}

}  // namespace tv
