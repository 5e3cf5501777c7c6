// Worksheet functions evaluated as formulas through the stand-in Excel, on a test build of the
// add-in (WORKSHEET_PROBE) whose pools can be seen and whose heap fills every block with a byte
// pattern, so that a cell showing memory the add-in never wrote is caught. After every evaluation
// both pools are empty (a returned array went back through xlAutoFree12) and no value the host
// handed out is left.
#ifndef TARVEX_TESTS_WORKSHEET_FORMULAS_H
#define TARVEX_TESTS_WORKSHEET_FORMULAS_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture.h"
#include "excel.h"
#include "report_lines.h"

namespace tvtest {

using tv::excel::value;

// A number, a text and the error that no value shows as, as a formula's arguments and answers.
inline value n(double x) { return value::of(x); }
inline value t(const char *s) { return value::of_text(tv::excel::from_utf8(s)); }
const value NUM = value::of_error(xlerrNum);

// The test build of the add-in, opened in English, with its probes.
struct worksheet_session {
  scoped_language english{"en"};
  tv::excel::excel xl;
  tv::excel::addin a{xl, WORKSHEET_PROBE};
  int (*pool_blocks)(int) = nullptr;  // blocks held by the work pool (0) or the result pool (1)
  int (*heap)(int, int) = nullptr;    // refuse the nth next block, fill blocks; answers blocks taken

  worksheet_session() {
    a.hand_entry_point();
    a.auto_open();
    pool_blocks = reinterpret_cast<int (*)(int)>(a.symbol("ProbePoolBlocks"));
    heap = reinterpret_cast<int (*)(int, int)>(a.symbol("ProbeHeap"));
    if (pool_blocks == nullptr || heap == nullptr) std::abort();
    heap(0, 1);
  }

  // =function(args...); what the library writes on the standard error stream goes to *report
  // when it is given. The pools and the host's values are checked afterwards.
  value evaluate(const std::string &function, const std::vector<value> &args, std::string *report,
                 const std::string &shows) {
    value got;
    std::string written =
        capture_stderr([&] { got = xl.call(tv::excel::from_utf8(function), args); });
    if (report != nullptr) *report = written;
    EXPECT_EQ(pool_blocks(0), 0) << shows << ": the work pool is released";
    EXPECT_EQ(pool_blocks(1), 0) << shows << ": the result pool is released";
    EXPECT_EQ(xl.unreleased(), 0u) << shows;
    EXPECT_TRUE(xl.faults().empty()) << shows;
    return got;
  }
};

// Arrays of the same shape whose numbers differ by at most tol, numbers likewise; any other
// value equal.
inline bool near(const value &got, const value &want, double tol) {
  if (want.kind == value::number && got.kind == value::number)
    return std::fabs(got.num - want.num) <= tol;
  if (want.kind != value::multi || got.kind != value::multi) return got == want;
  if (got.rows != want.rows || got.columns != want.columns) return false;
  for (std::size_t k = 0; k < want.cells.size(); ++k) {
    if (got.cells[k].kind != value::number) return false;
    if (!(std::fabs(got.cells[k].num - want.cells[k].num) <= tol)) return false;
  }
  return true;
}

struct formula_case {
  const char *shows;
  const char *function;
  std::vector<value> args;
  value expected;  // an array or a number, or #NUM! for no value
  double tolerance;
  std::string report;  // what the library writes on the standard error stream
};

// Evaluates the case and checks the answer and the report.
inline void check(worksheet_session &s, const formula_case &c) {
  std::string report;
  value got = s.evaluate(c.function, c.args, &report, c.shows);
  EXPECT_TRUE(near(got, c.expected, c.tolerance))
      << c.shows << ":\n  " << describe(got) << "\ninstead of\n  " << describe(c.expected);
  EXPECT_EQ(report, c.report) << c.shows;
}

inline void check_all(const std::vector<formula_case> &cases) {
  worksheet_session s;
  for (const formula_case &c : cases) check(s, c);
}

}  // namespace tvtest

#endif
