// The arrays and logicals of the published routines as this library writes them. Vectors and
// column-major matrices are indexed 1-based through vec and mat, as MINPACK's text indexes them;
// UNCMIN's routines index from 0 through elem. A logical is an int: true is -1, false 0, and it is
// read by its lowest bit.
#ifndef TARVEX_FRAME_PUBLISHED_ARRAYS_H
#define TARVEX_FRAME_PUBLISHED_ARRAYS_H

#include <cstddef>
#include <cstdint>

namespace tv {

constexpr int flag_true = -1;
constexpr int flag_false = 0;

constexpr bool is_true(int flag) { return (flag & 1) != 0; }

// Element i (1-based) of a vector.
template <typename T>
inline T &vec(T *v, std::int64_t i) {
  return v[i - 1];
}

// Element (i, j) (1-based) of a column-major matrix with leading dimension ld.
template <typename T>
inline T &mat(T *a, std::int64_t ld, std::int64_t i, std::int64_t j) {
  return a[(i - 1) + (j - 1) * ld];
}

// Element (i, j), counted from 0, of a column-major matrix with leading dimension nr.
inline double &elem(double *a, int nr, int i, int j) {
  return a[i + static_cast<std::ptrdiff_t>(j) * nr];
}
inline double elem(const double *a, int nr, int i, int j) {
  return a[i + static_cast<std::ptrdiff_t>(j) * nr];
}

}  // namespace tv

#endif
