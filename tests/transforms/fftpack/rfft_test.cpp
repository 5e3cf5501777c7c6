// The real FFT through its C entry points: coefficients against numpy, FFTW and a direct
// transform, the scalar kernels' results bit for bit, closed forms, the published constants, round
// trips, strides, the save array's layout and factor order, every argument code with its report,
// and refused save arrays.
#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "capture.h"
#include "rfft_support.h"
#include "tarvex.h"

#include "rfft_digests.inc"
#include "rfft_reference.inc"

namespace {

using tvtest::eps;

const double sentinel = -777.25;

// A transform set up for length n and stride inc: the sequence sits in r at positions
// 0, inc, ..., the gaps hold a sentinel.
struct fft_case {
  int n, inc;
  std::vector<double> r, wsave, work;
  fft_case(int n_, int inc_ = 1)
      : n(n_), inc(inc_), r(static_cast<size_t>(inc_) * (n_ - 1) + 1, sentinel),
        wsave(tvtest::caller_lensav(n_)), work(n_) {
    int info = 99;
    _rfft1i(n, wsave.data(), lensav(), &info);
    EXPECT_EQ(info, 0) << n;
  }
  int lensav() const { return static_cast<int>(wsave.size()); }
  int lenr() const { return static_cast<int>(r.size()); }
  void put(const std::vector<double> &x) {
    for (int j = 0; j < n; ++j) r[static_cast<size_t>(j) * inc] = x[j];
  }
  std::vector<double> get() const {
    std::vector<double> x(n);
    for (int j = 0; j < n; ++j) x[j] = r[static_cast<size_t>(j) * inc];
    return x;
  }
  int forward() {
    int info = 99;
    _rfft1f(n, inc, r.data(), lenr(), wsave.data(), lensav(), work.data(), n, &info);
    return info;
  }
  int backward() {
    int info = 99;
    _rfft1b(n, inc, r.data(), lenr(), wsave.data(), lensav(), work.data(), n, &info);
    return info;
  }
  int gaps_changed() const {
    int changed = 0;
    for (size_t p = 0; p < r.size(); ++p)
      if (p % inc != 0 && r[p] != sentinel) ++changed;
    return changed;
  }
};

double max_abs_diff(const std::vector<double> &a, const std::vector<double> &b) {
  double d = 0;
  for (size_t i = 0; i < a.size(); ++i) d = std::max(d, std::fabs(a[i] - b[i]));
  return d;
}

// Forward error bound: the coefficients are sums of n terms scaled by 2/n; a general pass of
// prime p adds rotations made by recurrence, good to about p·eps.
double forward_tolerance(int n) {
  return 16 * eps * (std::log2(n + 1.0) + tvtest::largest_prime_factor(n));
}

// Round-trip error bound: the synthesis adds up to n/p terms per output with rotation errors of
// about p·eps each.
double round_trip_tolerance(int n) {
  const double p = tvtest::largest_prime_factor(n);
  return 16 * eps * (std::log2(n + 1.0) + p * p);
}

TEST(Rfft, ForwardMatchesNumpyOnEveryRadixPath) {
  for (const auto &ref : rfft_ref_cases) {
    for (int inc : {1, 3}) {
      fft_case f(ref.n, inc);
      f.put(tvtest::ref_sequence(ref.n));
      ASSERT_EQ(f.forward(), 0) << ref.n;
      const std::vector<double> expected(ref.c, ref.c + ref.n);
      EXPECT_LE(max_abs_diff(f.get(), expected), forward_tolerance(ref.n))
          << "n " << ref.n << " inc " << inc;
      EXPECT_EQ(f.gaps_changed(), 0) << "n " << ref.n << " inc " << inc;
    }
  }
}

// The kernels handle two columns or two groups at once on vector lanes where they can, each lane
// rounded as a double would be: every result is that of the scalar kernels (tools/refgen), on the
// contiguous path (stride 1) and the strided one alike.
TEST(Rfft, ResultsAreTheScalarKernelsBitForBit) {
  for (const auto &ref : rfft_scalar_digests) {
    for (bool full : {false, true}) {
      const std::vector<double> x = full ? tvtest::full_sequence(ref.n) : tvtest::ref_sequence(ref.n);
      const char *input = full ? ", full mantissas" : "";
      for (int inc : {1, 3}) {
        fft_case f(ref.n, inc);
        f.put(x);
        ASSERT_EQ(f.forward(), 0) << ref.n;
        EXPECT_EQ(tvtest::digest(f.get()), full ? ref.forward_full : ref.forward)
            << "forward, n " << ref.n << " inc " << inc << input;
        f.put(x);
        ASSERT_EQ(f.backward(), 0) << ref.n;
        EXPECT_EQ(tvtest::digest(f.get()), full ? ref.backward_full : ref.backward)
            << "backward, n " << ref.n << " inc " << inc << input;
      }
    }
  }
}

// Against FFTW's r2c and c2r transforms, every value within log2 n units in the last place of the
// largest value, for lengths whose passes are all of radix 2 to 5 or have small primes.
TEST(Rfft, AgreesWithFftwWithinLog2nUlps) {
  for (int n : {2, 3, 4, 5, 6, 8, 12, 16, 30, 60, 64, 100, 120, 128, 243, 256, 625, 1000, 1024,
                3000, 3696, 4096, 5005, 7700, 8192, 48000, 65536}) {
    const std::vector<double> x = tvtest::ref_sequence(n);
    std::vector<double> in(x);
    fftw_complex *z = fftw_alloc_complex(n / 2 + 1);
    fftw_plan r2c = fftw_plan_dft_r2c_1d(n, in.data(), z, FFTW_ESTIMATE);
    fftw_execute(r2c);
    fftw_destroy_plan(r2c);
    // FFTW's sums into our layout: the mean, 2/n times (Re, -Im) by rising frequency, the
    // alternating term; c2r takes the coefficients back as Y_k = (c_2k - i·c_2k+1)/2.
    std::vector<double> c(n);
    c[0] = z[0][0] / n;
    for (int k = 1; k <= (n - 1) / 2; ++k) {
      c[2 * k - 1] = 2 * z[k][0] / n;
      c[2 * k] = -2 * z[k][1] / n;
    }
    if (n % 2 == 0) c[n - 1] = z[n / 2][0] / n;
    z[0][0] = c[0];
    z[0][1] = 0;
    for (int k = 1; k <= (n - 1) / 2; ++k) {
      z[k][0] = c[2 * k - 1] / 2;
      z[k][1] = -c[2 * k] / 2;
    }
    if (n % 2 == 0) z[n / 2][0] = c[n - 1], z[n / 2][1] = 0;
    std::vector<double> y(n);
    fftw_plan c2r = fftw_plan_dft_c2r_1d(n, z, y.data(), FFTW_ESTIMATE);
    fftw_execute(c2r);
    fftw_destroy_plan(c2r);
    fftw_free(z);

    auto within = [n](const std::vector<double> &ours, const std::vector<double> &theirs) {
      double largest = 0;
      for (double v : theirs) largest = std::max(largest, std::fabs(v));
      const double ulp = std::nextafter(largest, HUGE_VAL) - largest;
      return max_abs_diff(ours, theirs) <= std::log2(n) * ulp;
    };
    fft_case f(n);
    f.put(x);
    ASSERT_EQ(f.forward(), 0) << n;
    EXPECT_TRUE(within(f.get(), c)) << "forward, n " << n;
    f.put(c);
    ASSERT_EQ(f.backward(), 0) << n;
    EXPECT_TRUE(within(f.get(), y)) << "backward, n " << n;
  }
}

TEST(Rfft, ForwardMatchesDirectTransform) {
  std::vector<int> lengths;
  for (int n = 1; n <= 130; ++n) lengths.push_back(n);
  // 4·4·3·7·11 (the radix-7 pass has L1 = 48 > its 5 column pairs, the radix-11 pass L1 = 336),
  // 2·3·5·7·11, 7·11·13, 2^12, 11·11·11, 2^3·3^3·5 and a prime of four digits.
  for (int n : {3696, 2310, 1001, 4096, 1331, 1080, 1009}) lengths.push_back(n);
  unsigned state = 12345;
  for (int n : lengths) {
    std::vector<double> x(n);
    for (double &v : x) {
      state = state * 1103515245u + 12345u;
      v = static_cast<double>(state >> 8) / 16777216.0 - 0.5;
    }
    fft_case f(n, n % 3 + 1);
    f.put(x);
    ASSERT_EQ(f.forward(), 0) << n;
    EXPECT_LE(max_abs_diff(f.get(), tvtest::direct_coefficients(x)), forward_tolerance(n))
        << "n " << n;
    EXPECT_EQ(f.gaps_changed(), 0) << n;
  }
}

// x_j (j = 0..n-1) against the coefficients c (0-based here: c[0] the mean, c[2k-1] and c[2k]
// the cosine and sine of frequency k, c[n-1] the alternating term for even n).
TEST(Rfft, ClosedForms) {
  const double pi = 3.14159265358979323846;
  struct closed_form {
    const char *what;
    std::function<double(int j, int n)> x;
    std::function<double(int i, int n)> c;
  } forms[] = {
      {"a constant is its own mean", [](int, int) { return 2.5; },
       [](int i, int) { return i == 0 ? 2.5 : 0.0; }},
      {"3·cos(2π·2j/n) gives 3 at the cosine of frequency 2",
       [&](int j, int n) { return 3 * std::cos(2 * pi * 2 * j / n); },
       [](int i, int) { return i == 3 ? 3.0 : 0.0; }},
      {"-1.5·sin(2π·3j/n) gives -1.5 at the sine of frequency 3 (plus sign convention)",
       [&](int j, int n) { return -1.5 * std::sin(2 * pi * 3 * j / n); },
       [](int i, int) { return i == 6 ? -1.5 : 0.0; }},
      {"an impulse at j = 0: 1/n, every cosine 2/n, every sine 0, the last term 1/n",
       [](int j, int) { return j == 0 ? 1.0 : 0.0; },
       [](int i, int n) {
         if (i == 0 || (n % 2 == 0 && i == n - 1)) return 1.0 / n;
         return i % 2 == 1 ? 2.0 / n : 0.0;
       }},
      {"an impulse at j = 1: cosines 2/n·cos(2πk/n), sines 2/n·sin(2πk/n)",
       [](int j, int) { return j == 1 ? 1.0 : 0.0; },
       [&](int i, int n) {
         if (i == 0) return 1.0 / n;
         if (n % 2 == 0 && i == n - 1) return -1.0 / n;
         const int k = (i + 1) / 2;
         const double a = 2 * pi * k / n;
         return i % 2 == 1 ? 2.0 / n * std::cos(a) : 2.0 / n * std::sin(a);
       }},
  };
  // 16 = 4·4, 27 = 3·3·3, 25 = 5·5, 49 = 7·7, 60 = 4·3·5, 77 = 7·11, 98 = 2·7·7.
  for (int n : {16, 27, 25, 49, 60, 77, 98}) {
    for (const closed_form &form : forms) {
      std::vector<double> x(n), c(n);
      for (int j = 0; j < n; ++j) x[j] = form.x(j, n);
      for (int i = 0; i < n; ++i) c[i] = form.c(i, n);
      fft_case f(n);
      f.put(x);
      ASSERT_EQ(f.forward(), 0);
      EXPECT_LE(max_abs_diff(f.get(), c), 8 * forward_tolerance(n)) << form.what << ", n " << n;
      ASSERT_EQ(f.backward(), 0);
      EXPECT_LE(max_abs_diff(f.get(), x), 8 * round_trip_tolerance(n))
          << form.what << " (back), n " << n;
    }
  }
  // An alternating sequence of even length is the last term alone.
  for (int n : {2, 4, 6, 8, 12, 30, 96}) {
    std::vector<double> x(n), c(n, 0.0);
    for (int j = 0; j < n; ++j) x[j] = j % 2 ? -0.75 : 0.75;
    c[n - 1] = 0.75;
    fft_case f(n);
    f.put(x);
    ASSERT_EQ(f.forward(), 0);
    EXPECT_LE(max_abs_diff(f.get(), c), 4 * eps) << "alternating, n " << n;
  }
}

TEST(Rfft, OneAndTwoPoints) {
  // n = 1: the identity, with every check still applied.
  double r[1] = {4.5}, wsave[5] = {sentinel, sentinel, sentinel, sentinel, sentinel}, work[1];
  int info = 99;
  _rfft1i(1, wsave, 5, &info);
  EXPECT_EQ(info, 0);
  for (double w : wsave) EXPECT_EQ(w, sentinel) << "nothing is written for n = 1";
  _rfft1f(1, 1, r, 1, wsave, 5, work, 1, &info);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(r[0], 4.5);
  _rfft1b(1, 1, r, 1, wsave, 5, work, 1, &info);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(r[0], 4.5);

  // n = 2: (a, b) -> ((a+b)/2, (a-b)/2) and back, exactly.
  struct row { double a, b; } rows[] = {{3, 1}, {-2.5, 7.25}, {1e300, -1e300}};
  for (const row &t : rows) {
    fft_case f(2, 2);
    f.put({t.a, t.b});
    ASSERT_EQ(f.forward(), 0);
    EXPECT_EQ(f.get(), (std::vector<double>{(t.a + t.b) / 2, (t.a - t.b) / 2})) << t.a;
    ASSERT_EQ(f.backward(), 0);
    EXPECT_EQ(f.get(), (std::vector<double>{t.a, t.b})) << t.a;
    EXPECT_EQ(f.gaps_changed(), 0);
  }
}

// The radix-3 and radix-5 butterflies use cos(2π/3) = -0.4999999999999998 and the radix-5
// constants as the published routines form them from 8·atan(1); a single impulse shows them.
TEST(Rfft, PublishedConstantsShowInSmallTransforms) {
  const double taur = -0.4999999999999998, taui = 0.8660254037844387;
  const double tr11 = 0.30901699437494745, ti11 = 0.9510565162951535;
  const double tr12 = -0.8090169943749473, ti12 = 0.5877852522924732;
  struct row {
    const char *what;
    int n;
    bool forward;
    std::vector<double> in, out;
  } rows[] = {
      {"n = 3 forward of (0, 1, 0)", 3, true, {0, 1, 0},
       {1.0 / 3, (2.0 / 3) * taur, -(2.0 / 3) * -taui}},
      {"n = 3 backward of (0, 1, 0)", 3, false, {0, 1, 0},
       {1.0, -0.9999999999999996 * 0.5, -0.9999999999999996 * 0.5}},
      {"n = 3 backward of (0, 0, 1)", 3, false, {0, 0, 1},
       {0.0, -(1.7320508075688774 * -0.5), 1.7320508075688774 * -0.5}},
      {"n = 5 forward of (0, 1, 0, 0, 0)", 5, true, {0, 1, 0, 0, 0},
       {1.0 / 5, (2.0 / 5) * tr11, -(2.0 / 5) * -ti11, (2.0 / 5) * tr12, -(2.0 / 5) * -ti12}},
  };
  for (const row &t : rows) {
    fft_case f(t.n);
    f.put(t.in);
    ASSERT_EQ(t.forward ? f.forward() : f.backward(), 0) << t.what;
    EXPECT_EQ(f.get(), t.out) << t.what;
  }
}

TEST(Rfft, BackwardInvertsForwardAndForwardInvertsBackward) {
  std::vector<int> lengths;
  for (int n = 1; n <= 300; ++n) lengths.push_back(n);
  for (int n : {3696, 4096, 5000, 1009, 2 * 1009, 49 * 11 * 3}) lengths.push_back(n);
  for (int n : lengths) {
    const std::vector<double> x = tvtest::ref_sequence(n);
    fft_case f(n, n % 2 + 1);
    f.put(x);
    ASSERT_EQ(f.forward(), 0);
    ASSERT_EQ(f.backward(), 0);
    EXPECT_LE(max_abs_diff(f.get(), x), round_trip_tolerance(n)) << "backward(forward), n " << n;
    ASSERT_EQ(f.backward(), 0);
    ASSERT_EQ(f.forward(), 0);
    EXPECT_LE(max_abs_diff(f.get(), x), round_trip_tolerance(n)) << "forward(backward), n " << n;
    EXPECT_EQ(f.gaps_changed(), 0) << n;
  }
}

// One save array serves any number of transforms, forward and backward, in any order.
TEST(Rfft, SaveArrayIsOnlyRead) {
  fft_case f(60);
  const std::vector<double> saved = f.wsave;
  f.put(tvtest::ref_sequence(60));
  ASSERT_EQ(f.forward(), 0);
  ASSERT_EQ(f.backward(), 0);
  EXPECT_EQ(f.wsave, saved);
}

// The factor record from position n+1 (index n here): n, the count, the factors in pass order.
TEST(Rfft, FactorOrderInTheSaveArray) {
  struct row { int n; std::vector<double> factors; } rows[] = {
      {2, {2}}, {4, {4}}, {6, {2, 3}}, {8, {2, 4}}, {12, {4, 3}}, {16, {4, 4}}, {30, {2, 3, 5}},
      {96, {2, 4, 4, 3}}, {120, {2, 4, 3, 5}}, {1000, {2, 4, 5, 5, 5}}, {98, {2, 7, 7}},
      {97, {97}}, {3696, {4, 4, 3, 7, 11}}, {77, {7, 11}}, {1024, {4, 4, 4, 4, 4}},
      {2048, {2, 4, 4, 4, 4, 4}}, {45, {3, 3, 5}},
  };
  for (const row &t : rows) {
    const int nf = static_cast<int>(t.factors.size());
    std::vector<double> wsave(tvtest::caller_lensav(t.n) + 3, sentinel);
    int info = 99;
    _rfft1i(t.n, wsave.data(), static_cast<int>(wsave.size()), &info);
    ASSERT_EQ(info, 0);
    EXPECT_EQ(wsave[t.n], t.n) << t.n;
    EXPECT_EQ(wsave[t.n + 1], nf) << t.n;
    EXPECT_EQ(std::vector<double>(wsave.begin() + t.n + 2, wsave.begin() + t.n + 2 + nf), t.factors)
        << t.n;
    for (size_t i = t.n + 2 + nf; i < wsave.size(); ++i)
      EXPECT_EQ(wsave[i], sentinel) << "n " << t.n << ": position " << i + 1 << " is not touched";
  }
}

// The twiddle table: per pass and per sequence j, (cos, sin) pairs of i·j·L1·2π/n; the positions
// no pass reads are left alone. Positions are 1-based in the rows.
TEST(Rfft, TwiddleLayout) {
  const double deg = 3.14159265358979323846 / 180;
  struct pair_at { int position; double degrees; };
  struct row {
    int n;
    std::vector<pair_at> pairs;
    std::vector<int> untouched;
  } rows[] = {
      // 12 = (4, 3): the radix-4 pass with IDO = 3 owns 9 positions, one pair per sequence.
      {12, {{1, 30}, {4, 60}, {7, 90}}, {3, 6, 9, 10, 11, 12}},
      // 30 = (2, 3, 5): the radix-2 pass (IDO = 15) has 7 pairs of k·12 degrees; the radix-3
      // pass (L1 = 2, IDO = 5) two pairs per sequence, of 24 and 48, then 48 and 96 degrees.
      {30,
       {{1, 12}, {3, 24}, {5, 36}, {7, 48}, {9, 60}, {11, 72}, {13, 84},
        {16, 24}, {18, 48}, {21, 48}, {23, 96}},
       {15, 20, 25, 26, 27, 28, 29, 30}},
      // 2 and 7: a single pass needs no twiddles.
      {2, {}, {1, 2}},
      {7, {}, {1, 2, 3, 4, 5, 6, 7}},
  };
  for (const row &t : rows) {
    std::vector<double> wsave(tvtest::caller_lensav(t.n), sentinel);
    int info = 99;
    _rfft1i(t.n, wsave.data(), static_cast<int>(wsave.size()), &info);
    ASSERT_EQ(info, 0);
    for (const pair_at &p : t.pairs) {
      const double a = p.degrees * deg;
      EXPECT_NEAR(wsave[p.position - 1], std::cos(a), 2 * eps) << t.n << " " << p.position;
      EXPECT_NEAR(wsave[p.position], std::sin(a), 2 * eps) << t.n << " " << p.position;
    }
    for (int pos : t.untouched) EXPECT_EQ(wsave[pos - 1], sentinel) << t.n << " " << pos;
  }
}

// ---- Argument codes and their reports ---------------------------------------------------------

std::string report_line(const char *name, int info) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "** On entry to %s, parameter number %d had an illegal value\n",
                name, -info);
  return buf;
}

