// What the real FFT tests share: the inputs the reference tables were made from, an independent
// direct transform, and save arrays sized as a caller would size them.
#ifndef TARVEX_TESTS_RFFT_SUPPORT_H
#define TARVEX_TESTS_RFFT_SUPPORT_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace tvtest {

const double eps = std::numeric_limits<double>::epsilon();

// x_j = (((7·j·j + 3·j + 1) mod 17) - 8) / 8, j = 0..n-1: exact in double, so tools/refgen
// rebuilds the same values bit for bit.
inline std::vector<double> ref_sequence(int n) {
  std::vector<double> x(n);
  for (int j = 0; j < n; ++j) {
    const std::int64_t jj = j;
    x[j] = static_cast<double>(((7 * jj * jj + 3 * jj + 1) % 17) - 8) / 8.0;
  }
  return x;
}

// x_j with every bit of the mantissa in use, so that no sum of a first pass is exact: the top 53
// bits of SplitMix64's j-th output times 2^-53, minus 1/2; exact in double, as tools/refgen makes
// it.
inline std::vector<double> full_sequence(int n) {
  std::vector<double> x(n);
  for (int j = 0; j < n; ++j) {
    std::uint64_t z = static_cast<std::uint64_t>(j) * 0x9E3779B97F4A7C15ull + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    x[j] = static_cast<double>(z >> 11) * 0x1p-53 - 0.5;
  }
  return x;
}

// The coefficients by their definition, summed in long double from a long double table of
// cos and sin of 2πm/n: the mean, the (cosine, sine) pairs scaled by 2/n, the alternating-sign
// term for even n.
inline std::vector<double> direct_coefficients(const std::vector<double> &x) {
  const int n = static_cast<int>(x.size());
  const long double pi = 3.141592653589793238462643383279502884L;
  std::vector<long double> cs(n), sn(n);
  for (int m = 0; m < n; ++m) {
    cs[m] = std::cos(2 * pi * m / n);
    sn[m] = std::sin(2 * pi * m / n);
  }
  std::vector<double> c(n);
  long double mean = 0, alt = 0;
  for (int j = 0; j < n; ++j) {
    mean += x[j];
    alt += (j % 2 ? -1.0L : 1.0L) * x[j];
  }
  c[0] = static_cast<double>(mean / n);
  for (int k = 1; k <= (n - 1) / 2; ++k) {
    long double a = 0, b = 0;
    for (int j = 0; j < n; ++j) {
      const int m = static_cast<int>((static_cast<std::int64_t>(j) * k) % n);
      a += x[j] * cs[m];
      b += x[j] * sn[m];
    }
    c[2 * k - 1] = static_cast<double>(2 * a / n);
    c[2 * k] = static_cast<double>(2 * b / n);
  }
  if (n % 2 == 0) c[n - 1] = static_cast<double>(alt / n);
  return c;
}

// The largest prime factor of n (1 for n = 1): the general kernels' rotations come by
// recurrence, so their rounding error grows with it.
inline int largest_prime_factor(int n) {
  int largest = 1;
  for (int p = 2; static_cast<long long>(p) * p <= n; ++p)
    while (n % p == 0) largest = p, n /= p;
  return n > 1 ? n : largest;
}

// FNV-1a over the bytes of each value, least significant byte first, as tools/refgen does it.
inline unsigned long long digest(const std::vector<double> &r) {
  unsigned long long h = 14695981039346656037ull;
  for (double v : r) {
    unsigned long long bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int b = 0; b < 8; ++b) {
      h ^= (bits >> (8 * b)) & 0xff;
      h *= 1099511628211ull;
    }
  }
  return h;
}

// A save array as the worksheet add-in sizes it: n + floor(log2 n) + 4 doubles.
inline int caller_lensav(int n) {
  return n + static_cast<int>(std::floor(std::log2(static_cast<double>(n)))) + 4;
}

}  // namespace tvtest

#endif
