// The special-function routines: values against mpmath, every special rule with its errno, the
// identities that tie the functions together, chebs, and the extreme orders and arguments.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/ellint_2.hpp>
#include <boost/math/special_functions/ellint_3.hpp>
#include <boost/math/special_functions/expint.hpp>

#include "special_functions/boost_front.h"
#include "special_functions/special_functions.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double pi = 3.14159265358979323846;
const double eps = DBL_EPSILON;

// errno before each call, so that "untouched" can be told from "set to 0".
constexpr int untouched = 12345;

using one_arg = double (*)(double);
using two_arg = double (*)(double, double);

const std::map<std::string, one_arg> &one_arg_routines() {
  static const std::map<std::string, one_arg> m = {
      {"li", tv::li},         {"ei", tv::ei},         {"e1", tv::e1},
      {"digamma", tv::digamma}, {"celli1", tv::celli1}, {"celli2", tv::celli2},
      {"besj0", tv::besj0},   {"besj1", tv::besj1},   {"besy0", tv::besy0},
      {"besy1", tv::besy1},   {"besi0", tv::besi0},   {"besi1", tv::besi1},
      {"besk0", tv::besk0},   {"besk1", tv::besk1},   {"besi0e", tv::besi0e},
      {"besi1e", tv::besi1e}, {"besk0e", tv::besk0e}, {"besk1e", tv::besk1e}};
  return m;
}

const std::map<std::string, two_arg> &two_arg_routines() {
  static const std::map<std::string, two_arg> m = {{"celli3", tv::celli3},
                                                   {"besjnu", tv::besjnu},
                                                   {"besynu", tv::besynu},
                                                   {"besinu", tv::besinu},
                                                   {"besknu", tv::besknu}};
  return m;
}

double call(const std::string &name, double a, double x) {
  auto one = one_arg_routines().find(name);
  if (one != one_arg_routines().end()) return one->second(x);
  return two_arg_routines().at(name)(a, x);
}

// ---- Values against mpmath ---------------------------------------------------------------------

struct reference_row {
  const char *name;
  double a;  // order or characteristic; 0 for one-argument routines
  double x;
  double value;
  double condition;  // |x f'(x) / f(x)|: what the rounding of x alone costs, in units of it
};

const reference_row reference[] = {
#include "special_functions_reference.inc"
};

// Relative tolerance per routine, in units of the double epsilon times the case's condition (at
// least 1): the Boost front ends of one argument meet a few units, the real orders more, and the
// Chebyshev forms carry their tables' own truncation near 1e-17 through up to 30 terms.
const std::map<std::string, double> tolerance_eps = {
    {"li", 8},      {"ei", 8},      {"e1", 8},      {"digamma", 8},  {"celli1", 8},
    {"celli2", 8},  {"celli3", 8},  {"besj0", 8},   {"besj1", 8},    {"besy0", 8},
    {"besy1", 8},   {"besi0", 8},   {"besi1", 8},   {"besk0", 8},    {"besk1", 8},
    {"besjnu", 32}, {"besynu", 32}, {"besinu", 32}, {"besknu", 32},  {"besi0e", 16},
    {"besi1e", 16}, {"besk0e", 16}, {"besk1e", 16}};

TEST(SpecialFunctions, ValuesAgainstMpmath) {
  for (const reference_row &r : reference) {
    errno = 0;
    double v = call(r.name, r.a, r.x);
    double rel = std::fabs(v - r.value) / std::fabs(r.value);
    if (r.value == 0) rel = std::fabs(v);
    double allowed = tolerance_eps.at(r.name) * std::max(1.0, r.condition) * eps;
    EXPECT_LE(rel, allowed)
        << r.name << "(" << r.a << ", " << r.x << ") = " << v << ", mpmath " << r.value;
    bool subnormal = std::fabs(r.value) < DBL_MIN;
    EXPECT_EQ(errno, subnormal ? ERANGE : 0) << r.name << "(" << r.a << ", " << r.x << ")";
  }
}

// ---- I and K at large arguments and large orders ----------------------------------------------

// Beyond the argument 705 Boost starts its recurrences for I and K from values that have left the
// normal numbers (and are zero beyond 745), and beyond the order 2000 (ten million when the table
// was made) it does not run them: there the front ends take Debye's expansion. Against mpmath
// (tools/refgen/bessel_ik_reference.py): both sides of 705, where Boost lost precision and then the
// value, Boost's own kernels of orders 0 and 1, subnormal values, values beyond the range of
// doubles, and orders beyond ten million.
struct large_row {
  const char *name;
  double nu;
  double x;
  double value;      // an infinity or a signed zero where the value is beyond the range of doubles
  double condition;  // |x df/dx| + |nu df/dnu| over |f|
};

const large_row large_reference[] = {
#include "bessel_ik_reference.inc"
};