enum class op { init, forward, backward };

// One call with explicit lengths.
struct call {
  const char *what;
  op which;
  int n, inc, lenr, lensav, lenwrk;
  int expected;
};

int make_call(const call &c, std::vector<double> &r, std::vector<double> &wsave,
              std::vector<double> &work) {
  int info = 99;
  switch (c.which) {
    case op::init: _rfft1i(c.n, wsave.data(), c.lensav, &info); break;
    case op::forward:
      _rfft1f(c.n, c.inc, r.data(), c.lenr, wsave.data(), c.lensav, work.data(), c.lenwrk, &info);
      break;
    case op::backward:
      _rfft1b(c.n, c.inc, r.data(), c.lenr, wsave.data(), c.lensav, work.data(), c.lenwrk, &info);
      break;
  }
  return info;
}

const char *name_of(op which) {
  return which == op::init ? "rfft1i" : which == op::forward ? "rfft1f" : "rfft1b";
}

std::vector<call> small_calls() {
  std::vector<call> calls;
  for (op which : {op::forward, op::backward}) {
    calls.insert(calls.end(), {
        {"n 0 and inc 0: n is checked first", which, 0, 0, 10, 20, 10, -1},
        {"n -3", which, -3, 1, 10, 20, 10, -1},
        {"n 5, inc 0", which, 5, 0, 10, 20, 10, -2},
        {"n 5, inc -1", which, 5, -1, 10, 20, 10, -2},
        {"n 5, inc 2, lenr 8 (9 needed)", which, 5, 2, 8, 20, 10, -4},
        {"n 5, inc 2, lenr 9", which, 5, 2, 9, 20, 10, 0},
        {"n 8, lensav 14 (15 needed)", which, 8, 1, 8, 14, 8, -6},
        {"n 8, lensav 15", which, 8, 1, 8, 15, 8, 0},
        {"n 8, lenwrk 7", which, 8, 1, 8, 15, 7, -8},
        {"n 1, lenr 0", which, 1, 1, 0, 5, 1, -4},
        {"n 1, lensav 4 (5 needed)", which, 1, 1, 1, 4, 1, -6},
        {"n 1, lenwrk 0", which, 1, 1, 1, 5, 0, -8},
        {"n 1: all checks pass", which, 1, 7, 1, 5, 1, 0},
        {"n 8192, lensav 8208 (log2 taken as 12 in single precision)", which, 8192, 1, 8192, 8208,
         8192, 0},
        {"n 8192, lensav 8207", which, 8192, 1, 8192, 8207, 8192, -6},
    });
  }
  calls.insert(calls.end(), {
      {"init: n 0", op::init, 0, 0, 0, 20, 0, -1},
      {"init: n 8, lensav 14", op::init, 8, 0, 0, 14, 0, -3},
      {"init: n 8, lensav 15", op::init, 8, 0, 0, 15, 0, 0},
      {"init: n 1, lensav 4", op::init, 1, 0, 0, 4, 0, -3},
      {"init: n 1, lensav 5", op::init, 1, 0, 0, 5, 0, 0},
      {"init: n 2, lensav 6", op::init, 2, 0, 0, 6, 0, -3},
      {"init: n 2, lensav 7", op::init, 2, 0, 0, 7, 0, 0},
      {"init: n 2^20 - 1, lensav 1048597", op::init, 1048575, 0, 0, 1048597, 0, -3},
      {"init: n 2^20 - 1, lensav 1048598", op::init, 1048575, 0, 0, 1048598, 0, 0},
      {"init: n 2^20, lensav 1048599", op::init, 1048576, 0, 0, 1048599, 0, -3},
      {"init: n 2^20, lensav 1048600", op::init, 1048576, 0, 0, 1048600, 0, 0},
  });
  return calls;
}

