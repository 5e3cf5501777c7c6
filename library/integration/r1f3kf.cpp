// Forward radix-3 pass. Its IDO is always odd (every factor 2 and 4 comes before the factors 3),
// so there is no column of its own for an even IDO.
#include "fft_views.h"
#include "fftpack.h"

namespace {
// cos(2π/3) and sin(2π/3) as the published routine forms them from 2π = 8·atan(1): the cosine is
// -0.4999999999999998, not -0.5.
const double taur = -0.4999999999999998;
const double taui = 0.8660254037844387;
}  // namespace

void R1F3KF(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1, const double *wa2) {
  const int IDO = *ido, L1 = *l1;
  const tv::fft_view3<const double> CC(cc, *in1, IDO, L1);  // CC(IDO, L1, 3)
  const tv::fft_view3<double> CH(ch, *in2, IDO, 3);         // CH(IDO, 3, L1)
  const tv::fft_view1<const double> WA1(wa1), WA2(wa2);

  for (int k = 1; k <= L1; ++k) {
    const double cr2 = CC(1, k, 2) + CC(1, k, 3);
    CH(1, 1, k) = CC(1, k, 1) + cr2;
    CH(1, 3, k) = taui * (CC(1, k, 3) - CC(1, k, 2));
    CH(IDO, 2, k) = CC(1, k, 1) + taur * cr2;
  }
  if (IDO == 1) return;
  for (int k = 1; k <= L1; ++k) {
    for (int i = 3; i <= IDO; i += 2) {
      const int ic = IDO + 2 - i;
      // Sequences 2 and 3 rotated by their negative twiddle angles.
      const double dr2 = WA1(i - 2) * CC(i - 1, k, 2) + WA1(i - 1) * CC(i, k, 2);
      const double di2 = WA1(i - 2) * CC(i, k, 2) - WA1(i - 1) * CC(i - 1, k, 2);
      const double dr3 = WA2(i - 2) * CC(i - 1, k, 3) + WA2(i - 1) * CC(i, k, 3);
      const double di3 = WA2(i - 2) * CC(i, k, 3) - WA2(i - 1) * CC(i - 1, k, 3);
      const double cr2 = dr2 + dr3;
      const double ci2 = di2 + di3;
      CH(i - 1, 1, k) = CC(i - 1, k, 1) + cr2;
      CH(i, 1, k) = CC(i, k, 1) + ci2;
      const double tr2 = CC(i - 1, k, 1) + taur * cr2;
      const double ti2 = CC(i, k, 1) + taur * ci2;
      const double tr3 = taui * (di2 - di3);
      const double ti3 = taui * (dr3 - dr2);
      CH(i - 1, 3, k) = tr2 + tr3;
      CH(ic - 1, 2, k) = tr2 - tr3;
      CH(i, 3, k) = ti2 + ti3;
      CH(ic, 2, k) = ti3 - ti2;
    }
  }
}
