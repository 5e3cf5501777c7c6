// What every VBA solver entry point shares: the slot that holds the user's VBA procedure, the
// trampolines that call it with every argument by reference, the static workspace record of the
// reverse-communication forms, and the pattern of one call of such a form.
#ifndef TARVEX_FRAME_VBA_SOLVER_FRAME_H
#define TARVEX_FRAME_VBA_SOLVER_FRAME_H

#include <cstdint>

#include "safearray.h"
#include "solver_frame.h"
#include "tarvex_vba.h"

namespace tv {

// One per VBA callback entry point: the procedure of its last call (never cleared).
template <typename Procedure>
struct vba_callback_slot {
  Procedure procedure = nullptr;
};

// The scalar trampoline: the VBA function takes its Double by reference, so it gets a copy of x.
inline double call_scalar(const vba_callback_slot<vba_scalar_function> &slot, double x) {
  double copy = x;
  return slot.procedure(&copy);
}

// A vector argument of a VBA procedure: a fresh zero-based Double array of the library's making,
// and the procedure's variable, which the procedure may re-dimension or erase.
struct vba_vector_argument {
  SAFEARRAY *made = nullptr;
  SAFEARRAY *var = nullptr;
};

// The vector trampoline around one call of a VBA procedure: x becomes an array holding a copy of
// its n values, out (when not NULL) an array of m zeros; call(&X, &Out) calls the procedure (Out is
// NULL when out is); afterwards the m values of Out are copied into out and both arrays are
// destroyed. Input arrays are not copied back. Returns false, without calling the procedure, when
// an array cannot be made; out then holds m NaNs.
template <typename Call>
bool call_with_vectors(int n, const double *x, int m, double *out, Call call);

bool make_vector_argument(vba_vector_argument &a, int count, const double *src);
// Copies what the procedure left in the array into dst[0..count): the variable is read afresh, as
// the procedure may have re-dimensioned or erased it; elements it no longer holds come back as NaN
// (no value), never as stale numbers.
void copy_back(const vba_vector_argument &a, int count, double *dst);
// Destroys the array the library made, once, and the array the variable holds at the end when the
// procedure put another one there (one of the VBA host's own is left to its maker).
void release_vector_argument(vba_vector_argument &a);
void fill_nan(int count, double *dst);

template <typename Call>
bool call_with_vectors(int n, const double *x, int m, double *out, Call call) {
  vba_vector_argument in, result;
  const bool made = make_vector_argument(in, n, x) &&
                    (out == nullptr || make_vector_argument(result, m, nullptr));
  if (made) call(&in.var, out != nullptr ? &result.var : nullptr);
  if (out != nullptr) {
    if (made)
      copy_back(result, m, out);
    else
      fill_nan(m, out);
  }
  release_vector_argument(in);
  release_vector_argument(result);
  return made;
}

// The static record of a VBA reverse-communication entry point: its work array (none, or `size`
// doubles on the heap), the state word it hands to the C `_r` form, and the generation of the
// family's problem that the state word belongs to.
struct rc_workspace_vba {
  double *work = nullptr;
  std::int64_t size = 0;
  int state = 0;
  unsigned generation = 0;
};

// Grows the work array to `need` doubles when it is smaller (a larger one is kept for reuse);
// false, with no array left, when the allocation fails.
bool reserve_work(rc_workspace_vba &rec, std::int64_t need);
void release_work(rc_workspace_vba &rec);

// Whether a continuation finds the record's problem still the family's problem in progress, with
// a work array of at least `need` doubles. A problem that ended, was never started, or gave way to
// another problem of the family (through any form) in between does not continue.
bool continues_problem(const rc_workspace_vba &rec, const rc_progress &family, std::int64_t need);

// IRev := 0: the record's problem is over, its work array freed.
void end_reverse_call(rc_workspace_vba &rec, std::int32_t *irev);

// One call of a VBA reverse-communication form, after its own argument checks have passed:
// - IRev 0 starts: the state word := 0, the work array grown to `need` (failure: Info -100);
// - IRev 1..max_irev continues the record's problem when continues_problem holds;
// - any other IRev, or a continuation that does not hold, gives Info := -irev_position;
// - call(work, size, &state) calls the C `_r` form; kind(state) turns its state into IRev (1, or 2
//   for a second kind of request), 0 for a state the family does not know (Info -300);
// - whenever IRev comes back 0 the work array is freed and the state word is 0.
template <typename Kind, typename Call>
void vba_reverse_step(rc_workspace_vba &rec, const rc_progress &family, std::int64_t need,
                      int max_irev, int irev_position, std::int32_t *irev, std::int32_t *info,
                      Kind kind, Call call) {
  if (*irev == 0) {
    rec.state = 0;
    if (!reserve_work(rec, need)) {
      *info = -100;
      return end_reverse_call(rec, irev);
    }
  } else if (*irev < 1 || *irev > max_irev || !continues_problem(rec, family, need)) {
    *info = -irev_position;
    return end_reverse_call(rec, irev);
  }
  call(rec.work, rec.size, &rec.state);
  rec.generation = family.generation;
  if (rec.state == 0) return end_reverse_call(rec, irev);
  const int k = kind(rec.state);
  if (k == 0) {
    *info = -300;
    return end_reverse_call(rec, irev);
  }
  *irev = k;
}

}  // namespace tv

#endif
