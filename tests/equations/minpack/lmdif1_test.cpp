// Nonlinear least squares through the C entry points: the test problems against MINPACK's LMDIF1
// (tables of tools/refgen), closed-form fits, the callback and reverse-communication forms step for
// step, every code with its report, the user stop, and the starts that must not reuse an earlier
// problem's layout.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "capture.h"
#include "guarded.h"
#include "jump_on_call.h"
#include "lmdif_problems.h"
#include "tarvex.h"

namespace {

using lmtest::problem;

// What the callbacks see.
problem current = problem::rosenbrock;
std::vector<std::vector<double>> points;
std::vector<int> iflags;
int stop_at = 0;  // the call on which the callback sets iflag to -1 (0: never)

void TV_CDECL recording(int m, int n, const double *x, double *fvec, int *iflag) {
  points.emplace_back(x, x + n);
  iflags.push_back(*iflag);
  lmtest::evaluate(current, m, n, x, fvec);
  if (static_cast<int>(points.size()) == stop_at) *iflag = -1;
}

int lwa_callback(int m, int n) { return (m + 6) * n + 2 * m; }
int lwa_reverse(int m, int n) { return m + n * (m + 5); }

double norm(const std::vector<double> &v) {
  double s = 0;
  for (double e : v) s += e * e;
  return std::sqrt(s);
}

struct c_run {
  int info = -99;
  double kind = -1;
  std::vector<double> x, fvec;
  std::string report;
};

c_run solve_callback(problem p, int m, int n, const double *x0, double tol) {
  c_run r;
  r.x.assign(x0, x0 + n);
  r.fvec.assign(m, 0);
  std::vector<double> wa(lwa_callback(m, n));
  std::vector<int> iwa(n);
  current = p;
  points.clear();
  iflags.clear();
  r.report = tvtest::capture_stderr([&] {
    _lmdif1(recording, m, n, r.x.data(), r.fvec.data(), tol, wa.data(), static_cast<int>(wa.size()),
            iwa.data(), &r.info);
  });
  r.kind = wa[0];
  return r;
}

// Runs _lmdif1_r from irev 0; the requests' points go to `asked`.
c_run solve_reverse(problem p, int m, int n, const double *x0, double tol,
                    std::vector<std::vector<double>> *asked, std::vector<int> *requests) {
  c_run r;
  r.x.assign(x0, x0 + n);
  r.fvec.assign(m, 0);
  std::vector<double> wa(lwa_reverse(m, n)), xx(n), yy(m);
  std::vector<int> iwa(n);
  int irev = 0;
  std::string during;
  do {
    const std::string said = tvtest::capture_stderr([&] {
      _lmdif1_r(m, n, r.x.data(), r.fvec.data(), tol, wa.data(), static_cast<int>(wa.size()),
                iwa.data(), &r.info, xx.data(), yy.data(), &irev);
    });
    if (irev != 0) {
      during += said;
      asked->push_back(xx);
      requests->push_back(irev);
      lmtest::evaluate(p, m, n, xx.data(), yy.data());
    } else {
      r.report = said;
    }
  } while (irev != 0 && requests->size() < 100000);
  EXPECT_EQ(during, "") << "a report only when the problem ends";
  r.kind = wa[0];
  return r;
}

std::string report_of(const char *name, int info) {
  if (info == 0) return "";
  if (info < 0)
    return std::string("** On entry to ") + name + ", parameter number " + std::to_string(-info) +
           " had an illegal value\n";
  return "** Error number " + std::to_string(info) + " occurred in " + name + "\n";
}

TEST(Lmdif1, AgreesWithMinpackOnTheTestProblems) {
  tvtest::scoped_language english("en");
  for (const lmtest::lmdif1_reference &c : lmtest::lmdif1_cases) {
    const c_run r = solve_callback(c.p, c.m, c.n, c.x0, c.tol);
    // LMDIF1's info 1-3 are success with that kind, and so is 4 (our kind 4); 5-7 are 1-3.
    const int info = c.published_info <= 4 ? 0 : c.published_info - 4;
    EXPECT_EQ(r.info, info) << c.what;
    EXPECT_EQ(r.kind, c.published_info <= 4 ? c.published_info : 0) << c.what;
    EXPECT_EQ(static_cast<int>(points.size()), c.nfev) << c.what;
    for (int j = 0; j < c.n; ++j)
      EXPECT_NEAR(r.x[j], c.x[j], 1e-9 * std::fmax(1.0, std::fabs(c.x[j]))) << c.what << " " << j;
    EXPECT_NEAR(norm(r.fvec), c.fnorm, 1e-9 * std::fmax(1.0, c.fnorm)) << c.what;
    EXPECT_EQ(r.report, report_of("lmdif1", info)) << c.what;
  }
}

TEST(Lmdif1, ReverseCommunicationAsksForTheSamePointsAndEndsAlike) {
  tvtest::scoped_language english("en");
  for (const lmtest::lmdif1_reference &c : lmtest::lmdif1_cases) {
    const c_run by_callback = solve_callback(c.p, c.m, c.n, c.x0, c.tol);
    const std::vector<std::vector<double>> callback_points = points;
    const std::vector<int> callback_iflags = iflags;
    std::vector<std::vector<double>> asked;
    std::vector<int> requests;
    const c_run by_request = solve_reverse(c.p, c.m, c.n, c.x0, c.tol, &asked, &requests);
    ASSERT_EQ(asked.size(), callback_points.size()) << c.what;
    EXPECT_TRUE(asked == callback_points) << c.what;
    for (size_t i = 0; i < requests.size(); ++i) {
      EXPECT_EQ(callback_iflags[i], requests[i] == 3 ? 2 : 1) << c.what << " request " << i;
    }
    EXPECT_EQ(requests.front(), 1) << c.what;
    EXPECT_TRUE(by_request.x == by_callback.x) << c.what;
    EXPECT_TRUE(by_request.fvec == by_callback.fvec) << c.what;
    EXPECT_EQ(by_request.info, by_callback.info) << c.what;
    EXPECT_EQ(by_request.kind, by_callback.kind) << c.what;
    EXPECT_EQ(by_request.report, report_of("lmdif1_r", by_request.info)) << c.what;
  }
}

// A straight line through six points, whose least-squares solution has a closed form.
const double line_t[6] = {1, 2, 3, 4, 5, 6};
const double line_y[6] = {2.1, 3.9, 6.2, 7.8, 10.1, 12.2};

void TV_CDECL line_residuals(int m, int, const double *x, double *f, int *) {
  for (int i = 0; i < m; ++i) f[i] = x[0] + x[1] * line_t[i] - line_y[i];
}

TEST(Lmdif1, FitsAStraightLineAsTheNormalEquationsDo) {
  double st = 0, sy = 0, stt = 0, sty = 0;
  for (int i = 0; i < 6; ++i) {
    st += line_t[i];
    sy += line_y[i];
    stt += line_t[i] * line_t[i];
    sty += line_t[i] * line_y[i];
  }
  const double slope = (6 * sty - st * sy) / (6 * stt - st * st);
  const double intercept = (sy - slope * st) / 6;
  double x[2] = {0, 0}, fvec[6];
  std::vector<double> wa(lwa_callback(6, 2));
  int iwa[2], info = -9;
  _lmdif1(line_residuals, 6, 2, x, fvec, 1e-12, wa.data(), static_cast<int>(wa.size()), iwa, &info);
  EXPECT_EQ(info, 0);
  EXPECT_NEAR(x[0], intercept, 1e-10);
  EXPECT_NEAR(x[1], slope, 1e-10);
  // The residual is orthogonal to both columns of the design matrix.
  double r1 = 0, rt = 0;
  for (int i = 0; i < 6; ++i) {
    r1 += fvec[i];
    rt += fvec[i] * line_t[i];
  }
  EXPECT_NEAR(r1, 0, 1e-8);
  EXPECT_NEAR(rt, 0, 1e-8);
}

TEST(Lmdif1, FitsAnExponentialToExactData) {
  const double x0[2] = {1, -1};
  const c_run r = solve_callback(problem::exponential_fit, 10, 2, x0, 1e-10);
  EXPECT_EQ(r.info, 0);
  EXPECT_NEAR(r.x[0], 2.0, 1e-12);
  EXPECT_NEAR(r.x[1], -0.5, 1e-12);
}

TEST(Lmdif1, ResidualsZeroAtTheStartGiveKindFourAfterOneJacobian) {
  const double x0[2] = {1, -2};
  const c_run r = solve_callback(problem::zero_at_start, 3, 2, x0, 1e-8);
  EXPECT_EQ(r.info, 0);
  EXPECT_EQ(r.kind, 4.0);
  EXPECT_EQ(points.size(), 3u);
  EXPECT_EQ(iflags, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(r.x, (std::vector<double>{1, -2}));
  EXPECT_EQ(r.report, "");
}

struct arg_row {
  const char *what;
  int m, n;
  double tol;
  int lwa_less;     // lwa = the form's need - this (or the literal lwa when need_literal)
  int literal_lwa;  // used when not 0
  int callback_info, reverse_info;
};

TEST(Lmdif1, ArgumentCodesInEachFormsOwnPositionsWithTheirReports) {
  tvtest::scoped_language english("en");
  const arg_row rows[] = {
      {"m < n", 2, 3, 1e-8, 0, 0, -2, -1},
      {"n = 0", 1, 0, 1e-8, 0, 0, -3, -2},
      {"tol < 0", 3, 2, -1, 0, 0, -6, -5},
      {"lwa one short", 3, 2, 1e-8, 1, 0, -8, -7},
      {"tol < 0 with lwa one short: lwa wins", 3, 2, -1, 1, 0, -8, -7},
      {"m = 1, n = 0, tol = -1, lwa = 2: the tolerance wins", 1, 0, -1, 0, 2, -6, -5},
      {"m = 1, n = 0, tol = -1, lwa = 1: lwa wins", 1, 0, -1, 0, 1, -8, -8 + 1},
      {"m·n beyond an int, lwa INT_MAX", 50000, 50000, 1e-8, 0, INT_MAX, -8, -7},
      {"m negative and n 0", -3, 0, 1e-8, 0, 100, -2, -1},
  };
  for (const arg_row &row : rows) {
    std::vector<double> x(4, 1.5), fvec(4, 2.5), wa(200, 3.5), xx(4, -7), yy(4);
    std::vector<int> iwa(4);
    const int lwa_c = row.literal_lwa ? row.literal_lwa : lwa_callback(row.m, row.n) - row.lwa_less;
    int info = 99;
    points.clear();
    const std::string said = tvtest::capture_stderr([&] {
      _lmdif1(recording, row.m, row.n, x.data(), fvec.data(), row.tol, wa.data(), lwa_c, iwa.data(),
              &info);
    });
    EXPECT_EQ(info, row.callback_info) << row.what;
    EXPECT_EQ(said, report_of("lmdif1", row.callback_info)) << row.what;
    EXPECT_TRUE(points.empty()) << row.what;
    EXPECT_EQ(wa[0], 3.5) << row.what << ": wa[0] as it was";

    // The reverse form needs n + m fewer; for the literal rows its lwa is the same number.
    const int lwa_r = row.literal_lwa ? (row.literal_lwa == 1 ? 0 : row.literal_lwa)
                                      : lwa_reverse(row.m, row.n) - row.lwa_less;
    int irev = 0;
    info = 99;
    const std::string said_r = tvtest::capture_stderr([&] {
      _lmdif1_r(row.m, row.n, x.data(), fvec.data(), row.tol, wa.data(), lwa_r, iwa.data(), &info,
                xx.data(), yy.data(), &irev);
    });
    EXPECT_EQ(info, row.reverse_info) << row.what;
    EXPECT_EQ(irev, 0) << row.what;
    EXPECT_EQ(said_r, report_of("lmdif1_r", row.reverse_info)) << row.what;
    EXPECT_EQ(xx[0], -7) << row.what;
    EXPECT_EQ(x[0], 1.5) << row.what;
  }
}

TEST(Lmdif1, AUserStopEndsWithInfoFiveAndTheLastAcceptedIterate) {
  tvtest::scoped_language english("en");
  const double x0[2] = {-1.2, 1.0};
  // The whole run, to find a stop during a Jacobian after a successful step.
  solve_callback(problem::rosenbrock, 2, 2, x0, 1e-10);
  const std::vector<std::vector<double>> all = points;
  const std::vector<int> all_iflags = iflags;
  const struct {
    const char *what;
    int at;  // the call that stops
  } rows[] = {
      {"at the starting point", 1},
      {"at the first finite-difference point", 2},
      {"at a trial point", 4},
      {"at the second column of a later Jacobian", 0},
  };
  for (const auto &row : rows) {
    int at = row.at;
    // The later Jacobian: the second of two requests 3 following the fourth trial.
    if (at == 0) {
      int trials = 0;
      for (size_t i = 0; i + 2 < all.size(); ++i) {
        if (all_iflags[i] == 1 && ++trials >= 5 && all_iflags[i + 1] == 2 &&
            all_iflags[i + 2] == 2) {
          at = static_cast<int>(i) + 3;
          break;
        }
      }
      ASSERT_NE(at, 0);
    }
    // The last accepted iterate before the stop: the point of the last ordinary request whose
    // values were followed by a Jacobian at that point.
    stop_at = at;
    const c_run r = solve_callback(problem::rosenbrock, 2, 2, x0, 1e-10);
    stop_at = 0;
    EXPECT_EQ(r.info, 5) << row.what;
    EXPECT_EQ(r.kind, 0.0) << row.what;
    EXPECT_EQ(static_cast<int>(points.size()), at) << row.what;
    EXPECT_EQ(r.report, "** Error number 5 occurred in lmdif1\n") << row.what;
    // Never the perturbed point: x is x0 or a point the callback was asked for as a trial.
    bool accepted = r.x == std::vector<double>(x0, x0 + 2);
    for (int i = 0; i < at - 1 && !accepted; ++i) accepted = iflags[i] == 1 && points[i] == r.x;
    EXPECT_TRUE(accepted) << row.what << ": x = " << r.x[0] << ", " << r.x[1];
    if (row.at == 2) {
      EXPECT_EQ(r.x, std::vector<double>(x0, x0 + 2)) << row.what;
    }
    if (row.at == 0) {
      // The stop came at the second column: the first column's point was x with its first
      // component perturbed, and x is that point with the component put back.
      EXPECT_EQ(r.x[1], points[at - 2][1]) << row.what;
      EXPECT_NE(r.x[0], points[at - 2][0]) << row.what;
    }
  }
}

TEST(Lmdif1, NaNResidualsEndAsAFailure) {
  struct local {
    static void TV_CDECL f(int m, int, const double *, double *y, int *) {
      for (int i = 0; i < m; ++i) y[i] = std::numeric_limits<double>::quiet_NaN();
    }
  };
  double x[2] = {1, 2}, fvec[3];
  std::vector<double> wa(lwa_callback(3, 2));
  int iwa[2], info = -9;
  tvtest::capture_stderr([&] {
    _lmdif1(local::f, 3, 2, x, fvec, 1e-8, wa.data(), static_cast<int>(wa.size()), iwa, &info);
  });
  EXPECT_EQ(info, 1) << "the evaluation limit, not a success";
  EXPECT_EQ(wa[0], 0.0);
}

// A new problem started with a state word that is not outstanding must be tested and laid out for
// its own sizes: a layout left from an earlier, larger problem would put the Jacobian past the end
// of the new workspace.
TEST(Lmdif1Reverse, AStartWithAForeignStateWordLaysOutItsOwnWorkspace) {
  std::vector<std::vector<double>> asked;
  std::vector<int> requests;
  const double big_x0[5] = {1, 1, 1, 1, 1};
  solve_reverse(problem::linear_full_rank, 10, 5, big_x0, 1e-8, &asked, &requests);
  for (int first : {7, 2, -4}) {
    const int m = 2, n = 2;
    std::vector<double> x{-1.2, 1.0}, fvec(m), xx(n), yy(m);
    std::vector<double> wa(lwa_reverse(m, n));  // exactly the need: a stray write shows in ASan
    std::vector<int> iwa(n);
    int info = 99, irev = first, calls = 0;
    tvtest::capture_stderr([&] {
      do {
        _lmdif1_r(m, n, x.data(), fvec.data(), 1e-10, wa.data(), static_cast<int>(wa.size()),
                  iwa.data(), &info, xx.data(), yy.data(), &irev);
        if (irev != 0) lmtest::evaluate(problem::rosenbrock, m, n, xx.data(), yy.data());
      } while (irev != 0 && ++calls < 10000);
    });
    EXPECT_EQ(info, 0) << first;
    EXPECT_NEAR(x[0], 1.0, 1e-9) << first;
    EXPECT_NEAR(x[1], 1.0, 1e-9) << first;
  }
}

TEST(Lmdif1Reverse, ACallWithIrevZeroInTheMiddleStartsAgain) {
  const int m = 2, n = 2;
  std::vector<double> x{-1.2, 1.0}, fvec(m), xx(n), yy(m), wa(lwa_reverse(m, n));
  std::vector<int> iwa(n);
  int info = 99, irev = 0;
  for (int i = 0; i < 6; ++i) {
    _lmdif1_r(m, n, x.data(), fvec.data(), 1e-10, wa.data(), static_cast<int>(wa.size()),
              iwa.data(), &info, xx.data(), yy.data(), &irev);
    lmtest::evaluate(problem::rosenbrock, m, n, xx.data(), yy.data());
  }
  ASSERT_NE(irev, 0);
  x = {3.0, 4.0};
  irev = 0;
  _lmdif1_r(m, n, x.data(), fvec.data(), 1e-10, wa.data(), static_cast<int>(wa.size()), iwa.data(),
            &info, xx.data(), yy.data(), &irev);
  EXPECT_EQ(irev, 1);
  EXPECT_EQ(xx, (std::vector<double>{3.0, 4.0}));
}

// One problem of _lmdif1_r in arrays sized exactly for its m and n, with guards behind each.
struct exact_problem {
  int m, n;
  problem p;
  tvtest::guarded<double> x, fvec, wa, xx, yy;
  tvtest::guarded<int> iwa;
  int info = 99, irev = 0;
  exact_problem(problem p_, int m_, int n_, const std::vector<double> &x0)
      : m(m_), n(n_), p(p_), x(n_), fvec(m_), wa(lwa_reverse(m_, n_)), xx(n_), yy(m_), iwa(n_) {
    for (int j = 0; j < n; ++j) x[j] = x0[j];
  }
  // One call with the state word as it stands, then the values it asks for.
  int step() {
    tvtest::capture_stderr([&] {
      _lmdif1_r(m, n, x.data(), fvec.data(), 1e-10, wa.data(), static_cast<int>(wa.size()),
                iwa.data(), &info, xx.data(), yy.data(), &irev);
    });
    if (irev != 0) lmtest::evaluate(p, m, n, xx.data(), yy.data());
    return irev;
  }
  void run_to_end() {
    for (int calls = 0; irev != 0 && calls < 100000; ++calls) step();
  }
  bool intact() const {
    return x.intact() && fvec.intact() && wa.intact() && xx.intact() && yy.intact() &&
           iwa.intact();
  }
};

// A continuation is served only with the sizes its problem started with. With other sizes (arrays
// sized for them), or when a problem of other sizes started in between, the call starts its own
// problem afresh and ends as a clean run of it does, without a write past its arrays.
TEST(Lmdif1Reverse, AContinuationWithOtherSizesStartsItsOwnProblem) {
  exact_problem clean(problem::linear_full_rank, 2, 1, {3.0});
  clean.step();
  clean.run_to_end();
  ASSERT_EQ(clean.info, 0);

  // A problem of m 8, n 4 waits on a Jacobian column; a call with m 2, n 1 hands back its 3.
  exact_problem big(problem::linear_full_rank, 8, 4, {1, 1, 1, 1});
  while (big.step() != 3) {
  }
  exact_problem small(problem::linear_full_rank, 2, 1, {3.0});
  small.irev = 3;
  EXPECT_EQ(small.step(), 1) << "a new problem of the call's own sizes";
  EXPECT_EQ(small.xx[0], 3.0);
  small.run_to_end();
  EXPECT_TRUE(small.intact());
  EXPECT_EQ(small.info, 0);
  EXPECT_EQ(small.x.values(), clean.x.values());

  // A waits on request 1 when B, of other sizes, starts and waits on request 1 too; A's next call
  // hands back 1 and must not run B's problem in A's arrays.
  exact_problem a(problem::linear_full_rank, 2, 1, {3.0});
  EXPECT_EQ(a.step(), 1);
  exact_problem b(problem::linear_full_rank, 8, 4, {1, 1, 1, 1});
  EXPECT_EQ(b.step(), 1);
  EXPECT_EQ(a.step(), 1) << "A starts afresh";
  a.run_to_end();
  EXPECT_TRUE(a.intact());
  EXPECT_EQ(a.info, 0);
  EXPECT_EQ(a.x.values(), clean.x.values());

  // The same problem continued with a longer workspace is a new problem too.
  exact_problem c(problem::rosenbrock, 2, 2, {-1.2, 1.0});
  while (c.step() != 2) {
  }
  tvtest::guarded<double> longer(lwa_reverse(2, 2) + 5);
  int info = 99, irev = 2;
  _lmdif1_r(2, 2, c.x.data(), c.fvec.data(), 1e-10, longer.data(), static_cast<int>(longer.size()),
            c.iwa.data(), &info, c.xx.data(), c.yy.data(), &irev);
  EXPECT_EQ(irev, 1);
  EXPECT_TRUE(longer.intact());
}

// The column permutation waits in the caller's iwa between a trial request and its answer; an
// entry that is not a column number is never used as one: the problem starts afresh.
TEST(Lmdif1Reverse, APermutationEntryOutOfRangeIsNeverUsed) {
  for (int bad : {0, 3, -7, 1 << 30}) {
    exact_problem p(problem::rosenbrock, 2, 2, {-1.2, 1.0});
    while (p.step() != 2) {
    }
    p.iwa[1] = bad;
    const std::vector<double> x_now = p.x.values();
    EXPECT_EQ(p.step(), 1) << bad;
    EXPECT_EQ(p.xx.values(), x_now) << bad;
    p.run_to_end();
    EXPECT_TRUE(p.intact()) << bad;
    EXPECT_EQ(p.info, 0) << bad;
    EXPECT_NEAR(p.x[0], 1.0, 1e-9) << bad;
  }
}

int calls_made = 0;
void TV_CDECL counting(int, int, const double *, double *, int *) { ++calls_made; }

// Sizes whose workspace would reach far past wa: refused before any pointer is formed behind wa
// (under UBSan such a pointer is itself an error).
TEST(Lmdif1, HugeSizesWithAShortWorkspaceAreRefusedWithoutAPointerPastIt) {
  double x[1] = {0}, fvec[1] = {0}, wa[16] = {0};
  int iwa[1] = {0};
  int info = 99;
  calls_made = 0;
  const std::string report = tvtest::capture_stderr(
      [&] { _lmdif1(counting, 1 << 30, 1 << 30, x, fvec, 1e-8, wa, 16, iwa, &info); });
  EXPECT_EQ(info, -8);
  EXPECT_EQ(calls_made, 0);
  EXPECT_EQ(report, report_of("lmdif1", -8));
}

// The solver add-in leaves the callback form by longjmp when a worksheet value is unusable; the
// next call must give what an uninterrupted call gives.
using tvtest::escape;
using tvtest::jump_at;

void TV_CDECL jumping(int m, int n, const double *x, double *fvec, int *) {
  tvtest::count_call();
  lmtest::evaluate(problem::bard, m, n, x, fvec);
}

TEST(Lmdif1, ACallbackThatJumpsOutLeavesNothingBehind) {
  static double x[3], fvec[15], wa[(15 + 6) * 3 + 2 * 15];
  static int iwa[3], info;
  auto run = [&] {
    x[0] = x[1] = x[2] = 1;
    tvtest::calls = 0;
    _lmdif1(jumping, 15, 3, x, fvec, 1e-8, wa, static_cast<int>(sizeof wa / sizeof wa[0]), iwa,
            &info);
  };
  jump_at = 0;
  run();
  const double x_ref[3] = {x[0], x[1], x[2]};
  const int calls_ref = tvtest::calls, info_ref = info;
  for (int k : {1, 2, 4, 7, 12}) {
    jump_at = k;
    if (setjmp(escape) == 0) run();
    jump_at = 0;
    run();
    EXPECT_EQ(std::memcmp(x, x_ref, sizeof x_ref), 0) << k;
    EXPECT_EQ(tvtest::calls, calls_ref) << k;
    EXPECT_EQ(info, info_ref) << k;
  }
}

}  // namespace
