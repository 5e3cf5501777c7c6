// What every solver family that needs a user function shares on the C side: the bookkeeping of a
// reverse-communication problem (which request is outstanding, and a count that changes whenever a
// problem starts or ends), the refusal of a start whose arguments fail their checks, the report of
// the `_r` forms, and the loop of the C callback forms.
//
// A family's driver or core keeps an rc_progress inside its one static state record:
//
//     void DFZERO_R(..., int *irev) {
//       if (!tv::continues(st.progress, *irev, 4)) { tv::start_afresh(st); ...start... }
//       ...
//       *irev = tv::hand_out(st.progress, 2);        // a request
//       tv::finish_problem(st.progress); *irev = 0;  // the end
//     }
//
// A state word that is not the request handed out last (0, a number the family never uses, a stale
// request after the problem ended or after another problem of the family started in between) starts
// a new problem: the statics are never read for a problem they do not belong to, and no "busy" flag
// exists that a longjmp out of a callback could leave set.
//
// The continuation rule. Where a problem keeps vectors in the caller's arrays, the sizes that fix
// where they lie (n, m, limit, the lengths of the work arrays, a mode) are part of the problem: the
// routine that checks them when a problem starts notes them with fix_layout, and a call continues
// only when it brings the same sizes (continues with an rc_layout). Any other call starts afresh,
// or is refused, as the family does for a start, so that no routine reads or writes by the layout
// of another call's arrays: a continuation with other sizes, or a problem of other sizes that
// started in between, is never served. Indices that a problem keeps in the caller's workspace
// between calls (a column permutation, the order of subintervals) are checked with indices_within
// before they are used, and the problem starts afresh when one is out of range.
#ifndef TARVEX_FRAME_SOLVER_FRAME_H
#define TARVEX_FRAME_SOLVER_FRAME_H

#include <array>
#include <cstdint>
#include <type_traits>

namespace tv {

// The sizes that fix a problem's layout in the caller's arrays, in an order the family chooses
// (unused places 0).
using rc_layout = std::array<std::int64_t, 5>;

struct rc_progress {
  int outstanding = 0;      // the request handed out last; 0 when none is
  unsigned generation = 0;  // changes at every start and every end of a problem of the family
  rc_layout layout{};       // the sizes the problem in progress started with
};

// Whether irev is the request handed out last (one of 1..last_request). Enough by itself for a
// routine that keeps nothing in the caller's arrays, or whose driver has already applied the
// continuation rule below and hands it 0 to start.
inline bool continues(const rc_progress &p, int irev, int last_request) {
  return irev >= 1 && irev <= last_request && irev == p.outstanding;
}

// The continuation rule: irev is the request handed out last, and the call's sizes are those the
// problem started with.
inline bool continues(const rc_progress &p, int irev, int last_request, const rc_layout &sizes) {
  return continues(p, irev, last_request) && p.layout == sizes;
}

// Notes the sizes of a problem that starts now (after its checks have passed).
inline void fix_layout(rc_progress &p, const rc_layout &sizes) { p.layout = sizes; }

// Whether the `count` indices v[0..count) all lie in lo..hi.
bool indices_within(const int *v, std::int64_t count, int lo, int hi);

inline void begin_problem(rc_progress &p) {
  p.outstanding = 0;
  ++p.generation;
}

// A new problem in a routine's static record `st` (which holds `progress`): every other static goes
// back to zero, so nothing of an earlier problem can leak into this one.
template <typename State>
void start_afresh(State &st) {
  const rc_progress kept = st.progress;
  st = State{};
  st.progress = kept;
  begin_problem(st.progress);
}

// Notes request k as outstanding and returns it, for `*irev = hand_out(st.progress, k)`.
inline int hand_out(rc_progress &p, int request) {
  p.outstanding = request;
  return request;
}

inline void finish_problem(rc_progress &p) {
  p.outstanding = 0;
  ++p.generation;
}

// The end of a MINPACK core's problem, as `*irev = end_or_final_report(...)`: when progress reports
// are asked for (nprint > 0) and the problem did not end in an argument error, the final report
// `report_request` is handed out first (its answer then ends the problem); otherwise it ends now.
inline int end_or_final_report(rc_progress &p, int nprint, int info, int report_request) {
  if (nprint > 0 && info >= 0) return hand_out(p, report_request);
  finish_problem(p);
  return 0;
}

// A start whose argument checks failed with `code` (negative): info := code, the routine's hook
// hears of it with its upper-case name, and irev := 0 whatever state word came in, so that a caller
// who waits for 0 stops even when it started with a number that is not 0.
void refuse_start(rc_progress &p, const char *name, int code, int *info, int *irev);

// The report of a C `_r` form: only on the call that ends the problem, and only a non-zero info.
void report_when_finished(const char *name, int irev, int info);

// A C callback form given a NULL callback refuses it before anything else, as the VBA forms refuse
// a procedure address of 0: info := minus the callback's position in the form's list, reported
// under the form's name. Nothing is started and nothing is called.
void refuse_missing_callback(const char *name, int position, int *info);

// How the loop of a C callback form ended.
enum class loop_end {
  finished,         // the driver returned state 0: results and info are final
  stopped,          // the callback asked to stop (iflag < 0)
  unknown_request,  // the driver returned a state outside the family's requests
};

// The loop of the C callback forms: a local state word starts at 0; step(&state) calls the driver
// once; serve(state) evaluates the user function for request `state` and returns false when the
// user asked to stop. The callback runs inside serve, so while it runs this frame is the only live
// frame of the library; it holds nothing to destroy and no flag, and a callback may leave it with
// longjmp. The next call starts afresh, since its state word starts at 0 again.
template <typename Step, typename Serve>
loop_end serve_requests(int first_request, int last_request, Step step, Serve serve) {
  static_assert(std::is_trivially_destructible<Step>::value &&
                    std::is_trivially_destructible<Serve>::value,
                "a callback may leave the loop by longjmp: nothing in it may need destroying");
  int state = 0;
  for (;;) {
    step(&state);
    if (state == 0) return loop_end::finished;
    if (state < first_request || state > last_request) return loop_end::unknown_request;
    if (!serve(state)) return loop_end::stopped;
  }
}

}  // namespace tv

#endif
