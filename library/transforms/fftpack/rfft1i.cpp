// RFFT1I: checks the length of the save array and fills it for sequences of length n.
#include "fftpack.h"
#include "rfft_checks.h"

namespace tv {

void RFFT1I(const int *n, double *wsave, const int *lensav, int *ier) {
  if (*n < 1) return rfft_refuse("RFFT1I", rfft_position_n, ier);
  if (*lensav < rfft_min_lensav(*n)) return rfft_refuse("RFFT1I", rfft1i_position_lensav, ier);
  *ier = 0;
  if (*n == 1) return;
  RFFTI1(n, wsave, wsave + *n);
}

}  // namespace tv
