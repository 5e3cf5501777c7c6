// FDJAC1_R: MINPACK's forward-difference Jacobian of the hybrid method, recast to return for
// every function value it needs. A dense Jacobian costs one request per column; a banded one
// costs one request per group of columns k, k + msum, k + 2·msum, ..., which share no row of the
// band and so can be perturbed together.
#include <cstdint>

#include "hybrd.h"
#include "minpack.h"

namespace tv {

namespace {

using minpack::copy;
using minpack::difference_column;
using minpack::difference_step;
using minpack::mat;
using minpack::relative_step;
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

// Perturbs the columns k, k + msum, ... of a banded group, keeping x's components in wa2.
void perturb_group(int n, double *x, double *wa2, double eps, int k, int msum) {
  for (int j = k; j <= n; j += msum) {
    vec(wa2, j) = vec(x, j);
    vec(x, j) = vec(wa2, j) + difference_step(eps, vec(wa2, j));
  }
}

// The columns of a banded group from F in wa1, x put back from wa2.
void group_columns(int n, double *x, const double *fvec, double *fjac, std::int64_t ld, int ml,
                   int mu, const double *wa1, const double *wa2, double eps, int k, int msum) {
  for (int j = k; j <= n; j += msum) {
    vec(x, j) = vec(wa2, j);
    const double h = difference_step(eps, vec(wa2, j));
    for (int i = 1; i <= n; ++i) {
      const bool in_band = i >= j - mu && i <= j + ml;
      mat(fjac, ld, i, j) = in_band ? (vec(wa1, i) - vec(fvec, i)) / h : 0.0;
    }
  }
}

void ask_dense(const int *n, double *x, double *xx, int *irev) {
  if (st.j > *n) {
    finish_problem(st.progress);
    *irev = 0;
    return;
  }
  st.temp = vec(x, st.j);
  st.h = difference_step(st.eps, st.temp);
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
  perturb_group(*n, x, wa2, st.eps, st.k, st.msum);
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
    st.eps = relative_step(epsfcn);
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
    difference_column(*n, fvec, fjac, ld, st.j, wa1, st.h);
    ++st.j;
    return ask_dense(n, x, xx, irev);
  }

  group_columns(*n, x, fvec, fjac, ld, *ml, *mu, wa1, wa2, st.eps, st.k, st.msum);
  ++st.k;
  ask_banded(n, x, wa2, xx, irev);
}

bool FDJAC1(hybrd1_callback fcn, const int *n, double *x, const double *fvec, double *fjac,
            const int *ldfjac, const int *ml, const int *mu, const double *epsfcn, double *wa2,
            double *xx, double *yy) {
  const std::int64_t ld = *ldfjac;
  const double eps = relative_step(epsfcn);
  // F at xx into yy, whence the differences are taken.
  const auto values = [&] {
    copy(*n, x, xx);
    int iflag = 2;
    fcn(*n, xx, yy, &iflag);
    return iflag >= 0;
  };
  const std::int64_t msum = static_cast<std::int64_t>(*ml) + *mu + 1;
  if (msum >= *n) {
    for (int j = 1; j <= *n; ++j) {
      const double temp = vec(x, j);
      const double h = difference_step(eps, temp);
      vec(x, j) = temp + h;
      if (!values()) return false;  // x(j) stays perturbed, as FDJAC1_R leaves it
      vec(x, j) = temp;
      difference_column(*n, fvec, fjac, ld, j, yy, h);
    }
    return true;
  }
  const int groups = static_cast<int>(msum);
  for (int k = 1; k <= groups; ++k) {
    perturb_group(*n, x, wa2, eps, k, groups);
    if (!values()) return false;
    group_columns(*n, x, fvec, fjac, ld, *ml, *mu, yy, wa2, eps, k, groups);
  }
  return true;
}

}  // namespace tv
