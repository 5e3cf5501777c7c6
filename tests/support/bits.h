// The bits of a floating-point value and the value of given bits, for tests that compare results
// bit for bit.
#ifndef TARVEX_TESTS_BITS_H
#define TARVEX_TESTS_BITS_H

#include <cstdint>
#include <cstring>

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

}  // namespace tvtest

#endif
