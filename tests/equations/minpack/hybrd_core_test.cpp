// The hybrid method's core HYBRD_R with its general settings (banded Jacobians, automatic scaling,
// progress reports, the evaluation limit, every argument check with its hook), and its step
// routines FDJAC1_R, DOGLEG, QFORM, R1UPDT and R1MPYQ against MINPACK's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "bits.h"
#include "equations/minpack/hybrd.h"
#include "hybrd_systems.h"
#include "equations/minpack/minpack.h"
#include "recording_hooks.h"

namespace {

// DOGLEG's inputs and the step MINPACK gives. r is the upper triangle packed row by row, as the
// test below shows with {2, 1, 4}.
struct dogleg_reference {
  const char *what;
  int n;
  std::vector<double> r, diag, qtb;
  double delta;
  std::vector<double> x;
};
// An m by n matrix in the factored form QFORM takes, together with the m by m Q that MINPACK
// builds from it.
struct qform_reference {
  const char *what;
  int m, n;
  std::vector<double> factored, q;
};
// R1UPDT's inputs and expected outputs, plus a matrix a and the product a·Q, to check R1MPYQ
// against the rotations the update leaves in v and w.
struct r1updt_reference {
  const char *what;
  int m, n;
  std::vector<double> s, u, v, s_after, v_after, w;
  bool sing;
  std::vector<double> a, aq;
};
// A starting point, the band widths and epsfcn, with the Jacobian MINPACK's FDJAC1 gives there.
struct fdjac1_reference {
  const char *what;
  std::vector<double> x;
  int ml, mu;
  double epsfcn;
  std::vector<double> fjac;
};

#include "hybrd_steps_ref.inc"

// Googletest prints a parameter through PrintTo; printing only the label names the failing case.
void PrintTo(const dogleg_reference &k, std::ostream *os) { *os << k.what; }
void PrintTo(const qform_reference &k, std::ostream *os) { *os << k.what; }
void PrintTo(const r1updt_reference &k, std::ostream *os) { *os << k.what; }
void PrintTo(const fdjac1_reference &k, std::ostream *os) { *os << k.what; }

// The tolerance is 16 units in the last place of max(scale, |want|). With scale 1 and want 0.5 it
// is 16·2^-52, about 3.6e-15, so entries near zero get an absolute floor set by scale.
void expect_close(const std::vector<double> &got, const std::vector<double> &want, double scale,
                  const char *what) {
  // Sizes are checked first, so the loop never indexes past the shorter vector.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 16 * std::ldexp(std::fmax(scale, std::fabs(want[i])), -52))
        << what << " [" << i << "]";
}

class DoglegOracle : public ::testing::TestWithParam<dogleg_reference> {};
TEST_P(DoglegOracle, AgreesWithMinpack) {
  const auto &k = GetParam();
  // x starts at -7, so any entry DOGLEG leaves unwritten shows up.
  std::vector<double> x(k.n, -7.0), wa1(k.n), wa2(k.n);
  const int lr = static_cast<int>(k.r.size());
  tv::DOGLEG(&k.n, k.r.data(), &lr, k.diag.data(), k.qtb.data(), &k.delta, x.data(), wa1.data(),
             wa2.data());
  expect_close(x, k.x, 1.0, "x");
}
INSTANTIATE_TEST_SUITE_P(Minpack, DoglegOracle, ::testing::ValuesIn(dogleg_cases));

TEST(Dogleg, GaussNewtonStepWithinTheRegionIsExact) {
  // R = [[2, 1], [0, 4]], qtb = (4, 8): R·x = qtb gives x = (1, 2).
  const int n = 2, lr = 3;
  // delta 10 exceeds the Gauss-Newton step's norm, sqrt(5) ≈ 2.24, so that step is taken. Back
  // substitution gives x2 = 8/4 = 2 and x1 = (4 − 2)/2 = 1, both exact in binary, hence EXPECT_EQ.
  const double r[] = {2, 1, 4}, diag[] = {1, 1}, qtb[] = {4, 8}, delta = 10;
  double x[2], wa1[2], wa2[2];
  tv::DOGLEG(&n, r, &lr, diag, qtb, &delta, x, wa1, wa2);
  EXPECT_EQ(x[0], 1.0);
  EXPECT_EQ(x[1], 2.0);
}

TEST(Dogleg, StepOutsideTheRegionEndsOnItsBoundary) {
  // For every reference case the diag-scaled step stays within delta, with a relative slack of
  // 1e-14 for rounding.
  for (const auto &k : dogleg_cases) {
    std::vector<double> x(k.n), wa1(k.n), wa2(k.n), scaled(k.n);
    const int lr = static_cast<int>(k.r.size());
    tv::DOGLEG(&k.n, k.r.data(), &lr, k.diag.data(), k.qtb.data(), &k.delta, x.data(), wa1.data(),
               wa2.data());
    for (int i = 0; i < k.n; ++i) scaled[i] = k.diag[i] * x[i];
    EXPECT_LE(tv::ENORM(&k.n, scaled.data()), k.delta * (1 + 1e-14)) << k.what;
  }
}

class QformOracle : public ::testing::TestWithParam<qform_reference> {};
TEST_P(QformOracle, AgreesWithMinpackAndIsOrthogonal) {
  const auto &k = GetParam();
  std::vector<double> q = k.factored;
  // QFORM works in place in m by m storage with leading dimension m: the factored columns come
  // first, and the rest is zero-filled.
  q.resize(static_cast<std::size_t>(k.m) * k.m, 0.0);
  std::vector<double> wa(k.m);
  tv::QFORM(&k.m, &k.n, q.data(), &k.m, wa.data());
  expect_close(q, k.q, 1.0, "q");
  // Column i of Q occupies q[i·m] to q[i·m + m − 1], so s is the (i, j) entry of QᵀQ, which must
  // be the identity within 1e-15.
  for (int i = 0; i < k.m; ++i)
    for (int j = 0; j < k.m; ++j) {
      double s = 0;
      for (int l = 0; l < k.m; ++l) s += q[l + i * k.m] * q[l + j * k.m];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-15) << "QᵀQ (" << i << ", " << j << ")";
    }
}
INSTANTIATE_TEST_SUITE_P(Minpack, QformOracle, ::testing::ValuesIn(qform_cases));

