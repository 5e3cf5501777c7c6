// The MT19937 stream through its C and VBA entry points: the words against std::mt19937 (which the
// C++ standard defines as the same generator with the same seeding), the published 10000th word,
// the 53-bit doubles against numpy's legacy generator (tools/refgen/mt19937_res53_ref.inc).
// The stream never seeded is tested in a process of its own (mt19937_unseeded_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "bits.h"
#include "mt19937_res53_ref.inc"
#include "tarvex_vba.h"

namespace {

using tvtest::bits_of;

struct seed_row {
  std::uint32_t seed;
  const char *what;
};

const seed_row seed_rows[] = {
    {5489u, "the default seed"},
    {0u, "zero"},
    {1u, "one"},
    {4357u, "the older reference seed"},
    {19650218u, "the seed of the array initialisation"},
    {0x80000000u, "only the top bit"},
    {0xFFFFFFFFu, "all bits"},
};

// 2000 words cover the first state and three refills of it.
TEST(Mt19937, WordsEqualTheStandardGenerator) {
  for (const seed_row &r : seed_rows) {
    SCOPED_TRACE(testing::Message() << "seed " << r.seed << " (" << r.what << ")");
    std::mt19937 oracle(r.seed);
    _init_genrand(r.seed);
    for (int k = 1; k <= 2000; ++k) {
      const std::uint32_t expected = oracle();
      const std::uint32_t got = _genrand_int32();
      if (got != expected) {
        ADD_FAILURE() << "word " << k << ": " << got << " != " << expected;
        break;
      }
    }
  }
}

// Published values: the first word for 5489 (3499211612) and the C++ standard's 10000th word of a
// default-constructed mt19937 (4123659995).
TEST(Mt19937, PublishedWordsForTheDefaultSeed) {
  _init_genrand(5489u);
  EXPECT_EQ(_genrand_int32(), 3499211612u);
  _init_genrand(5489u);
  std::uint32_t w = 0;
  for (int k = 1; k <= 10000; ++k) w = _genrand_int32();
  EXPECT_EQ(w, 4123659995u);
}

TEST(Mt19937, SeedingAgainRestartsTheStream) {
  _init_genrand(7u);
  for (int k = 0; k < 1000; ++k) _genrand_int32();
  _init_genrand(5489u);
  EXPECT_EQ(_genrand_int32(), 3499211612u);
  std::mt19937 oracle(5489u);
  oracle();
  EXPECT_EQ(_genrand_int32(), oracle()) << "the stream goes on from the new seed";
}

TEST(Mt19937, Int31IsTheWordShiftedRight) {
  _init_genrand(5489u);
  EXPECT_EQ(_genrand_int31(), 1749605806);  // 3499211612 >> 1
  std::mt19937 oracle(5489u);
  oracle();
  for (int k = 2; k <= 700; ++k) ASSERT_EQ(_genrand_int31(), static_cast<int>(oracle() >> 1)) << k;
}

struct res53_row {
  std::uint32_t seed;
  int draw;
  std::uint64_t bits;
};

const res53_row res53_rows[] = {TV_REF_RES53};

// Each row: the draw-th double after seeding, through the C and through the VBA form.
TEST(Mt19937, Res53EqualsNumpysLegacyGenerator) {
  for (const res53_row &r : res53_rows) {
    SCOPED_TRACE(testing::Message() << "seed " << r.seed << ", draw " << r.draw);
    for (int layer = 0; layer < 2; ++layer) {
      _init_genrand(r.seed);
      double x = 0;
      for (int k = 1; k <= r.draw; ++k) x = layer == 0 ? _genrand_res53() : TvGenrandRes53();
      EXPECT_EQ(bits_of(x), r.bits) << (layer == 0 ? "C" : "VBA");
      EXPECT_GE(x, 0.0);
      EXPECT_LT(x, 1.0);
    }
  }
}

// A double takes two words: after n doubles the stream stands 2n words further on.
TEST(Mt19937, Res53ConsumesTwoWords) {
  _init_genrand(99u);
  for (int k = 0; k < 5; ++k) _genrand_res53();
  std::mt19937 oracle(99u);
  oracle.discard(10);
  EXPECT_EQ(_genrand_int32(), oracle());
}

// The VBA forms: a Long seed counts as its 32 bits, words of 2^31 and more come back negative, and
// both layers draw from one stream.
TEST(Mt19937, VbaFormsShareTheOneStream) {
  const int32_t minus_one = -1;
  TvInitGenrand(&minus_one);
  std::mt19937 oracle(0xFFFFFFFFu);
  for (int k = 1; k <= 30; ++k) {
    SCOPED_TRACE(testing::Message() << "word " << k);
    const std::uint32_t expected = oracle();
    switch (k % 3) {
      case 0:
        EXPECT_EQ(TvGenrandInt32(), static_cast<int32_t>(expected));
        break;
      case 1:
        EXPECT_EQ(_genrand_int32(), expected);
        break;
      default:
        EXPECT_EQ(TvGenrandInt31(), static_cast<int32_t>(expected >> 1));
    }
  }
  const int32_t seed = 5489;
  TvInitGenrand(&seed);
  EXPECT_EQ(TvGenrandInt32(), -795755684);  // 3499211612 - 2^32
  std::mt19937 oracle5489(5489u);
  oracle5489();
  EXPECT_EQ(_genrand_int32(), oracle5489()) << "the C form goes on where the VBA form stopped";
}

}  // namespace
