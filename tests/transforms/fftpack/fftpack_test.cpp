// The real FFT's internals: each radix kernel against what a pass must compute, with strides on
// both buffers; where the general kernels leave their data; the drivers' error hooks.
#include "transforms/fftpack/fftpack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "recording_hooks.h"
#include "rfft_digests.inc"
#include "rfft_support.h"

namespace {

using tvtest::eps;

const double sentinel = -777.25;

// The unnormalised half-complex transform of z (length m) as the passes hand it on: H(1) = Σ z_t,
// H(2k) = Σ z_t·cos(2πtk/m), H(2k+1) = -Σ z_t·sin(2πtk/m), H(m) = Σ (-1)^t·z_t for even m.
std::vector<long double> half_complex(const std::vector<long double> &z) {
  const int m = static_cast<int>(z.size());
  const long double pi = 3.141592653589793238462643383279502884L;
  std::vector<long double> h(m, 0.0L);
  for (int t = 0; t < m; ++t) {
    h[0] += z[t];
    if (m % 2 == 0) h[m - 1] += (t % 2 ? -1 : 1) * z[t];
  }
  for (int k = 1; k <= (m - 1) / 2; ++k) {
    for (int t = 0; t < m; ++t) {
      const long double a = 2 * pi * ((static_cast<std::int64_t>(t) * k) % m) / m;
      h[2 * k - 1] += z[t] * std::cos(a);
      h[2 * k] -= z[t] * std::sin(a);
    }
  }
  return h;
}

// A buffer with stride `in`: element e (0-based) at e·in; the gaps hold a sentinel.
struct strided {
  int in;
  std::vector<double> v;
  strided(int in_, int count) : in(in_), v(static_cast<size_t>(in_) * count, sentinel) {
    for (size_t e = 0; e < v.size(); e += in) v[e] = 0;
  }
  double &at(long e) { return v[static_cast<size_t>(e) * in]; }
  int gaps_changed() const {
    int changed = 0;
    for (size_t p = 0; p < v.size(); ++p)
      if (p % in != 0 && v[p] != sentinel) ++changed;
    return changed;
  }
};

// Offset (0-based) of element (i, j, k) of an array with extents (d1, d2, ·), indices 1-based.
long offset(int i, int j, int k, int d1, int d2) {
  return (i - 1) + static_cast<long>(d1) * ((j - 1) + static_cast<long>(d2) * (k - 1));
}

// The twiddle blocks of a pass of radix p: block j (1..p-1), at (j-1)·ido, holds for
// i = 1..(ido-1)/2 the cos and sin of 2π·i·j/(ido·p) at its positions 2i-1 and 2i.
std::vector<double> twiddles(int p, int ido) {
  const long double pi = 3.141592653589793238462643383279502884L;
  std::vector<double> wa(static_cast<size_t>(p - 1) * ido, sentinel);
  for (int j = 1; j < p; ++j)
    for (int i = 1; i <= (ido - 1) / 2; ++i) {
      const long double a = 2 * pi * i * j / (static_cast<long double>(ido) * p);
      wa[(j - 1) * ido + 2 * i - 2] = static_cast<double>(std::cos(a));
      wa[(j - 1) * ido + 2 * i - 1] = static_cast<double>(std::sin(a));
    }
  return wa;
}

// Runs the kernel of radix p: the fixed ones for 2..5, the general one otherwise, which is
// handed cc for its first array group and ch for its second.
void run_kernel(bool forward, int p, int ido, int l1, double *cc, int in1, double *ch, int in2,
                const double *wa) {
  const double *w[4] = {wa, wa + ido, wa + 2 * ido, wa + 3 * ido};
  const int idl1 = ido * l1;
  switch (p) {
    case 2:
      (forward ? tv::R1F2KF : tv::R1F2KB)(&ido, &l1, cc, &in1, ch, &in2, w[0]);
      break;
    case 3:
      (forward ? tv::R1F3KF : tv::R1F3KB)(&ido, &l1, cc, &in1, ch, &in2, w[0], w[1]);
      break;
    case 4:
      (forward ? tv::R1F4KF : tv::R1F4KB)(&ido, &l1, cc, &in1, ch, &in2, w[0], w[1], w[2]);
      break;
    case 5:
      (forward ? tv::R1F5KF : tv::R1F5KB)(&ido, &l1, cc, &in1, ch, &in2, w[0], w[1], w[2], w[3]);
      break;
    default:
      (forward ? tv::R1FGKF : tv::R1FGKB)(&ido, &p, &l1, &idl1, cc, cc, cc, &in1, ch, ch, &in2, wa);
      break;
  }
}

struct kernel_case {
  int p, ido, l1, in1, in2;
};

std::vector<kernel_case> kernel_cases() {
  std::vector<kernel_case> cases;
  const int strides[][2] = {{1, 1}, {3, 1}, {1, 2}, {2, 3}};
  // The first column only; it and the last column; it and the column pairs; all three; with one
  // group, an even and an odd number of groups (taken two at a time), and with enough columns that
  // stride 1 takes them two at a time, an even or odd number of them.
  for (int p : {2, 4})
    for (int ido : {1, 2, 3, 4, 6, 7, 10, 12, 16})
      for (int l1 : {1, 2, 3})
        for (const auto &s : strides) cases.push_back({p, ido, l1, s[0], s[1]});
  for (int p : {3, 5})
    for (int ido : {1, 3, 5, 9, 11, 15})
      for (int l1 : {1, 2, 3})
        for (const auto &s : strides) cases.push_back({p, ido, l1, s[0], s[1]});
  // The general kernels with ido = 1 and ido > 1, and with (ido-1)/2 below and above l1.
  for (int p : {7, 11})
    for (int ido : {1, 3, 11})
      for (int l1 : {1, 4, 48})
        for (const auto &s : strides) cases.push_back({p, ido, l1, s[0], s[1]});
  return cases;
}

// Forward: p half-complex sequences of length ido per group, the transforms of the decimated
// subsequences z_(j-1), z_(j-1+p), ..., become the half-complex transform of z. Backward: that
// transform becomes p times the p sequences. Both checked against direct transforms, for every
// group, with the gaps of both strided buffers left alone.
TEST(Fftpack, EveryKernelComputesItsPass) {
  unsigned state = 2024;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return static_cast<long double>(state >> 8) / 16777216.0L - 0.5L;
  };
  for (const kernel_case &c : kernel_cases()) {
    const int p = c.p, ido = c.ido, l1 = c.l1, m = ido * p;
    const bool general = p > 5;
    const std::string what = "p " + std::to_string(p) + " ido " + std::to_string(ido) + " l1 " +
                             std::to_string(l1) + " strides " + std::to_string(c.in1) + "," +
                             std::to_string(c.in2);
    // Per group k: hz (length m) and the p subsequence transforms hj (length ido each).
    std::vector<std::vector<long double>> hz(l1), hj(static_cast<size_t>(l1) * p);
    for (int k = 0; k < l1; ++k) {
      std::vector<long double> z(m);
      for (long double &v : z) v = next();
      hz[k] = half_complex(z);
      for (int j = 0; j < p; ++j) {
        std::vector<long double> s(ido);
        for (int t = 0; t < ido; ++t) s[t] = z[j + p * t];
        hj[static_cast<size_t>(k) * p + j] = half_complex(s);
      }
    }
    const std::vector<double> wa = twiddles(p, ido);
    const double tol = 64 * eps * m * (general ? p : 1);

    {  // forward
      strided cc(c.in1, m * l1), ch(c.in2, m * l1);
      // The input is (ido, l1, p); the general kernel reads it from its second array when
      // ido = 1.
      strided &in = general && ido == 1 ? ch : cc;
      for (int k = 1; k <= l1; ++k)
        for (int j = 1; j <= p; ++j)
          for (int i = 1; i <= ido; ++i)
            in.at(offset(i, k, j, ido, l1)) =
                static_cast<double>(hj[static_cast<size_t>(k - 1) * p + (j - 1)][i - 1]);
      run_kernel(true, p, ido, l1, cc.v.data(), c.in1, ch.v.data(), c.in2, wa.data());
      // The result is (ido, p, l1): in the target for the fixed kernels, in the first array for
      // the general one.
      strided &out = general ? cc : ch;
      double err = 0;
      for (int k = 1; k <= l1; ++k)
        for (int j = 1; j <= p; ++j)
          for (int i = 1; i <= ido; ++i)
            err = std::max(err, static_cast<double>(std::fabs(out.at(offset(i, j, k, ido, p)) -
                                                              hz[k - 1][i - 1 + ido * (j - 1)])));
      EXPECT_LE(err, tol) << "forward " << what;
      EXPECT_EQ(cc.gaps_changed() + ch.gaps_changed(), 0) << "forward " << what;
    }
    {  // backward
      strided cc(c.in1, m * l1), ch(c.in2, m * l1);
      for (int k = 1; k <= l1; ++k)
        for (int j = 1; j <= p; ++j)
          for (int i = 1; i <= ido; ++i)
            cc.at(offset(i, j, k, ido, p)) = static_cast<double>(hz[k - 1][i - 1 + ido * (j - 1)]);
      run_kernel(false, p, ido, l1, cc.v.data(), c.in1, ch.v.data(), c.in2, wa.data());
      // The result is (ido, l1, p): in the target for the fixed kernels; the general one leaves
      // it in its first array when ido > 1 and in its second when ido = 1.
      strided &out = general && ido > 1 ? cc : ch;
      double err = 0;
      for (int k = 1; k <= l1; ++k)
        for (int j = 1; j <= p; ++j)
          for (int i = 1; i <= ido; ++i)
            err = std::max(err, static_cast<double>(std::fabs(
                                    out.at(offset(i, k, j, ido, l1)) -
                                    p * hj[static_cast<size_t>(k - 1) * p + (j - 1)][i - 1])));
      EXPECT_LE(err, p * tol) << "backward " << what;
      EXPECT_EQ(cc.gaps_changed() + ch.gaps_changed(), 0) << "backward " << what;
    }
  }
}

