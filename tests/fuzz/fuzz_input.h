// What the fuzz targets draw from their input: hostile sizes and values, more often the ones that
// sit on a boundary than arbitrary ones, and a reproducible stream of function values for the user
// functions of the solvers.
#ifndef TARVEX_TESTS_FUZZ_INPUT_H
#define TARVEX_TESTS_FUZZ_INPUT_H

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tvfuzz {

// Arrays are never made longer than this many elements; sizes beyond it are passed with arrays of
// that length only where the library must refuse them before touching the arrays.
constexpr int cap = 4096;

class input {
 public:
  input(const std::uint8_t *data, std::size_t size) : p_(data, size) {}
  bool empty() { return p_.remaining_bytes() == 0; }
  int pick(int count) { return p_.ConsumeIntegralInRange<int>(0, count - 1); }
  bool flag() { return p_.ConsumeBool(); }

  // A count or size: small ones mostly, then the boundaries of the int range.
  int size(int small_max = 12) {
    static const int hostile[] = {-1,    0,      INT_MIN, INT_MAX,    1 << 30, (1 << 30) + 1,
                                  46341, -46341, 65536,   1 << 16 | 1};
    if (p_.ConsumeIntegralInRange<int>(0, 7) != 0)
      return p_.ConsumeIntegralInRange<int>(0, small_max);
    return hostile[pick(sizeof hostile / sizeof hostile[0])];
  }
  // A value: the ordinary and the extreme, infinities and NaN included.
  double value() {
    static const double special[] = {0.0,
                                     -0.0,
                                     1.0,
                                     -1.0,
                                     0.5,
                                     2.0,
                                     1e308,
                                     -1e308,
                                     std::numeric_limits<double>::max(),
                                     std::numeric_limits<double>::denorm_min(),
                                     std::numeric_limits<double>::min(),
                                     1e-300,
                                     1e300,
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::quiet_NaN()};
    switch (pick(4)) {
      case 0: return special[pick(sizeof special / sizeof special[0])];
      case 1: return p_.ConsumeFloatingPoint<double>();
      default: return p_.ConsumeFloatingPointInRange<double>(-10.0, 10.0);
    }
  }
  // A value of ordinary size, for function values that should let a solver make progress.
  double tame() { return p_.ConsumeFloatingPointInRange<double>(-4.0, 4.0); }
  std::vector<double> values(int count) {
    std::vector<double> v(static_cast<std::size_t>(count));
    for (double &e : v) e = value();
    return v;
  }
  // Strictly increasing abscissas: a start and positive steps of a chosen scale.
  std::vector<double> increasing(int count) {
    std::vector<double> v(static_cast<std::size_t>(count));
    const double scale = std::ldexp(1.0, p_.ConsumeIntegralInRange<int>(-1074, 1020));
    double x = flag() ? -scale * p_.ConsumeFloatingPointInRange<double>(0, 4) : value();
    for (double &e : v) {
      e = x;
      double next = x + scale * p_.ConsumeFloatingPointInRange<double>(0.01, 2.0);
      if (!(next > x)) next = std::nextafter(x, std::numeric_limits<double>::infinity());
      x = next;
    }
    return v;
  }
  std::uint32_t bits() { return p_.ConsumeIntegral<std::uint32_t>(); }

 private:
  FuzzedDataProvider p_;
};

// A reproducible stream of function values for a user function: mostly a smooth function of the
// point, sometimes a value from the input (NaN, infinities, huge ones).
struct function_values {
  std::uint64_t state = 1;
  int hostile_every = 0;  // 0: never
  double at(const double *x, int n) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    if (hostile_every > 0 && (state >> 33) % static_cast<unsigned>(hostile_every) == 0) {
      static const double odd[] = {std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(), -1e308, 1e300, 0.0};
      return odd[(state >> 40) % 5];
    }
    double s = 0;
    for (int i = 0; i < n; ++i) s += (x[i] - 0.5 * i) * (x[i] - 0.5 * i) + std::sin(x[i]);
    return s - 1.0;
  }
};

}  // namespace tvfuzz

#endif
