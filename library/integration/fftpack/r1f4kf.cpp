// Forward radix-4 pass.
#include "fft_pass.h"
#include "fftpack.h"

TV_FFT_BEGIN

namespace {
const double hsqt2 = 0.7071067811865476;  // √2/2
}

namespace {

// Shared body of both entry points: scale is null for R1F4KF and points at the caller's fft_scale
// for r1f4kf_normalised. The three lambdas handed to fft_pass treat the first column, each column
// i together with its mirror ic, and the last column.
void pass(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
          const int *in2, const double *wa1, const double *wa2, const double *wa3,
          const fft_scale *scale) {
  const int IDO = *ido, L1 = *l1;
  const fft_view3<const double> CC(cc, *in1, IDO, L1);  // CC(IDO, L1, 4)
  // Its middle extent is 4, so the four results of one k lie IDO·in2 elements apart.
  const fft_view3<double> CH(ch, *in2, IDO, 4);         // CH(IDO, 4, L1)

  fft_pass(
      IDO, L1, *in1, *in2, fft_forward_rows<4>(CC, CH, {wa1, wa2, wa3}, scale),
      [&](const auto &g) __attribute__((always_inline)) {
        // The first column's terms are real. For terms 1, 2, 3, 4 the four sets below write 10,
        // -2, -2 and 2: the sum, the real term at frequency 2, and the real and imaginary parts at
        // frequency 1.
        const auto tr1 = g.at(2, 1) + g.at(4, 1);
        const auto tr2 = g.at(1, 1) + g.at(3, 1);
        g.set(1, 1, tr1 + tr2);
        g.set(4, IDO, tr2 - tr1);
        g.set(2, IDO, g.at(1, 1) - g.at(3, 1));
        g.set(3, 1, g.at(4, 1) - g.at(2, 1));
      },
      [&](const auto &r, int i) __attribute__((always_inline)) {
        // Column i of the result pairs with its mirror column ic: with IDO = 9, i = 3 gives ic =
        // 8.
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
        // With all four terms equal to 1, the sets below write 1, 1, -√2 - 1 and 1 - √2.
        const auto ti1 = -hsqt2 * (g.at(2, IDO) + g.at(4, IDO));
        const auto tr1 = hsqt2 * (g.at(2, IDO) - g.at(4, IDO));
        g.set(1, IDO, tr1 + g.at(1, IDO));
        g.set(3, IDO, g.at(1, IDO) - tr1);
        g.set(2, 1, ti1 - g.at(3, IDO));
        g.set(4, 1, ti1 + g.at(3, IDO));
      });
}

}  // namespace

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
