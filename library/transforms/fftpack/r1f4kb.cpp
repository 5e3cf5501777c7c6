// Backward radix-4 pass.
#include "fft_pass.h"
#include "fftpack.h"

// For each of L1 groups, four half-complex sequences of length IDO in CC become four sequences in
// CH, each rotated by its positive twiddle angle. fft_pass calls the first lambda for the real
// first column, the second for each interior pair i with its mirror ic, and the third for the last
// column when IDO is even.
TV_FFT_BEGIN

namespace {
// √2, for output sequences 2 and 4 of the even-IDO last column.
const double sqrt2 = 1.4142135623730951;
}

void R1F4KB(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1, const double *wa2, const double *wa3) {
  const int IDO = *ido, L1 = *l1;
  const fft_view3<const double> CC(cc, *in1, IDO, 4);  // CC(IDO, 4, L1)
  const fft_view3<double> CH(ch, *in2, IDO, L1);       // CH(IDO, L1, 4)

  fft_pass(
      IDO, L1, *in1, *in2, fft_backward_rows<4>(CC, CH, {wa1, wa2, wa3}),
      [&](const auto &g) __attribute__((always_inline)) {
        const auto tr1 = g.at(1, 1) - g.at(4, IDO);
        const auto tr2 = g.at(1, 1) + g.at(4, IDO);
        // Terms stored once for a frequency and its conjugate count twice in the real sum, hence
        // the doubling.
        const auto tr3 = 2.0 * g.at(2, IDO);
        const auto tr4 = 2.0 * g.at(3, 1);
        g.set(1, 1, tr2 + tr3);
        g.set(2, 1, tr1 - tr4);
        g.set(3, 1, tr2 - tr3);
        g.set(4, 1, tr1 + tr4);
      },
      [&](const auto &r, int i) __attribute__((always_inline)) {
        // Mirror column of i, e.g. IDO = 7, i = 3 gives ic = 6.
        const int ic = IDO + 2 - i;
        // Frequencies f and f + IDO are stored directly, f + 2·IDO and f + 3·IDO as conjugates of
        // their mirrors in sequences 4 and 2.
        const auto a1 = r.in(1, i);
        const auto a3 = r.in(3, i);
        const auto m2 = r.in_mirror(2, ic);
        const auto m4 = r.in_mirror(4, ic);
        const auto ti1 = a1.im + m4.im;
        const auto ti2 = a1.im - m4.im;
        const auto ti3 = a3.im - m2.im;
        const auto tr4 = a3.im + m2.im;
        const auto tr1 = a1.re - m4.re;
        const auto tr2 = a1.re + m4.re;
        const auto ti4 = a3.re - m2.re;
        const auto tr3 = a3.re + m2.re;
        // Sequence 1 needs no twiddle, its rotation being zero.
        r.out(1, i, {tr2 + tr3, ti2 + ti3});
        r.out(2, i, fft_rotate(r.twiddle(1, i), {tr1 - tr4, ti1 + ti4}));
        r.out(3, i, fft_rotate(r.twiddle(2, i), {tr2 - tr3, ti2 - ti3}));
        r.out(4, i, fft_rotate(r.twiddle(3, i), {tr1 + tr4, ti1 - ti4}));
      },
      // Even IDO: the last column of each output sequence is real.
      [&](const auto &g) __attribute__((always_inline)) {
        const auto ti1 = g.at(2, 1) + g.at(4, 1);
        const auto ti2 = g.at(4, 1) - g.at(2, 1);
        const auto tr1 = g.at(1, IDO) - g.at(3, IDO);
        const auto tr2 = g.at(1, IDO) + g.at(3, IDO);
        // The doubles and √2 multiples undo one conjugate pair per stored real term.
        g.set(1, IDO, 2.0 * tr2);
        g.set(2, IDO, sqrt2 * (tr1 - ti1));
        g.set(3, IDO, 2.0 * ti2);
        g.set(4, IDO, -sqrt2 * (tr1 + ti1));
      });
}

TV_FFT_END
