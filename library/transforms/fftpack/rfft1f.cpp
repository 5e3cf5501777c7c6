// RFFT1F: the forward transform of n values of r, stride inc, in place: the mean, the (cosine,
// sine) coefficient pairs by rising frequency and, for even n, the alternating-sign term.
#include "fftpack.h"
#include "rfft_checks.h"

namespace tv {

void RFFT1F(const int *n, const int *inc, double *r, const int *lenr, const double *wsave,
            const int *lensav, double *work, const int *lenwrk, int *ier) {
  if (!rfft_transform_args_ok("RFFT1F", *n, *inc, *lenr, wsave, *lensav, *lenwrk, ier)) return;
  if (*n == 1) return;  // the one-point transform is the identity
#if defined(TV_FFT_HAVE_AVX)
  if (fft_use_avx()) {
    fft_avx::RFFTF1(n, inc, r, work, wsave, wsave + *n);
    return;
  }
#endif
  RFFTF1(n, inc, r, work, wsave, wsave + *n);
}

}  // namespace tv
