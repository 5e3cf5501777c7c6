// What every VBA solver entry point shares: the slot that holds the user's VBA procedure, the
// trampolines that call it with every argument by reference, the static workspace record of the
// reverse-communication forms, and the one step every such form makes.
#ifndef TARVEX_FRAME_VBA_SOLVER_FRAME_H
#define TARVEX_FRAME_VBA_SOLVER_FRAME_H

#include <cstdint>

#include "entry_codes.h"
#include "int_range.h"
#include "safearray.h"
#include "solver_frame.h"
#include "tarvex_vba.h"

namespace tv {

// One per VBA callback entry point: the procedure of its last call (never cleared).
template <typename Procedure>
struct vba_callback_slot {
  Procedure procedure = nullptr;
};

// Whether a VBA callback form was given a procedure at all. VBA lets a caller pass 0 where the
// address of a procedure belongs (a Declare ... As Long given 0, or a variable that AddressOf never
// set), and a call through it would jump to address 0 and take the host, and the user's unsaved
// work, down with it. Every callback form checks its procedure in its place among its own argument
// checks and refuses 0 as it refuses any other argument: Info minus the procedure's position, the
// arrays released, nothing allocated, nothing called. The forms without Info (TvDfmin, TvQk15)
// return at once and change nothing.
template <typename Procedure>
constexpr bool procedure_given(Procedure procedure) {
  return procedure != nullptr;
}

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

// What a VBA reverse-communication form tells the shared step about itself.
struct vba_rc_form {
  std::int64_t doubles = 0;  // work doubles the problem needs (0: none)
  std::int64_t longs = 0;    // work Longs it needs (0: none)
  rc_layout layout{};        // sizes a continuation must bring again (all 0: none compared)
  int last_irev = 1;         // the IRev values it hands out: 1..last_irev
  int irev_position = 0;     // IRev's place in its argument list (Info of a refused continuation)
  bool work_outlives_problem = false;  // the arrays stay when IRev comes back 0 (DERKF's dense
                                       // output reads them until a negative Info frees them)
};

// The static record of a VBA reverse-communication entry point: its work arrays (none, or `size`
// doubles and `isize` Longs on the heap), the layout of the problem they hold, the state word it
// hands to the C `_r` form, and the generation of the family's problem that the state word
// belongs to.
struct rc_workspace_vba {
  double *work = nullptr;
  std::int64_t size = 0;
  std::int32_t *iwork = nullptr;
  std::int64_t isize = 0;
  rc_layout layout{};
  int state = 0;
  unsigned generation = 0;
};

// Grows the Double work array to `need` doubles when it is smaller (a larger one is kept for
// reuse); false, with no Double array left, when the allocation fails. The Long array is left as
// it is.
bool reserve_work(rc_workspace_vba &rec, std::int64_t need);
// Frees both work arrays.
void release_work(rc_workspace_vba &rec);

// Whether a continuation finds the record's problem still the family's problem in progress, with
// work arrays of at least `need` doubles and `longs` Longs. A problem that ended, was never
// started, or gave way to another problem of the family (through any form) in between does not
// continue.
bool continues_problem(const rc_workspace_vba &rec, const rc_progress &family, std::int64_t need,
                       std::int64_t longs = 0);

// The Kind of a family whose requests 1..last are all of one kind: 1 for those, 0 for any other
// state.
constexpr auto single_request_kind(int last) {
  return [last](int state) { return state >= 1 && state <= last ? 1 : 0; };
}

// IRev := 0: the record's problem is over, its state word 0, its work arrays freed unless the
// form says they outlive it.
void end_vba_call(rc_workspace_vba &rec, const vba_rc_form &form, std::int32_t *irev);
// The same for a form whose arrays never outlive a problem (a call refused by the form's own
// argument checks).
void end_reverse_call(rc_workspace_vba &rec, std::int32_t *irev);

// The first half of one call of a VBA reverse-communication form, after its own argument checks
// have passed. IRev 0 starts: the state word := 0; the doubles grown (a need past an int is
// refused like a failed allocation, no_work_array), then the Longs (no_int_work_array), the later
// failure winning; the layout noted. IRev 1..last_irev continues when continues_problem holds,
// the Long array is large enough and the layout is the one noted. Any other IRev, or a
// continuation that does not hold, gives Info := -irev_position. True when the C `_r` form is to
// be called; otherwise the call has ended (IRev 0, the arrays freed unless they outlive it).
bool admit_vba_call(rc_workspace_vba &rec, const rc_progress &family, const vba_rc_form &form,
                    std::int32_t *irev, std::int32_t *info);

// The second half, after the C `_r` form has been called: the record takes the family's
// generation; state 0 ends the call; kind(state) turns any other state into IRev (1, or 2 for a
// second kind of request), 0 for a state the family does not know (Info unknown_request, the call
// ends). Whenever IRev comes back 0 the state word is 0 and the arrays are freed, unless the form
// says they outlive the problem.
template <typename Kind>
void finish_vba_call(rc_workspace_vba &rec, const rc_progress &family, const vba_rc_form &form,
                     Kind kind, std::int32_t *irev, std::int32_t *info) {
  rec.generation = family.generation;
  if (rec.state != 0) {
    const int k = kind(rec.state);
    if (k != 0) {
      *irev = k;
      return;
    }
    *info = unknown_request;
  }
  end_vba_call(rec, form, irev);
}

// One call of a VBA reverse-communication form: admit, then call(work, lwa, iwork, &state) with
// lwa the Double array's length as far as an int carries it, then finish.
template <typename Kind, typename Call>
void vba_reverse_step(rc_workspace_vba &rec, const rc_progress &family, const vba_rc_form &form,
                      std::int32_t *irev, std::int32_t *info, Kind kind, Call call) {
  if (!admit_vba_call(rec, family, form, irev, info)) return;
  call(rec.work, clamp_to_int(rec.size), rec.iwork, &rec.state);
  finish_vba_call(rec, family, form, kind, irev, info);
}

}  // namespace tv

#endif
