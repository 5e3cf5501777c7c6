// Backward radix-5 pass (IDO always odd, as in the forward pass).
#include "fft_pass.h"
#include "fftpack.h"

TV_FFT_BEGIN

namespace {
// cos and sin of 2π/5 and 4π/5 from 2π = 8·atan(1), and their doubles as the first column uses
// them.
const double tr11 = 0.30901699437494745;
const double ti11 = 0.9510565162951535;
const double tr12 = -0.8090169943749473;
const double ti12 = 0.5877852522924732;
const double tr11_2 = 0.6180339887498949;
const double ti11_2 = 1.902113032590307;
const double tr12_2 = -1.6180339887498947;
const double ti12_2 = 1.1755705045849465;
}  // namespace

void R1F5KB(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1, const double *wa2, const double *wa3,
            const double *wa4) {
  const int IDO = *ido, L1 = *l1;
  const fft_view3<const double> CC(cc, *in1, IDO, 5);  // CC(IDO, 5, L1)
  const fft_view3<double> CH(ch, *in2, IDO, L1);       // CH(IDO, L1, 5)

  fft_pass(
      IDO, L1, *in1, *in2, fft_backward_rows<5>(CC, CH, {wa1, wa2, wa3, wa4}),
      [&](const auto &g) __attribute__((always_inline)) {
        const auto a1 = g.at(2, IDO), b1 = g.at(3, 1);
        const auto a2 = g.at(4, IDO), b2 = g.at(5, 1);
        g.set(1, 1, g.at(1, 1) + 2.0 * a1 + 2.0 * a2);
        const auto cr2 = g.at(1, 1) + tr11_2 * a1 + tr12_2 * a2;
        const auto cr3 = g.at(1, 1) + tr12_2 * a1 + tr11_2 * a2;
        const auto ci5 = ti11_2 * b1 + ti12_2 * b2;
        const auto ci4 = ti12_2 * b1 - ti11_2 * b2;
        g.set(2, 1, cr2 - ci5);
        g.set(3, 1, cr3 - ci4);
        g.set(4, 1, cr3 + ci4);
        g.set(5, 1, cr2 + ci5);
      },
      [&](const auto &r, int i) __attribute__((always_inline)) {
        const int ic = IDO + 2 - i;
        // Frequency f + q·IDO: stored directly for q = 0, 1, 2; for q = 3, 4 as the conjugate of
        // its mirror in sequence 4 or 2. Pair q with 5 - q: sums a, differences b.
        const auto a = r.in(1, i);
        const auto c3 = r.in(3, i), m2 = r.in_mirror(2, ic);
        const auto c5 = r.in(5, i), m4 = r.in_mirror(4, ic);
        const auto ar1 = c3.re + m2.re, ai1 = c3.im - m2.im;
        const auto br1 = c3.re - m2.re, bi1 = c3.im + m2.im;
        const auto ar2 = c5.re + m4.re, ai2 = c5.im - m4.im;
        const auto br2 = c5.re - m4.re, bi2 = c5.im + m4.im;
        r.out(1, i, {a.re + ar1 + ar2, a.im + ai1 + ai2});
        const auto c2r = a.re + tr11 * ar1 + tr12 * ar2;
        const auto c2i = a.im + tr11 * ai1 + tr12 * ai2;
        const auto c3r = a.re + tr12 * ar1 + tr11 * ar2;
        const auto c3i = a.im + tr12 * ai1 + tr11 * ai2;
        const auto f2r = ti11 * br1 + ti12 * br2;
        const auto f2i = ti11 * bi1 + ti12 * bi2;
        const auto f3r = ti12 * br1 - ti11 * br2;
        const auto f3i = ti12 * bi1 - ti11 * bi2;
        // Sequences 2..5 rotated by their positive twiddle angles.
        r.out(2, i, fft_rotate(r.twiddle(1, i), {c2r - f2i, c2i + f2r}));
        r.out(3, i, fft_rotate(r.twiddle(2, i), {c3r - f3i, c3i + f3r}));
        r.out(4, i, fft_rotate(r.twiddle(3, i), {c3r + f3i, c3i - f3r}));
        r.out(5, i, fft_rotate(r.twiddle(4, i), {c2r + f2i, c2i - f2r}));
      });
}

TV_FFT_END
