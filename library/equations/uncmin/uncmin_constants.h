// The single-precision constants of UNCMIN's step routines, widened to double exactly as the
// published code widens them: the double values below are the single-precision values themselves.
#ifndef TARVEX_EQUATIONS_UNCMIN_UNCMIN_CONSTANTS_H
#define TARVEX_EQUATIONS_UNCMIN_UNCMIN_CONSTANTS_H

namespace tv {

constexpr double f1em4 = static_cast<double>(1e-4f);   // sufficient decrease
constexpr double f0p1 = static_cast<double>(0.1f);
constexpr double f0p99 = static_cast<double>(0.99f);
constexpr double f0p2 = static_cast<double>(0.2f);
constexpr double f0p8 = static_cast<double>(0.8f);
constexpr double f0p001 = static_cast<double>(0.001f);

// The scaled length sqrt(sum SX(i)^2 v(i)^2), summed as SX(i) SX(i) v(i) v(i).
double scaled_length(int n, const double *sx, const double *v);
// The same length where that sum of squares overflows: the largest |SX(i) v(i)| times the root of
// the sum of the squares relative to it, infinite only where the length itself passes the double
// range. A zero length taken for an infinite one would make the line search's step vanish.
double length_past_squares(int n, const double *sx, const double *v);

// The terms of the Cauchy step (the minimum of the model along steepest descent in the scaled
// variables), with L in the lower triangle of A: alpha = sum g(i)^2 / SX(i)^2 and
// beta = sum_i (sum_{j >= i} L(j, i) g(j) / SX(j)^2)^2, so that its length is alpha^(3/2) / beta.
void cauchy_terms(int nr, int n, const double *a, const double *g, const double *sx,
                  double *alpha, double *beta);

// The secant pair of an update, s = XPLS - X and y = GPLS - G, and s'y; false when s'y is below
// sqrt(EPSM) |s| |y|, too little curvature for the update to keep the model positive definite.
bool secant_pair(int n, const double *x, const double *g, const double *xpls, const double *gpls,
                 double epsm, double *s, double *y, double *den1);

}  // namespace tv

#endif
