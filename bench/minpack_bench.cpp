// MINPACK: _hybrd1 beside Fortran MINPACK's hybrd1_ (Debian's minpack) on Rosenbrock's function as
// a system, in 2 and 10 unknowns, and _lmdif1 beside lmdif1_ on NIST's Misra1a fit, from the same
// start with the same tolerance; each case's name gives the evaluations one solve makes (one
// number when all agree). The _r forms, driven by their caller's own loop, are timed beside the
// callback forms.
#include <minpack.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "ratio_table.h"
#include "tarvex.h"

namespace {

long evaluations = 0;

// Rosenbrock's function as n equations (n even): 10(x2 - x1^2) = 0, 1 - x1 = 0, pair by pair,
// from (-1.2, 1, -1.2, 1, ...).
void rosenbrock(int n, const double *x, double *f) {
  ++evaluations;
  for (int i = 0; i < n; i += 2) {
    f[i] = 10 * (x[i + 1] - x[i] * x[i]);
    f[i + 1] = 1 - x[i];
  }
}
void TV_CDECL rosenbrock_c(int n, const double *x, double *f, int *) { rosenbrock(n, x, f); }
void rosenbrock_f(int *n, double *x, double *f, int *) { rosenbrock(*n, x, f); }

enum class form { callback, reverse, peer };  // the peer: Fortran MINPACK

// One solve of Rosenbrock's system in n <= 10 unknowns.
void solve_hybrd1(form how, int n) {
  double x[10], fvec[10], wa[10 * (3 * 10 + 17) / 2], xx[10], yy[10];
  for (int i = 0; i < n; i += 2) x[i] = -1.2, x[i + 1] = 1.0;
  int info, lwa = n * (3 * n + 17) / 2, irev = 0;
  double tol = 1e-10;
  switch (how) {
    case form::callback:
      _hybrd1(rosenbrock_c, n, x, fvec, tol, wa, lwa, &info);
      break;
    case form::reverse:
      do {
        _hybrd1_r(n, x, fvec, tol, wa, lwa, &info, xx, yy, &irev);
        if (irev != 0) rosenbrock(n, xx, yy);
      } while (irev != 0);
      break;
    case form::peer:
      hybrd1_(rosenbrock_f, &n, x, fvec, &tol, &info, wa, &lwa);
      break;
  }
  benchmark::DoNotOptimize(x);
}

// NIST StRD Misra1a: y = b1 (1 - exp(-b2 x)), 14 observations, start 1: (500, 1e-4).
const int mm = 14, nn = 2;
const double misra_x[mm] = {77.6,  114.9, 141.1, 190.8, 239.9, 289.0, 332.8,
                            378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0};
const double misra_y[mm] = {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02,
                            44.82, 50.76, 55.05, 61.01, 66.40, 75.47, 81.78};
void misra(int m, const double *b, double *f) {
  ++evaluations;
  for (int i = 0; i < m; ++i) f[i] = b[0] * (1 - std::exp(-b[1] * misra_x[i])) - misra_y[i];
}
void TV_CDECL misra_c(int m, int, const double *b, double *f, int *) { misra(m, b, f); }
void misra_f(int *m, int *, double *b, double *f, int *) { misra(*m, b, f); }

void solve_lmdif1(form how) {
  double b[nn] = {500, 1e-4}, fvec[mm], wa[(mm + 6) * nn + 2 * mm], xx[nn], yy[mm];
  int iwa[nn], info, m = mm, n = nn, lwa = (mm + 6) * nn + 2 * mm, irev = 0;
  double tol = 1e-10;
  switch (how) {
    case form::callback:
      _lmdif1(misra_c, m, n, b, fvec, tol, wa, lwa, iwa, &info);
      break;
    case form::reverse:
      do {
        _lmdif1_r(m, n, b, fvec, tol, wa, lwa, iwa, &info, xx, yy, &irev);
        if (irev != 0) misra(m, xx, yy);
      } while (irev != 0);
      break;
    case form::peer:
      lmdif1_(misra_f, &m, &n, b, fvec, &tol, &info, iwa, wa, &lwa);
      break;
  }
  benchmark::DoNotOptimize(b);
}

void hybrd1_case(benchmark::State &state, form how, int n) {
  for (auto _ : state) solve_hybrd1(how, n);
}
void lmdif1_case(benchmark::State &state, form how) {
  for (auto _ : state) solve_lmdif1(how);
}

// The evaluations of one solve in each form, for the case's name.
template <class F>
std::string evaluations_of(F solve) {
  return tv_bench::evaluations_label(evaluations, {[&] { solve(form::callback); },
                                                    [&] { solve(form::peer); },
                                                    [&] { solve(form::reverse); }});
}

}  // namespace

int main(int argc, char **argv) {
  for (int n : {2, 10}) {
    const std::string name = "hybrd1 Rosenbrock n=" + std::to_string(n) +
                             evaluations_of([n](form how) { solve_hybrd1(how, n); });
    tv_bench::add(name, "tarvex", hybrd1_case, form::callback, n);
    tv_bench::add(name, "fortran hybrd1_", hybrd1_case, form::peer, n);
    tv_bench::add(name, "tarvex _hybrd1_r loop", hybrd1_case, form::reverse, n);
  }
  const std::string name = "lmdif1 Misra1a" + evaluations_of(solve_lmdif1);
  tv_bench::add(name, "tarvex", lmdif1_case, form::callback);
  tv_bench::add(name, "fortran lmdif1_", lmdif1_case, form::peer);
  tv_bench::add(name, "tarvex _lmdif1_r loop", lmdif1_case, form::reverse);
  return tv_bench::run(argc, argv, "MINPACK");
}
