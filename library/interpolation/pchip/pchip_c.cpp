// The C entry points of the piecewise cubic Hermite family: _pchse asks DPCHSP for the not-a-knot
// spline, _pchfe and _pchia pass their arguments to DPCHFE and DPCHIA. Each renumbers the driver's
// argument positions to its own list and reports every non-zero final info.
#include "pchip.h"
#include "report.h"
#include "tarvex.h"

namespace {

// DPCHSP's argument positions (left) against _pchse's (right).
const tv::info_renumbering pchse_positions[] = {{-3, -1}, {-4, -2}, {-7, -5}, {-9, -7}};

}  // namespace

extern "C" {

TV_EXPORT void TV_CDECL _pchse(int n, double *x, double *f, double *d, int incfd, double *wk,
                               int nwk, int *info) {
  const int ic[2] = {0, 0};  // not-a-knot at both ends
  const double vc[2] = {0.0, 0.0};
  tv::DPCHSP(ic, vc, &n, x, f, d, &incfd, wk, &nwk, info);
  tv::finish_info("pchse", info, pchse_positions);
}

// DPCHFE's and DPCHIA's codes already follow the entry points' positions. The drivers set their
// SKIP flag once the data are accepted; they get a copy, so that the caller's skip stays as given.
TV_EXPORT void TV_CDECL _pchfe(int n, double *x, double *f, double *d, int incfd, int skip, int ne,
                               double *xe, double *fe, int *info) {
  tv::DPCHFE(&n, x, f, d, &incfd, &skip, &ne, xe, fe, info);
  tv::report_if_nonzero("pchfe", *info);
}

TV_EXPORT double TV_CDECL _pchia(int n, double *x, double *f, double *d, int incfd, int skip,
                                 double a, double b, int *info) {
  const double value = tv::DPCHIA(&n, x, f, d, &incfd, &skip, &a, &b, info);
  tv::report_if_nonzero("pchia", *info);
  return value;
}

}  // extern "C"
