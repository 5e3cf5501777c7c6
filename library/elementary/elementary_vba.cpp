// The real elementary functions and the classification of a double, VBA interface. Entry points
// with Info follow the errno pattern: their checks in order (ordered comparisons, so a NaN passes
// and comes back as NaN from the function), then errno := 0, the function, Info := 1 when errno is
// set. Entry points without Info call the function and leave errno alone.
#include "elementary.h"
#include "layers.h"
#include "tarvex_vba.h"

#include <cmath>
#include <cstdint>

namespace {

VARIANT_BOOL vba_bool(bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; }

}  // namespace

extern "C" {

TV_EXPORT VARIANT_BOOL TV_STDCALL TvIsFinite(const double *x) { return vba_bool(std::isfinite(*x)); }
TV_EXPORT VARIANT_BOOL TV_STDCALL TvIsInf(const double *x) { return vba_bool(std::isinf(*x)); }
TV_EXPORT VARIANT_BOOL TV_STDCALL TvIsNan(const double *x) { return vba_bool(std::isnan(*x)); }
TV_EXPORT VARIANT_BOOL TV_STDCALL TvIsNormal(const double *x) { return vba_bool(std::isnormal(*x)); }
TV_EXPORT VARIANT_BOOL TV_STDCALL TvSignbit(const double *x) { return vba_bool(std::signbit(*x)); }

TV_EXPORT double TV_STDCALL TvFactorial(const int32_t *n, int32_t *info) {
  *info = 0;
  if (*n < 0) return tv::reject_argument(info, 1);
  return tv::errno_to_info(info, [&] { return tv::factorial(static_cast<unsigned int>(*n)); });
}

// Two roundings, never a fused multiply-add. The product goes through memory so that a target
// evaluating in extended precision (x87) rounds it to double as well.
TV_EXPORT double TV_STDCALL TvFma(const double *x, const double *y, const double *z) {
  const volatile double product = *x * *y;
  return product + *z;
}

TV_EXPORT double TV_STDCALL TvHypot(const double *x, const double *y, int32_t *info) {
  *info = 0;
  return tv::errno_to_info(info, [&] { return std::hypot(*x, *y); });
}

TV_EXPORT double TV_STDCALL TvCbrt(const double *x) { return std::cbrt(*x); }

TV_EXPORT double TV_STDCALL TvExpm1(const double *x, int32_t *info) {
  *info = 0;
  return tv::errno_to_info(info, [&] { return std::expm1(*x); });
}

TV_EXPORT double TV_STDCALL TvExp2(const double *x, int32_t *info) {
  *info = 0;
  return tv::errno_to_info(info, [&] { return std::exp2(*x); });
}

TV_EXPORT double TV_STDCALL TvLog1p(const double *x, int32_t *info) {
  *info = 0;
  if (*x < -1) return tv::reject_argument(info, 1);
  return tv::errno_to_info(info, [&] { return std::log1p(*x); });
}

TV_EXPORT double TV_STDCALL TvLog2(const double *x, int32_t *info) {
  *info = 0;
  if (*x < 0) return tv::reject_argument(info, 1);
  return tv::errno_to_info(info, [&] { return std::log2(*x); });
}

TV_EXPORT double TV_STDCALL TvLog10(const double *x, int32_t *info) {
  *info = 0;
  if (*x < 0) return tv::reject_argument(info, 1);
  return tv::errno_to_info(info, [&] { return std::log10(*x); });
}

TV_EXPORT double TV_STDCALL TvSqrt1pm1(const double *x, int32_t *info) {
  *info = 0;
  if (*x < -1) return tv::reject_argument(info, 1);
  return tv::errno_to_info(info, [&] { return tv::sqrt1pm1(*x); });
}

TV_EXPORT double TV_STDCALL TvPowm1(const double *x, const double *y, int32_t *info) {
  *info = 0;
  return tv::errno_to_info(info, [&] { return tv::powm1(*x, *y); });
}

TV_EXPORT double TV_STDCALL TvSinpi(const double *x, int32_t *info) {
  *info = 0;
  return tv::errno_to_info(info, [&] { return tv::sin_pi(*x); });
}

TV_EXPORT double TV_STDCALL TvCospi(const double *x, int32_t *info) {
  *info = 0;
  return tv::errno_to_info(info, [&] { return tv::cos_pi(*x); });
}

TV_EXPORT double TV_STDCALL TvAcos(const double *x, int32_t *info) {
  *info = 0;
  if (*x < -1 || *x > 1) return tv::reject_argument(info, 1);
  return tv::errno_to_info(info, [&] { return std::acos(*x); });
}

TV_EXPORT double TV_STDCALL TvAsin(const double *x, int32_t *info) {
  *info = 0;
  if (*x < -1 || *x > 1) return tv::reject_argument(info, 1);
  return tv::errno_to_info(info, [&] { return std::asin(*x); });
}

// No errno pattern: only the origin, where the angle is undefined, is refused, with 0.0.
TV_EXPORT double TV_STDCALL TvAtan2(const double *y, const double *x, int32_t *info) {
  *info = 0;
  if (*x == 0 && *y == 0) {
    *info = -1;
    return 0.0;
  }
  return std::atan2(*y, *x);
}

TV_EXPORT double TV_STDCALL TvCosh(const double *x, int32_t *info) {
  *info = 0;
  return tv::errno_to_info(info, [&] { return std::cosh(*x); });
}

TV_EXPORT double TV_STDCALL TvSinh(const double *x, int32_t *info) {
  *info = 0;
  return tv::errno_to_info(info, [&] { return std::sinh(*x); });
}

TV_EXPORT double TV_STDCALL TvTanh(const double *x) { return std::tanh(*x); }

// No errno pattern: Info is 0 whenever the argument passes the check.
TV_EXPORT double TV_STDCALL TvAcosh(const double *x, int32_t *info) {
  *info = 0;
  if (*x < 1) return tv::reject_argument(info, 1);
  return std::acosh(*x);
}

TV_EXPORT double TV_STDCALL TvAsinh(const double *x) { return std::asinh(*x); }

TV_EXPORT double TV_STDCALL TvAtanh(const double *x, int32_t *info) {
  *info = 0;
  if (*x < -1 || *x > 1) return tv::reject_argument(info, 1);
  return tv::errno_to_info(info, [&] { return std::atanh(*x); });
}

}  // extern "C"
