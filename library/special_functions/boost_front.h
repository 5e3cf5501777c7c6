// What the special-function front ends share: the narrowing test, errno, and the guard that keeps
// whatever Boost raises inside the library. The policy they call Boost with, boost_guarded_policy,
// is in boost_policy.h.
#ifndef TARVEX_SPECIAL_FUNCTIONS_BOOST_FRONT_H
#define TARVEX_SPECIAL_FUNCTIONS_BOOST_FRONT_H

#include "boost_policy.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <limits>

namespace tv {

inline double nan_value() { return std::numeric_limits<double>::quiet_NaN(); }
inline double inf_value() { return std::numeric_limits<double>::infinity(); }

// v unchanged; ERANGE when v is infinite or subnormal (an underflow to zero sets nothing).
inline double narrowed(double v) {
  double a = std::fabs(v);
  if (a > DBL_MAX || (a != 0 && a < DBL_MIN)) errno = ERANGE;
  return v;
}

// r with errno := e.
inline double with_errno(double r, int e) {
  errno = e;
  return r;
}

// Boost's value of compute(), or NaN with ERANGE when Boost raises anything: the value could not be
// reached in double precision (a series past its iteration limit, an order past an int). Always
// inline, so that a front end's ordinary case makes one call, Boost's.
template <class F>
__attribute__((always_inline)) inline double guarded_boost_value(F &&compute) {
  try {
    return compute();
  } catch (...) {
    return with_errno(nan_value(), ERANGE);
  }
}

}  // namespace tv

#endif
