// QRSOLV: MINPACK's solution of the least-squares system A·x ≈ b, D·x ≈ 0 from the pivoted QR
// factorisation of A. The rows of D are eliminated one at a time against R by Givens rotations,
// which turn R into the triangular S; R's diagonal is kept aside in x meanwhile and its upper
// triangle is never touched.
#include <cmath>
#include <cstdint>

#include "lmdif.h"
#include "minpack.h"

namespace tv {

namespace {

using minpack::mat;
using minpack::vec;

}  // namespace

void QRSOLV(const int *n, double *r, const int *ldr, const int *ipvt, const double *diag,
            const double *qtb, double *x, double *sdiag, double *wa) {
  const int nn = *n;
  const std::int64_t ld = *ldr;

  // R^T into the lower triangle, R's diagonal into x, Q^T·b into wa.
  for (int j = 1; j <= nn; ++j) {
    for (int i = j; i <= nn; ++i) mat(r, ld, i, j) = mat(r, ld, j, i);
    vec(x, j) = mat(r, ld, j, j);
    vec(wa, j) = vec(qtb, j);
  }

  for (int j = 1; j <= nn; ++j) {
    const int l = vec(ipvt, j);
    if (vec(diag, l) != 0) {
      // The row of D for column j, eliminated against the transposed R held below the diagonal.
      for (int k = j; k <= nn; ++k) vec(sdiag, k) = 0;
      vec(sdiag, j) = vec(diag, l);
      double qtbpj = 0;
      for (int k = j; k <= nn; ++k) {
        if (vec(sdiag, k) == 0) continue;
        double cos, sin;
        if (std::fabs(mat(r, ld, k, k)) >= std::fabs(vec(sdiag, k))) {
          const double tan = vec(sdiag, k) / mat(r, ld, k, k);
          cos = 0.5 / std::sqrt(0.25 + 0.25 * tan * tan);
          sin = cos * tan;
        } else {
          const double cotan = mat(r, ld, k, k) / vec(sdiag, k);
          sin = 0.5 / std::sqrt(0.25 + 0.25 * cotan * cotan);
          cos = sin * cotan;
        }
        mat(r, ld, k, k) = cos * mat(r, ld, k, k) + sin * vec(sdiag, k);
        const double t = cos * vec(wa, k) + sin * qtbpj;
        qtbpj = -sin * vec(wa, k) + cos * qtbpj;
        vec(wa, k) = t;
        for (int i = k + 1; i <= nn; ++i) {
          const double u = cos * mat(r, ld, i, k) + sin * vec(sdiag, i);
          vec(sdiag, i) = -sin * mat(r, ld, i, k) + cos * vec(sdiag, i);
          mat(r, ld, i, k) = u;
        }
      }
    }
    // S's diagonal element goes to sdiag, R's comes back.
    vec(sdiag, j) = mat(r, ld, j, j);
    mat(r, ld, j, j) = vec(x, j);
  }

  // Back-substitution in S, truncated at its first zero diagonal element.
  int nsing = nn;
  for (int j = 1; j <= nn; ++j) {
    if (vec(sdiag, j) == 0 && nsing == nn) nsing = j - 1;
    if (nsing < nn) vec(wa, j) = 0;
  }
  for (int j = nsing; j >= 1; --j) {
    double sum = 0;
    for (int i = j + 1; i <= nsing; ++i) sum = sum + mat(r, ld, i, j) * vec(wa, i);
    vec(wa, j) = (vec(wa, j) - sum) / vec(sdiag, j);
  }
  for (int j = 1; j <= nn; ++j) vec(x, vec(ipvt, j)) = vec(wa, j);
}

}  // namespace tv
