// DQELG: QUADPACK's epsilon algorithm. EPSTAB(1..N) holds the lower diagonal of Wynn's table built
// from the partial results so far (the newest last); each call adds the new diagonal, returns the
// best extrapolated value and an error estimate, and shifts the table so that at most LIMEXP
// elements stay.
#include <cmath>

#include "machine_constants/machine_constants.h"
#include "quadpack.h"

namespace tv {

namespace {

constexpr int limexp = 50;  // the largest table kept; EPSTAB has limexp + 2 places

inline double &e(double *epstab, int i) { return epstab[i - 1]; }

}  // namespace

void DQELG(int *n, double *epstab, double *result, double *abserr, double *res3la, int *nres) {
  const int four = 4, two = 2;
  const double epmach = d1mach(&four);
  const double oflow = d1mach(&two);
  ++*nres;
  *abserr = oflow;
  *result = e(epstab, *n);
  if (*n < 3) {
    *abserr = std::fmax(*abserr, 5 * epmach * std::fabs(*result));
    return;
  }
  e(epstab, *n + 2) = e(epstab, *n);
  const int newelm = (*n - 1) / 2;
  e(epstab, *n) = oflow;
  const int num = *n;
  int k1 = *n;
  bool converged = false;
  for (int i = 1; i <= newelm; ++i) {
    const int k2 = k1 - 1;
    const int k3 = k1 - 2;
    double res = e(epstab, k1 + 2);
    const double e0 = e(epstab, k3);
    const double e1 = e(epstab, k2);
    const double e2 = res;
    const double e1abs = std::fabs(e1);
    const double delta2 = e2 - e1;
    const double err2 = std::fabs(delta2);
    const double tol2 = std::fmax(std::fabs(e2), e1abs) * epmach;
    const double delta3 = e1 - e0;
    const double err3 = std::fabs(delta3);
    const double tol3 = std::fmax(e1abs, std::fabs(e0)) * epmach;
    if (err2 <= tol2 && err3 <= tol3) {
      // e0, e1 and e2 agree to machine accuracy: convergence.
      *result = res;
      *abserr = err2 + err3;
      converged = true;
      break;
    }
    const double e3 = e(epstab, k1);
    e(epstab, k1) = e1;
    const double delta1 = e1 - e3;
    const double err1 = std::fabs(delta1);
    const double tol1 = std::fmax(e1abs, std::fabs(e3)) * epmach;
    // Two elements very close, or an irregular table: drop the part beyond this diagonal.
    bool cut = err1 <= tol1 || err2 <= tol2 || err3 <= tol3;
    double ss = 0;
    if (!cut) {
      ss = 1 / delta1 + 1 / delta2 - 1 / delta3;
      cut = !(std::fabs(ss * e1) > 1.0e-4);
    }
    if (cut) {
      *n = i + i - 1;
      break;
    }
    res = e1 + 1 / ss;
    e(epstab, k1) = res;
    k1 -= 2;
    const double error = err2 + std::fabs(res - e2) + err3;
    if (!(error > *abserr)) {
      *abserr = error;
      *result = res;
    }
  }
  if (converged) {
    // The published routine leaves the table as it is here. A full table would then grow past
    // its limexp + 2 places at the next call; it gives up its oldest element instead.
    if (*n >= limexp) {
      for (int i = 1; i < *n; ++i) e(epstab, i) = e(epstab, i + 1);
      --*n;
    }
    *abserr = std::fmax(*abserr, 5 * epmach * std::fabs(*result));
    return;
  }
  if (*n == limexp) *n = 2 * (limexp / 2) - 1;
  int ib = num % 2 == 0 ? 2 : 1;
  const int ie = newelm + 1;
  for (int i = 1; i <= ie; ++i) {
    const int ib2 = ib + 2;
    e(epstab, ib) = e(epstab, ib2);
    ib = ib2;
  }
  if (num != *n) {
    int indx = num - *n + 1;
    for (int i = 1; i <= *n; ++i) {
      e(epstab, i) = e(epstab, indx);
      ++indx;
    }
  }
  if (*nres < 4) {
    res3la[*nres - 1] = *result;
    *abserr = oflow;
  } else {
    *abserr = std::fabs(*result - res3la[2]) + std::fabs(*result - res3la[1]) +
              std::fabs(*result - res3la[0]);
    res3la[0] = res3la[1];
    res3la[1] = res3la[2];
    res3la[2] = *result;
  }
  *abserr = std::fmax(*abserr, 5 * epmach * std::fabs(*result));
}

}  // namespace tv
