// The centre (a + b)/2 and the half length (b - a)/2 of an interval, which lie in the double range
// whenever a and b do: where the sum or the difference of the ends overflows, each end is halved
// first (exactly, at that size: an overflowing sum or difference needs an end beyond 2^1022). Every
// other interval gets 0.5 (a + b) and 0.5 (b - a) themselves, so the published formulas keep their
// bits wherever they did not overflow; an infinite end gives what the plain formula gives. The
// minimiser, the zero finder and the quadrature rules all form their intervals' halves here.
#ifndef TARVEX_FRAME_INTERVAL_HALVES_H
#define TARVEX_FRAME_INTERVAL_HALVES_H

#include <cmath>

namespace tv {

inline double centre_of(double a, double b) {
  const double sum = a + b;
  return std::isinf(sum) ? 0.5 * a + 0.5 * b : 0.5 * sum;
}

inline double half_length_of(double a, double b) {
  const double length = b - a;
  return std::isinf(length) ? 0.5 * b - 0.5 * a : 0.5 * length;
}

}  // namespace tv

#endif  // TARVEX_FRAME_INTERVAL_HALVES_H
