/*
 * Keeps one static record per loaded library. record_call returns a call's index, which
 * begin_evaluation stores in each evaluation. end_evaluation fills in an evaluation by the index
 * begin_evaluation returned, so one whose callback never returns keeps returned false.
 * stand_in_record hands the test that record.
 */
#include "recording.h"

#include <vector>

namespace stand_in {

namespace {
record the_record;
std::vector<double> scratch_arrays[16];
}  // namespace

int record_call(const char *entry, std::initializer_list<arg> args) {
  call c;
  c.entry = entry;
  for (const arg &a : args) c.args.emplace_back(a.name, a.value);
  the_record.calls.push_back(std::move(c));
  return int(the_record.calls.size()) - 1;
}

void record_arg(int c, const char *name, double value) {
  the_record.calls[std::size_t(c)].args.emplace_back(name, value);
}

int begin_evaluation(int c, const char *callback, int tag, int n, const double *x) {
  evaluation e;
  e.call = c;
  e.callback = callback;
  e.tag = tag;
  e.x.assign(x, x + n);
  the_record.evaluations.push_back(std::move(e));
  return int(the_record.evaluations.size()) - 1;
}

void end_evaluation(int e, int count, const double *values) {
  evaluation &ev = the_record.evaluations[std::size_t(e)];
  ev.values.assign(values, values + count);
  ev.returned = true;
}

double *scratch(int slot, std::size_t n) {
  std::vector<double> &s = scratch_arrays[slot];
  // A slot only grows, so it keeps the largest size asked for; growing may move its data, so
  // earlier pointers can go stale.
  if (s.size() < n) s.resize(n);
  return s.data();
}

}  // namespace stand_in

extern "C" TV_EXPORT stand_in::record *stand_in_record(void) { return &stand_in::the_record; }
