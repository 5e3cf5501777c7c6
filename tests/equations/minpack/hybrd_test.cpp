// The hybrid method in its C forms: solutions and evaluation counts against MINPACK on systems
// with known zeros and on More, Garbow and Hillstrom's test problems, every termination code and
// argument code with its report, the user stop, the request protocol of the `_r` form, and the
// reverse-communication form step for step against the callback form.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "bits.h"
#include "capture.h"
#include "hybrd_systems.h"
#include "tarvex.h"

namespace {

using namespace hybrd_systems;
using tvtest::same_bits;

struct hybrd_reference {
  const char *what;
  system_fn f;
  std::vector<double> start;
  double tol;
  int info;
  int evaluations;
  std::vector<double> x, fvec;
};

#include "hybrd_reference.inc"

void PrintTo(const hybrd_reference &k, std::ostream *os) { *os << k.what; }

// The system the callback evaluates, and what it was asked.
system_fn current = nullptr;
int calls = 0;
std::vector<int> iflags;

void TV_CDECL evaluate(int n, const double *x, double *fvec, int *iflag) {
  ++calls;
  iflags.push_back(*iflag);
  current(n, x, fvec);
}

void reset(system_fn f) {
  current = f;
  calls = 0;
  iflags.clear();
}

int callback_work(int n) { return n * (3 * n + 17) / 2; }
int driver_work(int n) { return n * (3 * n + 13) / 2; }

struct solved {
  std::vector<double> x, fvec;
  int info = -99;
};

solved run_callback(system_fn f, std::vector<double> start, double tol) {
  reset(f);
  const int n = static_cast<int>(start.size());
  solved s{start, std::vector<double>(n), -99};
  std::vector<double> wa(callback_work(n));
  _hybrd1(evaluate, n, s.x.data(), s.fvec.data(), tol, wa.data(), static_cast<int>(wa.size()), &s.info);
  return s;
}

// The `_r` form driven as its callers drive it; `requests` receives every state it returned.
solved run_reverse(system_fn f, std::vector<double> start, double tol, std::vector<int> *requests) {
  const int n = static_cast<int>(start.size());
  solved s{start, std::vector<double>(n), -99};
  std::vector<double> wa(driver_work(n)), xx(n), yy(n);
  int irev = 0;
  do {
    _hybrd1_r(n, s.x.data(), s.fvec.data(), tol, wa.data(), static_cast<int>(wa.size()), &s.info,
              xx.data(), yy.data(), &irev);
    if (irev != 0) {
      requests->push_back(irev);
      f(n, xx.data(), yy.data());
    }
  } while (irev != 0 && requests->size() < 100000);
  return s;
}

class HybrdOracle : public ::testing::TestWithParam<hybrd_reference> {};

// The same algorithm in the same order as MINPACK's: the same evaluations and, within rounding,
// the same answer (MINPACK tests its precision against 2.22044604926e-16, we against 2^-52).
TEST_P(HybrdOracle, CallbackFormAgreesWithMinpack) {
  const auto &k = GetParam();
  solved s;
  const std::string report =
      tvtest::capture_stderr([&] { s = run_callback(k.f, k.start, k.tol); });
  EXPECT_EQ(s.info, k.info);
  EXPECT_EQ(calls, k.evaluations);
  for (std::size_t i = 0; i < k.x.size(); ++i) {
    EXPECT_NEAR(s.x[i], k.x[i], 1e-13 * std::fmax(1.0, std::fabs(k.x[i]))) << "x " << i;
    EXPECT_NEAR(s.fvec[i], k.fvec[i], 1e-13 * std::fmax(1.0, std::fabs(k.fvec[i]))) << "fvec " << i;
  }
}

// The callback form is the `_r` form in a loop: the same points, bit for bit.
TEST_P(HybrdOracle, ReverseFormGivesTheCallbackFormsResult) {
  const auto &k = GetParam();
  solved c, r;
  std::vector<int> requests;
  tvtest::capture_stderr([&] {
    c = run_callback(k.f, k.start, k.tol);
    r = run_reverse(k.f, k.start, k.tol, &requests);
  });
  EXPECT_EQ(r.info, c.info);
  EXPECT_EQ(static_cast<int>(requests.size()), calls);
  for (std::size_t i = 0; i < k.x.size(); ++i) {
    EXPECT_TRUE(same_bits(r.x[i], c.x[i])) << "x " << i;
    EXPECT_TRUE(same_bits(r.fvec[i], c.fvec[i])) << "fvec " << i;
  }
  // iflag 1 for the requests 1 and 2, 2 for the difference columns 3.
  ASSERT_EQ(iflags.size(), requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i)
    EXPECT_EQ(iflags[i], requests[i] <= 2 ? 1 : 2) << "request " << i;
}

INSTANTIATE_TEST_SUITE_P(Minpack, HybrdOracle, ::testing::ValuesIn(hybrd_cases));

TEST(Hybrd1, ReportsEveryNonZeroInfo) {
  tvtest::scoped_language english("en");
  struct row {
    const char *what;
    system_fn f;
    std::vector<double> start;
    double tol;
    const char *callback_report, *reverse_report;
  };
  const row rows[] = {
      {"converged: nothing", rosenbrock, {-1.2, 1.0}, 1e-10, "", ""},
      {"info 1", decaying_exp, {0.0}, 1e-10, "** Error number 1 occurred in hybrd1\n",
       "** Error number 1 occurred in hybrd1_r\n"},
      {"info 2", square_minus_two, {3.0}, 0.0, "** Error number 2 occurred in hybrd1\n",
       "** Error number 2 occurred in hybrd1_r\n"},
      {"info 3", freudenstein_roth, {0.5, -2.0}, 1e-10, "** Error number 3 occurred in hybrd1\n",
       "** Error number 3 occurred in hybrd1_r\n"},
      {"info 4", square_plus_one, {3.0}, 1e-10, "** Error number 4 occurred in hybrd1\n",
       "** Error number 4 occurred in hybrd1_r\n"},
  };
  for (const row &r : rows) {
    EXPECT_EQ(tvtest::capture_stderr([&] { run_callback(r.f, r.start, r.tol); }), r.callback_report)
        << r.what;
    // The `_r` form reports once, on the call that ends the problem.
    std::vector<int> requests;
    EXPECT_EQ(tvtest::capture_stderr([&] { run_reverse(r.f, r.start, r.tol, &requests); }),
              r.reverse_report)
        << r.what;
  }
}

struct argument_row {
  const char *what;
  int n;
  double tol;
  int lwa_less;  // lwa = the needed length minus this
  int info;
  const char *report;
};

TEST(Hybrd1, ArgumentCodesOfTheCallbackForm) {
  tvtest::scoped_language english("en");
  const argument_row rows[] = {
      {"n = 0", 0, 1e-10, 0, -2, "** On entry to hybrd1, parameter number 2 had an illegal value\n"},
      {"n = -3", -3, 1e-10, -100, -2, "** On entry to hybrd1, parameter number 2 had an illegal value\n"},
      {"tol < 0", 2, -1e-10, 0, -5, "** On entry to hybrd1, parameter number 5 had an illegal value\n"},
      {"lwa one short", 2, 1e-10, 1, -7, "** On entry to hybrd1, parameter number 7 had an illegal value\n"},
      {"lwa short and tol < 0: lwa wins", 2, -1.0, 1, -7, "** On entry to hybrd1, parameter number 7 had an illegal value\n"},
      {"n = 0 and tol < 0: tol wins", 0, -1.0, 0, -5, "** On entry to hybrd1, parameter number 5 had an illegal value\n"},
      {"lwa negative", 1, 1e-10, 1000, -7, "** On entry to hybrd1, parameter number 7 had an illegal value\n"},
  };
  for (const argument_row &r : rows) {
    reset(rosenbrock);
    std::vector<double> x(4, 1.0), fvec(4, 7.0), wa(200);
    const int lwa = (r.n > 0 ? callback_work(r.n) : 0) - r.lwa_less;
    int info = 99;
    EXPECT_EQ(tvtest::capture_stderr([&] { _hybrd1(evaluate, r.n, x.data(), fvec.data(), r.tol, wa.data(), lwa, &info); }),
              r.report)
        << r.what;
    EXPECT_EQ(info, r.info) << r.what;
    EXPECT_EQ(calls, 0) << r.what;
    EXPECT_EQ(fvec[0], 7.0) << r.what;
  }
}

// n(3n+17)/2 for n = 40000 is 2.4e9: counted in 32 bits it wraps to 252776352, which an lwa of
// 2^31 - 1 would pass, and the solver would run far past the caller's workspace.
TEST(Hybrd1, WorkspaceLengthsAreCountedWithoutWrapping) {
  tvtest::scoped_language english("en");
  for (int n : {40000, 2147483647}) {
    reset(rosenbrock);
    std::vector<double> x(4, 1.0), fvec(4), wa(64), xx(4), yy(4);
    int info = 0, irev = 0;
    EXPECT_EQ(tvtest::capture_stderr([&] { _hybrd1(evaluate, n, x.data(), fvec.data(), 1e-10, wa.data(), INT_MAX, &info); }),
              "** On entry to hybrd1, parameter number 7 had an illegal value\n");
    EXPECT_EQ(info, -7) << n;
    EXPECT_EQ(calls, 0) << n;
    EXPECT_EQ(tvtest::capture_stderr([&] { _hybrd1_r(n, x.data(), fvec.data(), 1e-10, wa.data(), INT_MAX, &info, xx.data(), yy.data(), &irev); }),
              "** On entry to hybrd1_r, parameter number 6 had an illegal value\n");
    EXPECT_EQ(info, -6) << n;
    EXPECT_EQ(irev, 0) << n;
  }
}

TEST(Hybrd1, ArgumentCodesOfTheReverseForm) {
  tvtest::scoped_language english("en");
  const argument_row rows[] = {
      {"n = 0", 0, 1e-10, 0, -1, "** On entry to hybrd1_r, parameter number 1 had an illegal value\n"},
      {"tol < 0 and n = 0: tol comes after n", 0, -1.0, 0, -4, "** On entry to hybrd1_r, parameter number 4 had an illegal value\n"},
      {"lwa one short", 3, 1e-10, 1, -6, "** On entry to hybrd1_r, parameter number 6 had an illegal value\n"},
      {"lwa short and tol < 0: lwa wins", 3, -1.0, 1, -6, "** On entry to hybrd1_r, parameter number 6 had an illegal value\n"},
  };
  for (const argument_row &r : rows) {
    std::vector<double> x(4, 1.0), fvec(4), wa(200), xx(4, -5.0), yy(4);
    const int lwa = (r.n > 0 ? driver_work(r.n) : 0) - r.lwa_less;
    int info = 99, irev = 3;  // any state word: the checks come first
    EXPECT_EQ(tvtest::capture_stderr([&] { _hybrd1_r(r.n, x.data(), fvec.data(), r.tol, wa.data(), lwa, &info, xx.data(), yy.data(), &irev); }),
              r.report)
        << r.what;
    EXPECT_EQ(info, r.info) << r.what;
    EXPECT_EQ(irev, 0) << r.what;
    EXPECT_EQ(xx[0], -5.0) << r.what;
  }
}

// A callback that stops at its k-th call.
int stop_at = 0;
void TV_CDECL stopping(int n, const double *x, double *fvec, int *iflag) {
  evaluate(n, x, fvec, iflag);
  if (calls == stop_at) *iflag = -1;
}

TEST(Hybrd1, UserStopGivesInfo5) {
  tvtest::scoped_language english("en");
  struct row {
    const char *what;
    int stop;
    std::vector<double> x;     // expected x afterwards
    std::vector<double> fvec;  // expected fvec afterwards
  };
  // At the first call nothing has changed; during the first difference column x(1) still holds
  // its perturbation h = sqrt(eps)·|x(1)| and fvec holds F(x0).
  const double h = std::sqrt(2.22044604926e-16) * 1.2;
  const row rows[] = {
      {"stop at the first evaluation", 1, {-1.2, 1.0}, {-99, -99}},
      {"stop in the first difference column", 2, {-1.2 + h, 1.0}, {-4.4, 2.2}},
  };
  for (const row &r : rows) {
    reset(rosenbrock);
    stop_at = r.stop;
    std::vector<double> x = {-1.2, 1.0}, fvec = {-99, -99}, wa(callback_work(2));
    int info = 0;
    EXPECT_EQ(tvtest::capture_stderr([&] { _hybrd1(stopping, 2, x.data(), fvec.data(), 1e-10, wa.data(), callback_work(2), &info); }),
              "** Error number 5 occurred in hybrd1\n")
        << r.what;
    EXPECT_EQ(info, 5) << r.what;
    EXPECT_EQ(calls, r.stop) << r.what;
    EXPECT_EQ(x, r.x) << r.what;
    EXPECT_NEAR(fvec[0], r.fvec[0], 1e-12) << r.what;
    EXPECT_NEAR(fvec[1], r.fvec[1], 1e-12) << r.what;
  }
}

void TV_CDECL zero_at_start(int n, const double *x, double *fvec, int *iflag) {
  ++calls;
  iflags.push_back(*iflag);
  for (int i = 0; i < n; ++i) fvec[i] = x[i] - (i + 1.0);
}

TEST(Hybrd1, ExactZeroAtTheStart) {
  for (int n : {1, 3}) {
    calls = 0;
    iflags.clear();
    std::vector<double> x(n), fvec(n, 5.0), wa(callback_work(n));
    for (int i = 0; i < n; ++i) x[i] = i + 1.0;
    const std::vector<double> start = x;
    int info = 9;
    _hybrd1(zero_at_start, n, x.data(), fvec.data(), 1e-10, wa.data(), callback_work(n), &info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(x, start);
    EXPECT_EQ(fvec, std::vector<double>(n, 0.0));
    std::vector<int> expected = {1};
    expected.insert(expected.end(), n, 2);
    expected.push_back(1);
    EXPECT_EQ(iflags, expected) << "n = " << n;
  }
}

// Zeros near the top of the double range, F(x) = (x - c)/1e300 (coupled in one row), the division
// made first so that F itself stays in range. The scaled norm of such an iterate passes DBL_MAX;
// taken as infinite, it met the convergence test delta <= tol·||x|| after the first step, whatever
// that step had reached (a relative error of 3e-9 with tol 1e-10), and the info-2 test after it.
double zero_near_top[3];
void near_top(int n, const double *x, double *f) {
  for (int i = 0; i < n; ++i) f[i] = x[i] / 1e300 - zero_near_top[i] / 1e300;
}
void near_top_coupled(int, const double *x, double *f) {
  const double u = x[0] / 1e300 - zero_near_top[0] / 1e300;
  const double v = x[1] / 1e300 - zero_near_top[1] / 1e300;
  f[0] = 2 * u + v;
  f[1] = u + 3 * v;
}

TEST(Hybrd1, AnIterateWhoseNormPassesTheRangeIsNotTakenForConverged) {
  const struct {
    const char *what;
    system_fn f;
    std::vector<double> start, zero;
  } rows[] = {
      {"both components near the top", near_top, {1e308, 1e308}, {1.5e308, 1.2e308}},
      {"a zero whose norm passes the range from a start whose norm does not", near_top,
       {1e307, 1e307}, {1.5e308, 1.5e308}},
      {"coupled, of both signs", near_top_coupled, {1e308, -1e308}, {1.5e308, -1.2e308}},
  };
  for (const auto &k : rows) {
    std::copy(k.zero.begin(), k.zero.end(), zero_near_top);
    for (int form = 0; form < 2; ++form) {
      std::vector<int> requests;
      const solved s = form == 0 ? run_callback(k.f, k.start, 1e-10)
                                 : run_reverse(k.f, k.start, 1e-10, &requests);
      EXPECT_EQ(s.info, 0) << k.what << " form " << form;
      for (std::size_t i = 0; i < k.zero.size(); ++i)
        EXPECT_NEAR(s.x[i], k.zero[i], 1e-10 * std::fabs(k.zero[i])) << k.what << " form " << form;
    }
  }
}

// x - (1, 1) from a start with an infinite component: every step bound met the convergence test
// against the infinite norm of x, and the start came back as converged (info 0, F infinite).
void shifted_identity(int n, const double *x, double *f) {
  for (int i = 0; i < n; ++i) f[i] = x[i] - 1;
}

TEST(Hybrd1, AnIterateWithAnInfiniteComponentIsNeverConverged) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const std::vector<double> &start : {std::vector<double>{inf, 0}, {0, -inf}}) {
    std::vector<int> requests;
    solved c, r;
    tvtest::capture_stderr([&] {
      c = run_callback(shifted_identity, start, 1e-10);
      r = run_reverse(shifted_identity, start, 1e-10, &requests);
    });
    EXPECT_GT(c.info, 0) << start[0];
    EXPECT_EQ(r.info, c.info) << start[0];
  }
}

