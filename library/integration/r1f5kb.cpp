// Backward radix-5 pass (IDO always odd, as in the forward pass).
#include "fft_views.h"
#include "fftpack.h"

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
  const tv::fft_view3<const double> CC(cc, *in1, IDO, 5);  // CC(IDO, 5, L1)
  const tv::fft_view3<double> CH(ch, *in2, IDO, L1);       // CH(IDO, L1, 5)
  const tv::fft_view1<const double> WA1(wa1), WA2(wa2), WA3(wa3), WA4(wa4);

  for (int k = 1; k <= L1; ++k) {
    const double a1 = CC(IDO, 2, k), b1 = CC(1, 3, k);
    const double a2 = CC(IDO, 4, k), b2 = CC(1, 5, k);
    CH(1, k, 1) = CC(1, 1, k) + 2.0 * a1 + 2.0 * a2;
    const double cr2 = CC(1, 1, k) + tr11_2 * a1 + tr12_2 * a2;
    const double cr3 = CC(1, 1, k) + tr12_2 * a1 + tr11_2 * a2;
    const double ci5 = ti11_2 * b1 + ti12_2 * b2;
    const double ci4 = ti12_2 * b1 - ti11_2 * b2;
    CH(1, k, 2) = cr2 - ci5;
    CH(1, k, 3) = cr3 - ci4;
    CH(1, k, 4) = cr3 + ci4;
    CH(1, k, 5) = cr2 + ci5;
  }
  if (IDO == 1) return;
  const tv::fft_view1<const double> *wa[4] = {&WA1, &WA2, &WA3, &WA4};
  for (int k = 1; k <= L1; ++k) {
    for (int i = 3; i <= IDO; i += 2) {
      const int ic = IDO + 2 - i;
      // Frequency f + q·IDO: stored directly for q = 0, 1, 2; for q = 3, 4 as the conjugate of
      // its mirror in sequence 4 or 2. Pair q with 5 - q: sums a, differences b.
      const double ar1 = CC(i - 1, 3, k) + CC(ic - 1, 2, k);
      const double ai1 = CC(i, 3, k) - CC(ic, 2, k);
      const double br1 = CC(i - 1, 3, k) - CC(ic - 1, 2, k);
      const double bi1 = CC(i, 3, k) + CC(ic, 2, k);
      const double ar2 = CC(i - 1, 5, k) + CC(ic - 1, 4, k);
      const double ai2 = CC(i, 5, k) - CC(ic, 4, k);
      const double br2 = CC(i - 1, 5, k) - CC(ic - 1, 4, k);
      const double bi2 = CC(i, 5, k) + CC(ic, 4, k);
      CH(i - 1, k, 1) = CC(i - 1, 1, k) + ar1 + ar2;
      CH(i, k, 1) = CC(i, 1, k) + ai1 + ai2;
      const double c2r = CC(i - 1, 1, k) + tr11 * ar1 + tr12 * ar2;
      const double c2i = CC(i, 1, k) + tr11 * ai1 + tr12 * ai2;
      const double c3r = CC(i - 1, 1, k) + tr12 * ar1 + tr11 * ar2;
      const double c3i = CC(i, 1, k) + tr12 * ai1 + tr11 * ai2;
      const double f2r = ti11 * br1 + ti12 * br2;
      const double f2i = ti11 * bi1 + ti12 * bi2;
      const double f3r = ti12 * br1 - ti11 * br2;
      const double f3i = ti12 * bi1 - ti11 * bi2;
      double xr[6], xi[6];
      xr[2] = c2r - f2i, xi[2] = c2i + f2r;
      xr[5] = c2r + f2i, xi[5] = c2i - f2r;
      xr[3] = c3r - f3i, xi[3] = c3i + f3r;
      xr[4] = c3r + f3i, xi[4] = c3i - f3r;
      // Sequences 2..5 rotated by their positive twiddle angles.
      for (int j = 2; j <= 5; ++j) {
        const tv::fft_view1<const double> &w = *wa[j - 2];
        CH(i - 1, k, j) = w(i - 2) * xr[j] - w(i - 1) * xi[j];
        CH(i, k, j) = w(i - 2) * xi[j] + w(i - 1) * xr[j];
      }
    }
  }
}
