/* The OLE Automation array descriptor, as the VBA layer reads it and as the VBA runtime lays it out.
 *
 * A VBA array reaches the library as a pointer to its SAFEARRAY pointer. The record is written here
 * from the published layout, with fixed-width fields so that it is the same on every compiler: the
 * dimension count, the feature flags, the element size, the lock count, the data pointer, then one
 * bound per dimension, the LAST dimension first (rgsabound[cDims - 1] is the leftmost, fastest
 * varying dimension). A VBA Long is a 32-bit integer on every target (never `long`, which is 64-bit
 * on Linux x86_64).
 *
 * This header stands in for the platform's own OLE headers; a translation unit includes one or the
 * other, never both. Plain C. */
#ifndef TARVEX_PLATFORM_SAFEARRAY_H
#define TARVEX_PLATFORM_SAFEARRAY_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t HRESULT;
typedef uint16_t VARTYPE;
typedef int16_t VARIANT_BOOL; /* VBA Boolean: -1 True, 0 False */

#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

/* Element types the library reads. */
#define VT_I4 ((VARTYPE)3) /* Long, 4 bytes */
#define VT_R8 ((VARTYPE)5) /* Double, 8 bytes */

/* fFeatures flags. */
#define FADF_HAVEVARTYPE ((uint16_t)0x0080)  /* a VARTYPE sits in the 4 bytes before the record */
#define FADF_DATADELETED ((uint16_t)0x1000)
#define FADF_CREATEVECTOR ((uint16_t)0x2000) /* the data lies in the record's own allocation */

/* Result codes. */
#define S_OK ((HRESULT)0)
#define E_INVALIDARG ((HRESULT)0x80070057u)
#define DISP_E_BADINDEX ((HRESULT)0x8002000Bu)
#define E_UNEXPECTED ((HRESULT)0x8000FFFFu)
#define DISP_E_ARRAYISLOCKED ((HRESULT)0x8002000Du)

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

/* The layout is fixed by the platform: 24 bytes with one bound on 32-bit targets, 32 bytes on
 * 64-bit ones, where the data pointer is aligned to 8. */
#ifdef __cplusplus
#  define TV_SAFEARRAY_ASSERT(cond, what) static_assert(cond, what)
#else
#  define TV_SAFEARRAY_ASSERT_JOIN2(a, b) a##b
#  define TV_SAFEARRAY_ASSERT_JOIN(a, b) TV_SAFEARRAY_ASSERT_JOIN2(a, b)
#  define TV_SAFEARRAY_ASSERT(cond, what) \
    typedef char TV_SAFEARRAY_ASSERT_JOIN(tv_safearray_layout_, __LINE__)[(cond) ? 1 : -1]
#endif

TV_SAFEARRAY_ASSERT(sizeof(SAFEARRAYBOUND) == 8, "SAFEARRAYBOUND is 8 bytes");
TV_SAFEARRAY_ASSERT(offsetof(SAFEARRAYBOUND, lLbound) == 4, "lLbound follows cElements");
TV_SAFEARRAY_ASSERT(offsetof(SAFEARRAY, fFeatures) == 2, "fFeatures at 2");
TV_SAFEARRAY_ASSERT(offsetof(SAFEARRAY, cbElements) == 4, "cbElements at 4");
TV_SAFEARRAY_ASSERT(offsetof(SAFEARRAY, cLocks) == 8, "cLocks at 8");
TV_SAFEARRAY_ASSERT(sizeof(VARIANT_BOOL) == 2, "VARIANT_BOOL is 16 bits");
#if UINTPTR_MAX == 0xFFFFFFFFu
TV_SAFEARRAY_ASSERT(offsetof(SAFEARRAY, pvData) == 12, "pvData at 12 (32-bit)");
TV_SAFEARRAY_ASSERT(offsetof(SAFEARRAY, rgsabound) == 16, "bounds at 16 (32-bit)");
TV_SAFEARRAY_ASSERT(sizeof(SAFEARRAY) == 24, "24 bytes with one bound (32-bit)");
#else
TV_SAFEARRAY_ASSERT(offsetof(SAFEARRAY, pvData) == 16, "pvData at 16 (64-bit)");
TV_SAFEARRAY_ASSERT(offsetof(SAFEARRAY, rgsabound) == 24, "bounds at 24 (64-bit)");
TV_SAFEARRAY_ASSERT(sizeof(SAFEARRAY) == 32, "32 bytes with one bound (64-bit)");
#endif

#undef TV_SAFEARRAY_ASSERT

#ifdef __cplusplus
}
#endif

#endif
