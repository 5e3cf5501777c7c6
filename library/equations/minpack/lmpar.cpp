// LMPAR: the Levenberg-Marquardt parameter of MINPACK, found by a safeguarded Newton iteration on
// ‖D·x(par)‖ - delta between a lower bound parl and an upper bound paru, with at most ten QRSOLV
// solves.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "lmdif.h"
#include "minpack.h"

namespace tv {

namespace {

using minpack::mat;
using minpack::vec;

constexpr double p1 = 0.1;
constexpr double p001 = 0.001;
constexpr int max_iterations = 10;

}  // namespace

void LMPAR(const int *n, double *r, const int *ldr, const int *ipvt, const double *diag,
           const double *qtb, const double *delta, double *par, double *x, double *sdiag,
           double *wa1, double *wa2) {
  const int two = 2;
  const double dwarf = DPMPAR(&two);
  const int nn = *n;
  const std::int64_t ld = *ldr;

  // The Gauss-Newton direction; a singular R gives a least-squares solution of its leading
  // non-singular part.
  int nsing = nn;
  for (int j = 1; j <= nn; ++j) {
    vec(wa1, j) = vec(qtb, j);
    if (mat(r, ld, j, j) == 0 && nsing == nn) nsing = j - 1;
    if (nsing < nn) vec(wa1, j) = 0;
  }
  for (int j = nsing; j >= 1; --j) {
    vec(wa1, j) = vec(wa1, j) / mat(r, ld, j, j);
    const double t = vec(wa1, j);
    for (int i = 1; i <= j - 1; ++i) vec(wa1, i) = vec(wa1, i) - mat(r, ld, i, j) * t;
  }
  for (int j = 1; j <= nn; ++j) vec(x, vec(ipvt, j)) = vec(wa1, j);

  // The Gauss-Newton step is accepted when it is short enough.
  int iter = 0;
  for (int j = 1; j <= nn; ++j) vec(wa2, j) = vec(diag, j) * vec(x, j);
  double dxnorm = ENORM(n, wa2);
  double fp = dxnorm - *delta;
  if (fp <= p1 * *delta) {
    *par = 0;
    return;
  }

  // Lower bound: the Newton step at par = 0, when R has full rank (otherwise 0).
  double parl = 0;
  if (nsing == nn) {
    for (int j = 1; j <= nn; ++j) {
      const int l = vec(ipvt, j);
      vec(wa1, j) = vec(diag, l) * (vec(wa2, l) / dxnorm);
    }
    for (int j = 1; j <= nn; ++j) {
      double sum = 0;
      for (int i = 1; i <= j - 1; ++i) sum = sum + mat(r, ld, i, j) * vec(wa1, i);
      vec(wa1, j) = (vec(wa1, j) - sum) / mat(r, ld, j, j);
    }
    const double t = ENORM(n, wa1);
    parl = ((fp / *delta) / t) / t;
  }

  // Upper bound: the norm of the scaled gradient over delta.
  for (int j = 1; j <= nn; ++j) {
    double sum = 0;
    for (int i = 1; i <= j; ++i) sum = sum + mat(r, ld, i, j) * vec(qtb, i);
    vec(wa1, j) = sum / vec(diag, vec(ipvt, j));
  }
  const double gnorm = ENORM(n, wa1);
  double paru = gnorm / *delta;
  if (paru == 0) paru = dwarf / std::min(*delta, p1);

  *par = std::max(*par, parl);
  *par = std::min(*par, paru);
  if (*par == 0) *par = gnorm / dxnorm;

  for (;;) {
    ++iter;
    if (*par == 0) *par = std::max(dwarf, p001 * paru);
    const double root = std::sqrt(*par);
    for (int j = 1; j <= nn; ++j) vec(wa1, j) = root * vec(diag, j);
    QRSOLV(n, r, ldr, ipvt, wa1, qtb, x, sdiag, wa2);
    for (int j = 1; j <= nn; ++j) vec(wa2, j) = vec(diag, j) * vec(x, j);
    dxnorm = ENORM(n, wa2);
    const double previous_fp = fp;
    fp = dxnorm - *delta;

    // Close enough to delta, or par has dropped to the lower bound 0 while ‖D·x‖ stays below
    // delta and does not grow, or the tenth solve.
    if (std::fabs(fp) <= p1 * *delta || (parl == 0 && fp <= previous_fp && previous_fp < 0) ||
        iter == max_iterations)
      return;

    // Newton's correction from the derivative of ‖D·x(par)‖, through S.
    for (int j = 1; j <= nn; ++j) {
      const int l = vec(ipvt, j);
      vec(wa1, j) = vec(diag, l) * (vec(wa2, l) / dxnorm);
    }
    for (int j = 1; j <= nn; ++j) {
      vec(wa1, j) = vec(wa1, j) / vec(sdiag, j);
      const double t = vec(wa1, j);
      for (int i = j + 1; i <= nn; ++i) vec(wa1, i) = vec(wa1, i) - mat(r, ld, i, j) * t;
    }
    const double t = ENORM(n, wa1);
    const double parc = ((fp / *delta) / t) / t;
    if (fp > 0) parl = std::max(parl, *par);
    if (fp < 0) paru = std::min(paru, *par);
    *par = std::max(parl, *par + parc);
  }
}

}  // namespace tv
