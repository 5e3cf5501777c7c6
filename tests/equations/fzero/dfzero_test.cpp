// The zero finder in its C forms: roots against closed forms and published values, the end cases of
// the bracketing rules, brackets whose length overflows, the callback and the reverse-communication
// forms step for step, the protocol of the state word, and the reports on the standard error
// stream.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "capture.h"
#include "tarvex.h"

namespace {

// Every point a callback is asked for, in order.
std::vector<double> asked;

double (*user_function)(double) = nullptr;

double recording(double x) {
  asked.push_back(x);
  return user_function(x);
}

double sqrt2_f(double x) { return x * x - 2; }
double cbrt2_f(double x) { return x * x * x - 2; }
double ln2_f(double x) { return std::exp(x) - 2; }
double dottie_f(double x) { return std::cos(x) - x; }
double pi_f(double x) { return std::sin(x); }
double at_one_f(double x) { return x - 1; }
double at_three_f(double x) { return x - 3; }
double positive_f(double x) { return (x - 1) * (x - 1) + 1; }
double pole_f(double x) { return 1 / (x - 1); }
// A jump at 0 with no zero: the relative tolerance shrinks with |b|, so the bracket around 0 never
// gets small enough before the evaluation limit.
double jump_f(double x) { return x <= 0 ? -1.0 : 1.0; }
// Zeros far out, where c - b of a bracket around them overflows.
double at_3e307_f(double x) { return x - 3e307; }
double at_minus_1_5e308_f(double x) { return x + 1.5e308; }
double jump_at_1e307_f(double x) { return x <= 1e307 ? -1.0 : 1.0; }
double positive_huge_f(double x) { return (x / 1e308) * (x / 1e308) + 1; }

constexpr double two_pow_m51 = 4.440892098500626e-16;
// cos x = x (the Dottie number), published to more digits than a double holds.
constexpr double dottie = 0.73908513321516064166;

struct zero_case {
  const char *what;
  double (*f)(double);
  double b, c, r, re, ae;
  int info;           // expected
  double root;        // expected b (NaN: no root to compare)
  int evaluations;    // expected count (0: not fixed by the rules)
};

const zero_case zero_cases[] = {
    {"sqrt 2, guess inside", sqrt2_f, 0, 2, 1, 0, 0, 0, std::sqrt(2.0), 0},
    {"sqrt 2, reversed interval", sqrt2_f, 2, 0, 1, 0, 0, 0, std::sqrt(2.0), 0},
    {"sqrt 2, guess outside", sqrt2_f, 0, 2, 5, 0, 0, 0, std::sqrt(2.0), 0},
    {"sqrt 2, loose tolerances", sqrt2_f, 0, 2, 1, 1e-6, 1e-8, 0, std::sqrt(2.0), 0},
    // e^x - 2 vanishes exactly at the double nearest ln 2.
    {"ln 2, f(b) exactly 0", ln2_f, 0, 1, 0.5, 1e-12, 0, 1, std::log(2.0), 0},
    {"Dottie number", dottie_f, 0, 1, 0.5, 0, 0, 0, dottie, 0},
    {"pi from sin x", pi_f, 3, 4, 3.5, 0, 0, 0, 3.14159265358979323846, 0},
    // x^3 - 2 vanishes exactly at the double nearest the cube root of 2.
    {"cube root of 2, f(b) exactly 0", cbrt2_f, 0, 2, 1, 0, 0, 1, std::cbrt(2.0), 0},
    // f(b) = 0 at the start: f at the guess, at b, at c (same signs), then info 1 at once.
    {"root at the end b", at_one_f, 1, 3, 2, 0, 0, 1, 1.0, 3},
    {"root at the end c", at_three_f, 1, 3, 2, 0, 0, 1, 3.0, 3},
    // b = c: f at c, then at b (the same point); the interval test comes first: info 3.
    {"empty interval", sqrt2_f, 1, 1, 0, 0, 0, 3, 1.0, 2},
    {"empty interval on a zero", at_one_f, 1, 1, 1, 0, 0, 3, 1.0, 2},
    {"no sign change", positive_f, 0, 3, 0.5, 0, 0, 3, NAN, 0},
    {"sign change at a pole", pole_f, 0, 3, 2, 0, 0, 2, 1.0, 0},
    {"evaluation limit", jump_f, -1, 1, 0.5, 0, 0, 4, NAN, 500},
    // c - b beyond the largest double: the bracket is halved all the same (r outside: c comes
    // first).
    {"c - b overflows", at_3e307_f, -DBL_MAX, DBL_MAX, HUGE_VAL, 0, 0, 0, 3e307, 0},
    {"c - b overflows, zero near an end", at_minus_1_5e308_f, -DBL_MAX, DBL_MAX, HUGE_VAL, 0, 0, 0,
     -1.5e308, 0},
    {"c - b overflows, a jump", jump_at_1e307_f, -1.5e308, 1.7e308, HUGE_VAL, 0, 0, 0, 1e307, 0},
    // |c - b|/2 = 1.08e308 is below re |b| = 1.5e308 at once: f at c and at b, and the end.
    {"c - b overflows, re 1 holds at the start", jump_at_1e307_f, 1.5e308, -6.6e307, HUGE_VAL, 1, 0,
     0, 1e307, 2},
    {"c - b overflows, no sign change", positive_huge_f, -1e308, 1e308, 0.5, 0, 0, 3, NAN, 0},
    // The secant's product (b - a) f(b) overflows while |b| is beyond about 1e154, so the search
    // bisects there and 500 values do not reach the zero (as on [-1e300, 1e300]).
    {"c - b overflows, the secant overflows", at_one_f, -1e308, 1e308, HUGE_VAL, 0, 0, 4, NAN, 500},
};

void PrintTo(const zero_case &k, std::ostream *os) { *os << k.what; }

class ZeroCases : public ::testing::TestWithParam<zero_case> {};

TEST_P(ZeroCases, CallbackFormFindsTheRoot) {
  const zero_case &k = GetParam();
  double b = k.b, c = k.c;
  int info = -1;
  asked.clear();
  user_function = k.f;
  tvtest::capture_stderr([&] { _dfzero(recording, &b, &c, k.r, k.re, k.ae, &info); });
  EXPECT_EQ(info, k.info);
  if (k.evaluations != 0) {
    EXPECT_EQ(static_cast<int>(asked.size()), k.evaluations);
  }
  EXPECT_LE(static_cast<int>(asked.size()), 500);
  // Every value asked for, and the final interval, lie between the ends given.
  const double lo = std::fmin(k.b, k.c), hi = std::fmax(k.b, k.c);
  for (std::size_t i = 0; i < asked.size(); ++i)
    EXPECT_TRUE(asked[i] >= lo && asked[i] <= hi) << "point " << i << " " << asked[i];
  EXPECT_TRUE(b >= lo && b <= hi) << b;
  EXPECT_TRUE(c >= lo && c <= hi) << c;
  if (!std::isnan(k.root)) {
    const double rw = std::fmax(k.re, two_pow_m51);
    const double tol = rw * std::fabs(b) + std::fmax(k.ae, 0.0);
    // The root lies in the final interval, whose half-length is at most tol.
    EXPECT_NEAR(b, k.root, 2 * tol + 4 * two_pow_m51 * std::fabs(k.root)) << b;
  }
  if (info == 0) {
    EXPECT_NE(std::signbit(k.f(b)), std::signbit(k.f(c))) << "the final interval brackets";
    EXPECT_LE(std::fabs(k.f(b)), std::fabs(k.f(c)));
  }
  if (info == 4) {
    EXPECT_LE(std::fabs(k.f(b)), std::fabs(k.f(c)));
  }
}

TEST_P(ZeroCases, ReverseCommunicationAsksForTheSamePointsAndEndsAlike) {
  const zero_case &k = GetParam();
  double b1 = k.b, c1 = k.c;
  int info1 = -1;
  asked.clear();
  user_function = k.f;
  tvtest::capture_stderr([&] { _dfzero(recording, &b1, &c1, k.r, k.re, k.ae, &info1); });
  const std::vector<double> by_callback = asked;

  double b2 = k.b, c2 = k.c, xx = 0, yy = 0;
  int info2 = -1, irev = 0;
  std::vector<double> by_request;
  tvtest::capture_stderr([&] {
    do {
      _dfzero_r(&b2, &c2, k.r, k.re, k.ae, &info2, &xx, yy, &irev);
      if (irev != 0) {
        EXPECT_GE(irev, 1);
        EXPECT_LE(irev, 4);
        by_request.push_back(xx);
        yy = k.f(xx);
      }
    } while (irev != 0 && by_request.size() < 1000);
  });
  ASSERT_EQ(by_request.size(), by_callback.size());
  for (std::size_t i = 0; i < by_request.size(); ++i)
    EXPECT_EQ(std::memcmp(&by_request[i], &by_callback[i], sizeof(double)), 0) << "point " << i;
  EXPECT_EQ(std::memcmp(&b1, &b2, sizeof b1), 0);
  EXPECT_EQ(std::memcmp(&c1, &c2, sizeof c1), 0);
  EXPECT_EQ(info1, info2);
}

INSTANTIATE_TEST_SUITE_P(Table, ZeroCases, ::testing::ValuesIn(zero_cases),
                         [](const ::testing::TestParamInfo<zero_case> &p) {
                           std::string s = p.param.what;
                           for (char &ch : s)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return s;
                         });

// The requests of the start, by number and point.
struct request_case {
  const char *what;
  double (*f)(double);
  double b, c, r;
  std::vector<std::pair<int, double>> requests;  // the first requests: (irev, xx)
};

TEST(DfzeroRequests, TheStartAsksForTheGuessThenBThenCOnlyWhenNeeded) {
  const request_case cases[] = {
      // f(r) and f(b) differ in sign: c becomes r, f(c) is never asked for.
      {"guess inside, sign change to b", sqrt2_f, 2, 0, 1, {{1, 1.0}, {2, 2.0}, {4, 0}}},
      // f(r) and f(b) alike: c is asked for.
      {"guess inside, same sign as b", sqrt2_f, 0, 2, 1, {{1, 1.0}, {2, 0.0}, {3, 2.0}}},
      // guess outside: Z = C, so request 3 is skipped even with the same signs.
      {"guess outside", positive_f, 0, 2, 7, {{1, 2.0}, {2, 0.0}, {4, 0}}},
      // a NaN guess is not inside the interval either.
      {"NaN guess", sqrt2_f, 0, 2, NAN, {{1, 2.0}, {2, 0.0}, {4, 0}}},
  };
  for (const request_case &k : cases) {
    double b = k.b, c = k.c, xx = -99, yy = 0;
    int info = -1, irev = 0;
    for (const auto &want : k.requests) {
      _dfzero_r(&b, &c, k.r, 0, 0, &info, &xx, yy, &irev);
      EXPECT_EQ(irev, want.first) << k.what;
      if (want.first != 4) {
        EXPECT_EQ(xx, want.second) << k.what;
      }
      yy = k.f(xx);
    }
    // Leave the problem to the next test by starting afresh there.
  }
}

// A whole solve through _dfzero_r from a given first state word; returns the points asked for.
std::vector<double> solve_r(double (*f)(double), double b, double c, double r, int first_irev,
                            double *b_out, int *info_out) {
  std::vector<double> points;
  double xx = 0, yy = 0;
  int info = -1, irev = first_irev;
  tvtest::capture_stderr([&] {
    do {
      _dfzero_r(&b, &c, r, 0, 0, &info, &xx, yy, &irev);
      if (irev != 0) {
        points.push_back(xx);
        yy = f(xx);
      }
    } while (irev != 0 && points.size() < 1000);
  });
  *b_out = b;
  *info_out = info;
  return points;
}

TEST(DfzeroProtocol, AStateWordNotHandedOutStartsANewProblem) {
  double b0;
  int info0;
  const std::vector<double> fresh = solve_r(ln2_f, 0, 1, 0.5, 0, &b0, &info0);
  const struct {
    const char *what;
    int first_irev;
  } rows[] = {
      {"a first call with a foreign state", 7},
      {"a negative state", -3},
      {"a request number when none is outstanding", 4},
      {"request 1 when none is outstanding", 1},
  };
  for (const auto &row : rows) {
    double b;
    int info;
    EXPECT_EQ(solve_r(ln2_f, 0, 1, 0.5, row.first_irev, &b, &info), fresh) << row.what;
    EXPECT_EQ(b, b0) << row.what;
    EXPECT_EQ(info, info0) << row.what;
  }
}

TEST(DfzeroProtocol, RestartWithZeroInTheMiddleDropsTheEarlierProblem) {
  double b = 0, c = 2, xx = 0, yy = 0;
  int info = -1, irev = 0;
  for (int i = 0; i < 5; ++i) {  // five steps into sqrt 2
    _dfzero_r(&b, &c, 1, 0, 0, &info, &xx, yy, &irev);
    yy = sqrt2_f(xx);
  }
  ASSERT_EQ(irev, 4);
  double b0;
  int info0;
  const std::vector<double> fresh = solve_r(ln2_f, 0, 1, 0.5, 0, &b0, &info0);
  EXPECT_EQ(fresh.front(), 0.5);
  EXPECT_NEAR(b0, std::log(2.0), 1e-15);
}

TEST(DfzeroProtocol, AContinuationAfterAnotherProblemStartsAfresh) {
  // A reverse-communication problem is waiting for request 4 ...
  double b = 0, c = 2, xx = 0, yy = 0;
  int info = -1, irev = 0;
  for (int i = 0; i < 4; ++i) {
    _dfzero_r(&b, &c, 1, 0, 0, &info, &xx, yy, &irev);
    yy = sqrt2_f(xx);
  }
  ASSERT_EQ(irev, 4);
  // ... when the callback form solves another problem of the family in between.
  double b2 = 0, c2 = 1;
  int info2 = -1;
  _dfzero(dottie_f, &b2, &c2, 0.5, 0, 0, &info2);
  EXPECT_EQ(info2, 0);
  // The stale continuation is a start: it asks for f at the guess again.
  b = 0;
  c = 2;
  _dfzero_r(&b, &c, 1, 0, 0, &info, &xx, yy, &irev);
  EXPECT_EQ(irev, 1);
  EXPECT_EQ(xx, 1.0);
}

TEST(DfzeroReport, EveryNonZeroFinalInfoIsReportedOnceAndOnlyAtTheEnd) {
  tvtest::scoped_language english("en");
  const struct {
    const char *what;
    double (*f)(double);
    double b, c, r;
    const char *callback_report;
    const char *reverse_report;
  } rows[] = {
      {"converged: no report", sqrt2_f, 0, 2, 1, "", ""},
      {"f(b) = 0 is reported too", at_one_f, 1, 3, 2, "** Error number 1 occurred in dfzero\n",
       "** Error number 1 occurred in dfzero_r\n"},
      {"no sign change", positive_f, 0, 3, 0.5, "** Error number 3 occurred in dfzero\n",
       "** Error number 3 occurred in dfzero_r\n"},
      {"evaluation limit", jump_f, -1, 1, 0.5, "** Error number 4 occurred in dfzero\n",
       "** Error number 4 occurred in dfzero_r\n"},
  };
  for (const auto &row : rows) {
    double b = row.b, c = row.c;
    int info = -1;
    EXPECT_EQ(tvtest::capture_stderr([&] { _dfzero(row.f, &b, &c, row.r, 0, 0, &info); }),
              row.callback_report)
        << row.what;
    b = row.b;
    c = row.c;
    double xx = 0, yy = 0;
    int irev = 0;
    std::string during;
    std::string last;
    do {
      last = tvtest::capture_stderr([&] { _dfzero_r(&b, &c, row.r, 0, 0, &info, &xx, yy, &irev); });
      if (irev != 0) during += last;
      yy = row.f(xx);
    } while (irev != 0);
    EXPECT_EQ(during, "") << row.what;
    EXPECT_EQ(last, row.reverse_report) << row.what;
  }
}

}  // namespace
