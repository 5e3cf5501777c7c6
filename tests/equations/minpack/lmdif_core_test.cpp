// The least-squares core against MINPACK's Fortran routines (tables of tools/refgen): LMPAR and
// QRSOLV on factored matrices, LMDIF_R with LMDIF1's and other settings on the test problems of
// More, Garbow and Hillstrom; then what MINPACK cannot show: the request protocol, the argument
// codes with their hook calls, and the residuals that are NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "bits.h"
#include "equations/minpack/lmdif.h"
#include "lmdif_problems.h"
#include "recording_hooks.h"

namespace {

using lmtest::problem;

// Relative agreement with MINPACK: the two are the same algorithm, summed in the same order, so
// only the odd last bit of a library function may differ.
void expect_close(const double *got, const double *want, int count, double tol,
                  const std::string &what) {
  // The tolerance is relative to max(1, |want|), so small values get an absolute bound: with want
  // = 1e-3 and tol = 1e-12, a difference up to 1e-12 passes.
  for (int i = 0; i < count; ++i) {
    const double scale = std::fmax(1.0, std::fabs(want[i]));
    EXPECT_NEAR(got[i], want[i], tol * scale) << what << ", element " << i;
  }
}

TEST(Lmpar, AgreesWithMinpack) {
  for (const lmtest::lmpar_reference &c : lmtest::lmpar_cases) {
    const int n = c.n;
    // r is copied because LMPAR writes into it. x and sdiag start at -7, so unwritten elements
    // show.
    std::vector<double> r(c.r, c.r + n * n), x(n, -7), sdiag(n, -7), wa1(n), wa2(n);
    double par = c.par_in;
    tv::LMPAR(&n, r.data(), &n, c.ipvt, c.diag, c.qtb, &c.delta, &par, x.data(), sdiag.data(),
              wa1.data(), wa2.data());
    // The bound is relative to par itself, so a reference par of 0 must come out exactly 0.
    EXPECT_NEAR(par, c.par, 1e-12 * std::fabs(c.par)) << c.what;
    expect_close(x.data(), c.x, n, 1e-12, std::string(c.what) + ": x");
    // sdiag is compared only when par is nonzero. With par 0, LMPAR need not touch it, as the next
    // test shows.
    if (c.par != 0) expect_close(sdiag.data(), c.sdiag, n, 1e-12, std::string(c.what) + ": sdiag");
    expect_close(r.data(), c.r_out, n * n, 1e-12, std::string(c.what) + ": r");
  }
}

TEST(Lmpar, AcceptsTheGaussNewtonStepWithoutSolvingAgain) {
  const struct {
    const char *what;
    double r[9];
    double qtb[3];
    double delta;
    double x[3];  // expected
  } rows[] = {
      // R = diag(2, 4, 8), P = I, D = I: the Gauss-Newton step is qtb / diag(R), of length
      // sqrt(3) = 1.732.
      {"step bound larger than the step", {2, 0, 0, 0, 4, 0, 0, 0, 8}, {2, 4, 8}, 2.0, {1, 1, 1}},
      // 1.732 <= 1.1 * 1.6: within ten percent counts as short enough.
      {"step within ten percent of the bound",
       {2, 0, 0, 0, 4, 0, 0, 0, 8},
       {2, 4, 8},
       1.6,
       {1, 1, 1}},
      {"qtb zero: the step is 0", {2, 0, 0, 0, 4, 0, 0, 0, 8}, {0, 0, 0}, 0.5, {0, 0, 0}},
  };
  for (const auto &row : rows) {
    // A 1-based identity permutation with unit scaling, so D·x is x itself.
    const int n = 3, ipvt[3] = {1, 2, 3};
    const double diag[3] = {1, 1, 1};
    double r[9], x[3], sdiag[3] = {-7, -7, -7}, wa1[3], wa2[3];
    std::memcpy(r, row.r, sizeof r);
    // par starts at 5 and must come back as 0 when the Gauss-Newton step is accepted.
    double par = 5;
    tv::LMPAR(&n, r, &n, ipvt, diag, row.qtb, &row.delta, &par, x, sdiag, wa1, wa2);
    EXPECT_EQ(par, 0.0) << row.what;
    for (int j = 0; j < 3; ++j) {
      EXPECT_DOUBLE_EQ(x[j], row.x[j]) << row.what;
      // sdiag keeps its -7s, so no solve of the augmented system took place.
      EXPECT_EQ(sdiag[j], -7) << row.what << ": QRSOLV was not called";
    }
    EXPECT_EQ(std::memcmp(r, row.r, sizeof r), 0) << row.what << ": r untouched";
  }
}

TEST(Lmpar, ScaledStepEndsWithinTenPercentOfTheBound) {
  // Where LMPAR's iteration converges, ‖D·x‖ lies within 10 % of delta.
  for (const lmtest::lmpar_reference &c : lmtest::lmpar_cases) {
    // Cases with par 0, and those named for ending after ten iterations, are skipped because the
    // 10 % rule need not hold for them.
    if (c.par == 0 || std::string(c.what).find("ten iterations") != std::string::npos) continue;
    double s = 0;
    // ‖D·x‖ is recomputed from the reference x and diag.
    for (int j = 0; j < c.n; ++j) s += (c.diag[j] * c.x[j]) * (c.diag[j] * c.x[j]);
    const double dxnorm = std::sqrt(s);
    const bool close = std::fabs(dxnorm - c.delta) <= 0.1 * c.delta;
    EXPECT_TRUE(close || dxnorm < c.delta) << c.what << ": ‖D·x‖ = " << dxnorm;
  }
}

TEST(Qrsolv, AgreesWithMinpack) {
  for (const lmtest::qrsolv_reference &c : lmtest::qrsolv_cases) {
    const int n = c.n;
    std::vector<double> r(c.r, c.r + n * n), x(n), sdiag(n), wa(n);
    tv::QRSOLV(&n, r.data(), &n, c.ipvt, c.diag, c.qtb, x.data(), sdiag.data(), wa.data());
    expect_close(x.data(), c.x, n, 1e-12, std::string(c.what) + ": x");
    expect_close(sdiag.data(), c.sdiag, n, 1e-12, std::string(c.what) + ": sdiag");
    expect_close(r.data(), c.r_out, n * n, 1e-12, std::string(c.what) + ": r");
  }
}

TEST(Qrsolv, SolvesTheAugmentedSystemOfADiagonalR) {
  // R = diag(3, 4), D = diag(4, 3), P swaps the columns: the rows (3 0 | b1), (0 4 | b2),
  // (d_l 0 | 0) ... give x(ipvt(j)) = r_jj b_j / (r_jj^2 + diag(ipvt(j))^2).
  const int n = 2, ipvt[2] = {2, 1};
  // R is column-major: r[0] and r[3] are the diagonal, r[2] is above it and r[1] below.
  double r[4] = {3, 0, 0, 4};
  const double diag[2] = {3, 4};  // diag(ipvt(1)) = 4 goes with column 1, diag(ipvt(2)) = 3 with 2
  const double qtb[2] = {5, 10};
  double x[2], sdiag[2], wa[2];
  tv::QRSOLV(&n, r, &n, ipvt, diag, qtb, x, sdiag, wa);
  // 15 / 25 = 0.6.
  EXPECT_DOUBLE_EQ(x[1], 3.0 * 5 / (9 + 16));  // column 1 of R·P^T is variable 2
  // 40 / 25 = 1.6.
  EXPECT_DOUBLE_EQ(x[0], 4.0 * 10 / (16 + 9));
  EXPECT_DOUBLE_EQ(sdiag[0], 5.0);  // sqrt(3^2 + 4^2)
  EXPECT_DOUBLE_EQ(sdiag[1], 5.0);
  // The diagonal of R comes back unchanged.
  EXPECT_EQ(r[0], 3.0);
  EXPECT_EQ(r[3], 4.0);
  EXPECT_EQ(r[2], 0.0) << "the upper triangle is kept";
}

// ---- LMDIF_R ---------------------------------------------------------------------------------

struct core_settings {
  double ftol, xtol, gtol;
  int maxfev;
  double epsfcn;
  int mode;
  std::vector<double> diag;
  double factor;
  int nprint;
  int ldfjac;  // 0: m
};

// What one conversation produced: the codes, nfev, every nonzero IRev in order, and the final
// arrays.
struct core_run {
  int info = -99;
  double kind = -1;
  int nfev = -1;
  std::vector<int> requests;
  std::vector<double> x, fvec, diag;
};

using residuals = void (*)(int m, int n, const double *x, double *f);

// Drives LMDIF_R to its end. Requests 1 to 3 are answered by evaluating at XX into YY; any other
// nonzero IRev (a report) is recorded and the call repeated without an answer.
core_run run_core(problem p, int m, int n, const double *x0, const core_settings &s,
                  int max_requests = 100000) {
  core_run run;
  run.x.assign(x0, x0 + n);
  run.fvec.assign(m, 0);
  // Without a given diagonal, diag starts as zeros for LMDIF_R to fill.
  run.diag = s.diag.empty() ? std::vector<double>(n, 0.0) : s.diag;
  const int ldfjac = s.ldfjac != 0 ? s.ldfjac : m;
  // fjac holds max(ldfjac, m) rows, so an ldfjac shorter than m still leaves room for m rows.
  std::vector<double> fjac(static_cast<size_t>(std::max(ldfjac, m)) * n), qtf(n), wa1(n), wa2(n),
      wa3(n), wa4(m), xx(n), yy(m);
  std::vector<int> ipvt(n);
  int irev = 0;
  do {
    tv::LMDIF_R(&m, &n, run.x.data(), run.fvec.data(), &s.ftol, &s.xtol, &s.gtol, &s.maxfev,
                &s.epsfcn, run.diag.data(), &s.mode, &s.factor, &s.nprint, &run.nfev, fjac.data(),
                &ldfjac, ipvt.data(), qtf.data(), wa1.data(), wa2.data(), wa3.data(), wa4.data(),
                &run.info, xx.data(), yy.data(), &irev);
    if (irev != 0) run.requests.push_back(irev);
    if (irev >= 1 && irev <= 3) lmtest::evaluate(p, m, n, xx.data(), yy.data());
  } while (irev != 0 && static_cast<int>(run.requests.size()) < max_requests);
  // Kind is read from wa1[0] once the conversation ends.
  run.kind = wa1[0];
  return run;
}

int count(const std::vector<int> &v, int k) {
  int c = 0;
  for (int e : v) c += e == k;
  return c;
}

double norm(const std::vector<double> &v) {
  double s = 0;
  for (double e : v) s += e * e;
  return std::sqrt(s);
}

// Published LMDIF info 1-4 is success with that kind; 5-8 become 1-4 with kind 0.
void expect_published(const core_run &run, int published, const std::string &what) {
  if (published <= 4) {
    EXPECT_EQ(run.info, 0) << what;
    EXPECT_EQ(run.kind, published) << what;
  } else {
    EXPECT_EQ(run.info, published - 4) << what;
    EXPECT_EQ(run.kind, 0.0) << what;
  }
}

TEST(LmdifCore, AgreesWithMinpackUnderEverySetting) {
  for (const lmtest::lmdif_reference &c : lmtest::lmdif_cases) {
    // A diagonal is passed only in mode 2; otherwise the empty vector makes run_core start from
    // zeros.
    core_settings s{c.ftol,
                    c.xtol,
                    c.gtol,
                    c.maxfev,
                    c.epsfcn,
                    c.mode,
                    c.mode == 2 ? std::vector<double>(c.diag, c.diag + c.n) : std::vector<double>{},
                    c.factor,
                    c.nprint,
                    0};
    const core_run run = run_core(c.p, c.m, c.n, c.x0, s);
    expect_published(run, c.published_info, c.what);
    EXPECT_EQ(run.nfev, c.nfev) << c.what;
    // Each evaluation counted in nfev matches one request 1, 2 or 3.
    EXPECT_EQ(count(run.requests, 1) + count(run.requests, 2) + count(run.requests, 3), c.nfev)
        << c.what << ": one request per evaluation";
    // Reports are requests 50 and 51. A single 51 appears exactly when nprint > 0.
    EXPECT_EQ(count(run.requests, 50) + count(run.requests, 51), c.reports) << c.what;
    EXPECT_EQ(count(run.requests, 51), c.nprint > 0 ? 1 : 0) << c.what;
    expect_close(run.x.data(), c.x, c.n, 1e-9, c.what);
    EXPECT_NEAR(norm(run.fvec), c.fnorm, 1e-9 * std::fmax(1.0, c.fnorm)) << c.what;
  }
}

TEST(LmdifCore, AgreesWithMinpackUnderLmdif1Settings) {
  for (const lmtest::lmdif1_reference &c : lmtest::lmdif1_cases) {
    // LMDIF1's settings: ftol = xtol = tol, gtol 0, maxfev 200·(n + 1), epsfcn 0, mode 1, factor
    // 100, no reports.
    core_settings s{c.tol, c.tol, 0.0, 200 * (c.n + 1), 0.0, 1, {}, 100.0, 0, 0};
    const core_run run = run_core(c.p, c.m, c.n, c.x0, s);
    expect_published(run, c.published_info, c.what);
    EXPECT_EQ(run.nfev, c.nfev) << c.what;
    expect_close(run.x.data(), c.x, c.n, 1e-9, c.what);
    EXPECT_NEAR(norm(run.fvec), c.fnorm, 1e-9 * std::fmax(1.0, c.fnorm)) << c.what;
  }
}

// Tight tolerances and 600 evaluations, which is LMDIF1's limit for n = 2.
const core_settings plain{1e-10, 1e-10, 0.0, 600, 0.0, 1, {}, 100.0, 0, 0};

TEST(LmdifCore, RequestsComeInThePublishedOrder) {
  core_settings s = plain;
  // nprint 1, so a report follows every Jacobian and the run ends with a 51.
  s.nprint = 1;
  const double x0[2] = {-1.2, 1.0};
  const core_run run = run_core(problem::rosenbrock, 2, 2, x0, s);
  ASSERT_GE(run.requests.size(), 6u);
  // The start, the two columns of the first Jacobian, its report, the first trial.
  EXPECT_EQ(std::vector<int>(run.requests.begin(), run.requests.begin() + 5),
            (std::vector<int>{1, 3, 3, 50, 2}));
  EXPECT_EQ(run.requests.back(), 51);
  // Every Jacobian (n requests 3) is followed by a report; trials come one at a time.
  for (size_t i = 1; i + 1 < run.requests.size(); ++i) {
    if (run.requests[i] == 3 && run.requests[i - 1] != 3) {
      ASSERT_LT(i + 2, run.requests.size());
      EXPECT_EQ(run.requests[i + 1], 3) << i;
      EXPECT_EQ(run.requests[i + 2], 50) << i;
    }
  }
}

TEST(LmdifCore, ResidualsZeroAtTheStartEndAfterOneJacobian) {
  const double x0[2] = {1.0, -2.0};
  const core_run run = run_core(problem::zero_at_start, 3, 2, x0, plain);
  // The start and one Jacobian of two columns, then the end without any trial step.
  EXPECT_EQ(run.requests, (std::vector<int>{1, 3, 3}));
  EXPECT_EQ(run.info, 0);
  // Kind 4 is the published info 4.
  EXPECT_EQ(run.kind, 4.0);
  EXPECT_EQ(run.nfev, 3);
  EXPECT_EQ(run.x, (std::vector<double>{1.0, -2.0}));
}

TEST(LmdifCore, OneEvaluationAllowedEndsAfterTheFirstTrial) {
  core_settings s = plain;
  s.maxfev = 1;
  const double x0[2] = {-1.2, 1.0};
  const core_run run = run_core(problem::rosenbrock, 2, 2, x0, s);
  // The limit is checked only after the first trial, so the Jacobian's evaluations and one trial
  // are still made.
  EXPECT_EQ(run.requests, (std::vector<int>{1, 3, 3, 2}));
  // nfev 4 exceeds maxfev 1. Info 1 with kind 0 is the published info 5.
  EXPECT_EQ(run.info, 1);
  EXPECT_EQ(run.kind, 0.0);
  EXPECT_EQ(run.nfev, 4);
}

TEST(LmdifCore, AZeroColumnIsScaledByOneAndLeftAlone) {
  // f = (x1 - 1, x1 + 1): x2 does not appear, its column of the Jacobian is 0.
  struct local {
    static void f(int, int, const double *x, double *y) {
      y[0] = x[0] - 1;
      y[1] = x[0] + 1;
    }
  };
  const int m = 2, n = 2;
  std::vector<double> x{3.0, 5.0}, fvec(m), diag(n), fjac(m * n), qtf(n), wa1(n), wa2(n), wa3(n),
      wa4(m), xx(n), yy(m);
  std::vector<int> ipvt(n);
  int info = -9, nfev = 0, irev = 0, steps = 0;
  do {
    tv::LMDIF_R(&m, &n, x.data(), fvec.data(), &plain.ftol, &plain.xtol, &plain.gtol, &plain.maxfev,
                &plain.epsfcn, diag.data(), &plain.mode, &plain.factor, &plain.nprint, &nfev,
                fjac.data(), &m, ipvt.data(), qtf.data(), wa1.data(), wa2.data(), wa3.data(),
                wa4.data(), &info, xx.data(), yy.data(), &irev);
    // Evaluates on any nonzero IRev. steps caps the loop at 1000 calls.
    if (irev != 0) local::f(m, n, xx.data(), yy.data());
  } while (irev != 0 && ++steps < 1000);
  EXPECT_EQ(info, 0);
  // (x1 - 1)² + (x1 + 1)² is least at x1 = 0.
  EXPECT_NEAR(x[0], 0.0, 1e-10);
  EXPECT_EQ(x[1], 5.0) << "the free variable does not move";
  // The zero column gets the scaling 1.
  EXPECT_EQ(diag[1], 1.0);
}

// Residuals that are NaN at the start: the published routine's DMAX1 drops the NaN cosines, so
// gnorm stays 0 <= gtol and the problem ends as a success with NaN residuals. Here it ends as a
// failure.
TEST(LmdifCore, NaNResidualsAreNeverASuccess) {
  struct local {
    static void f(int m, int, const double *, double *y) {
      for (int i = 0; i < m; ++i) y[i] = std::numeric_limits<double>::quiet_NaN();
    }
  };
  core_settings s = plain;
  // A limit of 20 evaluations ends the run quickly.
  s.maxfev = 20;
  const int m = 3, n = 2;
  std::vector<double> x{1.0, 2.0}, fvec(m), diag(n), fjac(m * n), qtf(n), wa1(n), wa2(n), wa3(n),
      wa4(m), xx(n), yy(m);
  std::vector<int> ipvt(n);
  int info = -9, nfev = 0, irev = 0, steps = 0;
  do {
    tv::LMDIF_R(&m, &n, x.data(), fvec.data(), &s.ftol, &s.xtol, &s.gtol, &s.maxfev, &s.epsfcn,
                diag.data(), &s.mode, &s.factor, &s.nprint, &nfev, fjac.data(), &m, ipvt.data(),
                qtf.data(), wa1.data(), wa2.data(), wa3.data(), wa4.data(), &info, xx.data(),
                yy.data(), &irev);
    if (irev != 0) local::f(m, n, xx.data(), yy.data());
  } while (irev != 0 && ++steps < 1000);
  EXPECT_EQ(irev, 0) << "the evaluation limit ends it";
  // Info 1 with Kind 0 in wa1[0]: the evaluation-limit ending, not a success.
  EXPECT_EQ(info, 1);
  EXPECT_EQ(wa1[0], 0.0);
  EXPECT_GE(nfev, s.maxfev);
}

// ---- arguments and protocol ------------------------------------------------------------------

struct arg_case {
  const char *what;
  int m, n;
  double ftol, xtol, gtol;
  int maxfev;
  double factor;
  int mode;
  double diag0;
  // A positive value makes ldfjac shorter than m.
  int ldfjac_less;  // ldfjac = m - this
  int code;
};

TEST(LmdifCore, ArgumentCodesLastFailingTestWinsAndTheHookHearsOnce) {
  const arg_case rows[] = {
      {"n = 0", 3, 0, 0, 0, 0, 10, 100, 1, 1, 0, -2},
      {"m < n", 1, 2, 0, 0, 0, 10, 100, 1, 1, 0, -1},
      {"m < n and n = 0 (m negative): -1 after -2", -1, 0, 0, 0, 0, 10, 100, 1, 1, 0, -1},
      {"ftol < 0", 3, 2, -1, 0, 0, 10, 100, 1, 1, 0, -5},
      {"xtol < 0", 3, 2, 0, -1, 0, 10, 100, 1, 1, 0, -6},
      {"gtol < 0", 3, 2, 0, 0, -1, 10, 100, 1, 1, 0, -7},
      {"maxfev 0", 3, 2, 0, 0, 0, 0, 100, 1, 1, 0, -8},
      {"factor 0", 3, 2, 0, 0, 0, 10, 0, 1, 1, 0, -12},
      {"ldfjac = m - 1", 3, 2, 0, 0, 0, 10, 100, 1, 1, 1, -16},
      {"ftol < 0 and maxfev 0: the later test", 3, 2, -1, 0, 0, 0, 100, 1, 1, 0, -8},
      {"mode 2 with diag(1) 0 and ftol -1: the diagonal test last", 3, 2, -1, 0, 0, 10, 100, 2, 0,
       0, -10},
      {"mode 2 with diag(1) -1 and ldfjac short", 3, 2, 0, 0, 0, 10, 100, 2, -1, 1, -10},
      {"mode 1 ignores a zero diag", 3, 2, 0, 0, 0, 10, 100, 1, 0, 0, 0},
  };
  for (const arg_case &c : rows) {
    // The arrays have room for up to m = 4 and n = 3. fvec, wa1 and xx start at marked values so
    // any writes show.
    std::vector<double> x{1, 2, 3}, fvec(4, 9), diag{c.diag0, 1, 1}, fjac(16), qtf(3), wa1(3, 9),
        wa2(3), wa3(3), wa4(4), xx{-7, -7, -7}, yy(4);
    std::vector<int> ipvt(3);
    const int ldfjac = c.m - c.ldfjac_less;
    const double epsfcn = 0;
    const int nprint = 0;
    // info and nfev start at 99 to show that both are written even when an argument is refused.
    int info = 99, nfev = 99, irev = 0;
    tvtest::hook_calls.clear();
    tv::LMDIF_R(&c.m, &c.n, x.data(), fvec.data(), &c.ftol, &c.xtol, &c.gtol, &c.maxfev, &epsfcn,
                diag.data(), &c.mode, &c.factor, &nprint, &nfev, fjac.data(), &ldfjac, ipvt.data(),
                qtf.data(), wa1.data(), wa2.data(), wa3.data(), wa4.data(), &info, xx.data(),
                yy.data(), &irev);
    EXPECT_EQ(info, c.code) << c.what;
    // nfev is set to 0 whether the arguments pass or fail.
    EXPECT_EQ(nfev, 0) << c.what;
    if (c.code == 0) {
      // Valid arguments give the first request and no hook call.
      EXPECT_EQ(irev, 1) << c.what;
      EXPECT_TRUE(tvtest::hook_calls.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(irev, 0) << c.what;
    EXPECT_EQ(xx[0], -7) << c.what << ": nothing requested";
    // On refusal, wa1(1), where Kind would go, is left alone.
    EXPECT_EQ(wa1[0], 9) << c.what << ": wa1(1) unchanged";
    ASSERT_EQ(tvtest::hook_calls.size(), 1u) << c.what;
    EXPECT_EQ(tvtest::hook_calls[0].hook, "arg_error_hook");
    EXPECT_EQ(tvtest::hook_calls[0].name, "LMDIF_R");
    // The hook receives the routine's name, its length 7 and the code negated.
    EXPECT_EQ(tvtest::hook_calls[0].k, -c.code);
    EXPECT_EQ(tvtest::hook_calls[0].name_length, 7);
  }
}

// One call of LMDIF_R on a Rosenbrock problem whose arrays live here.
struct rosenbrock_problem {
  int m = 2, n = 2;
  std::vector<double> x{-1.2, 1.0}, fvec{11, 12}, diag{0, 0}, fjac{0, 0, 0, 0}, qtf{0, 0},
      wa1{0, 0}, wa2{0, 0}, wa3{0, 0}, wa4{0, 0}, xx{0, 0}, yy{0, 0};
  std::vector<int> ipvt{0, 0};
  int info = -9, nfev = 0, nprint = 0;
  void call(int *irev) {
    tv::LMDIF_R(&m, &n, x.data(), fvec.data(), &plain.ftol, &plain.xtol, &plain.gtol, &plain.maxfev,
                &plain.epsfcn, diag.data(), &plain.mode, &plain.factor, &nprint, &nfev, fjac.data(),
                &m, ipvt.data(), qtf.data(), wa1.data(), wa2.data(), wa3.data(), wa4.data(), &info,
                xx.data(), yy.data(), irev);
  }
  void answer() { lmtest::evaluate(problem::rosenbrock, m, n, xx.data(), yy.data()); }
};

TEST(LmdifCore, AFinalReportAnsweredOrStaleEndsAtOnceAndChangesNothing) {
  // 1 runs the problem to its final report and then repeats it; 0 presents 51 to a problem that
  // was never started.
  for (int answered : {1, 0}) {
    rosenbrock_problem p;
    p.nprint = 5;
    int irev = 0;
    if (answered) {
      do {
        p.call(&irev);
        if (irev >= 1 && irev <= 3) p.answer();
      } while (irev != 51);
    }
    // A copy of every array and counter, taken before the repeated 51.
    const rosenbrock_problem before = p;
    irev = 51;
    p.call(&irev);
    EXPECT_EQ(irev, 0) << answered;
    EXPECT_EQ(p.x, before.x) << answered;
    EXPECT_EQ(p.fvec, before.fvec) << answered;
    EXPECT_EQ(p.info, before.info) << answered;
    EXPECT_EQ(p.nfev, before.nfev) << answered;
    EXPECT_EQ(p.xx, before.xx) << answered;
  }
}

TEST(LmdifCore, AStateWordNotHandedOutStartsAfresh) {
  const struct {
    const char *what;
    int irev;
  } rows[] = {{"0", 0},
              {"7", 7},
              {"-1", -1},
              {"2 with nothing outstanding", 2},
              {"3 with nothing outstanding", 3},
              {"50 with nothing outstanding", 50}};
  for (const auto &row : rows) {
    rosenbrock_problem p;
    int irev = 0;
    p.call(&irev);  // request 1 of a first problem ...
    p.answer();
    p.call(&irev);  // ... then request 3
    ASSERT_EQ(irev, 3);
    // For the row named 3, 2 is passed instead, since 3 is the request still outstanding.
    irev = row.irev == 3 ? 2 : row.irev;  // a state word other than the outstanding 3
    if (row.irev == 50 || row.irev == 2) irev = row.irev;
    // X is put back to the start, so the new start must ask for this point.
    p.x = {-1.2, 1.0};
    p.call(&irev);
    EXPECT_EQ(irev, 1) << row.what << ": a new start asks for the starting point";
    EXPECT_EQ(p.xx, (std::vector<double>{-1.2, 1.0})) << row.what;
    // nfev starts again at 0.
    EXPECT_EQ(p.nfev, 0) << row.what;
  }
}

TEST(Fdjac2, ColumnsOfALinearFunctionAndXRestored) {
  // F(x) = A·x with A = [[1, 2], [3, -4], [0.5, 0]]: forward differences are exact up to rounding.
  const int m = 3, n = 2, ld = 3;
  // A is column-major: a[0..2] is the first column and a[3..5] the second.
  const double a[6] = {1, 3, 0.5, 2, -4, 0};
  std::vector<double> x{0.75, -2.5}, fvec(m), fjac(6), wa(m), xx(n), yy(m);
  auto F = [&](const double *p, double *y) {
    for (int i = 0; i < m; ++i) y[i] = a[i] * p[0] + a[i + 3] * p[1];
  };
  F(x.data(), fvec.data());
  const double epsfcn = 0;
  int irev = 0, requests = 0;
  // Each request perturbs x in place and hands the same point out in xx.
  for (;;) {
    tv::FDJAC2_R(&m, &n, x.data(), fvec.data(), fjac.data(), &ld, &epsfcn, wa.data(), xx.data(),
                 yy.data(), &irev);
    if (irev == 0) break;
    ++requests;
    EXPECT_NE(x, (std::vector<double>{0.75, -2.5})) << "x holds the perturbed point";
    EXPECT_EQ(x, xx);
    F(xx.data(), yy.data());
  }
  // One request per column, n = 2.
  EXPECT_EQ(requests, 2);
  EXPECT_EQ(x, (std::vector<double>{0.75, -2.5}));
  // The columns equal A up to rounding of the differences.
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(fjac[k], a[k], 1e-7) << k;
  // A column abandoned in the middle: fdjac2_restore puts x back.
  irev = 0;
  // A new conversation abandoned after its first request, with x[0] still perturbed.
  tv::FDJAC2_R(&m, &n, x.data(), fvec.data(), fjac.data(), &ld, &epsfcn, wa.data(), xx.data(),
               yy.data(), &irev);
  ASSERT_EQ(irev, 1);
  EXPECT_NE(x[0], 0.75);
  tv::fdjac2_restore(x.data());
  EXPECT_EQ(x, (std::vector<double>{0.75, -2.5}));
  tv::fdjac2_restore(x.data());  // nothing outstanding any more
  EXPECT_EQ(x, (std::vector<double>{0.75, -2.5}));
}

// FDJAC2, which the callback form runs, calls the function where FDJAC2_R hands a request out:
// the same points in the same order and the same Jacobian bit for bit; a stop on any call puts
// x back.
lmtest::problem fdjac2_target;
std::vector<std::vector<double>> fdjac2_asked;
int fdjac2_stop_at = 0;
// FDJAC2 calls with IFlag 2. The call whose number equals fdjac2_stop_at sets -1 to stop.
void TV_CDECL fdjac2_logged(int m, int n, const double *x, double *fvec, int *iflag) {
  EXPECT_EQ(*iflag, 2);
  fdjac2_asked.emplace_back(x, x + n);
  lmtest::evaluate(fdjac2_target, m, n, x, fvec);
  if (static_cast<int>(fdjac2_asked.size()) == fdjac2_stop_at) *iflag = -1;
}

TEST(Fdjac2, ServedInPlaceAsksForTheSamePointsAndGivesTheSameJacobian) {
  struct point {
    lmtest::problem p;
    int m;
    std::vector<double> x;
  };
  // Three points: Bard at (1, 1, 1), Bard with a zero component, and Kowalik-Osborne.
  const point points[] = {{lmtest::problem::bard, 15, {1, 1, 1}},
                          {lmtest::problem::bard, 15, {0, -0.5, 2}},  // a step at a zero component
                          {lmtest::problem::kowalik_osborne, 11, {0.25, 0.39, 0.415, 0.39}}};
  for (const point &c : points) {
    const int m = c.m, n = static_cast<int>(c.x.size()), ld = m;
    const double epsfcn = 0;
    std::vector<double> fvec(m), by_requests(m * n), wa(m), xx(n), yy(m), x = c.x;
    lmtest::evaluate(c.p, m, n, x.data(), fvec.data());
    std::vector<std::vector<double>> handed_out;
    int irev = 0;
    for (;;) {
      // The reference: the points FDJAC2_R hands out and the Jacobian built from their answers.
      tv::FDJAC2_R(&m, &n, x.data(), fvec.data(), by_requests.data(), &ld, &epsfcn, wa.data(),
                   xx.data(), yy.data(), &irev);
      if (irev == 0) break;
      handed_out.push_back(xx);
      lmtest::evaluate(c.p, m, n, xx.data(), yy.data());
    }
    fdjac2_target = c.p;
    // stop 0 runs every column; stop k sets IFlag to -1 on the k-th call.
    for (int stop = 0; stop <= n; ++stop) {
      std::vector<double> fjac(m * n, -9.0);
      x = c.x;
      fdjac2_asked.clear();
      fdjac2_stop_at = stop;
      const bool complete = tv::FDJAC2(fdjac2_logged, &m, &n, x.data(), fvec.data(), fjac.data(),
                                       &ld, &epsfcn, xx.data(), yy.data());
      fdjac2_stop_at = 0;
      // FDJAC2 reports completion only when nothing stopped it.
      EXPECT_EQ(complete, stop == 0) << "stop at " << stop;
      EXPECT_EQ(x, c.x) << "x is put back, stop at " << stop;
      if (stop == 0) {
        EXPECT_EQ(fdjac2_asked, handed_out);
        // same_bits compares the two Jacobians bit for bit.
        EXPECT_TRUE(tvtest::same_bits(fjac, by_requests));
      } else {
        // After a stop, exactly the first stop points were asked for, so no call follows the one
        // that set -1.
        EXPECT_EQ(fdjac2_asked, std::vector<std::vector<double>>(handed_out.begin(),
                                                                 handed_out.begin() + stop));
      }
    }
  }
}

}  // namespace