class R1updtOracle : public ::testing::TestWithParam<r1updt_reference> {};
TEST_P(R1updtOracle, AgreesWithMinpack) {
  const auto &k = GetParam();
  std::vector<double> s = k.s, v = k.v, w(k.m, -7.0);
  const int ls = static_cast<int>(s.size());
  // 12345 is neither flag value, so a sing left unwritten fails.
  int sing = 12345;
  tv::R1UPDT(&k.m, &k.n, s.data(), &ls, k.u.data(), v.data(), w.data(), &sing);
  // s gets a floor of 4 rather than 1 for entries near zero.
  expect_close(s, k.s_after, 4.0, "s");
  expect_close(v, k.v_after, 1.0, "v");
  // Only the first n entries of w are compared with the reference.
  std::vector<double> wn(w.begin(), w.begin() + k.n), want_wn(k.w.begin(), k.w.begin() + k.n);
  expect_close(wn, want_wn, 1.0, "w");
  EXPECT_EQ(sing, k.sing ? tv::minpack::flag_true : tv::minpack::flag_false);
}

TEST_P(R1updtOracle, R1mpyqAppliesTheEncodedRotations) {
  const auto &k = GetParam();
  std::vector<double> a = k.a;
  // R1MPYQ reads its rotations from the v and w that R1UPDT produced, so each case checks both
  // routines together.
  tv::R1MPYQ(&k.m, &k.n, a.data(), &k.m, k.v_after.data(), k.w.data());
  expect_close(a, k.aq, 1.0, "a·Q");
}
INSTANTIATE_TEST_SUITE_P(Minpack, R1updtOracle, ::testing::ValuesIn(r1updt_cases));

