// The callback forms of the hybrid method and of the Levenberg-Marquardt method serve the user's
// function in place, inside the routines; their reverse-communication forms hand every point out.
// Over a table of problems the two forms ask for the same points in the same order, with the same
// kinds of request (iflag 1 or 2), and end with the same results, bit for bit. A callback that
// sets iflag negative on its k-th call stops the solver there, with x and fvec as the reverse form
// leaves them when it hands out its k-th request (LMDIF1 puts a perturbed component of x back);
// one that leaves by longjmp leaves nothing behind.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "bits.h"
#include "capture.h"
#include "hybrd_systems.h"
#include "jump_on_call.h"
#include "lmdif_problems.h"
#include "tarvex.h"

namespace {

using tvtest::escape;
using tvtest::jump_at;
using tvtest::same_bits;

// Every request: its kind (iflag, 1 or 2) and its point.
struct request {
  int kind;
  std::vector<double> x;
  bool operator==(const request &o) const { return kind == o.kind && same_bits(x, o.x); }
};

std::vector<request> asked;
int stop_at = 0;  // the call that sets iflag negative; 0 never

// What the solvers end with.
struct outcome {
  std::vector<request> requests;
  std::vector<double> x, fvec;
  int info = 0;
  double kind = 0;  // LMDIF1's wa[0]
  bool operator==(const outcome &o) const {
    return requests == o.requests && same_bits(x, o.x) && same_bits(fvec, o.fvec) &&
           info == o.info && same_bits(kind, o.kind);
  }
};

// ---- HYBRD1 --------------------------------------------------------------------------------------

struct system_case {
  const char *what;
  hybrd_systems::system_fn f;
  std::vector<double> start;
  double tol;
};

const system_case systems[] = {
    {"Rosenbrock", hybrd_systems::rosenbrock, {-1.2, 1}, 1e-10},
    {"Powell singular", hybrd_systems::powell_singular, {3, -1, 0, 1}, 1e-10},
    {"Powell badly scaled", hybrd_systems::powell_badly_scaled, {0, 1}, 1e-10},
    {"Wood", hybrd_systems::wood, {-3, -1, -3, -1}, 1e-10},
    {"helical valley", hybrd_systems::helical_valley, {-1, 0, 0}, 1e-10},
    {"Brown almost linear", hybrd_systems::brown_almost_linear, {0.5, 0.5, 0.5, 0.5, 0.5}, 1e-10},
    {"trigonometric, tol too small (2)", hybrd_systems::trigonometric,
     {0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 0},
    {"x^2 + 1, no progress (4)", hybrd_systems::square_plus_one, {2}, 1e-10},
};

hybrd_systems::system_fn system_target;

void TV_CDECL system_logged(int n, const double *x, double *fvec, int *iflag) {
  asked.push_back({*iflag, std::vector<double>(x, x + n)});
  tvtest::jump_if_due(static_cast<int>(asked.size()));
  system_target(n, x, fvec);
  if (static_cast<int>(asked.size()) == stop_at) *iflag = -1;
}

outcome hybrd1_callback(const system_case &c) {
  const int n = static_cast<int>(c.start.size());
  outcome o;
  o.x = c.start;
  o.fvec.assign(n, 0.0);
  std::vector<double> wa(n * (3 * n + 17) / 2);
  system_target = c.f;
  asked.clear();
  tvtest::capture_stderr([&] {
    _hybrd1(system_logged, n, o.x.data(), o.fvec.data(), c.tol, wa.data(),
            static_cast<int>(wa.size()), &o.info);
  });
  o.requests = asked;
  return o;
}

// The reverse form, up to its `requests`-th request (all of them when 0).
outcome hybrd1_reverse(const system_case &c, int requests = 0) {
  const int n = static_cast<int>(c.start.size());
  outcome o;
  o.x = c.start;
  o.fvec.assign(n, 0.0);
  std::vector<double> wa(n * (3 * n + 13) / 2), xx(n), yy(n);
  int irev = 0;
  tvtest::capture_stderr([&] {
    do {
      _hybrd1_r(n, o.x.data(), o.fvec.data(), c.tol, wa.data(), static_cast<int>(wa.size()),
                &o.info, xx.data(), yy.data(), &irev);
      if (irev == 0) break;
      o.requests.push_back({irev <= 2 ? 1 : 2, xx});
      if (static_cast<int>(o.requests.size()) == requests) break;
      c.f(n, xx.data(), yy.data());
    } while (true);
  });
  return o;
}

TEST(Hybrd1CallbackForm, AsksForTheReverseFormsPointsAndEndsAlikeBitForBit) {
  for (const system_case &c : systems) {
    const outcome by_callback = hybrd1_callback(c);
    const outcome by_reverse = hybrd1_reverse(c);
    EXPECT_TRUE(by_callback == by_reverse) << c.what;
    EXPECT_GT(by_callback.requests.size(), 2u) << c.what;
  }
}

// A stop on call k leaves x and fvec as they stand when the reverse form hands out request k: a
// finite-difference column's perturbed component stays perturbed.
TEST(Hybrd1CallbackForm, AStopEndsAtOnceWithInfoFive) {
  for (const system_case &c : {systems[0], systems[3]}) {
    const int calls = static_cast<int>(hybrd1_callback(c).requests.size());
    for (int k = 1; k <= calls; k += 3) {
      stop_at = k;
      const outcome stopped = hybrd1_callback(c);
      stop_at = 0;
      const outcome reverse = hybrd1_reverse(c, k);
      EXPECT_EQ(stopped.info, 5) << c.what << ", stop at " << k;
      EXPECT_TRUE(stopped.requests == reverse.requests) << c.what << ", stop at " << k;
      EXPECT_TRUE(same_bits(stopped.x, reverse.x)) << c.what << ", stop at " << k;
      EXPECT_TRUE(same_bits(stopped.fvec, reverse.fvec)) << c.what << ", stop at " << k;
    }
  }
}

// The callback form with its arrays in static storage, leaving by longjmp on its k-th call: no
// frame of this test between setjmp and the jump has anything to destroy.
void hybrd1_interrupted(const system_case &c, int k) {
  static double x[10], fvec[10], wa[10 * (3 * 10 + 17) / 2];
  static int info;
  const int n = static_cast<int>(c.start.size());
  for (int i = 0; i < n; ++i) x[i] = c.start[i];
  system_target = c.f;
  asked.clear();
  jump_at = k;
  if (setjmp(escape) == 0) _hybrd1(system_logged, n, x, fvec, c.tol, wa, n * (3 * n + 17) / 2, &info);
  jump_at = 0;
}

TEST(Hybrd1CallbackForm, RestartsCleanAfterAJumpAtAnyCall) {
  const system_case &c = systems[3];
  const outcome clean = hybrd1_callback(c);
  for (int k = 1; k <= static_cast<int>(clean.requests.size()); k += 2) {
    hybrd1_interrupted(c, k);
    EXPECT_EQ(static_cast<int>(asked.size()), k);
    EXPECT_TRUE(hybrd1_callback(c) == clean) << "jump at call " << k;
  }
}

// The callback form hands no request out: a `_r` problem waiting on its start or on a difference
// column, the requests the callback form was serving when it was left by longjmp, starts afresh
// rather than going on with the interrupted problem's state.
TEST(Hybrd1CallbackForm, AJumpOutLeavesNoRequestAReverseProblemCouldAnswer) {
  const system_case &c = systems[3];
  const int n = static_cast<int>(c.start.size());
  for (const int waiting : {1, 3}) {
    std::vector<double> x = c.start, fvec(n), wa(n * (3 * n + 13) / 2), xx(n), yy(n);
    int info = 0, irev = 0;
    auto step = [&] {
      _hybrd1_r(n, x.data(), fvec.data(), c.tol, wa.data(), static_cast<int>(wa.size()), &info,
                xx.data(), yy.data(), &irev);
    };
    step();
    while (irev != waiting) {
      c.f(n, xx.data(), yy.data());
      step();
    }
    for (const int k : {1, 3}) {  // the callback form left on its start or a difference column
      hybrd1_interrupted(c, k);
      ASSERT_EQ(asked.back().kind, k == 1 ? 1 : 2);
    }
    c.f(n, xx.data(), yy.data());
    step();
    EXPECT_EQ(irev, 1) << "a new start, waiting on " << waiting;
    EXPECT_TRUE(same_bits(xx, x)) << "waiting on " << waiting;
  }
}

// ---- LMDIF1 --------------------------------------------------------------------------------------

struct fit_case {
  const char *what;
  lmtest::problem p;
  int m;
  std::vector<double> start;
  double tol;
};

const fit_case fits[] = {
    {"Rosenbrock", lmtest::problem::rosenbrock, 2, {-1.2, 1}, 1e-10},
    {"helical valley", lmtest::problem::helical_valley, 3, {-1, 0, 0}, 1e-10},
    {"Bard", lmtest::problem::bard, 15, {1, 1, 1}, 1e-10},
    {"Kowalik and Osborne", lmtest::problem::kowalik_osborne, 11, {0.25, 0.39, 0.415, 0.39}, 1e-10},
    {"Meyer, too many evaluations (1)", lmtest::problem::meyer, 16, {0.02, 4000, 250}, 1e-10},
    {"Osborne 1", lmtest::problem::osborne1, 33, {0.5, 1.5, -1, 0.01, 0.02}, 1e-10},
    {"zero residuals at the start", lmtest::problem::zero_at_start, 3, {1, 2}, 1e-10},
};

lmtest::problem fit_target;

void TV_CDECL fit_logged(int m, int n, const double *x, double *fvec, int *iflag) {
  asked.push_back({*iflag, std::vector<double>(x, x + n)});
  tvtest::jump_if_due(static_cast<int>(asked.size()));
  lmtest::evaluate(fit_target, m, n, x, fvec);
  if (static_cast<int>(asked.size()) == stop_at) *iflag = -1;
}

outcome lmdif1_callback(const fit_case &c) {
  const int n = static_cast<int>(c.start.size()), m = c.m;
  outcome o;
  o.x = c.start;
  o.fvec.assign(m, 0.0);
  std::vector<double> wa((m + 6) * n + 2 * m);
  std::vector<int> iwa(n);
  fit_target = c.p;
  asked.clear();
  tvtest::capture_stderr([&] {
    _lmdif1(fit_logged, m, n, o.x.data(), o.fvec.data(), c.tol, wa.data(),
            static_cast<int>(wa.size()), iwa.data(), &o.info);
  });
  o.kind = wa[0];
  o.requests = asked;
  return o;
}

outcome lmdif1_reverse(const fit_case &c, int requests = 0) {
  const int n = static_cast<int>(c.start.size()), m = c.m;
  outcome o;
  o.x = c.start;
  o.fvec.assign(m, 0.0);
  std::vector<double> wa(m + n * (m + 5)), xx(n), yy(m);
  std::vector<int> iwa(n);
  int irev = 0;
  tvtest::capture_stderr([&] {
    do {
      _lmdif1_r(m, n, o.x.data(), o.fvec.data(), c.tol, wa.data(), static_cast<int>(wa.size()),
                iwa.data(), &o.info, xx.data(), yy.data(), &irev);
      if (irev == 0) break;
      o.requests.push_back({irev <= 2 ? 1 : 2, xx});
      if (static_cast<int>(o.requests.size()) == requests) break;
      lmtest::evaluate(c.p, m, n, xx.data(), yy.data());
    } while (true);
  });
  o.kind = wa[0];
  return o;
}

TEST(Lmdif1CallbackForm, AsksForTheReverseFormsPointsAndEndsAlikeBitForBit) {
  for (const fit_case &c : fits) {
    const outcome by_callback = lmdif1_callback(c);
    const outcome by_reverse = lmdif1_reverse(c);
    EXPECT_TRUE(by_callback == by_reverse) << c.what;
    EXPECT_GT(by_callback.requests.size(), 2u) << c.what;
  }
}

TEST(Lmdif1CallbackForm, AStopEndsAtOnceWithInfoFive) {
  for (const fit_case &c : {fits[0], fits[2]}) {
    const int calls = static_cast<int>(lmdif1_callback(c).requests.size());
    for (int k = 1; k <= calls; k += 3) {
      stop_at = k;
      const outcome stopped = lmdif1_callback(c);
      stop_at = 0;
      const outcome reverse = lmdif1_reverse(c, k);
      EXPECT_EQ(stopped.info, 5) << c.what << ", stop at " << k;
      EXPECT_EQ(stopped.kind, 0.0) << c.what << ", stop at " << k;
      EXPECT_TRUE(stopped.requests == reverse.requests) << c.what << ", stop at " << k;
      // During a difference column the reverse form has one component of x perturbed; the
      // callback form puts it back (the last accepted iterate), as its own tests show.
      if (stopped.requests.back().kind == 1) {
        EXPECT_TRUE(same_bits(stopped.x, reverse.x)) << c.what << ", stop at " << k;
      }
      EXPECT_TRUE(same_bits(stopped.fvec, reverse.fvec)) << c.what << ", stop at " << k;
    }
  }
}

// A `_r` problem of a fit, called and answered one request at a time.
struct reverse_fit {
  const fit_case &c;
  int n, m;
  std::vector<double> x, fvec, wa, xx, yy;
  std::vector<int> iwa;
  int info = 0, irev = 0;
  explicit reverse_fit(const fit_case &fit)
      : c(fit), n(static_cast<int>(fit.start.size())), m(fit.m), x(fit.start), fvec(m),
        wa(m + n * (m + 5)), xx(n), yy(m), iwa(n) {}
  void call() {
    _lmdif1_r(m, n, x.data(), fvec.data(), c.tol, wa.data(), static_cast<int>(wa.size()),
              iwa.data(), &info, xx.data(), yy.data(), &irev);
  }
  void answer() { lmtest::evaluate(c.p, m, n, xx.data(), yy.data()); }
};

// A callback form run while a `_r` problem waits on a request takes the family's record over:
// the waiting problem's next call starts it afresh, at its starting point.
TEST(Lmdif1CallbackForm, RunInBetweenEndsTheWaitingReverseProblem) {
  reverse_fit r(fits[2]);
  for (int k = 0; k < 12; ++k) {
    r.call();
    r.answer();
  }
  ASSERT_GT(r.irev, 1);
  const std::vector<double> reached = r.x;
  lmdif1_callback(fits[0]);
  r.call();
  EXPECT_EQ(r.irev, 1);
  EXPECT_TRUE(same_bits(r.xx, reached)) << "a new problem from the x it was handed";
}

void lmdif1_interrupted(const fit_case &c, int k) {
  static double x[10], fvec[40], wa[(40 + 6) * 10 + 2 * 40];
  static int iwa[10], info;
  const int n = static_cast<int>(c.start.size()), m = c.m;
  for (int i = 0; i < n; ++i) x[i] = c.start[i];
  fit_target = c.p;
  asked.clear();
  jump_at = k;
  if (setjmp(escape) == 0)
    _lmdif1(fit_logged, m, n, x, fvec, c.tol, wa, (m + 6) * n + 2 * m, iwa, &info);
  jump_at = 0;
}

TEST(Lmdif1CallbackForm, RestartsCleanAfterAJumpAtAnyCall) {
  const fit_case &c = fits[2];
  const outcome clean = lmdif1_callback(c);
  for (int k = 1; k <= static_cast<int>(clean.requests.size()); k += 2) {
    lmdif1_interrupted(c, k);
    EXPECT_EQ(static_cast<int>(asked.size()), k);
    EXPECT_TRUE(lmdif1_callback(c) == clean) << "jump at call " << k;
  }
}

TEST(Lmdif1CallbackForm, AJumpOutLeavesNoRequestAReverseProblemCouldAnswer) {
  for (const int waiting : {1, 3}) {
    reverse_fit r(fits[2]);
    for (r.call(); r.irev != waiting; r.call()) r.answer();
    for (const int k : {1, 3}) {  // the callback form left on its start or a difference column
      lmdif1_interrupted(r.c, k);
      ASSERT_EQ(asked.back().kind, k == 1 ? 1 : 2);
    }
    r.answer();
    r.call();
    EXPECT_EQ(r.irev, 1) << "a new start, waiting on " << waiting;
    EXPECT_TRUE(same_bits(r.xx, r.x)) << "waiting on " << waiting;
  }
}

}  // namespace
