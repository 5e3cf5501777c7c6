/*
 * Evaluates a Gauss-Kronrod rule pair over [A, B] by reverse communication, one abscissa per call,
 * keeping its sums in the caller's gauss_kronrod_state between calls. A call that does not
 * continue the problem hands out the centre. Each later call takes f from yy for the abscissa
 * handed out last, adds it in and hands out the next: the Gauss pairs left then right, then the
 * Kronrod-only pairs. After the last one, finish writes the results and *irev becomes 0.
 */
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

// With n = 7 there are 3 Gauss pairs and 4 Kronrod-only pairs, 15 abscissae counting the centre.
int gauss_pairs(const gauss_kronrod_table &t) { return t.n / 2; }
int kronrod_pairs(const gauss_kronrod_table &t) { return t.n - t.n / 2; }

// The left point of the current pair: Gauss-Kronrod pairs use xgk(2j), Kronrod-only pairs
// xgk(2j - 1).
int ask_left(const gauss_kronrod_table &t, gauss_kronrod_state &st, int request, double *xx) {
  const int k = request == at_gauss_left ? 2 * st.pair : 2 * st.pair - 1;
  st.absc = st.hlgth * t.xgk[k - 1];
  *xx = st.centr - st.absc;
  return hand_out(st.progress, request);
}

void finish(const gauss_kronrod_table &t, gauss_kronrod_state &st, double *result, double *abserr,
            double *resabs, double *resasc) {
  // Half the Kronrod sum is the mean of f over the rule, since the Kronrod weights sum to 2;
  // resasc integrates |f - mean|.
  const double reskh = st.resk * 0.5;
  double asc = t.wgk[t.n] * std::fabs(st.fc - reskh);
  // Gauss pairs fill the odd slots and Kronrod-only pairs the even ones, so for n = 7 slots 0 to 6
  // are all set before this sum reads them.
  for (int k = 0; k < t.n; ++k)
    asc += t.wgk[k] * (std::fabs(st.fv1[k] - reskh) + std::fabs(st.fv2[k] - reskh));
  // result keeps the sign of hlgth, so B < A gives a negated integral; resabs and resasc use only
  // its size.
  const double dhlgth = std::fabs(st.hlgth);
  *result = st.resk * st.hlgth;
  *resabs = st.resabs * dhlgth;
  *resasc = asc * dhlgth;
  *abserr = kronrod_error(st.resk, st.resg, st.hlgth, *resabs, *resasc, st.epmach, st.uflow);
  finish_problem(st.progress);
}

}  // namespace

double kronrod_error(double resk, double resg, double hlgth, double resabs, double resasc,
                     double epmach, double uflow) {
  double err = std::fabs((resk - resg) * hlgth);
  // For resasc = 1 and err = 1e-4: 200 err = 0.02, and 0.02^1.5 ≈ 0.00283 becomes the estimate.
  if (resasc != 0 && err != 0) err = resasc * std::fmin(1.0, std::pow(200 * err / resasc, 1.5));
  // The estimate is not let below 50 epmach resabs, unless resabs is so small that this floor
  // would underflow.
  if (resabs > uflow / (50 * epmach)) err = std::fmax(epmach * 50 * resabs, err);
  return err;
}

void gauss_kronrod_step(const gauss_kronrod_table &t, gauss_kronrod_state &st, const double *a,
                        const double *b, double *result, double *abserr, double *resabs,
                        double *resasc, double *xx, const double *yy, int *irev) {
  if (!continues(st.progress, *irev, at_kronrod_right)) {
    start_afresh(st);
    const int four = 4, one = 1;
    st.epmach = d1mach(&four);
    st.uflow = d1mach(&one);
    st.centr = 0.5 * (*a + *b);
    st.hlgth = 0.5 * (*b - *a);
    *xx = st.centr;
    *irev = hand_out(st.progress, at_centre);
    return;
  }
  const double f = *yy;
  switch (*irev) {
    case at_centre:
      st.fc = f;
      st.resk = t.wgk[t.n] * f;
      // An odd Gauss order puts the centre among the Gauss points; its weight is wg's last.
      st.resg = t.n % 2 == 1 ? t.wg[t.n / 2] * f : 0.0;
      st.resabs = std::fabs(st.resk);
      st.pair = 1;
      if (gauss_pairs(t) > 0) {
        *irev = ask_left(t, st, at_gauss_left, xx);
        return;
      }
      *irev = ask_left(t, st, at_kronrod_left, xx);
      return;
    case at_gauss_left:
    case at_kronrod_left:
      st.fval1 = f;
      *xx = st.centr + st.absc;
      *irev = hand_out(st.progress, *irev + 1);
      return;
    case at_gauss_right: {
      const int k = 2 * st.pair;
      const double fsum = st.fval1 + f;
      st.fv1[k - 1] = st.fval1;
      st.fv2[k - 1] = f;
      st.resg += t.wg[st.pair - 1] * fsum;
      st.resk += t.wgk[k - 1] * fsum;
      st.resabs += t.wgk[k - 1] * (std::fabs(st.fval1) + std::fabs(f));
      if (st.pair < gauss_pairs(t)) {
        ++st.pair;
        *irev = ask_left(t, st, at_gauss_left, xx);
      } else {
        st.pair = 1;
        *irev = ask_left(t, st, at_kronrod_left, xx);
      }
      return;
    }
    default: {  // at_kronrod_right
      const int k = 2 * st.pair - 1;
      const double fsum = st.fval1 + f;
      st.fv1[k - 1] = st.fval1;
      st.fv2[k - 1] = f;
      st.resk += t.wgk[k - 1] * fsum;
      st.resabs += t.wgk[k - 1] * (std::fabs(st.fval1) + std::fabs(f));
      if (st.pair < kronrod_pairs(t)) {
        ++st.pair;
        *irev = ask_left(t, st, at_kronrod_left, xx);
        return;
      }
      finish(t, st, result, abserr, resabs, resasc);
      *irev = 0;
      return;
    }
  }
}

}  // namespace tv
