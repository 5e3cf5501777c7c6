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

#include <cmath>

namespace tv {

namespace {

double boost_ei(double x) {
  return guarded_boost_value([x] { return boost::math::expint(x, errno_policy()); });
}

}  // namespace

double li(double x) {
  if (std::isnan(x)) return x;
  if (std::signbit(x)) return with_errno(nan_value(), EDOM);  // -0 and -Infinity too
  if (std::isinf(x)) return with_errno(inf_value(), ERANGE);
  if (x == 1) return with_errno(-inf_value(), ERANGE);
  if (x == 0) return 0.0;
  return narrowed(boost_ei(std::log(x)));
}

double ei(double x) {
  if (std::isnan(x)) return x;
  if (x == -inf_value()) return 0.0;
  if (x == inf_value()) return with_errno(inf_value(), ERANGE);
  if (x == 0) return with_errno(-inf_value(), ERANGE);
  return narrowed(boost_ei(x));
}

double e1(double x) {
  if (std::isnan(x)) return x;
  if (x == -inf_value()) return with_errno(-inf_value(), ERANGE);
  if (x == inf_value()) return 0.0;
  if (x == 0) return with_errno(inf_value(), ERANGE);
  // E1(x) = -Ei(-x); for x < 0 this is the real value -Ei(-x) as well.
  return -narrowed(boost_ei(-x));
}

double digamma(double x) {
  if (std::isnan(x)) return x;
  if (x == -inf_value()) return with_errno(nan_value(), ERANGE);
  if (x == inf_value()) return with_errno(inf_value(), ERANGE);
  if (x == 0 || (x < 0 && x == std::floor(x))) return with_errno(nan_value(), EDOM);
  return narrowed(
      guarded_boost_value([x] { return boost::math::digamma(x, errno_policy()); }));
}

double celli1(double k) {
  if (std::isnan(k)) return k;
  if (k < -1 || k > 1) return with_errno(nan_value(), EDOM);
  if (k == -1 || k == 1) return with_errno(inf_value(), ERANGE);
  return narrowed(guarded_boost_value([k] { return boost::math::ellint_1(k, errno_policy()); }));
}

double celli2(double k) {
  if (std::isnan(k)) return k;
  if (k < -1 || k > 1) return with_errno(nan_value(), EDOM);
  return narrowed(guarded_boost_value([k] { return boost::math::ellint_2(k, errno_policy()); }));
}

double celli3(double n, double k) {
  if (std::isnan(n) || std::isnan(k)) return nan_value();
  if (n == -inf_value()) return with_errno(0.0, ERANGE);
  if (std::isinf(k) || n == inf_value() || k < -1 || k > 1 || n >= 1)
    return with_errno(nan_value(), EDOM);
  if (k == -1 || k == 1) return with_errno(inf_value(), ERANGE);
  // Boost takes the modulus first, then the characteristic.
  return narrowed(
      guarded_boost_value([n, k] { return boost::math::ellint_3(k, n, errno_policy()); }));
}

}  // namespace tv
