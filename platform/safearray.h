/* The rest of OLE Automation's array vocabulary that the library's own SAFEARRAY routines and the
 * stand-in VBA runtime use: the element types, the feature flags and the result codes. The record
 * itself is public (include/tarvex_safearray.h).
 *
 * On Windows all of it but two flags comes from the system's OLE headers, which the public header
 * has included; elsewhere it is defined here. Plain C. */
#ifndef TARVEX_PLATFORM_SAFEARRAY_H
#define TARVEX_PLATFORM_SAFEARRAY_H

#include <stdint.h>

#include "tarvex_safearray.h"

#if !defined(_WIN32)
typedef int32_t HRESULT;
typedef uint16_t VARTYPE;

/* Element types the library reads. */
#  define VT_I4 ((VARTYPE)3) /* Long, 4 bytes */
#  define VT_R8 ((VARTYPE)5) /* Double, 8 bytes */

/* fFeatures flag: a VARTYPE sits in the 4 bytes before the record. */
#  define FADF_HAVEVARTYPE ((uint16_t)0x0080)

/* Result codes. */
#  define S_OK ((HRESULT)0)
#  define E_INVALIDARG ((HRESULT)0x80070057u)
#  define DISP_E_BADINDEX ((HRESULT)0x8002000Bu)
#  define E_UNEXPECTED ((HRESULT)0x8000FFFFu)
#  define DISP_E_ARRAYISLOCKED ((HRESULT)0x8002000Du)
#endif

/* fFeatures flags that OLE Automation sets but the Windows headers do not name. */
#ifndef FADF_DATADELETED
#  define FADF_DATADELETED ((uint16_t)0x1000)
#endif
#ifndef FADF_CREATEVECTOR
#  define FADF_CREATEVECTOR ((uint16_t)0x2000) /* the data lies in the record's own allocation */
#endif

#endif
