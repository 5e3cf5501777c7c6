// QRSOLV: MINPACK's solution of the least-squares system A·x ≈ b, D·x ≈ 0 from the pivoted QR
// factorisation of A. The rows of D are eliminated one at a time against R by Givens rotations,
// which turn R into the triangular S; R's diagonal is kept aside in x meanwhile and its upper
// triangle is never touched.
#include <cmath>

#include "lmdif.h"
#include "minpack.h"

namespace tv {

void QRSOLV(const int *n, double *r, const int *ldr, const int *ipvt, const double *diag,
            const double *qtb, double *x, double *sdiag, double *wa) {
  const int nn = *n;
  const int ld = *ldr;
  auto R = [&](int i, int j) -> double & { return minpack::mat(r, ld, i, j); };
  auto S = [&](int j) -> double & { return sdiag[j - 1]; };
  auto W = [&](int j) -> double & { return wa[j - 1]; };

  // R^T into the lower triangle, R's diagonal into x, Q^T·b into wa.
  for (int j = 1; j <= nn; ++j) {
    for (int i = j; i <= nn; ++i) R(i, j) = R(j, i);
    x[j - 1] = R(j, j);
    W(j) = qtb[j - 1];
  }

  for (int j = 1; j <= nn; ++j) {
    const int l = ipvt[j - 1];
    if (diag[l - 1] != 0) {
      // The row of D for column j, eliminated against the transposed R held below the diagonal.
      for (int k = j; k <= nn; ++k) S(k) = 0;
      S(j) = diag[l - 1];
      double qtbpj = 0;
      for (int k = j; k <= nn; ++k) {
        if (S(k) == 0) continue;
        double cos, sin;
        if (std::fabs(R(k, k)) >= std::fabs(S(k))) {
          const double tan = S(k) / R(k, k);
          cos = 0.5 / std::sqrt(0.25 + 0.25 * tan * tan);
          sin = cos * tan;
        } else {
          const double cotan = R(k, k) / S(k);
          sin = 0.5 / std::sqrt(0.25 + 0.25 * cotan * cotan);
          cos = sin * cotan;
        }
        R(k, k) = cos * R(k, k) + sin * S(k);
        const double t = cos * W(k) + sin * qtbpj;
        qtbpj = -sin * W(k) + cos * qtbpj;
        W(k) = t;
        for (int i = k + 1; i <= nn; ++i) {
          const double u = cos * R(i, k) + sin * S(i);
          S(i) = -sin * R(i, k) + cos * S(i);
          R(i, k) = u;
        }
      }
    }
    // S's diagonal element goes to sdiag, R's comes back.
    S(j) = R(j, j);
    R(j, j) = x[j - 1];
  }

  // Back-substitution in S, truncated at its first zero diagonal element.
  int nsing = nn;
  for (int j = 1; j <= nn; ++j) {
    if (S(j) == 0 && nsing == nn) nsing = j - 1;
    if (nsing < nn) W(j) = 0;
  }
  for (int j = nsing; j >= 1; --j) {
    double sum = 0;
    for (int i = j + 1; i <= nsing; ++i) sum = sum + R(i, j) * W(i);
    W(j) = (W(j) - sum) / S(j);
  }
  for (int j = 1; j <= nn; ++j) x[ipvt[j - 1] - 1] = W(j);
}

}  // namespace tv
