// ccbrt, cexpm1, clog1p and ccot. The last three are front ends over kernels; the kernels for
// exp(z) - 1 and log(1 + z) compute their machine-dependent bounds on first use and keep them.
#include "complex_functions.h"

#include "c99_complex.h"
#include "machine_constants/machine_constants.h"

#include <cerrno>
#include <cmath>
#include <limits>

namespace tv {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr dcomplex complex_nan = {nan, nan};

bool has_nan(dcomplex z) { return std::isnan(z.re) || std::isnan(z.im); }
bool has_infinity(dcomplex z) { return std::isinf(z.re) || std::isinf(z.im); }

// The cube root of a number with an infinite part: the limit of the principal root, of infinite
// modulus at a third of the argument. The argument lies in [-pi/3, pi/3], so the real part is +inf
// and the imaginary part takes the sign of the argument (a zero argument keeps its signed zero).
dcomplex infinite_cube_root(double theta) {
  return {infinity, theta == 0 ? theta : std::copysign(infinity, theta)};
}

// The bounds of cexpm1_kernel: below t the result is z itself, below 0.5 the Taylor series of n
// terms. n = 0 means not yet computed.
struct cexpm1_bounds {
  double t;
  int n;
};
cexpm1_bounds cexpm1_state;

// The bound of clog1p_kernel below which |1 + z| is flagged as out of range: sqrt(2^-52), 0.0 until
// computed.
struct clog1p_bound {
  double s;
};
clog1p_bound clog1p_state;

dcomplex cexpm1_kernel(dcomplex z) {
  if (cexpm1_state.n == 0) {
    // The number of terms that brings the series' truncation error below t for |z| <= 0.5, fitted
    // as a function of ln t.
    const int eps_index = 3;
    const double t = d1mach(&eps_index);
    const double c = std::log(t);
    const double u = std::log(-0.2205882352941176 * c + 3.4705882352941178);
    cexpm1_state.t = t;
    cexpm1_state.n =
        static_cast<int>(((0.3 * c - 3.72) * u - c) / (u + 1.36) - 0.3 * c + 5.220000000000001);
  }
  if (has_nan(z)) return complex_nan;
  if (has_infinity(z)) {
    errno = ERANGE;
    return complex_nan;
  }
  const double r = tv_cabs(z);
  if (r > 0.5) {
    const dcomplex w = tv_cexp(z);
    // z is finite here: an infinite part is an overflow, which the C library's cexp need not flag.
    if (std::isinf(w.re) || std::isinf(w.im)) errno = ERANGE;
    return {w.re - 1, w.im};
  }
  if (r < cexpm1_state.t) return z;
  // Nested form: P := 1 + P z / k for k = n down to 2, then P z. The division by k is the complex
  // quotient by (k, 0): both parts multiplied by k, then by 1/(k k).
  const double x = z.re, y = z.im;
  double pre = 1, pim = 0;
  for (int k = cexpm1_state.n; k >= 2; --k) {
    const double qre = pre * x - pim * y;
    const double qim = pim * x + pre * y;
    const double s = 1 / (static_cast<double>(k) * k);
    pre = 1 + qre * k * s;
    pim = qim * k * s;
  }
  return {pre * x - pim * y, pim * x + pre * y};
}

dcomplex clog1p_kernel(dcomplex z) {
  if (clog1p_state.s == 0.0) {
    const int eps_index = 4;
    clog1p_state.s = std::sqrt(d1mach(&eps_index));
  }
  if (has_nan(z)) return complex_nan;
  if (z.re == -1 && z.im == 0) {
    errno = EDOM;
    return complex_nan;
  }
  if (has_infinity(z)) {
    errno = ERANGE;
    return complex_nan;
  }
  const dcomplex w = {1 + z.re, z.im};
  // The moduli only choose the branch: where one is beyond the largest double, cabs sets ERANGE
  // for an overflow that the finite result does not have, so errno is kept from them.
  const int kept_errno = errno;
  const double modulus_w = tv_cabs(w);
  const double r = tv_cabs(z);
  errno = kept_errno;
  // So close to the pole the result keeps few correct digits: flagged, still computed.
  if (modulus_w < clog1p_state.s) errno = ERANGE;
  if (r > 0.375) return tv_clog(w);
  // |1 + z|^2 = 1 + (|z|^2 + 2x).
  return {std::log1p(r * r + 2 * z.re) / 2, tv_carg(w)};
}

// Below this the denominator cosh 2y - cos 2x has lost too many digits to cancellation.
constexpr double ccot_series_threshold = 2.1073424255447017e-05;
// From here on the reduction of X by the nearest multiple of the double pi is no longer sound.
constexpr double ccot_reduction_limit = 0x1p20;
// The series converges in a handful of pairs for the small rho and Y it is used with; the cap only
// guards the loop.
constexpr int ccot_series_pairs = 40;
// Below this |z| the denominator's terms underflow (Y^2 for z = 1e-300 i) and cot z = 1/z - z/3 - ...
// is 1/z to the last bit.
constexpr double ccot_reciprocal_limit = 0x1p-500;

// cosh Y - cos X summed as sum over n >= 1 of (Y^(2n) - (-1)^n rho^(2n)) / (2n)!, two terms at a
// time, with rho = X reduced by the nearest multiple of pi (cos X = cos rho where this is called).
double ccot_denominator_series(double big_x, double big_y) {
  const double a = std::fabs(big_x);
  double rho;
  if (a < ccot_reduction_limit) {
    const double m = std::round(a * 0.3183098861837907);
    rho = m * -3.141592653589793 + a;
  } else {
    // Here the multiple of the double pi is off from the true one by more than rho itself may be
    // (m times 1.2e-16), and m * pi rounds to a unit of a: rho came out as 0 (a false pole), as
    // 2^21 (whose powers overflow, and the sum never settled) or as plain noise. The series is
    // reached only where cos X is within h of cosh Y >= 1, that is X within 0.0065 of an even
    // multiple of pi, where sin X = sin rho and asin gives rho to the math library's accuracy.
    rho = std::asin(std::sin(a));
  }
  const double rho2 = rho * rho;
  const double rho4 = rho2 * rho2;
  const double y2 = big_y * big_y;
  const double eps = 2.220446049250313e-16;
  double d = 0;
  double powers_rho = 1;  // rho^(4j)
  double powers_y = 1;    // Y^(4j)
  double fact = 1;        // (4j)!
  for (int k = 0; k < 4 * ccot_series_pairs; k += 4) {
    const double f1 = (k + 1.0) * (k + 2.0) * fact;
    const double b = powers_y * y2;
    const double t1 = (b + powers_rho * rho2) / f1;
    fact = (k + 3.0) * (k + 4.0) * f1;
    const double t2 = (b * y2 - powers_rho * rho4) / fact;
    d = d + t1 + t2;
    powers_rho *= rho4;
    powers_y = b * y2;
    // Both terms of the pair must be below the rounding level: the second alone can vanish by
    // cancellation (|Y| = |rho|) while the series still has digits to add. d = 0 only when
    // rho = Y = 0, and then both terms are 0 too.
    if (std::fabs(t1) <= eps * std::fabs(d) && std::fabs(t2) <= eps * std::fabs(d)) return d;
  }
  return d;
}

// 1/z without underflow in |z|^2: both parts scaled by the larger magnitude first.
dcomplex ccot_reciprocal(dcomplex z) {
  const double s = std::fmax(std::fabs(z.re), std::fabs(z.im));
  const double x = z.re / s, y = z.im / s;
  const double q = s * (x * x + y * y);
  const dcomplex r = {x / q, -y / q};
  if (std::isinf(r.re) || std::isinf(r.im)) errno = ERANGE;
  return r;
}

dcomplex ccot_kernel(dcomplex z) {
  if (has_nan(z)) return complex_nan;
  if (has_infinity(z)) {
    errno = ERANGE;
    return complex_nan;
  }
  if (z.re == 0 && z.im == 0) {
    errno = ERANGE;
    return complex_nan;
  }
  if (std::fmax(std::fabs(z.re), std::fabs(z.im)) < ccot_reciprocal_limit) return ccot_reciprocal(z);
  const double big_x = 2 * z.re;
  const double big_y = 2 * z.im;
  double d = std::cosh(big_y) - std::cos(big_x);
  // The series runs before the pole test: near a pole the difference above cancels to 0 although
  // the true denominator is not (cot 1e-9 is about 1e9, not a pole).
  if (std::fabs(d) < ccot_series_threshold) d = ccot_denominator_series(big_x, big_y);
  if (d == 0) {
    errno = ERANGE;
    return complex_nan;
  }
  const double r = 1 / d;
  // Just off a pole the denominator can be too small for its reciprocal (cosh 2y - 1 of y near
  // 1e-160): the parts are infinite, an overflow like any other.
  if (std::isinf(r)) errno = ERANGE;
  return {std::sin(big_x) * r, -std::sinh(big_y) * r};
}

}  // namespace