// The routine at a reference row: an infinity with ERANGE, or a zero of the right sign without
// errno (missed by one subnormal at most: Boost's J1 of the smallest subnormal is that subnormal,
// with ERANGE), where the value is beyond the range of doubles; elsewhere within `allowed` of it,
// with ERANGE exactly for a subnormal value.
void expect_reference_value(const char *name, double nu, double x, double value, double allowed) {
  errno = 0;
  const double v = call(name, nu, x);
  const int err = errno;
  SCOPED_TRACE(std::string(name) + "(" + std::to_string(nu) + ", " + std::to_string(x) + ")");
  const double a = std::fabs(value);
  if (std::isinf(a) || a == 0) {
    if (std::isinf(a)) {
      EXPECT_EQ(v, value);
    }
    EXPECT_LE(std::fabs(v), a == 0 ? std::numeric_limits<double>::denorm_min() : inf) << v;
    EXPECT_EQ(std::signbit(v), std::signbit(value)) << v;
    EXPECT_EQ(err, a == 0 && v == 0 ? 0 : ERANGE);
    return;
  }
  EXPECT_LE(std::fabs(v - value), allowed) << v << ", mpmath " << value;
  EXPECT_EQ(err, a < DBL_MIN ? ERANGE : 0);
}

// The value within 4 units of its condition (and one unit of the last place where it is
// subnormal).
TEST(SpecialFunctions, IAndKAtLargeArgumentsAndOrders) {
  const double denorm_min = std::numeric_limits<double>::denorm_min();
  for (const large_row &r : large_reference) {
    const double a = std::fabs(r.value);
    const double allowed =
        4 * std::max(1.0, r.condition) * eps * a + (a < DBL_MIN ? denorm_min : 0);
    expect_reference_value(r.name, r.nu, r.x, r.value, allowed);
  }
}

// ---- J, Y, I and K at tiny arguments; J and Y beyond the range at large orders -----------------

// Below 2^-510 (below the normal numbers for the integer orders) the functions are the leading
// terms of their series, where Boost answered NaN, infinities, zeros, ERANGE for normal values and
// digits lost to x/2; Y of a negative odd order below the double epsilon had the wrong sign; J and
// Y of large orders beyond the range of doubles had signs of their own, NaN or no ERANGE; beyond
// DBL_MAX/pi Boost's J and Y were zeros. Against mpmath (tools/refgen/bessel_tiny_reference.py).
struct tiny_row {
  const char *name;
  double nu;
  double x;
  double value;  // the nearest double, or an infinity or a signed zero beyond the range
};

const tiny_row tiny_reference[] = {
#include "bessel_tiny_reference.inc"
};

// The value within 4 units in its last place, one unit of the smallest subnormal where it is
// subnormal; beyond DBL_MAX/pi too, where the values are sqrt(2/(pi x)) times the cosine or sine of
// a phase as large as x, and some lie far below that amplitude.
TEST(SpecialFunctions, TinyAndHugeArgumentsAndLargeOrdersBeyondTheRange) {
  for (const tiny_row &r : tiny_reference) {
    const double a = std::fabs(r.value);
    const double allowed = a < DBL_MIN ? std::numeric_limits<double>::denorm_min()
                                       : 4 * (std::nextafter(a, inf) - a);
    expect_reference_value(r.name, r.nu, r.x, r.value, allowed);
  }
}

// ---- The special rules, each with its errno ----------------------------------------------------

struct rule_row {
  const char *what;
  const char *name;
  double a;
  double x;
  double value;  // NaN matches NaN; infinities and zeros compare by ==
  int err;       // `untouched` when errno must keep its earlier value
};

const double big = 3e9;            // an integer order beyond the 32-bit range
const double tiny = 5e-324;        // the smallest subnormal
const double int_min = -2147483648.0;

