#include "dgecov.h"

#include <algorithm>
#include <cstddef>

#include "error_hooks.h"
#include "lapack.h"
#include "published_arrays.h"

namespace tv {

namespace {

void refuse(int *info, int k) {
  *info = -k;
  dgecov_arg_error_hook("DGECOV", &k, 6);
}

}  // namespace

void dgecov(const int *job, const int *n, double *a, const int *lda, double *ci, int *info) {
  const int nn = *n;
  const int k = *job;
  // The job test comes first, so a negative n with job -1 fails here already.
  if (k < -1 || k > nn) return refuse(info, 1);
  if (nn < 0) return refuse(info, 2);
  if (*lda < std::max(1, nn)) return refuse(info, 4);
  *info = 0;
  if (nn == 0) return;

  if (k == -1) {
    dpotri_("U", n, a, lda, info, 1);
    return;
  }
  const int one = 1;
  if (k == 0) {
    dtrtri_("U", "N", n, a, lda, info, 1, 1);
    if (*info != 0) return;
    // Row i of R^-1 from column i on: its sum of squares is the i-th diagonal element of
    // R^-1 R^-T = (R^T R)^-1.
    for (int i = 1; i <= nn; ++i) {
      const int len = nn - i + 1;
      const double *row = &mat(a, *lda, i, i);
      ci[i - 1] = ddot_(&len, row, lda, row, lda);
    }
    return;
  }
  // Column k: solve R^T y = e_k (the first k-1 components of y are 0), then R x = y in place.
  std::fill(ci, ci + nn, 0.0);
  ci[k - 1] = 1.0;
  const int tail = nn - k + 1;
  dtrsv_("U", "T", "N", &tail, &mat(a, *lda, k, k), lda, ci + (k - 1), &one, 1, 1, 1);
  dtrsv_("U", "N", "N", n, a, lda, ci, &one, 1, 1, 1);
}

}  // namespace tv
