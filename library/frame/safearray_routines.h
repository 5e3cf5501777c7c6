// The library's own SAFEARRAY routines, over the published descriptor layout
// (include/tarvex_safearray.h). They keep the argument orders, results and error codes of the OLE
// Automation functions they stand for (SafeArrayGetUBound, SafeArrayGetLBound, SafeArrayGetDim,
// SafeArrayAccessData, SafeArrayUnaccessData, SafeArrayCreateVector, SafeArrayDestroy), so that
// arrays made by the VBA host can be read here and arrays made here can be read by the VBA host.
// Only the marshalling routines (array_marshalling.h) call them.
#ifndef TARVEX_FRAME_SAFEARRAY_ROUTINES_H
#define TARVEX_FRAME_SAFEARRAY_ROUTINES_H

#include <cstdint>

#include "safearray.h"

namespace tv {

// The descriptor accessors are defined here, inline: every VBA entry point reads a few bounds and
// takes and drops a lock per array argument, and a call for each would cost it more than the
// reading does.

namespace detail {

// The bound record of dimension dim (1 = leftmost), stored last dimension first. Read through a
// pointer: the record is declared with one bound and allocated with cDims of them.
inline const SAFEARRAYBOUND &bound_of(const SAFEARRAY *psa, unsigned int dim) {
  const SAFEARRAYBOUND *bounds = psa->rgsabound;
  return bounds[psa->cDims - dim];
}

inline HRESULT check_dimension(const SAFEARRAY *psa, unsigned int dim, const int *out) {
  if (psa == nullptr || out == nullptr) return E_INVALIDARG;
  if (dim == 0 || dim > psa->cDims) return DISP_E_BADINDEX;
  return S_OK;
}

}  // namespace detail

// Bounds of dimension `dim`, counted from 1 for the leftmost dimension. E_INVALIDARG for a NULL psa
// or result pointer, DISP_E_BADINDEX for dim 0 or dim > cDims.
inline HRESULT sa_get_ubound(const SAFEARRAY *psa, unsigned int dim, int *ub) {
  HRESULT hr = detail::check_dimension(psa, dim, ub);
  if (hr != S_OK) return hr;
  const SAFEARRAYBOUND &b = detail::bound_of(psa, dim);
  // lLbound + cElements - 1 in the descriptor's own 32-bit arithmetic, without signed overflow.
  *ub = static_cast<std::int32_t>(static_cast<std::uint32_t>(b.lLbound) + b.cElements - 1u);
  return S_OK;
}

inline HRESULT sa_get_lbound(const SAFEARRAY *psa, unsigned int dim, int *lb) {
  HRESULT hr = detail::check_dimension(psa, dim, lb);
  if (hr != S_OK) return hr;
  *lb = detail::bound_of(psa, dim).lLbound;
  return S_OK;
}

// cDims; 0 for a NULL psa.
inline unsigned int sa_get_dim(const SAFEARRAY *psa) { return psa == nullptr ? 0u : psa->cDims; }

// Locks the array (cLocks + 1) and yields its data. E_INVALIDARG for NULL arguments; E_UNEXPECTED,
// with *data := NULL, when cLocks is already 0xFFFF.
inline HRESULT sa_access_data(SAFEARRAY *psa, void **data) {
  if (psa == nullptr || data == nullptr) return E_INVALIDARG;
  if (psa->cLocks == 0xFFFFu) {
    *data = nullptr;
    return E_UNEXPECTED;
  }
  ++psa->cLocks;
  *data = psa->pvData;
  return S_OK;
}

// Unlocks the array. E_INVALIDARG for NULL; E_UNEXPECTED when it is not locked.
inline HRESULT sa_unaccess_data(SAFEARRAY *psa) {
  if (psa == nullptr) return E_INVALIDARG;
  if (psa->cLocks == 0) return E_UNEXPECTED;
  --psa->cLocks;
  return S_OK;
}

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
