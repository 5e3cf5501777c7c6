// The UNCMIN driver OPTDRV_R on every path: the three global strategies, secant, finite-difference
// and caller-supplied Hessians and gradients, the derivative checks, the report requests, the
// switch to central differences, the parameter refusals and the restart rule of the state word.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "equations/uncmin/uncmin.h"

namespace {

using vec = std::vector<double>;

// The test's description of a problem: value, gradient and column-major Hessian, with a start x0
// and the point xmin that each converged path must reach within 1e-4. The cusp and plane
// objectives leave g and h null, so they work only where no request 30 to 37 is issued.
struct objective {
  const char *name;
  std::function<double(const vec &)> f;
  std::function<vec(const vec &)> g;
  std::function<vec(const vec &)> h;  // the Hessian, column-major n x n
  vec x0, xmin;
};

double sq(double v) { return v * v; }

const objective rosenbrock{
    "Rosenbrock",
    [](const vec &x) { return 100 * sq(x[1] - x[0] * x[0]) + sq(1 - x[0]); },
    [](const vec &x) {
      return vec{-400 * x[0] * (x[1] - x[0] * x[0]) - 2 * (1 - x[0]), 200 * (x[1] - x[0] * x[0])};
    },
    [](const vec &x) {
      // Second derivatives of the function above; the matrix is symmetric, so h12 fills both
      // off-diagonal places.
      const double h11 = 1200 * x[0] * x[0] - 400 * x[1] + 2, h12 = -400 * x[0];
      return vec{h11, h12, h12, 200};
    },
    {-1.2, 1},
    {1, 1}};

// A convex quadratic with off-diagonal coupling; its minimum is at (1, -2, 3).
const objective quadratic{
    "quadratic",
    [](const vec &x) {
      // The minimum value is 0 at (1, -2, 3), which StartingAtTheMinimumCostsNPlusOneValues
      // compares exactly.
      const double a = x[0] - 1, b = x[1] + 2, c = x[2] - 3;
      return 2 * a * a + b * b + 3 * c * c + a * b - b * c;
    },
    [](const vec &x) {
      const double a = x[0] - 1, b = x[1] + 2, c = x[2] - 3;
      return vec{4 * a + b, 2 * b + a - c, 6 * c - b};
    },
    [](const vec &) { return vec{4, 1, 0, 1, 2, -1, 0, -1, 6}; },
    {0, 0, 0},
    {1, -2, 3}};

// Defaults used by most tests: method 1 with iexp 1 and both derivative flags 0, the line-search
// secant path with a finite-difference gradient in the paths table.
struct settings {
  int method = 1, iexp = 1, iagflg = 0, iahflg = 0, msg = 0, ndigit = -1, itnlim = 200;
  int rptflg = 0;
  double gradtl = 1e-6, steptl = 1e-10, stepmx = 0, dlt = -1, fscale = 1;
};

// One problem of OPTDRV_R, every request answered from the objective, all of them recorded.
struct problem {
  // Held by reference, so the objective must outlive the problem; the globals and the local copy
  // in StartingAtTheMinimum do.
  const objective &obj;
  settings s;
  int n, nr;
  // xx, yy and gg are the exchange with the driver: it leaves a point in xx, and answer() puts a
  // value in yy or a gradient in gg.
  vec x, typsiz, xpls, gpls, a, udiag, g, p, sx, w0, w1, w2, w3, xx, gg;
  // -99 and -1 are sentinels: RefusedParametersEndAtOnce checks that fpls keeps -99 when the
  // driver refuses its input.
  double fpls = -99, yy = 0;
  int itncnt = -1, itrmcd = -1;
  // Every nonzero state word the driver returned, in order; the tests compare these sequences
  // exactly.
  std::vector<int> requests;
  bool bad_gradient = false, bad_hessian = false;

  // n comes from the start point; nr = n + 1 makes the driver honour the leading dimension, since
  // the Hessian is stored at i + j * nr.
  problem(const objective &o, settings st) : obj(o), s(st), n(static_cast<int>(o.x0.size())) {
    nr = n + 1;  // a leading dimension larger than n
    x = o.x0;
    typsiz.assign(n, 1.0);
    // The work and result vectors start at zeros; typsiz is all ones.
    for (vec *v : {&xpls, &gpls, &udiag, &g, &p, &sx, &w0, &w1, &w2, &w3, &xx, &gg}) v->assign(n, 0.0);
    a.assign(static_cast<size_t>(nr) * n, 0.0);
  }

