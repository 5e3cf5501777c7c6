// DQK21_R: QUADPACK's DQK21 (the 10-point Gauss rule and its 21-point Kronrod extension)
// in reverse communication.
#include "gauss_kronrod_rule.h"

namespace tv {

namespace {

// Abscissae and weights on [-1, 1] (tools/refgen/gauss_kronrod.py --library; the tests check
// them against an independent computation and by the degrees the rules integrate exactly).
const double xgk[11] = {
    9.95657163025808080735527280689e-1,
    9.73906528517171720077964012084e-1,
    9.30157491355708226001207180060e-1,
    8.65063366688984510732096688423e-1,
    7.80817726586416897063717578345e-1,
    6.79409568299024406234327365115e-1,
    5.62757134668604683339000099273e-1,
    4.33395394129247190799265943166e-1,
    2.94392862701460198131126603104e-1,
    1.48874338981631210884826001130e-1,
    0.0,
};
const double wgk[11] = {
    1.16946388673718742780643960622e-2,
    3.25581623079647274788189724594e-2,
    5.47558965743519960313813002446e-2,
    7.50396748109199527670431409162e-2,
    9.31254545836976055350654650834e-2,
    1.09387158802297641899210590326e-1,
    1.23491976262065851077958109831e-1,
    1.34709217311473325928054001772e-1,
    1.42775938577060080797094273139e-1,
    1.47739104901338491374841515972e-1,
    1.49445554002916905664936468390e-1,
};
const double wg[5] = {
    6.66713443086881375935688098933e-2,
    1.49451349150580593145776339658e-1,
    2.19086362515982043995534934228e-1,
    2.69266719309996355091226921569e-1,
    2.95524224714752870173892994651e-1,
};

gauss_kronrod_state st;

}  // namespace

const gauss_kronrod_table dqk21_table = {10, xgk, wgk, wg};

void DQK21_R(const double *a, const double *b, double *result, double *abserr, double *resabs,
             double *resasc, double *xx, const double *yy, int *irev) {
  gauss_kronrod_step(dqk21_table, st, a, b, result, abserr, resabs, resasc, xx, yy, irev);
}

}  // namespace tv
