#include "gauss_kronrod_rule.h"

#include <cmath>

#include "machine_constants.h"

namespace tv {

namespace {

constexpr int at_centre = 1;
constexpr int at_gauss_left = 2;
constexpr int at_gauss_right = 3;
constexpr int at_kronrod_left = 4;
constexpr int at_kronrod_right = 5;

// Asks for the left point of the current pair.
int ask_left(const gauss_kronrod_table &t, gauss_kronrod_state &st, int request, double *xx) {
  *xx = st.centr - gk_offset(t, st, request == at_gauss_left);
  return hand_out(st.progress, request);
}

}  // namespace

int gauss_pairs(const gauss_kronrod_table &t) { return t.n / 2; }
int kronrod_pairs(const gauss_kronrod_table &t) { return t.n - t.n / 2; }

void gk_begin(gauss_kronrod_state &st, double a, double b) {
  const int four = 4, one = 1;
  st.epmach = d1mach(&four);
  st.uflow = d1mach(&one);
  st.centr = 0.5 * (a + b);
  st.hlgth = 0.5 * (b - a);
}

void gk_results(const gauss_kronrod_table &t, const gauss_kronrod_state &st, double *result,
                double *abserr, double *resabs, double *resasc) {
  const double reskh = st.resk * 0.5;
  double asc = t.wgk[t.n] * std::fabs(st.fc - reskh);
  for (int k = 0; k < t.n; ++k)
    asc += t.wgk[k] * (std::fabs(st.fv1[k] - reskh) + std::fabs(st.fv2[k] - reskh));
  const double dhlgth = std::fabs(st.hlgth);
  *result = st.resk * st.hlgth;
  *resabs = st.resabs * dhlgth;
  *resasc = asc * dhlgth;
  *abserr = kronrod_error(st.resk, st.resg, st.hlgth, *resabs, *resasc, st.epmach, st.uflow);
}

double kronrod_error(double resk, double resg, double hlgth, double resabs, double resasc,
                     double epmach, double uflow) {
  double err = std::fabs((resk - resg) * hlgth);
  if (resasc != 0 && err != 0) err = resasc * std::fmin(1.0, std::pow(200 * err / resasc, 1.5));
  if (resabs > uflow / (50 * epmach)) err = std::fmax(epmach * 50 * resabs, err);
  return err;
}

void gauss_kronrod_step(const gauss_kronrod_table &t, gauss_kronrod_state &st, const double *a,
                        const double *b, double *result, double *abserr, double *resabs,
                        double *resasc, double *xx, const double *yy, int *irev) {
  if (!continues(st.progress, *irev, at_kronrod_right)) {
    start_afresh(st);
    gk_begin(st, *a, *b);
    *xx = st.centr;
    *irev = hand_out(st.progress, at_centre);
    return;
  }
  const double f = *yy;
  switch (*irev) {
    case at_centre:
      gk_centre(t, st, f);
      st.pair = 1;
      *irev = ask_left(t, st, gauss_pairs(t) > 0 ? at_gauss_left : at_kronrod_left, xx);
      return;
    case at_gauss_left:
    case at_kronrod_left:
      st.fval1 = f;
      *xx = st.centr + st.absc;
      *irev = hand_out(st.progress, *irev + 1);
      return;
    case at_gauss_right:
      gk_pair(t, st, true, st.fval1, f);
      if (st.pair < gauss_pairs(t)) {
        ++st.pair;
        *irev = ask_left(t, st, at_gauss_left, xx);
      } else {
        st.pair = 1;
        *irev = ask_left(t, st, at_kronrod_left, xx);
      }
      return;
    default:  // at_kronrod_right
      gk_pair(t, st, false, st.fval1, f);
      if (st.pair < kronrod_pairs(t)) {
        ++st.pair;
        *irev = ask_left(t, st, at_kronrod_left, xx);
        return;
      }
      gk_results(t, st, result, abserr, resabs, resasc);
      finish_problem(st.progress);
      *irev = 0;
      return;
  }
}

}  // namespace tv