const rule_row rules[] = {
    {"li: NaN passes without errno", "li", 0, nan, nan, untouched},
    {"li: -0 is negative", "li", 0, -0.0, nan, EDOM},
    {"li: negative", "li", 0, -1, nan, EDOM},
    {"li: -Infinity", "li", 0, -inf, nan, EDOM},
    {"li: +Infinity", "li", 0, inf, inf, ERANGE},
    {"li: pole at 1", "li", 0, 1, -inf, ERANGE},
    {"li: +0", "li", 0, 0.0, 0, untouched},
    {"ei: NaN", "ei", 0, nan, nan, untouched},
    {"ei: -Infinity", "ei", 0, -inf, 0, untouched},
    {"ei: +Infinity", "ei", 0, inf, inf, ERANGE},
    {"ei: pole at 0", "ei", 0, 0.0, -inf, ERANGE},
    {"ei: pole at -0", "ei", 0, -0.0, -inf, ERANGE},
    {"ei: overflow", "ei", 0, 720, inf, ERANGE},
    {"e1: NaN", "e1", 0, nan, nan, untouched},
    {"e1: -Infinity", "e1", 0, -inf, -inf, ERANGE},
    {"e1: +Infinity", "e1", 0, inf, 0, untouched},
    {"e1: pole at 0", "e1", 0, 0.0, inf, ERANGE},
    {"e1: pole at -0", "e1", 0, -0.0, inf, ERANGE},
    {"e1: -Ei(720) overflows", "e1", 0, -720, -inf, ERANGE},
    {"digamma: NaN", "digamma", 0, nan, nan, untouched},
    {"digamma: -Infinity", "digamma", 0, -inf, nan, ERANGE},
    {"digamma: +Infinity", "digamma", 0, inf, inf, ERANGE},
    {"digamma: pole at 0", "digamma", 0, 0.0, nan, EDOM},
    {"digamma: pole at -0", "digamma", 0, -0.0, nan, EDOM},
    {"digamma: pole at -2", "digamma", 0, -2, nan, EDOM},
    {"digamma: 1 is minus Euler's constant", "digamma", 0, 1, -0.5772156649015329, untouched},
    {"digamma: -1/x overflows at the smallest subnormal", "digamma", 0, tiny, -inf, ERANGE},
    {"celli1: NaN", "celli1", 0, nan, nan, untouched},
    {"celli1: k > 1", "celli1", 0, 1.5, nan, EDOM},
    {"celli1: k < -1", "celli1", 0, -1.5, nan, EDOM},
    {"celli1: k infinite", "celli1", 0, inf, nan, EDOM},
    {"celli1: pole at 1", "celli1", 0, 1, inf, ERANGE},
    {"celli1: pole at -1", "celli1", 0, -1, inf, ERANGE},
    {"celli1: K(0) = pi/2", "celli1", 0, 0, pi / 2, untouched},
    {"celli2: NaN", "celli2", 0, nan, nan, untouched},
    {"celli2: k just above 1", "celli2", 0, 1.0000000000000002, nan, EDOM},
    {"celli2: E(1) = 1", "celli2", 0, 1, 1, untouched},
    {"celli2: E(-1) = 1", "celli2", 0, -1, 1, untouched},
    {"celli3: NaN n", "celli3", nan, 0.5, nan, untouched},
    {"celli3: NaN k", "celli3", 0.5, nan, nan, untouched},
    {"celli3: n = -Infinity", "celli3", -inf, 0.5, 0, ERANGE},
    {"celli3: n = -Infinity whatever k", "celli3", -inf, 2, 0, ERANGE},
    {"celli3: k infinite", "celli3", 0.5, inf, nan, EDOM},
    {"celli3: n = +Infinity", "celli3", inf, 0.5, nan, EDOM},
    {"celli3: k > 1", "celli3", 0.5, 1.5, nan, EDOM},
    {"celli3: n = 1", "celli3", 1, 0.5, nan, EDOM},
    {"celli3: pole at k = 1", "celli3", 0.5, 1, inf, ERANGE},
    {"celli3: pole at k = -1", "celli3", 0.5, -1, inf, ERANGE},
    {"besj0: NaN", "besj0", 0, nan, nan, untouched},
    {"besj0: +Infinity", "besj0", 0, inf, 0, ERANGE},
    {"besj0: -Infinity", "besj0", 0, -inf, 0, ERANGE},
    {"besj0: J0(0) = 1", "besj0", 0, 0, 1, untouched},
    {"besj1: J1(0) = 0", "besj1", 0, 0, 0, untouched},
    {"besj1: -Infinity", "besj1", 0, -inf, 0, ERANGE},
    {"besjnu: NaN order", "besjnu", nan, 1, nan, untouched},
    {"besjnu: NaN x", "besjnu", 1, nan, nan, untouched},
    {"besjnu: x < 0, order not an integer", "besjnu", 0.5, -1, nan, EDOM},
    {"besjnu: -Infinity, order not an integer", "besjnu", 0.5, -inf, nan, EDOM},
    {"besjnu: +Infinity", "besjnu", 2, inf, 0, ERANGE},
    {"besjnu: -Infinity, integer order", "besjnu", 2, -inf, 0, ERANGE},
    {"besjnu: infinite order", "besjnu", inf, 1, 0, ERANGE},
    {"besjnu: x < 0, huge integer order", "besjnu", big, -1, nan, ERANGE},
    {"besjnu: J2(-1) = J2(1)", "besjnu", 2, -1, 0.11490348493190048, untouched},
    {"besjnu: huge order, x > 0 (Boost throws)", "besjnu", big, 1, nan, ERANGE},
    {"besjnu: order -2^31 (Boost negates it)", "besjnu", int_min, tiny, nan, ERANGE},
    {"besjnu: non-integer order beyond 2^31", "besjnu", 2147483648.5, 1, nan, ERANGE},
    {"besjnu: series limit at order and x 1e6 (Boost throws)", "besjnu", 1e6, 1e6, nan, ERANGE},
    {"besjnu: huge order at x = 0 is 0", "besjnu", big, 0.0, 0, untouched},
    {"besjnu: huge negative integer order at x = -0 is 0", "besjnu", -big, -0.0, 0, untouched},
    {"besjnu: order -2^31 at x = 0 is 0", "besjnu", int_min, 0.0, 0, untouched},
    {"besjnu: J-2.5(0) is +Infinity", "besjnu", -2.5, 0.0, inf, ERANGE},
    {"besjnu: J-3.5(0) is -Infinity", "besjnu", -3.5, 0.0, -inf, ERANGE},
    {"besjnu: order -(3e9 + 0.5) at 0 is +Infinity, as J-2.5(0)", "besjnu", -(big + 0.5), 0.0, inf,
     ERANGE},
    {"besjnu: order -(3e9 + 1.5) at 0 is -Infinity, as J-3.5(0)", "besjnu", -(big + 1.5), 0.0, -inf,
     ERANGE},
    {"besy0: NaN", "besy0", 0, nan, nan, untouched},
    {"besy0: +Infinity", "besy0", 0, inf, 0, ERANGE},
    {"besy0: 0", "besy0", 0, 0.0, nan, EDOM},
    {"besy0: -0", "besy0", 0, -0.0, nan, EDOM},
    {"besy0: negative", "besy0", 0, -1, nan, EDOM},
    {"besy0: -Infinity", "besy0", 0, -inf, nan, EDOM},
    {"besy1: 0", "besy1", 0, 0.0, nan, EDOM},
    {"besy1: overflow at the smallest subnormal (Boost answers NaN)", "besy1", 0, tiny, -inf,
     ERANGE},
    {"besynu: +Infinity order", "besynu", inf, 1, nan, ERANGE},
    {"besynu: -Infinity order", "besynu", -inf, 1, nan, ERANGE},
    {"besynu: x < 0", "besynu", 0, -1, nan, EDOM},
    {"besynu: x = -Infinity", "besynu", 0, -inf, nan, EDOM},
    {"besynu: x = +Infinity", "besynu", 0, inf, 0, ERANGE},
    {"besynu: Y0(0) is a pole", "besynu", 0, 0.0, -inf, ERANGE},
    {"besynu: Y0(-0) is a pole", "besynu", 0, -0.0, -inf, ERANGE},
    {"besynu: huge integer order", "besynu", big, 1, nan, ERANGE},
    {"besynu: non-integer order beyond 2^31", "besynu", 2147483648.5, 1, nan, ERANGE},
    {"besynu: Y160(1) overflows (Boost answers NaN, errno 0)", "besynu", 160, 1, -inf, ERANGE},
    {"besynu: Y-160 = Y160", "besynu", -160, 1, -inf, ERANGE},
    {"besynu: Y-161 = -Y161", "besynu", -161, 1, inf, ERANGE},
    {"besynu: order -2^31 (Boost asserts)", "besynu", int_min, 1e-300, nan, ERANGE},
    {"besynu: series limit at order and x 1e6 (Boost throws)", "besynu", 1e6, 1e6, nan, ERANGE},
    {"besi0: +Infinity", "besi0", 0, inf, inf, ERANGE},
    {"besi0: -Infinity", "besi0", 0, -inf, inf, ERANGE},
    {"besi0: I0(0) = 1", "besi0", 0, 0, 1, untouched},
    {"besi1: -Infinity", "besi1", 0, -inf, -inf, ERANGE},
    {"besi1: +Infinity", "besi1", 0, inf, inf, ERANGE},
    {"besinu: +Infinity order", "besinu", inf, 1, nan, ERANGE},
    {"besinu: -Infinity order", "besinu", -inf, 1, nan, ERANGE},
    {"besinu: x = +Infinity", "besinu", 0.5, inf, inf, ERANGE},
    {"besinu: x = -Infinity, even integer part", "besinu", 2.5, -inf, inf, ERANGE},
    {"besinu: x = -Infinity, odd integer part", "besinu", 3.5, -inf, -inf, ERANGE},
    {"besinu: x = -Infinity, order -1.5 (integer part -1)", "besinu", -1.5, -inf, -inf, ERANGE},
    {"besinu: x < 0, order not an integer", "besinu", 0.5, -1, nan, EDOM},
    {"besinu: I0.5(0) = 0", "besinu", 0.5, 0, 0, untouched},
    {"besinu: I-0.5(0) is +Infinity", "besinu", -0.5, 0, inf, ERANGE},
    {"besinu: I-1.5(0) is -Infinity", "besinu", -1.5, 0, -inf, ERANGE},
    {"besinu: x < 0, huge integer order", "besinu", big, -1, nan, ERANGE},
    {"besinu: I0(0) = 1", "besinu", 0, 0, 1, untouched},
    {"besinu: I2(0) = 0", "besinu", 2, 0, 0, untouched},
    {"besinu: huge order, x > 0", "besinu", big, 1, nan, ERANGE},
    {"besinu: non-integer order beyond 2^31", "besinu", 2147483648.5, 1, nan, ERANGE},
    {"besinu: huge order at x = 0 is 0", "besinu", big, 0.0, 0, untouched},
    {"besinu: huge negative integer order at x = -0 is 0", "besinu", -big, -0.0, 0, untouched},
    {"besinu: order -2^31 at x = 0 is 0", "besinu", int_min, 0.0, 0, untouched},
    {"besinu: I0.5 overflows at DBL_MAX (Boost answers NaN)", "besinu", 0.5, DBL_MAX, inf, ERANGE},
    {"besinu: order 2e9, x = 1 underflows to zero", "besinu", 2e9, 1, 0, untouched},
    {"besinu: order -2e9, x = 1 (I-n = In)", "besinu", -2e9, 1, 0, untouched},
    {"besinu: order 2e9, x = 1e300 overflows", "besinu", 2e9, 1e300, inf, ERANGE},
    {"besinu: order 2e9 + 1, x = -1e300 overflows to -Infinity", "besinu", 2e9 + 1, -1e300, -inf,
     ERANGE},
    {"besinu: order -(2e9 + 0.5): the K term dominates, sin > 0", "besinu", -(2e9 + 0.5), 1, inf,
     ERANGE},
    {"besk0: negative", "besk0", 0, -1, nan, EDOM},
    {"besk0: -Infinity", "besk0", 0, -inf, nan, EDOM},
    {"besk0: +Infinity", "besk0", 0, inf, 0, ERANGE},
    {"besk0: pole at 0", "besk0", 0, 0.0, inf, ERANGE},
    {"besk0: pole at -0", "besk0", 0, -0.0, inf, ERANGE},
    {"besk1: pole at 0", "besk1", 0, 0.0, inf, ERANGE},
    {"besk1: negative", "besk1", 0, -1, nan, EDOM},
    {"besknu: x = -Infinity", "besknu", 1, -inf, nan, EDOM},
    {"besknu: x = +Infinity", "besknu", 1, inf, 0, ERANGE},
    {"besknu: x = +Infinity, infinite order", "besknu", inf, inf, 0, ERANGE},
    {"besknu: infinite order", "besknu", inf, 1, inf, ERANGE},
    {"besknu: x < 0", "besknu", 1, -1, nan, EDOM},
    {"besknu: pole at 0", "besknu", 1, 0.0, inf, ERANGE},
    {"besknu: huge integer order", "besknu", big, 1, nan, ERANGE},
    {"besknu: non-integer order beyond 2^31", "besknu", -2147483648.5, 1, nan, ERANGE},
    {"besknu: K1000(1) overflows (Boost answers NaN)", "besknu", 1000, 1, inf, ERANGE},
    {"besknu: order 2e9, x = 1 overflows", "besknu", 2e9, 1, inf, ERANGE},
    {"besknu: order -2e9.5, x = 1 overflows (K is even in nu)", "besknu", -2e9 - 0.5, 1, inf,
     ERANGE},
    {"besknu: order 2e9, x = 1e300 underflows to zero", "besknu", 2e9, 1e300, 0, untouched},
    // A zero of J, Y, I or K of a real order at x != 0 is a value that underflowed, and sets
    // nothing on every path: Boost's (whose math library leaves ERANGE on some), Debye's, Boost's
    // kernels of orders 0 and 1, the bounds of the large orders.
    {"besinu: I of order 1e7 at 800 is zero", "besinu", 1e7, 800, 0, untouched},
    {"besinu: I of order 1.01e7 at 800 is zero", "besinu", 1.01e7, 800, 0, untouched},
    {"besinu: I of order 1e6 at 700 is zero", "besinu", 1e6, 700, 0, untouched},
    {"besinu: I of order 2.5 at 5e-324 is zero", "besinu", 2.5, tiny, 0, untouched},
    {"besknu: K0 at 1490 is zero", "besknu", 0, 1490, 0, untouched},
    {"besknu: K0 at 1500 is zero", "besknu", 0, 1500, 0, untouched},
    {"besknu: K1 at 1000 is zero", "besknu", 1, 1000, 0, untouched},
    {"besknu: K-1 at 1000 is zero", "besknu", -1, 1000, 0, untouched},
    {"besknu: K2 at 800 is zero", "besknu", 2, 800, 0, untouched},
    {"besknu: K2.5 at 800 is zero", "besknu", 2.5, 800, 0, untouched},
    {"besknu: order 2^31 - 1 at DBL_MAX is zero", "besknu", 2147483647.0, DBL_MAX, 0, untouched},
    {"besjnu: J of order 1e5 at 1590 is zero", "besjnu", 1e5, 1590, 0, untouched},
    {"besjnu: J of order 1e6 at 1 is zero", "besjnu", 1e6, 1, 0, untouched},
    {"besjnu: J of order 1e6 at 1e5 is zero (Boost gave NaN)", "besjnu", 1e6, 1e5, 0, untouched},
    {"besk0: K0 at 1500 is zero, with no narrowing test", "besk0", 0, 1500, 0, untouched},
    {"besjnu: J2(0) is an exact zero", "besjnu", 2, 0.0, 0, untouched},
    // K and I of orders from a million up at arguments to 705 are beyond the range of doubles,
    // reached without Boost's recurrence over every order below.
    {"besknu: K of order 1e6 at 700 overflows", "besknu", 1e6, 700, inf, ERANGE},
    {"besknu: K of order 9.9e6 at 700 overflows", "besknu", 9.9e6, 700, inf, ERANGE},
    {"besknu: K of order 1e7 at 600 overflows", "besknu", 1e7, 600, inf, ERANGE},
    {"besinu: I of order -(5623413 + 1/2) at 0.89 is -Infinity", "besinu", -5623413.5, 0.89, -inf,
     ERANGE},
    // Boost's Y of integer orders from 172 up is NaN below the double epsilon, and its overflow of
    // a negative order that is not an integer is -Infinity whatever cos(mu pi) says.
    {"besynu: Y237(1e-20) overflows", "besynu", 237, 1e-20, -inf, ERANGE},
    {"besynu: Y-237(1e-20) = -Y237(1e-20)", "besynu", -237, 1e-20, inf, ERANGE},
    {"besynu: Y of order -(171 - 2^-45) at 1 is +Infinity", "besynu", -170.99999999999997, 1, inf,
     ERANGE},
    {"besynu: Y-200.75(1) is +Infinity", "besynu", -200.75, 1, inf, ERANGE},
    {"besynu: Y-170.25(1) is -Infinity", "besynu", -170.25, 1, -inf, ERANGE},
    // Debye's expansion from the argument 2^53 on, where the rounding of its exponent reaches 1.
    {"besinu: I of order 316227766.01683795 at 1e16 overflows", "besinu", 316227766.01683795, 1e16,
     inf, ERANGE},
    {"besi0e: NaN", "besi0e", 0, nan, nan, untouched},
    {"besi0e: +Infinity", "besi0e", 0, inf, 0, ERANGE},
    {"besi0e: -Infinity", "besi0e", 0, -inf, 0, ERANGE},
    {"besi0e: 0", "besi0e", 0, 0, 1, untouched},
    {"besi1e: 0", "besi1e", 0, 0, 0, untouched},
    {"besi1e: -Infinity", "besi1e", 0, -inf, 0, ERANGE},
    {"besk0e: NaN", "besk0e", 0, nan, nan, untouched},
    {"besk0e: -0 is negative", "besk0e", 0, -0.0, nan, EDOM},
    {"besk0e: negative", "besk0e", 0, -1, nan, EDOM},
    {"besk0e: -Infinity", "besk0e", 0, -inf, nan, EDOM},
    {"besk0e: +Infinity", "besk0e", 0, inf, 0, ERANGE},
    {"besk0e: +0", "besk0e", 0, 0.0, inf, ERANGE},
    {"besk1e: -0 is negative", "besk1e", 0, -0.0, nan, EDOM},
    {"besk1e: +0", "besk1e", 0, 0.0, inf, ERANGE},
    {"besk1e: +Infinity", "besk1e", 0, inf, 0, ERANGE},
    {"besk1e: overflow at the smallest subnormal", "besk1e", 0, tiny, inf, ERANGE},
};