TEST(Rfft, EveryArgumentCodeIsReportedExactly) {
  tvtest::scoped_language language("en");
  for (const call &c : small_calls()) {
    // Arrays at least as long as the call says, and room for a valid save array.
    const int room = c.n > 0 ? tvtest::caller_lensav(c.n) : 1;
    std::vector<double> r(std::max(c.lenr, 1), 1.0), wsave(std::max(c.lensav, room)),
        work(std::max(c.lenwrk, 1), 3.0);
    if (c.which != op::init && c.n > 1) {
      int info = 99;
      _rfft1i(c.n, wsave.data(), static_cast<int>(wsave.size()), &info);  // a valid save array
      ASSERT_EQ(info, 0) << c.what;
    }
    const std::vector<double> r0 = r, wsave0 = wsave, work0 = work;
    int info = 99;
    const std::string out = tvtest::capture_stderr([&] { info = make_call(c, r, wsave, work); });
    EXPECT_EQ(info, c.expected) << name_of(c.which) << ": " << c.what;
    EXPECT_EQ(out, c.expected ? report_line(name_of(c.which), c.expected) : "")
        << name_of(c.which) << ": " << c.what;
    if (c.expected != 0) {
      EXPECT_EQ(r, r0) << "a refused call leaves r alone: " << c.what;
      EXPECT_EQ(wsave, wsave0) << "a refused call leaves wsave alone: " << c.what;
      EXPECT_EQ(work, work0) << "a refused call leaves work alone: " << c.what;
    }
  }
}

