// DQK15_R: QUADPACK's DQK15 (the 7-point Gauss rule and its 15-point Kronrod extension)
// in reverse communication, and DQK15, the rule applied at once for the C callback form.
#include "gauss_kronrod_rule.h"

namespace tv {

namespace {

// Abscissae and weights on [-1, 1] (tools/refgen/gauss_kronrod.py --library; the tests check
// them against an independent computation and by the degrees the rules integrate exactly).
const double xgk[8] = {
    9.91455371120812639206854697526e-1,
    9.49107912342758524526189684048e-1,
    8.64864423359769072789712788641e-1,
    7.41531185599394439863864773281e-1,
    5.86087235467691130294144838259e-1,
    4.05845151377397166906606412077e-1,
    2.07784955007898467600689403773e-1,
    0.0,
};
const double wgk[8] = {
    2.29353220105292249637320080590e-2,
    6.30920926299785532907006631892e-2,
    1.04790010322250183839876322542e-1,
    1.40653259715525918745189590510e-1,
    1.69004726639267902826583426599e-1,
    1.90350578064785409913256402421e-1,
    2.04432940075298892414161999235e-1,
    2.09482141084727828012999174892e-1,
};
const double wg[4] = {
    1.29484966168869693270611432679e-1,
    2.79705391489276667901467771424e-1,
    3.81830050505118944950369775489e-1,
    4.17959183673469387755102040816e-1,
};

gauss_kronrod_state st;

}  // namespace

const gauss_kronrod_table dqk15_table = {7, xgk, wgk, wg};

rc_progress &dqk15_progress() { return st.progress; }

void DQK15_R(const double *a, const double *b, double *result, double *abserr, double *resabs,
             double *resasc, double *xx, const double *yy, int *irev) {
  gauss_kronrod_step(dqk15_table, st, a, b, result, abserr, resabs, resasc, xx, yy, irev);
}

void DQK15(scalar_callback f, const double *a, const double *b, double *result, double *abserr,
           double *resabs, double *resasc) {
  // A problem of DQK15_R in progress ends here, as it would if this rule were run by DQK15_R.
  finish_problem(st.progress);
  gauss_kronrod_apply(dqk15_table, *a, *b, f, fetch_rule_constants(), result, abserr, resabs,
                      resasc);
}

}  // namespace tv
