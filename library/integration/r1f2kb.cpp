// Backward radix-2 pass: a half-complex sequence of length 2·IDO becomes two half-complex
// sequences of length IDO (twice the transforms of its even and odd samples), for each group.
#include "fft_views.h"
#include "fftpack.h"

void R1F2KB(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1) {
  const int IDO = *ido, L1 = *l1;
  const tv::fft_view3<const double> CC(cc, *in1, IDO, 2);  // CC(IDO, 2, L1)
  const tv::fft_view3<double> CH(ch, *in2, IDO, L1);       // CH(IDO, L1, 2)
  const tv::fft_view1<const double> WA1(wa1);

  for (int k = 1; k <= L1; ++k) {
    CH(1, k, 1) = CC(1, 1, k) + CC(IDO, 2, k);
    CH(1, k, 2) = CC(1, 1, k) - CC(IDO, 2, k);
  }
  if (IDO < 2) return;
  if (IDO > 2) {
    for (int k = 1; k <= L1; ++k) {
      for (int i = 3; i <= IDO; i += 2) {
        const int ic = IDO + 2 - i;
        CH(i - 1, k, 1) = CC(i - 1, 1, k) + CC(ic - 1, 2, k);
        CH(i, k, 1) = CC(i, 1, k) - CC(ic, 2, k);
        const double tr = CC(i - 1, 1, k) - CC(ic - 1, 2, k);
        const double ti = CC(i, 1, k) + CC(ic, 2, k);
        CH(i - 1, k, 2) = WA1(i - 2) * tr - WA1(i - 1) * ti;
        CH(i, k, 2) = WA1(i - 2) * ti + WA1(i - 1) * tr;
      }
    }
    if (IDO % 2 == 1) return;
  }
  for (int k = 1; k <= L1; ++k) {
    CH(IDO, k, 1) = 2.0 * CC(IDO, 1, k);
    CH(IDO, k, 2) = -2.0 * CC(1, 2, k);
  }
}
