// What the special-function front ends share: the Boost.Math policy they call it with, the
// narrowing test, and the guard that keeps whatever Boost raises inside the library.
#ifndef TARVEX_FRAME_BOOST_FRONT_H
#define TARVEX_FRAME_BOOST_FRONT_H

#include <boost/math/policies/policy.hpp>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <limits>

namespace tv {

// Domain errors set EDOM, poles, overflows and subnormal results ERANGE, each with Boost's documented
// value; evaluation stays in double (no promotion to long double, whose width differs by target).
// Unlike the library's boost_errno_policy (boost_policy.h), this one leaves Boost's evaluation and
// rounding errors (a series that does not converge, an order that does not fit an int) to throw:
// under errno_on_error Boost answers them with its last iterate or even its argument (J of order
// 3e9 at 1 comes back as 3e9, with EDOM), where the special functions answer NaN with ERANGE. The
// front ends catch them (guarded_boost_value, and the Bessel functions' own guard).
using errno_policy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::errno_on_error>,
    boost::math::policies::pole_error<boost::math::policies::errno_on_error>,
    boost::math::policies::overflow_error<boost::math::policies::errno_on_error>,
    boost::math::policies::denorm_error<boost::math::policies::errno_on_error>,
    boost::math::policies::promote_float<false>,
    boost::math::policies::promote_double<false>>;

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
// reached in double precision (a series past its iteration limit, an order past an int).
template <class F>
double guarded_boost_value(F &&compute) {
  try {
    return compute();
  } catch (...) {
    return with_errno(nan_value(), ERANGE);
  }
}

}  // namespace tv

#endif
