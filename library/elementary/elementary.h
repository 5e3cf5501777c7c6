// The library's own real elementary functions, the front ends that the x_ and Tv layers call. Each
// follows the library's errno policy: NaN in gives NaN out with errno untouched, infinite arguments
// and results out of range give ERANGE, arguments outside the domain give EDOM. None clears errno.
#ifndef TARVEX_ELEMENTARY_ELEMENTARY_H
#define TARVEX_ELEMENTARY_ELEMENTARY_H

namespace tv {

// n! rounded to the nearest double; +Infinity with ERANGE above 170.
double factorial(unsigned int n);
// sqrt(1 + x) - 1 without cancellation near 0.
double sqrt1pm1(double x);
// x^y - 1 without cancellation near x = 1 or y = 0.
double powm1(double x, double y);
// sin(pi x) and cos(pi x), exact at the integers and half-integers.
double sin_pi(double x);
double cos_pi(double x);

}  // namespace tv

#endif