  void step(int *irev) {
    const int ipr = 6;
    // Every argument is passed by address, so the driver may write into s: the tests read s.msg
    // and s.iagflg back after the run.
    tv::OPTDRV_R(&nr, &n, x.data(), typsiz.data(), &s.fscale, &s.method, &s.iexp, &s.msg,
                 &s.ndigit, &s.itnlim, &s.iagflg, &s.iahflg, &ipr, &s.dlt, &s.gradtl, &s.stepmx,
                 &s.steptl, xpls.data(), &fpls, gpls.data(), &itncnt, &itrmcd, a.data(),
                 udiag.data(), g.data(), p.data(), sx.data(), w0.data(), w1.data(), w2.data(),
                 w3.data(), &s.rptflg, xx.data(), &yy, gg.data(), irev);
  }

  // Answers one request: 1 to 20 a value, 30 to 34 a gradient, 35 to 37 a Hessian; anything else,
  // such as the reports 50 to 52, needs no answer.
  void answer(int irev) {
    const vec pt(xx.begin(), xx.end());
    if (irev >= 1 && irev <= 20) {
      yy = obj.f(pt);
    } else if (irev >= 30 && irev <= 34) {
      gg = obj.g(pt);
      if (bad_gradient) gg[0] += 1;
    } else if (irev >= 35 && irev <= 37) {
      const vec h = obj.h(pt);
      for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) a[i + j * nr] = h[i + j * n];
      // a[1] is row 1, column 0, inside the triangle written above, so the corrupted entry reaches
      // the driver.
      if (bad_hessian) a[1] += 10;
    }
  }

  // Runs to the end from state `first` (0 or a value that must start a problem).
  void solve(int first = 0) {
    // Starting with a value other than 0 tests which state words begin a new problem; irev 0 on
    // return ends the run.
    int irev = first;
    // The guard turns a driver that never returns 0 into a test failure instead of a hang.
    for (int guard = 0; guard < 100000; ++guard) {
      step(&irev);
      if (irev == 0) return;
      requests.push_back(irev);
      answer(irev);
    }
    ADD_FAILURE() << "no end";
  }

  int count(int lo, int hi) const {
    int c = 0;
    for (int r : requests) c += r >= lo && r <= hi;
    return c;
  }
};

struct path_case {
  const char *what;
  int method, iexp, iagflg, iahflg;
  std::set<int> allowed;  // the requests this path may issue
};

// Each allowed set lists every request that path may issue; method 1, 2, 3 end their trial points
// with 18, 19 and 20.
const path_case paths[] = {
    {"line search, secant, FD gradient", 1, 1, 0, 0, {1, 2, 6, 7, 12, 13, 14, 18}},
    {"dogleg, secant, FD gradient", 2, 1, 0, 0, {1, 2, 6, 7, 12, 13, 14, 19}},
    {"hook, secant, FD gradient", 3, 1, 0, 0, {1, 2, 6, 7, 12, 13, 14, 20}},
    {"line search, FD Hessian from values", 1, 0, 0, 0, {1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18}},
    {"dogleg, FD Hessian from values", 2, 0, 0, 0, {1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 19}},
    {"hook, FD Hessian from values", 3, 0, 0, 0, {1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 20}},
    {"line search, caller's gradient, secant", 1, 1, 1, 0, {1, 8, 18, 30, 33}},
    {"dogleg, caller's gradient, FD Hessian from gradients", 2, 0, 1, 0, {1, 8, 19, 30, 31, 33, 34}},
    {"hook, caller's gradient and Hessian", 3, 0, 1, 1, {1, 8, 20, 30, 32, 33, 36, 37}},
    {"line search, caller's Hessian, FD gradient", 1, 0, 0, 1, {1, 2, 6, 7, 9, 10, 11, 12, 13, 14, 18, 36, 37}},
};

TEST(Optdrv, EveryPathFindsTheMinimum) {
  for (const objective *obj : {&rosenbrock, &quadratic}) {
    for (const path_case &k : paths) {
      settings s;
      s.method = k.method;
      s.iexp = k.iexp;
      s.iagflg = k.iagflg;
      s.iahflg = k.iahflg;
      problem pb(*obj, s);
      pb.solve();
      const std::string what = std::string(obj->name) + ", " + k.what;
      EXPECT_TRUE(pb.itrmcd == 1 || pb.itrmcd == 2) << what << ": " << pb.itrmcd;
      EXPECT_EQ(pb.s.msg, 0) << what;
      for (int i = 0; i < pb.n; ++i) EXPECT_NEAR(pb.xpls[i], obj->xmin[i], 1e-4) << what;
      EXPECT_LE(pb.fpls, obj->f(obj->x0)) << what;
      // Exact equality: the reported value belongs to the returned point, not to an earlier trial.
      EXPECT_EQ(pb.fpls, obj->f(pb.xpls)) << what;
      for (int r : pb.requests) EXPECT_TRUE(k.allowed.count(r)) << what << ": request " << r;
      EXPECT_EQ(pb.requests.front(), 1) << what;
    }
  }
}

