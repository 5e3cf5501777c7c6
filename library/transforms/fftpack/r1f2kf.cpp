// Forward radix-2 pass: two half-complex sequences of length IDO (the transforms of the even and
// the odd samples) become the half-complex transform of length 2·IDO, for each of L1 groups.
#include "fft_pass.h"
#include "fftpack.h"

TV_FFT_BEGIN

namespace {

void pass(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
          const int *in2, const double *wa1, const fft_scale *scale) {
  const int IDO = *ido, L1 = *l1;
  const fft_view3<const double> CC(cc, *in1, IDO, L1);  // CC(IDO, L1, 2)
  const fft_view3<double> CH(ch, *in2, IDO, 2);         // CH(IDO, 2, L1)

  fft_pass(
      IDO, L1, *in1, *in2, fft_forward_rows<2>(CC, CH, {wa1}, scale),
      [&](const auto &g) __attribute__((always_inline)) {
        g.set(1, 1, g.at(1, 1) + g.at(2, 1));
        g.set(2, IDO, g.at(1, 1) - g.at(2, 1));
      },
      [&](const auto &r, int i) __attribute__((always_inline)) {
        const int ic = IDO + 2 - i;
        // The odd samples' pair rotated by the negative twiddle angle.
        const auto t = fft_rotate_back(r.twiddle(1, i), r.in(2, i));
        const auto a = r.in(1, i);
        r.out(1, i, {a.re + t.re, a.im + t.im});
        r.out_mirror(2, ic, {a.re - t.re, t.im - a.im});
      },
      // Even IDO: the last column is the real Nyquist term of each half, rotated by -90 degrees.
      [&](const auto &g) __attribute__((always_inline)) {
        g.set(2, 1, -g.at(2, IDO));
        g.set(1, IDO, g.at(1, IDO));
      });
}

}  // namespace

void R1F2KF(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1) {
  pass(ido, l1, cc, in1, ch, in2, wa1, nullptr);
}

void r1f2kf_normalised(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
                       const int *in2, const double *wa1, const fft_scale &scale) {
  pass(ido, l1, cc, in1, ch, in2, wa1, &scale);
}

TV_FFT_END
