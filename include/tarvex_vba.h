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
