// Front ends over Boost.Math for the Bessel functions J, Y, I and K of orders 0 and 1 and of real
// order nu. Each settles NaN, infinities, poles, domain errors and the orders Boost cannot take
// before it calls Boost; whatever Boost raises is caught, and a NaN that Boost makes of arguments
// that are not NaN (its recurrences overflow into inf - inf) becomes the infinity it stands for.
// Where Boost's recurrences for I and K fail, beyond the order ten million and beyond the argument
// 705, those two come from Debye's uniform expansion instead. The ordinary cases are taken inline
// (special_functions.h); here are the rules for every other argument, in their order, and what the
// ordinary cases need out of line.
#include "bessel_debye_tables.h"
#include "boost_front.h"
#include "elementary/elementary.h"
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

// Debye's uniform expansion of I and K (DLMF 10.41.3-4), written with h = sqrt(nu^2 + x^2) and
// p = nu/h for nu >= 0, x > 0:
//   I_nu(x) = e^E / sqrt(2 pi h) * sum_k w_k(p^2) / h^k,
//   K_nu(x) = e^-E sqrt(pi / (2h)) * sum_k (-1)^k w_k(p^2) / h^k,
// with E = h - nu asinh(nu/x) (nu eta in Debye's notation) and u_k(p)/nu^k = w_k(p^2)/h^k for
// Debye's polynomials u_k (bessel_debye_tables.h). Written in h rather than nu the sums are series
// in 1/h that hold down to nu = 0, where they are Hankel's expansions for a large argument, and
// for h > 705 the first term left out, k = 7, is below 2e-20 of the sum whatever p is. The front
// ends take this expansion where Boost's recurrences fail: for orders beyond recurrence_limit,
// and for arguments beyond ik_argument_limit, where the values Boost starts its recurrences from
// have left the normal numbers.
//
// E is taken as x + d, d = nu^2/(h + x) - nu asinh(nu/x), so that x enters exactly and only d
// carries a rounding (for small orders E is then as exact as the argument), and the sum is kept in
// two doubles, e_hi + e_lo exactly. The exponential is taken at the end, once, with its factor.
constexpr double pi = 3.14159265358979323846;

struct debye_parts {
  double e_hi, e_lo;  // E
  double i_factor;    // I_nu(x) = i_factor e^E
  double k_factor;    // K_nu(x) = k_factor e^-E
};

// nu >= 0, 0 < x <= DBL_MAX, h > 705. nu/x may overflow to an infinite E: the factors stay finite.
debye_parts debye(double nu, double x) {
  using bessel_tables::debye_terms;
  using bessel_tables::debye_w;
  double h = std::hypot(nu, x);
  double d = nu * nu / (h + x) - nu * std::asinh(nu / x);
  double e_hi = x + d;
  double e_lo = 0;
  if (std::isfinite(e_hi)) {
    double b = e_hi - x;
    e_lo = (x - (e_hi - b)) + (d - b);
  }
  double r = 1 / h;
  double q = (nu / h) * (nu / h);
  double sum_i = 0, sum_k = 0;
  for (int k = debye_terms - 1; k >= 0; --k) {
    double w = 0;
    for (int j = k; j >= 0; --j) w = w * q + debye_w[k][j];
    sum_i = sum_i * r + w;
    sum_k = sum_k * -r + w;
  }
  double root_h = std::sqrt(h);
  return {e_hi, e_lo, sum_i / (std::sqrt(2 * pi) * root_h), std::sqrt(pi / 2) * sum_k / root_h};
}

// c e^(s + t), |t| no more than half an ulp of s, rounded once at the end where the value is in
// range: where e^s alone would leave the range it is taken in two halves (s/2 is exact).
double times_exp(double c, double s, double t) {
  double m = c * (1 + t);
  if (std::fabs(s) < 708) return m * std::exp(s);
  double half = std::exp(s / 2);
  return m * half * half;
}

// K_nu(x), x > 0, by Debye's expansion (K is even in nu), with errno as it was: the caller sets
// it from the value.
double besknu_debye(double nu, double x) {
  int saved = errno;
  debye_parts e = debye(std::fabs(nu), x);
  double v = times_exp(e.k_factor, -e.e_hi, -e.e_lo);
  errno = saved;
  return v;
}

// I_nu(x), x != 0, by Debye's expansion (x < 0 only for integer orders), with errno as it was:
// the caller sets it from the value.
double besinu_debye(double nu, double x) {
  int saved = errno;
  double mu = std::fabs(nu);
  debye_parts e = debye(mu, std::fabs(x));
  double v;
  if (nu >= 0 || is_integer(nu)) {  // I_{-n} = I_n, I_n(-x) = (-1)^n I_n(x)
    double sign = (x < 0 && is_odd_integer(mu)) ? -1.0 : 1.0;
    v = sign * times_exp(e.i_factor, e.e_hi, e.e_lo);
  } else {
    // I_{-mu} = I_mu + (2/pi) sin(mu pi) K_mu, with the larger of e^E and e^-E taken out.
    double k_term = 2 / pi * sin_pi(mu) * e.k_factor;
    if (e.e_hi >= 0)
      v = times_exp(e.i_factor + k_term * times_exp(1, -2 * e.e_hi, -2 * e.e_lo), e.e_hi, e.e_lo);
    else
      v = times_exp(k_term + e.i_factor * times_exp(1, 2 * e.e_hi, 2 * e.e_lo), -e.e_hi, -e.e_lo);
  }
  errno = saved;
  return v;
}

// A value of Debye's expansion at an argument beyond ik_argument_limit: the narrowing test, and
// ERANGE for a value too small for any double as well, as Boost's exponentials set it there for
// the orders that are not integers (its kernels of orders 0 and 1 keep their own errno).
double flagged_below_range(double v) {
  if (v == 0) return with_errno(v, ERANGE);
  return narrowed(v);
}

// The orders at which Boost computes I or K with kernels of their own, right at every argument,
// as besi0, besi1, besk0 and besk1 do: I of orders 0 and 1, K of orders 0 and +-1.
bool boost_kernel_order(bessel_kind kind, double nu) {
  if (kind == bessel_kind::k) nu = std::fabs(nu);
  return nu == 0 || nu == 1;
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
  if (std::fabs(nu) > recurrence_limit) return narrowed(besinu_debye(nu, x));
  if (std::fabs(x) > ik_argument_limit && !boost_kernel_order(bessel_kind::i, nu))
    return flagged_below_range(besinu_debye(nu, x));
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
  if (std::fabs(nu) > recurrence_limit) return narrowed(besknu_debye(nu, x));
  if (x > ik_argument_limit && !boost_kernel_order(bessel_kind::k, nu))
    return flagged_below_range(besknu_debye(nu, x));
  return narrowed(bessel_value<bessel_kind::k>(nu, x));
}

}  // namespace tv
