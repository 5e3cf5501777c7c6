// The precision of the x87 unit during a computation of the library. Its long double arithmetic
// (Boost.Math's own, and the long double functions of the math library that Boost calls) is
// written for the full 64-bit significand, which Linux gives every process. Windows gives 53 bits:
// Microsoft's run time sets it so, and a host such as Excel keeps it. A computation that holds an
// x87_extended_precision runs with 64 bits; the caller's control word (precision, rounding mode,
// exception masks) is put back when it ends. Nothing is done where the unit is at 64 bits already,
// nor on processors without one.
#ifndef TARVEX_PLATFORM_X87_PRECISION_H
#define TARVEX_PLATFORM_X87_PRECISION_H

#include <cstdint>

namespace tv {

class x87_extended_precision {
 public:
  x87_extended_precision() {
#if defined(__i386__) || defined(__x86_64__)
    // Only the fldcw below must stay in order with it, and volatile asm keeps that order.
    __asm__ __volatile__("fnstcw %0" : "=m"(saved_));
    if (!extended_already()) {
      const std::uint16_t extended = saved_ | precision_bits;
      __asm__ __volatile__("fldcw %0" : : "m"(extended) : "memory");
    }
#endif
  }
  ~x87_extended_precision() {
#if defined(__i386__) || defined(__x86_64__)
    if (!extended_already()) __asm__ __volatile__("fldcw %0" : : "m"(saved_) : "memory");
#endif
  }
  x87_extended_precision(const x87_extended_precision &) = delete;
  x87_extended_precision &operator=(const x87_extended_precision &) = delete;

 private:
  // The precision-control field of the control word: 11 is 64 bits, 10 is 53, 00 is 24.
  static constexpr std::uint16_t precision_bits = 0x300;
  // Whether the caller's precision is 64 bits already: then nothing is changed, nor put back.
  bool extended_already() const { return (saved_ & precision_bits) == precision_bits; }
  std::uint16_t saved_ = precision_bits;
};

}  // namespace tv

#endif
