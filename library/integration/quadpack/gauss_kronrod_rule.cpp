#include "gauss_kronrod_rule.h"

#include <cmath>

#include "machine_constants/machine_constants.h"

namespace tv {

namespace {

constexpr int at_centre = 1;
constexpr int at_gauss_left = 2;
constexpr int at_gauss_right = 3;
constexpr int at_kronrod_left = 4;
constexpr int at_kronrod_right = 5;

// The abscissa number (0-based) of the current pair of the kind a request names.
int abscissa_of(const gauss_kronrod_state &st, int request) {
  return request <= at_gauss_right ? gauss_abscissa(st.pair) : kronrod_abscissa(st.pair);
}

// Asks for the left point of the current pair.
int ask_left(const gauss_kronrod_table &t, gauss_kronrod_state &st, int request, double *xx) {
  st.absc = st.hlgth * t.xgk[abscissa_of(st, request)];
  *xx = within(st.centr - st.absc, st.lo, st.hi);
  return hand_out(st.progress, request);
}

}  // namespace

rule_constants fetch_rule_constants() {
  const int four = 4, one = 1;
  return {d1mach(&four), d1mach(&one)};
}

void gk_results(const gauss_kronrod_table &t, double fc, const double *fv1, const double *fv2,
                double hlgth, const rule_constants &m, double *result, double *abserr,
                double *resabs, double *resasc) {
  double resk = t.wgk[t.n] * fc;
  // An odd Gauss order puts the centre among the Gauss points; its weight is wg's last.
  double resg = t.n % 2 == 1 ? t.wg[t.n / 2] * fc : 0.0;
  double sabs = std::fabs(resk);
  // The values at the pair of abscissa k join the Kronrod sums; their sum is returned for the
  // Gauss sum of a Gauss-Kronrod pair.
  const auto add_pair = [&](int k) {
    const double fsum = fv1[k] + fv2[k];
    resk += t.wgk[k] * fsum;
    sabs += t.wgk[k] * (std::fabs(fv1[k]) + std::fabs(fv2[k]));
    return fsum;
  };
  for (int j = 1; j <= gauss_pairs(t); ++j) resg += t.wg[j - 1] * add_pair(gauss_abscissa(j));
  for (int j = 1; j <= kronrod_pairs(t); ++j) add_pair(kronrod_abscissa(j));
  const double reskh = resk * 0.5;
  double asc = t.wgk[t.n] * std::fabs(fc - reskh);
  for (int k = 0; k < t.n; ++k)
    asc += t.wgk[k] * (std::fabs(fv1[k] - reskh) + std::fabs(fv2[k] - reskh));
  const double dhlgth = std::fabs(hlgth);
  *result = resk * hlgth;
  *resabs = sabs * dhlgth;
  *resasc = asc * dhlgth;
  *abserr = kronrod_error(resk, resg, hlgth, *resabs, *resasc, m.epmach, m.uflow);
}

double kronrod_error(double resk, double resg, double hlgth, double resabs, double resasc,
                     double epmach, double uflow) {
  // std::fmin and std::fmax spelt out, with their values (a NaN loses to a number), so that the
  // estimate makes no call into the math library but pow's.
  double err = std::fabs((resk - resg) * hlgth);
  if (resasc != 0 && err != 0) {
    const double scale = std::pow(200 * err / resasc, 1.5);
    err = resasc * (scale < 1.0 ? scale : 1.0);
  }
  if (resabs > uflow / (50 * epmach)) {
    const double floor = epmach * 50 * resabs;
    err = err > floor ? err : floor;
  }
  return err;
}

void gauss_kronrod_step(const gauss_kronrod_table &t, gauss_kronrod_state &st, const double *a,
                        const double *b, double *result, double *abserr, double *resabs,
                        double *resasc, double *xx, const double *yy, int *irev) {
  if (!continues(st.progress, *irev, at_kronrod_right)) {
    start_afresh(st);
    st.m = fetch_rule_constants();
    st.centr = centre_of(*a, *b);
    st.hlgth = half_length_of(*a, *b);
    st.lo = *a < *b ? *a : *b;
    st.hi = *a < *b ? *b : *a;
    *xx = st.centr;
    *irev = hand_out(st.progress, at_centre);
    return;
  }
  const double f = *yy;
  switch (*irev) {
    case at_centre:
      st.fc = f;
      st.pair = 1;
      *irev = ask_left(t, st, gauss_pairs(t) > 0 ? at_gauss_left : at_kronrod_left, xx);
      return;
    case at_gauss_left:
    case at_kronrod_left:
      st.fv1[abscissa_of(st, *irev)] = f;
      *xx = within(st.centr + st.absc, st.lo, st.hi);
      *irev = hand_out(st.progress, *irev + 1);
      return;
    case at_gauss_right:
      st.fv2[abscissa_of(st, *irev)] = f;
      if (st.pair < gauss_pairs(t)) {
        ++st.pair;
        *irev = ask_left(t, st, at_gauss_left, xx);
      } else {
        st.pair = 1;
        *irev = ask_left(t, st, at_kronrod_left, xx);
      }
      return;
    default:  // at_kronrod_right
      st.fv2[abscissa_of(st, *irev)] = f;
      if (st.pair < kronrod_pairs(t)) {
        ++st.pair;
        *irev = ask_left(t, st, at_kronrod_left, xx);
        return;
      }
      gk_results(t, st.fc, st.fv1, st.fv2, st.hlgth, st.m, result, abserr, resabs, resasc);
      finish_problem(st.progress);
      *irev = 0;
      return;
  }
}

}  // namespace tv
