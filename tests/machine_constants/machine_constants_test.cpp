// Machine constants, IEEE special values and the constant table in every layer: each entry bit for
// bit against mpmath (tools/refgen/machine_constants_ref.inc) or the platform's <cfloat> limits,
// indices outside the tables, errno and err and Info; LAPACK's dlamch, slamch and lsame passed on.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bits.h"
#include "linear_algebra/lapack.h"
#include "machine_constants/machine_constants.h"
#include "machine_constants_ref.inc"
#include "tarvex_vba.h"

namespace {

using tvtest::bits_of;

struct double_row {
  int index;
  std::uint64_t bits;
  const char *what;
};

struct float_row {
  int index;
  std::uint32_t bits;
  const char *what;
};

struct int_row {
  int index;
  int value;
  const char *what;
};

const double_row d1mach_rows[] = {TV_REF_D1MACH};
const float_row r1mach_rows[] = {TV_REF_R1MACH};
const double_row dconst_rows[] = {TV_REF_DCONST};

// SLATEC's integer constants for IEEE arithmetic and 32-bit integers; the exponent limits are the
// platform's <cfloat> ones, the largest exponents one less than FLT_MAX_EXP and DBL_MAX_EXP.
const int_row i1mach_rows[] = {
    {1, 5, "standard input unit"},
    {2, 6, "standard output unit"},
    {3, 0, "punch unit"},
    {4, 0, "error-message unit"},
    {5, 32, "bits per integer"},
    {6, 4, "characters per integer"},
    {7, 2, "integer base"},
    {8, 31, "integer digits"},
    {9, INT_MAX, "largest integer"},
    {10, FLT_RADIX, "floating-point base"},
    {11, FLT_MANT_DIG, "single-precision digits"},
    {12, FLT_MIN_EXP, "single-precision smallest exponent (-125)"},
    {13, FLT_MAX_EXP - 1, "single-precision largest exponent (127, not 128)"},
    {14, DBL_MANT_DIG, "double-precision digits"},
    {15, DBL_MIN_EXP, "double-precision smallest exponent (-1021)"},
    {16, DBL_MAX_EXP - 1, "double-precision largest exponent (1023, not 1024)"},
};

const double_row d1num_rows[] = {
    {1, 0x7FF0000000000000ULL, "+Infinity"},
    {2, 0xFFF0000000000000ULL, "-Infinity"},
    {3, 0x7FF8000000000000ULL, "quiet NaN"},
    {4, 0xFFF8000000000000ULL, "quiet NaN with the sign bit set"},
};

// Indices just outside each table and far outside it; each gives 0 and touches nothing.
std::vector<int> outside(int size) { return {0, -1, size + 1, INT_MIN, INT_MAX}; }

TEST(MachineConstants, ReferenceTablesHaveEveryIndex) {
  ASSERT_EQ(std::size(d1mach_rows), 5u);
  ASSERT_EQ(std::size(r1mach_rows), 5u);
  ASSERT_EQ(std::size(dconst_rows), 34u);
  for (std::size_t k = 0; k < std::size(dconst_rows); ++k) ASSERT_EQ(dconst_rows[k].index, int(k + 1));
}

// d1mach index 3 is 2^-53 and 4 is 2^-52, the values <cfloat> names.
TEST(MachineConstants, D1machAgreesWithCfloat) {
  EXPECT_EQ(tv::d1mach(std::data({1})), DBL_MIN);
  EXPECT_EQ(tv::d1mach(std::data({2})), DBL_MAX);
  EXPECT_EQ(tv::d1mach(std::data({3})), DBL_EPSILON / 2);
  EXPECT_EQ(tv::d1mach(std::data({4})), DBL_EPSILON);
  EXPECT_EQ(tv::r1mach(std::data({1})), FLT_MIN);
  EXPECT_EQ(tv::r1mach(std::data({2})), FLT_MAX);
  EXPECT_EQ(tv::r1mach(std::data({3})), FLT_EPSILON / 2);
  EXPECT_EQ(tv::r1mach(std::data({4})), FLT_EPSILON);
}

// The double tables with the layers each has: d1mach has no special-function form and a VBA form
// without Info; d1num and dconst have all three.
struct double_table {
  const char *name;
  const double_row *rows;
  std::size_t n;
  double (*internal)(const int *);
  double (*c)(int);
  double(TV_STDCALL *vba)(const int32_t *);
  double (*x)(int, int *);
  double(TV_STDCALL *vba_info)(const int32_t *, int32_t *);
};

const double_table double_tables[] = {
    {"d1mach", d1mach_rows, std::size(d1mach_rows), tv::d1mach, _d1mach, TvD1mach, nullptr,
     nullptr},
    {"d1num", d1num_rows, std::size(d1num_rows), tv::d1num_value, _d1num, nullptr, x_d1num,
     TvD1num},
    {"dconst", dconst_rows, std::size(dconst_rows), tv::dconst, _dconst, nullptr, x_dconst,
     TvDconst},
};

TEST(MachineConstants, EveryLayerGivesEveryDoubleEntryBitForBit) {
  for (const double_table &t : double_tables) {
    for (std::size_t k = 0; k < t.n; ++k) {
      const double_row &r = t.rows[k];
      SCOPED_TRACE(testing::Message() << t.name << " " << r.index << ": " << r.what);
      const int32_t vba_index = r.index;
      EXPECT_EQ(bits_of(t.internal(&r.index)), r.bits);
      errno = 0;
      EXPECT_EQ(bits_of(t.c(r.index)), r.bits);
      EXPECT_EQ(errno, 0);
      if (t.vba != nullptr) {
        EXPECT_EQ(bits_of(t.vba(&vba_index)), r.bits);
      }
      if (t.x != nullptr) {
        int err = 12345;
        errno = ERANGE;  // cleared by the special-function layer
        EXPECT_EQ(bits_of(t.x(r.index, &err)), r.bits);
        EXPECT_EQ(err, 0);
      }
      if (t.vba_info != nullptr) {
        int32_t info = 12345;
        EXPECT_EQ(bits_of(t.vba_info(&vba_index, &info)), r.bits);
        EXPECT_EQ(info, 0);
      }
    }
  }
}

TEST(MachineConstants, EveryLayerGivesEveryR1machEntryBitForBit) {
  for (const float_row &r : r1mach_rows) {
    SCOPED_TRACE(testing::Message() << "r1mach " << r.index << ": " << r.what);
    const int32_t vba_index = r.index;
    EXPECT_EQ(bits_of(tv::r1mach(&r.index)), r.bits);
    EXPECT_EQ(bits_of(_r1mach(r.index)), r.bits);
    EXPECT_EQ(bits_of(TvR1mach(&vba_index)), r.bits);
  }
}

TEST(MachineConstants, EveryLayerGivesEveryI1machEntry) {
  for (const int_row &r : i1mach_rows) {
    SCOPED_TRACE(testing::Message() << "i1mach " << r.index << ": " << r.what);
    const int32_t vba_index = r.index;
    EXPECT_EQ(tv::i1mach(&r.index), r.value);
    EXPECT_EQ(_i1mach(r.index), r.value);
    EXPECT_EQ(TvI1mach(&vba_index), r.value);
  }
}

// d1mach, r1mach, i1mach: 0 outside the table, errno untouched, no report.
TEST(MachineConstants, MachineTablesGiveZeroOutsideWithoutErrno) {
  for (int i : outside(16)) {
    SCOPED_TRACE(testing::Message() << "index " << i);
    const int32_t vba_index = i;
    errno = 0;
    EXPECT_EQ(tv::i1mach(&i), 0);
    EXPECT_EQ(_i1mach(i), 0);
    EXPECT_EQ(TvI1mach(&vba_index), 0);
    EXPECT_EQ(errno, 0);
  }
  for (int i : outside(5)) {
    SCOPED_TRACE(testing::Message() << "index " << i);
    const int32_t vba_index = i;
    errno = 0;
    EXPECT_EQ(bits_of(tv::d1mach(&i)), 0u);
    EXPECT_EQ(bits_of(_d1mach(i)), 0u);
    EXPECT_EQ(bits_of(TvD1mach(&vba_index)), 0u);
    EXPECT_EQ(bits_of(tv::r1mach(&i)), 0u);
    EXPECT_EQ(bits_of(_r1mach(i)), 0u);
    EXPECT_EQ(bits_of(TvR1mach(&vba_index)), 0u);
    EXPECT_EQ(errno, 0);
  }
}

// _d1num and _dconst: +0.0 and EDOM outside the table; x_ hands back 33; Tv gives Info -1.
TEST(MachineConstants, SpecialValuesAndConstantsOutsideTheTable) {
  struct form {
    const char *name;
    int size;
    double (*internal)(const int *);
    double (*c)(int);
    double (*x)(int, int *);
    double(TV_STDCALL *vba)(const int32_t *, int32_t *);
  };
  const form forms[] = {
      {"d1num", 4, tv::d1num_value, _d1num, x_d1num, TvD1num},
      {"dconst", 34, tv::dconst, _dconst, x_dconst, TvDconst},
  };
  for (const form &f : forms) {
    for (int i : outside(f.size)) {
      SCOPED_TRACE(testing::Message() << f.name << " index " << i);
      errno = 0;
      EXPECT_EQ(bits_of(f.internal(&i)), 0u);
      EXPECT_EQ(errno, 0) << "the internal routine sets no errno";
      EXPECT_EQ(bits_of(f.c(i)), 0u);
      EXPECT_EQ(errno, EDOM);
      int err = 12345;
      errno = 0;
      EXPECT_EQ(bits_of(f.x(i, &err)), 0u);
      EXPECT_EQ(err, 33);
      const int32_t n = i;
      int32_t info = 12345;
      EXPECT_EQ(bits_of(f.vba(&n, &info)), 0u);
      EXPECT_EQ(info, -1);
    }
  }
}

// The NaN's sign and payload survive the return through every layer.
TEST(MachineConstants, SignedNanKeepsItsBits) {
  int err = 0;
  int32_t n = 4, info = 0;
  EXPECT_EQ(bits_of(_d1num(4)), 0xFFF8000000000000ULL);
  EXPECT_EQ(bits_of(x_d1num(4, &err)), 0xFFF8000000000000ULL);
  EXPECT_EQ(bits_of(TvD1num(&n, &info)), 0xFFF8000000000000ULL);
  EXPECT_TRUE(std::signbit(_d1num(4)));
  EXPECT_FALSE(std::signbit(_d1num(3)));
}

// dlamch and slamch: LAPACK's own conventions, in which 'L' is the largest exponent 1024 (128)
// while i1mach gives 1023 (127), and 'E' is half the machine epsilon because IEEE arithmetic rounds.
struct lamch_row {
  char letter;
  double d;
  float s;
  const char *what;
};

const lamch_row lamch_rows[] = {
    {'E', DBL_EPSILON / 2, FLT_EPSILON / 2, "relative machine precision"},
    {'S', DBL_MIN, FLT_MIN, "safe minimum"},
    {'B', 2, 2, "base"},
    {'P', DBL_EPSILON, FLT_EPSILON, "precision: eps times base"},
    {'N', DBL_MANT_DIG, FLT_MANT_DIG, "digits in the mantissa"},
    {'R', 1, 1, "rounding"},
    {'M', DBL_MIN_EXP, FLT_MIN_EXP, "smallest exponent"},
    {'U', DBL_MIN, FLT_MIN, "underflow threshold"},
    {'L', DBL_MAX_EXP, FLT_MAX_EXP, "largest exponent (1024, not i1mach's 1023)"},
    {'O', DBL_MAX, FLT_MAX, "overflow threshold"},
};

TEST(MachineConstants, DlamchAndSlamchInEveryLayerAndCase) {
  for (const lamch_row &r : lamch_rows) {
    for (char c : {r.letter, static_cast<char>(r.letter - 'A' + 'a')}) {
      SCOPED_TRACE(testing::Message() << "'" << c << "': " << r.what);
      const char text[] = {c, 'x', '\0'};  // only the first character counts
      EXPECT_EQ(_dlamch(c), r.d);
      EXPECT_EQ(TvDlamch(text), r.d);
      EXPECT_EQ(_slamch(c), r.s);
      EXPECT_EQ(TvSlamch(text), r.s);
    }
  }
}

// Another letter, and a null VBA string (the character 0), give whatever LAPACK gives.
TEST(MachineConstants, OtherLettersAreLapacksBusiness) {
  for (char c : {'X', 'z', '\0'}) {
    SCOPED_TRACE(testing::Message() << "character " << int(c));
    EXPECT_EQ(bits_of(_dlamch(c)), bits_of(dlamch_(&c, 1)));
    EXPECT_EQ(bits_of(_slamch(c)), bits_of(slamch_(&c, 1)));
  }
  const char zero = '\0';
  EXPECT_EQ(bits_of(TvDlamch(nullptr)), bits_of(dlamch_(&zero, 1)));
  EXPECT_EQ(bits_of(TvSlamch(nullptr)), bits_of(slamch_(&zero, 1)));
}

struct lsame_row {
  const char *a;
  const char *b;
  int same;
  const char *what;
};

const lsame_row lsame_rows[] = {
    {"a", "A", 1, "lower and upper case of one letter"},
    {"N", "n", 1, "upper and lower case of one letter"},
    {"U", "U", 1, "the same capital"},
    {"z", "z", 1, "the same small letter"},
    {"a", "B", 0, "two letters"},
    {"[", "{", 0, "not letters, though 32 apart like a case pair"},
    {"@", "`", 0, "not letters, though 32 apart like a case pair"},
    {"1", "1", 1, "the same digit"},
    {"Upper", "u", 1, "only the first character counts"},
    {"", "", 1, "two empty strings: character 0 twice"},
    {nullptr, nullptr, 1, "two null strings: character 0 twice"},
    {nullptr, "", 1, "a null and an empty string"},
    {nullptr, "A", 0, "a null string and a letter"},
};

TEST(MachineConstants, LsameIsOneOrZeroInEveryLayer) {
  for (const lsame_row &r : lsame_rows) {
    SCOPED_TRACE(r.what);
    const char a = r.a != nullptr ? r.a[0] : '\0';
    const char b = r.b != nullptr ? r.b[0] : '\0';
    EXPECT_EQ(_lsame(a, b), r.same);
    EXPECT_EQ(TvLsame(r.a, r.b), r.same);
  }
}

}  // namespace