// The save-array length rule near powers of two, against the single-precision evaluation in
// tools/refgen; the transforms' boundary shows without any array: one short of the rule is -6,
// the rule itself passes on to the work-length check (-8).
TEST(Rfft, SaveLengthRuleMatchesSinglePrecisionLog2) {
  for (const auto &t : rfft_ref_lensav) {
    const int below = static_cast<int>(std::min<long long>(t.lensav - 1, INT_MAX));
    int info = 99;
    std::string out = tvtest::capture_stderr([&] {
      _rfft1f(t.n, 1, nullptr, t.n, nullptr, below, nullptr, t.n, &info);
    });
    EXPECT_EQ(info, -6) << t.n;
    if (t.lensav <= INT_MAX) {
      out = tvtest::capture_stderr([&] {
        _rfft1b(t.n, 1, nullptr, t.n, nullptr, static_cast<int>(t.lensav), nullptr, t.n - 1, &info);
      });
      EXPECT_EQ(info, -8) << t.n;
      const int short_save = static_cast<int>(t.lensav) - 1;
      out = tvtest::capture_stderr([&] { _rfft1i(t.n, nullptr, short_save, &info); });
      EXPECT_EQ(info, -3) << t.n;
    }
  }
}

// Lengths formed from n and inc do not wrap around in 32 bits.
TEST(Rfft, LengthsAreComputedWithoutOverflow) {
  struct row {
    const char *what;
    int n, inc, lenr, lensav;
    int expected;
  } rows[] = {
      // inc·(n-1) + 1 = 2^32 + 1, which wraps to 1 in 32 bits.
      {"inc·(n-1) beyond 32 bits", 65537, 65536, 10, INT_MAX, -4},
      {"inc·(n-1) + 1 just beyond INT_MAX", 2, INT_MAX, INT_MAX, 10, -4},
      // n + L(n) + 4 wraps negative in 32 bits.
      {"save length beyond 32 bits", INT_MAX - 10, 1, INT_MAX, INT_MAX, -6},
      {"save length for n = INT_MAX", INT_MAX, 1, INT_MAX, INT_MAX, -6},
  };
  for (const row &t : rows) {
    int info = 99;
    tvtest::capture_stderr([&] {
      _rfft1f(t.n, t.inc, nullptr, t.lenr, nullptr, t.lensav, nullptr, t.n, &info);
    });
    EXPECT_EQ(info, t.expected) << t.what;
    tvtest::capture_stderr([&] {
      _rfft1b(t.n, t.inc, nullptr, t.lenr, nullptr, t.lensav, nullptr, t.n, &info);
    });
    EXPECT_EQ(info, t.expected) << t.what;
  }
  int info = 99;
  tvtest::capture_stderr([&] { _rfft1i(INT_MAX, nullptr, INT_MAX, &info); });
  EXPECT_EQ(info, -3);
}

