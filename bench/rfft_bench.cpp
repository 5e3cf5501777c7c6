// The real FFT: _rfft1f beside FFTW's r2c plan (made with FFTW_MEASURE) and GSL's mixed-radix real
// transform (FFTPACK's lineage). Every iteration copies the same n inputs into the transform's
// input buffer and transforms; FFTW's and GSL's results stay unnormalised, as their users get them
// (ours carry the 1/n and 2/n factors). Lengths: powers of 2, products of 2, 3 and 5, lengths with
// factors 7 and 11, and a prime.
#include <fftw3.h>
#include <gsl/gsl_fft_real.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ratio_table.h"
#include "tarvex.h"

namespace {

std::vector<double> input(int n) {
  std::vector<double> x(n);
  for (int j = 0; j < n; ++j) x[j] = std::sin(0.37 * j) + 0.25 * std::cos(1.7 * j + 0.3);
  return x;
}

void tarvex(benchmark::State &state, int n) {
  const std::vector<double> x = input(n);
  const int lensav = n + static_cast<int>(std::log2(n)) + 4;
  std::vector<double> r(n), wsave(lensav), work(n);
  int info;
  _rfft1i(n, wsave.data(), lensav, &info);
  for (auto _ : state) {
    std::memcpy(r.data(), x.data(), sizeof(double) * n);
    _rfft1f(n, 1, r.data(), n, wsave.data(), lensav, work.data(), n, &info);
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
}

void fftw(benchmark::State &state, int n) {
  const std::vector<double> x = input(n);
  double *in = fftw_alloc_real(n);
  fftw_complex *out = fftw_alloc_complex(n / 2 + 1);
  fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
  for (auto _ : state) {
    std::memcpy(in, x.data(), sizeof(double) * n);
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(plan);
  fftw_free(out);
  fftw_free(in);
}

void gsl(benchmark::State &state, int n) {
  const std::vector<double> x = input(n);
  std::vector<double> r(n);
  gsl_fft_real_wavetable *table = gsl_fft_real_wavetable_alloc(n);
  gsl_fft_real_workspace *space = gsl_fft_real_workspace_alloc(n);
  for (auto _ : state) {
    std::memcpy(r.data(), x.data(), sizeof(double) * n);
    gsl_fft_real_transform(r.data(), 1, n, table, space);
    benchmark::DoNotOptimize(r.data());
    benchmark::ClobberMemory();
  }
  gsl_fft_real_workspace_free(space);
  gsl_fft_real_wavetable_free(table);
}

}  // namespace

int main(int argc, char **argv) {
  const int lengths[] = {
      64, 1024, 4096, 65536,  // 2^6, 2^10, 2^12, 2^16
      1000, 3000, 48000,      // 2^3·5^3, 2^3·3·5^3, 2^7·3·5^3
      3696, 7700,             // 4·4·3·7·11, 4·25·7·11
      1009,                   // a prime
  };
  for (int n : lengths) {
    const std::string name = "rfft1f n=" + std::to_string(n);
    tv_bench::add(name, "tarvex", tarvex, n);
    tv_bench::add(name, "fftw r2c", fftw, n);
    tv_bench::add(name, "gsl", gsl, n);
  }
  return tv_bench::run(argc, argv, "FFT");
}
