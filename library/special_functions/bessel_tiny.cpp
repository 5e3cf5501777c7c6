// J, Y, I and K at tiny arguments: the leading terms of their series about 0.
//
// Below tiny_argument the leading terms are the functions: every later term is smaller by a factor
// below 2^-250 (by (x/2)^2 / |(k + nu) k| for J and I, by (x/2)^(2 mu) times a factor that is
// large only where mu is near an integer k >= 1, and there below 2^52 |x/2|^(2k - 2mu) ... for K
// and Y), and the orders whose values are doubles at all are small (|nu| < 3):
//   J_nu(x), I_nu(x) = (x/2)^nu / Gamma(1 + nu)   (J_-n = (-1)^n J_n and I_-n = I_n for integers)
//   K_mu(x) = Gamma(mu)/2 (x/2)^-mu,  Y_mu(x) = -Gamma(mu)/pi (x/2)^-mu   (mu >= 1/4)
//   Y_-mu(x) = cos(mu pi) Y_mu(x) + sin(mu pi) J_mu(x)
// where the second term of the last counts only at the half-integers, at which cos(mu pi) = 0
// (elsewhere |cos(mu pi)| > 2^-52 and J_mu / Y_mu < 2^-511). For |nu| < 1/4 the two powers
// (x/2)^+-nu of K and Y are close, and Temme's form takes them: with L = ln(x/2), t = nu L,
// a = (x/2)^nu = e^t and Temme's gamma_1 and gamma_2 (bessel_double_double_tables.h),
//   K_nu(x) = nu pi / sin(nu pi) (cosh(t) gamma_1 - L sinh(t)/t gamma_2)
//   Y_nu(x) = -2/pi K_nu(x) - tan(nu pi/2) a (gamma_2 - nu gamma_1)
// (the last factor is 1/Gamma(1 + nu)), which at nu = 0 are -(L + gamma) and 2/pi (L + gamma).
//
// The terms are formed in double-double arithmetic to some 2^-100 of themselves, so that the front
// ends can tell whether a value Boost gives there lies within four units of the true one
// (bessel.cpp). Beyond the order 16, where every value is beyond the range of doubles by a wide
// margin, the powers and the gamma function are taken in doubles only.
#include "bessel_tiny.h"

#include "bessel_double_double_tables.h"
#include "double_double.h"

#include <boost/math/special_functions/gamma.hpp>

#include <cfloat>
#include <cmath>

