// The VBA entry points of the special functions: Info := 0, the entry point's own checks in its
// order (each ends the call with Info := -k and NaN, calling nothing and leaving errno alone), then
// errno := 0, the routine, Info := 1 when errno is then non-zero. Every scalar comes by reference.
//
// The checks are the comparisons they read as, so a NaN passes them and reaches the routine (which
// answers NaN); only Gamma, Lngam, Digamma (X) and Celli3 (N) turn a NaN away.
#include <cmath>
#include <cstdint>

#include "array_marshalling.h"
#include "layers.h"
#include "special_functions.h"
#include "tarvex_vba.h"

namespace {

using tv::errno_to_info;
using tv::reject_argument;

// An order with a fractional part. Written as a comparison, so that a NaN order is not counted as
// one and passes the check.
bool has_fraction(double nu) { return nu > std::floor(nu); }

// The arguments at which Gamma, its logarithm and digamma have a pole, and NaN.
bool gamma_pole_or_nan(double x) {
  return x == 0 || std::isnan(x) || (x < 0 && x == std::floor(x));
}

bool kode_ok(std::int32_t kode) { return kode == 1 || kode == 2; }

}  // namespace

extern "C" {

TV_EXPORT double TV_STDCALL TvChebs(SAFEARRAY **c, const int32_t *n, const double *x,
                                    int32_t *info) {
  *info = 0;
  if (*n <= 0) return reject_argument(info, 2);
  // C's elements are read as Doubles in place: an array of any other element size (a Single
  // array, an array of Variants) is refused rather than misread.
  tv::held_array coefficients;
  coefficients.psa = *c;
  if (coefficients.psa == nullptr || coefficients.psa->cbElements != tv::double_element)
    return reject_argument(info, 1);
  int extent;
  coefficients.data = tv::sa_vector_data(coefficients.psa, *n, &extent, tv::double_element);
  if (coefficients.data == nullptr) return reject_argument(info, 1);
  const double *data = static_cast<const double *>(coefficients.data);
  return errno_to_info(info, [&] { return tv::chebs(data, *n, *x); });
}

// Info -1 for a domain error, 1 for any other errno.
TV_EXPORT double TV_STDCALL TvLi(const double *x, int32_t *info) {
  auto r = tv::errno_of([&] { return tv::li(*x); });
  *info = r.error == EDOM ? -1 : (r.error != 0 ? 1 : 0);
  return r.value;
}

TV_EXPORT double TV_STDCALL TvEi(const double *x, int32_t *info) {
  *info = 0;
  return errno_to_info(info, [&] { return tv::ei(*x); });
}

TV_EXPORT double TV_STDCALL TvE1(const double *x, int32_t *info) {
  *info = 0;
  return errno_to_info(info, [&] { return tv::e1(*x); });
}

TV_EXPORT double TV_STDCALL TvGamma(const double *x, int32_t *info) {
  *info = 0;
  if (gamma_pole_or_nan(*x)) return reject_argument(info, 1);
  return errno_to_info(info, [&] { return std::tgamma(*x); });
}

TV_EXPORT double TV_STDCALL TvLngam(const double *x, int32_t *info) {
  *info = 0;
  if (gamma_pole_or_nan(*x)) return reject_argument(info, 1);
  return errno_to_info(info, [&] { return std::lgamma(*x); });
}

TV_EXPORT double TV_STDCALL TvDigamma(const double *x, int32_t *info) {
  *info = 0;
  if (gamma_pole_or_nan(*x)) return reject_argument(info, 1);
  return errno_to_info(info, [&] { return tv::digamma(*x); });
}

// No Info: errno is left as the math library leaves it.
TV_EXPORT double TV_STDCALL TvErf(const double *x) { return std::erf(*x); }

TV_EXPORT double TV_STDCALL TvErfc(const double *x, int32_t *info) {
  *info = 0;
  return errno_to_info(info, [&] { return std::erfc(*x); });
}

TV_EXPORT double TV_STDCALL TvBesj0(const double *x, int32_t *info) {
  *info = 0;
  return errno_to_info(info, [&] { return tv::besj0(*x); });
}

TV_EXPORT double TV_STDCALL TvBesj1(const double *x, int32_t *info) {
  *info = 0;
  return errno_to_info(info, [&] { return tv::besj1(*x); });
}

TV_EXPORT double TV_STDCALL TvBesjnu(const double *nu, const double *x, int32_t *info) {
  *info = 0;
  if (*x < 0 && has_fraction(*nu)) return reject_argument(info, 2);
  return errno_to_info(info, [&] { return tv::besjnu(*nu, *x); });
}

TV_EXPORT double TV_STDCALL TvBesy0(const double *x, int32_t *info) {
  *info = 0;
  if (*x <= 0) return reject_argument(info, 1);
  return errno_to_info(info, [&] { return tv::besy0(*x); });
}

TV_EXPORT double TV_STDCALL TvBesy1(const double *x, int32_t *info) {
  *info = 0;
  if (*x <= 0) return reject_argument(info, 1);
  return errno_to_info(info, [&] { return tv::besy1(*x); });
}

TV_EXPORT double TV_STDCALL TvBesynu(const double *nu, const double *x, int32_t *info) {
  *info = 0;
  if (*x <= 0) return reject_argument(info, 2);
  return errno_to_info(info, [&] { return tv::besynu(*nu, *x); });
}

TV_EXPORT double TV_STDCALL TvBesi0(const double *x, int32_t *info, const int32_t *kode) {
  *info = 0;
  if (!kode_ok(*kode)) return reject_argument(info, 3);
  return errno_to_info(info, [&] { return *kode == 1 ? tv::besi0(*x) : tv::besi0e(*x); });
}

TV_EXPORT double TV_STDCALL TvBesi1(const double *x, int32_t *info, const int32_t *kode) {
  *info = 0;
  if (!kode_ok(*kode)) return reject_argument(info, 3);
  return errno_to_info(info, [&] { return *kode == 1 ? tv::besi1(*x) : tv::besi1e(*x); });
}

TV_EXPORT double TV_STDCALL TvBesinu(const double *nu, const double *x, int32_t *info) {
  *info = 0;
  if (*x < 0 && has_fraction(*nu)) return reject_argument(info, 2);
  return errno_to_info(info, [&] { return tv::besinu(*nu, *x); });
}

TV_EXPORT double TV_STDCALL TvBesk0(const double *x, int32_t *info, const int32_t *kode) {
  *info = 0;
  if (!kode_ok(*kode)) return reject_argument(info, 3);
  if (*x <= 0) return reject_argument(info, 1);
  return errno_to_info(info, [&] { return *kode == 1 ? tv::besk0(*x) : tv::besk0e(*x); });
}

TV_EXPORT double TV_STDCALL TvBesk1(const double *x, int32_t *info, const int32_t *kode) {
  *info = 0;
  if (!kode_ok(*kode)) return reject_argument(info, 3);
  if (*x <= 0) return reject_argument(info, 1);
  return errno_to_info(info, [&] { return *kode == 1 ? tv::besk1(*x) : tv::besk1e(*x); });
}

TV_EXPORT double TV_STDCALL TvBesknu(const double *nu, const double *x, int32_t *info) {
  *info = 0;
  if (*x <= 0) return reject_argument(info, 2);
  return errno_to_info(info, [&] { return tv::besknu(*nu, *x); });
}

TV_EXPORT double TV_STDCALL TvCelli1(const double *k, int32_t *info) {
  *info = 0;
  if (*k <= -1 || *k >= 1) return reject_argument(info, 1);
  return errno_to_info(info, [&] { return tv::celli1(*k); });
}

TV_EXPORT double TV_STDCALL TvCelli2(const double *k, int32_t *info) {
  *info = 0;
  if (*k < -1 || *k > 1) return reject_argument(info, 1);
  return errno_to_info(info, [&] { return tv::celli2(*k); });
}

TV_EXPORT double TV_STDCALL TvCelli3(const double *n, const double *k, int32_t *info) {
  *info = 0;
  if (*n >= 1 || std::isnan(*n)) return reject_argument(info, 1);
  if (*k <= -1 || *k >= 1) return reject_argument(info, 2);
  return errno_to_info(info, [&] { return tv::celli3(*n, *k); });
}

}  // extern "C"
