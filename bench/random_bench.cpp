// MT19937: the library's stream beside std::mt19937 and GSL's gsl_rng_mt19937 (the same
// generator): 32-bit words, and doubles in [0, 1) from two words each (_genrand_res53 beside
// std::uniform_real_distribution<double>, which libstdc++ also makes from two words) or from one
// (GSL's gsl_rng_uniform).
#include <gsl/gsl_rng.h>

#include <cstdint>
#include <random>

#include "ratio_table.h"
#include "tarvex.h"

namespace {

void genrand_int32(benchmark::State &state) {
  _init_genrand(5489u);
  for (auto _ : state) benchmark::DoNotOptimize(_genrand_int32());
}

void std_mt19937(benchmark::State &state) {
  std::mt19937 gen(5489u);
  for (auto _ : state) benchmark::DoNotOptimize(gen());
}

void gsl_mt19937(benchmark::State &state) {
  gsl_rng *r = gsl_rng_alloc(gsl_rng_mt19937);
  gsl_rng_set(r, 5489u);
  for (auto _ : state) benchmark::DoNotOptimize(gsl_rng_get(r));
  gsl_rng_free(r);
}

void genrand_res53(benchmark::State &state) {
  _init_genrand(5489u);
  for (auto _ : state) benchmark::DoNotOptimize(_genrand_res53());
}

void std_uniform_real(benchmark::State &state) {
  std::mt19937 gen(5489u);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (auto _ : state) benchmark::DoNotOptimize(u(gen));
}

void gsl_uniform(benchmark::State &state) {
  gsl_rng *r = gsl_rng_alloc(gsl_rng_mt19937);
  gsl_rng_set(r, 5489u);
  for (auto _ : state) benchmark::DoNotOptimize(gsl_rng_uniform(r));
  gsl_rng_free(r);
}

}  // namespace

int main(int argc, char **argv) {
  tv_bench::add("genrand_int32", "tarvex", genrand_int32);
  tv_bench::add("genrand_int32", "std::mt19937", std_mt19937);
  tv_bench::add("genrand_int32", "gsl mt19937", gsl_mt19937);
  tv_bench::add("genrand_res53", "tarvex", genrand_res53);
  tv_bench::add("genrand_res53", "std uniform_real", std_uniform_real);
  tv_bench::add("genrand_res53", "gsl uniform (one word)", gsl_uniform);
  return tv_bench::run(argc, argv, "random numbers");
}
