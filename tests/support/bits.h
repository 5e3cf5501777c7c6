// The bits of a floating-point value and the value of given bits, for tests that compare results
// bit for bit.
#ifndef TARVEX_TESTS_BITS_H
#define TARVEX_TESTS_BITS_H

#include <cstdint>
#include <cstring>
#include <vector>

namespace tvtest {

inline std::uint64_t bits_of(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

inline std::uint32_t bits_of(float x) {
  std::uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

inline double double_of(std::uint64_t b) {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// The same bits: NaN equals the same NaN, and -0 is not +0.
inline bool same_bits(double a, double b) { return bits_of(a) == bits_of(b); }

inline bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

}  // namespace tvtest

#endif
