// Piecewise cubic interpolation: _pchfe (the not-a-knot spline's derivatives from _pchse) beside
// GSL's cubic spline evaluated point by point with gsl_interp_eval and an accelerator, on 1000
// knots of sin x; 10^5 points in random order and the same points sorted. The set-up of both is
// outside the timing. _pchia beside gsl_interp_eval_integ over a stretch of the data, and over the
// same stretch of 1.5 * 2^1023 sin x, whose sums pass the largest double, so that _pchia forms the
// integral afresh without bounds on the exponent.
#include <gsl/gsl_interp.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ratio_table.h"
#include "tarvex.h"

namespace {

const int knots = 1000;
const int points = 100000;

struct data {
  std::vector<double> x, f, d, xe;
  data(bool sorted, double scale = 1.0) : x(knots), f(knots), d(knots), xe(points) {
    for (int i = 0; i < knots; ++i) {
      x[i] = 10.0 * i / (knots - 1);
      f[i] = scale * std::sin(x[i]);
    }
    std::vector<double> wk(2 * knots);
    int info;
    _pchse(knots, x.data(), f.data(), d.data(), 1, wk.data(), 2 * knots, &info);
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(0.0, 10.0);
    for (double &v : xe) v = u(gen);
    if (sorted) std::sort(xe.begin(), xe.end());
  }
};

void tarvex_eval(benchmark::State &state, bool sorted) {
  data p(sorted);
  std::vector<double> fe(points);
  int info;
  for (auto _ : state) {
    _pchfe(knots, p.x.data(), p.f.data(), p.d.data(), 1, 0, points, p.xe.data(), fe.data(), &info);
    benchmark::DoNotOptimize(fe.data());
  }
}

void gsl_eval(benchmark::State &state, bool sorted) {
  data p(sorted);
  std::vector<double> fe(points);
  gsl_interp *spline = gsl_interp_alloc(gsl_interp_cspline, knots);
  gsl_interp_init(spline, p.x.data(), p.f.data(), knots);
  gsl_interp_accel *acc = gsl_interp_accel_alloc();
  for (auto _ : state) {
    for (int j = 0; j < points; ++j)
      fe[j] = gsl_interp_eval(spline, p.x.data(), p.f.data(), p.xe[j], acc);
    benchmark::DoNotOptimize(fe.data());
  }
  gsl_interp_accel_free(acc);
  gsl_interp_free(spline);
}

void tarvex_integral(benchmark::State &state, double scale) {
  data p(true, scale);
  int info;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        _pchia(knots, p.x.data(), p.f.data(), p.d.data(), 1, 0, 2.345, 7.891, &info));
}

void gsl_integral(benchmark::State &state, double scale) {
  data p(true, scale);
  gsl_interp *spline = gsl_interp_alloc(gsl_interp_cspline, knots);
  gsl_interp_init(spline, p.x.data(), p.f.data(), knots);
  gsl_interp_accel *acc = gsl_interp_accel_alloc();
  for (auto _ : state) {
    gsl_interp_accel_reset(acc);
    benchmark::DoNotOptimize(
        gsl_interp_eval_integ(spline, p.x.data(), p.f.data(), 2.345, 7.891, acc));
  }
  gsl_interp_accel_free(acc);
  gsl_interp_free(spline);
}

}  // namespace

int main(int argc, char **argv) {
  tv_bench::add("pchfe 1e5 random points, 1000 knots", "tarvex", tarvex_eval, false);
  tv_bench::add("pchfe 1e5 random points, 1000 knots", "gsl cspline", gsl_eval, false);
  tv_bench::add("pchfe 1e5 sorted points, 1000 knots", "tarvex", tarvex_eval, true);
  tv_bench::add("pchfe 1e5 sorted points, 1000 knots", "gsl cspline", gsl_eval, true);
  tv_bench::add("pchia over 540 of 1000 intervals", "tarvex", tarvex_integral, 1.0);
  tv_bench::add("pchia over 540 of 1000 intervals", "gsl cspline", gsl_integral, 1.0);
  const double near_largest = 0x1.8p1023;
  tv_bench::add("pchia over 540 of 1000 intervals near the largest double", "tarvex",
                tarvex_integral, near_largest);
  tv_bench::add("pchia over 540 of 1000 intervals near the largest double", "gsl cspline",
                gsl_integral, near_largest);
  return tv_bench::run(argc, argv, "spline");
}
