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
//
// expl, logl, log1pl and powl are the exception (libm_table.h): glibc takes them from the x87
// unit's transcendental instructions, whose last bit is the processor's, so the table's bits for
// them hold only on processors that round as the table's maker did. Everywhere their rows must
// agree with the table to a double's precision, with its errno. A Windows cross-build also
// computes their rows and digests with the build machine's glibc (libm_host_results.cpp) and the
// Windows library must give those bits exactly, on the same processor. On Linux that would be
// glibc against itself, so their digests are left out there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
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

#ifdef TV_LIBM_HOST_RESULTS
// The x87 functions' results as the build machine's glibc gives them (libm_host_results.cpp).
struct host_row {
  int row;  // of the table
  std::uint64_t results[4];
  int err;
};

const host_row host_rows[] = {
#define TV_LIBM_HOST_ROWS
#include "libm_host_results.inc"
#undef TV_LIBM_HOST_ROWS
};

struct host_digest {
  int function;
  std::uint64_t digest;
};

const host_digest host_digests[] = {
#define TV_LIBM_HOST_DIGESTS
#include "libm_host_results.inc"
#undef TV_LIBM_HOST_DIGESTS
};
#endif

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

// Every row but those of the x87 functions (below).
TEST(Libm, EveryRowOfTheTableBitForBit) {
  const bool fma = fma_forms_in_use();
  int failures = 0;
  for (const reference_row &r : rows) {
    if (uses_x87_transcendentals(functions[r.function])) continue;
    const std::uint64_t *want = !fma && r.differs_without_fma ? r.results_without_fma : r.results;
    const int want_err = fma ? r.err : r.err_without_fma;
    const outcome o = call(functions[r.function], r.args);
    if (!same_outcome(o, r, want, want_err) && ++failures <= 20)
      report_row(r, fma ? " with FMA" : " without FMA", want, want_err, o);
  }
  EXPECT_EQ(failures, 0);
}

// Whether two long doubles, as words, differ by at most 2^11 units in the last place of the
// smaller's 64-bit significand, that is one unit of a double's 53 bits, with the same sign, or are
// the same NaN or infinity. This is what every processor gives the x87 functions alike: each of
// their transcendental instructions is within one unit of the 64 bits (Intel's manual), so two
// processors part in the last bit or two, and a double computation, which is what the library
// uses these functions for, needs no more than the 53 bits. (It is a loose check: expl run at a
// double's precision passes it; the Windows builds' exact check below does not.)
bool within_a_double_unit(const std::uint64_t *a, const std::uint64_t *b) {
  const long double x = as_long_double(a[0], a[1]), y = as_long_double(b[0], b[1]);
  if (a[0] == b[0] && a[1] == b[1]) return true;
  if (!std::isfinite(x) || !std::isfinite(y) || std::signbit(x) != std::signbit(y)) return false;
  const int exponent = static_cast<int>(std::min(a[1] & 0x7fff, b[1] & 0x7fff));
  // A subnormal number's unit is that of the smallest exponent.
  const long double unit = std::ldexp(1.0L, std::max(exponent, 1) - 16383 - 63);
  // Exact: the two are within a factor two of each other wherever the bound can hold.
  return std::fabs(x - y) <= 0x1p11L * unit;
}

TEST(Libm, TheX87FunctionsRowsWithinADoubleUnitOfTheTable) {
  int checked = 0, failures = 0;
  for (const reference_row &r : rows) {
    const function_spec &f = functions[r.function];
    if (!uses_x87_transcendentals(f)) continue;
    checked++;
    // No forms for FMA: the table's maker found the same both ways.
    EXPECT_FALSE(r.differs_without_fma) << describe(f, r.args, argument_count(f.kind));
    const outcome o = call(f, r.args);
    const bool close = o.words.size() == result_count(f.kind) &&
                       within_a_double_unit(o.words.data(), r.results) && o.err == r.err;
    if (!close && ++failures <= 20)
      report_row(r, " (within a double's last bit)", r.results, r.err, o);
  }
  EXPECT_GT(checked, 0);
  EXPECT_EQ(failures, 0);
}

#ifdef TV_LIBM_HOST_RESULTS
TEST(Libm, TheX87FunctionsRowsAsTheBuildMachinesGlibc) {
  int x87_rows = 0;
  for (const reference_row &r : rows) x87_rows += uses_x87_transcendentals(functions[r.function]);
  ASSERT_EQ(static_cast<int>(sizeof host_rows / sizeof host_rows[0]), x87_rows);
  int failures = 0;
  for (const host_row &h : host_rows) {
    const reference_row &r = rows[h.row];
    ASSERT_TRUE(uses_x87_transcendentals(functions[r.function])) << "row " << h.row;
    const outcome o = call(functions[r.function], r.args);
    if (!same_outcome(o, r, h.results, h.err) && ++failures <= 20)
      report_row(r, " as this processor's glibc", h.results, h.err, o);
  }
  EXPECT_EQ(failures, 0);
}
#endif

TEST(Libm, DigestsOfALargerRandomSample) {
  const bool fma = fma_forms_in_use();
  for (const reference_digest &d : digests) {
    const function_spec &f = functions[d.function];
    std::uint64_t want = fma ? d.with_fma : d.without_fma;
    const char *whose = fma ? "glibc's results with FMA" : "glibc's results without FMA";
    if (uses_x87_transcendentals(f)) {
      EXPECT_EQ(d.with_fma, d.without_fma) << f.name << " has forms for FMA";
#ifdef TV_LIBM_HOST_RESULTS
      const host_digest *h =
          std::find_if(std::begin(host_digests), std::end(host_digests),
                       [&](const host_digest &g) { return g.function == d.function; });
      ASSERT_NE(h, std::end(host_digests)) << f.name;
      want = h->digest;
      whose = "the results of glibc on this processor";
#else
      continue;
#endif
    }
    EXPECT_EQ(sample_digest(d.function), want)
        << f.name << ": " << digest_sample << " random arguments do not give " << whose;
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