// The ordinary case goes straight to Boost: for arguments whose values are normal numbers, each
// front end returns Boost's value bit for bit, called as the front end is specified to call it,
// and leaves errno as Boost leaves it.
TEST(SpecialFunctions, OrdinaryCaseIsBoostsValueBitForBit) {
  using policy = tv::boost_guarded_policy;
  struct routine {
    const char *name;
    double lo, hi;  // the arguments: lo + (hi - lo)·k/400
    std::function<double(double)> ours, boost;
  };
  const double nu = 2.75, n = -0.6;
  const routine routines[] = {
      {"besj0", -30, 30, tv::besj0,
       [](double x) { return boost::math::cyl_bessel_j(0, x, policy()); }},
      {"besj1", -30, 30, tv::besj1,
       [](double x) { return boost::math::cyl_bessel_j(1, x, policy()); }},
      {"besy0", 0.01, 30, tv::besy0,
       [](double x) { return boost::math::cyl_neumann(0, x, policy()); }},
      {"besy1", 0.01, 30, tv::besy1,
       [](double x) { return boost::math::cyl_neumann(1, x, policy()); }},
      {"besi0", -30, 30, tv::besi0,
       [](double x) { return boost::math::cyl_bessel_i(0, x, policy()); }},
      {"besi1", -30, 30, tv::besi1,
       [](double x) { return boost::math::cyl_bessel_i(1, x, policy()); }},
      {"besk0", 0.01, 30, tv::besk0,
       [](double x) { return boost::math::cyl_bessel_k(0, x, policy()); }},
      {"besk1", 0.01, 30, tv::besk1,
       [](double x) { return boost::math::cyl_bessel_k(1, x, policy()); }},
      {"besjnu", 0.01, 30, [&](double x) { return tv::besjnu(nu, x); },
       [&](double x) { return boost::math::cyl_bessel_j(nu, x, policy()); }},
      {"besynu", 0.01, 30, [&](double x) { return tv::besynu(nu, x); },
       [&](double x) { return boost::math::cyl_neumann(nu, x, policy()); }},
      {"besinu", 0.01, 30, [&](double x) { return tv::besinu(nu, x); },
       [&](double x) { return boost::math::cyl_bessel_i(nu, x, policy()); }},
      {"besknu", 0.01, 30, [&](double x) { return tv::besknu(nu, x); },
       [&](double x) { return boost::math::cyl_bessel_k(nu, x, policy()); }},
      {"ei", -40, 40, tv::ei, [](double x) { return boost::math::expint(x, policy()); }},
      {"e1", -40, 40, tv::e1, [](double x) { return -boost::math::expint(-x, policy()); }},
      {"li", 0.005, 1e6, tv::li,
       [](double x) { return boost::math::expint(std::log(x), policy()); }},
      {"digamma", 0.001, 100, tv::digamma,
       [](double x) { return boost::math::digamma(x, policy()); }},
      {"celli1", -0.999, 0.999, tv::celli1,
       [](double k) { return boost::math::ellint_1(k, policy()); }},
      {"celli2", -1, 1, tv::celli2,
       [](double k) { return boost::math::ellint_2(k, policy()); }},
      {"celli3", -0.999, 0.999, [&](double k) { return tv::celli3(n, k); },
       [&](double k) { return boost::math::ellint_3(k, n, policy()); }},
  };
  for (const routine &r : routines) {
    for (int k = 0; k <= 400; ++k) {
      const double x = r.lo + (r.hi - r.lo) * k / 400;
      if (x == 0 || (r.name == std::string("li") && x == 1)) continue;
      errno = untouched;
      const double theirs = r.boost(x);
      const int their_errno = errno;
      if (!std::isnormal(theirs)) continue;
      errno = untouched;
      const double ours = r.ours(x);
      EXPECT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << r.name << "(" << x << ")";
      EXPECT_EQ(errno, their_errno) << r.name << "(" << x << ")";
    }
  }
}

