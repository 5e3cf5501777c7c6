// The one design behind DQK15_R .. DQK61_R and DQK15I_R: a Gauss rule and its Kronrod extension
// over [A, B], with QUADPACK's error estimate. Each rule has two forms: in reverse communication,
// asked for one abscissa at a time (each published rule keeps its state in its statics and calls
// gauss_kronrod_step, or DQK15I_R's own step, with its own table); and, for the callback forms of
// the integrators, applied at once with the function called in place (gauss_kronrod_apply,
// dqk15i_apply). Both forms ask for the same abscissae in the same order, gather the values, and
// hand them to one routine that sums them (gk_results, dqk15i_results), so that their results
// agree bit for bit.
#ifndef TARVEX_INTEGRATION_QUADPACK_GAUSS_KRONROD_RULE_H
#define TARVEX_INTEGRATION_QUADPACK_GAUSS_KRONROD_RULE_H

#include <cmath>

#include "quadpack.h"

namespace tv {

constexpr int max_kronrod_abscissae = 30;  // n of the 30/61 pair

// The machine constants the error estimate takes, d1mach(4) and d1mach(1), fetched at each start.
struct rule_constants {
  double epmach, uflow;
};
rule_constants fetch_rule_constants();

// A finite-interval rule gathers its values first and sums them once all are in (gk_results), so
// that both forms sum in one place and in one order.
struct gauss_kronrod_state {
  rc_progress progress;
  rule_constants m;
  double centr, hlgth;
  double lo, hi;  // the ends of [A, B] in increasing order
  double fc;    // f at the centre
  double absc;  // hlgth * xgk of the current pair
  double fv1[max_kronrod_abscissae], fv2[max_kronrod_abscissae];  // by abscissa number - 1
  int pair;     // the current pair, from 1
};

void gauss_kronrod_step(const gauss_kronrod_table &t, gauss_kronrod_state &st, const double *a,
                        const double *b, double *result, double *abserr, double *resabs,
                        double *resasc, double *xx, const double *yy, int *irev);

// QUADPACK's error estimate of a rule pair, from the Kronrod and Gauss sums over [-1, 1] (resk,
// resg), the half length and the scaled integrals of |f| and |f - mean| (resabs, resasc, already
// multiplied by |hlgth|).
double kronrod_error(double resk, double resg, double hlgth, double resabs, double resasc,
                     double epmach, double uflow);

// Pairs of Gauss-Kronrod abscissae, and of Kronrod-only ones.
inline int gauss_pairs(const gauss_kronrod_table &t) { return t.n / 2; }
inline int kronrod_pairs(const gauss_kronrod_table &t) { return t.n - t.n / 2; }

// The abscissa numbers (0-based) of pair j (from 1): xgk(2j) for a Gauss-Kronrod pair, xgk(2j - 1)
// for a Kronrod-only pair.
inline int gauss_abscissa(int j) { return 2 * j - 1; }
inline int kronrod_abscissa(int j) { return 2 * j - 2; }

// The four results from the values: fc at the centre, fv1 and fv2 at the left and right point of
// each abscissa (by number - 1). The sums run as QUADPACK's rule runs them: the centre, the
// Gauss-Kronrod pairs, the Kronrod-only pairs.
void gk_results(const gauss_kronrod_table &t, double fc, const double *fv1, const double *fv2,
                double hlgth, const rule_constants &m, double *result, double *abserr,
                double *resabs, double *resasc);

// An abscissa centr ± hlgth·xgk kept within [lo, hi]: where hlgth·xgk is subnormal (an interval a
// few units of the last place wide at the bottom of the double range) its rounding can carry the
// point a unit past an end. Every other abscissa is itself.
inline double within(double x, double lo, double hi) { return x < lo ? lo : x > hi ? hi : x; }

// The rule applied at once, f(x) called in place for each abscissa: the centre, the Gauss-Kronrod
// pairs, the Kronrod-only pairs, each pair left point first. Only the centre and the half length
// live across the calls of f. No statics.
template <typename F>
void gauss_kronrod_apply(const gauss_kronrod_table &t, double a, double b, F &f,
                         const rule_constants &m, double *result, double *abserr, double *resabs,
                         double *resasc) {
  const double centr = centre_of(a, b);
  const double hlgth = half_length_of(a, b);
  const double lo = a < b ? a : b, hi = a < b ? b : a;
  double fv1[max_kronrod_abscissae], fv2[max_kronrod_abscissae];
  const double fc = f(centr);
  // The values at the pair of abscissa k, left point first.
  const auto pair = [&](int k) {
    const double absc = hlgth * t.xgk[k];
    fv1[k] = f(within(centr - absc, lo, hi));
    fv2[k] = f(within(centr + absc, lo, hi));
  };
  for (int j = 1; j <= gauss_pairs(t); ++j) pair(gauss_abscissa(j));
  for (int j = 1; j <= kronrod_pairs(t); ++j) pair(kronrod_abscissa(j));
  gk_results(t, fc, fv1, fv2, hlgth, m, result, abserr, resabs, resasc);
}

// ---- The steps of the 15-point rule on a transformed range (DQK15I) ------------------------------

constexpr int dqk15i_pairs = 7;

// The range that x(t) = boun + dinf (1 - t)/t maps onto (0, 1]: the half line above or below
// boun, or (inf neither 1 nor -1) the whole line, each value then joined by its mirror's.
struct dqk15i_range {
  bool whole_line;
  double boun;  // the effective bound (0 on the whole line)
  double dinf;  // +1 or -1: the direction of the half line
};
dqk15i_range dqk15i_range_of(const double *boun, const int *inf);

inline double dqk15i_image(const dqk15i_range &r, double t) {
  return r.boun + r.dinf * (1 - t) / t;
}

// The points of pair j (from 1) of (0, 1].
inline double dqk15i_left(double centr, double hlgth, int j) {
  return centr - hlgth * dqk15i_xgk[j - 1];
}
inline double dqk15i_right(double centr, double hlgth, int j) {
  return centr + hlgth * dqk15i_xgk[j - 1];
}

// A value at t's image (plus its mirror's), divided by t twice, the Jacobian of the map.
inline double dqk15i_scaled(double fval, double t) { return fval / t / t; }

// Like the finite-interval rules, DQK15I gathers its scaled values and sums them once all are in.
struct dqk15i_state {
  rc_progress progress;
  dqk15i_range r;
  rule_constants m;
  double centr, hlgth;
  double fc;       // the centre's scaled value
  double t1, t2;   // the current pair's points of (0, 1]
  double x1, x2;   // and their images (x1 the centre's before the first pair)
  double fval1, fval2;  // the values at x1 and x2 so far (their mirrors' to come on the whole line)
  double fv1[dqk15i_pairs], fv2[dqk15i_pairs];  // the scaled values of the pairs
  int pair;        // from 1
};

// The four results from the scaled values, summed as QUADPACK's DQK15I sums them: the centre, then
// the pairs in order.
void dqk15i_results(double fc, const double *fv1, const double *fv2, double hlgth,
                    const rule_constants &m, double *result, double *abserr, double *resabs,
                    double *resasc);

// DQK15I applied at once over [a, b] of (0, 1], f(x) called in place for each abscissa in the
// order DQK15I_R asks for them: the centre's image (and its mirror), then for each pair its left
// and right image (and on the whole line their mirrors). No statics.
template <typename F>
void dqk15i_apply(const dqk15i_range &r, double a, double b, F &f, const rule_constants &m,
                  double *result, double *abserr, double *resabs, double *resasc) {
  const double centr = centre_of(a, b);
  const double hlgth = half_length_of(a, b);
  double fv1[dqk15i_pairs], fv2[dqk15i_pairs];
  const double xc = dqk15i_image(r, centr);
  double fval = f(xc);
  if (r.whole_line) fval += f(-xc);
  const double fc = dqk15i_scaled(fval, centr);
  for (int j = 1; j <= dqk15i_pairs; ++j) {
    const double t1 = dqk15i_left(centr, hlgth, j), t2 = dqk15i_right(centr, hlgth, j);
    const double x1 = dqk15i_image(r, t1), x2 = dqk15i_image(r, t2);
    double fval1 = f(x1);
    double fval2 = f(x2);
    if (r.whole_line) {
      fval1 += f(-x1);
      fval2 += f(-x2);
    }
    fv1[j - 1] = dqk15i_scaled(fval1, t1);
    fv2[j - 1] = dqk15i_scaled(fval2, t2);
  }
  dqk15i_results(fc, fv1, fv2, hlgth, m, result, abserr, resabs, resasc);
}

}  // namespace tv

#endif
