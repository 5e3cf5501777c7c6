// Forward radix-5 pass (IDO always odd: every factor 2 and 4 comes before the factors 5).
#include "fft_pass.h"
#include "fftpack.h"

TV_FFT_BEGIN

namespace {
// cos and sin of 2π/5 and 4π/5, as the published routine forms them from 2π = 8·atan(1).
const double tr11 = 0.30901699437494745;
const double ti11 = 0.9510565162951535;
const double tr12 = -0.8090169943749473;
const double ti12 = 0.5877852522924732;
}  // namespace

namespace {

void pass(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
          const int *in2, const double *wa1, const double *wa2, const double *wa3,
          const double *wa4, const fft_scale *scale) {
  const int IDO = *ido, L1 = *l1;
  const fft_view3<const double> CC(cc, *in1, IDO, L1);  // CC(IDO, L1, 5)
  const fft_view3<double> CH(ch, *in2, IDO, 5);         // CH(IDO, 5, L1)

  fft_pass(
      IDO, L1, *in1, *in2, fft_forward_rows<5>(CC, CH, {wa1, wa2, wa3, wa4}, scale),
      [&](const auto &g) __attribute__((always_inline)) {
        const auto cr2 = g.at(5, 1) + g.at(2, 1);
        const auto ci5 = g.at(5, 1) - g.at(2, 1);
        const auto cr3 = g.at(4, 1) + g.at(3, 1);
        const auto ci4 = g.at(4, 1) - g.at(3, 1);
        g.set(1, 1, g.at(1, 1) + cr2 + cr3);
        g.set(2, IDO, g.at(1, 1) + tr11 * cr2 + tr12 * cr3);
        g.set(3, 1, ti11 * ci5 + ti12 * ci4);
        g.set(4, IDO, g.at(1, 1) + tr12 * cr2 + tr11 * cr3);
        g.set(5, 1, ti12 * ci5 - ti11 * ci4);
      },
      [&](const auto &r, int i) __attribute__((always_inline)) {
        const int ic = IDO + 2 - i;
        // Sequences 2..5 rotated by their negative twiddle angles.
        const auto d2 = fft_rotate_back(r.twiddle(1, i), r.in(2, i));
        const auto d3 = fft_rotate_back(r.twiddle(2, i), r.in(3, i));
        const auto d4 = fft_rotate_back(r.twiddle(3, i), r.in(4, i));
        const auto d5 = fft_rotate_back(r.twiddle(4, i), r.in(5, i));
        const auto a = r.in(1, i);
        // Sequence j paired with its mirror 7 - j: sums a, differences b.
        const auto ar2 = d2.re + d5.re, ai2 = d2.im + d5.im;
        const auto ar3 = d3.re + d4.re, ai3 = d3.im + d4.im;
        const auto br2 = d2.re - d5.re, bi2 = d2.im - d5.im;
        const auto br3 = d3.re - d4.re, bi3 = d3.im - d4.im;
        r.out(1, i, {a.re + ar2 + ar3, a.im + ai2 + ai3});
        const auto c2r = a.re + tr11 * ar2 + tr12 * ar3;
        const auto c2i = a.im + tr11 * ai2 + tr12 * ai3;
        const auto c3r = a.re + tr12 * ar2 + tr11 * ar3;
        const auto c3i = a.im + tr12 * ai2 + tr11 * ai3;
        const auto e2r = ti11 * br2 + ti12 * br3;
        const auto e2i = ti11 * bi2 + ti12 * bi3;
        const auto e3r = ti12 * br2 - ti11 * br3;
        const auto e3i = ti12 * bi2 - ti11 * bi3;
        // Frequencies f + IDO and f + 2·IDO directly, f + 4·IDO and f + 3·IDO as the conjugates
        // of their mirrors.
        r.out(3, i, {c2r + e2i, c2i - e2r});
        r.out_mirror(2, ic, {c2r - e2i, -(c2i + e2r)});
        r.out(5, i, {c3r + e3i, c3i - e3r});
        r.out_mirror(4, ic, {c3r - e3i, -(c3i + e3r)});
      });
}

}  // namespace

void R1F5KF(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1, const double *wa2, const double *wa3,
            const double *wa4) {
  pass(ido, l1, cc, in1, ch, in2, wa1, wa2, wa3, wa4, nullptr);
}

void r1f5kf_normalised(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
                       const int *in2, const double *wa1, const double *wa2, const double *wa3,
                       const double *wa4, const fft_scale &scale) {
  pass(ido, l1, cc, in1, ch, in2, wa1, wa2, wa3, wa4, &scale);
}

TV_FFT_END
