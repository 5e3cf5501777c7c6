// The C math library under the core library, pinned to glibc's results on Linux x86-64: the Linux
// builds link glibc itself, the Windows cross-builds the library made from glibc's sources
// (platform/windows/libm), and both must give every value and every errno of
// tools/refgen/libm_reference.inc bit for bit: the cases the Windows builds once got wrong with
// mingw-w64's own functions, each function's special arguments, a random sample, and digests over
// a larger random sample drawn here with the reference script's generator.
//
// On processors with FMA and AVX2 glibc computes some functions with fused multiply-adds, which
// round differently; the table holds the results of both. ctest runs this program as the processor
// chooses and again with those forms masked, as glibc masks them (GLIBC_TUNABLES=
// glibc.cpu.hwcaps=-AVX2,-FMA): the expected column follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "libm_table.h"

namespace {

using namespace tvlibm;

struct reference_digest {
  int function;
  std::uint64_t with_fma;
  std::uint64_t without_fma;
};

const reference_digest digests[] = {
#define TV_LIBM_DIGESTS
#include "libm_reference.inc"
#undef TV_LIBM_DIGESTS
};

// Whether glibc takes its forms for FMA here: the processor has FMA and AVX2 usable, and
// GLIBC_TUNABLES does not mask either (glibc.cpu.hwcaps=-AVX2,-FMA,... among its tunables).
bool fma_forms_in_use() {
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("fma") || !__builtin_cpu_supports("avx2")) return false;
  const char *tunables = std::getenv("GLIBC_TUNABLES");
  if (tunables == nullptr) return true;
  const std::string all = tunables;
  const std::string key = "glibc.cpu.hwcaps=";
  const std::size_t at = all.find(key);
  if (at == std::string::npos) return true;
  const std::string hwcaps = all.substr(at + key.size(), all.find(':', at) - at - key.size());
  std::size_t start = 0;
  while (start <= hwcaps.size()) {
    const std::size_t end = std::min(hwcaps.find(',', start), hwcaps.size());
    const std::string item = hwcaps.substr(start, end - start);
    if (item == "-FMA" || item == "-AVX2") return false;
    start = end + 1;
  }
  return true;
}

std::string describe(const function_spec &f, const std::uint64_t *a, std::size_t n) {
  std::string s = std::string(f.name) + "(";
  char buf[64];
  for (std::size_t i = 0; i < n; i++) {
    std::snprintf(buf, sizeof buf, "%s0x%016llx", i ? ", " : "",
                  static_cast<unsigned long long>(a[i]));
    s += buf;
  }
  return s + ")";
}

// A row whose call gave other results or another errno than expected (`how` says which).
void report_row(const reference_row &r, const std::string &how, const std::uint64_t *want,
                int want_err, const outcome &o) {
  const function_spec &f = functions[r.function];
  std::string got, expected;
  char buf[40];
  for (std::size_t i = 0; i < result_count(f.kind); i++) {
    std::snprintf(buf, sizeof buf, " 0x%016llx", static_cast<unsigned long long>(want[i]));
    expected += buf;
    std::snprintf(buf, sizeof buf, " 0x%016llx",
                  static_cast<unsigned long long>(i < o.words.size() ? o.words[i] : 0));
    got += buf;
  }
  ADD_FAILURE() << describe(f, r.args, argument_count(f.kind)) << how << ": expected" << expected
                << " errno " << want_err << ", got" << got << " errno " << o.err;
}

bool same_outcome(const outcome &o, const reference_row &r, const std::uint64_t *want,
                  int want_err) {
  const std::size_t n = result_count(functions[r.function].kind);
  return o.words.size() == n && std::equal(o.words.begin(), o.words.end(), want) &&
         o.err == want_err;
}

TEST(Libm, EveryFunctionOfTheTableIsCalled) {
  ASSERT_EQ(function_count, static_cast<int>(sizeof digests / sizeof digests[0]));
  const std::uint64_t zeros[4] = {0, 0, 0, 0};
  for (const function_spec &f : functions) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(call(f, zeros).words.size(), result_count(f.kind));
  }
}

// The cases the Windows builds got wrong with mingw-w64's own functions: each is a row of the table
// (its exact bits are checked with the rest), and here by what it shows.
struct named_case {
  const char *what;
  const char *function;
  double x, y;
  double value;  // mpmath's; NaN: a NaN; otherwise within 1e-15 relative, infinities exactly
  int err;
};