TEST(Optdrv, StartingAtTheMinimumCostsNPlusOneValues) {
  objective flat = quadratic;
  flat.x0 = quadratic.xmin;
  problem pb(flat, settings{});
  pb.solve();
  // One value at the start and three forward-difference values (request 2), n = 3, before the
  // stopping test ends with no iteration.
  EXPECT_EQ(pb.requests, (std::vector<int>{1, 2, 2, 2}));
  EXPECT_EQ(pb.itrmcd, 1);
  EXPECT_EQ(pb.itncnt, 0);
  EXPECT_EQ(pb.xpls, flat.x0);
  EXPECT_EQ(pb.fpls, 0.0);
  // gpls matches the gradient estimate g at the start.
  EXPECT_EQ(pb.gpls, pb.g);
}

TEST(Optdrv, ReportsAfterTheInitialHessianAfterEveryIterationAndAtTheEnd) {
  settings s;
  s.rptflg = 1;
  problem pb(quadratic, s);
  pb.solve();
  ASSERT_TRUE(pb.itrmcd == 1 || pb.itrmcd == 2);
  // 50 once, before the first trial point; then one 51 per completed iteration; 52 last.
  std::vector<int> reports;
  for (int r : pb.requests)
    if (r >= 50) reports.push_back(r);
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(reports.front(), 50);
  EXPECT_EQ(reports.back(), 52);
  // One fewer 51 than iterations, since the last iteration ends in the stopping test instead of a
  // report.
  EXPECT_EQ(static_cast<int>(std::count(reports.begin(), reports.end(), 51)), pb.itncnt - 1)
      << "the last iteration ends in the stopping test";
  size_t first_trial = 0, report50 = 0;
  for (size_t i = 0; i < pb.requests.size(); ++i) {
    // first_trial is the index of the first request 18; index 0 holds request 1, so 0 never stands
    // for a found 18.
    if (pb.requests[i] == 18 && first_trial == 0) first_trial = i;
    if (pb.requests[i] == 50) report50 = i;
  }
  EXPECT_LT(report50, first_trial);
  // The same problem without reports asks for the same function values.
  problem quiet(quadratic, settings{});
  quiet.solve();
  std::vector<int> without;
  for (int r : pb.requests)
    if (r < 50) without.push_back(r);
  // Reports must not alter the sequence of value requests or the result.
  EXPECT_EQ(without, quiet.requests);
  EXPECT_EQ(quiet.xpls, pb.xpls);
}

TEST(Optdrv, AStateWordOutsideTheTableStartsANewProblem) {
  // Values outside the request table, and 7 before any request has been handed out, each start
  // afresh with request 1.
  for (int first : {21, 29, 38, 49, 53, -1, 7}) {
    problem pb(quadratic, settings{});
    pb.solve(first);
    EXPECT_EQ(pb.requests.front(), 1) << first;
    EXPECT_TRUE(pb.itrmcd == 1 || pb.itrmcd == 2) << first;
  }
  // A request number that is not the one handed out last starts afresh too.
  problem pb(quadratic, settings{});
  int irev = 0;
  pb.step(&irev);
  ASSERT_EQ(irev, 1);
  pb.answer(irev);
  pb.step(&irev);
  ASSERT_EQ(irev, 2);
  // Answers a request other than the 2 just issued; x is set back to the start so the restarted
  // problem begins from x0.
  irev = 18;
  pb.x = quadratic.x0;
  pb.step(&irev);
  EXPECT_EQ(irev, 1);
}

TEST(Optdrv, RefusedParametersEndAtOnce) {
  const struct {
    const char *what;
    void (*set)(settings &);
    int msg;
  } rows[] = {
      {"MSG 2 without the caller's gradient", [](settings &s) { s.msg = 2; }, -6},
      {"MSG 4 without the caller's Hessian", [](settings &s) { s.msg = 4; }, -7},
      {"GRADTL < 0", [](settings &s) { s.gradtl = -1; }, -3},
      {"ITNLIM 0", [](settings &s) { s.itnlim = 0; }, -4},
      {"NDIGIT 0", [](settings &s) { s.ndigit = 0; }, -5},
  };
  // Each refusal returns at once: no request, itrmcd 0, and the code left in msg.
  for (const auto &row : rows) {
    settings s;
    row.set(s);
    problem pb(quadratic, s);
    pb.solve();
    EXPECT_TRUE(pb.requests.empty()) << row.what;
    EXPECT_EQ(pb.s.msg, row.msg) << row.what;
    EXPECT_EQ(pb.itrmcd, 0) << row.what;
    EXPECT_EQ(pb.fpls, -99.0) << row.what << ": FPLS not set";
  }
}

