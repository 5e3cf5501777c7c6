// The transform over the sequences of a general pass, which R1FGKF and R1FGKB share.
#include <cmath>

#include "fft_views.h"
#include "fftpack.h"

TV_FFT_BEGIN

void fft_rotation_sums(int ip, int idl1, const fft_view2<double> &from,
                       const fft_view2<double> &to) {
  // 2π = 8·atan(1); cos and sin of 2π/IP, every other rotation from them by recurrence, as in the
  // published routines: rotation l is the (l-1)-th power, and within it rotation j the (j-1)-th
  // power of rotation l.
  const double tpi = 6.283185307179586;
  const double arg = tpi / ip;
  const double dcp = std::cos(arg);
  const double dsp = std::sin(arg);
  const int ipph = (ip + 1) / 2;
  const int ipp2 = ip + 2;

  double ar1 = 1.0, ai1 = 0.0;
  for (int l = 2; l <= ipph; ++l) {
    const int lc = ipp2 - l;
    const double ar1h = dcp * ar1 - dsp * ai1;
    ai1 = dcp * ai1 + dsp * ar1;
    ar1 = ar1h;
    for (int ik = 1; ik <= idl1; ++ik) {
      to(ik, l) = from(ik, 1) + ar1 * from(ik, 2);
      to(ik, lc) = ai1 * from(ik, ip);
    }
    const double dc2 = ar1, ds2 = ai1;
    double ar2 = ar1, ai2 = ai1;
    for (int j = 3; j <= ipph; ++j) {
      const int jc = ipp2 - j;
      const double ar2h = dc2 * ar2 - ds2 * ai2;
      ai2 = dc2 * ai2 + ds2 * ar2;
      ar2 = ar2h;
      for (int ik = 1; ik <= idl1; ++ik) {
        to(ik, l) = to(ik, l) + ar2 * from(ik, j);
        to(ik, lc) = to(ik, lc) + ai2 * from(ik, jc);
      }
    }
  }
}

TV_FFT_END
