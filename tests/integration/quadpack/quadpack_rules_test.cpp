// The Gauss-Kronrod rules, the epsilon algorithm and the drivers' argument checks, over the core's
// objects: the tables against an independent high-precision computation and by the degrees the
// rules integrate exactly, the order of the requests, the results against GSL's rules (an
// independent implementation of QUADPACK's), and the hooks.
#include <gtest/gtest.h>

#include <gsl/gsl_integration.h>

#include <cmath>
#include <vector>

#include "integration/quadpack/quadpack.h"
#include "recording_hooks.h"

namespace {

// One row of reference data per rule pair; the arrays hold up to n + 1 = 31 Kronrod entries and 16
// Gauss weights, and the rows of gauss_kronrod_cases are indexed in the same order as tables.
struct gauss_kronrod_reference {
  int n;
  double xgk[31];
  double wgk[31];
  double wg[16];
};
#include "gauss_kronrod_ref.inc"

// Index r here must match gauss_kronrod_cases[r]: 15, 21, 31, 41, 51 and 61 points, in that order.
const tv::gauss_kronrod_table *const tables[] = {&tv::dqk15_table, &tv::dqk21_table,
                                                 &tv::dqk31_table, &tv::dqk41_table,
                                                 &tv::dqk51_table, &tv::dqk61_table};

// Equality is exact, not within a tolerance. Each table has n + 1 Kronrod entries, the last being
// the centre, and (n + 1) / 2 Gauss weights; for n = 7 that is 8 and 4.
TEST(GaussKronrodTables, AgreeWithTheIndependentComputationToTheLastBit) {
  for (int r = 0; r < 6; ++r) {
    const gauss_kronrod_reference &ref = gauss_kronrod_cases[r];
    const tv::gauss_kronrod_table &t = *tables[r];
    ASSERT_EQ(t.n, ref.n);
    for (int i = 0; i <= t.n; ++i) {
      EXPECT_EQ(t.xgk[i], ref.xgk[i]) << "n " << t.n << " xgk " << i + 1;
      EXPECT_EQ(t.wgk[i], ref.wgk[i]) << "n " << t.n << " wgk " << i + 1;
    }
    for (int i = 0; i < (t.n + 1) / 2; ++i)
      EXPECT_EQ(t.wg[i], ref.wg[i]) << "n " << t.n << " wg " << i + 1;
  }
  // DQK15I's own copy: the 7/15 data, with the Gauss weights at the even places.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(tv::dqk15i_xgk[i], gauss_kronrod_cases[0].xgk[i]);
    EXPECT_EQ(tv::dqk15i_wgk[i], gauss_kronrod_cases[0].wgk[i]);
    // Odd places carry the Gauss weights in order: i = 1 gives wg[0] and i = 7 gives wg[3].
    EXPECT_EQ(tv::dqk15i_wg[i], i % 2 == 0 ? 0.0 : gauss_kronrod_cases[0].wg[i / 2]);
  }
}

