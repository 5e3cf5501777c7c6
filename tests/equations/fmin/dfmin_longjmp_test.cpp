// A callback may leave the minimiser's callback form with longjmp (the solver add-in does so when a
// worksheet value is unusable). For every k of a search, a callback that jumps out on its k-th call
// is followed by the same search without interruption, which must give bit for bit the abscissa
// and the evaluation count of a search that was never interrupted. The sanitizer build runs this
// too, so anything left behind by the abandoned call shows there.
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

double cos_f(double x) {
  tvtest::count_call();
  return std::cos(x);
}

struct min_result {
  double x;
  int evaluations;
};

min_result find_minimum() {
  calls = 0;
  const double x = _dfmin(2, 4, cos_f, 1e-10);
  return {x, calls};
}

bool minimum_interrupted_at(int k) {
  jump_at = k;
  calls = 0;
  if (setjmp(escape) != 0) {
    jump_at = 0;
    return true;
  }
  _dfmin(2, 4, cos_f, 1e-10);
  jump_at = 0;
  return false;
}

TEST(CallbackLongjmp, MinimiserRestartsCleanAfterAJumpAtEveryCall) {
  jump_at = 0;
  const min_result clean = find_minimum();
  ASSERT_GT(clean.evaluations, 3);
  for (int k = 1; k <= clean.evaluations; ++k) {
    ASSERT_TRUE(minimum_interrupted_at(k)) << k;
    const min_result again = find_minimum();
    EXPECT_EQ(std::memcmp(&again.x, &clean.x, sizeof(double)), 0) << "jump at call " << k;
    EXPECT_EQ(again.evaluations, clean.evaluations) << "jump at call " << k;
  }
}

}  // namespace