// The save-array length rule takes floor(log2 n) from the bits of n below 2,097,151; there it must
// be the single-precision evaluation of the published drivers, for every n.
TEST(Fftpack, SaveLengthRuleBitsEqualSinglePrecisionLog) {
  int differing = 0;
  for (int n = 1; n < 2097151; ++n)
    if (tv::rfft_min_lensav(n) != static_cast<long long>(n) + tv::rfft_length_term(n) + 4)
      ++differing;
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(tv::rfft_min_lensav(8192), 8208);
  EXPECT_EQ(tv::rfft_min_lensav(2097151), 2097151LL + 21 + 4);
}

// Every refusal calls the hook once with the upper-case name, the argument's position and the
// name's length; a call that passes calls it not at all.
TEST(Fftpack, DriversCallTheHookWithTheirOwnPosition) {
  std::vector<double> wsave(64), r(32, 1.0), work(32);
  const int twelve = 12, lensav = 64;
  int ier = 0;
  tv::RFFT1I(&twelve, wsave.data(), &lensav, &ier);
  ASSERT_EQ(ier, 0);
  std::vector<double> unfilled(64, 0.0);

  struct row {
    const char *what;
    const char *name;
    int n, inc, lenr, lensav, lenwrk;
    bool filled;
    int expected;
  } rows[] = {
      {"n", "RFFT1F", 0, 1, 32, 64, 32, true, -1},
      {"inc", "RFFT1F", 12, 0, 32, 64, 32, true, -2},
      {"lenr", "RFFT1F", 12, 3, 33, 64, 32, true, -4},
      {"save array not filled for n", "RFFT1F", 12, 1, 32, 64, 32, false, -5},
      {"lensav", "RFFT1F", 12, 1, 32, 18, 32, true, -6},
      {"lenwrk", "RFFT1F", 12, 1, 32, 64, 11, true, -8},
      {"n", "RFFT1B", -1, 1, 32, 64, 32, true, -1},
      {"inc", "RFFT1B", 12, -5, 32, 64, 32, true, -2},
      {"lenr", "RFFT1B", 12, 1, 11, 64, 32, true, -4},
      {"save array not filled for n", "RFFT1B", 12, 1, 32, 64, 32, false, -5},
      {"lensav", "RFFT1B", 12, 1, 32, 18, 32, true, -6},
      {"lenwrk", "RFFT1B", 12, 1, 32, 64, 0, true, -8},
      {"passes", "RFFT1F", 12, 2, 23, 19, 12, true, 0},
      {"passes", "RFFT1B", 12, 2, 23, 19, 12, true, 0},
      {"n", "RFFT1I", 0, 0, 0, 64, 0, false, -1},
      {"lensav", "RFFT1I", 12, 0, 0, 18, 0, false, -3},
      {"passes", "RFFT1I", 12, 0, 0, 19, 0, false, 0},
  };
  for (const row &t : rows) {
    tvtest::hook_calls.clear();
    std::vector<double> &save = t.filled ? wsave : unfilled;
    std::vector<double> init_array(64);
    ier = 99;
    const std::string name = t.name;
    if (name == "RFFT1F")
      tv::RFFT1F(&t.n, &t.inc, r.data(), &t.lenr, save.data(), &t.lensav, work.data(),
                 &t.lenwrk, &ier);
    else if (name == "RFFT1B")
      tv::RFFT1B(&t.n, &t.inc, r.data(), &t.lenr, save.data(), &t.lensav, work.data(),
                 &t.lenwrk, &ier);
    else
      tv::RFFT1I(&t.n, init_array.data(), &t.lensav, &ier);
    EXPECT_EQ(ier, t.expected) << t.name << ": " << t.what;
    if (t.expected == 0) {
      EXPECT_TRUE(tvtest::hook_calls.empty()) << t.name << ": " << t.what;
    } else {
      ASSERT_EQ(tvtest::hook_calls.size(), 1u) << t.name << ": " << t.what;
      EXPECT_EQ(tvtest::hook_calls[0].hook, "arg_error_hook");
      EXPECT_EQ(tvtest::hook_calls[0].name, t.name);
      EXPECT_EQ(tvtest::hook_calls[0].k, -t.expected) << t.name << ": " << t.what;
      EXPECT_EQ(tvtest::hook_calls[0].name_length, 6);
    }
  }
}