TEST(R1mpyq, OneColumnIsLeftAlone) {
  // With one column there is no pair of columns to rotate, so a must come back bit for bit.
  const int m = 2, n = 1, lda = 2;
  double a[] = {3, 4};
  const double v[] = {0.5}, w[] = {0.5};
  tv::R1MPYQ(&m, &n, a, &lda, v, w);
  EXPECT_EQ(a[0], 3.0);
  EXPECT_EQ(a[1], 4.0);
}

// FDJAC1_R driven to the end, with the tridiagonal function of the reference script.
std::vector<double> run_fdjac1(const fdjac1_reference &k, std::vector<int> *requests,
                               std::vector<std::vector<double>> *points = nullptr) {
  // Drives the reverse-communication loop: each nonzero IRev is answered by evaluating at xx into
  // yy, and the codes, and optionally the points, are recorded.
  const int n = static_cast<int>(k.x.size());
  // fjac starts at -9, so entries that are never written stand out.
  std::vector<double> x = k.x, fvec(n), fjac(n * n, -9.0), wa1(n), wa2(n), xx(n), yy(n);
  // fvec must hold F(x) before the first call, because the differences are taken against it.
  hybrd_systems::broyden_tridiagonal(n, x.data(), fvec.data());
  int irev = 0;
  for (;;) {
    tv::FDJAC1_R(&n, x.data(), fvec.data(), fjac.data(), &n, &k.ml, &k.mu, &k.epsfcn, wa1.data(),
                 wa2.data(), xx.data(), yy.data(), &irev);
    if (irev == 0) break;
    requests->push_back(irev);
    if (points) points->push_back(xx);
    EXPECT_EQ(xx, x) << "xx is a copy of the perturbed x";
    hybrd_systems::broyden_tridiagonal(n, xx.data(), yy.data());
  }
  EXPECT_EQ(x, k.x) << "x is restored";
  return fjac;
}

class Fdjac1Oracle : public ::testing::TestWithParam<fdjac1_reference> {};
TEST_P(Fdjac1Oracle, AgreesWithMinpack) {
  const auto &k = GetParam();
  std::vector<int> requests;
  const std::vector<double> fjac = run_fdjac1(k, &requests);
  // The same difference quotients, bit for bit: the same step and the same subtraction.
  EXPECT_EQ(fjac, k.fjac);
  const int n = static_cast<int>(k.x.size());
  // The Jacobian is dense when the band ml + mu + 1 covers n, giving n requests of code 1.
  // Otherwise there is one request of code 2 per group, ml + mu + 1 of them. With n = 5 and ml =
  // mu = 1 that makes 3 requests of 2.
  const bool dense = k.ml + k.mu + 1 >= n;
  EXPECT_EQ(requests, std::vector<int>(dense ? n : k.ml + k.mu + 1, dense ? 1 : 2));
}

// FDJAC1, which the callback form runs, calls the function where FDJAC1_R hands a request out:
// the same points in the same order, and the same Jacobian bit for bit, dense or banded. A stop
// on the k-th call leaves x as FDJAC1_R's caller finds it at its k-th request.
std::vector<std::vector<double>> fdjac1_asked;
// The call of tridiagonal_logged on which it sets IFlag to -1; 0 means never.
int fdjac1_stop_at = 0;
void TV_CDECL tridiagonal_logged(int n, const double *x, double *fvec, int *iflag) {
  // FDJAC1 must make every call with IFlag 2.
  EXPECT_EQ(*iflag, 2);
  fdjac1_asked.emplace_back(x, x + n);
  hybrd_systems::broyden_tridiagonal(n, x, fvec);
  if (static_cast<int>(fdjac1_asked.size()) == fdjac1_stop_at) *iflag = -1;
}

