// The one design behind DQK15_R .. DQK61_R: a Gauss rule and its Kronrod extension over [A, B],
// asked for one abscissa at a time, with QUADPACK's error estimate. Each published rule keeps one
// gauss_kronrod_state in its statics and calls gauss_kronrod_step with its own table.
#ifndef TARVEX_INTEGRATION_GAUSS_KRONROD_RULE_H
#define TARVEX_INTEGRATION_GAUSS_KRONROD_RULE_H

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

}  // namespace tv

#endif
