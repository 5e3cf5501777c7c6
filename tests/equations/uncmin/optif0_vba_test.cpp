// TvOptif0 and TvOptif0_r as VBA calls them: the same minimiser as the C forms from arrays of any
// lower bound, a VBA procedure whose changes to its arguments do not reach the minimiser, the Info
// codes in argument order, the workspace and its failure, the IRev protocol with its refusals, and
// every lock released.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "allocation_seam.h"
#include "bits.h"
#include "recording_hooks.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "vba_host.h"

namespace {

using vec = std::vector<double>;
using tvtest::same_bits;

double sq(double v) { return v * v; }
double rosenbrock(const double *x) { return 100 * sq(x[1] - x[0] * x[0]) + sq(1 - x[0]); }

int procedure_calls = 0;

// A VBA Sub (N As Long, X() As Double, Fval As Double): scribbles on N and X afterwards, which must
// not matter.
void TV_STDCALL vba_rosenbrock(int32_t *n, SAFEARRAY **x, double *fval) {
  ++procedure_calls;
  EXPECT_EQ(*n, 2);
  EXPECT_EQ((*x)->cDims, 1);
  EXPECT_EQ((*x)->rgsabound[0].lLbound, 0);
  auto *xs = static_cast<double *>((*x)->pvData);
  *fval = rosenbrock(xs);
  xs[0] = 1e300;
  *n = 77;
}

void TV_CDECL c_rosenbrock(int, const double *x, double *f) { *f = rosenbrock(x); }

struct c_result {
  vec x, xpls;
  double fpls;
  int info;
};

c_result c_solve() {
  c_result r{{-1.2, 1}, {0, 0}, 0, -9};
  vec wa(26);
  _optif0(2, r.x.data(), c_rosenbrock, r.xpls.data(), &r.fpls, wa.data(), 26, &r.info);
  return r;
}

TEST(TvOptif0, GivesTheCallbackFormsMinimum) {
  const c_result c = c_solve();
  ASSERT_EQ(c.info, 0);
  for (int32_t lower : {0, 1, -5}) {
    vba::array x = vba::array::doubles(lower, {-1.2, 1});
    vba::array xpls = vba::array::doubles(lower, {0, 0, 0});  // longer than needed
    double fpls = 0;
    int32_t n = 2, info = 99;
    procedure_calls = 0;
    vba::call(TvOptif0, n, x, vba_rosenbrock, xpls, fpls, info);
    EXPECT_EQ(info, 0) << lower;
    EXPECT_TRUE(same_bits({xpls.at<double>(lower), xpls.at<double>(lower + 1)}, c.xpls)) << lower;
    EXPECT_EQ(fpls, c.fpls);
    EXPECT_TRUE(same_bits({x.at<double>(lower), x.at<double>(lower + 1)}, c.x))
        << "X is the iterate";
    EXPECT_GT(procedure_calls, 0);
    EXPECT_TRUE(vba::take_lock_faults().empty());
  }
}

TEST(TvOptif0, RefusesItsArgumentsInOrder) {
  const struct {
    const char *what;
    int32_t n;
    int x_len, xpls_len;
    bool refuse_allocation;
    int32_t info;
    bool reaches_the_driver;
  } rows[] = {
      {"N = 0", 0, 2, 2, false, -1, false},
      {"N = -4 before the arrays", -4, 0, 0, false, -1, false},
      {"N = 1 goes through to the driver", 1, 2, 2, false, -1, true},
      {"X too short", 3, 2, 3, false, -2, false},
      {"Xpls too short", 2, 2, 1, false, -4, false},
      {"no workspace", 2, 2, 2, true, -100, false},
  };
  for (const auto &row : rows) {
    vba::array x = vba::array::doubles(1, vec(row.x_len, 0.5));
    vba::array xpls = vba::array::doubles(1, vec(row.xpls_len, 0.0));
    double fpls = -3;
    int32_t n = row.n, info = 99;
    tvtest::hook_calls.clear();
    procedure_calls = 0;
    {
      tvtest::scoped_allocator seam({}, row.refuse_allocation);
      vba::call(TvOptif0, n, x, vba_rosenbrock, xpls, fpls, info);
    }
    EXPECT_EQ(info, row.info) << row.what;
    EXPECT_EQ(procedure_calls, 0) << row.what;
    EXPECT_EQ(tvtest::hook_calls.size(), row.reaches_the_driver ? 1u : 0u) << row.what;
    if (row.reaches_the_driver) {
      EXPECT_EQ(tvtest::hook_calls[0].name, "OPTIF0_R");
    }
    EXPECT_TRUE(vba::take_lock_faults().empty()) << row.what;
  }
}

struct rc_call {
  vba::array x = vba::array::doubles(1, {-1.2, 1});
  vba::array xpls = vba::array::doubles(1, {0, 0});
  vba::array xx = vba::array::doubles(1, {0, 0});
  double fpls = 0, yy = 0;
  int32_t n = 2, info = 99, irev = 0;
  void step() { vba::call(TvOptif0_r, n, x, xpls, fpls, info, xx, yy, irev); }
  void answer() {
    const double p[2] = {xx.at<double>(1), xx.at<double>(2)};
    yy = rosenbrock(p);
  }
};

TEST(TvOptif0R, SolvesTheProblemByIRevOneAndFreesTheWorkspaceAtTheEnd) {
  const c_result c = c_solve();
  rc_call k;
  tvtest::scoped_allocator seam;
  int requests = 0;
  do {
    k.step();
    EXPECT_TRUE(k.irev == 0 || k.irev == 1);
    if (k.irev == 1) {
      ++requests;
      k.answer();
    }
  } while (k.irev != 0 && requests < 100000);
  EXPECT_EQ(k.info, 0);
  EXPECT_TRUE(same_bits({k.xpls.at<double>(1), k.xpls.at<double>(2)}, c.xpls));
  EXPECT_EQ(k.fpls, c.fpls);
  // One workspace of N(N+10) doubles for the whole problem.
  ASSERT_EQ(seam.requests().size(), 1u);
  EXPECT_EQ(seam.requests()[0], 24u * sizeof(double));
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

TEST(TvOptif0R, RefusesArgumentsAndStrangeStatesWithIRevZero) {
  const struct {
    const char *what;
    void (*set)(rc_call &);
    int32_t info;
  } rows[] = {
      {"N = 1", [](rc_call &k) { k.n = 1; }, -1},
      {"X too short", [](rc_call &k) { k.x = vba::array::doubles(1, {1}); }, -2},
      {"Xpls too short", [](rc_call &k) { k.xpls = vba::array::doubles(1, {1}); }, -3},
      {"XX too short", [](rc_call &k) { k.xx = vba::array::doubles(1, {1}); }, -6},
      {"IRev 2", [](rc_call &k) { k.irev = 2; }, -8},
      {"IRev -1", [](rc_call &k) { k.irev = -1; }, -8},
  };
  for (const auto &row : rows) {
    // A problem in progress, then the refused call: it ends and its workspace is freed.
    rc_call k;
    k.step();
    ASSERT_EQ(k.irev, 1) << row.what;
    k.answer();
    row.set(k);
    tvtest::hook_calls.clear();
    k.step();
    EXPECT_EQ(k.info, row.info) << row.what;
    EXPECT_EQ(k.irev, 0) << row.what;
    EXPECT_TRUE(tvtest::hook_calls.empty()) << row.what << ": the C layer is not called";
    // Continuing now is refused: the problem is over.
    rc_call again;
    again.irev = 1;
    again.step();
    EXPECT_EQ(again.info, -8) << row.what;
    EXPECT_EQ(again.irev, 0) << row.what;
  }
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

TEST(TvOptif0R, AProblemReplacedThroughTheCFormDoesNotContinue) {
  rc_call k;
  k.step();
  ASSERT_EQ(k.irev, 1);
  k.answer();
  // Another problem of the family, through the C callback form.
  c_solve();
  k.step();
  EXPECT_EQ(k.info, -8);
  EXPECT_EQ(k.irev, 0);
}

TEST(TvOptif0R, AllocationFailureGivesMinus100) {
  rc_call k;
  tvtest::scoped_allocator seam({}, true);
  k.step();
  EXPECT_EQ(k.info, -100);
  EXPECT_EQ(k.irev, 0);
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

}  // namespace