TEST(SpecialFunctions, SpecialRules) {
  for (const rule_row &r : rules) {
    errno = untouched;
    double v = call(r.name, r.a, r.x);
    if (std::isnan(r.value))
      EXPECT_TRUE(std::isnan(v)) << r.what << ": " << v;
    else
      EXPECT_EQ(v, r.value) << r.what;
    EXPECT_EQ(errno, r.err) << r.what;
  }
}

// besk0 and besk1 apply no narrowing test, and the scaled K forms let only their final value
// decide: subnormal results and subnormal intermediates leave errno alone.
TEST(SpecialFunctions, NoNarrowingWhereNoneIsDue) {
  struct row {
    const char *what;
    one_arg f;
    double x;
  } rows[] = {
      {"besk0(720) is subnormal", tv::besk0, 720},
      {"besk1(720) is subnormal", tv::besk1, 720},
      {"besk0(745) is zero or subnormal", tv::besk0, 745},
      {"besk1e(3e-308): I1 is subnormal inside, the result 3.3e307", tv::besk1e, 3e-308},
      {"besk1e(4e-308): I1 is subnormal inside, the result 2.5e307", tv::besk1e, 4e-308},
      {"besk0e(5e-324): ln(x/2) is no pole", tv::besk0e, tiny},
  };
  for (const row &r : rows) {
    errno = untouched;
    double v = r.f(r.x);
    EXPECT_TRUE(std::isfinite(v)) << r.what << ": " << v;
    EXPECT_EQ(errno, untouched) << r.what;
  }
  EXPECT_LT(tv::besk0(720), DBL_MIN);
  EXPECT_NEAR(tv::besk1e(3e-308), 1 / 3e-308, 1e-15 / 3e-308);
  EXPECT_NEAR(tv::besk0e(tiny), 744.55600343703967, 1e-12);
}

