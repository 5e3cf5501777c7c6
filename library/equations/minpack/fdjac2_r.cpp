// FDJAC2_R: MINPACK's forward-difference Jacobian of m functions of n variables, one column per
// request. As the published FDJAC2 does, the component being differenced is perturbed in x itself
// while its request is outstanding, and put back when the values come in.
#include <algorithm>
#include <cmath>

#include "lmdif.h"
#include "minpack.h"

namespace tv {

namespace {

using minpack::copy;
using minpack::mat;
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
    const int one = 1;
    st = fdjac2_state{};
    // MINPACK's table value of the machine precision, not d1mach's.
    st.eps = std::sqrt(std::max(*epsfcn, DPMPAR(&one)));
    st.j = 1;
  } else {
    copy(*m, yy, wa);
    vec(x, st.j) = st.temp;
    st.perturbed = false;
    for (int i = 1; i <= *m; ++i) mat(fjac, *ldfjac, i, st.j) = (vec(wa, i) - vec(fvec, i)) / st.h;
    ++st.j;
  }
  if (st.j > *n) {
    *irev = 0;
    return;
  }
  st.temp = vec(x, st.j);
  st.h = st.eps * std::fabs(st.temp);
  if (st.h == 0) st.h = st.eps;
  vec(x, st.j) = st.temp + st.h;
  st.perturbed = true;
  copy(*n, x, xx);
  *irev = 1;
}

}  // namespace tv
