// QRFAC: MINPACK's Householder QR factorisation with optional column pivoting. With pivoting, the
// column of largest remaining norm is brought forward at each stage; the remaining norms are
// downdated as the reflections are applied and computed afresh when the downdate has lost too
// much to cancellation.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "minpack.h"

namespace tv {

namespace {

constexpr double p05 = 0.05;

}  // namespace

void QRFAC(const int *m, const int *n, double *a, const int *lda, const int *pivot, int *ipvt,
           const int * /*lipvt*/, double *rdiag, double *acnorm, double *wa) {
  using minpack::mat;
  using minpack::vec;
  const std::int64_t ld = *lda;
  const bool pivoting = minpack::is_true(*pivot);
  const int one = 1;
  const double epsmch = DPMPAR(&one);

  for (int j = 1; j <= *n; ++j) {
    vec(acnorm, j) = ENORM(m, &mat(a, ld, 1, j));
    vec(rdiag, j) = vec(acnorm, j);
    vec(wa, j) = vec(rdiag, j);
    if (pivoting) vec(ipvt, j) = j;
  }

  const int minmn = std::min(*m, *n);
  for (int j = 1; j <= minmn; ++j) {
    if (pivoting) {
      int kmax = j;
      for (int k = j; k <= *n; ++k)
        if (vec(rdiag, k) > vec(rdiag, kmax)) kmax = k;
      if (kmax != j) {
        for (int i = 1; i <= *m; ++i) std::swap(mat(a, ld, i, j), mat(a, ld, i, kmax));
        vec(rdiag, kmax) = vec(rdiag, j);
        vec(wa, kmax) = vec(wa, j);
        std::swap(vec(ipvt, j), vec(ipvt, kmax));
      }
    }

    // The reflection that takes column j from the diagonal down to a multiple of the unit vector.
    const int len = *m - j + 1;
    double ajnorm = ENORM(&len, &mat(a, ld, j, j));
    if (ajnorm != 0) {
      if (mat(a, ld, j, j) < 0) ajnorm = -ajnorm;
      for (int i = j; i <= *m; ++i) mat(a, ld, i, j) /= ajnorm;
      mat(a, ld, j, j) += 1;

      // Applied to the remaining columns, whose norms are downdated.
      for (int k = j + 1; k <= *n; ++k) {
        double sum = 0;
        for (int i = j; i <= *m; ++i) sum += mat(a, ld, i, j) * mat(a, ld, i, k);
        const double temp = sum / mat(a, ld, j, j);
        for (int i = j; i <= *m; ++i) mat(a, ld, i, k) -= temp * mat(a, ld, i, j);
        if (pivoting && vec(rdiag, k) != 0) {
          const double t = mat(a, ld, j, k) / vec(rdiag, k);
          vec(rdiag, k) *= std::sqrt(std::max(0.0, 1 - t * t));
          const double ratio = vec(rdiag, k) / vec(wa, k);
          if (p05 * (ratio * ratio) <= epsmch) {
            const int rest = *m - j;
            vec(rdiag, k) = ENORM(&rest, &mat(a, ld, j + 1, k));
            vec(wa, k) = vec(rdiag, k);
          }
        }
      }
    }
    vec(rdiag, j) = -ajnorm;
  }
}

}  // namespace tv
