// What the stand-in's entries share: the record they write and their scratch storage.
#ifndef TARVEX_TESTS_STAND_IN_RECORDING_H
#define TARVEX_TESTS_STAND_IN_RECORDING_H

#include <cstddef>
#include <initializer_list>

#include "stand_in_core.h"

namespace stand_in {

// A named argument of a recorded call; any arithmetic value is kept as a double.
struct arg {
  template <typename T>
  arg(const char *n, T v) : name(n), value(double(v)) {}
  const char *name;
  double value;
};

// Records a call of `entry` with its arguments; answers the call's index.
int record_call(const char *entry, std::initializer_list<arg> args);
// Adds an argument to call c (a value known only after the call began, such as a count).
void record_arg(int c, const char *name, double value);
// Records that call c is about to hand the point x[0..n) to `callback` with `tag`; answers the
// evaluation's index.
int begin_evaluation(int c, const char *callback, int tag, int n, const double *x);
// The callback of evaluation e returned values[0..count).
void end_evaluation(int e, int count, const double *values);

// Scratch array number `slot` (0 to 15) of at least n doubles, in static storage: its contents
// survive a callback that leaves by longjmp, and it needs no destruction in an entry's frame.
double *scratch(int slot, std::size_t n);

}  // namespace stand_in

#endif