// Drives one call of the `_r` form.
struct reverse_problem {
  int n;
  std::vector<double> x, fvec, wa, xx, yy;
  int info = -99, irev = 0, lwa;
  explicit reverse_problem(std::vector<double> start)
      : n(static_cast<int>(start.size())), x(start), fvec(n), wa(driver_work(n) + 64), xx(n), yy(n),
        lwa(driver_work(n)) {}
  int step(system_fn f) {
    if (irev != 0) f(n, xx.data(), yy.data());
    _hybrd1_r(n, x.data(), fvec.data(), 1e-10, wa.data(), lwa, &info, xx.data(), yy.data(), &irev);
    return irev;
  }
};

TEST(Hybrd1Reverse, FirstRequestsOfATwoByTwoProblem) {
  reverse_problem p({-1.2, 1.0});
  EXPECT_EQ(p.step(rosenbrock), 1);
  EXPECT_EQ(p.xx, p.x);
  EXPECT_EQ(p.step(rosenbrock), 3);
  EXPECT_EQ(p.step(rosenbrock), 3);
  EXPECT_EQ(p.step(rosenbrock), 2);
}

TEST(Hybrd1Reverse, AnyOtherStateWordStartsAfresh) {
  struct row {
    const char *what;
    int calls_before;  // steps of a problem already made
    int irev;          // the state word then passed
  };
  const row rows[] = {
      {"7 on the first call", 0, 7},
      {"0 in the middle", 3, 0},
      {"7 in the middle", 3, 7},
      {"a request other than the one handed out", 3, 1},
      {"a report state never handed out", 3, 51},
      {"-2 in the middle", 3, -2},
  };
  for (const row &r : rows) {
    reverse_problem p({-1.2, 1.0});
    for (int i = 0; i < r.calls_before; ++i) p.step(rosenbrock);
    p.irev = r.irev;
    // A new problem: from the x the caller holds now, request 1 with xx = x.
    _hybrd1_r(p.n, p.x.data(), p.fvec.data(), 1e-10, p.wa.data(), p.lwa, &p.info, p.xx.data(),
              p.yy.data(), &p.irev);
    EXPECT_EQ(p.irev, 1) << r.what;
    EXPECT_EQ(p.info, 0) << r.what;
    EXPECT_EQ(p.xx, p.x) << r.what;
  }
}

