// DPCHFE: the piecewise cubic Hermite function evaluated at NE points. The points are taken in
// runs that fall into one interval and handed to DCHFEV together; increasing points need one pass
// over X, unordered points make the walk step back to the interval they belong to.
#include "pchip.h"

#include <algorithm>
#include <cmath>

namespace {

const int internal_failure = 32767;

// The number of the points XE(from..to-1) that lie right of [x1, x2], decided as DCHFEV decides it
// (at its scale).
int count_right(double x1, double x2, const double *xe, int from, int to) {
  const int ex = tv::scale_exponent(std::fabs(x2 - x1));
  const double x1s = tv::scaled(x1, ex);
  const double xma = std::max(0.0, tv::scaled(x2, ex) - x1s);
  int count = 0;
  for (int k = from; k < to; ++k)
    if (tv::scaled(xe[k - 1], ex) - x1s > xma) ++count;
  return count;
}

}  // namespace

void DPCHFE(const int *n, const double *x, const double *f, const double *d, const int *incfd,
            int *skip, const int *ne, const double *xe, double *fe, int *ierr) {
  const int nn = *n;
  const int nne = *ne;
  *ierr = tv::pchip_data_error(nn, x, *incfd, *skip);
  if (*ierr == 0 && nne < 1) *ierr = -7;
  if (*ierr != 0) {
    tv::pchip_arg_error("DPCHFE", *ierr);
    return;
  }
  *skip = -1;

  const tv::strided_values<const double> F{f, *incfd};
  const tv::strided_values<const double> D{d, *incfd};
  auto X = [x](int i) { return x[i - 1]; };
  auto XE = [xe](int j) { return xe[j - 1]; };

  // DCHFEV's counts of the points left and right of its interval; only the last call's matter.
  int next[2] = {0, 0};

  *ierr = 0;
  int jfirst = 1;
  int ir = 2;
  while (ir <= nn && jfirst <= nne) {
    // The run of points from JFIRST that lie left of X(IR); on the last interval, all the rest.
    int j = nne + 1;
    if (ir < nn) {
      for (int k = jfirst; k <= nne; ++k) {
        if (XE(k) >= X(ir)) {
          j = k;
          break;
        }
      }
    }

    const int nj = j - jfirst;
    if (nj > 0) {
      int ierc = 0;
      DCHFEV(&x[ir - 2], &x[ir - 1], &F(ir - 1), &F(ir), &D(ir - 1), &D(ir), &nj, &xe[jfirst - 1],
             &fe[jfirst - 1], next, &ierc);
      if (ierc < 0) {
        *ierr = internal_failure;
        return;
      }

      // Points right of the interval can only come from the last one, where they are
      // extrapolated.
      if (next[1] > 0 && ir < nn) {
        *ierr = internal_failure;
        return;
      }
      int right = next[1];

      if (next[0] > 0) {
        if (ir == 2) {
          *ierr += next[0];  // extrapolated to the left
        } else {
          // The points are not ordered relative to X: start again from the first point of the
          // run that lies left of X(IR-1), on the interval that holds it.
          int i = jfirst;
          while (i < j && !(XE(i) < X(ir - 1))) ++i;
          if (i == j) {
            *ierr = internal_failure;
            return;
          }
          // The published walk counts the run's extrapolated points here and again when it comes
          // back to the points from I on, so that unordered points beyond X(N) were counted more
          // than once. Only the points before I are final now; the others count on their last
          // visit.
          if (right > 0) right = count_right(X(ir - 1), X(ir), xe, jfirst, i);
          j = i;
          int back = 1;
          while (back < ir - 1 && !(XE(j) < X(back))) ++back;
          ir = std::max(1, back - 1);
        }
      }
      *ierr += right;
    }

    jfirst = j;
    ++ir;
  }
}
