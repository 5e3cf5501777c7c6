// DPCHFE: the piecewise cubic Hermite function evaluated at NE points. The points are taken in
// runs that fall into one interval and handed to DCHFEV together; increasing points need one pass
// over X. The published walk steps through X one interval at a time, to the next interval that
// holds a point or back to the interval of an unordered one, and hands DCHFEV each run up to the
// first point beyond its interval on either side, whose values it then computes again on their
// own intervals. We find each interval by bisection and end each run at the first point outside
// it, so that a point in random order costs log N steps instead of N; every point is evaluated on
// the interval the published walk settles on, and the counts of points outside [X(1), X(N)] are
// DCHFEV's own, as before.
#include "pchip.h"

#include <algorithm>

namespace tv {

namespace {

const int internal_failure = 32767;

// The first i in from..n with v < X(i), or n when there is none (X increasing, 1-based); the next
// interval is tried first, which is where increasing points mostly go.
int next_above(const double *x, int from, int n, double v) {
  if (v < x[from - 1]) return from;
  return std::min(n, first_where(from + 1, n, [&](int i) { return v < x[i - 1]; }));
}

}  // namespace

void DPCHFE(const int *n, const double *x, const double *f, const double *d, const int *incfd,
            int *skip, const int *ne, const double *xe, double *fe, int *ierr) {
  const int nn = *n;
  const int nne = *ne;
  *ierr = pchip_data_error(nn, x, *incfd, *skip);
  if (*ierr == 0 && nne < 1) *ierr = dpchfe_ne_refused;
  if (*ierr != 0) {
    pchip_arg_error("DPCHFE", *ierr);
    return;
  }
  *skip = -1;

  const strided_values<const double> F{f, *incfd};
  const strided_values<const double> D{d, *incfd};
  auto X = [x](int i) { return x[i - 1]; };
  auto XE = [xe](int j) { return xe[j - 1]; };
  // Whether a point belongs to interval IR, [X(IR-1), X(IR)): the first interval reaches left
  // without end, the last right; a NaN belongs wherever the walk is.
  auto inside = [&](int ir, double v) {
    return !(ir < nn && v >= X(ir)) && !(ir > 2 && v < X(ir - 1));
  };

  // DCHFEV's counts of the points left and right of its interval.
  int next[2] = {0, 0};

  *ierr = 0;
  int jfirst = 1;
  int ir = 2;
  while (jfirst <= nne) {
    // The walk moves on to the first X(IR) right of the point at JFIRST, or back to the interval
    // that holds it.
    const double v = XE(jfirst);
    if (ir < nn && v >= X(ir))
      ir = next_above(x, ir + 1, nn, v);
    else if (ir > 2 && v < X(ir - 1))
      ir = std::max(2, first_where(1, ir - 1, [&](int i) { return v < X(i); }));

    int j = jfirst + 1;
    while (j <= nne && inside(ir, XE(j))) ++j;
    const int nj = j - jfirst;
    int ierc = 0;
    DCHFEV(&x[ir - 2], &x[ir - 1], &F(ir - 1), &F(ir), &D(ir - 1), &D(ir), &nj, &xe[jfirst - 1],
           &fe[jfirst - 1], next, &ierc);
    if (ierc < 0) {
      *ierr = internal_failure;
      return;
    }
    // Points outside the interval can only be those the end intervals extrapolate to; any other
    // is an inconsistency (X not increasing after all).
    if ((next[0] > 0 && ir > 2) || (next[1] > 0 && ir < nn)) {
      *ierr = internal_failure;
      return;
    }
    *ierr += next[0] + next[1];
    jfirst = j;
  }
}

}  // namespace tv
