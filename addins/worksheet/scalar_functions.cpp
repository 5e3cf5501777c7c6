// The scalar worksheet functions: five elementary functions computed by the run time's math
// library inside the add-in, and the special functions and constants of the core library's x_
// interface. Each answers in its own static record, valid until its next call; errno alone decides
// the cell: a domain error (EDOM) shows #VALUE!, any other code no value (#NUM!), and the value
// computed is discarded in both cases. A NaN or an infinity that comes without an errno code is
// returned as it is.
#include <cerrno>
#include <cmath>

#include "tarvex.h"
#include "xlcall.h"

namespace tv::worksheet {

namespace {

// Each function's result record.
struct scalar_results {
  XLOPER12 fma, hypot, cbrt, expm1, log1p;
  XLOPER12 li, ei, e1, digamma, besj, besy, besi, besk, celli1, celli2, celli3, dconst;
};
scalar_results results;

// The cell for the value x and the errno code its computation left.
LPXLOPER12 answer(XLOPER12 *r, double x) {
  *r = XLOPER12{};
  r->xltype = xltypeNum;
  r->val.num = x;
  if (errno == EDOM) {
    r->xltype = xltypeErr;
    r->val.err = xlerrValue;
    return r;
  }
  if (errno != 0) return nullptr;
  return r;
}

}  // namespace

}  // namespace tv::worksheet

using tv::worksheet::answer;
using tv::worksheet::results;

extern "C" {

// The run time's functions: errno is cleared before each, since they set it only on failure.

TV_EXPORT LPXLOPER12 TV_STDCALL WFma(double X, double Y, double Z) {
  errno = 0;
  return answer(&results.fma, std::fma(X, Y, Z));
}

TV_EXPORT LPXLOPER12 TV_STDCALL WHypot(double X, double Y) {
  errno = 0;
  return answer(&results.hypot, std::hypot(X, Y));
}

TV_EXPORT LPXLOPER12 TV_STDCALL WCbrt(double X) {
  errno = 0;
  return answer(&results.cbrt, std::cbrt(X));
}

TV_EXPORT LPXLOPER12 TV_STDCALL WExpm1(double X) {
  errno = 0;
  return answer(&results.expm1, std::expm1(X));
}

TV_EXPORT LPXLOPER12 TV_STDCALL WLog1p(double X) {
  errno = 0;
  return answer(&results.log1p, std::log1p(X));
}

// The library's functions clear errno themselves and hand their code back through err, which is
// the add-in's own errno, so the code lands where the run time's functions leave theirs.

TV_EXPORT LPXLOPER12 TV_STDCALL WLi(double X) { return answer(&results.li, x_li(X, &errno)); }

TV_EXPORT LPXLOPER12 TV_STDCALL WEi(double X) { return answer(&results.ei, x_ei(X, &errno)); }

TV_EXPORT LPXLOPER12 TV_STDCALL WE_1(double X) { return answer(&results.e1, x_e1(X, &errno)); }

TV_EXPORT LPXLOPER12 TV_STDCALL WDigamma(double X) {
  return answer(&results.digamma, x_digamma(X, &errno));
}

// The worksheet gives the argument first and the order second; the library takes the order first.

TV_EXPORT LPXLOPER12 TV_STDCALL WBesj(double X, double Nu) {
  return answer(&results.besj, x_besjnu(Nu, X, &errno));
}

TV_EXPORT LPXLOPER12 TV_STDCALL WBesy(double X, double Nu) {
  return answer(&results.besy, x_besynu(Nu, X, &errno));
}

TV_EXPORT LPXLOPER12 TV_STDCALL WBesi(double X, double Nu) {
  return answer(&results.besi, x_besinu(Nu, X, &errno));
}

TV_EXPORT LPXLOPER12 TV_STDCALL WBesk(double X, double Nu) {
  return answer(&results.besk, x_besknu(Nu, X, &errno));
}

TV_EXPORT LPXLOPER12 TV_STDCALL WCelli1(double K) {
  return answer(&results.celli1, x_celli1(K, &errno));
}

TV_EXPORT LPXLOPER12 TV_STDCALL WCelli2(double K) {
  return answer(&results.celli2, x_celli2(K, &errno));
}

TV_EXPORT LPXLOPER12 TV_STDCALL WCelli3(double N, double K) {
  return answer(&results.celli3, x_celli3(N, K, &errno));
}

// An omitted index arrives as 0, which the library refuses with EDOM.
TV_EXPORT LPXLOPER12 TV_STDCALL WDconst(int I) {
  return answer(&results.dconst, x_dconst(I, &errno));
}

}  // extern "C"
