// The zero finder in reverse communication (SLATEC's DFZERO recast): internal to the library; the
// entry points _dfzero, _dfzero_r, TvDfzero and TvDfzero_r call it.
#ifndef TARVEX_EQUATIONS_FZERO_DFZERO_H
#define TARVEX_EQUATIONS_FZERO_DFZERO_H

#include "solver_frame.h"

namespace tv {

// One step of the search for a zero between b and c; every argument by address. irev 0 (or any
// value that is not the request handed out last) starts a problem; requests 1-4 ask for
// yy = f(xx); 0 on return ends it with info (0 converged, 1 f(b) = 0, 2 sign change at a
// singularity, 3 no sign change, 4 500 evaluations). b and c are read and written at every call.
void DFZERO_R(double *b, double *c, const double *r, const double *re, const double *ae, int *info,
              double *xx, const double *yy, int *irev);

// The requests are 1..dfzero_last_request; the ends, in info:
constexpr int dfzero_last_request = 4;
namespace dfzero_info {
constexpr int converged = 0;
constexpr int zero_found = 1;            // f(b) = 0
constexpr int singular = 2;              // a sign change at a singularity
constexpr int no_sign_change = 3;
constexpr int too_many_evaluations = 4;  // 500 evaluations
}  // namespace dfzero_info

// The progress record of DFZERO_R's problem, for the VBA reverse-communication form.
rc_progress &dfzero_progress();

}  // namespace tv

#endif
