// RFFT1I: checks the length of the save array and fills it for sequences of length n.
#include "fftpack.h"
#include "rfft_checks.h"

void RFFT1I(const int *n, double *wsave, const int *lensav, int *ier) {
  if (*n < 1) return tv::rfft_refuse("RFFT1I", 1, ier);
  if (*lensav < rfft_min_lensav(*n)) return tv::rfft_refuse("RFFT1I", 3, ier);
  *ier = 0;
  if (*n == 1) return;
  RFFTI1(n, wsave, wsave + *n);
}
