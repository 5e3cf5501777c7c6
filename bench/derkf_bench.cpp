// Initial value problems: _derkf (Runge-Kutta-Fehlberg 4(5), SLATEC's DDERKF) beside GSL's odeiv2
// driver with its rkf45 stepper, on the harmonic oscillator y'' = -y over [0, 20π] with relative
// and absolute tolerances 1e-10 from y = (0, 1). The two control the error differently and so take
// different steps: each case's name gives the evaluations each makes, and the same cases are also
// timed per evaluation. The _r form, driven by its caller's own loop, is timed beside the callback
// form.
#include <gsl/gsl_errno.h>
#include <gsl/gsl_odeiv2.h>

#include <initializer_list>
#include <string>

#include "ratio_table.h"
#include "tarvex.h"

namespace {

long evaluations = 0;
const double tout = 20 * 3.14159265358979323846, tol = 1e-10;

void oscillator(double, const double *y, double *yp) {
  ++evaluations;
  yp[0] = y[1];
  yp[1] = -y[0];
}
void TV_CDECL oscillator_c(int, double t, const double *y, double *yp) { oscillator(t, y, yp); }
int oscillator_gsl(double t, const double y[], double f[], void *) {
  oscillator(t, y, f);
  return GSL_SUCCESS;
}

enum class form { callback, reverse, gsl };

void solve(form how) {
  double t = 0, y[2] = {0, 1}, rtol = tol, atol = tol, work[9 * 2 + 20], tt, yy[2], yp[2];
  int iwork[20], info = 0, irev = 0;
  switch (how) {
    case form::callback:
      _derkf(2, oscillator_c, &t, y, tout, &rtol, &atol, 0, 0, work, 9 * 2 + 20, iwork, 20, &info);
      break;
    case form::reverse:
      do {
        _derkf_r(2, &t, y, tout, &rtol, &atol, 0, 0, work, 9 * 2 + 20, iwork, 20, &info, &tt, yy,
                 yp, &irev);
        if (irev != 0) oscillator(tt, yy, yp);
      } while (irev != 0);
      break;
    case form::gsl: {
      static gsl_odeiv2_system system{oscillator_gsl, nullptr, 2, nullptr};
      static gsl_odeiv2_driver *driver =
          gsl_odeiv2_driver_alloc_y_new(&system, gsl_odeiv2_step_rkf45, 1e-6, tol, tol);
      gsl_odeiv2_driver_reset(driver);
      gsl_odeiv2_driver_apply(driver, &t, tout, y);
      break;
    }
  }
  benchmark::DoNotOptimize(y);
}

long evaluations_of(form how) {
  evaluations = 0;
  solve(how);
  return evaluations;
}

void timed(benchmark::State &state, form how, bool per_evaluation) {
  const long each = evaluations_of(how);
  for (auto _ : state) solve(how);
  if (per_evaluation) state.counters["per"] = static_cast<double>(each);
}

}  // namespace

int main(int argc, char **argv) {
  const std::string counts = " (" + std::to_string(evaluations_of(form::callback)) +
                             " evaluations; gsl " + std::to_string(evaluations_of(form::gsl)) +
                             ")";
  for (bool per : {false, true}) {
    const std::string name = std::string(per ? "derkf per evaluation, " : "derkf ") +
                             "oscillator on [0, 20π], tol 1e-10" + counts;
    tv_bench::add(name, "tarvex", timed, form::callback, per);
    tv_bench::add(name, "gsl rkf45", timed, form::gsl, per);
    tv_bench::add(name, "tarvex _derkf_r loop", timed, form::reverse, per);
  }
  return tv_bench::run(argc, argv, "ODE");
}
