// Front ends over Boost.Math for the Bessel functions J, Y, I and K of orders 0 and 1 and of real
// order nu. Each settles NaN, infinities, poles, domain errors and the orders Boost cannot take
// before it calls Boost; whatever Boost raises is caught, and a NaN that Boost makes of arguments
// that are not NaN (its recurrences overflow into inf - inf) becomes the infinity it stands for.
// Where Boost's recurrences for I and K fail or only cost time, beyond the order 2000 and beyond
// the argument 705, those two come from Debye's uniform expansion instead; at tiny arguments all
// four come from the leading terms of their series, beyond DBL_MAX/pi J and Y from Hankel's
// expansion, and J and Y of large orders beyond the range of doubles, or where Boost is sure to
// give up, are answered without its recurrences. A zero of J, Y, I or K of a real order at x != 0
// sets no errno on any path (real_order_value). The ordinary cases are taken inline
// (special_functions.h); here are the rules for every other argument, in their order, and what the
// ordinary cases need out of line.
#include "bessel_debye_tables.h"
#include "bessel_double_double_tables.h"
#include "bessel_tiny.h"
#include "boost_front.h"
#include "double_double.h"
#include "elementary/elementary.h"
#include "special_functions.h"

#include <cfloat>
#include <cmath>

namespace tv {

namespace {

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
// ends take this expansion where Boost's recurrences fail or only cost time: for orders beyond
// recurrence_limit (where h > 2000), and for arguments beyond ik_argument_limit, where the values
// Boost starts its recurrences from have left the normal numbers.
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
// range: where e^s alone would leave the range it is taken in two halves (s/2 is exact). Far
// beyond the range t changes nothing that shows, and from |s| = 2^53 on, where it may reach 1,
// 1 + t is no longer e^t (and may be 0): there it is left out.
double times_exp(double c, double s, double t) {
  double m = std::fabs(s) < 1500 ? c * (1 + t) : c;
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

// Whether the leading terms take J, Y, I or K of order nu at x != 0: below tiny_argument for the
// orders that are not integers. Boost's kernels of the integer orders hold down to the smallest
// subnormal but for two: Y0 of a subnormal x, whose logarithm takes x/2, which is then not a
// double, and I of a negative integer order at the smallest subnormal, where x/2 is 0 (NaN).
bool below_tiny_argument(bessel_kind kind, double nu, double x) {
  if (!is_integer(nu)) return std::fabs(x) < tiny_argument;
  if (kind == bessel_kind::y) return nu == 0 && x < DBL_MIN;
  return kind == bessel_kind::i && std::fabs(x) / 2 == 0;
}

// One of the four at 0 < |x| < tiny_argument (x < 0 only for J and I of integer orders, whose
// values there follow from their parity in x), with the narrowing test; errno as it was before.
// Where the value is a double Boost's is asked as well, and kept where it lies within four units of
// the leading term, so that it keeps its bits wherever it was right; the rest of its values there
// are infinities, zeros, NaN or off by more. It is not asked where the term is beyond the range of
// doubles (Boost's value, where right, is the same zero or infinity) nor at the smallest subnormal,
// where its x/2 is 0 and its values zeros, infinities and NaN, some after milliseconds.
template <bessel_kind Kind, typename Order>
double tiny_argument_value(Order nu, double x) {
  const bessel_leading_term term = bessel_tiny_leading_term(Kind, nu, x);
  const double v = term.rounded;
  if (v == 0 || std::isinf(v) || std::fabs(x) / 2 == 0) return narrowed(v);
  const int saved = errno;
  const double boost = bessel_value<Kind>(nu, x);
  errno = saved;
  return narrowed(within_four_units(boost, term) ? boost : v);
}

// ---- J and Y of large orders beyond the range of doubles ----------------------------------------

// Whether J_mu(x) is below every double and Y_mu(x) beyond them, for mu beyond ordinary_order. For
// x < mu, with z = x/mu, w = sqrt(1 - z^2) and E = mu (ln((1 + w)/z) - w), J_mu(x) <= e^-E
// (Kapteyn's inequality) and -Y_mu(x) = e^E sqrt(2 / (pi mu w)) (1 + O(1/mu)) (Debye's expansion);
// at E > 800 both are beyond the range by a wide margin for every order up to 2^31. Boost takes up
// to milliseconds to find these infinities and zeros, and misses the sign of some.
bool jy_beyond_range(double mu, double x) {
  if (!(x < mu)) return false;
  const double z = x / mu;
  const double w = std::sqrt((1 - z) * (1 + z));
  return mu * (std::log1p(w) - std::log(z) - w) > 800;
}

// J or Y where jy_beyond_range holds for |nu| and |x| (an infinity with ERANGE, a zero without):
// J_mu = 0 and Y_mu = -infinity, and for the negative orders
// J_-mu = cos(mu pi) J_mu - sin(mu pi) Y_mu and Y_-mu = sin(mu pi) J_mu + cos(mu pi) Y_mu
// (J_-n = (-1)^n J_n and Y_-n = (-1)^n Y_n for the integers; Y of a negative half-integer order is
// sin(mu pi) J_mu, a zero).
double jy_beyond_range_value(bessel_kind kind, double nu, double x) {
  const double mu = -nu;
  if (kind == bessel_kind::y && nu < 0 && !is_integer(nu) && cos_pi_sign(mu) == 0)
    return sin_pi_sign(mu) * 0.0;
  if (kind == bessel_kind::y || (nu < 0 && !is_integer(nu)))
    return unbounded_bessel_value(kind, nu, x);
  const bool odd = is_odd_integer(nu);  // J_-n(x) = (-1)^n J_n(x), J_n(-x) = (-1)^n J_n(x)
  const bool negative = (nu < 0 && odd) != (x < 0 && odd);
  return negative ? -0.0 : 0.0;
}

// ---- J and Y beyond DBL_MAX/pi ------------------------------------------------------------------

// Whether Boost's J and Y are lost at |x|: its amplitude sqrt(2/(pi x)) overflows in pi x.
bool beyond_hankel_argument(double x) { return pi * std::fabs(x) > DBL_MAX; }

// x/pi modulo 2, x = m 2^e >= 1 (m a whole number below 2^53): with 1/pi = sum_j c_j 2^(-24 (j+1))
// (bessel_double_double_tables.h) and m split into halves of 27 and 26 bits, every product of a
// half with a group is exact; those whose scale is 2^1 or more are even and left out, the rest are
// taken modulo 2 exactly and summed, largest first, to some 2^-100.
double_double over_pi_modulo_2(double x) {
  using bessel_tables::inverse_pi_group_count;
  using bessel_tables::inverse_pi_groups;
  int exponent;
  const double m = std::ldexp(std::frexp(x, &exponent), 53);
  const int e = exponent - 53;
  const double m_high = std::floor(std::ldexp(m, -26));
  const double m_low = m - std::ldexp(m_high, 26);
  double_double sum = dd_of(0);
  for (int j = 0; j < inverse_pi_group_count; ++j) {
    const int scale = e - 24 * (j + 1);
    if (scale >= 1) continue;
    const double high = std::fmod(std::ldexp(m_high * inverse_pi_groups[j], scale + 26), 2.0);
    const double low = std::fmod(std::ldexp(m_low * inverse_pi_groups[j], scale), 2.0);
    sum = sum + dd_of(high) + dd_of(low);
    sum = sum - dd_of(2 * std::floor(sum.hi / 2));
  }
  return sum;
}

// J_nu(x) or Y_nu(x) at x > DBL_MAX/pi (|x| for J of an integer order, with its parity): the first
// term of Hankel's expansion, sqrt(2/(pi x)) cos(x - phi) and sqrt(2/(pi x)) sin(x - phi) with
// phi = (nu/2 + 1/4) pi, whose next terms are smaller by (4 nu^2 - 1)/(8x) < 2^-900 for every
// order below 2^31. The phase (x - phi)/pi is x/pi modulo 2 to some 2^-100 less nu/2 + 1/4 exactly,
// so that the value keeps its digits where x - phi is near a multiple of pi/2.
double hankel_value(bessel_kind kind, double nu, double x) {
  const int saved = errno;
  const double ax = std::fabs(x);
  const double_double turn = two_sum(nu / 2, 0.25);  // exact, |nu| < 2^31
  const dd_sin_cos phase = dd_sin_cos_pi(over_pi_modulo_2(ax) - turn);
  // sqrt(x) to double-double: the residual x - root^2 is exact, formed at a quarter of x so that
  // root^2 cannot overflow near DBL_MAX.
  const double root = std::sqrt(ax);
  const double_double square = two_product(root / 2, root / 2);
  const double residual = 4 * ((ax / 4 - square.hi) - square.lo);
  const double_double root_x = quick_two_sum(root, residual / (2 * root));
  const double_double amplitude = bessel_tables::sqrt_2_over_pi / root_x;
  double v = (amplitude * (kind == bessel_kind::j ? phase.c : phase.s)).hi;
  if (x < 0 && is_odd_integer(nu)) v = -v;  // J_n(-x) = (-1)^n J_n(x)
  errno = saved;
  return narrowed(v);
}

// Whether Boost gives up on J or Y of order nu at x (x > 0; |x| for J of an integer order) after
// running its recurrences: from the order 999999.5 on, which Boost rounds to the million that its
// series checks refuse, every argument that its expansion for large x does not take ends in such
// a refusal, some only after a continued fraction of up to 10^8 steps (seconds). The expansion
// takes x > |nu| 2^-6.5 (Y of an integer order: x > |nu| / 250), Boost's own tests written as it
// writes them; below the order's range (jy_beyond_range) the front end has answered already.
bool boost_gives_up_on_jy(bessel_kind kind, double nu, double x) {
  const double mu = std::fabs(nu);
  if (mu < 999999.5) return false;
  if (kind == bessel_kind::y && is_integer(nu)) return !(mu < x * 0.004f);
  return !(mu < x * std::sqrt(0x1p-13));
}

}  // namespace

double y_overflow_of_negative_order(double nu, double v) {
  if (is_integer(nu) || cos_pi_sign(-nu) == 0) return v;  // Boost's own reflection holds there
  return -cos_pi_sign(-nu) * inf_value();
}

double unbounded_bessel_value(bessel_kind kind, double nu, double x) {
  double sign = unbounded_sign(kind, nu, x);
  return with_errno(sign == 0 ? nan_value() : sign * inf_value(), ERANGE);
}

// J0 and J1 beyond their ordinary case: an infinity, a NaN, or x beyond DBL_MAX/pi.
double besj01_rules(int order, double x) {
  if (std::isnan(x)) return x;
  if (std::isinf(x)) return with_errno(0.0, ERANGE);
  if (beyond_hankel_argument(x)) return hankel_value(bessel_kind::j, order, x);
  return narrowed(bessel_value<bessel_kind::j>(order, x));
}

// Y0 and Y1 share their rules; Y0 of a subnormal x comes from the leading term of its series.
double besy01_rules(int order, double x) {
  if (std::isnan(x)) return x;
  if (x == inf_value()) return with_errno(0.0, ERANGE);
  if (x <= 0) return with_errno(nan_value(), EDOM);
  if (below_tiny_argument(bessel_kind::y, order, x))
    return tiny_argument_value<bessel_kind::y>(order, x);
  if (beyond_hankel_argument(x)) return hankel_value(bessel_kind::y, order, x);
  return narrowed(bessel_value<bessel_kind::y>(order, x));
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
  if (x == 0) return narrowed(bessel_value<bessel_kind::j>(nu, x));
  if (below_tiny_argument(bessel_kind::j, nu, x))
    return tiny_argument_value<bessel_kind::j>(nu, x);
  if (beyond_hankel_argument(x)) return hankel_value(bessel_kind::j, nu, x);
  if (!ordinary_order(nu) && jy_beyond_range(std::fabs(nu), std::fabs(x)))
    return jy_beyond_range_value(bessel_kind::j, nu, x);
  if (boost_gives_up_on_jy(bessel_kind::j, nu, std::fabs(x)))
    return with_errno(nan_value(), ERANGE);
  return narrowed(real_order_value<bessel_kind::j>(nu, x));
}

double besynu_rules(double nu, double x) {
  if (std::isnan(nu) || std::isnan(x)) return nan_value();
  if (std::isinf(nu)) return with_errno(nan_value(), ERANGE);
  if (x < 0) return with_errno(nan_value(), EDOM);
  if (x == inf_value()) return with_errno(0.0, ERANGE);
  if (x == 0) return with_errno(-inf_value(), ERANGE);
  if (order_beyond_int(nu)) return with_errno(nan_value(), ERANGE);
  if (below_tiny_argument(bessel_kind::y, nu, x))
    return tiny_argument_value<bessel_kind::y>(nu, x);
  if (beyond_hankel_argument(x)) return hankel_value(bessel_kind::y, nu, x);
  if (!ordinary_order(nu) && jy_beyond_range(std::fabs(nu), x))
    return jy_beyond_range_value(bessel_kind::y, nu, x);
  if (boost_gives_up_on_jy(bessel_kind::y, nu, x)) return with_errno(nan_value(), ERANGE);
  if (x < y_reflection_limit && is_integer(nu)) {
    // Y_-n = (-1)^n Y_n. Boost's Y_n of an order from 172 up is NaN there, where (n-1)! (2/x)^n
    // overflows: -infinity.
    double v = real_order_value<bessel_kind::y>(std::fabs(nu), x);
    if (std::isnan(v)) v = -inf_value();
    v = narrowed(v);
    return nu < 0 && is_odd_integer(nu) ? -v : v;
  }
  return narrowed(real_order_value<bessel_kind::y>(nu, x));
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
  if (below_tiny_argument(bessel_kind::i, nu, x))
    return tiny_argument_value<bessel_kind::i>(nu, x);
  if (std::fabs(x) > ik_argument_limit && !boost_kernel_order(bessel_kind::i, nu))
    return narrowed(besinu_debye(nu, x));
  return narrowed(real_order_value<bessel_kind::i>(nu, x));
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
  if (below_tiny_argument(bessel_kind::k, nu, x))
    return tiny_argument_value<bessel_kind::k>(nu, x);
  if (x > ik_argument_limit && !boost_kernel_order(bessel_kind::k, nu))
    return narrowed(besknu_debye(nu, x));
  return narrowed(real_order_value<bessel_kind::k>(nu, x));
}

}  // namespace tv
