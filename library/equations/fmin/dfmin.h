// Brent's minimiser FMIN in reverse communication: internal to the library; the entry points
// _dfmin, _dfmin_r, TvDfmin and TvDfmin_r call it.
#ifndef TARVEX_EQUATIONS_FMIN_DFMIN_H
#define TARVEX_EQUATIONS_FMIN_DFMIN_H

#include "solver_frame.h"

namespace tv {

// One step of the search for a minimum on [a, b]; every argument by address. irev 0 (or any value
// that is not the request handed out last) starts a problem and reads a and b; requests 1 and 2
// ask for fx = f(xx); 0 on return ends it with the abscissa in xx. tol is read at every call.
void DFMIN_R(const double *a, const double *b, const double *tol, double *xx, const double *fx,
             int *irev);

// The requests are 1..dfmin_last_request.
constexpr int dfmin_last_request = 2;

// The progress record of DFMIN_R's problem, for the VBA reverse-communication form.
rc_progress &dfmin_progress();

// The most function values one problem asks for. Brent's method needs far fewer on any interval of
// doubles (golden-section search alone narrows the widest one to the smallest tolerance in about
// 3000 steps); the cap is the last guard that makes every problem end.
constexpr int dfmin_max_evaluations = 10000;

}  // namespace tv

#endif
