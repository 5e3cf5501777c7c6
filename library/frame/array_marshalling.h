// Marshalling between VBA arrays (SAFEARRAY descriptors) and the plain arrays of the C entry points.
//
// The VBA entry points check each array argument, lock it and use its memory in place (VBA stores it
// column-major, as the C entry points expect), then unlock it; the VBA callback trampolines make,
// fill, read back and destroy one-dimensional Double arrays for the user's procedure. Lower bounds
// do not matter: element 1 of the library's view is the array's first element.
//
// Every refusal is a NULL (or an error code) and leaves the array's lock count as it was; the caller
// turns a refused array into Info = -(its argument position). Each entry point calls sa_release_data
// once for each array argument with the pointer its check returned (NULL when the check failed or was
// never made), so exactly the arrays that were locked are unlocked.
#ifndef TARVEX_FRAME_ARRAY_MARSHALLING_H
#define TARVEX_FRAME_ARRAY_MARSHALLING_H

#include <cstdint>

#include "safearray.h"
#include "safearray_routines.h"

namespace tv {

// Element sizes the routines read and write. An array is taken only when its elements have exactly
// that size: smaller ones (a VBA Integer array where Longs are read, a Single array where Doubles
// are) would run the library past the array's end, larger ones (a Double array where Longs are
// read, a Variant array where Doubles are) would be read and written as the wrong numbers. The size
// is what every descriptor records; a VARTYPE only some carry, so arrays of one size are not told
// apart (a Single array where Longs are read is taken).
constexpr std::uint32_t long_element = 4;    // VBA Long, int32_t
constexpr std::uint32_t double_element = 8;  // VBA Double

// A one-dimensional array of at least `need` elements of exactly `element_size` bytes. On success
// the array is locked, *extent holds its number of elements and the data pointer is returned; NULL
// otherwise (*extent is written only once the array is known to be one-dimensional).
void *sa_vector_data(SAFEARRAY *psa, int need, int *extent, std::uint32_t element_size);

// Modes of sa_matrix_data.
enum : int {
  sa_matrix_only = 0,      // a two-dimensional array
  sa_matrix_or_block = 1,  // or a vector of at least m x n elements
  sa_matrix_or_column = 2  // or, when n = 1, a vector of at least m elements (a single right-hand side)
};

// A Double array that can hold an m x n matrix: two-dimensional with at least m rows and n columns
// (*ld := its row count, *ncols := its column count), or, as the mode allows, one-dimensional
// (*ld := its extent, *ncols := 0). On success the array is locked and its data returned; NULL
// otherwise. Outputs written before a failed check keep their values; use them only on success.
void *sa_matrix_data(SAFEARRAY *psa, int mode, int m, int n, int *ld, int *ncols);

// Unlocks psa when data is not NULL and returns the unlock's result; does nothing and returns 0 for
// a NULL data.
inline HRESULT sa_release_data(SAFEARRAY *psa, void *data) {
  if (data == nullptr) return S_OK;
  return sa_unaccess_data(psa);
}

// A new 0-based Double vector of `count` elements holding a copy of src[0..count), or zero-filled for
// a NULL src; NULL when it cannot be made (a negative count included).
SAFEARRAY *sa_from_vector(int count, const double *src);

// Destroys a vector made by sa_from_vector (see sa_destroy).
HRESULT sa_free(SAFEARRAY *psa);

// Copies the first `count` elements of a Double vector to dst. The array is read afresh: the VBA
// procedure it was handed to may have re-dimensioned or erased it. Returns S_OK when count elements
// were copied; the lock's error without copying; E_INVALIDARG, copying nothing, when the array is no
// longer a one-dimensional Double array with data; DISP_E_BADINDEX when it holds fewer than count
// elements, after copying those it holds.
HRESULT sa_to_vector(int count, SAFEARRAY *psa, double *dst);

// An array argument of an entry point, checked and locked for the duration of the call: the
// destructor releases it on every path out of the entry point.
struct held_array {
  SAFEARRAY *psa = nullptr;
  void *data = nullptr;
  held_array() = default;
  held_array(const held_array &) = delete;
  held_array &operator=(const held_array &) = delete;
  ~held_array() { sa_release_data(psa, data); }
};

// Checks *var as a one-dimensional array of at least `need` elements of `element_size` bytes (see
// sa_vector_data) and locks it into `held`; false when it is refused. The need is counted in 64
// bits: one that no extent can reach is refused rather than narrowed. `extent`, when given,
// receives the array's element count.
bool hold_vector(held_array &held, SAFEARRAY **var, std::int64_t need, std::uint32_t element_size,
                 int *extent = nullptr);

// hold_vector for a Double vector, the array every solver and interpolation form takes.
bool hold_doubles(held_array &held, SAFEARRAY **var, std::int64_t need, int *extent = nullptr);

// The Doubles of a held array, from element `off` (counted from 0) on.
inline double *doubles(const held_array &held, std::int64_t off = 0) {
  return static_cast<double *>(held.data) + off;
}

}  // namespace tv

#endif