// The Kronrod rule integrates x^k exactly up to k = 3n + 1, the Gauss rule up to 2n - 1.
TEST(GaussKronrodTables, IntegrateMonomialsExactlyToTheirDegree) {
  // The rules are symmetric, so odd monomials vanish and only even k are checked against the exact
  // integral over [-1, 1], 2 / (k + 1). For n = 7 the Kronrod loop runs to k = 22 and the Gauss
  // loop to k = 12.
  for (const tv::gauss_kronrod_table *tp : tables) {
    const tv::gauss_kronrod_table &t = *tp;
    auto kronrod = [&](int k) {
      // The centre abscissa is zero, so its weight counts only for x^0; every other abscissa
      // stands for a ± pair, hence the factor 2. Sums are in long double so rounding stays below
      // the tolerance.
      long double s = k == 0 ? t.wgk[t.n] : 0.0L;
      for (int i = 0; i < t.n; ++i) s += 2.0L * t.wgk[i] * std::pow((long double)t.xgk[i], k);
      return s;
    };
    auto gauss = [&](int k) {
      // Gauss abscissae sit at the odd places of xgk; an odd n also puts a Gauss point at the
      // centre, with weight wg[n / 2].
      long double s = (t.n % 2 == 1 && k == 0) ? t.wg[t.n / 2] : 0.0L;
      for (int j = 0; j < t.n / 2; ++j)
        s += 2.0L * t.wg[j] * std::pow((long double)t.xgk[2 * j + 1], k);
      return s;
    };
    for (int k = 0; k <= 3 * t.n + 1; k += 2)
      EXPECT_NEAR((double)kronrod(k), 2.0 / (k + 1), 4e-16) << "Kronrod n " << t.n << " x^" << k;
    for (int k = 0; k <= 2 * t.n - 1; k += 2)
      EXPECT_NEAR((double)gauss(k), 2.0 / (k + 1), 4e-16) << "Gauss n " << t.n << " x^" << k;
  }
}

using rule_routine = void (*)(const double *, const double *, double *, double *, double *,
                              double *, double *, const double *, int *);

struct rule_run {
  std::vector<int> requests;
  std::vector<double> points;
  double result, abserr, resabs, resasc;
};

// Drives a reverse-communication rule: while irev is nonzero, record the request code and point
// and hand back f there in yy. The cap of 200 requests ends the loop if a rule never finishes, and
// first_irev lets a test enter with any state word.
template <typename F>
rule_run run_rule(rule_routine rule, double a, double b, F f, int first_irev = 0) {
  rule_run r{};
  double xx = 0, yy = 0;
  int irev = first_irev;
  do {
    rule(&a, &b, &r.result, &r.abserr, &r.resabs, &r.resasc, &xx, &yy, &irev);
    if (irev != 0) {
      r.requests.push_back(irev);
      r.points.push_back(xx);
      yy = f(xx);
    }
  } while (irev != 0 && r.requests.size() < 200);
  return r;
}

TEST(DQK15_R, AsksCentreThenGaussPairsThenKronrodPairsLeftPointFirst) {
  // On [0, 2] the centre is 1 and the half-length 1, so each point is 1 ± an abscissa. Codes 2/3
  // are the Gauss pairs at odd places of xgk and 4/5 the Kronrod pairs at even places.
  const rule_run r = run_rule(tv::DQK15_R, 0, 2, [](double) { return 1.0; });
  const std::vector<int> order = {1, 2, 3, 2, 3, 2, 3, 4, 5, 4, 5, 4, 5, 4, 5};
  EXPECT_EQ(r.requests, order);
  const double *x = tv::dqk15_table.xgk;
  const std::vector<double> points = {1,        1 - x[1], 1 + x[1], 1 - x[3], 1 + x[3],
                                      1 - x[5], 1 + x[5], 1 - x[0], 1 + x[0], 1 - x[2],
                                      1 + x[2], 1 - x[4], 1 + x[4], 1 - x[6], 1 + x[6]};
  EXPECT_EQ(r.points, points);
  EXPECT_NEAR(r.result, 2, 4e-16);
  EXPECT_NEAR(r.resabs, 2, 4e-16);
  EXPECT_NEAR(r.resasc, 0, 1e-15);
  // With a constant f the two sums agree, so the estimate drops to its floor: with resabs 2 that
  // is 100 · 2^-52, 0x1p-52 being the double epsilon.
  EXPECT_EQ(r.abserr, 50 * 0x1p-52 * r.resabs);  // the floor of the estimate
}

