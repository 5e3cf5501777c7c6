// Systems of equations for the tests of the hybrid method, written with the same operations in
// the same order as in tools/refgen/hybrd_reference.py, so that the reference run of MINPACK and
// ours evaluate the same doubles. Each fills f[0..n) with F(x).
#ifndef TARVEX_TESTS_EQUATIONS_HYBRD_SYSTEMS_H
#define TARVEX_TESTS_EQUATIONS_HYBRD_SYSTEMS_H

#include <algorithm>
#include <cmath>

namespace hybrd_systems {

using system_fn = void (*)(int n, const double *x, double *f);

// Nested form so that f[1] = 0 forces x[0] = 1 and then f[0] = 0 forces x[1] = 1; n is ignored and
// exactly two entries are written.
inline void rosenbrock(int, const double *x, double *f) {
  f[0] = 10.0 * (x[1] - x[0] * x[0]);
  f[1] = 1.0 - x[0];
}

// The zero is x = 0, where the squared rows f[2] and f[3] have zero derivative, so the Jacobian
// there is singular.
inline void powell_singular(int, const double *x, double *f) {
  f[0] = x[0] + 10.0 * x[1];
  f[1] = std::sqrt(5.0) * (x[2] - x[3]);
  f[2] = (x[1] - 2.0 * x[2]) * (x[1] - 2.0 * x[2]);
  f[3] = std::sqrt(10.0) * ((x[0] - x[3]) * (x[0] - x[3]));
}

// The factor 1e4 and the constant 1.0001 leave the two rows on very different scales near the
// zero.
inline void powell_badly_scaled(int, const double *x, double *f) {
  f[0] = 1e4 * x[0] * x[1] - 1.0;
  f[1] = std::exp(-x[0]) + std::exp(-x[1]) - 1.0001;
}

// At x = (1, 1, 1, 1) both t1 and t2 are 0 and every term of each row vanishes.
inline void wood(int, const double *x, double *f) {
  const double t1 = x[1] - x[0] * x[0];
  const double t2 = x[3] - x[2] * x[2];
  f[0] = -200.0 * x[0] * t1 - (1.0 - x[0]);
  f[1] = 200.0 * t1 + 20.2 * (x[1] - 1.0) + 19.8 * (x[3] - 1.0);
  f[2] = -180.0 * x[2] * t2 - (1.0 - x[2]);
  f[3] = 180.0 * t2 + 20.2 * (x[3] - 1.0) + 19.8 * (x[1] - 1.0);
}

inline void helical_valley(int, const double *x, double *f) {
  // 2π is computed here rather than written as a literal, so that it rounds as the reference
  // computes it.
  const double tpi = 8.0 * std::atan(1.0);
  // With x[0] == 0 the angle is ±π/2, giving t1 = ±0.25; for x[0] < 0 the added 0.5 moves it to
  // the other half-turn, e.g. x = (-1, 0) gives 0.5.
  double t1 = std::copysign(0.25, x[1]);
  if (x[0] > 0.0) t1 = std::atan(x[1] / x[0]) / tpi;
  if (x[0] < 0.0) t1 = std::atan(x[1] / x[0]) / tpi + 0.5;
  const double t2 = std::sqrt(x[0] * x[0] + x[1] * x[1]);
  f[0] = 10.0 * (x[2] - 10.0 * t1);
  f[1] = 10.0 * (t2 - 1.0);
  f[2] = x[2];
}

// Needs n >= 1; at x = (1, ..., 1) s = n, so each linear row gives 1 + n - (n + 1) = 0 and the
// product row gives 0.
inline void brown_almost_linear(int n, const double *x, double *f) {
  double s = 0.0, p = 1.0;
  for (int k = 0; k < n; ++k) {
    s += x[k];
    p *= x[k];
  }
  for (int k = 0; k < n - 1; ++k) f[k] = x[k] + s - (n + 1.0);
  f[n - 1] = p - 1.0;
}

inline void discrete_boundary(int n, const double *x, double *f) {
  // Grid points t = (k + 1)·h lie strictly inside (0, 1), e.g. n = 2 gives 1/3 and 2/3; values
  // past either end count as 0.
  const double h = 1.0 / (n + 1.0);
  for (int k = 0; k < n; ++k) {
    const double t = (k + 1.0) * h;
    const double left = k > 0 ? x[k - 1] : 0.0;
    const double right = k < n - 1 ? x[k + 1] : 0.0;
    const double c = x[k] + t + 1.0;
    f[k] = 2.0 * x[k] - left - right + h * h * (c * c * c) / 2.0;
  }
}

inline void trigonometric(int n, const double *x, double *f) {
  double s = 0.0;
  // The sum of cosines is taken in full before any row, since every row uses all components.
  for (int k = 0; k < n; ++k) s += std::cos(x[k]);
  for (int k = 0; k < n; ++k)
    f[k] = n - s + (k + 1.0) * (1.0 - std::cos(x[k])) - std::sin(x[k]);
}

inline void broyden_tridiagonal(int n, const double *x, double *f) {
  for (int k = 0; k < n; ++k) {
    const double left = k > 0 ? x[k - 1] : 0.0;
    const double right = k < n - 1 ? x[k + 1] : 0.0;
    f[k] = (3.0 - 2.0 * x[k]) * x[k] - left - 2.0 * right + 1.0;
  }
}

inline void broyden_banded(int n, const double *x, double *f) {
  for (int k = 0; k < n; ++k) {
    double s = 0.0;
    // The band k-5 .. k+1 is clipped to [0, n) and skips k itself: for k = 0 only x[1]
    // contributes; for k = 7 it spans j = 2..8.
    for (int j = std::max(0, k - 5); j < std::min(n, k + 2); ++j)
      if (j != k) s += x[j] * (1.0 + x[j]);
    f[k] = x[k] * (2.0 + 5.0 * (x[k] * x[k])) + 1.0 - s;
  }
}

inline void freudenstein_roth(int, const double *x, double *f) {
  // The zero is (5, 4): the first row gives -8 + 2·4 and the second -24 + 6·4.
  f[0] = -13.0 + x[0] + ((5.0 - x[1]) * x[1] - 2.0) * x[1];
  f[1] = -29.0 + x[0] + ((x[1] + 1.0) * x[1] - 14.0) * x[1];
}

// Zeros at (√2, √2) and (−√2, −√2).
inline void circle_line(int, const double *x, double *f) {
  f[0] = x[0] * x[0] + x[1] * x[1] - 4.0;
  f[1] = x[0] - x[1];
}

inline void square_minus_two(int, const double *x, double *f) { f[0] = x[0] * x[0] - 2.0; }
// Always at least 1, so it has no real zero.
inline void square_plus_one(int, const double *x, double *f) { f[0] = x[0] * x[0] + 1.0; }
// Positive for every x, so it has no zero; it only decays as x grows.
inline void decaying_exp(int, const double *x, double *f) { f[0] = std::exp(-x[0]); }
inline void dottie(int, const double *x, double *f) { f[0] = std::cos(x[0]) - x[0]; }

}  // namespace hybrd_systems

#endif
