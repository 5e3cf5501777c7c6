// The C entry points of the quadrature family: the callback forms run the routines' callback forms,
// which call f in place where the reverse-communication routines would hand its point out; the
// `_r` forms make one step. The callback is the first argument of _qag
// and _qagi, so their drivers' argument codes move up by one; the `_r` forms have the drivers' own
// lists and pass the codes unchanged. _qk15 and _qk15_r have no info and report nothing.
#include "quadpack.h"
#include "report.h"
#include "solver_frame.h"
#include "tarvex.h"

namespace {

// The callback form's position of a driver's argument code.
int after_callback(int info) { return info < 0 ? info - 1 : info; }

}  // namespace

extern "C" {

TV_EXPORT void TV_CDECL _qk15(scalar_callback f, double a, double b, double *result,
                              double *abserr, double *resabs, double *resasc) {
  if (f == nullptr) return;  // no results, and no info to say why: all four stay as they were
  tv::DQK15(f, &a, &b, result, abserr, resabs, resasc);
}

TV_EXPORT void TV_CDECL _qk15_r(double a, double b, double *result, double *abserr,
                                double *resabs, double *resasc, double *xx, double yy, int *irev) {
  tv::DQK15_R(&a, &b, result, abserr, resabs, resasc, xx, &yy, irev);
}

TV_EXPORT void TV_CDECL _qag(scalar_callback f, double a, double b, double epsabs, double epsrel,
                             int key, int limit, double *result, double *abserr, int *neval,
                             int *last, double *work, int lenw, int *iwork, int *info) {
  if (f == nullptr) return tv::refuse_missing_callback("qag", 1, info);
  tv::DQAG(f, &a, &b, &epsabs, &epsrel, &key, &limit, result, abserr, neval, last, work, &lenw,
           iwork, info);
  *info = after_callback(*info);
  tv::report_if_nonzero("qag", *info);
}

TV_EXPORT void TV_CDECL _qag_r(double a, double b, double epsabs, double epsrel, int key,
                               int limit, double *result, double *abserr, int *neval, int *last,
                               double *work, int lenw, int *iwork, int *info, double *xx,
                               double yy, int *irev) {
  tv::DQAG_R(&a, &b, &epsabs, &epsrel, &key, &limit, result, abserr, neval, last, work, &lenw,
             iwork, info, xx, &yy, irev);
  tv::report_when_finished("qag_r", *irev, *info);
}

TV_EXPORT void TV_CDECL _qagi(scalar_callback f, double bound, int inf, double epsabs,
                              double epsrel, int limit, double *result, double *abserr, int *neval,
                              int *last, double *work, int lenw, int *iwork, int *info) {
  if (f == nullptr) return tv::refuse_missing_callback("qagi", 1, info);
  tv::DQAGI(f, &bound, &inf, &epsabs, &epsrel, &limit, result, abserr, neval, last, work, &lenw,
            iwork, info);
  *info = after_callback(*info);
  tv::report_if_nonzero("qagi", *info);
}

TV_EXPORT void TV_CDECL _qagi_r(double bound, int inf, double epsabs, double epsrel, int limit,
                                double *result, double *abserr, int *neval, int *last,
                                double *work, int lenw, int *iwork, int *info, double *xx,
                                double yy, int *irev) {
  tv::DQAGI(&bound, &inf, &epsabs, &epsrel, &limit, result, abserr, neval, last, work, &lenw,
            iwork, info, xx, &yy, irev);
  tv::report_when_finished("qagi_r", *irev, *info);
}

}  // extern "C"
