// The stand-in core library: a small library that a test puts in the core library's place beside
// a copy of the solver add-in, so that the methods whose entries this core library does not export
// (addins/solver/solver_entries.h) run from their commands. Each entry records the scalar
// arguments and array lengths it receives, drives its callbacks the way a solver of its kind does
// (the evaluations recorded too), and writes its result back; the test reads the record.
//
// Putting it in place: the command frame loads "Tarvex" (then "TarvexLite") from the add-in's
// folder. stand_in_folder (tests/addins/solver/solver_command_fixture.h) makes a folder holding a
// copy of the add-in and this library under the name "Tarvex", and opens the library itself as
// well, so that the record outlives the FreeLibrary at the end of each command.
//
// ---- How to add an entry ----
//
// 1. Declare it in addins/solver/solver_entries.h, where its command takes its type with
//    decltype(&_name). Its definition here includes that header, so the compiler holds the
//    command's argument list and this library's to the same declaration.
// 2. Define it in the source file of its family (equations.cpp holds those of fNLEq, fNLOpt and
//    fNLLsq, integration.cpp those of fQuad, fQuad2, fQuad3 and fODE; a new family gets its own
//    file, listed in CMakeLists.txt):
//
//        TV_EXPORT void TV_CDECL _qags(scalar_callback f, double a, double b, double epsabs, ...) {
//          int c = record_call("_qags", {{"a", a}, {"b", b}, {"limit", limit}, {"lenw", lenw}});
//          double x = ..., fx;
//          int e = begin_evaluation(c, "f", 0, 1, &x);   // before the callback runs
//          fx = f(x);
//          end_evaluation(e, 1, &fx);                    // after it returned
//          ...
//          *result = ...;  *info = 0;                    // the result written back
//        }
//
//    Record every scalar argument and every array length under the name its declaration gives
//    it (recording.h). A callback may leave the entry by longjmp (the command's way out when a
//    worksheet value is unusable): record an evaluation before the callback and its values after
//    it (an evaluation whose callback never returned keeps returned == false), and hold only
//    trivially destructible locals in the entry's frames; scratch arrays come from scratch(),
//    which is static storage.
// 3. Test it through its command: stand_in_folder, run the command with the method, then read
//    record().calls (entry, arguments) and record().evaluations (the callbacks' protocol and the
//    values the worksheet gave).
#ifndef TARVEX_TESTS_STAND_IN_CORE_H
#define TARVEX_TESTS_STAND_IN_CORE_H

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tarvex_callconv.h"

namespace stand_in {

// One call of an entry: its name and the scalar arguments and array lengths it received, by the
// names of its declaration, in the order recorded.
struct call {
  std::string entry;
  std::vector<std::pair<std::string, double>> args;
  // The argument `name`, or NaN when the call recorded none of that name.
  double arg(const std::string &name) const {
    for (const auto &a : args)
      if (a.first == name) return a.second;
    return std::nan("");
  }
};

// One callback an entry made: the call it belongs to (an index into record::calls), the callback
// ("fcn", "calcf", ...), its tag (iflag, the function number k or the evaluation count nf, as the
// entry passed it), the point passed and what the callback returned in its output.
struct evaluation {
  int call = -1;
  std::string callback;
  int tag = 0;
  std::vector<double> x;
  std::vector<double> values;
  bool returned = false;  // false when the callback left by longjmp
};

struct record {
  std::vector<call> calls;
  std::vector<evaluation> evaluations;
  void clear() {
    calls.clear();
    evaluations.clear();
  }
  // The evaluations of call c, in order.
  std::vector<evaluation> of_call(int c) const {
    std::vector<evaluation> out;
    for (const auto &e : evaluations)
      if (e.call == c) out.push_back(e);
    return out;
  }
};

}  // namespace stand_in

// The library's record; the test finds it with dlsym.
extern "C" TV_EXPORT stand_in::record *stand_in_record(void);

#endif