TEST(DQK21_R, FirstPairAtTheOutermostGaussPointAndNoCentreGaussWeight) {
  // f is 1 at the centre only: the Gauss sum of the 10-point rule never sees it, so the whole
  // Kronrod centre weight is the difference of the two sums.
  const rule_run r =
      run_rule(tv::DQK21_R, -1, 1, [](double x) { return x == 0 ? 1.0 : 0.0; });
  // The second point is the left member of the first pair, at the outermost Gauss abscissa.
  ASSERT_EQ(r.requests.size(), 21u);
  EXPECT_EQ(r.points[1], -tv::dqk21_table.xgk[1]);
  // The half-length is 1, so the result is the centre weight alone.
  EXPECT_EQ(r.result, tv::dqk21_table.wgk[10]);
}

TEST(DQK15_R, AnIRevOutsideItsRequestsStartsAfresh) {
  const rule_run fresh = run_rule(tv::DQK15_R, 0, 1, [](double x) { return x * x; });
  for (int irev : {7, -3, 99}) {
    // Leave a rule half done, then enter with a state word that is not its request.
    double a = 5, b = 6, xx, yy = 0, r, e, ra, rs;
    int state = 0;
    // The first call from state 0 asks for the centre, the second for the next point, leaving the
    // rule mid-way on another interval.
    tv::DQK15_R(&a, &b, &r, &e, &ra, &rs, &xx, &yy, &state);
    tv::DQK15_R(&a, &b, &r, &e, &ra, &rs, &xx, &yy, &state);
    // Each state word that is not one of its requests must give exactly the points and result of a
    // fresh run on [0, 1].
    const rule_run again = run_rule(tv::DQK15_R, 0, 1, [](double x) { return x * x; }, irev);
    EXPECT_EQ(again.points, fresh.points) << irev;
    EXPECT_EQ(again.result, fresh.result) << irev;
  }
}

// p points to a variable holding a plain function pointer, which must outlive the GSL call.
double gsl_adapter(double x, void *p) { return (*static_cast<double (**)(double)>(p))(x); }

double smooth(double x) { return std::exp(x) * std::cos(3 * x); }
// The kink at 0.3 lies outside [0.5, 2.5] but inside the reversed range from 0.5 to -1.
double kink(double x) { return std::fabs(x - 0.3); }

TEST(GaussKronrodRules, GiveGslsResultsForEveryPair) {
  using gsl_rule = void (*)(const gsl_function *, double, double, double *, double *, double *,
                            double *);
  const struct {
    rule_routine ours;
    gsl_rule theirs;
  } rules[] = {{tv::DQK15_R, gsl_integration_qk15}, {tv::DQK21_R, gsl_integration_qk21},
               {tv::DQK31_R, gsl_integration_qk31}, {tv::DQK41_R, gsl_integration_qk41},
               {tv::DQK51_R, gsl_integration_qk51}, {tv::DQK61_R, gsl_integration_qk61}};
  double (*fs[])(double) = {smooth, kink};
  for (const auto &rule : rules) {
    for (auto f : fs) {
      // b = -1 makes the interval reversed.
      for (double b : {2.5, -1.0}) {
        const rule_run r = run_rule(rule.ours, 0.5, b, f);
        gsl_function g{gsl_adapter, &f};
        double result, abserr, resabs, resasc;
        rule.theirs(&g, 0.5, b, &result, &abserr, &resabs, &resasc);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so agreement with GSL is close,
        // not bitwise.
        EXPECT_DOUBLE_EQ(r.result, result);
        EXPECT_DOUBLE_EQ(r.abserr, abserr);
        EXPECT_DOUBLE_EQ(r.resabs, resabs);
        EXPECT_DOUBLE_EQ(r.resasc, resasc);
      }
    }
  }
}

struct rule_i_run {
  std::vector<int> requests;
  std::vector<double> points;
  double result, abserr, resabs, resasc;
};

template <typename F>
rule_i_run run_rule_i(double boun, int inf, double a, double b, F f) {
  rule_i_run r{};
  double xx = 0, yy = 0;
  int irev = 0;
  do {
    // Unlike run_rule, the bound and inf code go in by pointer along with the t-interval a, b.
    tv::DQK15I_R(&boun, &inf, &a, &b, &r.result, &r.abserr, &r.resabs, &r.resasc, &xx, &yy, &irev);
    if (irev != 0) {
      r.requests.push_back(irev);
      r.points.push_back(xx);
      yy = f(xx);
    }
  } while (irev != 0 && r.requests.size() < 200);
  return r;
}

