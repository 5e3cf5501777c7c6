// Sums and products of two doubles carried exactly as a pair hi + lo: Knuth's and Dekker's
// error-free transformations, for the double-double arithmetic of the Bessel functions and the
// twofold reference of the spline integrals. They rely on rounding to nearest and on no a * b + c
// being fused (the build's -ffp-contract=off).
#ifndef TARVEX_FRAME_ERROR_FREE_H
#define TARVEX_FRAME_ERROR_FREE_H

namespace tv {

struct double_pair {
  double hi, lo;
};

// a + b exactly as s + e; the quick form for |a| >= |b| (or a = 0).
inline double_pair two_sum(double a, double b) {
  const double s = a + b;
  const double v = s - a;
  return {s, (a - (s - v)) + (b - v)};
}
inline double_pair quick_two_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// Veltkamp's split of a into hi + lo, hi of 26 significant bits and lo of 27, exact for |a| < 2^995.
inline double_pair split(double a) {
  const double c = 134217729.0 * a;  // (2^27 + 1) a
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// a b exactly as p + e, for |a|, |b| < 2^995 and e above the subnormals: Dekker's product, whose
// partial products are exact, rather than fma, which the C run time of mingw-w64 rounds twice (its
// product is rounded to 64 bits before the sum, so that e came out wrong for one pair in twenty).
inline double_pair two_product(double a, double b) {
  const double p = a * b;
  const double_pair x = split(a), y = split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

}  // namespace tv

#endif
