// CPEVL: a polynomial and its Taylor coefficients at a point, by repeated synthetic division,
// with bounds for their rounding errors.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "machine_constants/machine_constants.h"
#include "polynomial_complex.h"
#include "polynomial_zeros.h"
#include "published_arrays.h"

namespace {

// The published bound counts relative rounding errors only. Where a step's products and sums fall
// below the normal range each of its four roundings per part may lose up to half the smallest
// subnormal number, which the relative terms do not see (a value that underflows to 0 would come
// with the bound 0 and pass for exact). Each step adds eight such halves: four for the value and as
// many again for the bound's own arithmetic. Added to a bound above 2^-1018 it changes nothing.
constexpr double underflow_allowance = 0x1p-1072;

// The rounding unit, found on the first call that sees it 0. Concurrent first calls store the same
// value.
struct cpevl_state {
  double d1 = 0.0;
};

}  // namespace

namespace tv {

using namespace pz;

void cpevl(const int *n, const int *m, const dcomplex *a, const dcomplex *z, dcomplex *c,
           dcomplex *b, const int *kbd) {
  static cpevl_state st;
  if (st.d1 == 0.0) {
    const int base = 10, digits = 14;
    st.d1 = std::pow(static_cast<double>(i1mach(&base)), 1 - i1mach(&digits));  // 2^-52
  }
  const double d1 = st.d1;
  const std::int64_t nn = *n;
  if (nn < 0) return;
  const std::int64_t mm = std::min<std::int64_t>(*m, nn);
  const bool bounds = is_true(*kbd);
  const dcomplex zz = *z;
  const double zre = std::fabs(zz.re), zim = std::fabs(zz.im);
  const dcomplex zero = {0.0, 0.0};

  for (std::int64_t j = 1; j <= nn + 1; ++j) {
    const std::int64_t last = std::min(mm + 1, nn + 2 - j);
    for (std::int64_t i = 1; i <= last; ++i) {
      // C(I-1) and B(I-1) were updated in this pass already; C(I) and B(I) hold the last pass's.
      const dcomplex ci = j == 1 ? zero : vec(c, i);
      const dcomplex cim1 = i == 1 ? vec(a, j) : vec(c, i - 1);
      vec(c, i) = add(cim1, mul(zz, ci));
      if (!bounds) continue;
      if (j == 1) {
        vec(b, i) = zero;
        continue;
      }
      const dcomplex bi = vec(b, i);
      const dcomplex bim1 = i == 1 ? zero : vec(b, i - 1);
      const dcomplex t =
          add(bi, scale(3.0 * d1 + 4.0 * d1 * d1, {std::fabs(ci.re), std::fabs(ci.im)}));
      const dcomplex zt = {zre * t.re + zim * t.im, zre * t.im + zim * t.re};
      vec(b, i) = add(scale(1.0 + 8.0 * d1,
                           add(add(bim1, scale(d1, {std::fabs(cim1.re), std::fabs(cim1.im)})), zt)),
                     {underflow_allowance, underflow_allowance});
    }
  }
}

}  // namespace tv
