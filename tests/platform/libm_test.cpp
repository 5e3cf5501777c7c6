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

#include "bits.h"
#include "libm_calls.h"

namespace {

using tvtest::bits_of;
using tvtest::double_of;
struct function_spec {
  const char *name;
  const char *kind;
  std::uint64_t lo, hi;
  int emin, emax;
};

const function_spec functions[] = {
#define TV_LIBM_FUNCTIONS
#include "libm_reference.inc"
#undef TV_LIBM_FUNCTIONS
};
constexpr int function_count = sizeof functions / sizeof functions[0];

const std::uint64_t specials[] = {
#define TV_LIBM_SPECIALS
#include "libm_reference.inc"
#undef TV_LIBM_SPECIALS
};

struct reference_row {
  int function;
  std::uint64_t args[4];
  std::uint64_t results[4];
  int err;
  int differs_without_fma;
  std::uint64_t results_without_fma[4];
  int err_without_fma;
};

const reference_row rows[] = {
#define TV_LIBM_ROWS
#include "libm_reference.inc"
#undef TV_LIBM_ROWS
};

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
constexpr int digest_sample = 20000;

// A long double as two words: its 64-bit significand, its sign and exponent.
long double as_long_double(std::uint64_t significand, std::uint64_t sign_exponent) {
  unsigned char raw[sizeof(long double)] = {};
  std::memcpy(raw, &significand, 8);
  const std::uint16_t se = static_cast<std::uint16_t>(sign_exponent);
  std::memcpy(raw + 8, &se, 2);
  long double x;
  std::memcpy(&x, raw, sizeof x);
  return x;
}

void long_double_words(long double x, std::uint64_t *words) {
  unsigned char raw[sizeof(long double)];
  std::memcpy(raw, &x, sizeof x);
  std::uint16_t se;
  std::memcpy(&words[0], raw, 8);
  std::memcpy(&se, raw + 8, 2);
  words[1] = se;
}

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

// The argument generator of tools/refgen/libm_reference.py: xorshift64 from a seed per function
// and stream (0 for the table's rows, 1 for the digests).
class generator {
 public:
  generator(int function, std::uint64_t stream)
      : s_(0x9E3779B97F4A7C15ull ^
           (static_cast<std::uint64_t>(function + 1) * 0xBF58476D1CE4E5B9ull + stream)) {
    if (s_ == 0) s_ = 1;
  }

  std::uint64_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }

  // One in eight a special value; three in eight a random exponent of the function's range (a
  // subnormal number below -1022); the rest uniform over the function's interval.
  double real(const function_spec &f) {
    const double lo = double_of(f.lo), hi = double_of(f.hi);
    const std::uint64_t r = next();
    const std::uint64_t k = r % 8;
    if (k == 0) return double_of(specials[next() % (sizeof specials / sizeof specials[0])]);
    if (k < 4) {
      const std::uint64_t exponents = static_cast<std::uint64_t>(f.emax - f.emin + 1);
      const std::int64_t e = f.emin + static_cast<std::int64_t>(next() % exponents);
      const std::uint64_t m = next() >> 12;
      const std::uint64_t sign = lo < 0 ? next() & 1 : 0;
      std::uint64_t w;
      if (e < -1022)
        w = (sign << 63) | ((m | (1ull << 52)) >> (-1022 - e));
      else
        w = (sign << 63) | (static_cast<std::uint64_t>(e + 1023) << 52) | m;
      const double x = double_of(w);
      if (lo <= x && x <= hi) return x;
    }
    const double u = static_cast<double>(next() >> 11) * 0x1p-53;
    return lo + (hi - lo) * u;
  }

  // A long double: a double with 11 random bits below its 53, when it is finite and not zero.
  void long_double(const function_spec &f, std::uint64_t *words) {
    const double d = real(f);
    const std::uint64_t extra = next();
    long_double_words(static_cast<long double>(d), words);
    const std::uint64_t exponent = words[1] & 0x7fff;
    if (exponent != 0 && exponent != 0x7fff && d != 0) words[0] |= extra & 0x7ff;
  }