namespace tv {

namespace {

// ---- Numbers far beyond the range of doubles: m 2^e, m a double-double, e whole ---------------

struct scaled {
  double_double m;
  double e;
};

scaled of_dd(double_double m) { return {m, 0}; }
scaled operator*(scaled a, scaled b) { return {a.m * b.m, a.e + b.e}; }
scaled operator/(scaled a, scaled b) { return {a.m / b.m, a.e - b.e}; }
scaled operator*(scaled a, double_double c) { return {a.m * c, a.e}; }

// The double nearest to s: an overflow gives an infinity and an underflow a zero, of the sign of
// s. A subnormal value is rounded from hi and then moved by one unit where lo puts it beyond the
// midpoint between two of them; at the midpoint itself (I_1 of the smallest subnormal is just
// above 2^-1075) the terms of the series left out decide, which move the value away from zero
// where rest_sign is +1 (I) and towards it where it is -1 (J).
double value_of(scaled s, double rest_sign) {
  const double hi = s.m.hi;
  if (hi == 0 || !std::isfinite(hi)) return hi;
  const double exponent = std::ilogb(hi) + s.e;
  if (exponent > 1100) return std::copysign(inf_value(), hi);
  if (exponent < -1100) return std::copysign(0.0, hi);
  const int e = static_cast<int>(s.e);
  double r = std::ldexp(hi, e);
  if (std::fabs(r) < DBL_MIN) {
    const double rest = (hi - std::ldexp(r, -e)) + s.m.lo;  // hi - r 2^-e is exact
    const double half_unit = std::ldexp(1.0, -1075 - e);
    const double unit = std::numeric_limits<double>::denorm_min();
    const double beyond = hi > 0 ? rest_sign : -rest_sign;  // where the terms left out go
    if (rest > half_unit || (rest == half_unit && beyond > 0)) r += unit;
    if (rest < -half_unit || (rest == -half_unit && beyond < 0)) r -= unit;
  }
  return r;
}

// ---- The pieces of the leading terms -------------------------------------------------------------

// Beyond this order the values are far beyond the range of doubles at every tiny argument, and the
// pieces need only their exponents and signs.
constexpr double largest_exact_order = 16;

// (x/2)^p, 0 < x < tiny_argument. With x = f 2^k (f in [1/2, 1)) it is 2^W e^(p ln f + F ln 2),
// where (k-1) p = W + F is split exactly into a whole number W and a fraction F.
scaled half_power(double x, double p) {
  int k;
  const double f = std::frexp(x, &k);
  const double n = k - 1;
  if (std::fabs(p) > 4 * largest_exact_order) {
    const double q = p * (n + std::log2(f));
    const double whole = std::floor(q);
    return {dd_of(std::exp2(q - whole)), whole};
  }
  const double q = n * p;
  const double whole = std::nearbyint(q);
  const double_double fraction = two_sum(q - whole, two_product(n, p).lo);
  return {dd_exp(dd_log(f) * dd_of(p) + fraction * bessel_tables::ln_2), whole};
}

// 1/Gamma(1 + nu): with nu = n + t, n whole, |t| <= 1/2, 1/Gamma(1 + t) from its Taylor series and
// the recurrence Gamma(1 + z) = z Gamma(z), each factor t + i formed exactly (0 at the poles).
// Beyond largest_exact_order through Boost's logarithm of the gamma function, with its sign.
scaled reciprocal_gamma_1p(double nu) {
  if (std::fabs(nu) > largest_exact_order) {
    int sign = 1;
    const double log2_gamma =
        boost::math::lgamma(nu + 1, &sign, boost_guarded_policy()) / bessel_tables::ln_2.hi;
    const double whole = std::ceil(log2_gamma);
    return {dd_of(sign * std::exp2(whole - log2_gamma)), -whole};
  }
  const double n = std::nearbyint(nu);
  const double t = nu - n;
  double_double s = dd_of(0);
  for (int k = 33; k >= 0; --k) s = s * dd_of(t) + bessel_tables::rgamma_series[k];
  for (double i = 1; i <= n; ++i) s = s / two_sum(t, i);
  for (double i = 0; i < -n; ++i) s = s * two_sum(t, -i);
  return of_dd(s);
}

// Gamma(mu) = 1/(mu / Gamma(1 + mu)), mu >= 1/4.
scaled gamma_of(double mu) { return of_dd(dd_of(1)) / (reciprocal_gamma_1p(mu) * dd_of(mu)); }

// (x/2)^nu / Gamma(1 + nu), the leading term of J_nu and I_nu (nu not a negative integer).
scaled power_over_gamma(double nu, double x) {
  return half_power(x, nu) * reciprocal_gamma_1p(nu);
}

// K_nu and Y_nu by Temme's form, |nu| < 1/4.
struct k_and_y {
  double_double k, y;
};

k_and_y temme_small_order(double nu, double x) {
  int e;
  const double f = std::frexp(x, &e);
  const double_double l = bessel_tables::ln_2 * dd_of(e - 1) + dd_log(f);  // ln(x/2)
  const double_double t = l * dd_of(nu);
  const double_double a = dd_exp(t);
  double_double cosh_t, sinh_t_over_nu;  // sinh(t)/nu = L sinh(t)/t
  if (std::fabs(t.hi) < 1) {
    const double_double t2 = t * t;
    double_double c = dd_of(1), s = dd_of(1);
    for (int k = 32; k >= 2; k -= 2) {
      c = dd_of(1) + t2 * c / dd_of((k - 1) * k);
      s = dd_of(1) + t2 * s / dd_of(k * (k + 1));
    }
    cosh_t = c;
    sinh_t_over_nu = l * s;
  } else {
    const double_double inverse = dd_of(1) / a;
    cosh_t = (a + inverse) / dd_of(2);
    sinh_t_over_nu = (a - inverse) / dd_of(2 * nu);
  }
  const double_double nu2 = dd_of(nu) * dd_of(nu);
  double_double g1 = dd_of(0), g2 = dd_of(0);
  for (int j = 16; j >= 0; --j) {
    g1 = g1 * nu2 - bessel_tables::rgamma_series[2 * j + 1];
    g2 = g2 * nu2 + bessel_tables::rgamma_series[2 * j];
  }
  // nu pi / sin(nu pi) = 1 / sinc(theta), theta = nu pi
  const double_double theta = bessel_tables::pi * dd_of(nu);
  const double_double k = (cosh_t * g1 - sinh_t_over_nu * g2) / dd_sinc(theta * theta);
  const dd_sin_cos half = dd_sin_cos_pi(dd_of(nu / 2));
  const double_double y = -(dd_of(2) * k / bessel_tables::pi) - half.s / half.c * a * (g2 - dd_of(nu) * g1);
  return {k, y};
}

// J_nu (sign -1) or I_nu (sign +1) at 0 < x < tiny_argument.
scaled tiny_j_or_i(double nu, double x, double sign) {
  if (nu < 0 && is_integer(nu)) {
    const scaled v = power_over_gamma(-nu, x);
    return (sign < 0 && is_odd_integer(nu)) ? v * dd_of(-1) : v;
  }
  return power_over_gamma(nu, x);
}

// K_nu at 0 < x < tiny_argument.
scaled tiny_k(double nu, double x) {
  const double mu = std::fabs(nu);
  if (mu < 0.25) return of_dd(temme_small_order(mu, x).k);
  return gamma_of(mu) * half_power(x, -mu) * dd_of(0.5);
}

// Y_nu at 0 < x < tiny_argument.
scaled tiny_y(double nu, double x) {
  if (std::fabs(nu) < 0.25) return of_dd(temme_small_order(nu, x).y);
  const double mu = std::fabs(nu);
  const scaled y_mu = gamma_of(mu) * half_power(x, -mu) / of_dd(-bessel_tables::pi);
  if (nu > 0) return y_mu;
  const dd_sin_cos sc = dd_sin_cos_pi(dd_of(mu));
  if (sc.c.hi == 0) return power_over_gamma(mu, x) * sc.s;
  return y_mu * sc.c;
}

}  // namespace

bessel_leading_term bessel_tiny_leading_term(bessel_kind kind, double nu, double x) {
  const int saved = errno;
  scaled v{};
  switch (kind) {
    case bessel_kind::j:
    case bessel_kind::i:
      v = tiny_j_or_i(nu, std::fabs(x), kind == bessel_kind::j ? -1.0 : 1.0);
      if (x < 0 && is_odd_integer(nu)) v = v * dd_of(-1);
      break;
    case bessel_kind::y:
      v = tiny_y(nu, x);
      break;
    case bessel_kind::k:
      v = tiny_k(nu, x);
      break;
  }
  const double rest_sign = kind == bessel_kind::i ? 1.0 : kind == bessel_kind::j ? -1.0 : 0.0;
  const double rounded = value_of(v, rest_sign);
  errno = saved;
  return {v.m.hi, v.m.lo, v.e, rounded};
}

bool within_four_units(double v, const bessel_leading_term &term) {
  const double r = term.rounded;
  if (!std::isfinite(v) || !std::isfinite(r) || v == 0 || r == 0) return false;
  if (std::signbit(v) != std::signbit(r)) return false;
  if ((std::fabs(v) < DBL_MIN) != (std::fabs(r) < DBL_MIN)) return false;
  const double unit = std::fabs(r) < DBL_MIN ? std::numeric_limits<double>::denorm_min()
                                             : std::ldexp(1.0, std::ilogb(r) - 52);
  // In the scale of the term, where v 2^-e is a double near hi and v 2^-e - hi is exact.
  const int e = static_cast<int>(term.e);
  const double apart = std::fabs((std::ldexp(v, -e) - term.hi) - term.lo);
  return apart <= 4 * std::ldexp(unit, -e);
}

}  // namespace tv