dcomplex ccbrt(dcomplex z) {
  const double x = z.re, y = z.im;
  if (x == 0 && y == 0) return {0.0, 0.0};
  if (has_nan(z)) return z;
  const double theta = std::atan2(y, x) * 0.3333333333333333;
  if (has_infinity(z)) {
    errno = ERANGE;
    return infinite_cube_root(theta);
  }
  // hypot overflows once |z| passes the largest double, though the cube root is far inside the
  // range: scale by 2^-3 (exact there) and the root back by 2.
  double rho;
  if (std::fmax(std::fabs(x), std::fabs(y)) > 0x1p1020)
    rho = 2 * std::cbrt(std::hypot(x * 0.125, y * 0.125));
  else
    rho = std::cbrt(std::hypot(x, y));
  return {rho * std::cos(theta), rho * std::sin(theta)};
}

dcomplex cexpm1(dcomplex z) { return cexpm1_kernel(z); }
dcomplex clog1p(dcomplex z) { return clog1p_kernel(z); }
dcomplex ccot(dcomplex z) { return ccot_kernel(z); }

void ccbrt_sub(dcomplex z, dcomplex *res) { *res = ccbrt(z); }
void cexpm1_sub(dcomplex z, dcomplex *res) { *res = cexpm1(z); }
void clog1p_sub(dcomplex z, dcomplex *res) { *res = clog1p(z); }
void ccot_sub(dcomplex z, dcomplex *res) { *res = ccot(z); }

}  // namespace tv
