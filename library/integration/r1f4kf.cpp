// Forward radix-4 pass.
#include "fft_views.h"
#include "fftpack.h"

namespace {
// Used only for the -45- and -135-degree rotations of the even-IDO column.
const double hsqt2 = 0.7071067811865476;  // √2/2
}

void R1F4KF(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1, const double *wa2, const double *wa3) {
  const int IDO = *ido, L1 = *l1;
  const tv::fft_view3<const double> CC(cc, *in1, IDO, L1);  // CC(IDO, L1, 4)
  const tv::fft_view3<double> CH(ch, *in2, IDO, 4);         // CH(IDO, 4, L1)
  const tv::fft_view1<const double> WA1(wa1), WA2(wa2), WA3(wa3);

  // Column 1 holds real samples. As an example, inputs 1, 0, 0, 0 give CH(1,1,k) = 1, CH(IDO,2,k)
  // = 1, CH(1,3,k) = 0 and CH(IDO,4,k) = 1.
  for (int k = 1; k <= L1; ++k) {
    const double tr1 = CC(1, k, 2) + CC(1, k, 4);
    const double tr2 = CC(1, k, 1) + CC(1, k, 3);
    CH(1, 1, k) = tr1 + tr2;
    CH(IDO, 4, k) = tr2 - tr1;
    CH(IDO, 2, k) = CC(1, k, 1) - CC(1, k, 3);
    CH(1, 3, k) = CC(1, k, 4) - CC(1, k, 2);
  }
  if (IDO < 2) return;
  if (IDO > 2) {
    for (int k = 1; k <= L1; ++k) {
      for (int i = 3; i <= IDO; i += 2) {
        // Sequences 2 and 4 receive the mirrored half at column ic, stored as conjugates, which is
        // why their imaginary parts carry the opposite sign.
        const int ic = IDO + 2 - i;
        // Each of sequences 2 to 4 is multiplied by the conjugate of its twiddle, WA1, WA2 or WA3.
        const double cr2 = WA1(i - 2) * CC(i - 1, k, 2) + WA1(i - 1) * CC(i, k, 2);
        const double ci2 = WA1(i - 2) * CC(i, k, 2) - WA1(i - 1) * CC(i - 1, k, 2);
        const double cr3 = WA2(i - 2) * CC(i - 1, k, 3) + WA2(i - 1) * CC(i, k, 3);
        const double ci3 = WA2(i - 2) * CC(i, k, 3) - WA2(i - 1) * CC(i - 1, k, 3);
        const double cr4 = WA3(i - 2) * CC(i - 1, k, 4) + WA3(i - 1) * CC(i, k, 4);
        const double ci4 = WA3(i - 2) * CC(i, k, 4) - WA3(i - 1) * CC(i - 1, k, 4);
        // Sums and differences of sequences 1, 3 and of 2, 4.
        const double tr1 = cr2 + cr4;
        const double tr4 = cr4 - cr2;
        const double ti1 = ci2 + ci4;
        const double ti4 = ci2 - ci4;
        const double ti2 = CC(i, k, 1) + ci3;
        const double ti3 = CC(i, k, 1) - ci3;
        const double tr2 = CC(i - 1, k, 1) + cr3;
        const double tr3 = CC(i - 1, k, 1) - cr3;
        CH(i - 1, 1, k) = tr1 + tr2;
        CH(ic - 1, 4, k) = tr2 - tr1;
        CH(i, 1, k) = ti1 + ti2;
        CH(ic, 4, k) = ti1 - ti2;
        CH(i - 1, 3, k) = ti4 + tr3;
        CH(ic - 1, 2, k) = tr3 - ti4;
        CH(i, 3, k) = tr4 + ti3;
        CH(ic, 2, k) = tr4 - ti3;
      }
    }
    // An odd IDO has no real last column to finish.
    if (IDO % 2 == 1) return;
  }
  // Even IDO: the last column holds real terms, rotated by -45, -90 and -135 degrees.
  for (int k = 1; k <= L1; ++k) {
    // The real terms of sequences 2 and 4 are combined after rotation by ∓45 degrees. Their cosine
    // and sine share hsqt2.
    const double ti1 = -hsqt2 * (CC(IDO, k, 2) + CC(IDO, k, 4));
    const double tr1 = hsqt2 * (CC(IDO, k, 2) - CC(IDO, k, 4));
    CH(IDO, 1, k) = tr1 + CC(IDO, k, 1);
    CH(IDO, 3, k) = CC(IDO, k, 1) - tr1;
    CH(1, 2, k) = ti1 - CC(IDO, k, 3);
    CH(1, 4, k) = ti1 + CC(IDO, k, 3);
  }
}
