// The special-function routines behind the x_ and Tv entry points. Each takes doubles by value,
// returns a double and reports only through errno (EDOM for a domain error, ERANGE for a pole, an
// overflow, a subnormal result and the infinite-argument cases each routine lists); none clears errno.
//
// The front ends over Boost.Math share one rule order: a NaN argument gives NaN and leaves errno
// alone; then the routine's own rules for infinities, poles and domain errors; then Boost's value,
// followed by the narrowing test (ERANGE for an infinite or subnormal value, nothing for zero).
//
// Each front end tests its ordinary case first, in one or two comparisons that a NaN fails, and
// there asks Boost at once; that test and the call are defined here, inline, so that an entry
// point makes one call, Boost's. Every other argument goes to the routine's out-of-line rules
// (name_rules, in special_integrals.cpp and bessel.cpp), which apply the rules in their order and
// end in the same Boost value where one remains.
//
// In the ordinary cases the narrowing test is Boost's own: every Boost function called here ends
// in its checked narrowing of the value, which under boost_guarded_policy sets ERANGE exactly when
// narrowed would (an infinite value, a subnormal one; nothing for zero or NaN), and returns the
// value unchanged. J and Y still apply narrowed after it, as they did: without it the compiler
// placed Boost's long double sin_pi and cos_pi, which J and Y of a real order call, so that
// x_besjnu took some 100 ns a call longer on the machine measured (README, Benchmarks).
#ifndef TARVEX_SPECIAL_FUNCTIONS_SPECIAL_FUNCTIONS_H
#define TARVEX_SPECIAL_FUNCTIONS_SPECIAL_FUNCTIONS_H

#include "boost_front.h"

#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/ellint_2.hpp>
#include <boost/math/special_functions/ellint_3.hpp>
#include <boost/math/special_functions/expint.hpp>

#include <cfloat>
#include <cmath>

