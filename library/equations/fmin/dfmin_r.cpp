// DFMIN_R: Brent's FMIN (golden-section search combined with successive parabolic interpolation),
// recast to return whenever it needs a function value, its statics in one record.
//
// The published routine can run for ever: with tol = 0 and the minimum at exactly 0 the interval
// shrinks into the subnormals and tol1 becomes 0, so the stopping test can never hold; a NaN or an
// infinite function value makes the parabolic step NaN, and the iterate with it. Here tol1 never
// falls below the smallest normal number, a negative or NaN tol counts as 0, a parabolic step that
// is not finite gives way to the golden-section step, the search ends when the best point, the
// tolerance or the next trial point is not finite, and an evaluation cap is the last guard.
//
// On an interval that reaches beyond half the double range, the published formulas overflow: the
// first point a + c (b - a), the midpoint (a + b)/2, the half-width (b - a)/2 and the golden
// section's step c (a - x) or c (b - x) can exceed the largest double although the points they
// stand for are finite. Each is formed from halves where, and only where, the plain form overflows,
// so that every search whose sums stay in range keeps the published arithmetic to the bit. What
// else can overflow is only compared, and an infinity compares as the true value would: u - a and
// b - u with 2 tol1, p with q (a - x) and q (b - x) (a step beyond the range is refused as not
// finite all the same). The distance e of the first golden-section step can be infinite too; the
// next step reads it only to test a parabola through two points, which is never taken. A parabola
// through points further apart than the largest double is not finite and gives way to the
// golden-section step.
#include "dfmin.h"

#include <cmath>

#include "interval_halves.h"
#include "machine_constants/machine_constants.h"

namespace tv {

namespace {

// (3 - sqrt 5)/2, the squared inverse of the golden ratio, as the published routine writes it.
constexpr double c = 0.3819660112501051;

struct dfmin_state {
  rc_progress progress;
  double eps;           // sqrt(2^-53): the relative resolution of a minimum
  double a, b;          // the interval that holds the minimum
  double v, w, x;       // x the best point, w the second best, v the previous w
  double fv, fw, fx;
  double u;             // the last trial point
  double d, e;          // the last step and the one before it
  int evaluations;
};

dfmin_state st;

constexpr int at_first_point = 1;
constexpr int at_trial_point = 2;

// The golden-section step c (to - from); where to - from overflows, 2c times its half (2c is
// exact, and so is the half of a difference that large).
double golden_step(double from, double to) {
  const double distance = to - from;
  return std::isinf(distance) ? 2 * c * half_length_of(from, to) : c * distance;
}

int finish(double *xx) {
  *xx = st.x;
  finish_problem(st.progress);
  return 0;
}

// Each iteration's stopping test, then its next trial point: by a parabola through the three best
// points when that step is acceptable, else by golden section.
int next_point(const double *tol, double *xx) {
  const int one = 1;
  const double tol_in_use = *tol > 0 ? *tol : 0.0;
  double tol1 = st.eps * std::fabs(st.x) + tol_in_use / 3;
  if (!std::isfinite(st.x) || !std::isfinite(tol1)) return finish(xx);
  // Near 0 a tolerance of 0 would let the interval shrink for ever.
  if (tol1 < d1mach(&one)) tol1 = d1mach(&one);
  const double t2 = 2 * tol1;
  const double xm = centre_of(st.a, st.b);

  if (std::fabs(st.x - xm) <= t2 - half_length_of(st.a, st.b)) return finish(xx);
  if (st.evaluations >= dfmin_max_evaluations) return finish(xx);

  bool parabolic = false;
  if (std::fabs(st.e) > tol1) {
    // A parabola through (v, fv), (w, fw), (x, fx).
    double r = (st.x - st.w) * (st.fx - st.fv);
    double q = (st.x - st.v) * (st.fx - st.fw);
    double p = (st.x - st.v) * q - (st.x - st.w) * r;
    q = 2 * (q - r);
    if (q > 0) p = -p;
    q = std::fabs(q);
    r = st.e;
    st.e = st.d;
    const bool rejected =
        std::fabs(p) >= std::fabs(0.5 * q * r) || p <= q * (st.a - st.x) || p >= q * (st.b - st.x);
    // A NaN passes every test of the published routine; such a step is not taken.
    if (!rejected && std::isfinite(p / q)) {
      parabolic = true;
      st.d = p / q;
      st.u = st.x + st.d;
      // Not closer than 2 tol1 to an end of the interval.
      if (st.u - st.a < t2 || st.b - st.u < t2) st.d = xm - st.x >= 0 ? tol1 : -tol1;
    }
  }
  if (!parabolic) {
    const double end = st.x >= xm ? st.a : st.b;
    st.e = end - st.x;
    st.d = golden_step(st.x, end);
  }
  // Not closer than tol1 to the best point.
  if (std::fabs(st.d) >= tol1)
    st.u = st.x + st.d;
  else
    st.u = st.d >= 0 ? st.x + tol1 : st.x - tol1;
  if (!std::isfinite(st.u)) return finish(xx);

  st.evaluations = st.evaluations + 1;
  *xx = st.u;
  return hand_out(st.progress, at_trial_point);
}

}  // namespace

rc_progress &dfmin_progress() { return st.progress; }

void DFMIN_R(const double *a, const double *b, const double *tol, double *xx, const double *fx,
             int *irev) {
  if (!continues(st.progress, *irev, dfmin_last_request)) {
    start_afresh(st);
    const int three = 3;
    st.eps = std::sqrt(d1mach(&three));
    st.a = *a;
    st.b = *b;
    st.x = st.a + golden_step(st.a, st.b);
    st.v = st.x;
    st.w = st.x;
    st.e = 0;
    st.evaluations = 1;
    *xx = st.x;
    *irev = hand_out(st.progress, at_first_point);
    return;
  }

  if (*irev == at_first_point) {
    st.fx = *fx;
    st.fv = st.fx;
    st.fw = st.fx;
  } else {
    const double fu = *fx;
    if (fu > st.fx) {
      if (st.u < st.x)
        st.a = st.u;
      else
        st.b = st.u;
      if (fu <= st.fw || st.w == st.x) {
        st.v = st.w;
        st.fv = st.fw;
        st.w = st.u;
        st.fw = fu;
      } else if (fu <= st.fv || st.v == st.x || st.v == st.w) {
        st.v = st.u;
        st.fv = fu;
      }
    } else {
      // Not worse (a NaN included): u becomes the best point.
      if (st.u >= st.x)
        st.a = st.x;
      else
        st.b = st.x;
      st.v = st.w;
      st.fv = st.fw;
      st.w = st.x;
      st.fw = st.fx;
      st.x = st.u;
      st.fx = fu;
    }
  }
  *irev = next_point(tol, xx);
}

}  // namespace tv
