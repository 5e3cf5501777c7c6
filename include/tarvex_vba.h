/* Tarvex: the VBA layer (entry points Tv...), as a VBA module declares them.
 *
 * Every scalar is passed by reference; option letters are zero-terminated strings of which only the
 * first byte counts (a null pointer counts as the character 0); arrays are SAFEARRAY descriptors
 * passed by reference; Info is a 32-bit integer by reference. On 32-bit Windows the entry points are
 * stdcall. */
#ifndef TARVEX_VBA_H
#define TARVEX_VBA_H

#include <stdint.h>

#include "tarvex.h"

/* The array record: a VBA array argument is a SAFEARRAY ** (platform/safearray.h). */
#include "safearray.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Machine constants, IEEE special values and the constant table -------------------------- */

TV_EXPORT double TV_STDCALL TvD1mach(const int32_t *i);
TV_EXPORT float TV_STDCALL TvR1mach(const int32_t *i);
TV_EXPORT int32_t TV_STDCALL TvI1mach(const int32_t *i);
TV_EXPORT double TV_STDCALL TvDlamch(const char *cmach);
TV_EXPORT float TV_STDCALL TvSlamch(const char *cmach);
/* 1 or 0 as a Long (not a VARIANT_BOOL). */
TV_EXPORT int32_t TV_STDCALL TvLsame(const char *ca, const char *cb);
/* Info 0, or -1 when N is outside the table (the result is then 0.0). */
TV_EXPORT double TV_STDCALL TvD1num(const int32_t *n, int32_t *info);
TV_EXPORT double TV_STDCALL TvDconst(const int32_t *n, int32_t *info);

/* ---- MT19937 random numbers ----------------------------------------------------------------- */

/* The stream of _init_genrand and its kin. A Long seed counts as its 32 bits unsigned; words of
 * 2^31 and more come back as negative Longs. */
TV_EXPORT void TV_STDCALL TvInitGenrand(const int32_t *seed);
TV_EXPORT int32_t TV_STDCALL TvGenrandInt32(void);
TV_EXPORT int32_t TV_STDCALL TvGenrandInt31(void);
TV_EXPORT double TV_STDCALL TvGenrandRes53(void);

/* ---- LAPACK drivers ------------------------------------------------------------------------- */

/* The C drivers for VBA callers. Matrices are two-dimensional Double arrays of any lower bounds,
 * used in place (their first extent is the leading dimension, so a larger array holds the problem in
 * its upper left corner); B may be a one-dimensional Double array when NRHS is 1; IPiv is a Long
 * array, W and Ci Double arrays. Info: -k for the k-th argument of these lists (an array that is not
 * there, too small, or of too narrow an element type included), -100/-101 when the first/second
 * work array cannot be had, otherwise the C entry point's own Info (LAPACK's codes in the C
 * numbering, reported on the standard error stream). Zero sizes return at once with Info 0. */
TV_EXPORT double TV_STDCALL TvDlange(const char *norm, const int32_t *m, const int32_t *n,
                                     SAFEARRAY **a, int32_t *info);
TV_EXPORT double TV_STDCALL TvDlansy(const char *norm, const char *uplo, const int32_t *n,
                                     SAFEARRAY **a, int32_t *info);
TV_EXPORT void TV_STDCALL TvDgesv(const int32_t *n, SAFEARRAY **a, SAFEARRAY **ipiv, SAFEARRAY **b,
                                  int32_t *info, const int32_t *nrhs);
TV_EXPORT void TV_STDCALL TvDgecon(const char *norm, const int32_t *n, SAFEARRAY **a,
                                   const double *anorm, double *rcond, int32_t *info);
TV_EXPORT void TV_STDCALL TvDposv(const char *uplo, const int32_t *n, SAFEARRAY **a, SAFEARRAY **b,
                                  int32_t *info, const int32_t *nrhs);
TV_EXPORT void TV_STDCALL TvDpocon(const char *uplo, const int32_t *n, SAFEARRAY **a,
                                   const double *anorm, double *rcond, int32_t *info);
TV_EXPORT void TV_STDCALL TvDsyev(const char *jobz, const char *uplo, const int32_t *n, SAFEARRAY **a,
                                  SAFEARRAY **w, int32_t *info);
TV_EXPORT void TV_STDCALL TvDgels(const char *trans, const int32_t *m, const int32_t *n,
                                  SAFEARRAY **a, SAFEARRAY **b, int32_t *info, const int32_t *nrhs);
/* Job -1 does not look at Ci (it may be an undimensioned array). */
TV_EXPORT void TV_STDCALL TvDgecov(const int32_t *job, const int32_t *n, SAFEARRAY **a,
                                   SAFEARRAY **ci, int32_t *info);

/* ---- Real elementary functions and classification ------------------------------------------ */

/* ---- Complex arithmetic and complex elementary functions ------------------------------------ */

/* ---- Special functions ---------------------------------------------------------------------- */

/* ---- Zero finder and Brent minimiser -------------------------------------------------------- */

/* ---- Zeros of real polynomials -------------------------------------------------------------- */

/* ---- Real FFT ------------------------------------------------------------------------------- */

/* ---- Piecewise cubic Hermite interpolation -------------------------------------------------- */

#ifdef __cplusplus
}
#endif

#endif
