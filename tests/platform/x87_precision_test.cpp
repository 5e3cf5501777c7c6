// The x87 precision of the library's computations (platform/x87_precision.h): the special-function
// and VBA layers compute with the full 64-bit significand whatever precision the caller keeps, and
// give the caller's control word back; so the special functions, whose long double arithmetic
// inside Boost.Math depends on it, answer a caller at 53 bits (Windows' own setting, which Excel
// keeps) with the bits they give at 64 (Linux's).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "layers.h"
#include "special_function_digests_check.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "x87_precision.h"

namespace {

#if defined(__i386__) || defined(__x86_64__)

std::uint16_t control_word() {
  std::uint16_t cw;
  __asm__ __volatile__("fnstcw %0" : "=m"(cw));
  return cw;
}

void set_control_word(std::uint16_t cw) { __asm__ __volatile__("fldcw %0" : : "m"(cw)); }

// Puts the caller's control word back at the end of a test, whatever it set on the way.
class control_word_kept {
 public:
  control_word_kept() : saved_(control_word()) {}
  ~control_word_kept() { set_control_word(saved_); }

 private:
  std::uint16_t saved_;
};

struct caller_row {
  std::uint16_t cw;
  const char *what;
};

// The precision field is bits 8-9 (11: 64 bits, 10: 53, 00: 24), the rounding field bits 10-11.
const caller_row callers[] = {
    {0x037f, "64 bits, as Linux sets it: nothing changes"},
    {0x027f, "53 bits, as Windows and Excel set it"},
    {0x007f, "24 bits"},
    {0x0e7f, "53 bits, rounding toward zero: the rounding mode stays the caller's"},
    {0x0273, "53 bits, two exceptions unmasked: the masks stay the caller's"},
};

TEST(X87Precision, TheLayersComputeAtSixtyFourBitsAndGiveTheControlWordBack) {
  control_word_kept kept;
  for (const caller_row &r : callers) {
    SCOPED_TRACE(r.what);
    const std::uint16_t during = r.cw | 0x300;

    set_control_word(r.cw);
    int err = 12345;
    EXPECT_EQ(tv::errno_to_err(&err, [] { return control_word(); }), during);
    EXPECT_EQ(control_word(), r.cw);

    set_control_word(r.cw);
    std::int32_t info = 0;
    EXPECT_EQ(tv::errno_to_info(&info, [] { return control_word(); }), during);
    EXPECT_EQ(control_word(), r.cw);

    set_control_word(r.cw);
    {
      tv::x87_extended_precision precision;
      EXPECT_EQ(control_word(), during);
    }
    EXPECT_EQ(control_word(), r.cw);
  }
}

// A routine that computes in double throughout leaves the x87 unit alone on x86-64, where double
// arithmetic never uses it; 32-bit x86 raises the precision for it as for any other.
TEST(X87Precision, RoutinesInDoubleKeepTheCallersControlWordOnX8664) {
  control_word_kept kept;
  for (const caller_row &r : callers) {
    SCOPED_TRACE(r.what);
#if defined(__x86_64__)
    const std::uint16_t during = r.cw;
#else
    const std::uint16_t during = r.cw | 0x300;
#endif
    set_control_word(r.cw);
    int err = 12345;
    EXPECT_EQ(tv::errno_to_err<tv::x87_use::none>(&err, [] { return control_word(); }), during);
    EXPECT_EQ(control_word(), r.cw);
    set_control_word(r.cw);
    std::int32_t info = 0;
    EXPECT_EQ(tv::errno_to_info<tv::x87_use::none>(&info, [] { return control_word(); }), during);
    EXPECT_EQ(control_word(), r.cw);
  }
}

struct order_argument {
  double nu;
  double x;
};

// Arguments whose Bessel functions come out differently at 53 bits than at 64 when nothing sets the
// precision (Boost.Math evaluates parts of them in long double), and a spread of others.
const order_argument arguments[] = {
    {0x1.823ead6bff0ecp+1, 0x1.cc2edb68ae38p+5},
    {0x1.04e462d161d64p+0, 0x1.da4e8ce95c3a1p+4},
    {-0x1.3fdc72952fe4p-1, 0x1.a755f2p-26},
    {0.5, 2.0},
    {-2.7, 0.3},
    {1.02, 7.5},
    {4.5, 0.001},
    {10.25, 45.5},
};

// Each special function of a real order, at 53 and at 64 bits: the same bits and the same err. (The
// entry points' test compares every special function at both precisions over a wider set.)
TEST(X87Precision, BesselFunctionsGiveTheSameBitsAtFiftyThreeBits) {
  control_word_kept kept;
  struct function_row {
    const char *name;
    double (*f)(double, double, int *);
  };
  const function_row functions[] = {
      {"x_besjnu", x_besjnu},
      {"x_besynu", x_besynu},
      {"x_besinu", x_besinu},
      {"x_besknu", x_besknu},
  };
  for (const function_row &fn : functions) {
    for (const order_argument &a : arguments) {
      SCOPED_TRACE(::testing::Message() << fn.name << "(" << a.nu << ", " << a.x << ")");
      int err64 = -1, err53 = -1;
      set_control_word(0x037f);
      const double v64 = fn.f(a.nu, a.x, &err64);
      set_control_word(0x027f);
      const double v53 = fn.f(a.nu, a.x, &err53);
      EXPECT_EQ(std::memcmp(&v64, &v53, sizeof v64), 0)
          << v64 << " at 64 bits, " << v53 << " at 53";
      EXPECT_EQ(err64, err53);
    }
  }
  // The VBA layer the same way.
  for (const order_argument &a : arguments) {
    SCOPED_TRACE(::testing::Message() << "TvBesjnu(" << a.nu << ", " << a.x << ")");
    std::int32_t info64 = -1, info53 = -1;
    set_control_word(0x037f);
    const double v64 = TvBesjnu(&a.nu, &a.x, &info64);
    set_control_word(0x027f);
    const double v53 = TvBesjnu(&a.nu, &a.x, &info53);
    EXPECT_EQ(std::memcmp(&v64, &v53, sizeof v64), 0)
        << v64 << " at 64 bits, " << v53 << " at 53";
    EXPECT_EQ(info64, info53);
  }
}

// Every special function, over the arguments of the entry points' digests (tools/refgen), answers a
// caller at 53 bits with the bits, codes and errno recorded at 64, and gives its control word back.
TEST(X87Precision, EverySpecialFunctionAnswersAtFiftyThreeBitsAsRecorded) {
  control_word_kept kept;
  set_control_word(0x027f);
  expect_special_function_digests([] { EXPECT_EQ(control_word(), 0x027f); });
}

#else

TEST(X87Precision, NoX87Unit) { GTEST_SKIP() << "this processor has no x87 unit"; }

#endif

}  // namespace
