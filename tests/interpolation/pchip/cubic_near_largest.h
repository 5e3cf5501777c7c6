// Hermite data whose integral lies between half the largest double and it: f(x) = u^3 at
// x = u*2^1022 for u = 1, 1.1, 1.25, 1.5, 2, with the derivatives 3u^2/2^1022. The data of a cubic
// give back the cubic, so that the integral over all of them is 2^1022 (2^4 - 1)/4 =
// 1.6853373139334212e308 (confirmed in 200-bit arithmetic, for these rounded data too, by
// tools/refgen/pchip_overflow_reference.py). The sum of lengths times values that forms it passes
// the largest double before it is halved.
#ifndef TARVEX_TESTS_CUBIC_NEAR_LARGEST_H
#define TARVEX_TESTS_CUBIC_NEAR_LARGEST_H

#include <cmath>
#include <vector>

namespace tvtest {

struct cubic_near_largest {
  std::vector<double> x, f, d;
  static constexpr double integral = 1.6853373139334212e308;
  cubic_near_largest() {
    for (double u : {1.0, 1.1, 1.25, 1.5, 2.0}) {
      x.push_back(std::ldexp(u, 1022));
      f.push_back(u * u * u);
      d.push_back(std::ldexp(3 * u * u, -1022));
    }
  }
};

}  // namespace tvtest

#endif
