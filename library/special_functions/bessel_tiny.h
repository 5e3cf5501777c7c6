// J, Y, I and K at tiny arguments from the leading terms of their series about 0 (bessel_tiny.cpp),
// for the front ends in bessel.cpp.
#ifndef TARVEX_SPECIAL_FUNCTIONS_BESSEL_TINY_H
#define TARVEX_SPECIAL_FUNCTIONS_BESSEL_TINY_H

#include "special_functions.h"

namespace tv {

// The leading term of J, Y, I or K of order nu at x: the value (hi + lo) 2^e, hi + lo a
// double-double within some 2^-100 of itself, and the double nearest to it (an infinity or a
// signed zero beyond the range of doubles).
struct bessel_leading_term {
  double hi, lo, e;
  double rounded;
};

// 0 < |x| < tiny_argument (special_functions.h); x < 0 only for J and I of integer orders, whose
// values there follow from their parity in x. Leaves errno as it was.
bessel_leading_term bessel_tiny_leading_term(bessel_kind kind, double nu, double x);

// Whether v lies within four units in the last place of the term's rounded value, both finite and
// not zero, of one sign, and both subnormal or both normal: a value that the narrowing test gives
// the errno of the term's.
bool within_four_units(double v, const bessel_leading_term &term);

}  // namespace tv

#endif
