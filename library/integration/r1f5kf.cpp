// Forward radix-5 pass (IDO always odd: every factor 2 and 4 comes before the factors 5).
#include "fft_views.h"
#include "fftpack.h"

namespace {
// cos and sin of 2π/5 and 4π/5, as the published routine forms them from 2π = 8·atan(1).
const double tr11 = 0.30901699437494745;
const double ti11 = 0.9510565162951535;
const double tr12 = -0.8090169943749473;
const double ti12 = 0.5877852522924732;
}  // namespace

void R1F5KF(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1, const double *wa2, const double *wa3,
            const double *wa4) {
  const int IDO = *ido, L1 = *l1;
  const tv::fft_view3<const double> CC(cc, *in1, IDO, L1);  // CC(IDO, L1, 5)
  const tv::fft_view3<double> CH(ch, *in2, IDO, 5);         // CH(IDO, 5, L1)
  const tv::fft_view1<const double> WA1(wa1), WA2(wa2), WA3(wa3), WA4(wa4);

  for (int k = 1; k <= L1; ++k) {
    const double cr2 = CC(1, k, 5) + CC(1, k, 2);
    const double ci5 = CC(1, k, 5) - CC(1, k, 2);
    const double cr3 = CC(1, k, 4) + CC(1, k, 3);
    const double ci4 = CC(1, k, 4) - CC(1, k, 3);
    CH(1, 1, k) = CC(1, k, 1) + cr2 + cr3;
    CH(IDO, 2, k) = CC(1, k, 1) + tr11 * cr2 + tr12 * cr3;
    CH(1, 3, k) = ti11 * ci5 + ti12 * ci4;
    CH(IDO, 4, k) = CC(1, k, 1) + tr12 * cr2 + tr11 * cr3;
    CH(1, 5, k) = ti12 * ci5 - ti11 * ci4;
  }
  if (IDO == 1) return;
  const tv::fft_view1<const double> *wa[4] = {&WA1, &WA2, &WA3, &WA4};
  for (int k = 1; k <= L1; ++k) {
    for (int i = 3; i <= IDO; i += 2) {
      const int ic = IDO + 2 - i;
      // Sequences 2..5 rotated by their negative twiddle angles.
      double dr[6], di[6];
      for (int j = 2; j <= 5; ++j) {
        const tv::fft_view1<const double> &w = *wa[j - 2];
        dr[j] = w(i - 2) * CC(i - 1, k, j) + w(i - 1) * CC(i, k, j);
        di[j] = w(i - 2) * CC(i, k, j) - w(i - 1) * CC(i - 1, k, j);
      }
      // Sequence j paired with its mirror 7 - j: sums a, differences b.
      const double ar2 = dr[2] + dr[5], ai2 = di[2] + di[5];
      const double ar3 = dr[3] + dr[4], ai3 = di[3] + di[4];
      const double br2 = dr[2] - dr[5], bi2 = di[2] - di[5];
      const double br3 = dr[3] - dr[4], bi3 = di[3] - di[4];
      CH(i - 1, 1, k) = CC(i - 1, k, 1) + ar2 + ar3;
      CH(i, 1, k) = CC(i, k, 1) + ai2 + ai3;
      const double c2r = CC(i - 1, k, 1) + tr11 * ar2 + tr12 * ar3;
      const double c2i = CC(i, k, 1) + tr11 * ai2 + tr12 * ai3;
      const double c3r = CC(i - 1, k, 1) + tr12 * ar2 + tr11 * ar3;
      const double c3i = CC(i, k, 1) + tr12 * ai2 + tr11 * ai3;
      const double e2r = ti11 * br2 + ti12 * br3;
      const double e2i = ti11 * bi2 + ti12 * bi3;
      const double e3r = ti12 * br2 - ti11 * br3;
      const double e3i = ti12 * bi2 - ti11 * bi3;
      // Frequencies f + IDO and f + 2·IDO directly, f + 4·IDO and f + 3·IDO as the conjugates
      // of their mirrors.
      CH(i - 1, 3, k) = c2r + e2i;
      CH(i, 3, k) = c2i - e2r;
      CH(ic - 1, 2, k) = c2r - e2i;
      CH(ic, 2, k) = -(c2i + e2r);
      CH(i - 1, 5, k) = c3r + e3i;
      CH(i, 5, k) = c3i - e3r;
      CH(ic - 1, 4, k) = c3r - e3i;
      CH(ic, 4, k) = -(c3i + e3r);
    }
  }
}
