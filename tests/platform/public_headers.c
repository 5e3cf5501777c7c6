/* The public headers stand alone: this file is compiled, by the tests beside it, as C and as C++
 * in the oldest and the newer dialects, with nothing but include/ on the include path; for Windows
 * also beside the system's <windows.h> and OLE headers, included before or after ours. */
#if defined(TV_WINDOWS_FIRST)
#  include <windows.h>
#  include <oleauto.h>
#endif

#include "tarvex.h"
#include "tarvex_vba.h"

#if defined(TV_WINDOWS_AFTER)
#  include <windows.h>
#  include <oleauto.h>
#endif

#if !defined(TARVEX_VERSION) || TARVEX_VERSION < 100 || TARVEX_VERSION_MAJOR < 0
#  error "the version macros must be usable in #if"
#endif

/* Each declaration is taken by a pointer of the type a caller would write for it. */
typedef void(TV_CDECL *dgesv_c)(int, int, int, double *, int *, int, double *, int *);
typedef void(TV_STDCALL *dgesv_vba)(const int32_t *, SAFEARRAY **, SAFEARRAY **, SAFEARRAY **,
                                    int32_t *, const int32_t *);
typedef VARIANT_BOOL(TV_STDCALL *classify_vba)(const double *);
typedef dcomplex(TV_CDECL *cadd_c)(dcomplex, dcomplex);

/* The first element of a one-dimensional Double array, read as the library reads it. */
static double first_element(SAFEARRAY **a) {
  if (a == 0 || *a == 0 || (*a)->cDims != 1 || (*a)->rgsabound[0].cElements == 0) return 0.0;
  return *(const double *)(*a)->pvData;
}

int main(void) {
  dgesv_c c = _dgesv;
  dgesv_vba v = TvDgesv;
  classify_vba k = TvIsNan;
  cadd_c z = _cadd;
  VARIANT_BOOL t = VARIANT_TRUE;
  double x = 1.0;
  SAFEARRAYBOUND bound;
  SAFEARRAY record;
  SAFEARRAY *pa = &record;
  bound.cElements = 1;
  bound.lLbound = 0;
  record.cDims = 1;
  record.fFeatures = 0;
  record.cbElements = sizeof x;
  record.cLocks = 0;
  record.pvData = &x;
  record.rgsabound[0] = bound;
  return (c != 0 && v != 0 && k != 0 && z != 0 && t == VARIANT_TRUE && first_element(&pa) == 1.0 &&
          sizeof(TARVEX_VERSION_STRING) > 1)
             ? 0
             : 1;
}
