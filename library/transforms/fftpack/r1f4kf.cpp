// Forward radix-4 pass.
#include "fft_pass.h"
#include "fftpack.h"

#include <utility>

TV_FFT_BEGIN

namespace {
const double hsqt2 = 0.7071067811865476;  // √2/2
}

namespace {

template <bool inlined = false>
__attribute__((always_inline)) inline void pass(const int *ido, const int *l1, const double *cc,
                                                const int *in1, double *ch, const int *in2,
                                                const double *wa1, const double *wa2,
                                                const double *wa3, const fft_scale *scale) {
  const int IDO = *ido, L1 = *l1;
  const fft_view3<const double> CC(cc, *in1, IDO, L1);  // CC(IDO, L1, 4)
  const fft_view3<double> CH(ch, *in2, IDO, 4);         // CH(IDO, 4, L1)

  fft_pass<inlined>(
      IDO, L1, *in1, *in2, fft_forward_rows<4>(CC, CH, {wa1, wa2, wa3}, scale),
      [&](const auto &g) __attribute__((always_inline)) {
        const auto tr1 = g.at(2, 1) + g.at(4, 1);
        const auto tr2 = g.at(1, 1) + g.at(3, 1);
        g.set(1, 1, tr1 + tr2);
        g.set(4, IDO, tr2 - tr1);
        g.set(2, IDO, g.at(1, 1) - g.at(3, 1));
        g.set(3, 1, g.at(4, 1) - g.at(2, 1));
      },
      [&](const auto &r, int i) __attribute__((always_inline)) {
        const int ic = IDO + 2 - i;
        const auto c1 = r.in(1, i);
        const auto c2 = fft_rotate_back(r.twiddle(1, i), r.in(2, i));
        const auto c3 = fft_rotate_back(r.twiddle(2, i), r.in(3, i));
        const auto c4 = fft_rotate_back(r.twiddle(3, i), r.in(4, i));
        // Sums and differences of sequences 1, 3 and of 2, 4.
        const auto tr1 = c2.re + c4.re;
        const auto tr4 = c4.re - c2.re;
        const auto ti1 = c2.im + c4.im;
        const auto ti4 = c2.im - c4.im;
        const auto ti2 = c1.im + c3.im;
        const auto ti3 = c1.im - c3.im;
        const auto tr2 = c1.re + c3.re;
        const auto tr3 = c1.re - c3.re;
        r.out(1, i, {tr1 + tr2, ti1 + ti2});
        r.out_mirror(4, ic, {tr2 - tr1, ti1 - ti2});
        r.out(3, i, {ti4 + tr3, tr4 + ti3});
        r.out_mirror(2, ic, {tr3 - ti4, tr4 - ti3});
      },
      // Even IDO: the last column holds real terms, rotated by -45, -90 and -135 degrees.
      [&](const auto &g) __attribute__((always_inline)) {
        const auto ti1 = -hsqt2 * (g.at(2, IDO) + g.at(4, IDO));
        const auto tr1 = hsqt2 * (g.at(2, IDO) - g.at(4, IDO));
        g.set(1, IDO, tr1 + g.at(1, IDO));
        g.set(3, IDO, g.at(1, IDO) - tr1);
        g.set(2, 1, ti1 - g.at(3, IDO));
        g.set(4, 1, ti1 + g.at(3, IDO));
      });
}

// The forward transform of n = 4^m, or 2·4^m (two), with stride 1, whose factor record holds m
// factors 4 after the 2 of 2·4^m (as RFFTI1 factors a power of 2). Pass k1 (1-based) takes
// factor count-k1+1: for k1 <= m a 4 whose l1 is n/4^k1 and ido 4^(k1-1), with its twiddles from
// WA(n - 4^k1 + 1); then, for 2·4^m, the 2 with l1 1 and ido n/2, its twiddles from WA(1). Odd
// passes move the data from c to ch, even ones back; with an odd count of passes the pass before
// the last stores into t instead of c, so that the last pass, which scales as it stores, can
// store into c.
template <int m, bool two>
struct power_of_2 {
  static constexpr int n = (two ? 2 : 1) << (2 * m), count = m + (two ? 1 : 0);
  static constexpr bool via_t = count % 2 == 1;

  template <int k1>
  __attribute__((always_inline)) static void run_pass(double *c, double *ch, double *t,
                                                      const double *wa, const fft_scale &scale) {
    constexpr int ido = k1 <= m ? 1 << (2 * (k1 - 1)) : n / 2, l1 = k1 <= m ? n / (4 * ido) : 1;
    constexpr int one = 1;
    constexpr bool last = k1 == count;
    const double *from = k1 % 2 == 1 ? (last && via_t ? t : c) : ch;
    double *to = k1 % 2 == 1 && !last ? ch : (k1 == count - 1 && via_t ? t : c);
    if constexpr (k1 <= m) {
      const double *w = wa + (n - 4 * ido);
      pass<true>(&ido, &l1, from, &one, to, &one, w, w + ido, w + 2 * ido,
                 last ? &scale : nullptr);
    } else {
      r1f2kf_normalised(&ido, &l1, from, &one, to, &one, wa, scale);
    }
  }

  template <int... k>
  static bool run(const double *fac, double *c, double *ch, double *t, const double *wa,
                  const fft_scale &scale, std::integer_sequence<int, k...>) {
    if (fac[1] != count || (two && fac[2] != 2) || ((fac[2 + (two ? 1 : 0) + k] != 4) || ...))
      return false;
    (run_pass<k + 1>(c, ch, t, wa, scale), ...);
    if constexpr (two) run_pass<count>(c, ch, t, wa, scale);
    return true;
  }
  static bool run(const double *fac, double *c, double *ch, double *t, const double *wa,
                  const fft_scale &scale) {
    return run(fac, c, ch, t, wa, scale, std::make_integer_sequence<int, m>());
  }
};

}  // namespace

bool rfftf1_power_of_2(int n, const double *fac, double *c, double *ch, double *t,
                       const double *wa, const fft_scale &scale) {
  switch (n) {
    case 8:
      return power_of_2<1, true>::run(fac, c, ch, t, wa, scale);
    case 16:
      return power_of_2<2, false>::run(fac, c, ch, t, wa, scale);
    case 32:
      return power_of_2<2, true>::run(fac, c, ch, t, wa, scale);
    case 64:
      return power_of_2<3, false>::run(fac, c, ch, t, wa, scale);
    case 128:
      return power_of_2<3, true>::run(fac, c, ch, t, wa, scale);
    case 256:
      return power_of_2<4, false>::run(fac, c, ch, t, wa, scale);
    default:
      return false;
  }
}

void R1F4KF(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1, const double *wa2, const double *wa3) {
  pass(ido, l1, cc, in1, ch, in2, wa1, wa2, wa3, nullptr);
}

void r1f4kf_normalised(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
                       const int *in2, const double *wa1, const double *wa2, const double *wa3,
                       const fft_scale &scale) {
  pass(ido, l1, cc, in1, ch, in2, wa1, wa2, wa3, &scale);
}

TV_FFT_END
