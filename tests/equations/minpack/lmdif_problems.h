// Least-squares test problems of More, Garbow and Hillstrom ("Testing unconstrained optimization
// software", ACM TOMS 7, 1981) and two fits, written from the paper's definitions; the reference
// script tools/refgen/lmdif_reference.py has its own copy for MINPACK. Each fills f[0..m) at x.
#ifndef TARVEX_TESTS_EQUATIONS_LMDIF_PROBLEMS_H
#define TARVEX_TESTS_EQUATIONS_LMDIF_PROBLEMS_H

#include <algorithm>
#include <cmath>

namespace lmtest {

enum class problem {
  rosenbrock,
  helical_valley,
  powell_singular,
  freudenstein_roth,
  bard,
  kowalik_osborne,
  meyer,
  box3d,
  jennrich_sampson,
  linear_full_rank,
  osborne1,
  exponential_fit,
  zero_at_start,
};

// Writes the residuals of problem p at x into f. Only box3d, jennrich_sampson, linear_full_rank
// and exponential_fit read m, and only linear_full_rank reads n. The other cases write a fixed
// count (2, 3, 4, 15, 11, 16, 33 or 3) whatever m is. There is no default, so a value outside the
// enum writes nothing.
inline void evaluate(problem p, int m, int n, const double *x, double *f) {
  switch (p) {
    case problem::rosenbrock:
      f[0] = 10 * (x[1] - x[0] * x[0]);
      f[1] = 1 - x[0];
      return;
    case problem::helical_valley: {
      // tpi is 2π, since atan(1) is π/4, so t is the angle of (x[0], x[1]) in turns.
      const double tpi = 8 * std::atan(1.0);
      // When x[0] is 0, the division is skipped and t is ±0.25, taking the sign of x[1].
      double t = std::copysign(0.25, x[1]);
      if (x[0] > 0) t = std::atan(x[1] / x[0]) / tpi;
      // In the left half-plane atan alone is off by half a turn. For x = (-1, 1), t is -0.125 +
      // 0.5 = 0.375.
      if (x[0] < 0) t = std::atan(x[1] / x[0]) / tpi + 0.5;
      f[0] = 10 * (x[2] - 10 * t);
      f[1] = 10 * (std::sqrt(x[0] * x[0] + x[1] * x[1]) - 1);
      f[2] = x[2];
      return;
    }
    case problem::powell_singular:
      f[0] = x[0] + 10 * x[1];
      f[1] = std::sqrt(5.0) * (x[2] - x[3]);
      f[2] = (x[1] - 2 * x[2]) * (x[1] - 2 * x[2]);
      f[3] = std::sqrt(10.0) * (x[0] - x[3]) * (x[0] - x[3]);
      return;
    case problem::freudenstein_roth:
      f[0] = -13 + x[0] + ((5 - x[1]) * x[1] - 2) * x[1];
      f[1] = -29 + x[0] + ((x[1] + 1) * x[1] - 14) * x[1];
      return;
    case problem::bard: {
      static const double y[15] = {0.14, 0.18, 0.22, 0.25, 0.29, 0.32, 0.35, 0.39,
                                   0.37, 0.58, 0.73, 0.96, 1.34, 2.10, 4.39};
      for (int i = 1; i <= 15; ++i) {
        // w is the smaller of i and 16 - i. At i = 10, u = 10, v = 6, w = 6, and the denominator
        // is 6x[1] + 6x[2].
        const double u = i, v = 16 - i, w = std::min(u, v);
        f[i - 1] = y[i - 1] - (x[0] + u / (v * x[1] + w * x[2]));
      }
      return;
    }
    case problem::kowalik_osborne: {
      static const double y[11] = {0.1957, 0.1947, 0.1735, 0.1600, 0.0844, 0.0627,
                                   0.0456, 0.0342, 0.0323, 0.0235, 0.0246};
      static const double u[11] = {4.0,   2.0, 1.0,    0.5,    0.25,  0.167,
                                   0.125, 0.1, 0.0833, 0.0714, 0.0625};
      for (int i = 0; i < 11; ++i)
        f[i] = y[i] - x[0] * (u[i] * u[i] + u[i] * x[1]) / (u[i] * u[i] + u[i] * x[2] + x[3]);
      return;
    }
    case problem::meyer: {
      static const double y[16] = {34780, 28610, 23650, 19630, 16370, 13720, 11540, 9744,
                                   8261,  7030,  6005,  5147,  4427,  3820,  3307,  2872};
      for (int i = 1; i <= 16; ++i)
        f[i - 1] = x[0] * std::exp(x[1] / (45.0 + 5 * i + x[2])) - y[i - 1];
      return;
    }
    case problem::box3d:
      for (int i = 1; i <= m; ++i) {
        // Rows sit at t = 0.1, 0.2, …, so the x[2] term is tied to rates 1 and 10.
        const double t = 0.1 * i;
        f[i - 1] =
            std::exp(-t * x[0]) - std::exp(-t * x[1]) - x[2] * (std::exp(-t) - std::exp(-10 * t));
      }
      return;
    case problem::jennrich_sampson:
      for (int i = 1; i <= m; ++i) f[i - 1] = 2 + 2 * i - (std::exp(i * x[0]) + std::exp(i * x[1]));
      return;
    case problem::linear_full_rank: {
      double s = 0;
      for (int j = 0; j < n; ++j) s = s + x[j];
      // Each residual shares t = 2s/m + 1. With m = 5, n = 3 and x all 1: s = 3, t = 2.2, and f is
      // (-1.2, -1.2, -1.2, -2.2, -2.2).
      const double t = 2 * s / m + 1;
      // Rows at or past n carry no x[i] term.
      for (int i = 0; i < m; ++i) f[i] = i < n ? x[i] - t : -t;
      return;
    }
    case problem::osborne1: {
      static const double y[33] = {0.844, 0.908, 0.932, 0.936, 0.925, 0.908, 0.881, 0.850, 0.818,
                                   0.784, 0.751, 0.718, 0.685, 0.658, 0.628, 0.603, 0.580, 0.558,
                                   0.538, 0.522, 0.506, 0.490, 0.478, 0.467, 0.457, 0.448, 0.438,
                                   0.431, 0.424, 0.420, 0.414, 0.411, 0.406};
      for (int i = 0; i < 33; ++i) {
        // The sample times run 0, 10, …, 320.
        const double t = 10.0 * i;
        f[i] = y[i] - (x[0] + x[1] * std::exp(-t * x[3]) + x[2] * std::exp(-t * x[4]));
      }
      return;
    }
    case problem::exponential_fit:
      // At x = (2, -0.5) every row is exactly 0.
      for (int i = 0; i < m; ++i) f[i] = x[0] * std::exp(x[1] * i) - 2 * std::exp(-0.5 * i);
      return;
    case problem::zero_at_start:
      // All three residuals vanish at x = (1, -2).
      f[0] = x[0] - 1;
      f[1] = x[1] + 2;
      f[2] = x[0] + x[1] + 1;
      return;
  }
}

// The tables of tools/refgen/lmdif_reference.inc.
struct lmpar_reference {
  const char *what;
  int n;
  // The 36 entries hold an n by n matrix, so n is at most 6. ipvt, diag, qtb, x and sdiag have one
  // slot per column.
  double r[36];
  int ipvt[6];
  double diag[6], qtb[6];
  double delta, par_in, par;
  double x[6], sdiag[6];
  // r_out is r as it stands after the call, compared entry by entry with r's layout.
  double r_out[36];
};

struct qrsolv_reference {
  const char *what;
  int n;
  double r[36];
  int ipvt[6];
  double diag[6], qtb[6];
  double x[6], sdiag[6];
  double r_out[36];
};

struct lmdif1_reference {
  const char *what;
  problem p;
  int m, n;
  double x0[6];
  // The single tolerance of the one-tolerance driver, where lmdif_reference gives ftol, xtol and
  // gtol separately.
  double tol;
  int published_info;
  int nfev;
  double x[6];
  double fnorm;
};

struct lmdif_reference {
  const char *what;
  problem p;
  int m, n;
  double x0[6];
  double ftol, xtol, gtol;
  int maxfev;
  double epsfcn;
  int mode;
  // diag is read together with mode, one entry per unknown.
  double diag[6];
  double factor;
  int nprint;
  int published_info;
  int nfev;
  // The report count is kept next to nfev, so both counts are checked along with x and fnorm.
  int reports;
  double x[6];
  double fnorm;
};

#include "lmdif_reference.inc"

}  // namespace lmtest

#endif
