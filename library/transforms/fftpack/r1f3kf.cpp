// Forward radix-3 pass. Its IDO is always odd (every factor 2 and 4 comes before the factors 3),
// so there is no column of its own for an even IDO.
#include "fft_pass.h"
#include "fftpack.h"

TV_FFT_BEGIN

namespace {
// cos(2π/3) and sin(2π/3) as the published routine forms them from 2π = 8·atan(1): the cosine is
// -0.4999999999999998, not -0.5.
const double taur = -0.4999999999999998;
const double taui = 0.8660254037844387;
}  // namespace

namespace {

void pass(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
          const int *in2, const double *wa1, const double *wa2, const fft_scale *scale) {
  const int IDO = *ido, L1 = *l1;
  const fft_view3<const double> CC(cc, *in1, IDO, L1);  // CC(IDO, L1, 3)
  const fft_view3<double> CH(ch, *in2, IDO, 3);         // CH(IDO, 3, L1)

  fft_pass(
      IDO, L1, *in1, *in2, fft_forward_rows<3>(CC, CH, {wa1, wa2}, scale),
      [&](const auto &g) __attribute__((always_inline)) {
        const auto cr2 = g.at(2, 1) + g.at(3, 1);
        g.set(1, 1, g.at(1, 1) + cr2);
        g.set(3, 1, taui * (g.at(3, 1) - g.at(2, 1)));
        g.set(2, IDO, g.at(1, 1) + taur * cr2);
      },
      [&](const auto &r, int i) __attribute__((always_inline)) {
        const int ic = IDO + 2 - i;
        // Sequences 2 and 3 rotated by their negative twiddle angles.
        const auto d2 = fft_rotate_back(r.twiddle(1, i), r.in(2, i));
        const auto d3 = fft_rotate_back(r.twiddle(2, i), r.in(3, i));
        const auto a = r.in(1, i);
        const auto cr2 = d2.re + d3.re;
        const auto ci2 = d2.im + d3.im;
        r.out(1, i, {a.re + cr2, a.im + ci2});
        const auto tr2 = a.re + taur * cr2;
        const auto ti2 = a.im + taur * ci2;
        const auto tr3 = taui * (d2.im - d3.im);
        const auto ti3 = taui * (d3.re - d2.re);
        r.out(3, i, {tr2 + tr3, ti2 + ti3});
        r.out_mirror(2, ic, {tr2 - tr3, ti3 - ti2});
      });
}

}  // namespace

void R1F3KF(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1, const double *wa2) {
  pass(ido, l1, cc, in1, ch, in2, wa1, wa2, nullptr);
}

void r1f3kf_normalised(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
                       const int *in2, const double *wa1, const double *wa2,
                       const fft_scale &scale) {
  pass(ido, l1, cc, in1, ch, in2, wa1, wa2, &scale);
}

TV_FFT_END