TEST_P(Fdjac1Oracle, ServedInPlaceAsksForTheSamePointsAndGivesTheSameJacobian) {
  const auto &k = GetParam();
  std::vector<int> requests;
  std::vector<std::vector<double>> points;
  const std::vector<double> by_requests = run_fdjac1(k, &requests, &points);
  const int n = static_cast<int>(k.x.size());
  // stop = 0 runs to the end; each other value stops at one of the points the reverse form asked
  // for.
  for (int stop = 0; stop <= static_cast<int>(points.size()); ++stop) {
    std::vector<double> x = k.x, fvec(n), fjac(n * n, -9.0), wa2(n), xx(n), yy(n);
    hybrd_systems::broyden_tridiagonal(n, x.data(), fvec.data());
    fdjac1_asked.clear();
    fdjac1_stop_at = stop;
    // The return value is true only when no stop was requested.
    const bool complete = tv::FDJAC1(tridiagonal_logged, &n, x.data(), fvec.data(), fjac.data(),
                                     &n, &k.ml, &k.mu, &k.epsfcn, wa2.data(), xx.data(),
                                     yy.data());
    fdjac1_stop_at = 0;
    EXPECT_EQ(complete, stop == 0) << k.what << ", stop at " << stop;
    if (stop == 0) {
      EXPECT_EQ(fdjac1_asked, points) << k.what;
      EXPECT_TRUE(tvtest::same_bits(fjac, by_requests)) << k.what;
      EXPECT_EQ(x, k.x) << k.what << ": x is restored";
    } else {
      // A stop ends FDJAC1 at once: no call is made after the stopping one.
      ASSERT_EQ(static_cast<int>(fdjac1_asked.size()), stop) << k.what;
      EXPECT_EQ(fdjac1_asked.back(), points[stop - 1]) << k.what << ", stop at " << stop;
      EXPECT_EQ(x, points[stop - 1]) << k.what << ": the perturbation stays, stop at " << stop;
    }
  }
}
INSTANTIATE_TEST_SUITE_P(Minpack, Fdjac1Oracle, ::testing::ValuesIn(fdjac1_cases));

TEST(Fdjac1, BandedGroupsShareNoRow) {
  // n = 5, ml = mu = 1: groups {1, 4}, {2, 5}, {3}; fjac is 0 outside |i - j| <= 1.
  const fdjac1_reference k{"banded", {-1.0, 0.5, 0.0, 2.0, -0.25}, 1, 1, 0.0, {}};
  const int n = 5;
  std::vector<double> x = k.x, fvec(n), fjac(n * n, -9.0), wa1(n), wa2(n), xx(n), yy(n);
  hybrd_systems::broyden_tridiagonal(n, x.data(), fvec.data());
  std::vector<std::vector<int>> perturbed;
  int irev = 0;
  for (;;) {
    tv::FDJAC1_R(&n, x.data(), fvec.data(), fjac.data(), &n, &k.ml, &k.mu, &k.epsfcn, wa1.data(),
                 wa2.data(), xx.data(), yy.data(), &irev);
    if (irev == 0) break;
    std::vector<int> group;
    // Columns whose xx differs from the start are the ones perturbed together, counted from 1 as
    // in the comment above.
    for (int j = 0; j < n; ++j)
      if (xx[j] != k.x[j]) group.push_back(j + 1);
    perturbed.push_back(group);
    hybrd_systems::broyden_tridiagonal(n, xx.data(), yy.data());
  }
  EXPECT_EQ(perturbed, (std::vector<std::vector<int>>{{1, 4}, {2, 5}, {3}}));
  // fjac is column-major with leading dimension n, so fjac[i + j·n] is row i, column j.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      if (std::abs(i - j) > 1) {
        EXPECT_EQ(fjac[i + j * n], 0.0) << i << ", " << j;
      }
}

TEST(Fdjac1, StepAtAZeroComponentIsTheRelativeStep) {
  // n = 1 with ml = mu = 0 counts as dense, so the first request is 1.
  const int n = 1, ml = 0, mu = 0;
  const double epsfcn = 0;
  // At x = 0 a step proportional to |x| would be zero, so the step itself becomes the point handed
  // out. With epsfcn 0 it is the square root of the constant the test compares against, about
  // 1.49e-8.
  double x = 0, fvec = 0, fjac = 0, wa1 = 0, wa2 = 0, xx = 0, yy = 0;
  int irev = 0;
  tv::FDJAC1_R(&n, &x, &fvec, &fjac, &n, &ml, &mu, &epsfcn, &wa1, &wa2, &xx, &yy, &irev);
  EXPECT_EQ(irev, 1);
  EXPECT_EQ(xx, std::sqrt(2.22044604926e-16));
  EXPECT_NEAR(xx, 1.49e-8, 1e-10);
}

