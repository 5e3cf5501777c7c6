// DPCHSP: the derivatives at the data points of the cubic spline interpolant with a chosen
// condition at each end. The tridiagonal system is built in WK (N pairs) and D and solved by
// forward elimination and back substitution, in de Boor's arrangement.
#include "pchip.h"

#include <cmath>
#include <cstdint>

namespace tv {

namespace {

// WK is used as N pairs: WK(1,j) holds the length of interval j-1..j, WK(2,j) its slope, until
// the elimination reuses them for the system's coefficients.
struct pair_view {
  double *wk;
  double &operator()(int r, int j) const {
    return wk[2 * static_cast<std::ptrdiff_t>(j - 1) + (r - 1)];
  }
};

// The exponent at which values v(1..n) are worked on (pchip.h), from their largest difference
// between successive points.
template <typename Values>
int scale_exponent(int n, Values v) {
  double largest = 0.0;
  for (int j = 2; j <= n; ++j) largest = std::fmax(largest, std::fabs(v(j) - v(j - 1)));
  return tv::scale_exponent(largest);
}

}  // namespace

void DPCHSP(const int *ic, const double *vc, const int *n, const double *x, const double *f,
            double *d, const int *incfd, double *wk, const int *nwk, int *ierr) {
  const int nn = *n;
  const int inc = *incfd;
  int ibeg = ic[0];
  int iend = ic[1];

  if (nn < 2) {
    *ierr = dpchsp_n_refused;
  } else if (inc < 1) {
    *ierr = dpchsp_incfd_refused;
  } else if (!strictly_increasing(nn, x)) {
    *ierr = dpchsp_x_refused;
  } else if (ibeg < 0 || ibeg > 4 || iend < 0 || iend > 4) {
    *ierr = dpchsp_ic_refused;
  } else if (static_cast<std::int64_t>(*nwk) < 2 * static_cast<std::int64_t>(nn)) {
    *ierr = dpchsp_nwk_refused;
  } else {
    *ierr = 0;
  }
  if (*ierr != 0) {
    pchip_arg_error("DPCHSP", *ierr);
    return;
  }

  const pair_view W{wk};
  const strided_values<double> D{d, inc};
  const strided_values<const double> Fgiven{f, inc};
  auto Xgiven = [x](int i) { return x[i - 1]; };
  // The abscissas are used scaled by 2^-ex, the ordinates by 2^-ef; a derivative of order k of the
  // scaled data is the given one times 2^(k*ex - ef).
  const int ex = scale_exponent(nn, Xgiven);
  const int ef = scale_exponent(nn, Fgiven);
  auto X = [&](int i) { return scaled(Xgiven(i), ex); };
  auto F = [&](int i) { return scaled(Fgiven(i), ef); };

  for (int j = 2; j <= nn; ++j) {
    W(1, j) = X(j) - X(j - 1);
    W(2, j) = (F(j) - F(j - 1)) / W(1, j);
  }

  if (ibeg > nn) ibeg = 0;
  if (iend > nn) iend = 0;

  // The 3- and 4-point formulas need their points as scratch; nothing of it outlives the call.
  double xtemp[4];
  double stemp[3];
  int ierf = 0;

  if (ibeg == 1 || ibeg == 2) {
    D(1) = std::ldexp(vc[0], ibeg * ex - ef);
  } else if (ibeg > 2) {
    // The first IBEG points in reverse order, so that the formula gives the derivative at X(1).
    for (int j = 1; j <= ibeg; ++j) xtemp[j - 1] = X(ibeg - j + 1);
    for (int j = 1; j <= ibeg - 1; ++j) stemp[j - 1] = W(2, ibeg - j + 1);
    D(1) = DPCHDF(&ibeg, xtemp, stemp, &ierf);
    if (ierf != 0) {
      *ierr = dpchsp_end_formula_failed;
      return;
    }
    ibeg = 1;
  }

  if (iend == 1 || iend == 2) {
    D(nn) = std::ldexp(vc[1], iend * ex - ef);
  } else if (iend > 2) {
    for (int j = 1; j <= iend; ++j) xtemp[j - 1] = X(nn - iend + j);
    for (int j = 1; j <= iend - 1; ++j) stemp[j - 1] = W(2, nn - iend + j + 1);
    D(nn) = DPCHDF(&iend, xtemp, stemp, &ierf);
    if (ierf != 0) {
      *ierr = dpchsp_end_formula_failed;
      return;
    }
    iend = 1;
  }

  // First equation: W(2,1)*s(1) + W(1,1)*s(2) = D(1).
  if (ibeg == 0) {
    if (nn == 2) {
      W(2, 1) = 1.0;
      W(1, 1) = 1.0;
      D(1) = 2.0 * W(2, 2);
    } else {
      W(2, 1) = W(1, 3);
      W(1, 1) = W(1, 2) + W(1, 3);
      D(1) = ((W(1, 2) + 2.0 * W(1, 1)) * W(2, 2) * W(1, 3) + W(1, 2) * W(1, 2) * W(2, 3)) / W(1, 1);
    }
  } else if (ibeg == 1) {
    W(2, 1) = 1.0;
    W(1, 1) = 0.0;
  } else {  // ibeg == 2
    W(2, 1) = 2.0;
    W(1, 1) = 1.0;
    D(1) = 3.0 * W(2, 2) - 0.5 * W(1, 2) * D(1);
  }

  // Interior equations, eliminated as they are formed.
  for (int j = 2; j <= nn - 1; ++j) {
    if (W(2, j - 1) == 0.0) {
      *ierr = dpchsp_singular;
      return;
    }
    const double g = -W(1, j + 1) / W(2, j - 1);
    D(j) = g * D(j - 1) + 3.0 * (W(1, j) * W(2, j + 1) + W(1, j + 1) * W(2, j));
    W(2, j) = g * W(1, j - 1) + 2.0 * (W(1, j) + W(1, j + 1));
  }

  // Last equation; with a given end slope (IEND 1) D(N) is already the answer.
  if (iend == 0 && nn == 2 && ibeg == 0) {
    // Two points, not-a-knot at both ends: the straight line.
    D(2) = W(2, 2);
  } else if (iend != 1) {
    double g;
    if (iend == 0 && (nn == 2 || (nn == 3 && ibeg == 0))) {
      D(nn) = 2.0 * W(2, nn);
      W(2, nn) = 1.0;
      if (W(2, nn - 1) == 0.0) {
        *ierr = dpchsp_singular;
        return;
      }
      g = -1.0 / W(2, nn - 1);
    } else if (iend == 0) {
      g = W(1, nn - 1) + W(1, nn);
      D(nn) = ((W(1, nn) + 2.0 * g) * W(2, nn) * W(1, nn - 1) +
               W(1, nn) * W(1, nn) * (F(nn - 1) - F(nn - 2)) / W(1, nn - 1)) /
              g;
      if (W(2, nn - 1) == 0.0) {
        *ierr = dpchsp_singular;
        return;
      }
      g = -g / W(2, nn - 1);
      W(2, nn) = W(1, nn - 1);
    } else {  // iend == 2
      D(nn) = 3.0 * W(2, nn) + 0.5 * W(1, nn) * D(nn);
      W(2, nn) = 2.0;
      if (W(2, nn - 1) == 0.0) {
        *ierr = dpchsp_singular;
        return;
      }
      g = -1.0 / W(2, nn - 1);
    }
    W(2, nn) = g * W(1, nn - 1) + W(2, nn);
    if (W(2, nn) == 0.0) {
      *ierr = dpchsp_singular;
      return;
    }
    D(nn) = (g * D(nn - 1) + D(nn)) / W(2, nn);
  }

  for (int j = nn - 1; j >= 1; --j) {
    if (W(2, j) == 0.0) {
      *ierr = dpchsp_singular;
      return;
    }
    D(j) = (D(j) - W(1, j) * D(j + 1)) / W(2, j);
  }
  if (ex != 0 || ef != 0) {
    for (int j = 1; j <= nn; ++j) D(j) = std::ldexp(D(j), ef - ex);
  }
}

}  // namespace tv
