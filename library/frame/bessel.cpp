// Front ends over Boost.Math for the Bessel functions J, Y, I and K of orders 0 and 1 and of real
// order nu. Each settles NaN, infinities, poles, domain errors and the orders Boost cannot take
// before it calls Boost; whatever Boost raises is caught, and a NaN that Boost makes of arguments
// that are not NaN (its recurrences overflow into inf - inf) becomes the infinity it stands for.
// The ordinary cases are taken inline (special_functions.h); here are the rules for every other
// argument, in their order, and what the ordinary cases need out of line.
#include "boost_front.h"
#include "special_functions.h"

#include <cmath>

namespace tv {

namespace {

bool is_integer(double nu) { return nu == std::floor(nu); }

bool is_odd_integer(double n) { return std::fmod(n, 2.0) != 0; }

// An integer order outside the range of a 32-bit int, for which Boost raises its rounding error.
bool huge_integer_order(double nu) {
  return is_integer(nu) && (nu > 2147483647.0 || nu < -2147483648.0);
}

// The orders we never hand to Boost: every order beyond the 32-bit range, integral or not (Boost
// throws for them or runs a recurrence over every integer below the order), and -2^31, whose
// negation overflows in Boost's integer-order code.
bool order_beyond_int(double nu) { return std::fabs(nu) > 2147483647.0; }

// The sign of sin(mu*pi) for mu > 0 not an integer: + on (2k, 2k+1), - on (2k+1, 2k+2).
double sin_pi_sign(double mu) { return is_odd_integer(std::floor(mu)) ? -1.0 : 1.0; }

// The sign of cos(mu*pi) for mu >= 0, 0 at the half-integers.
double cos_pi_sign(double mu) {
  double r = std::fmod(mu, 2.0);
  if (r == 0.5 || r == 1.5) return 0;
  return (r < 0.5 || r > 1.5) ? 1.0 : -1.0;
}

// The sign of the unbounded value that a NaN from Boost stands for, 0 when there is none.
// J of a negative order -mu that is not an integer is cos(mu pi) J_mu - sin(mu pi) Y_mu, dominated
// by -sin(mu pi) Y_mu with Y_mu -> -infinity; Y_{-mu} = cos(mu pi) Y_mu + sin(mu pi) J_mu is
// dominated by cos(mu pi) Y_mu; I_{-mu} = I_mu + (2/pi) sin(mu pi) K_mu has a sure sign only when
// sin(mu pi) > 0; I of an integer order n is odd in x when n is odd; K is positive.
double unbounded_sign(bessel_kind kind, double nu, double x) {
  bool negative_fraction = nu < 0 && !is_integer(nu);
  switch (kind) {
    case bessel_kind::j:
      return negative_fraction ? sin_pi_sign(-nu) : 0;
    case bessel_kind::y:
      return nu >= 0 ? -1.0 : -cos_pi_sign(-nu);
    case bessel_kind::i:
      if (negative_fraction) return sin_pi_sign(-nu) > 0 ? 1.0 : 0;
      return (x < 0 && is_odd_integer(nu)) ? -1.0 : 1.0;
    case bessel_kind::k:
      return 1.0;
  }
  return 0;
}

// Boost's I and K run a recurrence over every integer between 0 and the order, which at orders
// near 2^31 takes many seconds. Beyond ten million (recurrence_limit) the leading term of Debye's
// uniform expansion decides instead: with z = x/nu and eta = sqrt(1+z^2) + ln(z/(1+sqrt(1+z^2))),
//   ln K_nu(x) = ln sqrt(pi/(2 nu)) - nu eta - ln(1+z^2)/4,
//   ln I_nu(x) = -ln sqrt(2 pi nu) + nu eta - ln(1+z^2)/4,
// with a relative error of order 1/nu. A value that lies more than a factor e beyond the overflow
// threshold is infinite, one more than a factor e below the smallest subnormal is zero; anything
// between is an answer we cannot give to double precision there, NaN with ERANGE.
enum class magnitude { zero, finite, infinite };

magnitude classify_log(double log_value) {
  const double log_max = std::log(DBL_MAX);
  const double log_min = std::log(std::numeric_limits<double>::denorm_min());
  if (log_value > log_max + 1) return magnitude::infinite;
  if (log_value < log_min - 1) return magnitude::zero;
  return magnitude::finite;
}

struct debye_logs {
  double log_i;
  double log_k;
};

// nu >= recurrence_limit, 0 < x <= DBL_MAX. Written without a logarithm of zero, so errno stays.
debye_logs debye(double nu, double x) {
  const double pi = 3.14159265358979323846;
  double h = std::hypot(nu, x);  // nu sqrt(1+z^2)
  double nu_eta = h + nu * (std::log(x) - std::log(nu + h));
  double quarter_log = 0.5 * (std::log(h) - std::log(nu));  // ln(1+z^2)/4
  return {-0.5 * std::log(2 * pi * nu) + nu_eta - quarter_log,
          0.5 * std::log(pi / (2 * nu)) - nu_eta - quarter_log};
}

double from_magnitude(magnitude m, double sign) {
  switch (m) {
    case magnitude::zero: return sign * 0.0;
    case magnitude::infinite: return with_errno(sign * inf_value(), ERANGE);
    case magnitude::finite: break;
  }
  return with_errno(nan_value(), ERANGE);
}

// K_nu(x), x > 0, |nu| beyond the recurrence limit (K is even in nu).
double besknu_large_order(double nu, double x) {
  return from_magnitude(classify_log(debye(std::fabs(nu), x).log_k), 1.0);
}

// I_nu(x), x != 0, |nu| beyond the recurrence limit; x < 0 only for integer orders.
double besinu_large_order(double nu, double x) {
  double mu = std::fabs(nu);
  debye_logs l = debye(mu, std::fabs(x));
  if (nu > 0 || is_integer(nu)) {  // I_{-n} = I_n, I_n(-x) = (-1)^n I_n(x)
    double sign = (x < 0 && is_odd_integer(mu)) ? -1.0 : 1.0;
    return from_magnitude(classify_log(l.log_i), sign);
  }
  // I_{-mu}(x) = I_mu(x) + (2/pi) sin(mu pi) K_mu(x): the larger term decides, and only when it
  // is larger by more than a factor e.
  const double pi = 3.14159265358979323846;
  double s = std::sin(pi * (mu - std::floor(mu)));  // |sin(mu pi)|
  double log_k_term = l.log_k + std::log(2 / pi * s);
  if (std::fabs(l.log_i - log_k_term) <= 1) return from_magnitude(magnitude::finite, 1.0);
  bool i_wins = l.log_i > log_k_term;
  return from_magnitude(classify_log(i_wins ? l.log_i : log_k_term),
                        i_wins ? 1.0 : sin_pi_sign(mu));
}

// K0 and K1 beyond the ordinary case: errno is kept where the value is finite (a subnormal K0 or
// K1 of a large x sets nothing, whatever Boost's inner steps set).
template <int Order>
double besk_order_01_rules(double x) {
  if (!positive_finite(x)) {
    if (std::isnan(x)) return x;
    if (x < 0) return with_errno(nan_value(), EDOM);
    if (x == inf_value()) return with_errno(0.0, ERANGE);
    return with_errno(inf_value(), ERANGE);  // either zero
  }
  int saved = errno;
  double v = bessel_value<bessel_kind::k>(Order, x);
  if (std::isfinite(v)) errno = saved;
  return v;
}

}  // namespace

double unbounded_bessel_value(bessel_kind kind, double nu, double x) {
  double sign = unbounded_sign(kind, nu, x);
  return with_errno(sign == 0 ? nan_value() : sign * inf_value(), ERANGE);
}

// J0 and J1 of an infinity or a NaN.
double besj01_rules(double x) {
  if (std::isnan(x)) return x;
  return with_errno(0.0, ERANGE);  // either infinity
}

// Y0 and Y1 share their rules.
double besy01_rules(double x) {
  if (std::isnan(x)) return x;
  if (x == inf_value()) return with_errno(0.0, ERANGE);
  return with_errno(nan_value(), EDOM);  // x <= 0
}

double besjnu_rules(double nu, double x) {
  if (std::isnan(nu) || std::isnan(x)) return nan_value();
  if (x < 0 && !is_integer(nu)) return with_errno(nan_value(), EDOM);  // -Infinity too
  if (std::isinf(x) || std::isinf(nu)) return with_errno(0.0, ERANGE);
  if (x < 0 && huge_integer_order(nu)) return with_errno(nan_value(), ERANGE);
  if (order_beyond_int(nu)) {
    // At x = 0 the value needs no Boost: 0, or the pole of a negative order that is not an
    // integer, signed as for the orders Boost takes.
    if (x == 0 && nu < 0 && !is_integer(nu)) return unbounded_bessel_value(bessel_kind::j, nu, x);
    if (x == 0) return 0.0;
    return with_errno(nan_value(), ERANGE);
  }
  return narrowed(bessel_value<bessel_kind::j>(nu, x));
}

double besynu_rules(double nu, double x) {
  if (std::isnan(nu) || std::isnan(x)) return nan_value();
  if (std::isinf(nu)) return with_errno(nan_value(), ERANGE);
  if (x < 0) return with_errno(nan_value(), EDOM);
  if (x == inf_value()) return with_errno(0.0, ERANGE);
  if (x == 0) return with_errno(-inf_value(), ERANGE);
  if (order_beyond_int(nu)) return with_errno(nan_value(), ERANGE);
  return narrowed(bessel_value<bessel_kind::y>(nu, x));
}

double besi0_rules(double x) {
  if (std::isnan(x)) return x;
  return with_errno(inf_value(), ERANGE);  // either infinity
}

double besi1_rules(double x) {
  if (std::isnan(x)) return x;
  return with_errno(x, ERANGE);  // the infinity of x's sign
}

double besinu_rules(double nu, double x) {
  if (std::isnan(nu) || std::isnan(x)) return nan_value();
  if (std::isinf(nu)) return with_errno(nan_value(), ERANGE);
  if (x == inf_value()) return with_errno(inf_value(), ERANGE);
  // The sign of I_nu at -Infinity, and of I_nu(0) for a negative order that is not an integer,
  // follows the parity of the integer part of nu.
  double parity_sign = is_odd_integer(std::trunc(nu)) ? -1.0 : 1.0;
  if (x == -inf_value()) return with_errno(parity_sign * inf_value(), ERANGE);
  if (x < 0 && !is_integer(nu)) return with_errno(nan_value(), EDOM);
  if (x == 0 && !is_integer(nu)) {
    if (nu > 0) return 0.0;
    return with_errno(parity_sign * inf_value(), ERANGE);
  }
  if (x == 0) return nu == 0 ? 1.0 : 0.0;
  if (x < 0 && huge_integer_order(nu)) return with_errno(nan_value(), ERANGE);
  if (order_beyond_int(nu)) return with_errno(nan_value(), ERANGE);
  if (std::fabs(nu) > recurrence_limit) return besinu_large_order(nu, x);
  return narrowed(bessel_value<bessel_kind::i>(nu, x));
}

double besk0_rules(double x) { return besk_order_01_rules<0>(x); }

double besk1_rules(double x) { return besk_order_01_rules<1>(x); }

double besknu_rules(double nu, double x) {
  if (std::isnan(nu) || std::isnan(x)) return nan_value();
  if (x == -inf_value()) return with_errno(nan_value(), EDOM);
  if (x == inf_value()) return with_errno(0.0, ERANGE);
  if (std::isinf(nu)) return with_errno(inf_value(), ERANGE);
  if (x < 0) return with_errno(nan_value(), EDOM);
  if (x == 0) return with_errno(inf_value(), ERANGE);
  if (order_beyond_int(nu)) return with_errno(nan_value(), ERANGE);
  if (std::fabs(nu) > recurrence_limit) return besknu_large_order(nu, x);
  return narrowed(bessel_value<bessel_kind::k>(nu, x));
}

}  // namespace tv