// K0 and K1 leave errno alone wherever their value is finite: from the subnormal arguments (where
// K1 is still finite) through the arguments whose value is about to turn subnormal, near 705, and
// on to where it is zero, on both sides of the point where they stop saving errno around Boost.
TEST(SpecialFunctions, KOfOrderZeroAndOneLeaveErrnoAloneWhereFinite) {
  std::vector<double> xs;
  for (double x = 1e-300; x < 750; x *= 1.01) xs.push_back(x);
  for (double x = 690; x < 720; x += 0.0625) xs.push_back(x);
  xs.push_back(700);
  xs.push_back(std::nextafter(700.0, 701.0));
  for (one_arg f : {tv::besk0, tv::besk1}) {
    for (double x : xs) {
      errno = untouched;
      const double v = f(x);
      ASSERT_TRUE(std::isfinite(v)) << x;
      EXPECT_EQ(errno, untouched) << (f == tv::besk0 ? "besk0(" : "besk1(") << x << ")";
    }
  }
}


// ---- Identities --------------------------------------------------------------------------------

bool close(double a, double b, double tol_eps) {
  return std::fabs(a - b) <= tol_eps * eps * std::max(std::fabs(a), std::fabs(b));
}

// Half-order Bessel functions in closed form.
TEST(SpecialFunctions, HalfOrderClosedForms) {
  for (double x : {0.1, 0.5, 1.0, 2.0, 7.5, 30.0, 200.0}) {
    double s = std::sqrt(2 / (pi * x));
    EXPECT_TRUE(close(tv::besjnu(0.5, x), s * std::sin(x), 16)) << x;
    EXPECT_TRUE(close(tv::besjnu(-0.5, x), s * std::cos(x), 16)) << x;
    EXPECT_TRUE(close(tv::besynu(0.5, x), -s * std::cos(x), 16)) << x;
    EXPECT_TRUE(close(tv::besinu(0.5, x), s * std::sinh(x), 16)) << x;
    EXPECT_TRUE(close(tv::besknu(0.5, x), std::sqrt(pi / (2 * x)) * std::exp(-x), 16)) << x;
    EXPECT_TRUE(close(tv::besknu(1.5, x), std::sqrt(pi / (2 * x)) * std::exp(-x) * (1 + 1 / x), 16))
        << x;
  }
}