TEST(DQK15I_R, MakesFifteenRequestsOnAHalfLineAndThirtyOnTheWholeLine) {
  auto decay = [](double x) { return std::exp(-std::fabs(x)); };
  // With inf = 1 and bound 0, the centre t = 0.5 maps to x = 0 + (1 - t) / t = 1, the first point.
  const rule_i_run up = run_rule_i(0, 1, 0, 1, decay);
  EXPECT_EQ(up.requests.size(), 15u);
  EXPECT_EQ(up.points[0], 1.0);
  EXPECT_EQ(up.requests[1], 3);
  EXPECT_EQ(up.requests[2], 4);
  const rule_i_run down = run_rule_i(0, -1, 0, 1, decay);
  EXPECT_EQ(down.requests.size(), 15u);
  EXPECT_EQ(down.points[0], -1.0);
  EXPECT_EQ(down.result, up.result);
  // Any inf other than ±1 counts as the whole line: each t gives x and -x, so 30 requests, and the
  // even integrand doubles the half-line result.
  for (int inf : {2, 0, 7}) {
    const rule_i_run both = run_rule_i(12.5, inf, 0, 1, decay);  // the bound is ignored
    ASSERT_EQ(both.requests.size(), 30u) << inf;
    EXPECT_EQ(both.points[0], 1.0);
    EXPECT_EQ(both.points[1], -1.0);
    const std::vector<int> pair = {3, 4, 5, 6};
    // Codes 3 to 6 cover one abscissa pair: the two transformed points first, then their
    // negatives.
    EXPECT_EQ(std::vector<int>(both.requests.begin() + 2, both.requests.begin() + 6), pair);
    EXPECT_EQ(both.points[4], -both.points[2]);
    EXPECT_EQ(both.points[5], -both.points[3]);
    EXPECT_EQ(both.result, 2 * up.result) << inf;
  }
}

TEST(DQK15I_R, IsGslsTransformedRuleOnAHalfLine) {
  // GSL's qk15 over (0, 1] of f(x(t))/t^2, x(t) = 1 + (1 - t)/t.
  static double (*f)(double) = [](double x) { return 1 / (1 + x * x); };
  double (*g)(double) = [](double t) {
    const double x = 1 + (1 - t) / t;
    return f(x) / t / t;
  };
  gsl_function gf{gsl_adapter, &g};
  double result, abserr, resabs, resasc;
  // dx = dt / t^2 under x = 1 + (1 - t) / t, which is what g applies; bound 1 and inf 1 give the
  // same map.
  gsl_integration_qk15(&gf, 0.25, 0.5, &result, &abserr, &resabs, &resasc);
  const rule_i_run r = run_rule_i(1, 1, 0.25, 0.5, f);
  EXPECT_DOUBLE_EQ(r.result, result);
  EXPECT_DOUBLE_EQ(r.abserr, abserr);
  EXPECT_DOUBLE_EQ(r.resasc, resasc);
}

TEST(DQELG, AConvergedFullTableGivesUpAnElementInsteadOfGrowingPastItsPlaces) {
  // 50 elements whose last three agree: the published routine returns at once with N still 50,
  // and the caller's next element would go to place 51, the next table to place 53 of 52.
  double epstab[52 + 8];
  // Places 53 to 60 are sentinels: any write past the 52 places of the table would change them
  // from -7.
  for (double &v : epstab) v = -7;
  // Elements are 1 + 1/(i + 1) for i below 47, then three equal to 1.
  for (int i = 0; i < 50; ++i) epstab[i] = 1 + (i < 47 ? 1.0 / (i + 1) : 0.0);
  int n = 50, nres = 5;
  double result, abserr, res3la[3] = {1, 1, 1};
  tv::DQELG(&n, epstab, &result, &abserr, res3la, &nres);
  EXPECT_EQ(result, 1.0);
  EXPECT_LE(n, 49);
  for (int i = 52; i < 60; ++i) EXPECT_EQ(epstab[i], -7) << "place " << i + 1;
}

