// Backward radix-2 pass: a half-complex sequence of length 2·IDO becomes two half-complex
// sequences of length IDO (twice the transforms of its even and odd samples), for each group.
#include "fft_pass.h"
#include "fftpack.h"

TV_FFT_BEGIN

void R1F2KB(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1) {
  const int IDO = *ido, L1 = *l1;
  const fft_view3<const double> CC(cc, *in1, IDO, 2);  // CC(IDO, 2, L1)
  const fft_view3<double> CH(ch, *in2, IDO, L1);       // CH(IDO, L1, 2)

  fft_pass(
      IDO, L1, *in1, *in2, fft_backward_rows<2>(CC, CH, {wa1}),
      [&](const auto &g) __attribute__((always_inline)) {
        g.set(1, 1, g.at(1, 1) + g.at(2, IDO));
        g.set(2, 1, g.at(1, 1) - g.at(2, IDO));
      },
      [&](const auto &r, int i) __attribute__((always_inline)) {
        const int ic = IDO + 2 - i;
        const auto a = r.in(1, i);
        const auto b = r.in_mirror(2, ic);
        r.out(1, i, {a.re + b.re, a.im - b.im});
        r.out(2, i, fft_rotate(r.twiddle(1, i), {a.re - b.re, a.im + b.im}));
      },
      [&](const auto &g) __attribute__((always_inline)) {
        g.set(1, IDO, 2.0 * g.at(1, IDO));
        g.set(2, IDO, -2.0 * g.at(2, 1));
      });
}

TV_FFT_END
