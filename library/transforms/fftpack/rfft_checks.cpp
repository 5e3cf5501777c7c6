#include "rfft_checks.h"

#include <cmath>

#include "error_hooks.h"
#include "fftpack.h"

namespace tv {

int rfft_length_term(int n) {
  // L(n) = log2 n as the published drivers compute it in single precision: n converted to single
  // precision, its natural logarithm rounded once to single precision, divided in single
  // precision by the single-precision ln 2 (0x3F317218), truncated. The volatile stores keep each
  // value rounded to single precision where the arithmetic runs in wider registers; the double
  // logarithm rounded to single is the correctly rounded one.
  const float ln2 = 0.693147182464599609375f;
  volatile float x = static_cast<float>(n);
  volatile float lnx = static_cast<float>(std::log(static_cast<double>(x)));
  volatile float q = lnx / ln2;
  return static_cast<int>(q);
}

long long rfft_min_lensav(int n) {
  // Below 2,097,151 the single-precision steps give floor(log2 n), except at 8192 and 32768, whose
  // rounded logarithms fall just short of 13 and 15 times the rounded ln 2; the accepted lengths
  // depend on that. Every transform checks its save array's length, so the common lengths take
  // the bits of n instead of a logarithm (the tests compare the two for each of them).
  if (n >= 1 && n < 2097151) {
    int l = 31 - __builtin_clz(static_cast<unsigned>(n));
    if (n == 8192 || n == 32768) --l;
    return static_cast<long long>(n) + l + 4;
  }
  return static_cast<long long>(n) + rfft_length_term(n) + 4;
}

void rfft_refuse(const char *name, int k, int *ier) {
  *ier = -k;
  arg_error_hook(name, &k, 6);
}

namespace {

// Whether x holds an integer in [lo, hi] (NaN fails), so that truncating it is safe. Inside the
// range (an int's) truncation is exact, so comparing with the truncated value tests for an
// integer without a call to floor on every transform.
bool whole_in(double x, double lo, double hi) {
  return x >= lo && x <= hi && x == static_cast<double>(static_cast<long long>(x));
}

// The factor record of a save array filled for n (>= 2) in lensav elements: position n+1 holds n,
// n+2 the count nf, which must leave the factors inside the array, and the nf factors, each at
// least 2, multiply to n. The passes read nothing else from the record, so a record that passes
// keeps every pass inside the buffers and the twiddle table, whatever else the array holds.
bool factor_record_ok(int n, const double *wsave, int lensav) {
  const double *fac = wsave + n;  // FAC(1) is position n+1
  if (fac[0] != n) return false;
  const long long room = static_cast<long long>(lensav) - n - 2;
  if (!whole_in(fac[1], 1, static_cast<double>(room))) return false;
  const int nf = static_cast<int>(fac[1]);
  long long product = 1;
  for (int i = 0; i < nf; ++i) {
    const double f = fac[2 + i];
    if (!whole_in(f, 2, n)) return false;
    product *= static_cast<long long>(f);
    if (product > n) return false;
  }
  return product == n;
}

}  // namespace

bool rfft_transform_args_ok(const char *name, int n, int inc, int lenr, const double *wsave,
                            int lensav, int lenwrk, int *ier) {
  auto refuse = [&](int k) {
    rfft_refuse(name, k, ier);
    return false;
  };
  if (n < 1) return refuse(rfft_position_n);
  if (inc < 1) return refuse(rfft_position_inc);
  if (lenr < static_cast<long long>(inc) * (n - 1) + 1) return refuse(rfft_position_lenr);
  if (lensav < rfft_min_lensav(n)) return refuse(rfft_position_lensav);
  if (lenwrk < n) return refuse(rfft_position_lenwrk);
  // n = 1 reads nothing from the save array (RFFT1I writes nothing for it either).
  if (n > 1 && !factor_record_ok(n, wsave, lensav)) return refuse(rfft_position_wsave);
  *ier = 0;
  return true;
}

}  // namespace tv
