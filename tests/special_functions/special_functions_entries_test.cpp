// The special functions' x_ and Tv entry points through the shared library: errno handed back in
// err, the VBA checks and their Info codes in the order each entry point makes them, TvChebs's
// array, a sweep over extreme orders and arguments that every entry point must survive, and every
// answer bit for bit as the entry points gave it before their fast paths changed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "special_function_digests_check.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "vba_host.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
// Used for the expected value K(0) = pi/2 of the complete elliptic integral.
const double pi = 3.14159265358979323846;

// A NaN expected value matches any NaN. Otherwise the values must be equal, which covers matching
// infinities, or within 4 DBL_EPSILON relative to the expected value. An expected 0 has no
// tolerance, so only 0 or -0 pass.
bool same(double v, double expected) {
  if (std::isnan(expected)) return std::isnan(v);
  return v == expected || std::fabs(v - expected) <= 4 * DBL_EPSILON * std::fabs(expected);
}

// ---- x_ layer: errno is cleared first and handed back ------------------------------------------

struct x_row {
  const char *what;
  // Receives the err pointer and calls the entry point with its fixed arguments.
  std::function<double(int *)> call;
  double value;
  int err;
};

// With the first coefficient halved, x_chebs(cheb, 3, 0.5) is expected to give 2/2 + 3·T1(0.5) +
// 5·T2(0.5) = 1 + 1.5 − 2.5 = 0. T2(0.5) is 2·0.25 − 1 = −0.5.
const double cheb[] = {2.0, 3.0, 5.0};

// Each row gives the value and the errno code the x_ form must write to err. EDOM comes with NaN,
// and ERANGE with poles, overflow and infinite arguments.
TEST(SpecialFunctionEntries, ErrnoHandedBackInErr) {
  const x_row rows[] = {
      {"x_chebs: three terms", [](int *e) { return x_chebs(cheb, 3, 0.5, e); }, 1 + 1.5 - 2.5, 0},
      {"x_chebs: no terms", [](int *e) { return x_chebs(cheb, 0, 0.5, e); }, nan, EDOM},
      {"x_chebs: a negative count", [](int *e) { return x_chebs(cheb, -5, 0.5, e); }, nan, EDOM},
      {"x_li: li(2)", [](int *e) { return x_li(2, e); }, 1.045163780117492, 0},
      {"x_li: pole at 1", [](int *e) { return x_li(1, e); }, -inf, ERANGE},
      {"x_li: negative", [](int *e) { return x_li(-1, e); }, nan, EDOM},
      {"x_ei: Ei(1)", [](int *e) { return x_ei(1, e); }, 1.8951178163559368, 0},
      {"x_ei: overflow", [](int *e) { return x_ei(720, e); }, inf, ERANGE},
      {"x_e1: E1(1)", [](int *e) { return x_e1(1, e); }, 0.21938393439552029, 0},
      {"x_e1: E1(-1) = -Ei(1)", [](int *e) { return x_e1(-1, e); }, -1.8951178163559368, 0},
      {"x_digamma: psi(1)", [](int *e) { return x_digamma(1, e); }, -0.5772156649015329, 0},
      {"x_digamma: pole at 0", [](int *e) { return x_digamma(0, e); }, nan, EDOM},
      {"x_besj0: J0(0)", [](int *e) { return x_besj0(0, e); }, 1, 0},
      {"x_besj0: Infinity", [](int *e) { return x_besj0(inf, e); }, 0, ERANGE},
      {"x_besj1: J1(0)", [](int *e) { return x_besj1(0, e); }, 0, 0},
      {"x_besy0: 0", [](int *e) { return x_besy0(0, e); }, nan, EDOM},
      {"x_besy1: Infinity", [](int *e) { return x_besy1(inf, e); }, 0, ERANGE},
      {"x_besjnu: J2(-1)", [](int *e) { return x_besjnu(2, -1, e); }, 0.11490348493190048, 0},
      {"x_besjnu: J0.5(-1)", [](int *e) { return x_besjnu(0.5, -1, e); }, nan, EDOM},
      {"x_besynu: Y0(0)", [](int *e) { return x_besynu(0, 0, e); }, -inf, ERANGE},
      {"x_besi0: -Infinity", [](int *e) { return x_besi0(-inf, e); }, inf, ERANGE},
      {"x_besi0e: 0", [](int *e) { return x_besi0e(0, e); }, 1, 0},
      {"x_besi1: -Infinity", [](int *e) { return x_besi1(-inf, e); }, -inf, ERANGE},
      {"x_besi1e: Infinity", [](int *e) { return x_besi1e(inf, e); }, 0, ERANGE},
      {"x_besk0: 0", [](int *e) { return x_besk0(0, e); }, inf, ERANGE},
      {"x_besk0e: -0", [](int *e) { return x_besk0e(-0.0, e); }, nan, EDOM},
      {"x_besk1: -1", [](int *e) { return x_besk1(-1, e); }, nan, EDOM},
      {"x_besk1e: K1e(1)", [](int *e) { return x_besk1e(1, e); }, 1.636153486263258, 0},
      {"x_besinu: I-0.5(0)", [](int *e) { return x_besinu(-0.5, 0, e); }, inf, ERANGE},
      {"x_besknu: infinite order", [](int *e) { return x_besknu(inf, 1, e); }, inf, ERANGE},
      {"x_celli1: K(0) = pi/2", [](int *e) { return x_celli1(0, e); }, pi / 2, 0},
      {"x_celli2: E(1) = 1", [](int *e) { return x_celli2(1, e); }, 1, 0},
      {"x_celli3: n = -Infinity", [](int *e) { return x_celli3(-inf, 0.5, e); }, 0, ERANGE},
      {"x_celli3: n = 1", [](int *e) { return x_celli3(1, 0.5, e); }, nan, EDOM},
  };
  for (const x_row &r : rows) {
    errno = 99;  // cleared by the entry point before the call
    // -7 is never a valid code, so a row expecting 0 fails if the entry point leaves err
    // unwritten.
    int err = -7;
    double v = r.call(&err);
    EXPECT_TRUE(same(v, r.value)) << r.what << ": " << v;
    EXPECT_EQ(err, r.err) << r.what;
  }
}