TEST(DQELG, ExtrapolatesTheLimitOfALinearlyConvergingSequence) {
  // Partial sums of a geometric series converge to 2 with ratio 1/2; Wynn's epsilon algorithm
  // finds the limit from a few of them.
  double epstab[52] = {};
  double res3la[3] = {};
  int n = 0, nres = 0;
  double result = 0, abserr = 0, sum = 0, term = 1;
  // Partial sums 1, 1.5, 1.75, 1.875, 1.9375; from the third on the result must be exactly 2.
  for (int k = 0; k < 5; ++k) {
    sum += term;
    term *= 0.5;
    epstab[n++] = sum;
    tv::DQELG(&n, epstab, &result, &abserr, res3la, &nres);
    if (k >= 2) {
      EXPECT_EQ(result, 2.0) << k + 1 << " partial sums";
    }
  }
  // The fifth sum makes three equal elements: convergence, with the floor of the estimate.
  EXPECT_EQ(abserr, 5 * 0x1p-52 * 2);
}

TEST(QuadratureDrivers, RefuseALimitBelowOneAndAShortWorkspaceThroughTheHook) {
  const struct {
    const char *what;
    int limit, lenw;
    int code;
  } rows[] = {
      {"limit 0", 0, 100, -6},
      {"limit -3 and lenw short: the limit wins", -3, -1, -6},
      {"lenw 4 limit - 1", 10, 39, -12},
  };
  for (const auto &row : rows) {
    // Outputs start at 9 so the zeroing on refusal is visible.
    double a = 0, b = 1, ea = 0, er = 1e-8, result = 9, abserr = 9, xx = 0, yy = 0;
    double work[64];
    int key = 1, neval = 9, last = 9, iwork[16], ier = 0, irev = 0;
    tvtest::hook_calls.clear();
    tv::DQAG_R(&a, &b, &ea, &er, &key, &row.limit, &result, &abserr, &neval, &last, work,
               &row.lenw, iwork, &ier, &xx, &yy, &irev);
    EXPECT_EQ(ier, row.code) << row.what;
    EXPECT_EQ(irev, 0) << row.what;
    EXPECT_EQ(result, 0.0);
    EXPECT_EQ(abserr, 0.0);
    EXPECT_EQ(neval, 0);
    EXPECT_EQ(last, 0);
    ASSERT_EQ(tvtest::hook_calls.size(), 1u) << row.what;
    EXPECT_EQ(tvtest::hook_calls[0].hook, "arg_error_hook");
    EXPECT_EQ(tvtest::hook_calls[0].name, "DQAG_R");
    // The hook gets the code negated, with the routine name and its length.
    EXPECT_EQ(tvtest::hook_calls[0].k, -row.code);
    EXPECT_EQ(tvtest::hook_calls[0].name_length, 6);

    double bound = 0;
    int inf = 1;
    tvtest::hook_calls.clear();
    ier = 0;
    tv::DQAGI(&bound, &inf, &ea, &er, &row.limit, &result, &abserr, &neval, &last, work,
              &row.lenw, iwork, &ier, &xx, &yy, &irev);
    // DQAGI reports each refusal one above DQAG_R: -5 and -11.
    EXPECT_EQ(ier, row.code + 1) << row.what;
    ASSERT_EQ(tvtest::hook_calls.size(), 1u) << row.what;
    EXPECT_EQ(tvtest::hook_calls[0].name, "DQAGI");
    EXPECT_EQ(tvtest::hook_calls[0].k, -row.code - 1);
    EXPECT_EQ(tvtest::hook_calls[0].name_length, 5);
  }
}

}  // namespace