  std::vector<std::uint64_t> draw(const function_spec &f) {
    const std::string kind = f.kind;
    std::vector<std::uint64_t> a;
    if (kind == "d1" || kind == "id" || kind == "sc" || kind == "f1") {
      a.push_back(bits_of(real(f)));
    } else if (kind == "d2" || kind == "c1" || kind == "cd") {
      a.push_back(bits_of(real(f)));
      a.push_back(bits_of(real(f)));
    } else if (kind == "di") {
      a.push_back(bits_of(real(f)));
      a.push_back(static_cast<std::uint64_t>(static_cast<std::int64_t>(next() % 4400) - 2200));
    } else if (kind == "c2") {
      for (int i = 0; i < 4; i++) a.push_back(bits_of(real(f)));
    } else if (kind == "l1" || kind == "lsc") {
      a.resize(2);
      long_double(f, a.data());
    } else if (kind == "l2") {
      a.resize(4);
      long_double(f, a.data());
      long_double(f, a.data() + 2);
    } else {
      ADD_FAILURE() << "unknown kind " << kind;
    }
    return a;
  }

 private:
  std::uint64_t s_;
};

struct unary {
  const char *name;
  double (*f)(double);
};
const unary unary_functions[] = {
    {"sin", ::sin},     {"cos", ::cos},       {"tan", ::tan},     {"asin", ::asin},
    {"acos", ::acos},   {"atan", ::atan},     {"exp", ::exp},     {"exp2", ::exp2},
    {"expm1", ::expm1}, {"log", ::log},       {"log2", ::log2},   {"log10", ::log10},
    {"log1p", ::log1p}, {"sinh", ::sinh},     {"cosh", ::cosh},   {"tanh", ::tanh},
    {"asinh", ::asinh}, {"acosh", ::acosh},   {"atanh", ::atanh}, {"cbrt", ::cbrt},
    {"erf", ::erf},     {"erfc", ::erfc},     {"tgamma", ::tgamma}, {"lgamma", ::lgamma},
    {"sqrt", ::sqrt},   {"floor", ::floor},   {"round", ::round},
};
struct binary {
  const char *name;
  double (*f)(double, double);
};
const binary binary_functions[] = {{"atan2", ::atan2}, {"pow", ::pow},   {"hypot", ::hypot},
                                   {"fmod", ::fmod},   {"fmax", ::fmax}, {"fmin", ::fmin}};
struct long_unary {
  const char *name;
  long double (*f)(long double);
};
const long_unary long_unary_functions[] = {{"sinl", ::sinl}, {"cosl", ::cosl}, {"tanl", ::tanl},
                                           {"expl", ::expl}, {"logl", ::logl}, {"log1pl", ::log1pl},
                                           {"floorl", ::floorl}};

// Calls a function of the table with raw argument words; the result words and errno come back.
struct outcome {
  std::vector<std::uint64_t> words;
  int err;
};

