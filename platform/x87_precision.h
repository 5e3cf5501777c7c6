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
    if (!rounds_to_64_bits()) {
      // Only the fldcw below must stay in order with it, and volatile asm keeps that order.
      __asm__ __volatile__("fnstcw %0" : "=m"(saved_));
      const std::uint16_t extended = saved_ | precision_bits;
      __asm__ __volatile__("fldcw %0" : : "m"(extended) : "memory");
      changed_ = true;
    }
#endif
  }
  ~x87_extended_precision() {
#if defined(__i386__) || defined(__x86_64__)
    if (changed_) __asm__ __volatile__("fldcw %0" : : "m"(saved_) : "memory");
#endif
  }
  x87_extended_precision(const x87_extended_precision &) = delete;
  x87_extended_precision &operator=(const x87_extended_precision &) = delete;

 private:
  // The precision-control field of the control word: 11 is 64 bits, 10 is 53, 00 is 24.
  static constexpr std::uint16_t precision_bits = 0x300;

#if defined(__i386__) || defined(__x86_64__)
  // Whether the unit rounds to 64 bits now, asked of its arithmetic rather than of its control
  // word: 1 + 2^-63 keeps its last bit only in a 64-bit significand (at 53 or 24 bits it becomes 1
  // or, rounding upward, 1 plus that precision's unit), and taking 1 away again is exact. Reading
  // the control word with fnstcw made the long double code after it, Boost's sin_pi and cos_pi
  // with their own control-word switches for floor and trunc, take some 60 ns longer a call on the
  // AMD processors we measured; ordinary x87 arithmetic does not. At 53 or 24 bits the sum is
  // inexact, which raises the precision flag, as the long double arithmetic of any computation
  // run under the guard does.
  static bool rounds_to_64_bits() {
    static const double tiny = 0x1p-63, one = 1.0;
    double difference;
    __asm__ __volatile__(
        "fld1\n\t"
        "faddl %1\n\t"
        "fsubl %2\n\t"
        "fstpl %0"
        : "=m"(difference)
        : "m"(tiny), "m"(one));
    return difference == tiny;
  }
#endif

  std::uint16_t saved_ = 0;
  bool changed_ = false;
};

}  // namespace tv

#endif
