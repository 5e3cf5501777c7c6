// MINPACK's routines shared by the nonlinear-equation family (HYBRD) and the least-squares family
// (LMDIF): the machine constants as MINPACK publishes them, the Euclidean norm without overflow or
// underflow, and the Householder QR factorisation with optional column pivoting. Plain routines,
// no state. Every argument by address, scalars included, in MINPACK's order; matrices column-major
// with a leading dimension; indices 1-based in the comments and through the helpers below.
#ifndef TARVEX_EQUATIONS_MINPACK_MINPACK_H
#define TARVEX_EQUATIONS_MINPACK_MINPACK_H

#include <cmath>
#include <cstdint>

#include "published_arrays.h"

namespace tv {

namespace minpack {

// MINPACK's logicals and 1-based elements, as every published routine here writes them.
using tv::flag_false;
using tv::flag_true;
using tv::is_true;
using tv::mat;
using tv::vec;

// to(1..n) := from(1..n), element by element in order.
inline void copy(std::int64_t n, const double *from, double *to) {
  for (std::int64_t i = 1; i <= n; ++i) vec(to, i) = vec(from, i);
}

// The forward-difference step for a component xj of x: eps·|xj|, or eps itself at 0.
inline double difference_step(double eps, double xj) {
  const double h = eps * std::fabs(xj);
  return h == 0 ? eps : h;
}

// Column j of the m-row Jacobian fjac: (F(x + h·e_j) - F(x)) / h, with F(x + h·e_j) in wa.
inline void difference_column(std::int64_t m, const double *fvec, double *fjac, std::int64_t ld,
                              std::int64_t j, const double *wa, double h) {
  for (std::int64_t i = 1; i <= m; ++i) mat(fjac, ld, i, j) = (vec(wa, i) - vec(fvec, i)) / h;
}

}  // namespace minpack

// MINPACK's machine constants: 1 the machine precision 2.22044604926e-16, 2 the smallest
// magnitude 2.22507385852e-308, 3 the largest magnitude 1.79769313485e+308 (the published decimal
// values, each a little inside the exact limit of the double format). i is not checked: callers
// pass the constants 1, 2 or 3.
double DPMPAR(const int *i);

// The Euclidean norm of x(1..n), summed in three ranges (small, intermediate, large) so that
// neither squares of large components overflow nor squares of small ones underflow. n <= 0: 0.
double ENORM(const int *n, const double *x);

namespace minpack {

// The relative step of a difference Jacobian: the square root of epsfcn, or of MINPACK's table
// value of the machine precision (not d1mach's) if that is larger.
inline double relative_step(const double *epsfcn) {
  const int one = 1;
  return std::sqrt(std::fmax(*epsfcn, DPMPAR(&one)));
}

// The trial point of a step whose negative the step routine (DOGLEG, LMPAR) left in wa1: wa1
// becomes the step p, wa2 and xx the trial point x + p, wa3 the scaled step diag·p, whose norm
// is returned.
inline double take_step(const int *n, const double *x, const double *diag, double *wa1,
                        double *wa2, double *wa3, double *xx) {
  for (int j = 1; j <= *n; ++j) {
    vec(wa1, j) = -vec(wa1, j);
    vec(wa2, j) = vec(x, j) + vec(wa1, j);
    vec(wa3, j) = vec(diag, j) * vec(wa1, j);
  }
  copy(*n, wa2, xx);
  return ENORM(n, wa3);
}

}  // namespace minpack

// Householder QR factorisation of the m x n matrix a (leading dimension lda), with column pivoting
// when *pivot is true: a·P = Q·R. On return the strict upper trapezoid of a holds the strict upper
// part of R, the lower trapezoid (diagonal included) the Householder vectors (column j is v_j with
// v_j(j) = 1 + ..., the reflection being I - v_j·v_jᵀ/v_j(j)); rdiag(1..n) the diagonal of R;
// acnorm(1..n) the norms of the input columns; ipvt(1..n), only when pivoting, the input column
// of each factored column. lipvt is ipvt's length (1 with a dummy when not pivoting). wa: n
// doubles of scratch.
void QRFAC(const int *m, const int *n, double *a, const int *lda, const int *pivot, int *ipvt,
           const int *lipvt, double *rdiag, double *acnorm, double *wa);

}  // namespace tv

#endif
