// _rfft1f side by side with FFTW's real-to-halfcomplex transform and GSL's mixed-radix real FFT
// (FFTPACK's lineage), each in place on the same data; FFTW's and GSL's results are then scaled
// to our coefficients (1/n for the mean and the alternating term, 2/n for the cosines, -2/n for
// the sines, which they give negated), each in its own storage order. Lengths: powers of 2,
// products of 2, 3 and 5, lengths with factors 7 and 11, and primes. Read the lines of one length
// as ratios.
#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <gsl/gsl_fft_real.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tarvex.h"

namespace {

const int lengths[] = {
    1024, 65536,         // 2^10, 2^16
    1000, 3000, 48000,   // 2^3·5^3, 2^3·3·5^3, 2^7·3·5^3
    3696, 7700, 5005,    // 4·4·3·7·11, 4·25·7·11, 5·7·11·13
    1009, 4099,          // primes
};

std::vector<double> input(int n) {
  std::vector<double> x(n);
  for (int j = 0; j < n; ++j) x[j] = std::sin(0.37 * j) + 0.25 * std::cos(1.7 * j + 0.3);
  return x;
}

// GSL's order is ours: z0, (Re z_k, Im z_k) by rising k, z_(n/2) last for even n.
void scale_gsl(double *r, int n) {
  const double sn = 1.0 / n, tsn = 2.0 / n, tsnm = -tsn;
  r[0] *= sn;
  for (int j = 1; j + 1 < n; j += 2) {
    r[j] *= tsn;
    r[j + 1] *= tsnm;
  }
  if (n % 2 == 0) r[n - 1] *= sn;
}

// FFTW's halfcomplex order: Re z_0 .. Re z_(n/2), then Im z_((n+1)/2 - 1) .. Im z_1.
void scale_fftw(double *r, int n) {
  const double sn = 1.0 / n, tsn = 2.0 / n, tsnm = -tsn;
  const int half = n / 2;
  r[0] *= sn;
  for (int k = 1; k <= half; ++k) r[k] *= tsn;
  if (n % 2 == 0) r[half] *= 0.5;
  for (int k = half + 1; k < n; ++k) r[k] *= tsnm;
}

void BM_tarvex(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> x = input(n);
  const int lensav = n + static_cast<int>(std::log2(n)) + 4;
  std::vector<double> r(n), wsave(lensav), work(n);
  int info;
  _rfft1i(n, wsave.data(), lensav, &info);
  for (auto _ : state) {
    std::memcpy(r.data(), x.data(), sizeof(double) * n);
    _rfft1f(n, 1, r.data(), n, wsave.data(), lensav, work.data(), n, &info);
    benchmark::DoNotOptimize(r.data());
  }
}

void BM_fftw(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> x = input(n);
  double *r = fftw_alloc_real(n);
  fftw_plan plan = fftw_plan_r2r_1d(n, r, r, FFTW_R2HC, FFTW_MEASURE);
  for (auto _ : state) {
    std::memcpy(r, x.data(), sizeof(double) * n);
    fftw_execute(plan);
    scale_fftw(r, n);
    benchmark::DoNotOptimize(r);
  }
  fftw_destroy_plan(plan);
  fftw_free(r);
}

void BM_gsl(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> x = input(n);
  std::vector<double> r(n);
  gsl_fft_real_wavetable *table = gsl_fft_real_wavetable_alloc(n);
  gsl_fft_real_workspace *space = gsl_fft_real_workspace_alloc(n);
  for (auto _ : state) {
    std::memcpy(r.data(), x.data(), sizeof(double) * n);
    gsl_fft_real_transform(r.data(), 1, n, table, space);
    scale_gsl(r.data(), n);
    benchmark::DoNotOptimize(r.data());
  }
  gsl_fft_real_workspace_free(space);
  gsl_fft_real_wavetable_free(table);
}

void lengths_of(benchmark::internal::Benchmark *b) {
  for (int n : lengths) b->Arg(n);
}

}  // namespace

BENCHMARK(BM_tarvex)->Apply(lengths_of);
BENCHMARK(BM_fftw)->Apply(lengths_of);
BENCHMARK(BM_gsl)->Apply(lengths_of);
BENCHMARK_MAIN();
