// Unconstrained minimisation: _optif0 (UNCMIN: line search, BFGS updates of a factored Hessian,
// forward-difference gradients) beside GSL's multimin with its vector_bfgs2 minimiser given a
// forward-difference gradient (step sqrt(eps)·max(|x|, 1), as UNCMIN takes it), on Rosenbrock's
// function in 2 and 10 variables (the extended form) from (-1.2, 1, -1.2, 1, ...), until the
// gradient is below 1e-5 in GSL's test. The methods differ and make different numbers of
// evaluations: each case's name gives them, and the same cases are also timed per evaluation. The
// _r form, driven by its caller's own loop, is timed beside the callback form.
#include <gsl/gsl_multimin.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "ratio_table.h"
#include "tarvex.h"

namespace {

long evaluations = 0;

double rosenbrock(int n, const double *x) {
  ++evaluations;
  double f = 0;
  for (int i = 0; i < n; i += 2) {
    const double a = x[i + 1] - x[i] * x[i], b = 1 - x[i];
    f += 100 * a * a + b * b;
  }
  return f;
}
void TV_CDECL rosenbrock_c(int n, const double *x, double *f) { *f = rosenbrock(n, x); }

double gsl_f(const gsl_vector *v, void *) {
  return rosenbrock(static_cast<int>(v->size), v->data);
}
void gsl_fdf(const gsl_vector *v, void *, double *f, gsl_vector *g) {
  const int n = static_cast<int>(v->size);
  double x[10] = {};
  for (int i = 0; i < n; ++i) x[i] = v->data[i];
  *f = rosenbrock(n, x);
  for (int i = 0; i < n; ++i) {
    const double h = 1.4901161193847656e-08 * std::max(std::fabs(x[i]), 1.0), keep = x[i];
    x[i] = keep + h;
    g->data[i] = (rosenbrock(n, x) - *f) / h;
    x[i] = keep;
  }
}
void gsl_df(const gsl_vector *v, void *p, gsl_vector *g) {
  double f;
  gsl_fdf(v, p, &f, g);
}

enum class form { callback, reverse, gsl };

void solve(form how, int n) {
  double x[10], xpls[10], fpls, wa[10 * (10 + 11)], xx[10], fx = 0;
  for (int i = 0; i < n; i += 2) x[i] = -1.2, x[i + 1] = 1.0;
  int info, irev = 0;
  switch (how) {
    case form::callback:
      _optif0(n, x, rosenbrock_c, xpls, &fpls, wa, n * (n + 11), &info);
      break;
    case form::reverse:
      do {
        _optif0_r(n, x, xpls, &fpls, wa, n * (n + 10), &info, xx, fx, &irev);
        if (irev != 0) fx = rosenbrock(n, xx);
      } while (irev != 0);
      break;
    case form::gsl: {
      gsl_multimin_function_fdf f{gsl_f, gsl_df, gsl_fdf, static_cast<size_t>(n), nullptr};
      gsl_multimin_fdfminimizer *s =
          gsl_multimin_fdfminimizer_alloc(gsl_multimin_fdfminimizer_vector_bfgs2, n);
      gsl_vector_view start = gsl_vector_view_array(x, n);
      gsl_multimin_fdfminimizer_set(s, &f, &start.vector, 0.01, 0.1);
      for (int iter = 0; iter < 500; ++iter) {
        if (gsl_multimin_fdfminimizer_iterate(s) != GSL_SUCCESS) break;
        if (gsl_multimin_test_gradient(s->gradient, 1e-5) == GSL_SUCCESS) break;
      }
      fpls = s->f;
      gsl_multimin_fdfminimizer_free(s);
      break;
    }
  }
  benchmark::DoNotOptimize(fpls);
}

long evaluations_of(form how, int n) {
  evaluations = 0;
  solve(how, n);
  return evaluations;
}

void timed(benchmark::State &state, form how, int n, bool per_evaluation) {
  const long each = evaluations_of(how, n);
  for (auto _ : state) solve(how, n);
  if (per_evaluation) state.counters["per"] = static_cast<double>(each);
}

}  // namespace

int main(int argc, char **argv) {
  for (int n : {2, 10}) {
    const std::string counts = " (" + std::to_string(evaluations_of(form::callback, n)) +
                               " evaluations; gsl " + std::to_string(evaluations_of(form::gsl, n)) +
                               ")";
    for (bool per : {false, true}) {
      const std::string name = std::string(per ? "optif0 per evaluation, " : "optif0 ") +
                               "Rosenbrock n=" + std::to_string(n) + counts;
      tv_bench::add(name, "tarvex", timed, form::callback, n, per);
      tv_bench::add(name, "gsl bfgs2", timed, form::gsl, n, per);
      tv_bench::add(name, "tarvex _optif0_r loop", timed, form::reverse, n, per);
    }
  }
  return tv_bench::run(argc, argv, "OPTIF0");
}
