// Backward radix-3 pass (IDO always odd, as in the forward pass).
#include "fft_pass.h"
#include "fftpack.h"

TV_FFT_BEGIN

namespace {
// cos(2π/3), sin(2π/3) from 2π = 8·atan(1), and their doubles as the first column uses them.
const double taur = -0.4999999999999998;
const double taui = 0.8660254037844387;
const double taur2 = -0.9999999999999996;
const double taui2 = 1.7320508075688774;
}  // namespace

void R1F3KB(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1, const double *wa2) {
  const int IDO = *ido, L1 = *l1;
  const fft_view3<const double> CC(cc, *in1, IDO, 3);  // CC(IDO, 3, L1)
  const fft_view3<double> CH(ch, *in2, IDO, L1);       // CH(IDO, L1, 3)

  fft_pass(
      IDO, L1, *in1, *in2, fft_backward_rows<3>(CC, CH, {wa1, wa2}),
      [&](const auto &g) __attribute__((always_inline)) {
        g.set(1, 1, g.at(1, 1) + 2.0 * g.at(2, IDO));
        const auto cr2 = g.at(1, 1) + taur2 * g.at(2, IDO);
        const auto ci3 = taui2 * g.at(3, 1);
        g.set(2, 1, cr2 - ci3);
        g.set(3, 1, cr2 + ci3);
      },
      [&](const auto &r, int i) __attribute__((always_inline)) {
        const int ic = IDO + 2 - i;
        // Frequencies f and f + IDO are stored directly, f + 2·IDO as the conjugate of its mirror.
        const auto a = r.in(1, i);
        const auto c3 = r.in(3, i);
        const auto m2 = r.in_mirror(2, ic);
        const auto tr2 = c3.re + m2.re;
        const auto ti2 = c3.im - m2.im;
        r.out(1, i, {a.re + tr2, a.im + ti2});
        const auto cr2 = a.re + taur * tr2;
        const auto ci2 = a.im + taur * ti2;
        const auto cr3 = taui * (c3.re - m2.re);
        const auto ci3 = taui * (c3.im + m2.im);
        r.out(2, i, fft_rotate(r.twiddle(1, i), {cr2 - ci3, ci2 + cr3}));
        r.out(3, i, fft_rotate(r.twiddle(2, i), {cr2 + ci3, ci2 - cr3}));
      });
}

TV_FFT_END