// ---- The core with its general settings ----

struct core_problem {
  // The defaults use diag of all 1 with mode 2, so diag is used as given, and ml = mu = n − 1 for
  // a dense Jacobian. maxfev is 200(n + 1), which is 600 for n = 2, and r is packed with n(n +
  // 1)/2 entries, which is 3 for n = 2.
  int n;
  std::vector<double> x, fvec, diag, fjac, r, qtf, wa1, wa2, wa3, wa4, xx, yy;
  double xtol = 1e-10, epsfcn = 0, factor = 100;
  // nfev of -1 and info of -99 show whether a call wrote them; irev 0 starts a new problem.
  int maxfev, ml, mu, mode = 2, nprint = 0, nfev = -1, ldfjac, lr, info = -99, irev = 0;
  hybrd_systems::system_fn f;
  explicit core_problem(hybrd_systems::system_fn fn, std::vector<double> start)
      : n(static_cast<int>(start.size())), x(start), fvec(n), diag(n, 1.0), fjac(n * n), r(n * (n + 1) / 2),
        qtf(n), wa1(n), wa2(n), wa3(n), wa4(n), xx(n), yy(n), maxfev(200 * (n + 1)), ml(n - 1),
        mu(n - 1), ldfjac(n), lr(n * (n + 1) / 2), f(fn) {}
  void call() {
    tv::HYBRD_R(&n, x.data(), fvec.data(), &xtol, &maxfev, &ml, &mu, &epsfcn, diag.data(), &mode,
                &factor, &nprint, &nfev, fjac.data(), &ldfjac, r.data(), &lr, qtf.data(), wa1.data(),
                wa2.data(), wa3.data(), wa4.data(), &info, xx.data(), yy.data(), &irev);
  }
  // Runs to the end, answering every request; returns the requests.
  std::vector<int> run() {
    // Codes up to 4 ask for F at xx. Larger codes, the reports 50 and 51 in these tests, need no
    // answer, and the next call continues. The cap of 100000 ends a run that never finishes.
    std::vector<int> requests;
    do {
      call();
      if (irev != 0) {
        requests.push_back(irev);
        if (irev <= 4) f(n, xx.data(), yy.data());
      }
    } while (irev != 0 && requests.size() < 100000);
    return requests;
  }
};

// Each spoiled argument gives minus its position in HYBRD_R's list (n is 1st, xtol 4th, lr 17th),
// and the hook gets that position and the 7-letter name. Unlike the VBA forms, the last failing
// check wins here, and the diagonal test, made only with mode 2, comes after all the others.
TEST(HybrdCore, ArgumentChecksAndTheirHook) {
  struct row {
    const char *what;
    void (*spoil)(core_problem &);
    int info;
  };
  const row rows[] = {
      {"n = 0", [](core_problem &p) { p.n = 0; }, -1},
      {"xtol < 0", [](core_problem &p) { p.xtol = -1; }, -4},
      {"maxfev = 0", [](core_problem &p) { p.maxfev = 0; }, -5},
      {"ml < 0", [](core_problem &p) { p.ml = -1; }, -6},
      {"mu < 0", [](core_problem &p) { p.mu = -1; }, -7},
      {"factor = 0", [](core_problem &p) { p.factor = 0; }, -11},
      {"ldfjac < n", [](core_problem &p) { p.ldfjac = 1; }, -15},
      {"lr < n(n+1)/2", [](core_problem &p) { p.lr = 2; }, -17},
      {"diag(2) = 0 with mode 2", [](core_problem &p) { p.diag[1] = 0; }, -9},
      {"the last failing test wins", [](core_problem &p) { p.xtol = -1; p.lr = 0; }, -17},
      {"the diagonal is tested last", [](core_problem &p) { p.lr = 0; p.diag[0] = -1; }, -9},
      {"no diagonal test unless mode 2", [](core_problem &p) { p.mode = 1; p.diag[0] = -1; p.mu = -3; }, -7},
  };
  for (const row &k : rows) {
    core_problem p(hybrd_systems::rosenbrock, {-1.2, 1.0});
    k.spoil(p);
    // IRev 2 was never handed out to this problem, so the call starts afresh and the checks run.
    p.irev = 2;
    tvtest::hook_calls.clear();
    p.call();
    EXPECT_EQ(p.info, k.info) << k.what;
    EXPECT_EQ(p.irev, 0) << k.what;
    // nfev goes from -1 to 0 before the checks fail.
    EXPECT_EQ(p.nfev, 0) << k.what;
    ASSERT_EQ(tvtest::hook_calls.size(), 1u) << k.what;
    EXPECT_EQ(tvtest::hook_calls[0].name, "HYBRD_R") << k.what;
    EXPECT_EQ(tvtest::hook_calls[0].k, -k.info) << k.what;
    EXPECT_EQ(tvtest::hook_calls[0].name_length, 7) << k.what;
  }
}

