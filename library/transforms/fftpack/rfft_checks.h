// The argument checks that RFFT1F and RFFT1B share.
#ifndef TARVEX_TRANSFORMS_FFTPACK_RFFT_CHECKS_H
#define TARVEX_TRANSFORMS_FFTPACK_RFFT_CHECKS_H

namespace tv {

// Runs the checks of a transform driver in their order; on the first failure stores the code in
// *ier, calls the error hook with `name` and returns false. On success *ier is 0.
bool rfft_transform_args_ok(const char *name, int n, int inc, int lenr, const double *wsave,
                            int lensav, int lenwrk, int *ier);

// Calls the error hook for the failed check of argument k and stores -k in *ier.
void rfft_refuse(const char *name, int k, int *ier);

}  // namespace tv

#endif