TEST(Optdrv, RejectsAWrongCallersGradientOrHessian) {
  {
    settings s;
    s.iagflg = 1;
    problem pb(quadratic, s);
    pb.bad_gradient = true;
    pb.solve();
    EXPECT_EQ(pb.s.msg, -21);
    EXPECT_EQ(pb.itrmcd, 0);
    // Value, caller's gradient, then three value requests 8, as many as n = 3, before the mismatch
    // ends the run with msg -21.
    EXPECT_EQ(pb.requests, (std::vector<int>{1, 30, 8, 8, 8}));
  }
  {
    settings s;
    s.iagflg = 1;
    s.msg = 2;  // the gradient check skipped: the wrong gradient is used as it is
    problem pb(quadratic, s);
    pb.bad_gradient = true;
    pb.solve();
    // With the check skipped, request 8 never comes, though the caller's-gradient paths otherwise
    // use it.
    EXPECT_EQ(pb.count(8, 8), 0);
  }
  {
    settings s;
    s.iexp = 0;
    s.iahflg = 1;
    problem pb(quadratic, s);
    pb.bad_hessian = true;
    pb.solve();
    EXPECT_EQ(pb.s.msg, -22);
    EXPECT_EQ(pb.itrmcd, 0);
    // The Hessian check ends on request 36, whose corrupted answer gives msg -22.
    EXPECT_EQ(pb.requests.back(), 36);
  }
  {
    settings s;
    s.iexp = 0;
    s.iahflg = 1;
    s.msg = 4;  // the Hessian check skipped: request 35 instead
    problem pb(quadratic, s);
    pb.solve();
    EXPECT_EQ(pb.count(35, 35), 1);
    EXPECT_EQ(pb.count(36, 36), 0);
    EXPECT_TRUE(pb.itrmcd == 1 || pb.itrmcd == 2);
  }
}

// |x|^(3/2) summed: its forward-difference gradient is poor near 0, where line searches fail.
const objective cusp{
    "cusp",
    [](const vec &x) { return std::pow(std::fabs(x[0]), 1.5) + std::pow(std::fabs(x[1]), 1.5) + 1; },
    nullptr,
    nullptr,
    {0.7, -0.4},
    {0, 0}};

TEST(Optdrv, SwitchesToCentralDifferencesAtMostOnce) {
  settings s;
  // Tolerances this tight keep the iterations going until near the cusp at 0, where a line search
  // fails.
  s.gradtl = 1e-12;
  s.steptl = 1e-14;
  problem pb(cusp, s);
  pb.solve();
  // This assertion also guarantees that the while loop below finds a request 6 before running past
  // the end.
  ASSERT_GT(pb.count(6, 7), 0) << "a failed line search switched to central differences";
  EXPECT_EQ(pb.s.iagflg, -1);
  // Once: the block of 6 and 7 (2n requests) comes once; afterwards no forward differences.
  size_t first6 = 0;
  while (pb.requests[first6] != 6) ++first6;
  // 2n = 4 requests 6 and 7 with n = 2: one block, so the switch happens once; the driver also
  // sets iagflg to -1.
  EXPECT_EQ(pb.count(6, 7), 4);
  for (size_t i = first6; i < pb.requests.size(); ++i) {
    EXPECT_NE(pb.requests[i], 14) << i;
    EXPECT_NE(pb.requests[i], 2) << i;
  }
  // Requests 12 and 13 come only in whole blocks of four.
  EXPECT_EQ(pb.count(12, 13) % 4, 0);
}

// f = x0 + x1 is unbounded below: every step has the maximum length.
const objective plane{
    "plane", [](const vec &x) { return x[0] + x[1]; }, nullptr, nullptr, {0, 0}, {0, 0}};

TEST(Optdrv, CountsLongStepsAfreshInEachProblem) {
  settings s;
  // A step limit of 10 on an unbounded plane makes every step the longest allowed, ending with
  // itrmcd 5.
  s.stepmx = 10;
  problem first(plane, s);
  first.solve();
  EXPECT_EQ(first.itrmcd, 5);
  EXPECT_GE(first.itncnt, 5);
  problem second(plane, s);
  second.solve();
  EXPECT_EQ(second.itrmcd, 5);
  EXPECT_EQ(second.itncnt, first.itncnt) << "the count did not carry over";
  // Identical request sequences show that no count from the first problem carries into the second.
  EXPECT_EQ(second.requests, first.requests);
  EXPECT_LE(second.fpls, -40.0);
}

}  // namespace
