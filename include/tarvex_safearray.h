/* Tarvex: the OLE Automation array record that the VBA layer (tarvex_vba.h) takes, and the VBA
 * Boolean.
 *
 * A VBA array reaches the library as a pointer to its SAFEARRAY pointer. The record holds the
 * dimension count, the feature flags, the element size, the lock count, the data pointer, then one
 * bound per dimension, the LAST dimension first (rgsabound[cDims - 1] is the leftmost, fastest
 * varying dimension). A VBA Long is a 32-bit integer on every target (never `long`, which is 64-bit
 * on Linux x86_64).
 *
 * On Windows the record and VARIANT_BOOL are the system's own, from its OLE headers, so that a
 * program may include <windows.h> beside this header. Elsewhere they are defined here, with
 * fixed-width fields laid out as OLE Automation lays them out. Plain C (C89 and C++98 upwards). */
#ifndef TARVEX_SAFEARRAY_H
#define TARVEX_SAFEARRAY_H

#include <stddef.h>

#if defined(_WIN32)
#  include <oaidl.h>
#else
#  include <stdint.h>

#  ifdef __cplusplus
extern "C" {
#  endif

typedef int16_t VARIANT_BOOL; /* VBA Boolean: -1 True, 0 False */

#  define VARIANT_TRUE ((VARIANT_BOOL)-1)
#  define VARIANT_FALSE ((VARIANT_BOOL)0)

typedef struct SAFEARRAYBOUND {
  uint32_t cElements; /* number of elements of the dimension */
  int32_t lLbound;    /* its lower bound */
} SAFEARRAYBOUND;

typedef struct SAFEARRAY {
  uint16_t cDims;
  uint16_t fFeatures;
  uint32_t cbElements; /* bytes per element */
  uint32_t cLocks;
  void *pvData;
  SAFEARRAYBOUND rgsabound[1]; /* cDims bounds, last dimension first */
} SAFEARRAY;

#  ifdef __cplusplus
}
#  endif
#endif

/* The layout the library reads: 24 bytes with one bound on 32-bit targets, 32 bytes on 64-bit
 * ones, where the data pointer is aligned to 8. Checked where the language has static assertions
 * (C11, C++11); older dialects take the header unchecked. */
#if defined(__cplusplus) && (__cplusplus >= 201103L || (defined(_MSC_VER) && _MSC_VER >= 1600))
#  define TV_LAYOUT_ASSERT(cond, what) static_assert(cond, what)
#elif !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#  define TV_LAYOUT_ASSERT(cond, what) _Static_assert(cond, what)
#endif

#ifdef TV_LAYOUT_ASSERT
TV_LAYOUT_ASSERT(sizeof(SAFEARRAYBOUND) == 8, "SAFEARRAYBOUND is 8 bytes");
TV_LAYOUT_ASSERT(offsetof(SAFEARRAYBOUND, lLbound) == 4, "lLbound follows cElements");
TV_LAYOUT_ASSERT(offsetof(SAFEARRAY, fFeatures) == 2, "fFeatures at 2");
TV_LAYOUT_ASSERT(offsetof(SAFEARRAY, cbElements) == 4, "cbElements at 4");
TV_LAYOUT_ASSERT(offsetof(SAFEARRAY, cLocks) == 8, "cLocks at 8");
TV_LAYOUT_ASSERT(sizeof(VARIANT_BOOL) == 2, "VARIANT_BOOL is 16 bits");
TV_LAYOUT_ASSERT(offsetof(SAFEARRAY, pvData) == (sizeof(void *) == 4 ? 12 : 16), "pvData");
TV_LAYOUT_ASSERT(offsetof(SAFEARRAY, rgsabound) == (sizeof(void *) == 4 ? 16 : 24), "bounds");
TV_LAYOUT_ASSERT(sizeof(SAFEARRAY) == (sizeof(void *) == 4 ? 24 : 32), "size with one bound");
#  undef TV_LAYOUT_ASSERT
#endif

#endif