// n is read at every call: a continuation with another n, or with a workspace too short for the
// problem's pieces, does not continue (the core would work past the caller's arrays).
TEST(Hybrd1Reverse, ContinuationWithAnotherSizeStartsAfresh) {
  reverse_problem p({-1.2, 1.0, 0.5});
  p.step(broyden_tridiagonal);
  EXPECT_EQ(p.step(broyden_tridiagonal), 3);
  // Now as if n were 4 with a workspace for 4: a new problem of 4, request 1.
  std::vector<double> x4 = {1, 2, 3, 4}, f4(4), wa4(driver_work(4)), xx4(4), yy4(4);
  int info = -99, irev = 3;
  _hybrd1_r(4, x4.data(), f4.data(), 1e-10, wa4.data(), driver_work(4), &info, xx4.data(),
            yy4.data(), &irev);
  EXPECT_EQ(irev, 1);
  EXPECT_EQ(xx4, x4);

  // A problem of 3 whose workspace shrinks below its need: refused as a start with -6.
  reverse_problem q({-1.2, 1.0, 0.5});
  q.step(broyden_tridiagonal);
  q.step(broyden_tridiagonal);
  q.lwa = driver_work(3) - 1;
  tvtest::capture_stderr([&] { q.step(broyden_tridiagonal); });
  EXPECT_EQ(q.irev, 0);
  EXPECT_EQ(q.info, -6);
}

// A callback form run inside the evaluation of a `_r` problem replaces that problem.
TEST(Hybrd1Reverse, CallbackFormInBetweenEndsTheProblem) {
  reverse_problem p({-1.2, 1.0});
  p.step(rosenbrock);
  p.step(rosenbrock);
  run_callback(circle_line, {1.0, 0.5}, 1e-10);
  const int before = p.irev;
  p.step(rosenbrock);
  EXPECT_EQ(before, 3);
  EXPECT_EQ(p.irev, 1);  // started afresh
}

}  // namespace
