// A callback may leave the zero finder's callback form with longjmp (the solver add-in does so when
// a worksheet value is unusable). For every k of a solve, a callback that jumps out on its k-th
// call is followed by the same solve without interruption, which must give bit for bit the zero,
// the bracket, the code and the evaluation count of a solve that was never interrupted. The
// sanitizer build runs this too, so anything left behind by the abandoned call shows there.
#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>
#include <cstring>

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

}  // namespace
