// A callback may leave the zero finder's callback form with longjmp (the solver add-in does so when
// a worksheet value is unusable). For every k of a solve, a callback that jumps out on its k-th
// call is followed by the same solve without interruption, which must give bit for bit the zero,
// the bracket, the code and the evaluation count of a solve that was never interrupted; and what
// the jump leaves in b, c and info is what the documentation says. The sanitizer build runs this
// too, so anything left behind by the abandoned call shows there.
#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "jump_on_call.h"
#include "tarvex.h"

namespace {

using tvtest::calls;
using tvtest::escape;
using tvtest::jump_at;

double dottie_f(double x) {
  tvtest::count_call();
  return std::cos(x) - x;
}

struct zero_result {
  double b, c;
  int info, evaluations;
};

zero_result find_zero() {
  zero_result r{0, 1, -1, 0};
  calls = 0;
  _dfzero(dottie_f, &r.b, &r.c, 0.5, 0, 0, &r.info);
  r.evaluations = calls;
  return r;
}

// Runs the callback form, jumping out on call k; true when the jump happened.
bool zero_interrupted_at(int k) {
  jump_at = k;
  calls = 0;
  static double b, c;
  static int info;
  b = 0;
  c = 1;
  if (setjmp(escape) != 0) {
    jump_at = 0;
    return true;
  }
  _dfzero(dottie_f, &b, &c, 0.5, 0, 0, &info);
  jump_at = 0;
  return false;
}

TEST(CallbackLongjmp, ZeroFinderRestartsCleanAfterAJumpAtEveryCall) {
  jump_at = 0;
  const zero_result clean = find_zero();
  ASSERT_EQ(clean.info, 0);
  ASSERT_GT(clean.evaluations, 3);
  for (int k = 1; k <= clean.evaluations; ++k) {
    ASSERT_TRUE(zero_interrupted_at(k)) << k;
    const zero_result again = find_zero();
    EXPECT_EQ(std::memcmp(&again.b, &clean.b, sizeof(double)), 0) << "jump at call " << k;
    EXPECT_EQ(std::memcmp(&again.c, &clean.c, sizeof(double)), 0) << "jump at call " << k;
    EXPECT_EQ(again.info, clean.info) << "jump at call " << k;
    EXPECT_EQ(again.evaluations, clean.evaluations) << "jump at call " << k;
  }
}

// Wallis's cubic x^3 - 2x - 5 and its real zero, published to more digits than a double holds.
std::vector<double> asked;
double wallis_f(double x) {
  asked.push_back(x);
  tvtest::count_call();
  return x * x * x - 2 * x - 5;
}
constexpr double wallis_zero = 2.0945514815423265914823865405793;

TEST(CallbackLongjmp, AJumpLeavesTheNewIterateInBAndAnEndOfTheLastIntervalInC) {
  jump_at = 0;
  calls = 0;
  double b0 = 2, c0 = 3;
  int info0 = -1;
  _dfzero(wallis_f, &b0, &c0, 2.5, 1e-12, 0, &info0);
  const int evaluations = calls;
  ASSERT_EQ(info0, 0);
  ASSERT_GT(evaluations, 4);
  for (int k = 1; k <= evaluations; ++k) {
    static double b, c;
    static int info;
    b = 2;
    c = 3;
    info = 77;
    asked.clear();
    jump_at = k;
    calls = 0;
    if (setjmp(escape) == 0) {
      _dfzero(wallis_f, &b, &c, 2.5, 1e-12, 0, &info);
      FAIL() << "no jump at call " << k;
    }
    jump_at = 0;
    EXPECT_EQ(info, 77) << "info as the caller left it, jump at call " << k;
    if (k <= 2) {
      // f at the guess 2.5, then at b: b and c as passed.
      EXPECT_EQ(b, 2.0) << k;
      EXPECT_EQ(c, 3.0) << k;
      continue;
    }
    // b is the point being asked for, strictly between c and an earlier point p that brackets the
    // zero with c.
    EXPECT_EQ(std::memcmp(&b, &asked.back(), sizeof b), 0) << k;
    bool bracketed = false;
    for (std::size_t i = 0; i + 1 < asked.size(); ++i) {
      const double lo = std::fmin(asked[i], c), hi = std::fmax(asked[i], c);
      if (lo < b && b < hi && lo <= wallis_zero && wallis_zero <= hi) bracketed = true;
    }
    EXPECT_TRUE(bracketed) << "jump at call " << k << ": b " << b << ", c " << c;
    if (k == 4) {
      // The fourth value: f(b) and f(c) have the same sign, and [b, c] holds no zero.
      EXPECT_GT(b * b * b - 2 * b - 5, 0) << b;
      EXPECT_GT(c * c * c - 2 * c - 5, 0) << c;
    }
  }
}

}  // namespace
