// The one design behind DQK15_R .. DQK61_R and DQK15I_R: a Gauss rule and its Kronrod extension
// over [A, B], with QUADPACK's error estimate. Each rule has two forms: in reverse communication,
// asked for one abscissa at a time (each published rule keeps its state in its statics and calls
// gauss_kronrod_step, or DQK15I_R's own step, with its own table); and, for the callback forms of
// the integrators, applied at once with the function called in place (gauss_kronrod_apply,
// dqk15i_apply). Both forms take the same steps below: the same abscissae in the same order, and
// the same sums in the same order, so that their results agree bit for bit.
#ifndef TARVEX_INTEGRATION_QUADPACK_GAUSS_KRONROD_RULE_H
#define TARVEX_INTEGRATION_QUADPACK_GAUSS_KRONROD_RULE_H

#include <cmath>

#include "quadpack.h"

namespace tv {

constexpr int max_kronrod_abscissae = 30;  // n of the 30/61 pair

struct gauss_kronrod_state {
  rc_progress progress;
  double epmach, uflow;  // d1mach(4) and d1mach(1), fetched at each start
  double centr, hlgth;
  double fc;             // f at the centre
  double resg, resk, resabs;
  double fval1;          // the left value of the current pair
  double absc;           // hlgth * xgk of the current pair
  double fv1[max_kronrod_abscissae], fv2[max_kronrod_abscissae];  // by abscissa number - 1
  int pair;              // the current pair, from 1
};

void gauss_kronrod_step(const gauss_kronrod_table &t, gauss_kronrod_state &st, const double *a,
                        const double *b, double *result, double *abserr, double *resabs,
                        double *resasc, double *xx, const double *yy, int *irev);

// QUADPACK's error estimate of a rule pair, from the Kronrod and Gauss sums over [-1, 1] (resk,
// resg), the half length and the scaled integrals of |f| and |f - mean| (resabs, resasc, already
// multiplied by |hlgth|).
double kronrod_error(double resk, double resg, double hlgth, double resabs, double resasc,
                     double epmach, double uflow);

// ---- The steps of a finite-interval rule ---------------------------------------------------------

int gauss_pairs(const gauss_kronrod_table &t);    // pairs of Gauss-Kronrod abscissae
int kronrod_pairs(const gauss_kronrod_table &t);  // pairs of Kronrod-only abscissae

// A rule over [a, b] begins: the machine constants, the centre and the half length.
void gk_begin(gauss_kronrod_state &st, double a, double b);

// f at the centre starts the sums.
inline void gk_centre(const gauss_kronrod_table &t, gauss_kronrod_state &st, double f) {
  st.fc = f;
  st.resk = t.wgk[t.n] * f;
  // An odd Gauss order puts the centre among the Gauss points; its weight is wg's last.
  st.resg = t.n % 2 == 1 ? t.wg[t.n / 2] * f : 0.0;
  st.resabs = std::fabs(st.resk);
}

// The distance of the current pair's points from the centre: Gauss-Kronrod pairs use xgk(2j),
// Kronrod-only pairs xgk(2j - 1).
inline double gk_offset(const gauss_kronrod_table &t, gauss_kronrod_state &st, bool gauss) {
  const int k = gauss ? 2 * st.pair : 2 * st.pair - 1;
  st.absc = st.hlgth * t.xgk[k - 1];
  return st.absc;
}

// The current pair's values f1 (left) and f2 (right) join the sums; the Gauss sum only for a
// Gauss-Kronrod pair.
inline void gk_pair(const gauss_kronrod_table &t, gauss_kronrod_state &st, bool gauss, double f1,
                    double f2) {
  const int k = gauss ? 2 * st.pair : 2 * st.pair - 1;
  const double fsum = f1 + f2;
  st.fv1[k - 1] = f1;
  st.fv2[k - 1] = f2;
  if (gauss) st.resg += t.wg[st.pair - 1] * fsum;
  st.resk += t.wgk[k - 1] * fsum;
  st.resabs += t.wgk[k - 1] * (std::fabs(f1) + std::fabs(f2));
}

// The four results from the sums.
void gk_results(const gauss_kronrod_table &t, const gauss_kronrod_state &st, double *result,
                double *abserr, double *resabs, double *resasc);

// The rule applied at once, f(x) called in place for each abscissa: the centre, the Gauss-Kronrod
// pairs, the Kronrod-only pairs, each pair left point first. No statics.
template <typename F>
void gauss_kronrod_apply(const gauss_kronrod_table &t, double a, double b, F &f, double *result,
                         double *abserr, double *resabs, double *resasc) {
  gauss_kronrod_state st;
  gk_begin(st, a, b);
  gk_centre(t, st, f(st.centr));
  for (int kind = 0; kind < 2; ++kind) {
    const bool gauss = kind == 0;
    const int pairs = gauss ? gauss_pairs(t) : kronrod_pairs(t);
    for (st.pair = 1; st.pair <= pairs; ++st.pair) {
      const double absc = gk_offset(t, st, gauss);
      const double f1 = f(st.centr - absc);
      const double f2 = f(st.centr + absc);
      gk_pair(t, st, gauss, f1, f2);
    }
  }
  gk_results(t, st, result, abserr, resabs, resasc);
}

// ---- The steps of the 15-point rule on a transformed range (DQK15I) ------------------------------

constexpr int dqk15i_pairs = 7;

struct dqk15i_state {
  rc_progress progress;
  bool whole_line;   // the effective INF is 2
  double boun;       // the effective bound
  double dinf;       // +1 or -1: the direction of the half line
  double epmach, uflow;
  double centr, hlgth;
  double fc;
  double resg, resk, resabs;
  double t1, t2;     // the current pair's points of (0, 1]
  double x1, x2;     // and their images
  double fval1, fval2;
  double fv1[dqk15i_pairs], fv2[dqk15i_pairs];
  int pair;          // from 1
};

// The rule over [a, b] of (0, 1] begins: the range and its direction, the machine constants, the
// centre and the half length; x1 := the centre's image.
void dqk15i_begin(dqk15i_state &st, const double *boun, const int *inf, double a, double b);

inline double dqk15i_image(const dqk15i_state &st, double t) {
  return st.boun + st.dinf * (1 - t) / t;
}

// fval1, the value at the centre's image (plus the one at its mirror on the whole line), starts
// the sums; the first pair comes next.
void dqk15i_centre(dqk15i_state &st);

// The points of the current pair, t1 and t2, and their images x1 and x2.
inline void dqk15i_points(dqk15i_state &st) {
  const double absc = st.hlgth * dqk15i_xgk[st.pair - 1];
  st.t1 = st.centr - absc;
  st.t2 = st.centr + absc;
  st.x1 = dqk15i_image(st, st.t1);
  st.x2 = dqk15i_image(st, st.t2);
}

// fval1 and fval2, the values at the pair's images (plus those at their mirrors on the whole
// line), join the sums, each divided by t twice.
inline void dqk15i_pair(dqk15i_state &st) {
  const double f1 = st.fval1 / st.t1 / st.t1;
  const double f2 = st.fval2 / st.t2 / st.t2;
  const int j = st.pair;
  st.fv1[j - 1] = f1;
  st.fv2[j - 1] = f2;
  const double fsum = f1 + f2;
  st.resg += dqk15i_wg[j - 1] * fsum;
  st.resk += dqk15i_wgk[j - 1] * fsum;
  st.resabs += dqk15i_wgk[j - 1] * (std::fabs(f1) + std::fabs(f2));
}

void dqk15i_results(const dqk15i_state &st, double *result, double *abserr, double *resabs,
                    double *resasc);

// DQK15I applied at once, f(x) called in place for each abscissa in the order DQK15I_R asks for
// them: the centre's image (and its mirror), then for each pair its left and right image (and on
// the whole line their mirrors). No statics.
template <typename F>
void dqk15i_apply(const double *boun, const int *inf, double a, double b, F &f, double *result,
                  double *abserr, double *resabs, double *resasc) {
  dqk15i_state st;
  dqk15i_begin(st, boun, inf, a, b);
  st.fval1 = f(st.x1);
  if (st.whole_line) st.fval1 += f(-st.x1);
  dqk15i_centre(st);
  for (st.pair = 1; st.pair <= dqk15i_pairs; ++st.pair) {
    dqk15i_points(st);
    st.fval1 = f(st.x1);
    st.fval2 = f(st.x2);
    if (st.whole_line) {
      st.fval1 += f(-st.x1);
      st.fval2 += f(-st.x2);
    }
    dqk15i_pair(st);
  }
  dqk15i_results(st, result, abserr, resabs, resasc);
}

}  // namespace tv

#endif