// J_{nu+1} Y_nu - J_nu Y_{nu+1} = 2/(pi x) and I_nu K_{nu+1} + I_{nu+1} K_nu = 1/x, also through
// the fixed-order routines and the scaled forms.
TEST(SpecialFunctions, Wronskians) {
  for (double nu : {0.0, 0.3, 1.0, 2.5, 7.0}) {
    for (double x : {0.2, 1.0, 3.7, 12.0, 40.0}) {
      double w = tv::besjnu(nu + 1, x) * tv::besynu(nu, x) - tv::besjnu(nu, x) * tv::besynu(nu + 1, x);
      EXPECT_NEAR(w, 2 / (pi * x), 1e-13 * (2 / (pi * x))) << nu << " " << x;
      double v = tv::besinu(nu, x) * tv::besknu(nu + 1, x) + tv::besinu(nu + 1, x) * tv::besknu(nu, x);
      EXPECT_TRUE(close(v, 1 / x, 32)) << nu << " " << x;
    }
  }
  for (double x : {0.01, 0.5, 1.0, 2.0, 2.5, 8.0, 9.0, 30.0}) {
    EXPECT_TRUE(close(tv::besj1(x) * tv::besy0(x) - tv::besj0(x) * tv::besy1(x), 2 / (pi * x), 32))
        << x;
    EXPECT_TRUE(close(tv::besi0(x) * tv::besk1(x) + tv::besi1(x) * tv::besk0(x), 1 / x, 16)) << x;
    // The exponential factors cancel: I0e K1e + I1e K0e = 1/x as well.
    EXPECT_TRUE(close(tv::besi0e(x) * tv::besk1e(x) + tv::besi1e(x) * tv::besk0e(x), 1 / x, 16))
        << x;
  }
}

