// DFZERO_R: the bracketing zero finder of SLATEC's DFZERO (secant steps, bisection, and minimal
// steps of the tolerance), recast to return whenever it needs a function value. The statics of the
// published routine live in one record; the caller's b and c carry the interval between calls.
//
// On a bracket whose ends have opposite signs near the ends of the double range, c - b overflows
// although both ends are finite: the bisection step (c - b)/2 is then formed from the halves of the
// ends, there and only there, so that every search whose differences stay in range keeps the
// published arithmetic to the bit. The length at the start, kept for the check of progress, is
// infinite there; the check then bisects while eight times the half-length overflows too. Where
// the secant's product (b - a) f(b) overflows, its step is not taken: the search bisects or makes
// the smallest step instead. Every step stays inside the bracket.
#include "dfzero.h"

#include <cmath>

#include "interval_halves.h"
#include "machine_constants/machine_constants.h"

namespace tv {

namespace {

struct dfzero_state {
  rc_progress progress;
  double z;     // the first point evaluated
  double rw;    // relative tolerance in use
  double aw;    // absolute tolerance in use
  double fz, fc, fb;
  double a;     // the previous iterate
  double fa;
  double fx;    // max(|f(b)|, |f(c)|) after the start: a zero may not be larger
  double acbs;  // interval length at the last check of progress
  int ic;       // steps since that check
  int kount;    // function evaluations so far
};

dfzero_state st;

// Requests.
constexpr int at_z = 1;
constexpr int at_b = 2;
constexpr int at_c = 3;
constexpr int at_new_b = 4;

constexpr int max_evaluations = 500;

// -0.0 and a NaN count as positive, as the published SIGN(1, v) has it.
double sign_of(double v) { return v < 0 ? -1.0 : 1.0; }

int finish(int *info, int code) {
  *info = code;
  finish_problem(st.progress);
  return 0;
}

// The bracket is set up: A is C's old value, FX bounds the size of an acceptable |f|.
void set_up(const double *b, const double *c) {
  st.a = *c;
  st.fa = st.fc;
  st.acbs = std::fabs(*b - *c);
  st.fx = std::fmax(std::fabs(st.fb), std::fabs(st.fc));
}

// One iteration: either the problem ends (returns 0 with info) or a new b is chosen and requested.
int iterate(double *b, double *c, int *info, double *xx) {
  if (std::fabs(st.fc) < std::fabs(st.fb)) {
    // b takes the end with the smaller |f|; a keeps the old b.
    st.a = *b;
    st.fa = st.fb;
    *b = *c;
    st.fb = st.fc;
    *c = st.a;
    st.fc = st.fa;
  }
  const double cmb = half_length_of(*b, *c);
  const double acmb = std::fabs(cmb);
  const double tol = st.rw * std::fabs(*b) + st.aw;

  if (acmb <= tol) {
    if (sign_of(st.fb) == sign_of(st.fc)) return finish(info, dfzero_info::no_sign_change);
    return finish(info, std::fabs(st.fb) > st.fx ? dfzero_info::singular : dfzero_info::converged);
  }
  if (st.fb == 0) return finish(info, dfzero_info::zero_found);
  if (st.kount >= max_evaluations) return finish(info, dfzero_info::too_many_evaluations);

  double p = (*b - st.a) * st.fb;
  double q = st.fa - st.fb;
  if (p < 0) {
    p = -p;
    q = -q;
  }

  st.a = *b;
  st.fa = st.fb;
  st.ic = st.ic + 1;
  double new_b;
  if (st.ic >= 4 && 8 * acmb >= st.acbs) {
    new_b = *b + cmb;  // four steps did not shrink the interval enough: bisect
  } else {
    if (st.ic >= 4) {
      st.ic = 0;
      st.acbs = acmb;
    }
    if (p <= std::fabs(q) * tol)
      new_b = cmb < 0 ? *b - tol : *b + tol;  // the smallest step the tolerance allows
    else if (p < cmb * q)
      new_b = *b + p / q;  // secant
    else
      new_b = *b + cmb;  // bisection
  }
  *b = new_b;
  *xx = new_b;
  return hand_out(st.progress, at_new_b);
}

}  // namespace

rc_progress &dfzero_progress() { return st.progress; }

void DFZERO_R(double *b, double *c, const double *r, const double *re, const double *ae, int *info,
              double *xx, const double *yy, int *irev) {
  if (!continues(st.progress, *irev, dfzero_last_request)) {
    start_afresh(st);
    const int four = 4;
    const double er = 2 * d1mach(&four);
    // A guess that is not strictly inside the interval (a NaN included) gives way to C.
    const bool inside = *r > std::fmin(*b, *c) && *r < std::fmax(*b, *c);
    st.z = inside ? *r : *c;
    st.rw = *re > er ? *re : er;  // a NaN tolerance counts as too small
    st.aw = *ae > 0 ? *ae : 0.0;
    *xx = st.z;
    *irev = hand_out(st.progress, at_z);
    return;
  }

  switch (*irev) {
    case at_z:
      st.fz = *yy;
      st.fc = *yy;
      *xx = *b;
      *irev = hand_out(st.progress, at_b);
      return;
    case at_b:
      st.fb = *yy;
      st.kount = 2;
      if (sign_of(st.fz) != sign_of(st.fb)) {
        *c = st.z;
      } else if (st.z != *c) {
        *xx = *c;
        *irev = hand_out(st.progress, at_c);
        return;
      }
      set_up(b, c);
      break;
    case at_c:
      st.fc = *yy;
      st.kount = 3;
      if (sign_of(st.fz) != sign_of(st.fc)) {
        *b = st.z;
        st.fb = st.fz;
      }
      set_up(b, c);
      break;
    default:  // at_new_b
      st.fb = *yy;
      st.kount = st.kount + 1;
      if (sign_of(st.fb) == sign_of(st.fc)) {
        *c = st.a;
        st.fc = st.fa;
      }
      break;
  }
  *irev = iterate(b, c, info, xx);
}

}  // namespace tv