// A save array that was never filled, or filled for another length, or altered, is refused with
// the save array's code (-5) before anything is read from it beyond the factor record.
TEST(Rfft, UntrustedSaveArraysAreRefused) {
  tvtest::scoped_language language("en");
  const double nan = std::nan("");
  struct row {
    const char *what;
    int n;
    std::function<void(std::vector<double> &)> spoil;  // on a save array filled for n
    int expected;
  } rows[] = {
      {"a valid save array passes", 12, [](std::vector<double> &) {}, 0},
      {"never filled: all zeros", 12,
       [](std::vector<double> &w) { std::fill(w.begin(), w.end(), 0.0); }, -5},
      {"never filled: garbage", 12,
       [](std::vector<double> &w) { std::fill(w.begin(), w.end(), 1e300); }, -5},
      {"never filled: NaN", 12,
       [&](std::vector<double> &w) { std::fill(w.begin(), w.end(), nan); }, -5},
      {"filled for 16, used for 12", 12,
       [](std::vector<double> &w) {
         std::fill(w.begin(), w.end(), 0.0);
         int info;
         _rfft1i(16, w.data(), static_cast<int>(w.size()), &info);
       },
       -5},
      {"filled for 6, used for 12", 12,
       [](std::vector<double> &w) {
         std::fill(w.begin(), w.end(), 0.0);
         int info;
         _rfft1i(6, w.data(), static_cast<int>(w.size()), &info);
       },
       -5},
      {"the length entry altered", 12, [](std::vector<double> &w) { w[12] = 13; }, -5},
      {"count 0", 12, [](std::vector<double> &w) { w[13] = 0; }, -5},
      {"count negative", 12, [](std::vector<double> &w) { w[13] = -2; }, -5},
      {"count not whole", 12, [](std::vector<double> &w) { w[13] = 2.5; }, -5},
      {"count NaN", 12, [&](std::vector<double> &w) { w[13] = nan; }, -5},
      {"count beyond the array", 12, [](std::vector<double> &w) { w[13] = 1e9; }, -5},
      {"count one past the array's end", 12,
       [](std::vector<double> &w) { w[13] = static_cast<double>(w.size() - 14 + 1); }, -5},
      {"a factor 1 (product still 12)", 12,
       [](std::vector<double> &w) { w[13] = 3; w[14] = 4; w[15] = 3; w[16] = 1; }, -5},
      {"a factor 0", 12, [](std::vector<double> &w) { w[14] = 0; }, -5},
      {"a negative factor", 12, [](std::vector<double> &w) { w[14] = -4; w[15] = -3; }, -5},
      {"a factor not whole", 12, [](std::vector<double> &w) { w[14] = 4.5; }, -5},
      {"a NaN factor", 12, [&](std::vector<double> &w) { w[15] = nan; }, -5},
      {"factors whose product is not n", 12, [](std::vector<double> &w) { w[15] = 5; }, -5},
      {"too few factors", 12, [](std::vector<double> &w) { w[13] = 1; }, -5},
      {"a huge factor", 12, [](std::vector<double> &w) { w[14] = 1e18; }, -5},
  };
  for (op which : {op::forward, op::backward}) {
    for (const row &t : rows) {
      // Room for a save array filled for a longer length too.
      std::vector<double> wsave(tvtest::caller_lensav(t.n) + 16), r(t.n), work(t.n, 3.0);
      int info = 99;
      _rfft1i(t.n, wsave.data(), static_cast<int>(wsave.size()), &info);
      ASSERT_EQ(info, 0);
      t.spoil(wsave);
      for (int j = 0; j < t.n; ++j) r[j] = j;
      const std::vector<double> r0 = r, work0 = work;
      const call c{t.what, which, t.n, 1, t.n, static_cast<int>(wsave.size()), t.n, t.expected};
      const std::string out = tvtest::capture_stderr([&] { info = make_call(c, r, wsave, work); });
      EXPECT_EQ(info, t.expected) << name_of(which) << ": " << t.what;
      if (t.expected != 0) {
        EXPECT_EQ(out, report_line(name_of(which), -5)) << t.what;
        EXPECT_EQ(r, r0) << t.what;
        EXPECT_EQ(work, work0) << t.what;
      }
    }
  }
}