// HYBRD1_R with n = 0 makes exactly one report, under its own 8-letter name and with its own
// argument position 1.
TEST(HybrdCore, DriverChecksReportThemselves) {
  const int n = 0;
  const double tol = 1e-10;
  const int lwa = 0;
  double x = 0, fvec = 0, wa = 0, xx = 0, yy = 0;
  int info = 0, irev = 0;
  tvtest::hook_calls.clear();
  tv::HYBRD1_R(&n, &x, &fvec, &tol, &wa, &lwa, &info, &xx, &yy, &irev);
  ASSERT_EQ(tvtest::hook_calls.size(), 1u);
  EXPECT_EQ(tvtest::hook_calls[0].name, "HYBRD1_R");
  EXPECT_EQ(tvtest::hook_calls[0].k, 1);
  EXPECT_EQ(tvtest::hook_calls[0].name_length, 8);
  EXPECT_EQ(info, -1);
}

// nprint 1 gives report 50 ahead of each trial request 2, and 51 at the end.
TEST(HybrdCore, ReportsEveryNprintIterations) {
  core_problem p(hybrd_systems::rosenbrock, {-1.2, 1.0});
  p.nprint = 1;
  const std::vector<int> requests = p.run();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests.back(), 51);
  for (std::size_t i = 0; i < requests.size(); ++i)
    if (requests[i] == 2) {
      ASSERT_GT(i, 0u);
      EXPECT_EQ(requests[i - 1], 50) << "request " << i;
    }
  // The same problem without reports makes the same evaluations.
  core_problem q(hybrd_systems::rosenbrock, {-1.2, 1.0});
  std::vector<int> plain = q.run();
  std::vector<int> evaluations;
  // Keeping only the evaluation codes must give exactly the request list of the run without
  // reports.
  for (int k : requests)
    if (k <= 4) evaluations.push_back(k);
  EXPECT_EQ(evaluations, plain);
  EXPECT_EQ(p.x, q.x);
  EXPECT_EQ(p.info, 0);
  // 51 once more after the end: 0 at once, nothing changed.
  const std::vector<double> x = p.x;
  p.irev = 51;
  // info 77 shows whether this call writes info.
  p.info = 77;
  p.call();
  EXPECT_EQ(p.irev, 0);
  EXPECT_EQ(p.info, 77);
  EXPECT_EQ(p.x, x);
}

