// R1UPDT: MINPACK's rank-one update of a lower trapezoidal matrix. Given S (m x n, stored by
// columns from the diagonal down), u and v, it finds an orthogonal Q with S + u·vᵀ = Q·S' and S'
// again lower trapezoidal: rotations in the planes (j, n), j = n-1 down to 1, take v to a multiple
// of e_n and turn S into an upper Hessenberg-like form, the update then touches only column n, and
// a second sweep of rotations in the same planes takes the result back to trapezoidal form. Each
// rotation is kept in one number (MINPACK's encoding): v(j) for the first sweep, w(j) for the
// second.
#include <cmath>
#include <cstdint>

#include "hybrd.h"
#include "minpack.h"

namespace tv {

namespace {

struct rotation {
  double c, s, tau;
};

// The rotation that eliminates e against the pivot p, and its one-number code: the sine when it
// was built from the tangent (then |s| <= |c|), otherwise 1/c, or 1 when the cosine is too small
// to invert.
inline rotation eliminate(double p, double e, double giant) {
  rotation r;
  if (std::fabs(p) < std::fabs(e)) {
    const double cotan = p / e;
    r.s = 0.5 / std::sqrt(0.25 + 0.25 * (cotan * cotan));
    r.c = r.s * cotan;
    r.tau = 1;
    if (std::fabs(r.c) * giant > 1) r.tau = 1 / r.c;
  } else {
    const double tan = e / p;
    r.c = 0.5 / std::sqrt(0.25 + 0.25 * (tan * tan));
    r.s = r.c * tan;
    r.tau = r.s;
  }
  return r;
}

}  // namespace

void R1UPDT(const int *m, const int *n, double *s, const int * /*ls*/, const double *u, double *v,
            double *w, int *sing) {
  using minpack::vec;
  const int three = 3;
  const double giant = DPMPAR(&three);
  const std::int64_t mm = *m, nn = *n;

  // jj: the position of S(j, j) as j moves; first S(n, n).
  std::int64_t jj = (nn * (2 * mm - nn + 1)) / 2 - (mm - nn);
  for (std::int64_t i = nn, l = jj; i <= mm; ++i, ++l) vec(w, i) = vec(s, l);

  // First sweep: rotations that take v to a multiple of e_n, applied to S and to w (column n).
  for (std::int64_t j = nn - 1; j >= 1; --j) {
    jj -= mm - j + 1;
    vec(w, j) = 0;
    if (vec(v, j) == 0) continue;
    const rotation r = eliminate(vec(v, nn), vec(v, j), giant);
    vec(v, nn) = r.s * vec(v, j) + r.c * vec(v, nn);
    vec(v, j) = r.tau;
    for (std::int64_t i = j, l = jj; i <= mm; ++i, ++l) {
      const double temp = r.c * vec(s, l) - r.s * vec(w, i);
      vec(w, i) = r.s * vec(s, l) + r.c * vec(w, i);
      vec(s, l) = temp;
    }
  }

  // The rank-one term now falls on column n only.
  for (std::int64_t i = 1; i <= mm; ++i) vec(w, i) += vec(v, nn) * vec(u, i);

  // Second sweep: rotations that eliminate the spike w(1..n-1) against the diagonal.
  *sing = minpack::flag_false;
  for (std::int64_t j = 1; j <= nn - 1; ++j) {
    if (vec(w, j) != 0) {
      const rotation r = eliminate(vec(s, jj), vec(w, j), giant);
      for (std::int64_t i = j, l = jj; i <= mm; ++i, ++l) {
        const double temp = r.c * vec(s, l) + r.s * vec(w, i);
        vec(w, i) = -r.s * vec(s, l) + r.c * vec(w, i);
        vec(s, l) = temp;
      }
      vec(w, j) = r.tau;
    }
    if (vec(s, jj) == 0) *sing = minpack::flag_true;
    jj += mm - j + 1;
  }

  for (std::int64_t i = nn, l = jj; i <= mm; ++i, ++l) vec(s, l) = vec(w, i);
  if (vec(s, jj) == 0) *sing = minpack::flag_true;
}

}  // namespace tv
