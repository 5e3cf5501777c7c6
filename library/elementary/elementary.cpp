// The real elementary front ends over Boost.Math. They settle NaN, the infinities and the arguments
// Boost mishandles before calling it: Boost 1.74 never returns from powm1 at x = 0 with an even y,
// and its sin_pi and cos_pi take the parity of the integer part through a conversion to int, which
// is wrong (and raises a rounding error) from 2^31 on.
#include "elementary.h"

#include "boost_policy.h"

#include <boost/math/special_functions/cos_pi.hpp>
#include <boost/math/special_functions/powm1.hpp>
#include <boost/math/special_functions/sin_pi.hpp>
#include <boost/math/special_functions/sqrt1pm1.hpp>

#include <cerrno>
#include <cmath>
#include <limits>

namespace tv {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double smallest_normal = 2.2250738585072014e-308;

// n! rounded to the nearest double, 0 <= n <= 170 (exact up to 22!).
const double factorials[171] = {
    1.0, 1.0, 2.0, 6.0, 24.0, 120.0, 720.0, 5040.0, 40320.0, 362880.0, 3628800.0, 39916800.0,
    479001600.0, 6227020800.0, 87178291200.0, 1307674368000.0, 20922789888000.0, 355687428096000.0,
    6402373705728000.0, 1.21645100408832e+17, 2.43290200817664e+18, 5.109094217170944e+19,
    1.1240007277776077e+21, 2.585201673888498e+22, 6.204484017332394e+23, 1.5511210043330986e+25,
    4.0329146112660565e+26, 1.0888869450418352e+28, 3.0488834461171387e+29, 8.841761993739702e+30,
    2.6525285981219107e+32, 8.222838654177922e+33, 2.631308369336935e+35, 8.683317618811886e+36,
    2.9523279903960416e+38, 1.0333147966386145e+40, 3.7199332678990125e+41, 1.3763753091226346e+43,
    5.230226174666011e+44, 2.0397882081197444e+46, 8.159152832478977e+47, 3.345252661316381e+49,
    1.40500611775288e+51, 6.041526306337383e+52, 2.658271574788449e+54, 1.1962222086548019e+56,
    5.502622159812089e+57, 2.5862324151116818e+59, 1.2413915592536073e+61, 6.082818640342675e+62,
    3.0414093201713376e+64, 1.5511187532873822e+66, 8.065817517094388e+67, 4.2748832840600255e+69,
    2.308436973392414e+71, 1.2696403353658276e+73, 7.109985878048635e+74, 4.0526919504877214e+76,
    2.3505613312828785e+78, 1.3868311854568984e+80, 8.32098711274139e+81, 5.075802138772248e+83,
    3.146997326038794e+85, 1.98260831540444e+87, 1.2688693218588417e+89, 8.247650592082472e+90,
    5.443449390774431e+92, 3.647111091818868e+94, 2.4800355424368305e+96, 1.711224524281413e+98,
    1.1978571669969892e+100, 8.504785885678623e+101, 6.1234458376886085e+103,
    4.4701154615126844e+105, 3.307885441519386e+107, 2.48091408113954e+109, 1.8854947016660504e+111,
    1.4518309202828587e+113, 1.1324281178206297e+115, 8.946182130782976e+116,
    7.156945704626381e+118, 5.797126020747368e+120, 4.753643337012842e+122, 3.945523969720659e+124,
    3.314240134565353e+126, 2.81710411438055e+128, 2.4227095383672734e+130, 2.107757298379528e+132,
    1.8548264225739844e+134, 1.650795516090846e+136, 1.4857159644817615e+138,
    1.352001527678403e+140, 1.2438414054641308e+142, 1.1567725070816416e+144,
    1.087366156656743e+146, 1.032997848823906e+148, 9.916779348709496e+149, 9.619275968248212e+151,
    9.426890448883248e+153, 9.332621544394415e+155, 9.332621544394415e+157, 9.42594775983836e+159,
    9.614466715035127e+161, 9.90290071648618e+163, 1.0299016745145628e+166, 1.081396758240291e+168,
    1.1462805637347084e+170, 1.226520203196138e+172, 1.324641819451829e+174,
    1.4438595832024937e+176, 1.588245541522743e+178, 1.7629525510902446e+180,
    1.974506857221074e+182, 2.2311927486598138e+184, 2.5435597334721877e+186,
    2.925093693493016e+188, 3.393108684451898e+190, 3.969937160808721e+192, 4.684525849754291e+194,
    5.574585761207606e+196, 6.689502913449127e+198, 8.094298525273444e+200, 9.875044200833601e+202,
    1.214630436702533e+205, 1.506141741511141e+207, 1.882677176888926e+209, 2.372173242880047e+211,
    3.0126600184576594e+213, 3.856204823625804e+215, 4.974504222477287e+217, 6.466855489220474e+219,
    8.47158069087882e+221, 1.1182486511960043e+224, 1.4872707060906857e+226,
    1.9929427461615188e+228, 2.6904727073180504e+230, 3.659042881952549e+232,
    5.012888748274992e+234, 6.917786472619489e+236, 9.615723196941089e+238, 1.3462012475717526e+241,
    1.898143759076171e+243, 2.695364137888163e+245, 3.854370717180073e+247, 5.5502938327393044e+249,
    8.047926057471992e+251, 1.1749972043909107e+254, 1.727245890454639e+256,
    2.5563239178728654e+258, 3.80892263763057e+260, 5.713383956445855e+262, 8.62720977423324e+264,
    1.3113358856834524e+267, 2.0063439050956823e+269, 3.0897696138473508e+271,
    4.789142901463394e+273, 7.471062926282894e+275, 1.1729568794264145e+278, 1.853271869493735e+280,
    2.9467022724950384e+282, 4.7147236359920616e+284, 7.590705053947219e+286,
    1.2296942187394494e+289, 2.0044015765453026e+291, 3.287218585534296e+293,
    5.423910666131589e+295, 9.003691705778438e+297, 1.503616514864999e+300, 2.5260757449731984e+302,
    4.269068009004705e+304, 7.257415615307999e+306,
};

bool is_integer(double y) { return std::floor(y) == y; }

// The parity of a double, without converting it to an integer type: every double of magnitude 2^53
// or more (the infinities included, which fmod would answer with EDOM) is even; below, fmod is exact.
bool is_odd_integer(double y) {
  return std::fabs(y) < 0x1p53 && is_integer(y) && std::fabs(std::fmod(y, 2.0)) == 1.0;
}

// pow(x, y) - 1 when x or y is infinite (and neither is NaN), as C99 defines pow there. An infinite x
// decides first; a finite x with an infinite y sets ERANGE only when the result is infinite.
double powm1_infinite(double x, double y) {
  if (std::isinf(x)) {
    errno = ERANGE;
    if (x > 0) return y > 0 ? infinity : (y == 0 ? 0.0 : -1.0);
    if (!is_integer(y)) return nan;
    if (y > 0) return is_odd_integer(y) ? -infinity : infinity;
    return y == 0 ? 0.0 : -1.0;
  }
  const double ax = std::fabs(x);
  if (ax == 1) {
    if (y > 0) errno = ERANGE;
    return 0.0;
  }
  if ((ax > 1) == (y > 0)) {
    errno = ERANGE;
    return infinity;
  }
  if (y > 0) errno = ERANGE;
  return -1.0;
}

// pow(+-0, y) - 1: -1 for y > 0, 0 for y = 0, and the pole for y < 0, signed like pow's.
double powm1_at_zero(double x, double y) {
  if (y > 0) return -1.0;
  if (y == 0) return 0.0;
  errno = ERANGE;
  return std::signbit(x) && is_odd_integer(y) ? -infinity : infinity;
}

// A result of sin_pi or cos_pi that underflowed to a subnormal number.
double flag_subnormal(double r) {
  if (r != 0 && std::fabs(r) < smallest_normal) errno = ERANGE;
  return r;
}

}  // namespace

