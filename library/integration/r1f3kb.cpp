// Backward radix-3 pass (IDO always odd, as in the forward pass).
#include "fft_views.h"
#include "fftpack.h"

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
  const tv::fft_view3<const double> CC(cc, *in1, IDO, 3);  // CC(IDO, 3, L1)
  const tv::fft_view3<double> CH(ch, *in2, IDO, L1);       // CH(IDO, L1, 3)
  const tv::fft_view1<const double> WA1(wa1), WA2(wa2);

  for (int k = 1; k <= L1; ++k) {
    CH(1, k, 1) = CC(1, 1, k) + 2.0 * CC(IDO, 2, k);
    const double cr2 = CC(1, 1, k) + taur2 * CC(IDO, 2, k);
    const double ci3 = taui2 * CC(1, 3, k);
    CH(1, k, 2) = cr2 - ci3;
    CH(1, k, 3) = cr2 + ci3;
  }
  if (IDO == 1) return;
  for (int k = 1; k <= L1; ++k) {
    for (int i = 3; i <= IDO; i += 2) {
      const int ic = IDO + 2 - i;
      // Frequencies f and f + IDO are stored directly, f + 2·IDO as the conjugate of its mirror.
      const double tr2 = CC(i - 1, 3, k) + CC(ic - 1, 2, k);
      const double ti2 = CC(i, 3, k) - CC(ic, 2, k);
      CH(i - 1, k, 1) = CC(i - 1, 1, k) + tr2;
      CH(i, k, 1) = CC(i, 1, k) + ti2;
      const double cr2 = CC(i - 1, 1, k) + taur * tr2;
      const double ci2 = CC(i, 1, k) + taur * ti2;
      const double cr3 = taui * (CC(i - 1, 3, k) - CC(ic - 1, 2, k));
      const double ci3 = taui * (CC(i, 3, k) + CC(ic, 2, k));
      const double dr2 = cr2 - ci3;
      const double dr3 = cr2 + ci3;
      const double di2 = ci2 + cr3;
      const double di3 = ci2 - cr3;
      CH(i - 1, k, 2) = WA1(i - 2) * dr2 - WA1(i - 1) * di2;
      CH(i, k, 2) = WA1(i - 2) * di2 + WA1(i - 1) * dr2;
      CH(i - 1, k, 3) = WA2(i - 2) * dr3 - WA2(i - 1) * di3;
      CH(i, k, 3) = WA2(i - 2) * di3 + WA2(i - 1) * dr3;
    }
  }
}
