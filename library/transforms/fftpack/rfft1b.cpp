// RFFT1B: the backward transform (synthesis from the coefficients RFFT1F makes), in place; it
// inverts RFFT1F without further scaling.
#include "fftpack.h"
#include "rfft_checks.h"

namespace tv {

void RFFT1B(const int *n, const int *inc, double *r, const int *lenr, const double *wsave,
            const int *lensav, double *work, const int *lenwrk, int *ier) {
  if (!rfft_transform_args_ok("RFFT1B", *n, *inc, *lenr, wsave, *lensav, *lenwrk, ier)) return;
  if (*n == 1) return;
#if defined(TV_FFT_HAVE_AVX)
  if (fft_use_avx()) {
    fft_avx::RFFTB1(n, inc, r, work, wsave, wsave + *n);
    return;
  }
#endif
  RFFTB1(n, inc, r, work, wsave, wsave + *n);
}

}  // namespace tv
