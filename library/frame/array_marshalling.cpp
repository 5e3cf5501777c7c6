#include "array_marshalling.h"

#include <cstring>

#include "int_range.h"
#include "safearray_routines.h"

namespace tv {

namespace {

// The number of elements of dimension dim (1 = leftmost), from its bounds: false when the bounds
// cannot be read or the extent is beyond what an int index reaches.
bool dimension_extent(const SAFEARRAY *psa, unsigned int dim, int *extent) {
  int lower, upper;
  if (sa_get_lbound(psa, dim, &lower) != S_OK || sa_get_ubound(psa, dim, &upper) != S_OK) return false;
  // upper - lower + 1 in the descriptor's 32-bit arithmetic gives back the element count.
  const std::uint32_t count =
      static_cast<std::uint32_t>(upper) - static_cast<std::uint32_t>(lower) + 1u;
  if (!fits_int(count)) return false;
  *extent = static_cast<int>(count);
  return true;
}

// Locks the array and yields its data. An array without data (an empty one can have a NULL data
// pointer) is unlocked again and refused: NULL is how a refusal looks to the caller, who then would
// never release the lock.
void *lock(SAFEARRAY *psa) {
  void *data = nullptr;
  if (sa_access_data(psa, &data) != S_OK) return nullptr;
  if (data == nullptr) sa_unaccess_data(psa);
  return data;
}

}  // namespace

void *sa_vector_data(SAFEARRAY *psa, int need, int *extent, std::uint32_t element_size) {
  if (sa_get_dim(psa) != 1) return nullptr;
  if (!dimension_extent(psa, 1, extent)) return nullptr;
  if (*extent < need) return nullptr;
  if (psa->cbElements != element_size) return nullptr;
  return lock(psa);
}

void *sa_matrix_data(SAFEARRAY *psa, int mode, int m, int n, int *ld, int *ncols) {
  if (sa_get_dim(psa) == 2) {
    if (!dimension_extent(psa, 1, ld) || *ld < m) return nullptr;
    if (!dimension_extent(psa, 2, ncols) || *ncols < n) return nullptr;
  } else {
    if (!(mode == sa_matrix_or_block || (mode == sa_matrix_or_column && n == 1))) return nullptr;
    *ncols = 0;
    if (sa_get_dim(psa) != 1) return nullptr;
    // m x n in 64 bits: two int counts can exceed the int range together.
    if (!dimension_extent(psa, 1, ld) || *ld < std::int64_t{m} * n) return nullptr;
  }
  if (psa->cbElements != double_element) return nullptr;
  return lock(psa);
}

SAFEARRAY *sa_from_vector(int count, const double *src) {
  if (count < 0) return nullptr;
  SAFEARRAY *psa = sa_create_vector(VT_R8, 0, static_cast<unsigned int>(count));
  if (psa == nullptr || src == nullptr) return psa;
  void *data = nullptr;
  if (sa_access_data(psa, &data) != S_OK) {
    sa_destroy(psa);
    return nullptr;
  }
  if (count > 0) std::memcpy(data, src, static_cast<std::size_t>(count) * sizeof(double));
  sa_unaccess_data(psa);
  return psa;
}

HRESULT sa_free(SAFEARRAY *psa) { return sa_destroy(psa); }

HRESULT sa_to_vector(int count, SAFEARRAY *psa, double *dst) {
  void *data = nullptr;
  HRESULT hr = sa_access_data(psa, &data);
  if (hr != S_OK) return hr;
  int extent = 0;
  if (sa_get_dim(psa) != 1 || data == nullptr || psa->cbElements != double_element ||
      !dimension_extent(psa, 1, &extent)) {
    hr = E_INVALIDARG;
  } else {
    const int copied = count < extent ? count : extent;
    if (copied > 0) std::memcpy(dst, data, static_cast<std::size_t>(copied) * sizeof(double));
    if (copied < count) hr = DISP_E_BADINDEX;
  }
  sa_unaccess_data(psa);
  return hr;
}

bool hold_vector(held_array &held, SAFEARRAY **var, std::int64_t need, std::uint32_t element_size,
                 int *extent) {
  if (!fits_int(need)) return false;
  int count = 0;
  held.psa = *var;
  held.data = sa_vector_data(held.psa, static_cast<int>(need), extent ? extent : &count, element_size);
  return held.data != nullptr;
}

bool hold_doubles(held_array &held, SAFEARRAY **var, std::int64_t need, int *extent) {
  return hold_vector(held, var, need, double_element, extent);
}

}  // namespace tv
