// CHLHSN: the Cholesky factor of a safely positive definite model Hessian. The Hessian is scaled to
// the variables' typical sizes, shifted by mu I when its diagonal is not safely positive, factored
// with CHOLDC, and, when CHOLDC still had to add to a pivot, shifted once more by the smaller of
// that amount and a Gershgorin bound that makes the scaled Hessian safely positive definite.
#include <cmath>

#include "uncmin.h"

namespace tv {

void CHLHSN(const int *nr, const int *n, double *a, const double *epsm, const double *sx,
            double *udiag) {
  const int ld = *nr, nn = *n;
  for (int j = 0; j < nn; ++j)
    for (int i = j; i < nn; ++i) elem(a, ld, i, j) = elem(a, ld, i, j) / (sx[i] * sx[j]);

  const double tol = std::sqrt(*epsm);
  double diagmx = elem(a, ld, 0, 0);
  double diagmn = elem(a, ld, 0, 0);
  for (int i = 1; i < nn; ++i) {
    const double d = elem(a, ld, i, i);
    if (d < diagmn) diagmn = d;
    if (d > diagmx) diagmx = d;
  }
  const double posmax = diagmx > 0 ? diagmx : 0.0;

  if (!(diagmn > posmax * tol)) {
    double amu = tol * (posmax - diagmn) - diagmn;
    if (amu == 0) {
      // A zero diagonal: shift by the largest off-diagonal element, or by 1 when there is none.
      double offmax = 0;
      for (int j = 0; j < nn; ++j)
        for (int i = j + 1; i < nn; ++i)
          if (std::fabs(elem(a, ld, i, j)) > offmax) offmax = std::fabs(elem(a, ld, i, j));
      amu = offmax;
      if (amu == 0)
        amu = 1;
      else
        amu = amu * (1 + tol);
    }
    for (int i = 0; i < nn; ++i) elem(a, ld, i, i) = elem(a, ld, i, i) + amu;
    diagmx = diagmx + amu;
  }

  // H keeps its place in the upper triangle and UDIAG while L takes the lower triangle.
  for (int j = 0; j < nn; ++j) {
    udiag[j] = elem(a, ld, j, j);
    for (int i = j + 1; i < nn; ++i) elem(a, ld, j, i) = elem(a, ld, i, j);
  }

  double addmax = 0;
  CHOLDC(nr, n, a, &diagmx, &tol, &addmax);

  if (addmax > 0) {
    for (int j = 0; j < nn; ++j) {
      elem(a, ld, j, j) = udiag[j];
      for (int i = j + 1; i < nn; ++i) elem(a, ld, i, j) = elem(a, ld, j, i);
    }
    double evmin = 0;
    double evmax = elem(a, ld, 0, 0);
    for (int i = 0; i < nn; ++i) {
      double offrow = 0;
      for (int j = 0; j < i; ++j) offrow = offrow + std::fabs(elem(a, ld, i, j));
      for (int j = i + 1; j < nn; ++j) offrow = offrow + std::fabs(elem(a, ld, j, i));
      const double d = elem(a, ld, i, i);
      if (d - offrow < evmin) evmin = d - offrow;
      if (d + offrow > evmax) evmax = d + offrow;
    }
    const double sdd = tol * (evmax - evmin) - evmin;
    const double amu = sdd < addmax ? sdd : addmax;
    for (int i = 0; i < nn; ++i) {
      elem(a, ld, i, i) = elem(a, ld, i, i) + amu;
      udiag[i] = elem(a, ld, i, i);
    }
    const double zero = 0;
    CHOLDC(nr, n, a, &zero, &tol, &addmax);
  }

  for (int j = 0; j < nn; ++j) {
    for (int i = j; i < nn; ++i) elem(a, ld, i, j) = sx[i] * elem(a, ld, i, j);
    for (int i = 0; i < j; ++i) elem(a, ld, i, j) = sx[i] * sx[j] * elem(a, ld, i, j);
    udiag[j] = udiag[j] * sx[j] * sx[j];
  }
}

}  // namespace tv
