// Front ends over Boost.Math for the exponential integrals Ei and E1, the logarithmic integral li,
// digamma and the complete elliptic integrals K(k), E(k) and Pi(n, k). Each settles NaN, infinities,
// poles and domain errors itself before it asks Boost for the ordinary case.
#include "boost_front.h"
#include "special_functions.h"

#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/ellint_2.hpp>
#include <boost/math/special_functions/ellint_3.hpp>
#include <boost/math/special_functions/expint.hpp>

#include <cfloat>
#include <cmath>

namespace tv {

namespace {

double boost_ei(double x) {
  return guarded_boost_value([x] { return boost::math::expint(x, boost_guarded_policy()); });
}

double boost_digamma(double x) {
  return guarded_boost_value([x] { return boost::math::digamma(x, boost_guarded_policy()); });
}

double boost_ellint_1(double k) {
  return guarded_boost_value([k] { return boost::math::ellint_1(k, boost_guarded_policy()); });
}

// Boost takes the modulus first, then the characteristic.
double boost_ellint_3(double n, double k) {
  return guarded_boost_value(
      [n, k] { return boost::math::ellint_3(k, n, boost_guarded_policy()); });
}

}  // namespace

// Each routine tests its ordinary case first, in one or two comparisons that a NaN fails, so that
// it reaches Boost at once; the rules for the other arguments follow, in their order.

double li(double x) {
  if (x > 0 && x <= DBL_MAX && x != 1) return narrowed(boost_ei(std::log(x)));
  if (std::isnan(x)) return x;
  if (std::signbit(x)) return with_errno(nan_value(), EDOM);  // -0 and -Infinity too
  if (std::isinf(x)) return with_errno(inf_value(), ERANGE);
  if (x == 1) return with_errno(-inf_value(), ERANGE);
  return 0.0;  // +0
}

double ei(double x) {
  if (std::fabs(x) <= DBL_MAX && x != 0) return narrowed(boost_ei(x));
  if (std::isnan(x)) return x;
  if (x == -inf_value()) return 0.0;
  if (x == inf_value()) return with_errno(inf_value(), ERANGE);
  return with_errno(-inf_value(), ERANGE);  // either zero
}

double e1(double x) {
  // E1(x) = -Ei(-x); for x < 0 this is the real value -Ei(-x) as well.
  if (std::fabs(x) <= DBL_MAX && x != 0) return -narrowed(boost_ei(-x));
  if (std::isnan(x)) return x;
  if (x == -inf_value()) return with_errno(-inf_value(), ERANGE);
  if (x == inf_value()) return 0.0;
  return with_errno(inf_value(), ERANGE);  // either zero
}

// Boost's digamma ends with its own narrowing test, which under our policy is narrowed's (ERANGE
// for an infinite or subnormal value): the ordinary case needs no second one.
double digamma(double x) {
  if (x > 0 && x <= DBL_MAX) return boost_digamma(x);
  if (std::isnan(x)) return x;
  if (x == -inf_value()) return with_errno(nan_value(), ERANGE);
  if (x == inf_value()) return with_errno(inf_value(), ERANGE);
  if (x == 0 || (x < 0 && x == std::floor(x))) return with_errno(nan_value(), EDOM);
  return narrowed(boost_digamma(x));
}

double celli1(double k) {
  if (std::fabs(k) < 1) return narrowed(boost_ellint_1(k));
  if (std::isnan(k)) return k;
  if (k < -1 || k > 1) return with_errno(nan_value(), EDOM);
  return with_errno(inf_value(), ERANGE);  // k = -1 or 1
}

double celli2(double k) {
  if (std::fabs(k) <= 1) return narrowed(guarded_boost_value([k] {
    return boost::math::ellint_2(k, boost_guarded_policy());
  }));
  if (std::isnan(k)) return k;
  return with_errno(nan_value(), EDOM);  // k < -1 or k > 1
}

double celli3(double n, double k) {
  if (n < 1 && n >= -DBL_MAX && std::fabs(k) < 1) return narrowed(boost_ellint_3(n, k));
  if (std::isnan(n) || std::isnan(k)) return nan_value();
  if (n == -inf_value()) return with_errno(0.0, ERANGE);
  if (std::isinf(k) || n == inf_value() || k < -1 || k > 1 || n >= 1)
    return with_errno(nan_value(), EDOM);
  return with_errno(inf_value(), ERANGE);  // k = -1 or 1
}

}  // namespace tv
