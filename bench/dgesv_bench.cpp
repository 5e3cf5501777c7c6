// _dgesv against a direct call of LAPACK's dgesv on the same matrices, so that the entry point's
// overhead reads as a ratio of the two lines of each size.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "tarvex.h"

extern "C" void dgesv_(const int *n, const int *nrhs, double *a, const int *lda, int *ipiv,
                       double *b, const int *ldb, int *info);

namespace {

struct problem {
  std::vector<double> a, b;
  explicit problem(int n) : a(static_cast<size_t>(n) * n), b(n) {
    std::mt19937 gen(42);
    std::uniform_real_distribution<double> u(-1, 1);
    for (double &x : a) x = u(gen);
    for (int i = 0; i < n; ++i) a[i + static_cast<size_t>(i) * n] += n;  // well conditioned
    for (double &x : b) x = u(gen);
  }
};

void BM_entry_point(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  const problem p(n);
  std::vector<double> a, b;
  std::vector<int> ipiv(n);
  int info;
  for (auto _ : state) {
    state.PauseTiming();
    a = p.a;
    b = p.b;
    state.ResumeTiming();
    _dgesv(n, 1, n, a.data(), ipiv.data(), n, b.data(), &info);
    benchmark::DoNotOptimize(b.data());
  }
}

void BM_lapack_direct(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  const problem p(n);
  std::vector<double> a, b;
  std::vector<int> ipiv(n);
  const int one = 1;
  int info;
  for (auto _ : state) {
    state.PauseTiming();
    a = p.a;
    b = p.b;
    state.ResumeTiming();
    dgesv_(&n, &one, a.data(), &n, ipiv.data(), b.data(), &n, &info);
    benchmark::DoNotOptimize(b.data());
  }
}

BENCHMARK(BM_entry_point)->Arg(4)->Arg(32)->Arg(256);
BENCHMARK(BM_lapack_direct)->Arg(4)->Arg(32)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