// On x86-64 the passes are compiled twice (fft_isa.h): for any processor, and with AVX, where
// they take four columns at a time. Each copy gives the scalar kernels' bits (tools/refgen), on the
// contiguous path and the strided one; a processor with AVX runs the AVX copy unless told not to.
TEST(Fftpack, BothCopiesGiveTheScalarKernelsBits) {
#if defined(__x86_64__) && !defined(_WIN32)
  __builtin_cpu_init();
  EXPECT_EQ(tv::fft_use_avx(), __builtin_cpu_supports("avx") != 0);
#endif
  for (bool baseline : {true, false}) {
    tv::fft_force_baseline(baseline);
    if (baseline) {
      EXPECT_FALSE(tv::fft_use_avx());
    }
    for (const auto &ref : rfft_scalar_digests) {
      const int n = ref.n, lensav = tvtest::caller_lensav(n);
      std::vector<double> wsave(lensav), work(n);
      int ier = 99;
      tv::RFFT1I(&n, wsave.data(), &lensav, &ier);
      ASSERT_EQ(ier, 0) << n;
      for (int inc : {1, 3}) {
        const int lenr = inc * (n - 1) + 1;
        for (bool full : {false, true}) {
          for (bool forward : {true, false}) {
            std::vector<double> r(lenr, sentinel),
                x = full ? tvtest::full_sequence(n) : tvtest::ref_sequence(n);
            for (int j = 0; j < n; ++j) r[j * inc] = x[j];
            (forward ? tv::RFFT1F : tv::RFFT1B)(&n, &inc, r.data(), &lenr, wsave.data(), &lensav,
                                                work.data(), &n, &ier);
            ASSERT_EQ(ier, 0) << n;
            for (int j = 0; j < n; ++j) x[j] = r[j * inc];
            const unsigned long long expected =
                full ? (forward ? ref.forward_full : ref.backward_full)
                     : (forward ? ref.forward : ref.backward);
            EXPECT_EQ(tvtest::digest(x), expected)
                << (forward ? "forward" : "backward") << ", n " << n << " inc " << inc
                << (full ? ", full mantissas" : "")
                << (baseline ? ", the copy for any processor" : ", the processor's copy");
          }
        }
      }
    }
  }
  tv::fft_force_baseline(false);
}

}  // namespace
