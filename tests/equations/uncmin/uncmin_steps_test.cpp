// UNCMIN's reverse-communication routines one by one: the finite-difference derivatives (their
// points, counts and accuracy), the derivative checks, and the global steps (line search, hook and
// dogleg steps, the trust-region update).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "bits.h"
#include "equations/uncmin/uncmin.h"

namespace {

using tv::elem;
using vec = std::vector<double>;
using tvtest::same_bits;

const double epsm = DBL_EPSILON;

// f(x) = sum (i+1) x_i^2 + x_0 x_1 + x_1^3 / 3 (the first sum alone for one variable) and its
// derivatives.
double f3(const vec &x) {
  double s = 0;
  for (size_t i = 0; i < x.size(); ++i) s += (i + 1) * x[i] * x[i];
  if (x.size() < 2) return s;
  return s + x[0] * x[1] + x[1] * x[1] * x[1] / 3;
}
vec g3(const vec &x) {
  vec g(x.size());
  for (size_t i = 0; i < x.size(); ++i) g[i] = 2 * (i + 1) * x[i];
  if (x.size() < 2) return g;
  g[0] += x[1];
  g[1] += x[0] + x[1] * x[1];
  return g;
}
// The Hessian of f3, element (i, j).
double h3(const vec &x, int i, int j) {
  double h = i == j ? 2.0 * (i + 1) : 0.0;
  if ((i == 0 && j == 1) || (i == 1 && j == 0)) h += 1;
  if (i == 1 && j == 1) h += 2 * x[1];
  return h;
}

// Runs a reverse-communication routine: step(&irev) once per call; every request is answered by
// answer(irev, xx) and the points are recorded.
struct rc_run {
  std::vector<vec> points;
  std::vector<int> requests;
};
rc_run run_rc(int n, vec &xx, const std::function<void(int *)> &step,
              const std::function<void(int, const vec &)> &answer) {
  rc_run r;
  int irev = 0;
  for (int guard = 0; guard < 10000; ++guard) {
    step(&irev);
    if (irev == 0) break;
    r.requests.push_back(irev);
    r.points.push_back(vec(xx.begin(), xx.begin() + n));
    answer(irev, xx);
  }
  return r;
}

// ---- FSTOFD_R ---------------------------------------------------------------------------------

TEST(Fstofd, ForwardDifferenceGradientStepsAndRestoresExactly) {
  const int n = 3, one = 1;
  // 0.1 + h - h is not 0.1 in doubles: the coordinate must come back from the saved copy.
  vec x{0.1, 0, -2}, sx{1, 1, 4}, g(3, 0), xx(3);
  const vec x0 = x;
  const double rnoise = 1e-10, f = f3(x);
  double fhat = 0, yy = 0;
  const rc_run r = run_rc(
      n, xx,
      [&](int *irev) {
        tv::FSTOFD_R(&one, &one, &n, x.data(), &f, g.data(), sx.data(), &rnoise, &fhat, &one,
                     xx.data(), &yy, irev);
      },
      [&](int, const vec &p) { yy = f3(p); });
  ASSERT_EQ(r.requests, (std::vector<int>{1, 1, 1}));
  for (int j = 0; j < 3; ++j) {
    // h = sqrt(rnoise) max(|x_j|, 1/SX_j): 1e-5 * 1 for x = 0.1 and x = 0 (not 1e-5 * 0), 1e-5 * 2.
    const double h = std::sqrt(rnoise) * std::fmax(std::fabs(x0[j]), 1 / sx[j]);
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(same_bits(r.points[j][i], i == j ? x0[i] + h : x0[i])) << j << " " << i;
  }
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(same_bits(x[i], x0[i])) << "x restored exactly";
  const vec gt = g3(x0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(g[i], gt[i], 1e-4) << i;
}

TEST(Fstofd, HessianFromGradientsIsSymmetrisedExceptForOneVariable) {
  const int n = 3, three = 3;
  vec x{0.5, -1, 2}, sx{1, 1, 1}, xx(3), fhat(3), gg(3);
  const vec gx = g3(x);
  const double rnoise = 1e-12;
  vec a(9, 0.0);
  run_rc(
      n, xx,
      [&](int *irev) {
        tv::FSTOFD_R(&n, &n, &n, x.data(), gx.data(), a.data(), sx.data(), &rnoise, fhat.data(),
                     &three, xx.data(), gg.data(), irev);
      },
      [&](int, const vec &p) { gg = g3(p); });
  for (int j = 0; j < 3; ++j)
    for (int i = j; i < 3; ++i) EXPECT_NEAR(elem(a.data(), n, i, j), h3(x, i, j), 1e-5) << i << j;
  // The lower triangle holds the averages of the two one-sided columns.
  EXPECT_NE(elem(a.data(), n, 1, 0), elem(a.data(), n, 0, 1));

  // N = 1: one request, nothing to symmetrise.
  const int n1 = 1;
  vec x1{3}, a1{0}, g1{6}, xx1(1), fh1(1), gg1(1);
  const rc_run r = run_rc(
      n1, xx1,
      [&](int *irev) {
        tv::FSTOFD_R(&n1, &n1, &n1, x1.data(), g1.data(), a1.data(), sx.data(), &rnoise,
                     fh1.data(), &three, xx1.data(), gg1.data(), irev);
      },
      [&](int, const vec &p) { gg1 = {2 * p[0]}; });
  EXPECT_EQ(r.requests.size(), 1u);
  EXPECT_NEAR(a1[0], 2.0, 1e-5);
}

// ---- FSTOCD_R ---------------------------------------------------------------------------------

TEST(Fstocd, CentralDifferenceGradientAsksForBothPointsOfEachComponent) {
  const int n = 3;
  vec x{0.25, 0, 1.5}, sx{1, 1, 0.5}, g(3), xx(3);
  const vec x0 = x;
  const double rnoise = 1e-15;
  double yy = 0;
  const rc_run r = run_rc(
      n, xx, [&](int *irev) { tv::FSTOCD_R(&n, x.data(), sx.data(), &rnoise, g.data(), xx.data(), &yy, irev); },
      [&](int, const vec &p) { yy = f3(p); });
  ASSERT_EQ(r.requests, (std::vector<int>{1, 2, 1, 2, 1, 2}));
  for (int i = 0; i < 3; ++i) {
    const double h = std::fmax(std::fabs(x0[i]), 1 / sx[i]) * std::pow(rnoise, 1.0 / 3.0);
    EXPECT_TRUE(same_bits(r.points[2 * i][i], x0[i] + h)) << i;
    EXPECT_TRUE(same_bits(r.points[2 * i + 1][i], x0[i] - h)) << i;
    EXPECT_TRUE(same_bits(x[i], x0[i]));
  }
  const vec gt = g3(x0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(g[i], gt[i], 1e-8) << i;
}

// ---- SNDOFD_R ---------------------------------------------------------------------------------

TEST(Sndofd, HessianFromValuesWithNTimesNPlus3Over2Requests) {
  for (int n : {1, 2, 3, 4}) {
    vec x(n), sx(n, 1.0), xx(n), stepsz(n), anbr(n), a(n * n, -5.0);
    for (int i = 0; i < n; ++i) x[i] = 0.5 * i - 0.3;
    const vec x0 = x;
    const double rnoise = 1e-15, f = f3(x);
    double yy = 0;
    const rc_run r = run_rc(
        n, xx,
        [&](int *irev) {
          tv::SNDOFD_R(&n, &n, x.data(), &f, a.data(), sx.data(), &rnoise, stepsz.data(),
                       anbr.data(), xx.data(), &yy, irev);
        },
        [&](int, const vec &p) { yy = f3(p); });
    EXPECT_EQ(static_cast<int>(r.requests.size()), n * (n + 3) / 2) << n;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(r.requests[i], 1) << "the neighbours first";
      EXPECT_TRUE(same_bits(x[i], x0[i]));
    }
    for (int j = 0; j < n; ++j)
      for (int i = j; i < n; ++i)
        EXPECT_NEAR(elem(a.data(), n, i, j), h3(x0, i, j), 1e-4) << n << ": " << i << j;
    if (n == 1) {
      EXPECT_EQ(r.requests, (std::vector<int>{1, 2}));
    }
  }
}

// ---- GRDCHK_R and HESCHK_R --------------------------------------------------------------------

struct check_case {
  int n = 2;
  vec x{1, -2}, typsiz{1, 1}, sx{1, 1}, wrk1 = vec(2), wrk2 = vec(2), udiag = vec(2), xx = vec(2),
      gg = vec(2);
  double fscale = 1, rnf = 1e-15, analtl = std::fmax(0.01, std::sqrt(1e-15));
};

TEST(Grdchk, AcceptsTheTrueGradientAndRefusesAWrongComponent) {
  const struct {
    const char *what;
    vec g;
    int msg;
  } rows[] = {
      {"true gradient", {}, 5},
      // f = 13/3 at (1, -2), so the scale of component i is max(|g(i)|, 13/3) * 0.01.
      {"first component 0.1 off", {0.1, 0}, -21},
      {"second component 1e-3 off, below the scale of f", {0, 1e-3}, 5},
  };
  for (const auto &row : rows) {
    check_case k;
    const double f = f3(k.x);
    vec g = g3(k.x);
    if (!row.g.empty()) {
      g[0] += row.g[0];
      g[1] += row.g[1];
    }
    int msg = 5;
    double yy = 0;
    const rc_run r = run_rc(
        k.n, k.xx,
        [&](int *irev) {
          tv::GRDCHK_R(&k.n, k.x.data(), &f, g.data(), k.typsiz.data(), k.sx.data(), &k.fscale,
                       &k.rnf, &k.analtl, k.wrk1.data(), &msg, nullptr, k.xx.data(), &yy, irev);
        },
        [&](int, const vec &p) { yy = f3(p); });
    EXPECT_EQ(r.requests, (std::vector<int>{1, 1})) << row.what;
    EXPECT_EQ(msg, row.msg) << row.what;
  }
}

TEST(Heschk, ComparesTheCallersHessianWithAFiniteDifferenceOne) {
  const struct {
    const char *what;
    int iagflg;
    double off_diagonal_error;
    int msg;
    std::vector<int> requests;
  } rows[] = {
      {"from values, equal", 0, 0, 7, {1, 1, 2, 3, 2, 5}},
      {"from values, one off-diagonal element wrong", 0, 0.5, -22, {1, 1, 2, 3, 2, 5}},
      {"from gradients, equal", 1, 0, 7, {4, 4, 5}},
      {"from gradients, wrong", 1, -0.5, -22, {4, 4, 5}},
  };
  for (const auto &row : rows) {
    check_case k;
    const double f = f3(k.x);
    const vec g = g3(k.x);
    vec a(4, 0.0);
    int msg = 7;
    double yy = 0;
    const rc_run r = run_rc(
        k.n, k.xx,
        [&](int *irev) {
          tv::HESCHK_R(&k.n, &k.n, k.x.data(), &f, g.data(), a.data(), k.typsiz.data(),
                       k.sx.data(), &k.rnf, &k.analtl, &row.iagflg, k.udiag.data(), k.wrk1.data(),
                       k.wrk2.data(), &msg, nullptr, k.xx.data(), &yy, k.gg.data(), irev);
        },
        [&](int irev, const vec &p) {
          if (irev == 4) k.gg = g3(p);
          if (irev >= 1 && irev <= 3) yy = f3(p);
          if (irev == 5) {
            // The caller's Hessian into the lower triangle; the upper one must stay as it is.
            a[0] = h3(p, 0, 0);
            a[1] = h3(p, 1, 0) + row.off_diagonal_error;
            a[3] = h3(p, 1, 1);
          }
        });
    EXPECT_EQ(r.requests, row.requests) << row.what;
    EXPECT_EQ(msg, row.msg) << row.what;
    EXPECT_NEAR(a[2], h3(k.x, 0, 1), 1e-4) << row.what << ": finite differences in the upper";
  }
}

// ---- LNSRCH_R ---------------------------------------------------------------------------------

struct line_search {
  int n = 2;
  vec x{1, 1}, g, p, xpls = vec(2), sx{1, 1}, xx = vec(2);
  double f = 0, fpls = 0, stepmx = 100, steptl = 1e-10, yy = 0;
  int mxtake = 5, iretcd = 5;
  std::vector<double> lambdas;  // the step factors tried
  rc_run run(const std::function<double(const vec &)> &fn) {
    const vec p0 = p;
    return run_rc(
        n, xx,
        [&](int *irev) {
          tv::LNSRCH_R(&n, x.data(), &f, g.data(), p.data(), xpls.data(), &fpls, &mxtake, &iretcd,
                       &stepmx, &steptl, sx.data(), nullptr, xx.data(), &yy, irev);
        },
        [&](int, const vec &pt) {
          lambdas.push_back(pt[0]);
          yy = fn(pt);
        });
  }
};

// f = (x0^2 + x1^2)/2 from (1, 1): the Newton step (-1, -1) lands on the minimum.
double bowl(const vec &v) { return 0.5 * (v[0] * v[0] + v[1] * v[1]); }

TEST(Lnsrch, TakesTheFullNewtonStepWhenFFallsEnough) {
  line_search s;
  s.f = bowl(s.x);
  s.g = {1, 1};
  s.p = {-1, -1};
  const rc_run r = s.run(bowl);
  EXPECT_EQ(r.requests.size(), 1u);
  EXPECT_EQ(s.iretcd, 0);
  EXPECT_EQ(s.mxtake, 0) << "sqrt 2 < 0.99 STEPMX";
  EXPECT_EQ(s.xpls, (vec{0, 0}));
  EXPECT_EQ(s.fpls, 0.0);
}

TEST(Lnsrch, ShortensAStepLongerThanStepmxAndFlagsIt) {
  line_search s;
  s.f = bowl(s.x);
  s.g = {1, 1};
  s.p = {-3, -4};  // length 5
  s.stepmx = 2.5;
  s.x = {1, 1};
  s.run([](const vec &) { return -1.0; });
  EXPECT_EQ(s.iretcd, 0);
  EXPECT_TRUE(tv::is_true(s.mxtake));
  EXPECT_EQ(s.p, (vec{-1.5, -2})) << "P keeps the shortened step";
}

TEST(Lnsrch, ShortensAStepWhoseSquaresOverflow) {
  // The squares of (3e160, 4e160) overflow; its length 5e160 does not. An infinite length scaled
  // P by STEPMX/inf to nothing and the first trial was X itself.
  line_search s;
  s.f = bowl(s.x);
  s.g = {1, 1};
  s.p = {-3e160, -4e160};
  s.stepmx = 2.5;
  s.run([](const vec &) { return -1.0; });
  EXPECT_EQ(s.iretcd, 0);
  EXPECT_TRUE(tv::is_true(s.mxtake));
  EXPECT_NEAR(s.p[0], -1.5, 1.5 * 4 * epsm);
  EXPECT_NEAR(s.p[1], -2, 2 * 4 * epsm);
}

TEST(Lnsrch, BacktracksByQuadraticThenCubicWithinTheBounds) {
  // f rises steeply along P: several backtracks.
  // From x = 0 the trial points are the step factors themselves.
  line_search s;
  const auto steep = [](const vec &v) { return std::exp(-8 * v[0]) + 8 * v[0]; };
  s.x = {0, 0};
  s.f = steep(s.x);  // 1
  s.p = {1, 0};
  s.g = {-1e-3, 0};  // a small downhill slope along P
  const rc_run r = s.run(steep);
  EXPECT_EQ(s.iretcd, 0);
  ASSERT_GE(s.lambdas.size(), 3u);
  EXPECT_EQ(s.lambdas[0], 1.0);
  EXPECT_GE(s.lambdas[1], 0.1 * s.lambdas[0]);  // the first backtrack: the lower bound only
  for (size_t k = 2; k < s.lambdas.size(); ++k) {
    EXPECT_GE(s.lambdas[k], static_cast<double>(0.1f) * s.lambdas[k - 1] * (1 - 1e-15)) << k;
    EXPECT_LE(s.lambdas[k], 0.5 * s.lambdas[k - 1] * (1 + 1e-15)) << k;
  }
}

TEST(Lnsrch, ACubicStepThatIsNotANumberGivesATenthOfTheStep) {
  // f(0) = 0 with slope -1 along P = (1, 0); the first trial gives f = 1 and the quadratic
  // backtrack 1/4; the second trial's value is not a number, and so is the cubic's minimiser.
  line_search s;
  s.x = {0, 0};
  s.f = 0;
  s.g = {-1, 0};
  s.p = {1, 0};
  std::vector<double> answers{1, NAN};
  size_t k = 0;
  s.run([&](const vec &) { return k < answers.size() ? answers[k++] : -1.0; });
  ASSERT_EQ(s.lambdas.size(), 3u);
  EXPECT_EQ(s.lambdas[1], 0.25);
  EXPECT_EQ(s.lambdas[2], static_cast<double>(0.1f) * 0.25);
  EXPECT_EQ(s.iretcd, 0);
}

TEST(Lnsrch, ReportsFailureWhenTheStepFactorFallsBelowTheTolerance) {
  line_search s;
  s.x = {1, 1};
  s.f = 0;
  s.g = {-1, -1};
  s.p = {1, 1};
  s.steptl = 1e-3;
  const rc_run r = s.run([](const vec &) { return 1.0; });  // never lower
  EXPECT_EQ(s.iretcd, 1);
  EXPECT_LT(r.requests.size(), 20u);
}

TEST(Lnsrch, TreatsATrialValueThatIsNotANumberAsTooLarge) {
  // The published test accepted it: the line search would end at a point where f is undefined.
  line_search s;
  s.f = bowl(s.x);
  s.g = {1, 1};
  s.p = {-1, -1};
  s.run([](const vec &v) { return v[0] < 0.9 ? NAN : bowl(v); });
  EXPECT_EQ(s.iretcd, 0);
  EXPECT_FALSE(std::isnan(s.fpls));
  EXPECT_LT(s.fpls, s.f);
  EXPECT_GE(s.xpls[0], 0.9);
}

// ---- Trust-region steps -----------------------------------------------------------------------

TEST(Hookst, TakesTheNewtonStepUpToOneAndAHalfRadii) {
  const int nr = 2, n = 2, fstime_true = tv::flag_true;
  vec g{-3, -4}, p{3, 4}, sx{1, 1}, sc(2), wrk0(2), a(4, 0.0), udiag{1, 1};
  a[0] = 1;
  a[3] = 1;
  for (double dlt0 : {5.0 / 1.5, 5.0 / 1.4}) {
    double dlt = dlt0, amu = 0.5, dltp = 0, phi = 0, phip0 = 0;
    const double rnwtln = 5;
    int fstime = fstime_true, nwtake = 7;
    tv::HOOKST(&nr, &n, g.data(), a.data(), udiag.data(), p.data(), sx.data(), &rnwtln, &dlt,
               &amu, &dltp, &phi, &phip0, &fstime, sc.data(), &nwtake, wrk0.data(), &epsm,
               nullptr);
    EXPECT_TRUE(tv::is_true(nwtake)) << dlt0;
    EXPECT_EQ(sc, p);
    EXPECT_EQ(amu, 0.0);
    EXPECT_EQ(dlt, std::fmin(dlt0, rnwtln));
  }
  // Beyond 1.5 radii: a shorter step, within [0.75, 1.5] radii.
  double dlt = 1, amu = 0, dltp = 0, phi = 0, phip0 = 0;
  const double rnwtln = 5;
  int fstime = fstime_true, nwtake = 7;
  // H = diag(1, 1) in the upper triangle and UDIAG, L = I in the lower.
  tv::HOOKST(&nr, &n, g.data(), a.data(), udiag.data(), p.data(), sx.data(), &rnwtln, &dlt, &amu,
             &dltp, &phi, &phip0, &fstime, sc.data(), &nwtake, wrk0.data(), &epsm, nullptr);
  EXPECT_FALSE(tv::is_true(nwtake));
  const double len = std::hypot(sc[0], sc[1]);
  EXPECT_GE(len, 0.75);
  EXPECT_LE(len, 1.5);
  EXPECT_NEAR(sc[0] / sc[1], 0.75, 1e-12) << "along -g for H = I";
}

TEST(Dogstp, FirstCallWithoutARadiusTakesTheCauchyLength) {
  const int nr = 2, n = 2;
  // H = diag(1, 4), L = diag(1, 2); g = (-1, -1): Newton step (1, 0.25).
  vec g{-1, -1}, p{1, 0.25}, sx{1, 1}, ssd(2), v(2), sc(2), a{1, 0, 0, 2};
  const double rnwtln = std::hypot(1, 0.25);
  for (double stepmx : {100.0, 0.1}) {
    double dlt = -1, cln = 0, eta = 0;
    int nwtake = 0, fstdog = tv::flag_true;
    tv::DOGSTP(&nr, &n, g.data(), a.data(), p.data(), sx.data(), &rnwtln, &dlt, &nwtake, &fstdog,
               ssd.data(), v.data(), &cln, &eta, sc.data(), nullptr, &stepmx);
    // Cauchy length |g|^3 / (g' H g) = 2 sqrt 2 / 5.
    EXPECT_NEAR(cln, 2 * std::sqrt(2.0) / 5, 1e-15);
    EXPECT_EQ(dlt, std::fmin(cln, stepmx));
    EXPECT_FALSE(tv::is_true(fstdog));
    EXPECT_NEAR(std::hypot(sc[0], sc[1]), dlt, 1e-14) << "a step of the radius's length";
  }
}

TEST(Tregup, AStartOfATrustRegionStepClearsTheSavedValue) {
  const int nr = 2, n = 2, method = 2, nwtake = 0;
  vec x{1, 1}, g{1, 1}, a{1, 0, 0, 1}, sc{-1, -1}, sx{1, 1}, xplsp{9, 9}, xpls(2), xx(2), udiag(2);
  double f = 1, dlt = std::sqrt(2.0), fplsp = 42, fpls = 0, yy = 0, stepmx = 100, steptl = 1e-6;
  int iretcd = 4, mxtake = 0;
  run_rc(
      n, xx,
      [&](int *irev) {
        tv::TREGUP_R(&nr, &n, x.data(), &f, g.data(), a.data(), sc.data(), sx.data(), &nwtake,
                     &stepmx, &steptl, &dlt, &iretcd, xplsp.data(), &fplsp, xpls.data(), &fpls,
                     &mxtake, nullptr, &method, udiag.data(), xx.data(), &yy, irev);
      },
      [&](int, const vec &p) { yy = bowl(p) + 0.3; });
  // f falls by 0.7 where the model predicts 1: the point is taken as it is, not compared with the
  // saved one.
  EXPECT_EQ(fplsp, 0.0);
  EXPECT_EQ(iretcd, 0);
  EXPECT_EQ(xpls, (vec{0, 0}));
  EXPECT_EQ(fpls, 0.3);
  EXPECT_EQ(xplsp, (vec{9, 9}));
}

}  // namespace
