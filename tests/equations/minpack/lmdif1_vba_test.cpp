// TvLmdif1 and TvLmdif1_r, called as VBA calls them: the C forms' results from VBA arrays of any
// lower bound, Kind, the user procedure with IFlag, the Info codes in each form's own order, the
// two work arrays and their failures, and TvLmdif1_r's IRev protocol with its refusals. The
// library's objects are linked here (for the allocation seam), so the error report finds no message
// library beside this program; the reports are the C forms' and are tested there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "allocation_seam.h"
#include "capture.h"
#include "lmdif_problems.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "vba_host.h"

namespace {

using lmtest::problem;

// The problem that lmtest::evaluate computes for both the VBA procedure and the C callback.
// c_solve sets it from its argument, and the other tests set it before they solve.
problem current = problem::rosenbrock;
// Each point handed to the VBA procedure, in call order. The tests compare it with c_points to
// show that the VBA form asks for exactly the points the C form asks for.
std::vector<std::vector<double>> vba_points;
// The IFlag seen on each call. The TvLmdif1_r test later uses it as the expected sequence of IRev
// values.
std::vector<std::int32_t> vba_iflags;
// When the number of recorded points reaches this, the procedure sets IFlag to -1. It is checked
// after a point is recorded, so the count is at least 1 and 0 never stops.
int vba_stop_at = 0;

// The VBA procedure: a Sub (M, N, X(), Fvec(), IFlag), all by reference; X and Fvec are the
// library's zero-based Double arrays. It scribbles on X, M and N, which must not matter.
void TV_STDCALL vba_residuals(int32_t *m, int32_t *n, SAFEARRAY **x, SAFEARRAY **fvec,
                              int32_t *iflag) {
  // Both pointers come straight from the descriptors' pvData, and N doubles are read from X. This
  // relies on the library passing zero-based Double arrays of at least N and M elements.
  double *px = static_cast<double *>((*x)->pvData);
  double *pf = static_cast<double *>((*fvec)->pvData);
  // The point is recorded before the residuals are computed and before X is scribbled on, so the
  // log holds what the library passed.
  vba_points.emplace_back(px, px + *n);
  vba_iflags.push_back(*iflag);
  lmtest::evaluate(current, *m, *n, px, pf);
  // The scribbles come after Fvec is filled. If the library read X, M or N back after the call,
  // its points and results would drift from the C form's, and the first test would see it.
  px[0] = 1e300;
  *m = 1;
  *n = 1;
  // Because the check follows the push, vba_stop_at = 1 stops on the very first evaluation.
  if (static_cast<int>(vba_points.size()) == vba_stop_at) *iflag = -1;
}

// TvLmdif1 with the procedure's address in place, as AddressOf gives it, for vba::call.
void TV_STDCALL lmdif1_with_residuals(const int32_t *m, const int32_t *n, SAFEARRAY **x,
                                      SAFEARRAY **fvec, const double *tol, int32_t *info,
                                      int32_t *kind) {
  // Fixes the procedure argument, so the remaining seven arguments match what vba::call forwards.
  TvLmdif1(vba_residuals, m, n, x, fvec, tol, info, kind);
}

// The points handed to the C callback, in order. c_solve clears it before each solve, so it holds
// only the latest reference run.
std::vector<std::vector<double>> c_points;
// The reference callback never touches its iflag, so the C run never stops early.
void TV_CDECL c_residuals(int m, int n, const double *x, double *f, int *) {
  c_points.emplace_back(x, x + n);
  lmtest::evaluate(current, m, n, x, f);
}

// The reference result. kind is a double because it is read from wa[0] after the C form returns.
struct c_result {
  int info;
  double kind;
  std::vector<double> x, fvec;
};

// Runs _lmdif1 as the reference. The workspace is (m + 6)·n + 2m doubles; for Rosenbrock (m = n =
// 2) that is 8·2 + 4 = 20.
c_result c_solve(problem p, int m, int n, const std::vector<double> &x0, double tol) {
  current = p;
  c_points.clear();
  // info -99 and kind -1 are sentinels. x starts as a copy of x0, and fvec as m zeros.
  c_result r{-99, -1, x0, std::vector<double>(m)};
  std::vector<double> wa((m + 6) * n + 2 * m);
  std::vector<int> iwa(n);
  // The solve runs inside tvtest::capture_stderr, like every VBA call in this file.
  tvtest::capture_stderr([&] {
    _lmdif1(c_residuals, m, n, r.x.data(), r.fvec.data(), tol, wa.data(),
            static_cast<int>(wa.size()), iwa.data(), &r.info);
  });
  // The C form leaves Kind in the first element of the double work array, so it is read from there
  // after the call.
  r.kind = wa[0];
  return r;
}

// One row of the table shared by the TvLmdif1 and TvLmdif1_r tests. lower is the lower bound given
// to every VBA array, so bounds 1, 0 and -2 are all exercised.
struct problem_row {
  const char *what;
  problem p;
  std::int32_t m, n;
  std::vector<double> x0;
  double tol;
  std::int32_t lower;
};

// Later tests pick rows by index: row 0 (Rosenbrock, 2×2) is the default problem, and row 1 (Bard,
// 15×3) gives the larger work-array sizes.
const problem_row problem_rows[] = {
    {"Rosenbrock, 1-based arrays", problem::rosenbrock, 2, 2, {-1.2, 1.0}, 1e-10, 1},
    {"Bard, 0-based arrays", problem::bard, 15, 3, {1, 1, 1}, 1e-8, 0},
    {"Powell singular: the evaluation limit",
     problem::powell_singular,
     4,
     4,
     {3, -1, 0, 1},
     1e-8,
     -2},
    {"residuals zero at the start: kind 4", problem::zero_at_start, 3, 2, {1, -2}, 1e-8, 1},
};

TEST(TvLmdif1, GivesTheCFormsResultKindAndReport) {
  for (const problem_row &row : problem_rows) {
    // c_solve also sets current to row.p, which vba_residuals then evaluates, so both forms solve
    // the same problem.
    const c_result want = c_solve(row.p, row.m, row.n, row.x0, row.tol);
    std::vector<double> x0 = row.x0;
    x0.push_back(77);  // an array longer than N: the rest stays
    vba::array x = vba::array::doubles(row.lower, x0);
    vba::array fvec = vba::array::doubles(row.lower, std::vector<double>(row.m, 0.0));
    // Both outputs start at 99, so a value left unwritten shows up.
    std::int32_t info = 99, kind = 99;
    vba_points.clear();
    vba_iflags.clear();
    tvtest::capture_stderr(
        [&] { vba::call(lmdif1_with_residuals, row.m, row.n, x, fvec, row.tol, info, kind); });
    EXPECT_EQ(info, want.info) << row.what;
    // The reference Kind is a double read from wa[0]; it is compared as the Long the VBA form
    // returns.
    EXPECT_EQ(kind, static_cast<std::int32_t>(want.kind)) << row.what;
    std::vector<double> got = x.as_doubles();
    // The extra trailing element must come back as 77, so only the first N elements of X are
    // written.
    EXPECT_EQ(got.back(), 77) << row.what;
    got.pop_back();
    EXPECT_EQ(got, want.x) << row.what;
    EXPECT_EQ(fvec.as_doubles(), want.fvec) << row.what;
    // The points match even though vba_residuals overwrote X, M and N after each evaluation.
    EXPECT_TRUE(vba_points == c_points) << row.what << ": the same points, scribbles ignored";
    // The VBA procedure is only ever handed IFlag 1 or 2.
    for (size_t i = 0; i < vba_iflags.size(); ++i)
      EXPECT_TRUE(vba_iflags[i] == 1 || vba_iflags[i] == 2) << row.what;
  }
  // The VBA host must have recorded no lock faults across all the rows.
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

// The procedure sets IFlag to -1 on its first call.
TEST(TvLmdif1, AnIFlagSetNegativeStopsWithInfoFiveAndKindZero) {
  current = problem::rosenbrock;
  vba::array x = vba::array::doubles(1, {-1.2, 1.0});
  vba::array fvec = vba::array::doubles(1, {0, 0});
  std::int32_t info = 99, kind = 99;
  vba_points.clear();
  vba_stop_at = 1;
  tvtest::capture_stderr(
      [&] { vba::call(lmdif1_with_residuals, 2, 2, x, fvec, 1e-8, info, kind); });
  vba_stop_at = 0;
  // Info 5 with Kind 0 is the VBA form's result for a stop asked by the procedure.
  EXPECT_EQ(info, 5);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(vba_points.size(), 1u);
  // After the stop, X holds the starting point unchanged, and no further evaluation was made.
  EXPECT_EQ(x.as_doubles(), (std::vector<double>{-1.2, 1.0}));
}

// A valid call (M = 3, N = 2, 1-based X of 2 and Fvec of 3, Tol 1e-8) that each row spoils in one
// or two ways.
struct tv_call {
  std::int32_t m = 3, n = 2;
  vba::array x = vba::array::doubles(1, {1, 1});
  vba::array fvec = vba::array::doubles(1, {0, 0, 0});
  double tol = 1e-8;
};

TEST(TvLmdif1, InfoCodesInArgumentOrder) {
  using change = std::function<void(tv_call &)>;
  // Each row gives the code the VBA form must return. Where two arguments are wrong, the row shows
  // which code comes out: N's -3 over Tol's -6, and Tol's -6 over X's -4.
  const struct {
    const char *what;
    change how;
    std::int32_t info;
  } rows[] = {
      {"N = 0", [](tv_call &c) { c.n = 0; }, -3},
      {"M < N", [](tv_call &c) { c.m = 1; }, -2},
      {"Tol < 0", [](tv_call &c) { c.tol = -1; }, -6},
      {"N = 0 before Tol < 0",
       [](tv_call &c) {
         c.n = 0;
         c.tol = -1;
       },
       -3},
      {"X too short", [](tv_call &c) { c.x = vba::array::doubles(1, {1}); }, -4},
      {"X a Long array",
       [](tv_call &c) {
         // A Long array of the right length is refused with the same -4 as an X that is too short.
         c.x = vba::array::longs(1, {1, 1});
       },
       -4},
      {"X not dimensioned", [](tv_call &c) { c.x = vba::array(); }, -4},
      {"Fvec too short",
       [](tv_call &c) {
         // Two elements with lower bound 0 are too few for M = 3, whatever the lower bound.
         c.fvec = vba::array::doubles(0, {0, 0});
       },
       -5},
      {"Tol < 0 before X too short",
       [](tv_call &c) {
         c.tol = -1;
         c.x = vba::array::doubles(1, {1});
       },
       -6},
  };
  for (const auto &row : rows) {
    tv_call c;
    row.how(c);
    std::int32_t info = 99, kind = 99;
    vba_points.clear();
    tvtest::capture_stderr(
        [&] { vba::call(lmdif1_with_residuals, c.m, c.n, c.x, c.fvec, c.tol, info, kind); });
    EXPECT_EQ(info, row.info) << row.what;
    // On an argument error, Kind is left at 99 and the procedure is never called.
    EXPECT_EQ(kind, 99) << row.what;
    EXPECT_TRUE(vba_points.empty()) << row.what;
  }
  // A NaN tolerance passes the test (it is no tolerance below 0) and ends as a failure.
  tv_call c;
  // With a NaN tolerance the problem runs. zero_at_start makes it end after very few evaluations,
  // and only a non-negative Info is required.
  c.tol = std::numeric_limits<double>::quiet_NaN();
  current = problem::zero_at_start;
  std::int32_t info = 99, kind = 99;
  tvtest::capture_stderr(
      [&] { vba::call(lmdif1_with_residuals, c.m, c.n, c.x, c.fvec, c.tol, info, kind); });
  EXPECT_GE(info, 0);
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

// Allocation requests refused (counted from 1: the doubles, then the integers) and the code.
struct allocation_row {
  const char *what;
  std::set<int> refused;
  std::int32_t info;
};
// When both requests are refused, the integer array's -101 is the one reported.
const allocation_row allocation_rows[] = {
    {"the double array", {1}, -100},
    {"the integer array", {2}, -101},
    {"both: the later code", {1, 2}, -101},
};

TEST(TvLmdif1, WorkArrayFailuresAreMinus100AndMinus101) {
  for (const allocation_row &row : allocation_rows) {
    tv_call c;
    std::int32_t info = 99, kind = 99;
    vba_points.clear();
    {
      // The allocator refuses the listed requests and records the size of each one. It is scoped,
      // so the checks after the block run with ordinary allocation.
      tvtest::scoped_allocator seam(row.refused);
      vba::call(lmdif1_with_residuals, c.m, c.n, c.x, c.fvec, c.tol, info, kind);
      // Even with the first request refused, there are at least two requests, so the integer array
      // is still asked for.
      ASSERT_GE(seam.requests().size(), 2u) << row.what;
      // N(M+6) + 2M doubles, then N integers.
      EXPECT_EQ(seam.requests()[0], (2u * 9 + 6) * 8) << row.what;
      // N = 2 integers of 4 bytes each.
      EXPECT_EQ(seam.requests()[1], 2u * 4) << row.what;
    }
    EXPECT_EQ(info, row.info) << row.what;
    EXPECT_TRUE(vba_points.empty()) << row.what;
  }
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

// The C forms count the workspace in an int: a problem whose workspace passes that range cannot be
// handed to them, and is refused as a work array that cannot be had, without asking the heap for it.
TEST(TvLmdif1, AWorkspaceBeyondTheRangeOfAnIntIsRefusedWithoutAllocating) {
  // 50 000 · 50 006 = 2 500 300 000, plus 2 · 50 000 gives the count in the comment.
  const std::int32_t big = 50000;  // N(M+6) + 2M = 2 500 400 000 > 2^31 - 1
  vba::array x = vba::array::doubles(1, std::vector<double>(big, 1.0));
  vba::array fvec = vba::array::doubles(1, std::vector<double>(big, 0.0));
  std::int32_t info = 99, kind = 99;
  vba_points.clear();
  {
    tvtest::scoped_allocator seam;
    vba::call(lmdif1_with_residuals, big, big, x, fvec, 1e-8, info, kind);
    // Only the 200 000-byte integer array is requested. The double array is refused with -100
    // without ever reaching the allocator.
    EXPECT_EQ(seam.requests(), (std::vector<std::uint64_t>{big * 4u})) << "the integers only";
  }
  EXPECT_EQ(info, -100);
  EXPECT_TRUE(vba_points.empty());

  // XX and YY hold N and M elements, as TvLmdif1_r needs.
  vba::array xx = vba::array::doubles(1, std::vector<double>(big, 0.0));
  vba::array yy = vba::array::doubles(1, std::vector<double>(big, 0.0));
  std::int32_t irev = 0;
  info = 99;
  {
    tvtest::scoped_allocator seam;
    // The reverse-communication form refuses the same workspace the same way and hands out no
    // request.
    vba::call(TvLmdif1_r, big, big, x, fvec, 1e-8, info, xx, yy, irev, kind);
    EXPECT_EQ(seam.requests(), (std::vector<std::uint64_t>{big * 4u}));
  }
  EXPECT_EQ(info, -100);
  EXPECT_EQ(irev, 0);
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

// ---- TvLmdif1_r --------------------------------------------------------------------------------

struct rc_call {
  std::int32_t m, n;
  vba::array x, fvec, xx, yy;
  double tol;
  std::int32_t info = 99, irev = 0, kind = 99;
  void call() { vba::call(TvLmdif1_r, m, n, x, fvec, tol, info, xx, yy, irev, kind); }
  // Evaluates the problem at XX and writes the M values into YY from YY's own lower bound. This
  // lets one answer serve every lower bound in the table.
  void answer(problem p) {
    std::vector<double> point = xx.as_doubles();
    std::vector<double> values(m);
    lmtest::evaluate(p, m, n, point.data(), values.data());
    for (int i = 0; i < m; ++i)
      yy.at<double>(yy.descriptor()->rgsabound[0].lLbound + i) = values[i];
  }
};

// Builds a fresh conversation from a row: X from x0, Fvec, XX and YY as zeros of lengths M, N and
// M, all with the row's lower bound, and IRev 0 to start.
rc_call rc_for(const problem_row &row) {
  return rc_call{row.m,
                 row.n,
                 vba::array::doubles(row.lower, row.x0),
                 vba::array::doubles(row.lower, std::vector<double>(row.m, 0.0)),
                 vba::array::doubles(row.lower, std::vector<double>(row.n, 0.0)),
                 vba::array::doubles(row.lower, std::vector<double>(row.m, 0.0)),
                 row.tol};
}

TEST(TvLmdif1_r, AsksForTheCFormsPointsWithIRevTwoForDifferences) {
  for (const problem_row &row : problem_rows) {
    current = row.p;
    const c_result want = c_solve(row.p, row.m, row.n, row.x0, row.tol);
    // The callback form's iflags tell which points were differences.
    vba::array xv = vba::array::doubles(1, row.x0);
    vba::array fv = vba::array::doubles(1, std::vector<double>(row.m, 0.0));
    std::int32_t info0 = 0, kind0 = 0;
    vba_iflags.clear();
    tvtest::capture_stderr(
        [&] { vba::call(lmdif1_with_residuals, row.m, row.n, xv, fv, row.tol, info0, kind0); });

    rc_call c = rc_for(row);
    std::vector<std::vector<double>> asked;
    std::vector<std::int32_t> irevs;
    // Each nonzero IRev is a request, answered before the next call. The 100 000 cap only ends a
    // conversation that never finishes.
    do {
      c.call();
      if (c.irev != 0) {
        asked.push_back(c.xx.as_doubles());
        irevs.push_back(c.irev);
        c.answer(row.p);
      }
    } while (c.irev != 0 && asked.size() < 100000);
    // c_points still holds the points of the c_solve run above, so the requests must be exactly
    // the C form's evaluations.
    EXPECT_TRUE(asked == c_points) << row.what;
    EXPECT_EQ(irevs, vba_iflags) << row.what << ": IRev 1 ordinary, 2 differences";
    EXPECT_EQ(c.info, want.info) << row.what;
    EXPECT_EQ(c.x.as_doubles(), want.x) << row.what;
    EXPECT_EQ(c.fvec.as_doubles(), want.fvec) << row.what;
    // Unlike TvLmdif1, the reverse form writes Kind only when Info is 0; otherwise the 99 sentinel
    // must survive.
    if (want.info == 0) {
      EXPECT_EQ(c.kind, static_cast<std::int32_t>(want.kind)) << row.what;
    } else {
      EXPECT_EQ(c.kind, 99) << row.what << ": Kind only on success";
    }
  }
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

TEST(TvLmdif1_r, InfoCodesInArgumentOrder) {
  using change = std::function<void(rc_call &)>;
  const struct {
    const char *what;
    change how;
    std::int32_t irev;
    std::int32_t info;
  } rows[] = {
      {"N = 0", [](rc_call &c) { c.n = 0; }, 0, -2},
      {"M < N", [](rc_call &c) { c.m = 1; }, 0, -1},
      {"X too short", [](rc_call &c) { c.x = vba::array::doubles(1, {1}); }, 0, -3},
      {"Fvec too short", [](rc_call &c) { c.fvec = vba::array::doubles(1, {1}); }, 0, -4},
      {"Tol < 0, from the driver", [](rc_call &c) { c.tol = -1; }, 0, -5},
      {"XX too short", [](rc_call &c) { c.xx = vba::array::doubles(1, {1}); }, 0, -7},
      {"YY too short", [](rc_call &c) { c.yy = vba::array::doubles(1, {1}); }, 0, -8},
      {"YY too short on a continuation", [](rc_call &c) { c.yy = vba::array::doubles(1, {1}); }, 1,
       -8},
      {"IRev 3", [](rc_call &) {}, 3, -9},
      {"IRev -1", [](rc_call &) {}, -1, -9},
      {"IRev 1 before any start", [](rc_call &) {}, 1, -9},
      {"IRev 2 before any start", [](rc_call &) {}, 2, -9},
  };
  for (const auto &row : rows) {
    rc_call c = rc_for(problem_rows[0]);
    row.how(c);
    // The IRev is set after the change, so each row starts from the IRev it names.
    c.irev = row.irev;
    c.call();
    EXPECT_EQ(c.info, row.info) << row.what;
    // After any refusal IRev is 0, so a caller's loop ends, and Kind keeps its 99.
    EXPECT_EQ(c.irev, 0) << row.what;
    EXPECT_EQ(c.kind, 99) << row.what;
  }
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

// Runs a problem of the table through TvLmdif1_r for a few requests; returns the call in progress.
rc_call started(const problem_row &row, int requests) {
  rc_call c = rc_for(row);
  for (int i = 0; i < requests; ++i) {
    c.call();
    EXPECT_NE(c.irev, 0);
    c.answer(row.p);
  }
  return c;
}

TEST(TvLmdif1_r, AContinuationThatIsNoLongerTheProblemInProgressIsRefused) {
  const struct {
    const char *what;
    int problem_row;
    std::function<void(rc_call &)> between;
  } rows[] = {
      {"the problem ended", 0,
       [](rc_call &c) {
         // Runs the problem to its end and then presents IRev 1 as if a request were still open.
         do {
           c.call();
           if (c.irev != 0) c.answer(problem::rosenbrock);
         } while (c.irev != 0);
         c.irev = 1;
       }},
      {"_lmdif1 solved another problem", 0,
       [](rc_call &) {
         // A callback-form solve between two requests of this conversation.
         c_solve(problem::bard, 15, 3, {1, 1, 1}, 1e-8);
       }},
      {"_lmdif1_r started another problem", 0,
       [](rc_call &) {
         // A reverse-form start of another 2×2 problem, with a work array of 16 doubles.
         std::vector<double> x{1, 1}, f(2), wa(2 + 2 * 7), xx(2), yy(2);
         std::vector<int> iwa(2);
         int info = 0, irev = 0;
         _lmdif1_r(2, 2, x.data(), f.data(), 1e-8, wa.data(), 16, iwa.data(), &info, xx.data(),
                   yy.data(), &irev);
       }},
      // The Jacobian was placed for the sizes the problem started with; a continuation with other
      // sizes is refused, although the work array is large enough for the new sizes.
      {"M changed (Bard, 15 to 14)", 1, [](rc_call &c) { c.m = 14; }},
      {"N changed (Rosenbrock, 2 to 1)", 0, [](rc_call &c) { c.n = 1; }},
  };
  for (const auto &row : rows) {
    const problem_row &start = problem_rows[row.problem_row];
    current = start.p;
    // Three requests into the problem, so a continuation is pending.
    rc_call c = started(start, 3);
    ASSERT_NE(c.irev, 0) << row.what;
    row.between(c);
    const std::vector<double> x_before = c.x.as_doubles();
    // XX is refilled with -5s, so any point written by a refused call would show.
    const std::vector<double> xx_before(start.n, -5.0);
    c.xx = vba::array::doubles(1, xx_before);
    c.call();
    // Every case is refused with -9: IRev is reset, X is unchanged and XX is untouched.
    EXPECT_EQ(c.info, -9) << row.what;
    EXPECT_EQ(c.irev, 0) << row.what;
    EXPECT_EQ(c.x.as_doubles(), x_before) << row.what;
    EXPECT_EQ(c.xx.as_doubles(), xx_before) << row.what << ": nothing computed";
  }
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

TEST(TvLmdif1_r, WorkArraysAtTheStartAndTheirFailures) {
  for (const allocation_row &row : allocation_rows) {
    rc_call c = rc_for(problem_rows[1]);  // Bard: 15 + 3·20 doubles, 3 integers
    {
      tvtest::scoped_allocator seam(row.refused);
      c.call();
      // A fresh start makes exactly two requests, the doubles and then the integers.
      ASSERT_EQ(seam.requests().size(), 2u) << row.what;
      EXPECT_EQ(seam.requests()[0], 75u * 8) << row.what;
      EXPECT_EQ(seam.requests()[1], 3u * 4) << row.what;
    }
    EXPECT_EQ(c.info, row.info) << row.what;
    EXPECT_EQ(c.irev, 0) << row.what;
  }
  // A problem in progress keeps its arrays: continuations allocate nothing.
  rc_call c = rc_for(problem_rows[1]);
  c.call();
  // The first call of a fresh start asks for the starting point with IRev 1.
  ASSERT_EQ(c.irev, 1);
  {
    tvtest::scoped_allocator seam;
    // Up to ten further rounds, or fewer if the problem ends.
    for (int i = 0; i < 10 && c.irev != 0; ++i) {
      c.answer(problem::bard);
      c.call();
    }
    EXPECT_TRUE(seam.requests().empty());
  }
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

}  // namespace
