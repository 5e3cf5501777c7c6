// The library's MT19937 stream against the standard library's std::mt19937 (the same generator),
// words and [0, 1) doubles side by side: _genrand_int32 beside std::mt19937::operator(), and
// _genrand_res53 beside std::uniform_real_distribution<double> over std::mt19937 (which, like
// _genrand_res53, makes each double from two words in libstdc++).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "tarvex.h"

namespace {

void BM_genrand_int32(benchmark::State &state) {
  _init_genrand(5489u);
  for (auto _ : state) benchmark::DoNotOptimize(_genrand_int32());
}

void BM_std_mt19937(benchmark::State &state) {
  std::mt19937 gen(5489u);
  for (auto _ : state) benchmark::DoNotOptimize(gen());
}

void BM_genrand_res53(benchmark::State &state) {
  _init_genrand(5489u);
  for (auto _ : state) benchmark::DoNotOptimize(_genrand_res53());
}

void BM_std_uniform_real(benchmark::State &state) {
  std::mt19937 gen(5489u);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (auto _ : state) benchmark::DoNotOptimize(u(gen));
}

BENCHMARK(BM_genrand_int32);
BENCHMARK(BM_std_mt19937);
BENCHMARK(BM_genrand_res53);
BENCHMARK(BM_std_uniform_real);

}  // namespace

BENCHMARK_MAIN();
