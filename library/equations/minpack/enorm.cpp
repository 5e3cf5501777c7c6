// ENORM: MINPACK's Euclidean norm. Components are sorted into three ranges by their magnitude:
// squares of the intermediate ones are summed directly, the small and the large ones are summed
// as squares relative to the largest of their range, so that nothing overflows or underflows on
// the way. The two limits are MINPACK's.
#include <cmath>

#include "minpack.h"

namespace tv {

namespace {

constexpr double rdwarf = 3.834e-20;
constexpr double rgiant = 1.304e19;

}  // namespace

double ENORM(const int *n, const double *x) {
  if (*n <= 0) return 0.0;
  double s1 = 0, s2 = 0, s3 = 0;   // sums over the large, intermediate and small components
  double x1max = 0, x3max = 0;     // largest large and largest small component so far
  const double agiant = rgiant / *n;
  for (int i = 1; i <= *n; ++i) {
    const double xabs = std::fabs(minpack::vec(x, i));
    if (xabs > rdwarf && xabs < agiant) {
      s2 += xabs * xabs;
    } else if (xabs <= rdwarf) {
      if (xabs > x3max) {
        const double r = x3max / xabs;
        s3 = 1 + s3 * (r * r);
        x3max = xabs;
      } else if (xabs != 0) {
        const double r = xabs / x3max;
        s3 += r * r;
      }
    } else {
      if (xabs > x1max) {
        const double r = x1max / xabs;
        s1 = 1 + s1 * (r * r);
        x1max = xabs;
      } else {
        const double r = xabs / x1max;
        s1 += r * r;
      }
    }
  }
  if (s1 != 0) return x1max * std::sqrt(s1 + (s2 / x1max) / x1max);
  if (s2 != 0) {
    // Without small components the published formula below is sqrt(s2 * (1 + 0)): the same
    // number, without its division.
    if (x3max == 0) return std::sqrt(s2);
    if (s2 >= x3max) return std::sqrt(s2 * (1 + (x3max / s2) * (x3max * s3)));
    return std::sqrt(x3max * ((s2 / x3max) + (x3max * s3)));
  }
  return x3max * std::sqrt(s3);
}

}  // namespace tv
