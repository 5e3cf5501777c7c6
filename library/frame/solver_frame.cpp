/*
 * Out-of-line steps of the reverse-communication frame: refusing a start, range-checking stored
 * indices, and reporting at a problem's end.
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
  // The hook gets the argument position, so code -3 passes k = 3.
  const int k = -code;
  arg_error_hook(name, &k, static_cast<int>(std::strlen(name)));
}

bool indices_within(const int *v, std::int64_t count, int lo, int hi) {
  for (std::int64_t i = 0; i < count; ++i)
    if (v[i] < lo || v[i] > hi) return false;
  return true;
}

void report_when_finished(const char *name, int irev, int info) {
  // A non-zero irev is a request still outstanding.
  if (irev == 0) report_if_nonzero(name, info);
}

void refuse_missing_callback(const char *name, int position, int *info) {
  *info = -position;
  report_if_nonzero(name, *info);
}

}  // namespace tv