TEST(HybrdCore, AFinalReportAnsweredOrStaleEndsAtOnceAndChangesNothing) {
  // When answered is true, the loop stops with the final report still outstanding, and the call
  // below answers it. Otherwise run has already answered the report and this 51 is stale.
  for (bool answered : {true, false}) {
    core_problem p(hybrd_systems::rosenbrock, {-1.2, 1.0});
    p.nprint = 5;
    if (answered) {
      do {
        p.call();
        if (p.irev >= 1 && p.irev <= 4) p.f(p.n, p.xx.data(), p.yy.data());
      } while (p.irev != 51);
    } else {
      p.run();  // its final report answered too: nothing is outstanding
    }
    // A copy of the whole problem to compare against.
    const core_problem before = p;
    p.irev = 51;
    p.call();
    EXPECT_EQ(p.irev, 0) << answered;
    EXPECT_EQ(p.x, before.x) << answered;
    EXPECT_EQ(p.fvec, before.fvec) << answered;
    EXPECT_EQ(p.info, before.info) << answered;
    EXPECT_EQ(p.nfev, before.nfev) << answered;
    EXPECT_EQ(p.xx, before.xx) << answered;
  }
}

// Another caller's stale final report, arriving while a problem waits for a difference column,
// leaves that problem alone: it goes on to the very end an undisturbed run reaches.
TEST(HybrdCore, AStaleFinalReportLeavesTheProblemInProgressContinuing) {
  core_problem plain(hybrd_systems::rosenbrock, {-1.2, 1.0});
  const std::vector<int> plain_requests = plain.run();

  core_problem p(hybrd_systems::rosenbrock, {-1.2, 1.0});
  // The first call asks for F at the start (1); once that is answered, the next call asks for a
  // difference column (3).
  p.call();
  p.f(p.n, p.xx.data(), p.yy.data());
  p.call();
  ASSERT_EQ(p.irev, 3);
  core_problem stale(hybrd_systems::rosenbrock, {0.5, 0.5});
  // stale was never started, so handing it 51 must touch neither it nor p.
  stale.irev = 51;
  stale.call();
  EXPECT_EQ(stale.irev, 0);
  EXPECT_EQ(stale.nfev, -1);  // nothing started
  std::vector<int> requests{1, 3};
  // Answer p's outstanding column before run, since run begins with a call.
  p.f(p.n, p.xx.data(), p.yy.data());
  const std::vector<int> rest = p.run();
  requests.insert(requests.end(), rest.begin(), rest.end());
  EXPECT_EQ(requests, plain_requests);
  EXPECT_EQ(p.x, plain.x);
  EXPECT_EQ(p.fvec, plain.fvec);
  EXPECT_EQ(p.info, plain.info);
  EXPECT_EQ(p.nfev, plain.nfev);
}

// A report state or a request that is not the one handed out last never continues: the published
// routine would resume at its step with whatever its statics and the workspace held.
TEST(HybrdCore, StateWordsNotHandedOutStartAfresh) {
  // 3 was the outstanding request, so each of these other words must start the problem over
  // instead of resuming it.
  for (int irev : {50, 1, 2, 4}) {
    core_problem p(hybrd_systems::rosenbrock, {-1.2, 1.0});
    p.call();
    p.f(p.n, p.xx.data(), p.yy.data());
    p.call();
    ASSERT_EQ(p.irev, 3);
    p.irev = irev;  // 3 was handed out
    // Filled with NaN so that resuming with the old Jacobian would carry NaN into the results.
    p.fjac.assign(p.fjac.size(), NAN);
    p.call();
    EXPECT_EQ(p.irev, 1) << irev;
    EXPECT_EQ(p.nfev, 0) << irev;
    // The restart's first request is F at x itself.
    EXPECT_EQ(p.xx, p.x) << irev;
  }
}

TEST(HybrdCore, BandedJacobianCostsOneRequestPerGroup) {
  // Broyden tridiagonal, n = 10, ml = mu = 1: three requests 4 per Jacobian, none 3; the answer
  // is the dense run's within the difference of the two Jacobians.
  std::vector<double> start(10, -1.0);
  core_problem banded(hybrd_systems::broyden_tridiagonal, start);
  banded.ml = banded.mu = 1;
  const std::vector<int> requests = banded.run();
  EXPECT_EQ(banded.info, 0);
  int fours = 0;
  for (int k : requests) {
    EXPECT_NE(k, 3);
    if (k == 4) ++fours;
  }
  // A tridiagonal band splits into three groups per Jacobian, so the count of 4s is a multiple of
  // 3.
  EXPECT_EQ(fours % 3, 0);
  EXPECT_GE(fours, 3);
  // With no reports, each request is one evaluation, so nfev equals their count.
  EXPECT_EQ(banded.nfev, static_cast<int>(requests.size()));
  core_problem dense(hybrd_systems::broyden_tridiagonal, start);
  dense.run();
  // The banded and dense runs differ only in their Jacobians, so their solutions agree to 1e-9
  // rather than bit for bit.
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(banded.x[i], dense.x[i], 1e-9);
}

