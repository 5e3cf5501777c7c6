// The stand-in Excel's values: UTF-8 texts to and from UTF-16, and numbers read from and written
// to texts. The expected answers are printed by values_reference.py (Python's UTF-8 decoder with
// 'replace', the C library's strtod and printf in the C locale).
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "excel_internal.h"

namespace {

using tv::excel::from_utf8;
using tv::excel::number_text;
using tv::excel::parse_number;
using tv::excel::to_utf8;

struct decoding_case {
  const char *what;
  std::string bytes;
  std::vector<char16_t> units;
};

// Each maximal subpart of an ill-formed sequence becomes one U+FFFD; the byte after it starts afresh.
const decoding_case decoding_cases[] = {
    {"one byte", "\x41\x7F", {0x0041, 0x007F}},
    {"two bytes", "\xC2\x80\xC3\xA9\xDF\xBF", {0x0080, 0x00E9, 0x07FF}},
    {"three bytes", "\xE0\xA0\x80\xE3\x81\x82\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", {0x0800, 0x3042, 0xD7FF, 0xE000, 0xFFFF}},
    {"four bytes", "\xF0\x90\x80\x80\xF0\x9D\x84\x9E\xF4\x8F\xBF\xBF", {0xD800, 0xDC00, 0xD834, 0xDD1E, 0xDBFF, 0xDFFF}},
    {"overlong two", "\xC0\xAF", {0xFFFD, 0xFFFD}},
    {"overlong two C1", "\xC1\xBF", {0xFFFD, 0xFFFD}},
    {"overlong three", "\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}},
    {"overlong four", "\xF0\x80\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {"encoded high surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
    {"encoded low surrogate", "\xED\xBF\xBF", {0xFFFD, 0xFFFD, 0xFFFD}},
    {"past U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {"lead F5", "\xF5\x80\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {"lead F8, five bytes", "\xF8\x88\x80\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {"FE FF", "\xFE\xFF", {0xFFFD, 0xFFFD}},
    {"stray continuation", "\x61\x80\x62", {0x0061, 0xFFFD, 0x0062}},
    {"two stray", "\x80\xBF", {0xFFFD, 0xFFFD}},
    {"truncated at the end", "\xE3\x81", {0xFFFD}},
    {"truncated four at the end", "\xF0\x9F\x98", {0xFFFD}},
    {"lead alone at the end", "\x78\xC3", {0x0078, 0xFFFD}},
    {"truncated before ASCII", "\xE3\x81\x41", {0xFFFD, 0x0041}},
    {"truncated before a lead", "\xC3\xC3\xA9", {0xFFFD, 0x00E9}},
    {"the standard's example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", {0x0061, 0xFFFD, 0xFFFD, 0xFFFD, 0x0062, 0xFFFD, 0x0063, 0xFFFD, 0xFFFD, 0x0064}},
};

TEST(Utf8, DecodesWellFormedTextAndReplacesEachMaximalIllFormedSubpart) {
  for (const decoding_case &c : decoding_cases) {
    const std::u16string got = from_utf8(c.bytes);
    EXPECT_EQ(got, std::u16string(c.units.begin(), c.units.end())) << c.what;
  }
}

struct encoding_case {
  const char *what;
  std::vector<char16_t> units;
  std::string bytes;
};

// A surrogate without its partner becomes U+FFFD (EF BF BD); a pair becomes its character.
const encoding_case encoding_cases[] = {
    {"a pair", {0x0041, 0xD83D, 0xDE00}, "\x41\xF0\x9F\x98\x80"},
    {"lone high", {0xD800}, "\xEF\xBF\xBD"},
    {"lone low", {0xDC00}, "\xEF\xBF\xBD"},
    {"high at the end", {0x0041, 0xD83D}, "\x41\xEF\xBF\xBD"},
    {"high before ASCII", {0xD800, 0x0041}, "\xEF\xBF\xBD\x41"},
    {"pair reversed", {0xDC00, 0xD800}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"two highs then low", {0xD800, 0xD800, 0xDC00}, "\xEF\xBF\xBD\xF0\x90\x80\x80"},
};

TEST(Utf8, EncodesPairsAndReplacesLoneSurrogates) {
  for (const encoding_case &c : encoding_cases)
    EXPECT_EQ(to_utf8(std::u16string(c.units.begin(), c.units.end())), c.bytes) << c.what;
}

// Every scalar value (U+0000 to U+10FFFF without the surrogates), in order, in one text: its UTF-8
// is Python's, compared by length and FNV-1a hash, and it converts back to the same UTF-16.
TEST(Utf8, EveryScalarValueRoundTrips) {
  std::u16string all;
  for (char32_t c = 0; c < 0x110000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    if (c < 0x10000) {
      all += char16_t(c);
    } else {
      all += char16_t(0xD800 + ((c - 0x10000) >> 10));
      all += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  const std::string bytes = to_utf8(all);
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (unsigned char b : bytes) hash = (hash ^ b) * 0x100000001B3u;
  EXPECT_EQ(bytes.size(), 4382592u);
  EXPECT_EQ(hash, 0x957CC0987E6013E5u);
  EXPECT_TRUE(from_utf8(bytes) == all);
}

struct number_case {
  const char *text;
  bool is_number;
  double value;
};

// strtod's answers in the C locale, where the whole text (less blanks around it) is a decimal
// number and the answer is finite: "+1" is a number, "1e-400" is 0 and "1e400" is no number.
const number_case number_cases[] = {
    {"1", true, 0x1.0000000000000p+0},
    {"+1", true, 0x1.0000000000000p+0},
    {"-1", true, -0x1.0000000000000p+0},
    {"+-1", false, 0},
    {"-+1", false, 0},
    {"--1", false, 0},
    {"1e-400", true, 0x0.0p+0},
    {"-1e-400", true, -0x0.0p+0},
    {"1e400", false, 0},
    {"-1e400", false, 0},
    {".5", true, 0x1.0000000000000p-1},
    {"1.", true, 0x1.0000000000000p+0},
    {"1e", false, 0},
    {"1e+", false, 0},
    {"e5", false, 0},
    {".", false, 0},
    {"+", false, 0},
    {"", false, 0},
    {"   ", false, 0},
    {"  2.5  ", true, 0x1.4000000000000p+1},
    {" -0 ", true, -0x0.0p+0},
    {"1 2", false, 0},
    {"1,5", false, 0},
    {"1e+5", true, 0x1.86a0000000000p+16},
    {"1E-5", true, 0x1.4f8b588e368f1p-17},
    {"2.4703282292062327e-324", true, 0x0.0p+0},
    {"2.4703282292062328e-324", true, 0x0.0000000000001p-1022},
    {"4.9406564584124654e-324", true, 0x0.0000000000001p-1022},
    {"2.2250738585072014e-308", true, 0x1.0000000000000p-1022},
    {"1.7976931348623157e308", true, 0x1.fffffffffffffp+1023},
    {"1.7976931348623159e308", false, 0},
    {"0e99999999999999999999", true, 0x0.0p+0},
    {"1e-99999999999999999999", true, 0x0.0p+0},
    {"0.000001e-320", true, 0x0.0p+0},
    {"0.1", true, 0x1.999999999999ap-4},
    {"123456789012345678901234567890", true, 0x1.8ee90ff6c373ep+96},
    {"1..2", false, 0},
    {"1e5.5", false, 0},
    {"0x10", false, 0},
    {"inf", false, 0},
    {"nan", false, 0},
    {"1d5", false, 0},
};

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expect_numbers_read_as_in_the_c_locale() {
  for (const number_case &c : number_cases) {
    const std::string t = c.text;
    double got = 12345;
    EXPECT_EQ(parse_number(std::u16string(t.begin(), t.end()), got), c.is_number) << '"' << t << '"';
    if (c.is_number) {
      EXPECT_TRUE(same_bits(got, c.value)) << '"' << t << "\" read as " << got;
    }
  }
}

TEST(Numbers, ReadFromTextAsStrtodReadsThemInTheCLocale) {
  expect_numbers_read_as_in_the_c_locale();
  double x = 0;
  EXPECT_FALSE(parse_number(u"1\u00B75", x));  // a unit beyond ASCII
  EXPECT_FALSE(parse_number(u"\uFF11", x));     // a full-width digit
}

struct text_case {
  double value;
  const char *text;
};

// printf's "%.15g" in the C locale.
const text_case text_cases[] = {
    {0x0.0p+0, "0"},
    {-0x0.0p+0, "-0"},
    {0x1.0000000000000p+0, "1"},
    {-0x1.8000000000000p+0, "-1.5"},
    {0x1.999999999999ap-4, "0.1"},
    {0x1.5555555555555p-2, "0.333333333333333"},
    {0x1.c6bf526340000p+49, "1e+15"},
    {0x1.1c37937e08000p+53, "1e+16"},
    {0x1.b69b4ba630f35p+56, "1.23456789012346e+17"},
    {0x1.4f8b588e368f1p-17, "1e-05"},
    {0x1.a36e2eb1c432dp-14, "0.0001"},
    {0x1.5af1d78b58c40p+66, "1e+20"},
    {0x0.0000000000001p-1022, "4.94065645841247e-324"},
    {0x1.fffffffffffffp+1023, "1.79769313486232e+308"},
    {HUGE_VAL, "inf"},
    {-HUGE_VAL, "-inf"},
};

void expect_numbers_shown_as_in_the_c_locale() {
  for (const text_case &c : text_cases) EXPECT_EQ(number_text(c.value), c.text);
}

TEST(Numbers, WrittenWithFifteenDigitsAsPrintfWritesThemInTheCLocale) {
  expect_numbers_shown_as_in_the_c_locale();
}

// Under a locale whose decimal point is a comma (where strtod reads "1,5" and printf writes it),
// numbers are read and written exactly as in the C locale. scripts/setup generates de_DE.UTF-8.
TEST(Numbers, ACommaLocaleChangesNeither) {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
    GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (scripts/setup generates it), so a "
                    "comma locale cannot be tried here";
  char *end = nullptr;
  const char comma[] = "1,5";
  const double strtod_answer = std::strtod(comma, &end);
  const bool comma_is_the_point = end == comma + 3 && strtod_answer == 1.5;
  expect_numbers_read_as_in_the_c_locale();
  expect_numbers_shown_as_in_the_c_locale();
  std::setlocale(LC_ALL, "C");
  EXPECT_TRUE(comma_is_the_point) << "de_DE.UTF-8 did not make the comma the decimal point";
}

}  // namespace
