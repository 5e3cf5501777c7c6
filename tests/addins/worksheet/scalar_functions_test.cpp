// The 17 scalar worksheet functions evaluated as formulas through the stand-in Excel: their values
// against mpmath (tools/refgen/worksheet_scalar_functions.py), the worksheet's argument order of
// the Bessel functions, and the cell that errno decides: #VALUE! for a domain error, #NUM! (no
// value) for a range error, and a NaN or an infinity without errno returned as it is. After every
// call both pools are empty and no value the host handed out is left.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "worksheet_formulas.h"

namespace {

using tv::excel::to_utf8;
using tv::excel::value;

using namespace tvtest;
const value VALUE = value::of_error(xlerrValue);
const double inf = INFINITY;

// =function(args...) in the session; the pools and the host's values are checked afterwards.
value evaluate(tvtest::worksheet_session &s, const char16_t *function,
               const std::vector<value> &args, const std::string &shows) {
  return s.evaluate(to_utf8(function), args, nullptr, shows);
}

struct reference_row {
  const char16_t *function;
  int count;
  double args[3];
  double value;
};
const reference_row reference[] = {
#include "worksheet_scalar_functions_ref.inc"
};

TEST(ScalarFunctions, AgreeWithMpmath) {
  tvtest::worksheet_session s;
  for (const reference_row &r : reference) {
    std::vector<value> args;
    std::string shows = to_utf8(r.function) + "(";
    for (int k = 0; k < r.count; ++k) {
      args.push_back(n(r.args[k]));
      shows += (k ? ", " : "") + std::to_string(r.args[k]);
    }
    shows += ")";
    value got = evaluate(s, r.function, args, shows);
    ASSERT_EQ(got.kind, value::number) << shows << ": " << describe(got);
    // The functions are tested to their last bits with the library; here a few units in the last
    // place show that the right function got the right arguments.
    EXPECT_NEAR(got.num, r.value, 8 * DBL_EPSILON * std::fabs(r.value)) << shows;
  }
  // Every function has rows.
  for (const char16_t *f : {u"WFma", u"WHypot", u"WCbrt", u"WExpm1", u"WLog1p", u"WLi", u"WEi",
                            u"WE_1", u"WDigamma", u"WBesj", u"WBesy", u"WBesi", u"WBesk",
                            u"WCelli1", u"WCelli2", u"WCelli3"}) {
    int count = 0;
    for (const reference_row &r : reference) count += std::u16string(r.function) == f;
    EXPECT_GE(count, 3) << to_utf8(f);
  }
}

struct cell_case {
  const char *shows;
  const char16_t *function;
  std::vector<value> args;
  value expected;
};

// Equal, with NaN equal to NaN.
bool same(const value &got, const value &want) {
  if (want.kind == value::number && std::isnan(want.num))
    return got.kind == value::number && std::isnan(got.num);
  return got == want;
}

void check_cells(tvtest::worksheet_session &s, const std::vector<cell_case> &cases) {
  for (const cell_case &c : cases) {
    value got = evaluate(s, c.function, c.args, c.shows);
    EXPECT_TRUE(same(got, c.expected))
        << c.shows << ": " << describe(got) << " instead of " << describe(c.expected);
  }
}

TEST(ScalarFunctions, ErrnoDecidesTheCell) {
  tvtest::worksheet_session s;
  check_cells(s, {
      // The run time's functions.
      {"fma overflows without errno: +Infinity as it is", u"WFma", {n(DBL_MAX), n(2), n(0)}, n(inf)},
      {"fma(Infinity, 0, 1): NaN without errno, as it is", u"WFma", {n(inf), n(0), n(1)},
       n(NAN)},
      {"hypot overflows with ERANGE", u"WHypot", {n(DBL_MAX), n(DBL_MAX)}, NUM},
      {"hypot just below overflow", u"WHypot", {n(DBL_MAX), n(1)}, n(DBL_MAX)},
      {"expm1 overflows with ERANGE", u"WExpm1", {n(710)}, NUM},
      {"expm1 of a large negative number: -1", u"WExpm1", {n(-1000)}, n(-1)},
      {"log1p(-1): a pole, ERANGE", u"WLog1p", {n(-1)}, NUM},
      {"log1p(-2): a domain error, EDOM", u"WLog1p", {n(-2)}, VALUE},
      {"log1p(0) after the failures", u"WLog1p", {n(0)}, n(0)},
      {"cbrt of a negative number", u"WCbrt", {n(-8)}, n(-2)},
      // The library's functions.
      {"li(-1): EDOM", u"WLi", {n(-1)}, VALUE},
      {"li(1): a pole, ERANGE", u"WLi", {n(1)}, NUM},
      {"li(0) = 0", u"WLi", {n(0)}, n(0)},
      {"Ei(0): a pole, ERANGE", u"WEi", {n(0)}, NUM},
      {"Ei(720): overflow, ERANGE", u"WEi", {n(720)}, NUM},
      {"E1(-800) = -Ei(800): overflow, ERANGE", u"WE_1", {n(-800)}, NUM},
      {"E1(0): a pole, ERANGE", u"WE_1", {n(0)}, NUM},
      {"digamma(0): EDOM", u"WDigamma", {n(0)}, VALUE},
      {"digamma(-3): EDOM", u"WDigamma", {n(-3)}, VALUE},
      {"J of a non-integral order at a negative argument: EDOM", u"WBesj", {n(-1), n(0.5)}, VALUE},
      {"Y at 0: ERANGE", u"WBesy", {n(0), n(0)}, NUM},
      {"Y at a negative argument: EDOM", u"WBesy", {n(-1), n(0)}, VALUE},
      {"I of a non-integral order at a negative argument: EDOM", u"WBesi", {n(-1), n(0.5)}, VALUE},
      {"I0(800): overflow, ERANGE", u"WBesi", {n(800), n(0)}, NUM},
      {"K at 0: ERANGE", u"WBesk", {n(0), n(0)}, NUM},
      {"K at a negative argument: EDOM", u"WBesk", {n(-1), n(0)}, VALUE},
      {"K(1): a pole, ERANGE", u"WCelli1", {n(1)}, NUM},
      {"K(2): EDOM", u"WCelli1", {n(2)}, VALUE},
      {"E(1) = 1", u"WCelli2", {n(1)}, n(1)},
      {"E(1.5): EDOM", u"WCelli2", {n(1.5)}, VALUE},
      {"Pi(1, 0.5): EDOM", u"WCelli3", {n(1), n(0.5)}, VALUE},
      {"Pi(-Infinity, 0.5) = 0: ERANGE", u"WCelli3", {n(-inf), n(0.5)}, NUM},
      {"Pi(0.5, 2): EDOM", u"WCelli3", {n(0.5), n(2)}, VALUE},
      {"constant 0: EDOM", u"WDconst", {n(0)}, VALUE},
      {"constant 35: EDOM", u"WDconst", {n(35)}, VALUE},
      {"constant omitted: index 0, EDOM", u"WDconst", {}, VALUE},
      {"constant 13: pi", u"WDconst", {n(13)}, n(3.141592653589793)},
      {"constant 1: sqrt 2, the fraction of 1.9 cut off", u"WDconst", {n(1.9)},
       n(1.4142135623730951)},
      {"constant 20 from a text: e", u"WDconst", {value::of_text(u"20")}, n(2.718281828459045)},
  });
}

// The worksheet order is (X, Nu); the library takes the order first. Closed forms at order 1/2:
// Y(x) = -sqrt(2 / (pi x)) cos x and K(x) = sqrt(pi / (2 x)) exp(-x).
TEST(ScalarFunctions, BesselFunctionsTakeTheArgumentFirst) {
  tvtest::worksheet_session s;
  struct row {
    const char *shows;
    const char16_t *function;
    double x, nu, expected;
  } rows[] = {
      {"J(X = 0, Nu = 2) = J2(0) = 0", u"WBesj", 0, 2, 0},
      {"J(X = 2, Nu = 0) = J0(2)", u"WBesj", 2, 0, 0.22389077914123567},
      {"I(X = 0, Nu = 2) = 0", u"WBesi", 0, 2, 0},
      {"I(X = 0, Nu = 0) = 1", u"WBesi", 0, 0, 1},
      {"Y(X = 2, Nu = 0.5)", u"WBesy", 2, 0.5, -std::sqrt(1 / M_PI) * std::cos(2.0)},
      {"Y(X = 0.5, Nu = 2) is not Y(X = 2, Nu = 0.5)", u"WBesy", 0.5, 2, -5.4413708371742657},
      {"K(X = 2, Nu = 0.5)", u"WBesk", 2, 0.5, std::sqrt(M_PI / 4) * std::exp(-2.0)},
  };
  for (const row &r : rows) {
    value got = evaluate(s, r.function, {n(r.x), n(r.nu)}, r.shows);
    ASSERT_EQ(got.kind, value::number) << r.shows << ": " << describe(got);
    EXPECT_NEAR(got.num, r.expected, 4e-16 * (1 + std::fabs(r.expected))) << r.shows;
  }
}

// errno is cleared before each run-time function and overwritten by the library, so a success after
// a failure shows its number.
TEST(ScalarFunctions, ASuccessAfterAFailureShowsItsNumber) {
  tvtest::worksheet_session s;
  struct row {
    const char16_t *function;
    std::vector<value> failing, good;
    double expected;
  } rows[] = {
      {u"WHypot", {n(DBL_MAX), n(DBL_MAX)}, {n(3), n(4)}, 5},
      {u"WExpm1", {n(710)}, {n(0)}, 0},
      {u"WLog1p", {n(-2)}, {n(0)}, 0},
      {u"WLi", {n(1)}, {n(0)}, 0},
      {u"WEi", {n(0)}, {n(-800)}, 0},
      {u"WE_1", {n(0)}, {n(800)}, 0},
      {u"WDigamma", {n(0)}, {n(1)}, -0.57721566490153286},
      {u"WBesj", {n(-1), n(0.5)}, {n(0), n(0)}, 1},
      {u"WBesy", {n(0), n(0)}, {n(1e300), n(0)}, 0},
      {u"WBesi", {n(800), n(0)}, {n(0), n(0)}, 1},
      {u"WBesk", {n(0), n(0)}, {n(800), n(0)}, 0},
      {u"WCelli1", {n(1)}, {n(0)}, M_PI / 2},
      {u"WCelli2", {n(2)}, {n(0)}, M_PI / 2},
      {u"WCelli3", {n(1), n(0)}, {n(0), n(0)}, M_PI / 2},
      {u"WDconst", {n(0)}, {n(20)}, M_E},
  };
  for (const row &r : rows) {
    const std::string f = to_utf8(r.function);
    value failed = evaluate(s, r.function, r.failing, f + ", failing");
    EXPECT_EQ(failed.kind, value::error) << f;
    // Another function's failure leaves errno set too.
    evaluate(s, u"WLog1p", {n(-2)}, f + ", log1p(-2)");
    value got = evaluate(s, r.function, r.good, f + ", good");
    ASSERT_EQ(got.kind, value::number) << f << ": " << describe(got);
    EXPECT_NEAR(got.num, r.expected, 1e-16) << f;
  }
}

}  // namespace
