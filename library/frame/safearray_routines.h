// The library's own SAFEARRAY routines, over the published descriptor layout
// (include/tarvex_safearray.h). They keep the argument orders, results and error codes of the OLE
// Automation functions they stand for (SafeArrayGetUBound, SafeArrayGetLBound, SafeArrayGetDim,
// SafeArrayAccessData, SafeArrayUnaccessData, SafeArrayCreateVector, SafeArrayDestroy), so that
// arrays made by the VBA host can be read here and arrays made here can be read by the VBA host.
// Only the marshalling routines (array_marshalling.h) call them.
#ifndef TARVEX_FRAME_SAFEARRAY_ROUTINES_H
#define TARVEX_FRAME_SAFEARRAY_ROUTINES_H

#include "safearray.h"

namespace tv {

// Bounds of dimension `dim`, counted from 1 for the leftmost dimension. E_INVALIDARG for a NULL psa
// or result pointer, DISP_E_BADINDEX for dim 0 or dim > cDims.
HRESULT sa_get_ubound(const SAFEARRAY *psa, unsigned int dim, int *ub);
HRESULT sa_get_lbound(const SAFEARRAY *psa, unsigned int dim, int *lb);

// cDims; 0 for a NULL psa.
unsigned int sa_get_dim(const SAFEARRAY *psa);

// Locks the array (cLocks + 1) and yields its data. E_INVALIDARG for NULL arguments; E_UNEXPECTED,
// with *data := NULL, when cLocks is already 0xFFFF.
HRESULT sa_access_data(SAFEARRAY *psa, void **data);

// Unlocks the array. E_INVALIDARG for NULL; E_UNEXPECTED when it is not locked.
HRESULT sa_unaccess_data(SAFEARRAY *psa);

// A one-dimensional zero-filled vector of `count` elements of type vt (VT_R8 or VT_I4) with lower
// bound `lbound`, in one block: 16 bytes before the descriptor (the VARTYPE in the last 4 of them),
// the descriptor, then the elements. NULL for another vt, a block too large for 32-bit sizes, or a
// failed allocation.
SAFEARRAY *sa_create_vector(VARTYPE vt, int lbound, unsigned int count);

// Destroys a vector made by sa_create_vector: S_OK, also for NULL; DISP_E_ARRAYISLOCKED, changing
// nothing, while it is locked. A descriptor the library did not make (or has already destroyed) is
// left alone with E_INVALIDARG: its memory is not ours to free.
HRESULT sa_destroy(SAFEARRAY *psa);

}  // namespace tv

#endif