// ---- Tv layer: the checks in their order, then the errno pattern -------------------------------

struct tv_row {
  const char *what;
  std::function<double(int32_t *)> call;
  double value;
  // Info is 0 on success and 1 where errno was ERANGE. Otherwise it is negative: -k names the
  // refused argument k, and an EDOM result counts as -1.
  int32_t info;
};

// Where two checks could fail, the row shows which one the entry point makes first. For TvBesk0
// with Kode 3 and X = -1, Info is -3, not -1, because Kode is checked before X. A NaN argument
// usually passes the checks and gives NaN with Info 0.
TEST(SpecialFunctionEntries, VbaInfoInCheckOrder) {
  const tv_row rows[] = {
      {"TvLi(2)", [](int32_t *i) { return vba::call(TvLi, 2.0, *i); }, 1.045163780117492, 0},
      {"TvLi(-1): EDOM is -1", [](int32_t *i) { return vba::call(TvLi, -1.0, *i); }, nan, -1},
      {"TvLi(1): ERANGE is 1", [](int32_t *i) { return vba::call(TvLi, 1.0, *i); }, -inf, 1},
      {"TvEi(0)", [](int32_t *i) { return vba::call(TvEi, 0.0, *i); }, -inf, 1},
      {"TvE1(1)", [](int32_t *i) { return vba::call(TvE1, 1.0, *i); }, 0.21938393439552029, 0},
      {"TvGamma(-3) refused", [](int32_t *i) { return vba::call(TvGamma, -3.0, *i); }, nan, -1},
      {"TvGamma(0) refused", [](int32_t *i) { return vba::call(TvGamma, 0.0, *i); }, nan, -1},
      {"TvGamma(NaN) refused", [](int32_t *i) { return vba::call(TvGamma, nan, *i); }, nan, -1},
      {"TvGamma(-Infinity) refused", [](int32_t *i) { return vba::call(TvGamma, -inf, *i); }, nan,
       -1},
      {"TvGamma(-2.5) computed", [](int32_t *i) { return vba::call(TvGamma, -2.5, *i); },
       -0.94530872048294188, 0},
      {"TvGamma(5) = 24", [](int32_t *i) { return vba::call(TvGamma, 5.0, *i); }, 24, 0},
      {"TvGamma(200) overflows", [](int32_t *i) { return vba::call(TvGamma, 200.0, *i); }, inf, 1},
      {"TvLngam(-3) refused", [](int32_t *i) { return vba::call(TvLngam, -3.0, *i); }, nan, -1},
      {"TvLngam(10) = ln 9!", [](int32_t *i) { return vba::call(TvLngam, 10.0, *i); },
       std::log(362880.0), 0},
      {"TvDigamma(0) refused", [](int32_t *i) { return vba::call(TvDigamma, 0.0, *i); }, nan, -1},
      {"TvDigamma(-2.5) computed", [](int32_t *i) { return vba::call(TvDigamma, -2.5, *i); },
       1.1031566406452431, 0},
      {"TvErfc(0.5)", [](int32_t *i) { return vba::call(TvErfc, 0.5, *i); }, std::erfc(0.5), 0},
      {"TvBesj0(Infinity)", [](int32_t *i) { return vba::call(TvBesj0, inf, *i); }, 0, 1},
      {"TvBesj1(0)", [](int32_t *i) { return vba::call(TvBesj1, 0.0, *i); }, 0, 0},
      {"TvBesjnu(0.5, -1) refused: argument 2", [](int32_t *i) { return vba::call(TvBesjnu, 0.5, -1.0, *i); },
       nan, -2},
      {"TvBesjnu(2, -1) computed", [](int32_t *i) { return vba::call(TvBesjnu, 2.0, -1.0, *i); },
       0.11490348493190048, 0},
      {"TvBesjnu(NaN, -1): a NaN order passes", [](int32_t *i) { return vba::call(TvBesjnu, nan, -1.0, *i); },
       nan, 0},
      {"TvBesy0(0) refused", [](int32_t *i) { return vba::call(TvBesy0, 0.0, *i); }, nan, -1},
      {"TvBesy0(NaN) passes", [](int32_t *i) { return vba::call(TvBesy0, nan, *i); }, nan, 0},
      {"TvBesy1(-1) refused", [](int32_t *i) { return vba::call(TvBesy1, -1.0, *i); }, nan, -1},
      {"TvBesynu(1, 0) refused: argument 2", [](int32_t *i) { return vba::call(TvBesynu, 1.0, 0.0, *i); },
       nan, -2},
      {"TvBesynu(160, 1) overflows", [](int32_t *i) { return vba::call(TvBesynu, 160.0, 1.0, *i); },
       -inf, 1},
      {"TvBesi0 Kode 0 refused: argument 3",
       [](int32_t *i) { return vba::call(TvBesi0, 1.0, *i, int32_t{0}); }, nan, -3},
      {"TvBesi0 Kode 2 is the scaled form",
       [](int32_t *i) { return vba::call(TvBesi0, 0.0, *i, int32_t{2}); }, 1, 0},
      {"TvBesi0 Kode 1 at Infinity",
       [](int32_t *i) { return vba::call(TvBesi0, inf, *i, int32_t{1}); }, inf, 1},
      {"TvBesi1 Kode 3 refused", [](int32_t *i) { return vba::call(TvBesi1, 1.0, *i, int32_t{3}); },
       nan, -3},
      {"TvBesinu(0.5, -1) refused: argument 2",
       [](int32_t *i) { return vba::call(TvBesinu, 0.5, -1.0, *i); }, nan, -2},
      {"TvBesinu(0.5, 0)", [](int32_t *i) { return vba::call(TvBesinu, 0.5, 0.0, *i); }, 0, 0},
      {"TvBesk0 Kode 3, X = -1: the Kode check first",
       [](int32_t *i) { return vba::call(TvBesk0, -1.0, *i, int32_t{3}); }, nan, -3},
      {"TvBesk0 Kode 1, X = -1", [](int32_t *i) { return vba::call(TvBesk0, -1.0, *i, int32_t{1}); },
       nan, -1},
      {"TvBesk0 Kode 1, X = 0", [](int32_t *i) { return vba::call(TvBesk0, 0.0, *i, int32_t{1}); },
       nan, -1},
      {"TvBesk1 Kode 2, X = 1", [](int32_t *i) { return vba::call(TvBesk1, 1.0, *i, int32_t{2}); },
       1.636153486263258, 0},
      {"TvBesk1 Kode -1, X = 0", [](int32_t *i) { return vba::call(TvBesk1, 0.0, *i, int32_t{-1}); },
       nan, -3},
      {"TvBesknu(1, -1) refused: argument 2",
       [](int32_t *i) { return vba::call(TvBesknu, 1.0, -1.0, *i); }, nan, -2},
      {"TvBesknu(1000, 1) overflows", [](int32_t *i) { return vba::call(TvBesknu, 1000.0, 1.0, *i); },
       inf, 1},
      {"TvCelli1(1) refused", [](int32_t *i) { return vba::call(TvCelli1, 1.0, *i); }, nan, -1},
      {"TvCelli1(0)", [](int32_t *i) { return vba::call(TvCelli1, 0.0, *i); }, pi / 2, 0},
      {"TvCelli2(1) computed", [](int32_t *i) { return vba::call(TvCelli2, 1.0, *i); }, 1, 0},
      {"TvCelli2(-1.5) refused", [](int32_t *i) { return vba::call(TvCelli2, -1.5, *i); }, nan, -1},
      {"TvCelli2(NaN) passes", [](int32_t *i) { return vba::call(TvCelli2, nan, *i); }, nan, 0},
      {"TvCelli3(1, 2): the N check first", [](int32_t *i) { return vba::call(TvCelli3, 1.0, 2.0, *i); },
       nan, -1},
      {"TvCelli3(NaN, 0.5) refused", [](int32_t *i) { return vba::call(TvCelli3, nan, 0.5, *i); },
       nan, -1},
      {"TvCelli3(0.5, 1) refused: argument 2",
       [](int32_t *i) { return vba::call(TvCelli3, 0.5, 1.0, *i); }, nan, -2},
      {"TvCelli3(0.5, NaN) passes", [](int32_t *i) { return vba::call(TvCelli3, 0.5, nan, *i); },
       nan, 0},
      {"TvCelli3(-Infinity, 0.5)", [](int32_t *i) { return vba::call(TvCelli3, -inf, 0.5, *i); }, 0,
       1},
  };
  for (const tv_row &r : rows) {
    // The 12345 sentinel shows up if an entry point never writes Info.
    int32_t info = 12345;
    double v = r.call(&info);
    EXPECT_TRUE(same(v, r.value)) << r.what << ": " << v;
    EXPECT_EQ(info, r.info) << r.what;
  }
  // Across all the rows above, the vba host is expected to have collected no lock faults.
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

// TvErfc's Info is 1 exactly when the math library's erfc sets errno; TvErf has no Info and leaves
// errno as erf leaves it.
TEST(SpecialFunctionEntries, ErfAndErfcFollowTheMathLibrary) {
  // The larger values take erfc towards and past the bottom of the double range. The expected Info
  // is taken from whatever the math library does with errno here, not fixed in advance.
  for (double x : {-3.0, 0.0, 0.5, 5.0, 27.0, 30.0, 100.0}) {
    errno = 0;
    double expected = std::erfc(x);
    int expected_info = errno != 0 ? 1 : 0;
    int32_t info = 12345;
    EXPECT_EQ(vba::call(TvErfc, x, info), expected);
    EXPECT_EQ(info, expected_info) << x;
    errno = 0;
    double e = std::erf(x);
    int erf_errno = errno;
    // A value that neither erf nor TvErf would produce. If erf left errno alone, TvErf must leave
    // the 77 in place; otherwise errno must hold erf's own code.
    errno = 77;
    EXPECT_EQ(vba::call(TvErf, x), e);
    EXPECT_EQ(errno, erf_errno == 0 ? 77 : erf_errno) << x;
  }
}

// ---- TvChebs -----------------------------------------------------------------------------------

TEST(SpecialFunctionEntries, ChebsArrayChecks) {
  int32_t info = 0;
  // N is checked first: with N = 0 C need not be an array at all.
  SAFEARRAY *none = nullptr;
  // N of 0 or below is refused as argument 2 (Info -2) before C is looked at, so a null descriptor
  // is accepted here.
  EXPECT_TRUE(std::isnan(vba::call(TvChebs, &none, int32_t{0}, 0.5, info)));
  EXPECT_EQ(info, -2);
  EXPECT_TRUE(std::isnan(vba::call(TvChebs, &none, int32_t{-1}, 0.5, info)));
  EXPECT_EQ(info, -2);
  // With a valid N, the missing array is refused as argument 1.
  EXPECT_TRUE(std::isnan(vba::call(TvChebs, &none, int32_t{3}, 0.5, info)));
  EXPECT_EQ(info, -1);

  // Any lower bound; only the first N elements in storage order are read.
  vba::array c = vba::array::doubles(5, {2.0, 3.0, 5.0, 1e300});
  // The same three coefficients and x as the x_ row, so again 1 + 1.5 − 2.5 = 0.
  EXPECT_DOUBLE_EQ(vba::call(TvChebs, c, int32_t{3}, 0.5, info), 1 + 1.5 - 2.5);
  EXPECT_EQ(info, 0);
  EXPECT_TRUE(std::isnan(vba::call(TvChebs, c, int32_t{5}, 0.5, info)));
  EXPECT_EQ(info, -1) << "fewer than N elements";
  EXPECT_TRUE(std::isnan(vba::call(TvChebs, c, int32_t{3}, nan, info)));
  EXPECT_EQ(info, 0) << "a NaN x gives NaN without errno";
  // T3(1e300) = 4x³ − 3x overflows, and 1e300 times that is not finite either, so the sum
  // overflows and Info is 1.
  EXPECT_FALSE(std::isfinite(vba::call(TvChebs, c, int32_t{4}, 1e300, info)));
  EXPECT_EQ(info, 1) << "a sum that is not finite sets ERANGE";

  // Elements of another size are refused, not misread as Doubles.
  vba::array singles(vba::element::Single, {{1, 4}});
  vba::array longs(vba::element::Long, {{1, 4}});
  vba::array integers(vba::element::Integer, {{1, 8}});
  // A two-dimensional array is refused even though its elements are Doubles.
  vba::array matrix = vba::array::matrix(1, 1, 2, 2, {2.0, 3.0, 5.0, 7.0});
  for (vba::array *a : {&singles, &longs, &integers, &matrix}) {
    info = 0;
    EXPECT_TRUE(std::isnan(vba::call(TvChebs, *a, int32_t{2}, 0.5, info)));
    EXPECT_EQ(info, -1);
  }
  // A descriptor that claims 16-byte elements (an array of Variants) over Double data.
  vba::array wide = vba::array::doubles(1, {2.0, 3.0, 5.0, 7.0, 11.0, 13.0});
  // The data are still Doubles; only the declared element size is changed, and it must be refused.
  wide.descriptor()->cbElements = 16;
  info = 0;
  EXPECT_TRUE(std::isnan(vba::call(TvChebs, wide, int32_t{2}, 0.5, info)));
  EXPECT_EQ(info, -1);
  // Puts back the 8-byte size the array was built with.
  wide.descriptor()->cbElements = 8;
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

// ---- Extreme orders and arguments --------------------------------------------------------------

// Every entry point returns for every combination below: no exception crosses it and nothing
// aborts (a failure here ends the test program, and ctest's time limit bounds a hang). A NaN
// result from arguments that are not NaN always comes with an errno code.
TEST(SpecialFunctionEntries, ExtremeOrdersAndArgumentsReturn) {
  // The orders include halves and whole numbers on both sides of the 32-bit integer limits, and
  // values up to DBL_MAX, the infinities and NaN. 4503599627370495.5 is 2^52 − 0.5, the largest
  // double with a fractional part.
  const std::vector<double> orders = {
      0, 0.5, -0.5, 1, -1, 2.5, -2.5, 160, -161, 1000.5, -1000.5, 999999, 1e6, -1e6, 1e6 + 0.5,
      -1e6 - 0.5, 1e7 + 0.5, -1e7 - 0.5, 2e7, -2e7 - 0.5, 2147483647.0, -2147483647.0,
      -2147483648.0, 2147483647.5, -2147483648.5, 3e9, -3e9, 4503599627370495.5, 1e300, -1e300,
      DBL_MAX, -DBL_MAX, inf, -inf, nan};
  // Arguments include signed zeros, the smallest subnormals (±5e-324), values just off zero, large
  // finite values, DBL_MAX, the infinities and NaN.
  const std::vector<double> args = {0.0,   -0.0,  5e-324, -5e-324, 1e-300, -1e-300, 1e-10, 0.5,
                                    -0.5,  1,     -1,     30,      -30,    1e4,     1e6,   -1e6,
                                    1e15,  -1e15, 1e300,  -1e300,  DBL_MAX, -DBL_MAX, inf,  -inf,
                                    nan};
  using real_order = double (*)(double, double, int *);
  using vba_order = double(TV_STDCALL *)(const double *, const double *, int32_t *);
  // Paired by index with tv_forms. x_celli3's two doubles are swept like an order and an argument.
  const real_order x_forms[] = {x_besjnu, x_besynu, x_besinu, x_besknu, x_celli3};
  const vba_order tv_forms[] = {TvBesjnu, TvBesynu, TvBesinu, TvBesknu, TvCelli3};
  int silent_nans = 0;
  for (double nu : orders) {
    for (double x : args) {
      // 35 orders by 25 arguments by 5 forms gives 4375 calls of each layer.
      for (std::size_t f = 0; f < 5; ++f) {
        int err = 0;
        double v = x_forms[f](nu, x, &err);
        // A NaN from a NaN input needs no errno; any other NaN must come with a code in err.
        if (std::isnan(v) && !std::isnan(nu) && !std::isnan(x) && err == 0) {
          ++silent_nans;
          ADD_FAILURE() << "form " << f << " (" << nu << ", " << x << ") gave NaN without errno";
        }
        int32_t info = 0;
        double w = tv_forms[f](&nu, &x, &info);
        // Where the Tv form does not refuse its arguments, it must agree with the x_ form within
        // same(). Refused calls are only required to return.
        if (info >= 0) {
          EXPECT_TRUE(same(w, v)) << "form " << f << " (" << nu << ", " << x << ")";
        }
      }
    }
  }
  EXPECT_EQ(silent_nans, 0);

  using one_arg = double (*)(double, int *);
  const one_arg singles[] = {x_li,    x_ei,    x_e1,     x_digamma, x_besj0, x_besj1,
                             x_besy0, x_besy1, x_besi0,  x_besi0e,  x_besi1, x_besi1e,
                             x_besk0, x_besk0e, x_besk1, x_besk1e,  x_celli1, x_celli2};
  // The one-argument functions run over all 60 values, the arguments followed by the orders;
  // repeats between the two lists are harmless.
  std::vector<double> all = args;
  all.insert(all.end(), orders.begin(), orders.end());
  for (double x : all) {
    for (one_arg f : singles) {
      int err = 0;
      double v = f(x, &err);
      // A NaN input may give NaN without errno; for any other input, NaN must come with an error
      // code.
      if (!std::isnan(x)) {
        EXPECT_FALSE(std::isnan(v) && err == 0) << x;
      }
    }
    int err = 0;
    // The results from here to the end of the loop are not checked: each call only has to return.
    x_chebs(cheb, 3, x, &err);
    int32_t info = 0;
    // Kode 1 and 2 are the values the Info rows accept; other values are refused before any
    // computation.
    for (int32_t kode : {1, 2}) {
      vba::call(TvBesi0, x, info, kode);
      vba::call(TvBesi1, x, info, kode);
      vba::call(TvBesk0, x, info, kode);
      vba::call(TvBesk1, x, info, kode);
    }
    vba::call(TvLi, x, info);
    vba::call(TvEi, x, info);
    vba::call(TvE1, x, info);
    vba::call(TvGamma, x, info);
    vba::call(TvLngam, x, info);
    vba::call(TvDigamma, x, info);
    vba::call(TvErf, x);
    vba::call(TvErfc, x, info);
    vba::call(TvBesj0, x, info);
    vba::call(TvBesj1, x, info);
    vba::call(TvBesy0, x, info);
    vba::call(TvBesy1, x, info);
    vba::call(TvCelli1, x, info);
    vba::call(TvCelli2, x, info);
  }
}

// ---- The answers as they were ------------------------------------------------------------------

// Every x_ special and elementary function and every Tv special function, over the boundaries of
// their rules and a spread of ordinary arguments: the value's bits, err or Info, and the errno left
// behind, as tools/refgen/special_function_digests.c recorded them before the entry points' fast
// paths changed. (x87_precision_test asks the same of a caller that keeps the x87 unit at 53 bits.)
TEST(SpecialFunctionEntries, AnswersBitForBitAsRecorded) {
  // No state check runs after each entry point here. The x87 precision test passes a check of the
  // control word instead.
  expect_special_function_digests([] {});
}

}  // namespace