TEST(HybrdCore, EvaluationLimitIsTestedAfterATrialOnly) {
  // maxfev = n + 2 = 4 ends right after the first trial point with info 1; a smaller limit too,
  // since the Jacobian is never cut short.
  for (int maxfev : {1, 4}) {
    core_problem p(hybrd_systems::rosenbrock, {-1.2, 1.0});
    p.maxfev = maxfev;
    const std::vector<int> requests = p.run();
    // Start, two difference columns and one trial make four evaluations, even with maxfev 1.
    EXPECT_EQ(requests, (std::vector<int>{1, 3, 3, 2})) << maxfev;
    EXPECT_EQ(p.info, 1) << maxfev;
    EXPECT_EQ(p.nfev, 4) << maxfev;
  }
}

// F does not depend on x[1], so the Jacobian's second column is zero, and any point with x[0] = 2
// is a zero.
void zero_second_column(int, const double *x, double *f) {
  f[0] = x[0] - 2.0;
  f[1] = 3.0 * (x[0] - 2.0);
}

TEST(HybrdCore, AutomaticScalingTakesOneForAZeroColumn) {
  core_problem p(zero_second_column, {5.0, 7.0});
  // Mode 1 has the solver set diag from the Jacobian's column norms.
  p.mode = 1;
  p.diag = {-1.0, -1.0};  // not read with mode 1
  p.run();
  // Column 1 of the Jacobian is (1, 3): norm sqrt(10); column 2 is zero: 1.
  EXPECT_NEAR(p.diag[0], std::sqrt(10.0), 1e-6);
  EXPECT_EQ(p.diag[1], 1.0);
  // Only x[0] is determined, so x[1] is not checked.
  EXPECT_NEAR(p.x[0], 2.0, 1e-12);
}

TEST(HybrdCore, StartingAtAZero) {
  // f_i = x_i² − (2(i + 1))², so the start (2, 4, 6) is an exact zero.
  core_problem p([](int n, const double *x, double *f) {
    for (int i = 0; i < n; ++i) f[i] = x[i] * x[i] - 4.0 * (i + 1) * (i + 1);
  }, {2.0, 4.0, 6.0});
  const std::vector<int> requests = p.run();
  // The requests are the start, three columns and a single trial: the step from a zero residual
  // leaves x where it is, bit for bit.
  EXPECT_EQ(requests, (std::vector<int>{1, 3, 3, 3, 2}));
  EXPECT_EQ(p.info, 0);
  EXPECT_EQ(p.nfev, 5);
  EXPECT_EQ(p.x, (std::vector<double>{2.0, 4.0, 6.0}));
}

// A trial value that is NaN counts as no reduction: x and fvec keep their values, the bound halves.
TEST(HybrdCore, NanAtTheTrialPointIsAFailedStep) {
  core_problem p(hybrd_systems::rosenbrock, {-1.2, 1.0});
  std::vector<int> requests;
  p.call();                                   // 1
  p.f(p.n, p.xx.data(), p.yy.data());
  // Answer difference columns until the trial point (2) is requested.
  do {
    p.call();
    if (p.irev == 3) p.f(p.n, p.xx.data(), p.yy.data());
  } while (p.irev == 3);
  ASSERT_EQ(p.irev, 2);
  const std::vector<double> x = p.x, fvec = p.fvec;
  // Answer the trial with NaN.
  p.yy = {NAN, NAN};
  p.call();
  EXPECT_EQ(p.irev, 2);  // a shorter step next, no new Jacobian after one failure
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.fvec, fvec);
}

}  // namespace
