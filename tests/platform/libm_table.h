// The table of tools/refgen/libm_reference.inc (its functions, special arguments and rows), the
// calls of its functions with raw argument words, and the argument generator of
// tools/refgen/libm_reference.py with the digest it makes over a random sample: what
// libm_test.cpp checks the C math library with, and what libm_host_results.cpp computes the
// processor's own results of the x87 functions with in a Windows cross-build. No GoogleTest here:
// the host program has none.
#ifndef TARVEX_TESTS_LIBM_TABLE_H
#define TARVEX_TESTS_LIBM_TABLE_H

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bits.h"
#include "libm_calls.h"

namespace tvlibm {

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
constexpr int row_count = sizeof rows / sizeof rows[0];

constexpr int digest_sample = 20000;  // the script's DIGEST_SAMPLE

// The functions whose glibc code on x86-64 takes its result from the x87 unit's transcendental
// instructions: expl (e_expl.S, f2xm1), logl (e_logl.S, fyl2x and fyl2xp1), log1pl (s_log1pl.S,
// the same two) and powl (e_powl.S, which multiplies out integer exponents below 4 in magnitude
// and leaves the rest to powl_helper.c: fyl2xp1, f2xm1, and expl and logl themselves). How those
// instructions round their last bit is the processor's own (vendors and generations differ), so
// glibc's bits for these four are those of the processor it runs on. None of the four has a form
// for FMA: glibc picks no code for them by the processor.
inline bool uses_x87_transcendentals(const function_spec &f) {
  for (const char *name : {"expl", "logl", "log1pl", "powl"})
    if (std::strcmp(f.name, name) == 0) return true;
  return false;
}

// A long double as two words: its 64-bit significand, its sign and exponent.
inline long double as_long_double(std::uint64_t significand, std::uint64_t sign_exponent) {
  unsigned char raw[sizeof(long double)] = {};
  std::memcpy(raw, &significand, 8);
  const std::uint16_t se = static_cast<std::uint16_t>(sign_exponent);
  std::memcpy(raw + 8, &se, 2);
  long double x;
  std::memcpy(&x, raw, sizeof x);
  return x;
}

inline void long_double_words(long double x, std::uint64_t *words) {
  unsigned char raw[sizeof(long double)];
  std::memcpy(raw, &x, sizeof x);
  std::uint16_t se;
  std::memcpy(&words[0], raw, 8);
  std::memcpy(&se, raw + 8, 2);
  words[1] = se;
}

inline std::size_t argument_count(const std::string &kind) {
  if (kind == "d1" || kind == "id" || kind == "sc" || kind == "f1") return 1;
  if (kind == "c2" || kind == "l2") return 4;
  return 2;
}

inline std::size_t result_count(const std::string &kind) {
  if (kind == "sc" || kind == "c1" || kind == "c2" || kind == "l1" || kind == "l2") return 2;
  if (kind == "lsc") return 4;
  return 1;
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

  // One argument tuple as raw words; none for a kind it does not know.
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

// Calls a function of the table with raw argument words; the result words and errno come back (no
// words for a function it does not know).
struct outcome {
  std::vector<std::uint64_t> words;
  int err;
};

inline outcome call(const function_spec &f, const std::uint64_t *a) {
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
    const int n = static_cast<int>(static_cast<std::int64_t>(a[1]));
    o.words = {bits_of(::ldexp(double_of(a[0]), n))};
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
  return o;
}

inline std::uint64_t fnv(std::uint64_t h, std::uint64_t word) {
  for (int i = 0; i < 8; i++) {
    h ^= (word >> (8 * i)) & 0xff;
    h *= 0x100000001b3ull;
  }
  return h;
}

// The digest of a function's results and errno over digest_sample arguments of stream 1.
inline std::uint64_t sample_digest(int function) {
  const function_spec &f = functions[function];
  generator g(function, 1);
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (int i = 0; i < digest_sample; i++) {
    const std::vector<std::uint64_t> a = g.draw(f);
    const outcome o = call(f, a.data());
    for (std::uint64_t w : o.words) h = fnv(h, w);
    h = fnv(h, static_cast<std::uint64_t>(o.err));
  }
  return h;
}

}  // namespace tvlibm

#endif