namespace tv {

// ---- Boost's values ----------------------------------------------------------------------------

inline double boost_ei(double x) {
  return guarded_boost_value([x] { return boost::math::expint(x, boost_guarded_policy()); });
}

inline double boost_digamma(double x) {
  return guarded_boost_value([x] { return boost::math::digamma(x, boost_guarded_policy()); });
}

inline double boost_ellint_1(double k) {
  return guarded_boost_value([k] { return boost::math::ellint_1(k, boost_guarded_policy()); });
}

inline double boost_ellint_2(double k) {
  return guarded_boost_value([k] { return boost::math::ellint_2(k, boost_guarded_policy()); });
}

// Boost takes the modulus first, then the characteristic.
inline double boost_ellint_3(double n, double k) {
  return guarded_boost_value(
      [n, k] { return boost::math::ellint_3(k, n, boost_guarded_policy()); });
}

enum class bessel_kind { j, y, i, k };

// An integer order is one with nu = floor(nu); the parity of a whole number n.
inline bool is_integer(double nu) { return nu == std::floor(nu); }
inline bool is_odd_integer(double n) { return std::fmod(n, 2.0) != 0; }

// Boost's function of the kind. Orders 0 and 1 are handed over as the integers they are, which
// takes Boost's own kernels for them directly, as a caller of Boost gets them.
template <bessel_kind Kind, typename Order>
double boost_bessel(Order nu, double x) {
  const boost_guarded_policy policy;
  if constexpr (Kind == bessel_kind::j) return boost::math::cyl_bessel_j(nu, x, policy);
  if constexpr (Kind == bessel_kind::y) return boost::math::cyl_neumann(nu, x, policy);
  if constexpr (Kind == bessel_kind::i) return boost::math::cyl_bessel_i(nu, x, policy);
  if constexpr (Kind == bessel_kind::k) return boost::math::cyl_bessel_k(nu, x, policy);
}

// A NaN that Boost made of arguments that are not NaN (its recurrences overflow into inf - inf)
// turned into the signed infinity it stands for, with ERANGE; where no sign is sure, NaN with
// ERANGE (bessel.cpp).
double unbounded_bessel_value(bessel_kind kind, double nu, double x);

// Boost's value, with a NaN it returns for non-NaN arguments turned into its signed infinity
// (ERANGE) or, where no sign is sure, left NaN with ERANGE. What Boost raises stays NaN with
// ERANGE: there the value may well be finite. No narrowing test here.
template <bessel_kind Kind, typename Order>
inline double bessel_value(Order nu, double x) {
  double v;
  try {
    v = boost_bessel<Kind>(nu, x);
  } catch (...) {
    return with_errno(nan_value(), ERANGE);
  }
  if (!std::isnan(v)) return v;
  return unbounded_bessel_value(Kind, nu, x);
}

// Y_nu(x) of a negative order that overflowed: Boost answers -infinity whatever the sign, where
// Y_-mu = cos(mu pi) Y_mu + sin(mu pi) J_mu takes the sign of -cos(mu pi) (bessel.cpp).
double y_overflow_of_negative_order(double nu, double v);

// Boost's Y with the sign of an overflow of a negative order mended.
template <typename Order>
inline double y_value(Order nu, double x) {
  double v = bessel_value<bessel_kind::y>(nu, x);
  if (v == -std::numeric_limits<double>::infinity() && nu < 0)
    return y_overflow_of_negative_order(nu, v);
  return v;
}

// Boost's J, Y, I or K of a real order at x != 0, for the narrowing test, which leaves errno alone
// for a value that underflowed to zero: the ERANGE that an underflow inside Boost (the math
// library's exp or pow) leaves with such a zero on some of its paths is undone, so that every path
// of a function agrees.
template <bessel_kind Kind, typename Order>
inline double real_order_value(Order nu, double x) {
  const int saved = errno;
  double v;
  if constexpr (Kind == bessel_kind::y)
    v = y_value(nu, x);
  else
    v = bessel_value<Kind>(nu, x);
  if (v == 0) errno = saved;
  return v;
}

// ---- The ordinary cases' tests ------------------------------------------------------------------

// Whether x is finite, and whether it is positive and finite (a NaN fails both).
inline bool finite(double x) { return std::fabs(x) <= DBL_MAX; }
inline bool positive_finite(double x) { return x > 0 && x <= DBL_MAX; }
// An order of J and Y that needs no rule of its own (a NaN fails). Beyond it the front ends first
// ask whether the value is beyond the range of doubles, where Boost's recurrences take up to
// milliseconds to find an infinity or a zero (bessel.cpp).
inline bool ordinary_order(double nu) { return std::fabs(nu) <= 1000; }

// Boost's I and K run a recurrence over every integer between 0 and the order, some 5 ns a step.
// Beyond this order every I and K of an argument up to ik_argument_limit is beyond the range of
// doubles (K of order 2000 at 705 is near e^1410, I near e^-1410), and the front ends take Debye's
// expansion instead (bessel.cpp), which gives the same infinities and zeros at once.
constexpr double recurrence_limit = 2000;

// Boost's I and K of orders other than 0 and 1 start their recurrences from K_u(x), |u| <= 1/2,
// which leaves the normal numbers just beyond this argument and is zero beyond 745, taking the
// precision, and then the value, of everything computed from it; beyond it the front ends take
// Debye's expansion instead (bessel.cpp).
constexpr double ik_argument_limit = 705;

// Below this argument, where (x/2)^2 has left the normal numbers, Boost loses J, Y, I and K of the
// orders that are not integers (x/2 is not a double for a subnormal x, its powers and series
// underflow on the way, its gamma function is off by up to 8 units); there the front ends take the
// leading terms of the series instead (bessel.cpp), and for Y0 of a subnormal x and I of a negative
// integer order at the smallest subnormal as well.
constexpr double tiny_argument = 0x1p-510;

// Beyond about DBL_MAX/pi, where pi x overflows, Boost's J and Y of every order come out as zeros;
// the front ends take Hankel's expansion there (bessel.cpp). Up to this argument they need not ask.
constexpr double hankel_argument = 0x1p1021;

// Below this argument Boost forgets the sign (-1)^n of Y of a negative integer order -n, and its Y
// of integer orders from 172 up is NaN; the front end asks it for Y_|n| there and mends both
// (bessel.cpp).
constexpr double y_reflection_limit = DBL_EPSILON;

// Up to this argument nothing inside Boost's K0 and K1 underflows (exp(-x) and the values stay
// normal to about 705), so Boost sets errno there only with a value that is not finite.
constexpr double k_quiet_limit = 700;

// ---- The rules for every other argument (out of line) -------------------------------------------

double li_rules(double x);
double ei_rules(double x);
double e1_rules(double x);
double digamma_rules(double x);
double celli1_rules(double k);
double celli2_rules(double k);
double celli3_rules(double n, double k);

double besj01_rules(int order, double x);
double besy01_rules(int order, double x);
double besi0_rules(double x);
double besi1_rules(double x);
double besk0_rules(double x);
double besk1_rules(double x);
double besjnu_rules(double nu, double x);
double besynu_rules(double nu, double x);
double besinu_rules(double nu, double x);
double besknu_rules(double nu, double x);

// ---- Exponential and logarithmic integrals, digamma, complete elliptic integrals ----------------

inline double li(double x) {
  if (x > 0 && x <= DBL_MAX && x != 1) return boost_ei(std::log(x));
  return li_rules(x);
}

inline double ei(double x) {
  if (std::fabs(x) <= DBL_MAX && x != 0) return boost_ei(x);
  return ei_rules(x);
}

// E1(x) = -Ei(-x); for x < 0 this is the real value -Ei(-x) as well.
inline double e1(double x) {
  if (std::fabs(x) <= DBL_MAX && x != 0) return -boost_ei(-x);
  return e1_rules(x);
}

inline double digamma(double x) {
  if (x > 0 && x <= DBL_MAX) return boost_digamma(x);
  return digamma_rules(x);
}

inline double celli1(double k) {
  if (std::fabs(k) < 1) return boost_ellint_1(k);
  return celli1_rules(k);
}

inline double celli2(double k) {
  if (std::fabs(k) <= 1) return boost_ellint_2(k);
  return celli2_rules(k);
}

inline double celli3(double n, double k) {
  if (n < 1 && n >= -DBL_MAX && std::fabs(k) < 1) return boost_ellint_3(n, k);
  return celli3_rules(n, k);
}

// ---- Bessel functions of orders 0 and 1 and of real order nu ----------------------------------

inline double besj0(double x) {
  if (std::fabs(x) < hankel_argument) return narrowed(bessel_value<bessel_kind::j>(0, x));
  return besj01_rules(0, x);
}

inline double besj1(double x) {
  if (std::fabs(x) < hankel_argument) return narrowed(bessel_value<bessel_kind::j>(1, x));
  return besj01_rules(1, x);
}

inline double besy0(double x) {
  if (x >= DBL_MIN && x < hankel_argument) return narrowed(bessel_value<bessel_kind::y>(0, x));
  return besy01_rules(0, x);
}

inline double besy1(double x) {
  if (x > 0 && x < hankel_argument) return narrowed(bessel_value<bessel_kind::y>(1, x));
  return besy01_rules(1, x);
}

inline double besi0(double x) {
  if (finite(x)) return bessel_value<bessel_kind::i>(0, x);
  return besi0_rules(x);
}

inline double besi1(double x) {
  if (finite(x)) return bessel_value<bessel_kind::i>(1, x);
  return besi1_rules(x);
}

// K0 and K1 have no narrowing test: a subnormal K0 or K1 of a large x sets nothing, whatever
// Boost's inner steps set. Up to k_quiet_limit there is nothing to undo, so the ordinary case goes
// to Boost without saving errno.
inline double besk0(double x) {
  if (x > 0 && x <= k_quiet_limit) return bessel_value<bessel_kind::k>(0, x);
  return besk0_rules(x);
}

inline double besk1(double x) {
  if (x > 0 && x <= k_quiet_limit) return bessel_value<bessel_kind::k>(1, x);
  return besk1_rules(x);
}

inline double besjnu(double nu, double x) {
  if (x >= tiny_argument && x < hankel_argument && ordinary_order(nu))
    return narrowed(real_order_value<bessel_kind::j>(nu, x));
  return besjnu_rules(nu, x);
}

inline double besynu(double nu, double x) {
  if (x >= y_reflection_limit && x < hankel_argument && ordinary_order(nu))
    return narrowed(real_order_value<bessel_kind::y>(nu, x));
  return besynu_rules(nu, x);
}

inline double besinu(double nu, double x) {
  if (x >= tiny_argument && x <= ik_argument_limit && std::fabs(nu) <= recurrence_limit)
    return real_order_value<bessel_kind::i>(nu, x);
  return besinu_rules(nu, x);
}

inline double besknu(double nu, double x) {
  if (x >= tiny_argument && x <= ik_argument_limit && std::fabs(nu) <= recurrence_limit)
    return real_order_value<bessel_kind::k>(nu, x);
  return besknu_rules(nu, x);
}

// ---- Chebyshev series and the exponentially scaled Bessel functions ---------------------------

// c[0]/2 + c[1] T1(x) + ... + c[n-1] T(n-1)(x).
double chebs(const double *c, int n, double x);

// exp(-|x|) I0(x), exp(-|x|) I1(x), exp(x) K0(x), exp(x) K1(x).
double besi0e(double x);
double besi1e(double x);
double besk0e(double x);
double besk1e(double x);

}  // namespace tv

#endif