const named_case named_cases[] = {
    {"cosh(711) overflows with ERANGE", "cosh", 711, 0, INFINITY, ERANGE},
    {"sinh(-711) overflows with ERANGE", "sinh", -711, 0, -INFINITY, ERANGE},
    {"exp2(1024) overflows with ERANGE", "exp2", 1024, 0, INFINITY, ERANGE},
    {"hypot(1.3e308, 1.3e308) overflows with ERANGE", "hypot", 1.3e308, 1.3e308, INFINITY, ERANGE},
    {"log1p(-1) is the pole, ERANGE", "log1p", -1, 0, -INFINITY, ERANGE},
    {"log2(+0) is the pole, ERANGE", "log2", 0.0, 0, -INFINITY, ERANGE},
    {"log2(-0) is the pole, ERANGE", "log2", -0.0, 0, -INFINITY, ERANGE},
    {"expm1(NaN) is NaN without EDOM", "expm1", NAN, 0, NAN, 0},
    {"cos of the double nearest pi/2 is pi/2 less that double", "cos", 1.5707963267948966, 0,
     6.123233995736766e-17, 0},
    {"sin(5.0000000000257037e21), an argument reduced against many bits of pi", "sin",
     5.0000000000257037e21, 0, -0.0008305422443365987, 0},
};

TEST(Libm, CasesWindowsOnceGotWrong) {
  for (const named_case &c : named_cases) {
    SCOPED_TRACE(c.what);
    const function_spec *f = nullptr;
    for (const function_spec &g : functions)
      if (std::strcmp(g.name, c.function) == 0) f = &g;
    ASSERT_NE(f, nullptr);
    const std::uint64_t a[4] = {bits_of(c.x), bits_of(c.y), 0, 0};
    const outcome o = call(*f, a);
    const double v = double_of(o.words[0]);
    if (std::isnan(c.value))
      EXPECT_TRUE(std::isnan(v)) << v;
    else if (std::isinf(c.value))
      EXPECT_EQ(v, c.value);
    else
      EXPECT_NEAR(v, c.value, 1e-15 * std::fabs(c.value));
    EXPECT_EQ(o.err, c.err);
    bool in_table = false;
    for (const reference_row &r : rows)
      in_table |= r.function == f - functions && r.args[0] == a[0] &&
                  (argument_count(f->kind) == 1 || r.args[1] == a[1]);
    EXPECT_TRUE(in_table);
  }
}

TEST(Libm, EveryRowOfTheTableBitForBit) {
  const bool fma = fma_forms_in_use();
  int failures = 0;
  for (const reference_row &r : rows) {
    const std::uint64_t *want = !fma && r.differs_without_fma ? r.results_without_fma : r.results;
    const int want_err = fma ? r.err : r.err_without_fma;
    const outcome o = call(functions[r.function], r.args);
    if (!same_outcome(o, r, want, want_err) && ++failures <= 20)
      report_row(r, fma ? " with FMA" : " without FMA", want, want_err, o);
  }
  EXPECT_EQ(failures, 0);
}

TEST(Libm, DigestsOfALargerRandomSample) {
  const bool fma = fma_forms_in_use();
  for (const reference_digest &d : digests) {
    EXPECT_EQ(sample_digest(d.function), fma ? d.with_fma : d.without_fma)
        << functions[d.function].name << ": " << digest_sample << " random arguments"
        << (fma ? " with" : " without") << " FMA do not give glibc's results";
  }
}

// The table's random rows come from the same generator, stream 0: a check of the generator itself,
// which the digests rely on.
TEST(Libm, TheGeneratorDrawsTheTablesArguments) {
  for (int fn = 0; fn < function_count; fn++) {
    SCOPED_TRACE(functions[fn].name);
    std::vector<const reference_row *> own;
    for (const reference_row &r : rows)
      if (r.function == fn) own.push_back(&r);
    generator g(fn, 0);
    constexpr std::size_t sample = 24;  // the script's ROW_SAMPLE, after each function's specials
    ASSERT_GE(own.size(), sample);
    for (std::size_t i = own.size() - sample; i < own.size(); i++) {
      const std::vector<std::uint64_t> a = g.draw(functions[fn]);
      ASSERT_EQ(a.size(), argument_count(functions[fn].kind));
      EXPECT_TRUE(std::equal(a.begin(), a.end(), own[i]->args)) << "row " << i;
    }
  }
}

}  // namespace
