/*
 * Shared ends of the reverse-communication solvers: refusing a start by dropping any problem in
 * progress and calling the error hook, and reporting a nonzero code once finished.
 */
#include "solver_frame.h"

#include <cstring>

#include "error_hooks.h"
#include "report.h"

namespace tv {

void refuse_start(rc_progress &p, const char *name, int code, int *info, int *irev) {
  finish_problem(p);  // whatever was in progress is gone
  *info = code;
  *irev = 0;
  // The hook receives the code negated, so a refusal code of -k reaches it as k.
  const int k = -code;
  arg_error_hook(name, &k, static_cast<int>(std::strlen(name)));
}

void report_when_finished(const char *name, int irev, int info) {
  // A nonzero irev means a request is still pending, so nothing is reported yet.
  if (irev == 0) report_if_nonzero(name, info);
}

}  // namespace tv