double factorial(unsigned int n) {
  if (n <= 170) return factorials[n];
  errno = ERANGE;
  return infinity;
}

double sqrt1pm1(double x) {
  if (std::isnan(x)) return x;
  if (x < -1) {
    errno = EDOM;
    return nan;
  }
  if (x == infinity) {
    errno = ERANGE;
    return infinity;
  }
  return boost::math::sqrt1pm1(x, boost_errno_policy());
}

double powm1(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) return nan;
  if (std::isinf(x) || std::isinf(y)) return powm1_infinite(x, y);
  // The row of the table above for x = 0 was missing: Boost recurses without end there.
  if (x == 0) return powm1_at_zero(x, y);
  // Only Boost's domain error passes through as it is: its pow may underflow on the way to a result
  // such as 0.5^2000 - 1 = -1 and set ERANGE, and the range of the result alone decides ERANGE.
  const int caller_errno = errno;
  errno = 0;
  const double r = boost::math::powm1(x, y, boost_errno_policy());
  const bool domain_error = errno == EDOM;
  errno = caller_errno;
  if (domain_error) {
    errno = EDOM;
    return r;
  }
  if (std::isnan(r) || r == 0 || std::isnormal(r)) return r;
  errno = ERANGE;
  return r;
}

// sin(pi x) has period 2, so x is reduced to (-2, 2) first: fmod is exact and keeps x's sign and
// the parity of its integer part, so the value Boost computes is the one it would give for x.
double sin_pi(double x) {
  if (std::isnan(x)) return x;
  if (std::isinf(x)) {
    errno = ERANGE;
    return nan;
  }
  return flag_subnormal(boost::math::sin_pi(std::fmod(x, 2.0), boost_errno_policy()));
}

// cos(pi x) is even with period 2: reduced to [0, 2) the same way.
double cos_pi(double x) {
  if (std::isnan(x)) return x;
  if (std::isinf(x)) {
    errno = ERANGE;
    return nan;
  }
  return flag_subnormal(boost::math::cos_pi(std::fmod(std::fabs(x), 2.0), boost_errno_policy()));
}

}  // namespace tv
