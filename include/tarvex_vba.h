/* Tarvex: the VBA layer (entry points Tv...), as a VBA module declares them.
 *
 * Every scalar is passed by reference; option letters are zero-terminated strings of which only the
 * first byte counts (a null pointer counts as the character 0); arrays are SAFEARRAY descriptors
 * passed by reference; Info is a 32-bit integer by reference. On 32-bit Windows the entry points are
 * stdcall. */
#ifndef TARVEX_VBA_H
#define TARVEX_VBA_H

#include "tarvex.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Machine constants, IEEE special values and the constant table -------------------------- */

/* ---- MT19937 random numbers ----------------------------------------------------------------- */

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
