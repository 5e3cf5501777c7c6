// The worksheet add-in: formulas evaluated through the stand-in Excel (hosts/excel), which builds
// each argument as Excel builds it, calls the registered function and copies and frees its result,
// beside the library calls that the function makes, called directly. The ratios therefore hold the
// add-in's work (reading ranges, the work pool, building the result array) together with the
// stand-in's own, and bound the add-in's share from above.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "excel.h"
#include "ratio_table.h"
#include "tarvex.h"

using tv::excel::value;

namespace {

std::unique_ptr<tv::excel::excel> xl;
std::unique_ptr<tv::excel::addin> addin;

// A column of numbers as a range argument.
value column(const std::vector<double> &v) {
  std::vector<value> cells;
  for (double x : v) cells.push_back(value::of(x));
  return value::range(static_cast<int>(v.size()), 1, cells);
}

// A column-major n x n matrix as a range argument.
value matrix(int n, const std::vector<double> &a) {
  std::vector<value> cells;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) cells.push_back(value::of(a[i + static_cast<size_t>(j) * n]));
  return value::range(n, n, cells);
}

std::vector<double> system_matrix(int n) {
  std::vector<double> a(static_cast<size_t>(n) * n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) a[i + static_cast<size_t>(j) * n] = i == j ? n + 1.0 : 1.0 / (i + j + 1);
  return a;
}

void formula(benchmark::State &state, std::u16string name, std::vector<value> args) {
  for (auto _ : state) {
    value v = xl->call(name, args);
    benchmark::DoNotOptimize(v);
    xl->forget_calls();
  }
}

// WDgesv: the 1-norm, the solution and the reciprocal condition number.
void dgesv_direct(benchmark::State &state, int n) {
  const std::vector<double> a0 = system_matrix(n);
  std::vector<double> a(a0.size()), b(n), work(4 * n);
  std::vector<int> ipiv(n), iwork(n);
  int info;
  double rcond;
  for (auto _ : state) {
    a = a0;
    for (int i = 0; i < n; ++i) b[i] = i + 1;
    const double anorm = _dlange('1', n, n, n, a.data(), work.data());
    _dgesv(n, 1, n, a.data(), ipiv.data(), n, b.data(), &info);
    _dgecon('1', n, n, a.data(), anorm, &rcond, work.data(), iwork.data(), &info);
    benchmark::DoNotOptimize(rcond);
  }
}

void besj_direct(benchmark::State &state) {
  int err;
  for (auto _ : state) benchmark::DoNotOptimize(x_besjnu(0.5, 2.5, &err));
}

void rfft_direct(benchmark::State &state, int n) {
  const int lensav = n + static_cast<int>(std::log2(n)) + 4;
  std::vector<double> r(n), wsave(lensav), work(n);
  int info;
  for (auto _ : state) {
    for (int j = 0; j < n; ++j) r[j] = std::sin(0.37 * j);
    _rfft1i(n, wsave.data(), lensav, &info);
    _rfft1f(n, 1, r.data(), n, wsave.data(), lensav, work.data(), n, &info);
    benchmark::DoNotOptimize(r.data());
  }
}

}  // namespace

int main(int argc, char **argv) {
  xl = std::make_unique<tv::excel::excel>();
  std::string folder(argv[0]);
  folder = folder.substr(0, folder.find_last_of('/') + 1) + "../";
  addin = std::make_unique<tv::excel::addin>(*xl, folder + ADDIN_FILE);
  if (!addin->loaded()) {
    std::fprintf(stderr, "cannot load %s%s\n", folder.c_str(), ADDIN_FILE);
    return 1;
  }
  addin->hand_entry_point();
  addin->auto_open();

  for (int n : {4, 32}) {
    std::vector<double> b(n);
    for (int i = 0; i < n; ++i) b[i] = i + 1;
    const std::string name = "=WDgesv(" + std::to_string(n) + ", A, B)";
    tv_bench::add(name, "tarvex", formula, u"WDgesv",
                  std::vector<value>{value::of(n), matrix(n, system_matrix(n)), column(b)});
    tv_bench::add(name, "library calls", dgesv_direct, n);
  }
  tv_bench::add("=WBesj(2.5, 0.5)", "tarvex", formula, u"WBesj",
                std::vector<value>{value::of(2.5), value::of(0.5)});
  tv_bench::add("=WBesj(2.5, 0.5)", "library call", besj_direct);
  std::vector<double> r(1024);
  for (int j = 0; j < 1024; ++j) r[j] = std::sin(0.37 * j);
  tv_bench::add("=WRfft1f(1024, R)", "tarvex", formula, u"WRfft1f",
                std::vector<value>{value::of(1024), column(r)});
  tv_bench::add("=WRfft1f(1024, R)", "library calls", rfft_direct, 1024);
  const int status = tv_bench::run(argc, argv, "worksheet add-in");
  addin->auto_close();
  return status;
}
