// RPZERO2: the zeros of a real polynomial through CPZERO, the complex values in the workspace.
#include <cstdint>

#include "error_hooks.h"
#include "polynomial_zeros.h"

namespace {

void refuse(int *info, int k) {
  *info = -k;
  arg_error_hook("RPZERO2", &k, 7);
}

}  // namespace

namespace tv {

void rpzero2(const int *n, const double *a, double *zr, double *zi, const int *iflg,
             const int *maxiter, int *iter, double *s, double *work, int *info) {
  if (*n < 1) return refuse(info, 1);
  if (a[0] == 0.0) return refuse(info, 2);
  if (*maxiter < 1) return refuse(info, 6);

  // The workspace as 4n+3 complex values: n+1 coefficients, cpzero's 2(n+1) of scratch, n zeros.
  const std::int64_t nn = *n;
  dcomplex *coefficients = reinterpret_cast<dcomplex *>(work);
  dcomplex *scratch = coefficients + (nn + 1);
  dcomplex *zeros = scratch + 2 * (nn + 1);
  for (std::int64_t i = 0; i <= nn; ++i) coefficients[i] = {a[i], 0.0};
  if (*iflg != 0)
    for (std::int64_t i = 0; i < nn; ++i) zeros[i] = {zr[i], zi[i]};
  cpzero(n, coefficients, zeros, iflg, maxiter, iter, s, scratch, info);
  for (std::int64_t i = 0; i < nn; ++i) {
    zr[i] = zeros[i].re;
    zi[i] = zeros[i].im;
  }
}

}  // namespace tv