outcome call(const function_spec &f, const std::uint64_t *a) {
  const std::string kind = f.kind, name = f.name;
  outcome o{{}, 0};
  errno = 0;
  if (kind == "d1") {
    for (const unary &u : unary_functions)
      if (name == u.name) o.words = {bits_of(u.f(double_of(a[0])))};
  } else if (kind == "d2") {
    for (const binary &b : binary_functions)
      if (name == b.name) o.words = {bits_of(b.f(double_of(a[0]), double_of(a[1])))};
  } else if (kind == "di") {
    o.words = {bits_of(::ldexp(double_of(a[0]), static_cast<int>(static_cast<std::int64_t>(a[1]))))};
  } else if (kind == "id") {
    o.words = {static_cast<std::uint32_t>(::ilogb(double_of(a[0])))};
  } else if (kind == "sc") {
    double s, c;
    ::sincos(double_of(a[0]), &s, &c);
    o.words = {bits_of(s), bits_of(c)};
  } else if (kind == "c1" || kind == "c2" || kind == "cd") {
    const double z[2] = {double_of(a[0]), double_of(a[1])};
    double r[2] = {0, 0};
    if (kind == "c1") {
      if (tvm_complex(f.name, z, r)) o.words = {bits_of(r[0]), bits_of(r[1])};
    } else if (kind == "c2") {
      const double w[2] = {double_of(a[2]), double_of(a[3])};
      tvm_cpow(z, w, r);
      o.words = {bits_of(r[0]), bits_of(r[1])};
    } else if (tvm_complex_real(f.name, z, r)) {
      o.words = {bits_of(r[0])};
    }
  } else if (kind == "l1") {
    for (const long_unary &u : long_unary_functions)
      if (name == u.name) {
        o.words.resize(2);
        long_double_words(u.f(as_long_double(a[0], a[1])), o.words.data());
      }
  } else if (kind == "l2") {
    o.words.resize(2);
    const long double r = ::powl(as_long_double(a[0], a[1]), as_long_double(a[2], a[3]));
    long_double_words(r, o.words.data());
  } else if (kind == "lsc") {
    long double s, c;
    ::sincosl(as_long_double(a[0], a[1]), &s, &c);
    o.words.resize(4);
    long_double_words(s, o.words.data());
    long_double_words(c, o.words.data() + 2);
  } else if (kind == "f1") {
    const float r = ::logf(static_cast<float>(double_of(a[0])));
    std::uint32_t w;
    std::memcpy(&w, &r, sizeof w);
    o.words = {w};
  }
  o.err = errno;
  if (o.words.empty()) ADD_FAILURE() << "no call for " << name << " of kind " << kind;
  return o;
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

std::size_t argument_count(const std::string &kind) {
  if (kind == "d1" || kind == "id" || kind == "sc" || kind == "f1") return 1;
  if (kind == "c2" || kind == "l2") return 4;
  return 2;
}

std::size_t result_count(const std::string &kind) {
  if (kind == "sc" || kind == "c1" || kind == "c2" || kind == "l1" || kind == "l2") return 2;
  if (kind == "lsc") return 4;
  return 1;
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
    const function_spec &f = functions[r.function];
    const std::size_t n = result_count(f.kind);
    const bool alternative = !fma && r.differs_without_fma;
    const std::uint64_t *want = alternative ? r.results_without_fma : r.results;
    const int want_err = fma ? r.err : r.err_without_fma;
    const outcome o = call(f, r.args);
    const bool same = o.words.size() == n && std::equal(o.words.begin(), o.words.end(), want) &&
                      o.err == want_err;
    if (!same && ++failures <= 20) {
      std::string got, expected;
      char buf[40];
      for (std::size_t i = 0; i < n; i++) {
        std::snprintf(buf, sizeof buf, " 0x%016llx", static_cast<unsigned long long>(want[i]));
        expected += buf;
        std::snprintf(buf, sizeof buf, " 0x%016llx",
                      static_cast<unsigned long long>(i < o.words.size() ? o.words[i] : 0));
        got += buf;
      }
      ADD_FAILURE() << describe(f, r.args, argument_count(f.kind)) << (fma ? " with" : " without")
                    << " FMA: expected" << expected << " errno " << want_err << ", got" << got
                    << " errno " << o.err;
    }
  }
  EXPECT_EQ(failures, 0);
}

std::uint64_t fnv(std::uint64_t h, std::uint64_t word) {
  for (int i = 0; i < 8; i++) {
    h ^= (word >> (8 * i)) & 0xff;
    h *= 0x100000001b3ull;
  }
  return h;
}

TEST(Libm, DigestsOfALargerRandomSample) {
  const bool fma = fma_forms_in_use();
  for (const reference_digest &d : digests) {
    const function_spec &f = functions[d.function];
    generator g(d.function, 1);
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (int i = 0; i < digest_sample; i++) {
      const std::vector<std::uint64_t> a = g.draw(f);
      const outcome o = call(f, a.data());
      for (std::uint64_t w : o.words) h = fnv(h, w);
      h = fnv(h, static_cast<std::uint64_t>(o.err));
    }
    EXPECT_EQ(h, fma ? d.with_fma : d.without_fma)
        << f.name << ": " << digest_sample << " random arguments" << (fma ? " with" : " without")
        << " FMA do not give glibc's results";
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
      EXPECT_TRUE(std::equal(a.begin(), a.end(), own[i]->args)) << "row " << i;
    }
  }
}

}  // namespace
