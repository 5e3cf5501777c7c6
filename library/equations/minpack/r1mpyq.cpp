// R1MPYQ: MINPACK's product A·Q, Q being the two sweeps of rotations in the planes (j, n) that
// R1UPDT encoded one number each in v and w.
#include <cmath>
#include <cstdint>

#include "hybrd.h"
#include "minpack.h"

namespace tv {

namespace {

struct cos_sin {
  double c, s;
};

// MINPACK's encoding: a code above 1 in magnitude is 1/c, otherwise it is the sine.
inline cos_sin decode(double tau) {
  if (std::fabs(tau) > 1) {
    const double c = 1 / tau;
    return {c, std::sqrt(1 - c * c)};
  }
  return {std::sqrt(1 - tau * tau), tau};
}

}  // namespace

void R1MPYQ(const int *m, const int *n, double *a, const int *lda, const double *v,
            const double *w) {
  using minpack::mat;
  using minpack::vec;
  const std::int64_t ld = *lda;
  const int nn = *n;
  if (nn < 2) return;

  for (int j = nn - 1; j >= 1; --j) {
    const cos_sin r = decode(vec(v, j));
    for (int i = 1; i <= *m; ++i) {
      const double temp = r.c * mat(a, ld, i, j) - r.s * mat(a, ld, i, nn);
      mat(a, ld, i, nn) = r.s * mat(a, ld, i, j) + r.c * mat(a, ld, i, nn);
      mat(a, ld, i, j) = temp;
    }
  }
  for (int j = 1; j <= nn - 1; ++j) {
    const cos_sin r = decode(vec(w, j));
    for (int i = 1; i <= *m; ++i) {
      const double temp = r.c * mat(a, ld, i, j) + r.s * mat(a, ld, i, nn);
      mat(a, ld, i, nn) = -r.s * mat(a, ld, i, j) + r.c * mat(a, ld, i, nn);
      mat(a, ld, i, j) = temp;
    }
  }
}

}  // namespace tv
