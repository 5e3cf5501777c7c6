// Forward radix-2 pass: two half-complex sequences of length IDO (the transforms of the even and
// the odd samples) become the half-complex transform of length 2·IDO, for each of L1 groups.
#include "fft_views.h"
#include "fftpack.h"

void R1F2KF(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1) {
  const int IDO = *ido, L1 = *l1;
  const tv::fft_view3<const double> CC(cc, *in1, IDO, L1);  // CC(IDO, L1, 2)
  const tv::fft_view3<double> CH(ch, *in2, IDO, 2);         // CH(IDO, 2, L1)
  const tv::fft_view1<const double> WA1(wa1);

  for (int k = 1; k <= L1; ++k) {
    CH(1, 1, k) = CC(1, k, 1) + CC(1, k, 2);
    CH(IDO, 2, k) = CC(1, k, 1) - CC(1, k, 2);
  }
  if (IDO < 2) return;
  if (IDO > 2) {
    for (int k = 1; k <= L1; ++k) {
      for (int i = 3; i <= IDO; i += 2) {
        const int ic = IDO + 2 - i;
        // The odd samples' pair rotated by the negative twiddle angle.
        const double tr = WA1(i - 2) * CC(i - 1, k, 2) + WA1(i - 1) * CC(i, k, 2);
        const double ti = WA1(i - 2) * CC(i, k, 2) - WA1(i - 1) * CC(i - 1, k, 2);
        CH(i, 1, k) = CC(i, k, 1) + ti;
        CH(ic, 2, k) = ti - CC(i, k, 1);
        CH(i - 1, 1, k) = CC(i - 1, k, 1) + tr;
        CH(ic - 1, 2, k) = CC(i - 1, k, 1) - tr;
      }
    }
    if (IDO % 2 == 1) return;
  }
  // Even IDO: the last column is the real Nyquist term of each half, rotated by -90 degrees.
  for (int k = 1; k <= L1; ++k) {
    CH(1, 2, k) = -CC(IDO, k, 2);
    CH(IDO, 1, k) = CC(IDO, k, 1);
  }
}
