// Brent's minimiser in its C forms: minima against closed forms, the first point of the search, the
// cases of the published routine that could run for ever, intervals whose sums overflow, the
// callback and reverse-communication forms step for step, and the protocol of the state word.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tarvex.h"

namespace {

std::vector<double> asked;
double (*user_function)(double) = nullptr;

double recording(double x) {
  asked.push_back(x);
  return user_function(x);
}

// (3 - sqrt 5)/2 as the published routine writes it, and sqrt(2^-53).
constexpr double golden = 0.3819660112501051;
constexpr double eps = 1.0536712127723509e-08;
constexpr double smallest_normal = 2.2250738585072014e-308;
// No problem asks for more values than this (the minimiser's last guard).
constexpr int evaluation_cap = 10000;

double shifted_square(double x) { return (x - 2) * (x - 2); }
double cosine(double x) { return std::cos(x); }
double x_log_x(double x) { return x * std::log(x); }
double exp_minus_2x(double x) { return std::exp(x) - 2 * x; }
double quartic(double x) { return (x * x - 2) * (x * x - 2); }
double kink(double x) { return std::fabs(x - 0.3); }
double rising(double x) { return x; }
double square(double x) { return x * x; }
double absolute(double x) { return std::fabs(x); }
double always_nan(double) { return std::numeric_limits<double>::quiet_NaN(); }
double always_infinite(double) { return std::numeric_limits<double>::infinity(); }
double minus_infinite_left(double x) { return x < 0.5 ? -HUGE_VAL : x; }
double falling(double x) { return -x; }
double minus_absolute(double x) { return -std::fabs(x); }
// Kinks far out, where a + b or b - a of an interval around them overflows.
double kink_at_1_42e308(double x) { return std::fabs(x - 1.42e308); }
double kink_at_minus_1_42e308(double x) { return std::fabs(x + 1.42e308); }
double kink_at_1_0786e308(double x) { return std::fabs(x - 1.0786e308); }
double kink_at_3e307(double x) { return std::fabs(x - 3e307); }
double kink_at_minus_5e307(double x) { return std::fabs(x + 5e307); }
double kink_at_1e308(double x) { return std::fabs(x - 1e308); }

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The first point a + c (b - a) of the published routine; where b - a overflows, the same formula
// at half the scale (halving numbers that large is exact, so this is its value without overflow).
double first_point(double a, double b) {
  if (std::isinf(b - a) && std::isfinite(a) && std::isfinite(b))
    return 2 * (0.5 * a + golden * (0.5 * b - 0.5 * a));
  return a + golden * (b - a);
}

struct min_case {
  const char *what;
  double (*f)(double);
  double a, b, tol;
  double minimum;   // expected abscissa (NaN: none to compare)
  double slack;     // allowed distance beyond the tolerance of the stopping test
  int evaluations;  // expected count (0: not fixed by the rules)
};

const min_case min_cases[] = {
    {"(x-2)^2 on [0, 5]", shifted_square, 0, 5, 1e-6, 2, 0, 0},
    {"cos x at pi", cosine, 2, 4, 1e-10, 3.14159265358979323846, 0, 0},
    {"x ln x at 1/e", x_log_x, 0.1, 1, 1e-9, 0.36787944117144232160, 0, 0},
    {"e^x - 2x at ln 2", exp_minus_2x, -1, 3, 1e-9, 0.69314718055994530942, 0, 0},
    {"(x^2-2)^2 at sqrt 2", quartic, 0, 3, 1e-9, 1.41421356237309504880, 0, 0},
    {"|x - 0.3|, a kink", kink, 0, 1, 1e-9, 0.3, 0, 0},
    {"minimum at the end a", rising, 1, 2, 1e-6, 1, 0, 0},
    // a > b: the stopping test holds after the first value.
    {"reversed interval", square, 5, 0, 1e-6, 5 + golden * (0 - 5), 0, 1},
    {"a = b", square, 0.75, 0.75, 1e-6, 0.75, 0, 1},
    // The published routine runs for ever on these.
    // x^2 is 0 for every |x| below 1.5e-162: each such point is a minimum of the computed f.
    {"tol 0, minimum at exactly 0", square, -1, 1, 0, 0, 1.5e-162, 0},
    {"tol 0, kink at exactly 0", absolute, -1, 1, 0, 0, 0, 0},
    {"negative tol", square, -1, 1, -1, 0, 1.5e-162, 0},
    {"NaN tol", square, -1, 1, nan, 0, 1.5e-162, 0},
    {"tol 0 on the widest interval", absolute, -8e307, 8e307, 0, 0, 0, 0},
    {"f always NaN", always_nan, 0, 1, 1e-6, nan, 0, 0},
    {"f always infinite", always_infinite, 0, 1, 1e-6, nan, 0, 0},
    {"f -infinite on the left", minus_infinite_left, 0, 1, 1e-6, nan, 0, 0},
    // The first point is not finite: one value, and the search ends.
    {"infinite end", square, -inf, 1, 1e-6, nan, 0, 1},
    {"NaN end", square, nan, 1, 1e-6, nan, 0, 1},
};

// Finite intervals on which a + b, b - a or the distance from a point to an end exceeds the largest
// double: every point and the answer stay inside, and the minimum is met as anywhere else.
const min_case huge_cases[] = {
    {"a + b overflows", kink_at_1_42e308, 1e308, 1.7e308, 0, 1.42e308, 0, 0},
    {"a + b overflows, negative", kink_at_minus_1_42e308, -1.7e308, -1e308, 0, -1.42e308, 0, 0},
    {"later sums overflow on 0 to DBL_MAX", kink_at_1_0786e308, 0, DBL_MAX, 0, 1.0786e308, 0, 0},
    {"minimum at the end b, a + b overflows", minus_absolute, 1e308, 1.5e308, 0, 1.5e308, 0, 0},
    {"b - a overflows", kink_at_3e307, -1e308, 1e308, 0, 3e307, 0, 0},
    {"b - a overflows, tol 1e-6", kink_at_3e307, -1e308, 1e308, 1e-6, 3e307, 0, 0},
    {"-DBL_MAX to DBL_MAX", kink_at_minus_5e307, -DBL_MAX, DBL_MAX, 0, -5e307, 0, 0},
    {"-DBL_MAX to DBL_MAX, kink at exactly 0", absolute, -DBL_MAX, DBL_MAX, 0, 0, 0, 0},
    {"-1.7e308 to 1.7e308, kink at exactly 0", absolute, -1.7e308, 1.7e308, 0, 0, 0, 0},
    {"minimum at -DBL_MAX", rising, -DBL_MAX, DBL_MAX, 0, -DBL_MAX, 0, 0},
    {"minimum at DBL_MAX", falling, -DBL_MAX, DBL_MAX, 0, DBL_MAX, 0, 0},
    {"tol DBL_MAX", kink_at_1e308, -DBL_MAX, DBL_MAX, DBL_MAX, 1e308, 0, 0},
    // The first point x = -1.78e307 has both ends within 2 tol1 = 1.198e308 (b - x = 1.168e308):
    // the stopping test holds at once although b - a = 1.89e308 overflows.
    {"tol DBL_MAX, the test holds while b - a overflows", kink_at_3e307, -9e307, 9.9e307, DBL_MAX,
     3e307, 0, 1},
    // One value, as on any interval of these kinds.
    {"a = b = 1e308", square, 1e308, 1e308, 0, 1e308, 0, 1},
    {"a = b = -DBL_MAX", square, -DBL_MAX, -DBL_MAX, 0, -DBL_MAX, 0, 1},
    {"reversed, a + b overflows", square, 1.7e308, 1e308, 0, first_point(1.7e308, 1e308), 0, 1},
    {"reversed, b - a overflows", square, 1e308, -1e308, 1e-6, first_point(1e308, -1e308), 0, 1},
    {"reversed, DBL_MAX to -DBL_MAX", square, DBL_MAX, -DBL_MAX, 0, first_point(DBL_MAX, -DBL_MAX),
     0, 1},
};

void PrintTo(const min_case &k, std::ostream *os) { *os << k.what; }

class MinCases : public ::testing::TestWithParam<min_case> {};

TEST_P(MinCases, CallbackFormFindsTheMinimumAndReturns) {
  const min_case &k = GetParam();
  asked.clear();
  user_function = k.f;
  const double x = _dfmin(k.a, k.b, recording, k.tol);
  ASSERT_FALSE(asked.empty());
  const double first = first_point(k.a, k.b);
  EXPECT_EQ(std::memcmp(&asked.front(), &first, sizeof first), 0)
      << "the first point is the golden-section point";
  EXPECT_LT(static_cast<int>(asked.size()), evaluation_cap) << "the last guard had to stop it";
  if (std::isfinite(k.a) && std::isfinite(k.b)) {
    const double lo = std::fmin(k.a, k.b), hi = std::fmax(k.a, k.b);
    for (std::size_t i = 0; i < asked.size(); ++i)
      EXPECT_TRUE(asked[i] >= lo && asked[i] <= hi) << "point " << i << " " << asked[i];
    EXPECT_TRUE(x >= lo && x <= hi) << x;
  }
  if (k.evaluations != 0) {
    EXPECT_EQ(static_cast<int>(asked.size()), k.evaluations);
  }
  if (asked.size() == 1) {
    EXPECT_EQ(std::memcmp(&x, &first, sizeof x), 0) << "one value: the answer is its point";
  }
  if (!std::isnan(k.minimum)) {
    // The stopping test leaves the minimum within 2 tol1 of x.
    const double tol = k.tol > 0 ? k.tol : 0.0;
    const double tol1 = std::fmax(eps * std::fabs(x) + tol / 3, smallest_normal);
    EXPECT_NEAR(x, k.minimum, 2 * tol1 + k.slack) << x;
  }
}

TEST_P(MinCases, ReverseCommunicationAsksForTheSamePointsAndEndsAlike) {
  const min_case &k = GetParam();
  asked.clear();
  user_function = k.f;
  const double x1 = _dfmin(k.a, k.b, recording, k.tol);
  const std::vector<double> by_callback = asked;

  std::vector<double> by_request;
  double xx = 0, fx = 0;
  int irev = 0;
  do {
    _dfmin_r(k.a, k.b, k.tol, &xx, fx, &irev);
    if (irev != 0) {
      EXPECT_EQ(irev, by_request.empty() ? 1 : 2);
      by_request.push_back(xx);
      fx = k.f(xx);
    }
  } while (irev != 0 && by_request.size() <= static_cast<std::size_t>(evaluation_cap));
  ASSERT_EQ(by_request.size(), by_callback.size());
  for (std::size_t i = 0; i < by_request.size(); ++i)
    EXPECT_EQ(std::memcmp(&by_request[i], &by_callback[i], sizeof(double)), 0) << "point " << i;
  EXPECT_EQ(std::memcmp(&xx, &x1, sizeof xx), 0);
}

std::string case_name(const ::testing::TestParamInfo<min_case> &p) {
  std::string s = p.param.what;
  for (char &ch : s)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
}

INSTANTIATE_TEST_SUITE_P(Table, MinCases, ::testing::ValuesIn(min_cases), case_name);
INSTANTIATE_TEST_SUITE_P(HugeIntervals, MinCases, ::testing::ValuesIn(huge_cases), case_name);

TEST(DfminSearch, NeverAsksCloserThanTol1ToTheBestPoint) {
  // (x - 2)^2 on [0, 5] with tol 1e-6: every new point keeps tol1 away from every earlier best.
  asked.clear();
  user_function = shifted_square;
  const double x = _dfmin(0, 5, recording, 1e-6);
  EXPECT_EQ(asked.front(), 1.9098300562505255);
  double best = asked[0];
  for (std::size_t i = 1; i < asked.size(); ++i) {
    const double tol1 = eps * std::fabs(best) + 1e-6 / 3;
    EXPECT_GE(std::fabs(asked[i] - best), tol1 * (1 - 1e-9)) << "point " << i;
    if (shifted_square(asked[i]) <= shifted_square(best)) best = asked[i];
  }
  EXPECT_EQ(x, best);
}

// A whole solve through _dfmin_r from a given first state word.
std::vector<double> minimise_r(double (*f)(double), double a, double b, double tol, int first_irev,
                               double *x_out) {
  std::vector<double> points;
  double xx = 0, fx = 0;
  int irev = first_irev;
  do {
    _dfmin_r(a, b, tol, &xx, fx, &irev);
    if (irev != 0) {
      points.push_back(xx);
      fx = f(xx);
    }
  } while (irev != 0 && points.size() < 1000);
  *x_out = xx;
  return points;
}

TEST(DfminProtocol, AStateWordNotHandedOutStartsANewProblem) {
  double x0;
  const std::vector<double> fresh = minimise_r(cosine, 2, 4, 1e-10, 0, &x0);
  const struct {
    const char *what;
    int first_irev;
  } rows[] = {
      {"a first call with a foreign state", 7},
      {"a negative state", -1},
      {"request 2 when none is outstanding", 2},
      {"request 1 when none is outstanding", 1},
  };
  for (const auto &row : rows) {
    double x;
    EXPECT_EQ(minimise_r(cosine, 2, 4, 1e-10, row.first_irev, &x), fresh) << row.what;
    EXPECT_EQ(x, x0) << row.what;
  }
}

TEST(DfminProtocol, RestartWithZeroInTheMiddleDropsTheEarlierProblem) {
  double xx = 0, fx = 0;
  int irev = 0;
  for (int i = 0; i < 6; ++i) {
    _dfmin_r(0, 5, 1e-6, &xx, fx, &irev);
    fx = shifted_square(xx);
  }
  ASSERT_EQ(irev, 2);
  double x;
  const std::vector<double> points = minimise_r(cosine, 2, 4, 1e-10, 0, &x);
  EXPECT_EQ(points.front(), 2 + golden * 2);
  EXPECT_NEAR(x, 3.14159265358979323846, 2 * (eps * 3.2 + 1e-10 / 3));
}

TEST(DfminProtocol, AContinuationAfterAnotherProblemStartsAfresh) {
  double xx = 0, fx = 0;
  int irev = 0;
  for (int i = 0; i < 3; ++i) {
    _dfmin_r(0, 5, 1e-6, &xx, fx, &irev);
    fx = shifted_square(xx);
  }
  ASSERT_EQ(irev, 2);
  _dfmin(2, 4, cosine, 1e-10);
  _dfmin_r(0, 5, 1e-6, &xx, fx, &irev);
  EXPECT_EQ(irev, 1);
  EXPECT_EQ(xx, golden * 5);
}

}  // namespace
