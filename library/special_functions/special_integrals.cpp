// Front ends over Boost.Math for the exponential integrals Ei and E1, the logarithmic integral li,
// digamma and the complete elliptic integrals K(k), E(k) and Pi(n, k). Each settles NaN, infinities,
// poles and domain errors itself before it asks Boost for the ordinary case. The ordinary cases are
// taken inline (special_functions.h); here are the rules for every other argument, in their order.
#include "boost_front.h"
#include "special_functions.h"

#include <cfloat>
#include <cmath>

namespace tv {

double li_rules(double x) {
  if (std::isnan(x)) return x;
  if (std::signbit(x)) return with_errno(nan_value(), EDOM);  // -0 and -Infinity too
  if (std::isinf(x)) return with_errno(inf_value(), ERANGE);
  if (x == 1) return with_errno(-inf_value(), ERANGE);
  return 0.0;  // +0
}

double ei_rules(double x) {
  if (std::isnan(x)) return x;
  if (x == -inf_value()) return 0.0;
  if (x == inf_value()) return with_errno(inf_value(), ERANGE);
  return with_errno(-inf_value(), ERANGE);  // either zero
}

double e1_rules(double x) {
  if (std::isnan(x)) return x;
  if (x == -inf_value()) return with_errno(-inf_value(), ERANGE);
  if (x == inf_value()) return 0.0;
  return with_errno(inf_value(), ERANGE);  // either zero
}

double digamma_rules(double x) {
  if (std::isnan(x)) return x;
  if (x == -inf_value()) return with_errno(nan_value(), ERANGE);
  if (x == inf_value()) return with_errno(inf_value(), ERANGE);
  if (x == 0 || (x < 0 && x == std::floor(x))) return with_errno(nan_value(), EDOM);
  return narrowed(boost_digamma(x));
}

double celli1_rules(double k) {
  if (std::isnan(k)) return k;
  if (k < -1 || k > 1) return with_errno(nan_value(), EDOM);
  return with_errno(inf_value(), ERANGE);  // k = -1 or 1
}

double celli2_rules(double k) {
  if (std::isnan(k)) return k;
  return with_errno(nan_value(), EDOM);  // k < -1 or k > 1
}

double celli3_rules(double n, double k) {
  if (std::isnan(n) || std::isnan(k)) return nan_value();
  if (n == -inf_value()) return with_errno(0.0, ERANGE);
  if (std::isinf(k) || n == inf_value() || k < -1 || k > 1 || n >= 1)
    return with_errno(nan_value(), EDOM);
  return with_errno(inf_value(), ERANGE);  // k = -1 or 1
}

}  // namespace tv
