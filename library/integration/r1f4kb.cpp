// Backward radix-4 pass.
#include "fft_views.h"
#include "fftpack.h"

namespace {
const double sqrt2 = 1.4142135623730951;
}

// The four input half-complex sequences of each of the L1 groups sit side by side in CC. CH
// receives four sequences per group, with sequences 2, 3 and 4 rotated by WA1, WA2 and WA3.
void R1F4KB(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1, const double *wa2, const double *wa3) {
  const int IDO = *ido, L1 = *l1;
  const tv::fft_view3<const double> CC(cc, *in1, IDO, 4);  // CC(IDO, 4, L1)
  const tv::fft_view3<double> CH(ch, *in2, IDO, L1);       // CH(IDO, L1, 4)
  const tv::fft_view1<const double> WA1(wa1), WA2(wa2), WA3(wa3);

  // Column 1 holds only real data: the zero frequency in CC(1,1,k), frequency IDO as CC(IDO,2,k)
  // and CC(1,3,k), and frequency 2·IDO in CC(IDO,4,k). Frequency IDO is doubled because its
  // conjugate at 3·IDO adds the same amount. For example, CC(1,1,k) = 1 with the rest 0 gives 1 in
  // all four outputs.
  for (int k = 1; k <= L1; ++k) {
    const double tr1 = CC(1, 1, k) - CC(IDO, 4, k);
    const double tr2 = CC(1, 1, k) + CC(IDO, 4, k);
    const double tr3 = 2.0 * CC(IDO, 2, k);
    const double tr4 = 2.0 * CC(1, 3, k);
    CH(1, k, 1) = tr2 + tr3;
    CH(1, k, 2) = tr1 - tr4;
    CH(1, k, 3) = tr2 - tr3;
    CH(1, k, 4) = tr1 + tr4;
  }
  // When IDO is 1 there is only the real first column.
  if (IDO < 2) return;
  // When IDO is 2 the complex loop is skipped and only the real last column follows.
  if (IDO > 2) {
    for (int k = 1; k <= L1; ++k) {
      for (int i = 3; i <= IDO; i += 2) {
        // ic is the mirror column. For IDO = 5 and i = 3, ic is 4, so the pair in columns 3 and 4
        // is read against itself.
        const int ic = IDO + 2 - i;
        // Frequencies f and f + IDO are stored directly, f + 2·IDO and f + 3·IDO as conjugates of
        // their mirrors in sequences 4 and 2.
        const double ti1 = CC(i, 1, k) + CC(ic, 4, k);
        const double ti2 = CC(i, 1, k) - CC(ic, 4, k);
        const double ti3 = CC(i, 3, k) - CC(ic, 2, k);
        const double tr4 = CC(i, 3, k) + CC(ic, 2, k);
        const double tr1 = CC(i - 1, 1, k) - CC(ic - 1, 4, k);
        const double tr2 = CC(i - 1, 1, k) + CC(ic - 1, 4, k);
        const double ti4 = CC(i - 1, 3, k) - CC(ic - 1, 2, k);
        const double tr3 = CC(i - 1, 3, k) + CC(ic - 1, 2, k);
        CH(i - 1, k, 1) = tr2 + tr3;
        CH(i, k, 1) = ti2 + ti3;
        const double cr3 = tr2 - tr3;
        const double ci3 = ti2 - ti3;
        const double cr2 = tr1 - tr4;
        const double cr4 = tr1 + tr4;
        const double ci2 = ti1 + ti4;
        const double ci4 = ti1 - ti4;
        CH(i - 1, k, 2) = WA1(i - 2) * cr2 - WA1(i - 1) * ci2;
        CH(i, k, 2) = WA1(i - 2) * ci2 + WA1(i - 1) * cr2;
        CH(i - 1, k, 3) = WA2(i - 2) * cr3 - WA2(i - 1) * ci3;
        CH(i, k, 3) = WA2(i - 2) * ci3 + WA2(i - 1) * cr3;
        CH(i - 1, k, 4) = WA3(i - 2) * cr4 - WA3(i - 1) * ci4;
        CH(i, k, 4) = WA3(i - 2) * ci4 + WA3(i - 1) * cr4;
      }
    }
    // An odd IDO has no real last column.
    if (IDO % 2 == 1) return;
  }
  // Even IDO: the last column of each output sequence is real.
  for (int k = 1; k <= L1; ++k) {
    const double ti1 = CC(1, 2, k) + CC(1, 4, k);
    const double ti2 = CC(1, 4, k) - CC(1, 2, k);
    const double tr1 = CC(IDO, 1, k) - CC(IDO, 3, k);
    const double tr2 = CC(IDO, 1, k) + CC(IDO, 3, k);
    // Each real term is doubled for its conjugate partner. The ±45-degree rotation turns 2·cos 45°
    // into the √2 factors.
    CH(IDO, k, 1) = 2.0 * tr2;
    CH(IDO, k, 2) = sqrt2 * (tr1 - ti1);
    CH(IDO, k, 3) = 2.0 * ti2;
    CH(IDO, k, 4) = -sqrt2 * (tr1 + ti1);
  }
}
