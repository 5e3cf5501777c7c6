// Quadrature: QUADPACK's integrators beside GSL's translation of QUADPACK, on the same integrands
// with the same tolerances and rules, making the same evaluations (each case's name gives them,
// one number when all agree): _qag with key 2 (the 10/21-point pair, GSL_INTEG_GAUSS21) on
// exp(-x^2) over [0, 5] and on sqrt(x) over [0, 1]; _qagi on exp(-x^2) over the whole line; the
// 15-point rule alone. The _r forms, driven by their caller's own loop, are timed beside the
// callback forms.
#include <gsl/gsl_integration.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "ratio_table.h"
#include "tarvex.h"

namespace {

long evaluations = 0;

double gauss(double x) {
  ++evaluations;
  return std::exp(-x * x);
}
double root(double x) {
  ++evaluations;
  return std::sqrt(x);
}
double TV_CDECL gauss_c(double x) { return gauss(x); }
double TV_CDECL root_c(double x) { return root(x); }
double gauss_gsl(double x, void *) { return gauss(x); }
double root_gsl(double x, void *) { return root(x); }

enum class form { callback, reverse, peer };  // the peer: GSL
constexpr int limit = 100;
const double epsabs = 0, epsrel = 1e-10;

struct integrand {
  double (*plain)(double);
  scalar_callback c;
  double (*gsl)(double, void *);
};
const integrand gaussian{gauss, gauss_c, gauss_gsl}, square_root{root, root_c, root_gsl};

// The workspaces of the adaptive integrators, made once.
struct workspaces {
  gsl_integration_workspace *gsl = gsl_integration_workspace_alloc(limit);
  double work[4 * limit];
  int iwork[limit];
};
workspaces ws;

void solve_qag(form how, const integrand &f, double a, double b) {
  double result = 0, abserr, xx, yy = 0;
  int neval, last, info, irev = 0;
  switch (how) {
    case form::callback:
      _qag(f.c, a, b, epsabs, epsrel, 2, limit, &result, &abserr, &neval, &last, ws.work,
           4 * limit, ws.iwork, &info);
      break;
    case form::reverse:
      do {
        _qag_r(a, b, epsabs, epsrel, 2, limit, &result, &abserr, &neval, &last, ws.work,
               4 * limit, ws.iwork, &info, &xx, yy, &irev);
        if (irev != 0) yy = f.plain(xx);
      } while (irev != 0);
      break;
    case form::peer: {
      gsl_function g{f.gsl, nullptr};
      gsl_integration_qag(&g, a, b, epsabs, epsrel, limit, GSL_INTEG_GAUSS21, ws.gsl, &result,
                          &abserr);
      break;
    }
  }
  benchmark::DoNotOptimize(result);
}

void solve_qagi(form how) {
  double result = 0, abserr, xx, yy = 0;
  int neval, last, info, irev = 0;
  switch (how) {
    case form::callback:
      _qagi(gauss_c, 0, 2, epsabs, epsrel, limit, &result, &abserr, &neval, &last, ws.work,
            4 * limit, ws.iwork, &info);
      break;
    case form::reverse:
      do {
        _qagi_r(0, 2, epsabs, epsrel, limit, &result, &abserr, &neval, &last, ws.work,
                4 * limit, ws.iwork, &info, &xx, yy, &irev);
        if (irev != 0) yy = gauss(xx);
      } while (irev != 0);
      break;
    case form::peer: {
      gsl_function g{gauss_gsl, nullptr};
      gsl_integration_qagi(&g, epsabs, epsrel, limit, ws.gsl, &result, &abserr);
      break;
    }
  }
  benchmark::DoNotOptimize(result);
}

void solve_qk15(form how) {
  double result = 0, abserr, resabs, resasc, xx, yy = 0;
  int irev = 0;
  switch (how) {
    case form::callback:
      _qk15(gauss_c, 0, 5, &result, &abserr, &resabs, &resasc);
      break;
    case form::reverse:
      do {
        _qk15_r(0, 5, &result, &abserr, &resabs, &resasc, &xx, yy, &irev);
        if (irev != 0) yy = gauss(xx);
      } while (irev != 0);
      break;
    case form::peer: {
      gsl_function g{gauss_gsl, nullptr};
      gsl_integration_qk15(&g, 0, 5, &result, &abserr, &resabs, &resasc);
      break;
    }
  }
  benchmark::DoNotOptimize(result);
}

template <class F>
void timed(benchmark::State &state, F solve, form how) {
  for (auto _ : state) solve(how);
}

// The evaluations of one solve in each form, for the case's name.
template <class F>
std::string evaluations_of(F solve) {
  return tv_bench::evaluations_label(evaluations, {[&] { solve(form::callback); },
                                                    [&] { solve(form::peer); },
                                                    [&] { solve(form::reverse); }});
}

template <class F>
void add_case(const std::string &what, F solve, const char *gsl_name) {
  const std::string name = what + evaluations_of(solve);
  tv_bench::add(name, "tarvex", timed<F>, solve, form::callback);
  tv_bench::add(name, gsl_name, timed<F>, solve, form::peer);
  tv_bench::add(name, "tarvex _r loop", timed<F>, solve, form::reverse);
}

}  // namespace

int main(int argc, char **argv) {
  add_case("qag key 2, exp(-x^2) on [0, 5]",
           [](form how) { solve_qag(how, gaussian, 0, 5); }, "gsl qag");
  add_case("qag key 2, sqrt(x) on [0, 1]",
           [](form how) { solve_qag(how, square_root, 0, 1); }, "gsl qag");
  add_case("qagi, exp(-x^2) on the whole line", solve_qagi, "gsl qagi");
  add_case("qk15, exp(-x^2) on [0, 5]", solve_qk15, "gsl qk15");
  return tv_bench::run(argc, argv, "quadrature");
}
