// FDJAC1_R: MINPACK's forward-difference Jacobian of the hybrid method, recast to return for
// every function value it needs. A dense Jacobian costs one request per column; a banded one
// costs one request per group of columns k, k + msum, k + 2·msum, ..., which share no row of the
// band and so can be perturbed together.
#include <cmath>
#include <cstdint>

#include "hybrd.h"
#include "minpack.h"

namespace tv {

namespace {

using minpack::copy;
using minpack::mat;
using minpack::vec;

struct fdjac1_state {
  rc_progress progress;
  double eps;   // the relative step
  double h;     // the step of the current dense column
  double temp;  // x(j) before its perturbation
  int msum;     // ml + mu + 1 (banded)
  int k;        // the current group (banded)
  int j;        // the current column (dense)
};

fdjac1_state st;

constexpr int dense_column = 1;
constexpr int banded_group = 2;

double step_for(double xj) {
  const double h = st.eps * std::fabs(xj);
  return h == 0 ? st.eps : h;
}

void ask_dense(const int *n, double *x, double *xx, int *irev) {
  if (st.j > *n) {
    finish_problem(st.progress);
    *irev = 0;
    return;
  }
  st.temp = vec(x, st.j);
  st.h = step_for(st.temp);
  vec(x, st.j) = st.temp + st.h;
  copy(*n, x, xx);
  *irev = hand_out(st.progress, dense_column);
}

void ask_banded(const int *n, double *x, double *wa2, double *xx, int *irev) {
  if (st.k > st.msum) {
    finish_problem(st.progress);
    *irev = 0;
    return;
  }
  for (int j = st.k; j <= *n; j += st.msum) {
    vec(wa2, j) = vec(x, j);
    vec(x, j) = vec(wa2, j) + step_for(vec(wa2, j));
  }
  copy(*n, x, xx);
  *irev = hand_out(st.progress, banded_group);
}

}  // namespace

void FDJAC1_R(const int *n, double *x, const double *fvec, double *fjac, const int *ldfjac,
              const int *ml, const int *mu, const double *epsfcn, double *wa1, double *wa2,
              double *xx, const double *yy, int *irev) {
  const std::int64_t ld = *ldfjac;
  if (!continues(st.progress, *irev, banded_group)) {
    start_afresh(st);
    const int one = 1;
    st.eps = std::sqrt(std::fmax(*epsfcn, DPMPAR(&one)));
    // In 64 bits: a band wider than the matrix is merely dense.
    const std::int64_t msum = static_cast<std::int64_t>(*ml) + *mu + 1;
    if (msum >= *n) {
      st.j = 1;
      return ask_dense(n, x, xx, irev);
    }
    st.msum = static_cast<int>(msum);
    st.k = 1;
    return ask_banded(n, x, wa2, xx, irev);
  }

  copy(*n, yy, wa1);
  if (*irev == dense_column) {
    vec(x, st.j) = st.temp;
    for (int i = 1; i <= *n; ++i) mat(fjac, ld, i, st.j) = (vec(wa1, i) - vec(fvec, i)) / st.h;
    ++st.j;
    return ask_dense(n, x, xx, irev);
  }

  for (int j = st.k; j <= *n; j += st.msum) {
    vec(x, j) = vec(wa2, j);
    const double h = step_for(vec(wa2, j));
    for (int i = 1; i <= *n; ++i) {
      const bool in_band = i >= j - *mu && i <= j + *ml;
      mat(fjac, ld, i, j) = in_band ? (vec(wa1, i) - vec(fvec, i)) / h : 0.0;
    }
  }
  ++st.k;
  ask_banded(n, x, wa2, xx, irev);
}

}  // namespace tv
