// A Fortran run time whose LOGICAL true is -1: _lsame and TvLsame still answer 1 or 0. This program
// supplies its own lsame_, which the library's call binds to in place of LAPACK's.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>

#include "tarvex_vba.h"

static int lsame_calls = 0;

extern "C" int lsame_(const char *ca, const char *cb, std::size_t, std::size_t) {
  ++lsame_calls;
  return std::toupper(static_cast<unsigned char>(*ca)) ==
                 std::toupper(static_cast<unsigned char>(*cb))
             ? -1
             : 0;
}

namespace {

TEST(LsameTrueMinusOne, AnswersOneOrZero) {
  EXPECT_EQ(_lsame('q', 'Q'), 1);
  EXPECT_EQ(_lsame('q', 'R'), 0);
  EXPECT_EQ(TvLsame("Q", "q"), 1);
  EXPECT_EQ(TvLsame("Q", "r"), 0);
  EXPECT_EQ(lsame_calls, 4) << "the library's calls reached this lsame_";
}

}  // namespace
