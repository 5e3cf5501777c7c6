// Linear algebra: _dgesv beside a direct call of LAPACK's dgesv_ on the same systems (the C entry
// point's checks, renumbering and report), and TvDgesv beside _dgesv at n = 4 (the VBA layer's
// marshalling: VBA-laid-out arrays checked, locked and released). Every iteration copies the
// matrix and the right-hand side back first, the same bytes for each.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ratio_table.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "vba_host.h"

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

void entry_point(benchmark::State &state, int n) {
  const problem p(n);
  std::vector<double> a(p.a.size()), b(p.b.size());
  std::vector<int> ipiv(n);
  int info;
  for (auto _ : state) {
    std::memcpy(a.data(), p.a.data(), sizeof(double) * a.size());
    std::memcpy(b.data(), p.b.data(), sizeof(double) * b.size());
    _dgesv(n, 1, n, a.data(), ipiv.data(), n, b.data(), &info);
    benchmark::DoNotOptimize(b.data());
  }
}

void lapack_direct(benchmark::State &state, int n) {
  const problem p(n);
  std::vector<double> a(p.a.size()), b(p.b.size());
  std::vector<int> ipiv(n);
  const int one = 1;
  int info;
  for (auto _ : state) {
    std::memcpy(a.data(), p.a.data(), sizeof(double) * a.size());
    std::memcpy(b.data(), p.b.data(), sizeof(double) * b.size());
    dgesv_(&n, &one, a.data(), &n, ipiv.data(), b.data(), &n, &info);
    benchmark::DoNotOptimize(b.data());
  }
}

// As VBA calls it: A(1 To n, 1 To n), IPiv(1 To n) As Long, B(1 To n), every scalar by reference.
void vba_entry_point(benchmark::State &state, int n) {
  const problem p(n);
  vba::array a = vba::array::matrix(1, 1, n, n, p.a);
  vba::array ipiv = vba::array::longs(1, std::vector<std::int32_t>(n));
  vba::array b = vba::array::doubles(1, p.b);
  const std::int32_t nn = n, nrhs = 1;
  std::int32_t info;
  for (auto _ : state) {
    std::memcpy(a.descriptor()->pvData, p.a.data(), sizeof(double) * p.a.size());
    std::memcpy(b.descriptor()->pvData, p.b.data(), sizeof(double) * p.b.size());
    TvDgesv(&nn, a.ref(), ipiv.ref(), b.ref(), &info, &nrhs);
    benchmark::DoNotOptimize(b.descriptor()->pvData);
  }
}

}  // namespace

int main(int argc, char **argv) {
  for (int n : {4, 32, 256}) {
    const std::string name = "dgesv n=" + std::to_string(n);
    tv_bench::add(name, "tarvex", entry_point, n);
    tv_bench::add(name, "lapack dgesv_", lapack_direct, n);
  }
  tv_bench::add("dgesv n=4, VBA layer", "TvDgesv", vba_entry_point, 4);
  tv_bench::add("dgesv n=4, VBA layer", "_dgesv", entry_point, 4);
  return tv_bench::run(argc, argv, "linear algebra");
}
