// A stream that was never seeded, in a process of its own: the first draw seeds with 5489.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "tarvex.h"

namespace {

TEST(Mt19937Unseeded, FirstDrawSeedsWith5489) {
  EXPECT_EQ(_genrand_int32(), 3499211612u);
  std::mt19937 oracle;  // default-constructed: seed 5489
  oracle();
  for (int k = 2; k <= 1000; ++k) ASSERT_EQ(_genrand_int32(), oracle()) << "word " << k;
}

}  // namespace