// Fills a stretch of the stack below the caller's frame with v, where the next call's frames
// will lie.
__attribute__((noinline)) void dirty_stack(unsigned char v) {
  volatile unsigned char block[16384];
  for (std::size_t i = 0; i < sizeof block; ++i) block[i] = v;
}

// Factor records that RFFT1I never writes but the check accepts (they keep every pass inside the
// arrays) put a radix 3 or 5 pass where its ido is even, so that it leaves part of its output
// unwritten. The values are meaningless, but they must depend on the arguments alone: no pass may
// read scratch memory of the library's own that nothing has written, such as a buffer on the
// stack, whose leftovers would differ from call to call and reach the caller's array.
TEST(Rfft, AnUnusualFactorRecordReadsNothingUnwritten) {
  struct row {
    int n;
    std::vector<double> factors;
  } rows[] = {{12, {2, 3, 2}}, {18, {3, 3, 2}}, {20, {2, 5, 2}}, {80, {4, 5, 4}}, {50, {5, 5, 2}}};
  for (const row &t : rows) {
    std::vector<double> wsave(tvtest::caller_lensav(t.n) + 16);
    int info = 99;
    _rfft1i(t.n, wsave.data(), static_cast<int>(wsave.size()), &info);
    ASSERT_EQ(info, 0);
    wsave[t.n + 1] = static_cast<double>(t.factors.size());
    std::copy(t.factors.begin(), t.factors.end(), wsave.begin() + t.n + 2);
    std::vector<double> results[2];
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<double> r(t.n), work(t.n, 0.5);
      for (int j = 0; j < t.n; ++j) r[j] = std::sin(0.37 * j) + 0.25 * j;
      dirty_stack(pass == 0 ? 0x00 : 0xFF);
      _rfft1f(t.n, 1, r.data(), t.n, wsave.data(), static_cast<int>(wsave.size()), work.data(),
              t.n, &info);
      ASSERT_EQ(info, 0) << "n " << t.n;
      results[pass] = r;
    }
    for (int j = 0; j < t.n; ++j)
      EXPECT_EQ(std::memcmp(&results[0][j], &results[1][j], sizeof(double)), 0)
          << "n " << t.n << ", element " << j << ": " << results[0][j] << " and " << results[1][j];
  }
}

// A sequence that overlaps its save array (the same array passed twice) breaks the documented
// precondition and gives meaningless values; but the transform must still run to its end: the
// factors are read before the passes overwrite them. (Reading them pass by pass, a later pass
// found a factor 0 here and divided by it.)
TEST(Rfft, SequenceOverlappingItsSaveArrayStillEnds) {
  for (int n : {64, 256, 1024, 4096, 96, 98}) {
    for (int inc : {2, 3, 4}) {
      const int len = inc * (n - 1) + 1 + 100;
      std::vector<double> a(len, 0.0), work(n);
      int info = 99;
      _rfft1i(n, a.data(), len, &info);
      ASSERT_EQ(info, 0);
      _rfft1f(n, inc, a.data(), len, a.data(), len, work.data(), n, &info);
      EXPECT_EQ(info, 0) << "forward, n " << n << ", inc " << inc;
      _rfft1i(n, a.data(), len, &info);
      _rfft1b(n, inc, a.data(), len, a.data(), len, work.data(), n, &info);
      EXPECT_EQ(info, 0) << "backward, n " << n << ", inc " << inc;
    }
  }
}

}  // namespace
