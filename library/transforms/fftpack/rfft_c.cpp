// The real FFT's C entry points: the scalars go to the checking drivers by address, in the same
// argument order, so the drivers' codes are ours; every non-zero info is reported.
#include "fftpack.h"
#include "report.h"
#include "tarvex.h"

extern "C" {

TV_EXPORT void TV_CDECL _rfft1i(int n, double *wsave, int lensav, int *info) {
  tv::RFFT1I(&n, wsave, &lensav, info);
  tv::report_if_nonzero("rfft1i", *info);
}

TV_EXPORT void TV_CDECL _rfft1f(int n, int inc, double *r, int lenr, double *wsave, int lensav,
                                double *work, int lenwrk, int *info) {
  tv::RFFT1F(&n, &inc, r, &lenr, wsave, &lensav, work, &lenwrk, info);
  tv::report_if_nonzero("rfft1f", *info);
}

TV_EXPORT void TV_CDECL _rfft1b(int n, int inc, double *r, int lenr, double *wsave, int lensav,
                                double *work, int lenwrk, int *info) {
  tv::RFFT1B(&n, &inc, r, &lenr, wsave, &lensav, work, &lenwrk, info);
  tv::report_if_nonzero("rfft1b", *info);
}

}  // extern "C"
