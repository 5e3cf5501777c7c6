// DQK15I_R: QUADPACK's DQK15I in reverse communication. The 15-point Gauss-Kronrod rule over a
// subinterval [A, B] of (0, 1], the range (BOUN, +inf), (-inf, BOUN) or the whole line being mapped
// onto (0, 1] by x(t) = boun + dinf (1 - t)/t, whose Jacobian 1/t^2 divides each value.
#include <cmath>

#include "gauss_kronrod_rule.h"
#include "machine_constants/machine_constants.h"

namespace tv {

// This rule keeps its own copy of the 7/15 data; wg carries the Gauss weights at the even places,
// beside the Gauss abscissae, so that one loop over the seven pairs serves both sums.
const double dqk15i_xgk[8] = {
    9.91455371120812639206854697526e-1,
    9.49107912342758524526189684048e-1,
    8.64864423359769072789712788641e-1,
    7.41531185599394439863864773281e-1,
    5.86087235467691130294144838259e-1,
    4.05845151377397166906606412077e-1,
    2.07784955007898467600689403773e-1,
    0.0,
};
const double dqk15i_wgk[8] = {
    2.29353220105292249637320080590e-2,
    6.30920926299785532907006631892e-2,
    1.04790010322250183839876322542e-1,
    1.40653259715525918745189590510e-1,
    1.69004726639267902826583426599e-1,
    1.90350578064785409913256402421e-1,
    2.04432940075298892414161999235e-1,
    2.09482141084727828012999174892e-1,
};
const double dqk15i_wg[8] = {
    0.0,
    1.29484966168869693270611432679e-1,
    0.0,
    2.79705391489276667901467771424e-1,
    0.0,
    3.81830050505118944950369775489e-1,
    0.0,
    4.17959183673469387755102040816e-1,
};

namespace {

// Requests.
constexpr int at_centre = 1;
constexpr int at_centre_mirror = 2;
constexpr int at_left = 3;
constexpr int at_right = 4;
constexpr int at_left_mirror = 5;
constexpr int at_right_mirror = 6;

dqk15i_state st;

int ask(int request, double x, double *xx) {
  *xx = x;
  return hand_out(st.progress, request);
}

int ask_pair(double *xx) {
  st.t1 = dqk15i_left(st.centr, st.hlgth, st.pair);
  st.t2 = dqk15i_right(st.centr, st.hlgth, st.pair);
  st.x1 = dqk15i_image(st.r, st.t1);
  st.x2 = dqk15i_image(st.r, st.t2);
  return ask(at_left, st.x1, xx);
}

// The centre's value is complete: on to the first pair.
int take_centre(double *xx) {
  st.fc = dqk15i_scaled(st.fval1, st.centr);
  st.pair = 1;
  return ask_pair(xx);
}

// The pair is complete: on to the next, or the results.
int take_pair(double *result, double *abserr, double *resabs, double *resasc, double *xx) {
  st.fv1[st.pair - 1] = dqk15i_scaled(st.fval1, st.t1);
  st.fv2[st.pair - 1] = dqk15i_scaled(st.fval2, st.t2);
  if (st.pair < dqk15i_pairs) {
    ++st.pair;
    return ask_pair(xx);
  }
  dqk15i_results(st.fc, st.fv1, st.fv2, st.hlgth, st.m, result, abserr, resabs, resasc);
  finish_problem(st.progress);
  return 0;
}

}  // namespace

dqk15i_range dqk15i_range_of(const double *boun, const int *inf) {
  const bool whole_line = *inf != 1 && *inf != -1;
  return {whole_line, whole_line ? 0.0 : *boun, whole_line ? 1.0 : *inf};
}

void dqk15i_results(double fc, const double *fv1, const double *fv2, double hlgth,
                    const rule_constants &m, double *result, double *abserr, double *resabs,
                    double *resasc) {
  double resg = dqk15i_wg[dqk15i_pairs] * fc;
  double resk = dqk15i_wgk[dqk15i_pairs] * fc;
  double sabs = std::fabs(resk);
  for (int j = 0; j < dqk15i_pairs; ++j) {
    // The zeros of wg at the odd places leave the Kronrod-only points out of the Gauss sum.
    const double fsum = fv1[j] + fv2[j];
    resg += dqk15i_wg[j] * fsum;
    resk += dqk15i_wgk[j] * fsum;
    sabs += dqk15i_wgk[j] * (std::fabs(fv1[j]) + std::fabs(fv2[j]));
  }
  const double reskh = resk * 0.5;
  double asc = dqk15i_wgk[dqk15i_pairs] * std::fabs(fc - reskh);
  for (int k = 0; k < dqk15i_pairs; ++k)
    asc += dqk15i_wgk[k] * (std::fabs(fv1[k] - reskh) + std::fabs(fv2[k] - reskh));
  *result = resk * hlgth;
  *resasc = asc * hlgth;
  *resabs = sabs * hlgth;
  *abserr = kronrod_error(resk, resg, hlgth, *resabs, *resasc, m.epmach, m.uflow);
}

void DQK15I_R(const double *boun, const int *inf, const double *a, const double *b, double *result,
              double *abserr, double *resabs, double *resasc, double *xx, const double *yy,
              int *irev) {
  if (!continues(st.progress, *irev, at_right_mirror)) {
    start_afresh(st);
    st.r = dqk15i_range_of(boun, inf);
    st.m = fetch_rule_constants();
    st.centr = centre_of(*a, *b);
    st.hlgth = half_length_of(*a, *b);
    st.x1 = dqk15i_image(st.r, st.centr);
    *irev = ask(at_centre, st.x1, xx);
    return;
  }
  const double f = *yy;
  switch (*irev) {
    case at_centre:
      st.fval1 = f;
      if (st.r.whole_line) {
        *irev = ask(at_centre_mirror, -st.x1, xx);
        return;
      }
      *irev = take_centre(xx);
      return;
    case at_centre_mirror:
      st.fval1 += f;
      *irev = take_centre(xx);
      return;
    case at_left:
      st.fval1 = f;
      *irev = ask(at_right, st.x2, xx);
      return;
    case at_right:
      st.fval2 = f;
      if (st.r.whole_line) {
        *irev = ask(at_left_mirror, -st.x1, xx);
        return;
      }
      break;
    case at_left_mirror:
      st.fval1 += f;
      *irev = ask(at_right_mirror, -st.x2, xx);
      return;
    default:  // at_right_mirror
      st.fval2 += f;
      break;
  }
  *irev = take_pair(result, abserr, resabs, resasc, xx);
}

}  // namespace tv
