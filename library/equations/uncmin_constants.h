// The single-precision constants of UNCMIN's step routines, widened to double exactly as the
// published code widens them: the double values below are the single-precision values themselves.
#ifndef TARVEX_EQUATIONS_UNCMIN_CONSTANTS_H
#define TARVEX_EQUATIONS_UNCMIN_CONSTANTS_H

namespace tv {

constexpr double f1em4 = static_cast<double>(1e-4f);   // sufficient decrease
constexpr double f0p1 = static_cast<double>(0.1f);
constexpr double f0p99 = static_cast<double>(0.99f);
constexpr double f0p2 = static_cast<double>(0.2f);
constexpr double f0p8 = static_cast<double>(0.8f);
constexpr double f0p001 = static_cast<double>(0.001f);

// The scaled length sqrt(sum SX(i)^2 v(i)^2), summed as SX(i) SX(i) v(i) v(i).
double scaled_length(int n, const double *sx, const double *v);

}  // namespace tv

#endif