// The same Wronskian where Boost's recurrences for I and K have failed (beyond the argument 705)
// or are not run (beyond the order 2000). The values there move by h + nu asinh(nu/x)
// (h = sqrt(nu^2 + x^2)) units of the rounding of nu or x, and so may the products. All four values
// are normal numbers at each case.
TEST(SpecialFunctions, WronskianAtLargeArgumentsAndOrders) {
  const struct {
    double nu, x;
  } cases[] = {{40, 706},      {80, 708},       {120, 712},       {160, 720},
               {1000, 750},    {1000.5, 1000.5}, {2000, 1000},     {10000, 6627.434193},
               {45300.5, 30000}, {1508880, 1e6}, {10562157.5, 7e6}};
  for (const auto &c : cases) {
    const double nu = c.nu, x = c.x;
    errno = 0;
    const double w = tv::besinu(nu, x) * tv::besknu(nu + 1, x) +
                     tv::besinu(nu + 1, x) * tv::besknu(nu, x);
    const double condition = std::hypot(nu, x) + nu * std::asinh(nu / x);
    EXPECT_NEAR(w, 1 / x, 4 * condition * eps / x) << nu << " " << x;
    EXPECT_EQ(errno, 0) << nu << " " << x;
  }
}

// Legendre's relation E(k) K(k') + E(k') K(k) - K(k) K(k') = pi/2, k' = sqrt(1 - k^2).
TEST(SpecialFunctions, LegendreRelation) {
  for (double k : {0.1, 0.3, 0.6, 0.8, 0.95}) {
    double kp = std::sqrt(1 - k * k);
    double v = tv::celli2(k) * tv::celli1(kp) + tv::celli2(kp) * tv::celli1(k) -
               tv::celli1(k) * tv::celli1(kp);
    EXPECT_TRUE(close(v, pi / 2, 16)) << k;
    EXPECT_TRUE(close(tv::celli3(0, k), tv::celli1(k), 4)) << k;
  }
}

TEST(SpecialFunctions, DigammaRecurrenceAndLiAsEi) {
  for (double x : {-7.3, -2.5, -0.4, 0.25, 1.5, 3.0, 11.0, 1e4}) {
    double lhs = tv::digamma(x + 1);
    double rhs = tv::digamma(x) + 1 / x;
    EXPECT_NEAR(lhs, rhs, 32 * eps * (std::fabs(tv::digamma(x)) + std::fabs(1 / x))) << x;
  }
  for (double x : {0.3, 0.7, 1.5, 2.0, 10.0, 1e5, 1e200}) {
    EXPECT_EQ(tv::li(x), tv::ei(std::log(x))) << x;
  }
  for (double x : {-3.0, -0.5, 0.5, 3.0}) EXPECT_EQ(tv::e1(x), -tv::ei(-x)) << x;
}

// ---- chebs -------------------------------------------------------------------------------------

TEST(Chebs, SumsAndRules) {
  const double c[] = {2.0, 3.0, 5.0, 7.0};
  struct row {
    const char *what;
    int n;
    double x;
    double value;
    int err;
  } rows[] = {
      {"one term: c0/2", 1, 0.3, 1.0, untouched},
      {"one term at -Infinity is still c0/2", 1, -inf, 1.0, untouched},
      {"three terms: c0/2 + c1 x + c2 (2x^2 - 1)", 3, 0.5, 1 + 1.5 + 5 * (2 * 0.25 - 1), untouched},
      {"four terms at 1: c0/2 + c1 + c2 + c3", 4, 1.0, 1 + 3 + 5 + 7, untouched},
      {"four terms at -1: alternating", 4, -1.0, 1 - 3 + 5 - 7, untouched},
      {"four terms with T3(x) = 4x^3 - 3x", 4, 0.25,
       1 + 3 * 0.25 + 5 * (2 * 0.0625 - 1) + 7 * (4 * 0.015625 - 0.75), untouched},
      {"no terms", 0, 0.5, nan, EDOM},
      {"a negative count reads nothing", -1, 0.5, nan, EDOM},
      {"the most negative count", -2147483647 - 1, 0.5, nan, EDOM},
      {"NaN x, even with no terms", 0, nan, nan, untouched},
      {"an infinite sum", 3, inf, nan, ERANGE},
      {"an overflowing sum", 3, 1e200, inf, ERANGE},
  };
  for (const row &r : rows) {
    errno = untouched;
    double v = tv::chebs(c, r.n, r.x);
    if (std::isnan(r.value))
      EXPECT_TRUE(std::isnan(v)) << r.what;
    else
      EXPECT_DOUBLE_EQ(v, r.value) << r.what;
    EXPECT_EQ(errno, r.err) << r.what;
  }
}

// The two ranges of the scaled I forms meet at 8, of the scaled K forms at 2.
TEST(Chebs, ScaledFormsAcrossTheirRanges) {
  double below = tv::besi0e(8), above = tv::besi0e(8.000000000000002);
  EXPECT_NEAR(below, 0.1434, 1e-4);
  EXPECT_TRUE(close(below, above, 8));
  EXPECT_TRUE(close(tv::besi1e(8), tv::besi1e(8.000000000000002), 8));
  EXPECT_TRUE(close(tv::besk0e(2), tv::besk0e(2.0000000000000004), 8));
  EXPECT_TRUE(close(tv::besk1e(2), tv::besk1e(2.0000000000000004), 8));
  EXPECT_TRUE(close(tv::besk1e(1), 1.636153486263258, 4));
  for (double x : {0.5, 3.0, 9.0, 40.0}) EXPECT_EQ(tv::besi1e(-x), -tv::besi1e(x)) << x;
  for (double x : {0.5, 3.0, 9.0, 40.0}) EXPECT_EQ(tv::besi0e(-x), tv::besi0e(x)) << x;
}

}  // namespace
