// The VBA entry points of the initial value problem solver, called as VBA calls them (stand-in VBA
// caller, every scalar by reference, arrays of any lower bound): the C forms' results through the
// trampoline, the work array kept from the start until a negative Info, the dense output through
// the Work address, the Info codes of each form, and the allocation failure through the seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "allocation_seam.h"
#include "bits.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "vba_host.h"

namespace {

using tvtest::same_bits;

int evaluations = 0;

double element(SAFEARRAY *psa, int i) { return static_cast<const double *>(psa->pvData)[i]; }
void set_element(SAFEARRAY *psa, int i, double v) { static_cast<double *>(psa->pvData)[i] = v; }

// VBA Subs (N, T, Y(), Yp()), everything by reference. They scribble on N and T, which must not
// matter.
void TV_STDCALL vba_vdp(int32_t *n, double *t, SAFEARRAY **y, SAFEARRAY **yp) {
  ++evaluations;
  const double y0 = element(*y, 0), y1 = element(*y, 1);
  set_element(*yp, 0, y1);
  set_element(*yp, 1, (1 - y0 * y0) * y1 - y0);
  *n = -5;
  *t = 1e300;
}
void TV_CDECL c_vdp(int, double, const double *y, double *yp) {
  yp[0] = y[1];
  yp[1] = (1 - y[0] * y[0]) * y[1] - y[0];
}
void TV_STDCALL vba_growth(int32_t *, double *, SAFEARRAY **y, SAFEARRAY **yp) {
  ++evaluations;
  set_element(*yp, 0, element(*y, 0));
}
// y' = -y for every component.
void TV_CDECL c_decay(int n, double, const double *y, double *yp) {
  for (int i = 0; i < n; ++i) yp[i] = -y[i];
}
void TV_STDCALL vba_decay(int32_t *n, double *, SAFEARRAY **y, SAFEARRAY **yp) {
  ++evaluations;
  for (int i = 0; i < *n; ++i) set_element(*yp, i, -element(*y, i));
}

// One C problem to compare with.
struct c_run {
  int n, itol, mode, info = 0;
  double t;
  std::vector<double> y, rtol, atol, work;
  std::vector<int> iwork = std::vector<int>(20);
  c_run(int n_, double t0, std::vector<double> y0, std::vector<double> rt, std::vector<double> at, int itol_, int mode_)
      : n(n_), itol(itol_), mode(mode_), t(t0), y(std::move(y0)), rtol(std::move(rt)), atol(std::move(at)),
        work(static_cast<std::size_t>((mode_ == 2 ? 11 : 9) * n_ + 20)) {}
  int to(double tout, derkf_callback f) {
    _derkf(n, f, &t, y.data(), tout, rtol.data(), atol.data(), itol, mode, work.data(),
           static_cast<int>(work.size()), iwork.data(), 20, &info);
    return info;
  }
};

// A VBA problem through TvDerkf.
struct vba_run {
  int32_t n, info = 0, mode, work = 0;
  double t;
  vba::array y, rtol, atol;
  vba_run(int32_t n_, double t0, const std::vector<double> &y0, const std::vector<double> &rt,
          const std::vector<double> &at, int32_t mode_ = 0)
      : n(n_), mode(mode_), t(t0), y(vba::array::doubles(1, y0)), rtol(vba::array::doubles(1, rt)),
        atol(vba::array::doubles(0, at)) {}
  int32_t to(double tout, vba_derkf_procedure f = vba_vdp) {
    vba::call(TvDerkf, n, vba::by_value(f), t, y, tout, rtol, atol, info, mode, work);
    return info;
  }
  double yv(int i) { return y.at<double>(1 + i); }
};

// ---- TvDerkf --------------------------------------------------------------------------------------

TEST(TvDerkf, GivesTheCallbackFormsResultsWithVectorOrScalarTolerances) {
  const struct {
    const char *what;
    std::vector<double> rtol, atol;
    int itol;  // what the C form is given
  } rows[] = {
      {"vector tolerances", {1e-8, 1e-7}, {1e-9, 1e-10}, 1},
      {"RTol of one element: the first of each for all", {1e-8}, {1e-9, 1e-10}, 0},
      {"ATol of one element", {1e-8, 1e-7}, {1e-9}, 0},
  };
  for (const auto &row : rows) {
    for (int32_t mode : {0, 1, 2}) {
      c_run c(2, 0, {2, 0}, {row.rtol[0], row.rtol.size() > 1 && row.itol ? row.rtol[1] : 0},
              {row.atol[0], row.atol.size() > 1 && row.itol ? row.atol[1] : 0}, row.itol, mode);
      vba_run v(2, 0, {2, 0}, row.rtol, row.atol, mode);
      for (double tout : {1.0, 3.0}) {
        do {
          c.to(tout, c_vdp);
          v.to(tout);
          ASSERT_EQ(v.info, c.info) << row.what << " mode " << mode;
          EXPECT_TRUE(same_bits(v.t, c.t)) << row.what;
          EXPECT_TRUE(same_bits(v.yv(0), c.y[0]) && same_bits(v.yv(1), c.y[1]))
              << row.what << " mode " << mode;
        } while (c.info == 2);
      }
      EXPECT_TRUE(vba::take_lock_faults().empty());
    }
  }
}

// Code 12 enlarges the library's copies of the tolerances, never the caller's arrays.
TEST(TvDerkf, EnlargesItsOwnCopiesOfTheTolerances) {
  vba_run v(1, 0, {1}, {0}, {0});
  evaluations = 0;
  EXPECT_EQ(v.to(1, vba_growth), 12);
  EXPECT_EQ(evaluations, 0);
  EXPECT_EQ(v.rtol.at<double>(1), 0);
  EXPECT_EQ(v.to(1, vba_growth), 1);
  EXPECT_NEAR(v.yv(0), std::exp(1.0), 1e-9);
}

// Info codes of TvDerkf; each refusal that ends with a negative Info frees the work array, so that
// a continuation afterwards finds no problem (-8).
TEST(TvDerkf, InfoCodesByItsOwnArgumentList) {
  enum class change { none, n0, short_y, rtol_empty, atol_single, t_moved, tout_behind, negative_rtol, n_grows, info3 };
  const struct {
    const char *what;
    bool started;  // a problem reaches t = 1 first
    change how;
    int32_t info_in;
    int32_t code;
  } rows[] = {
      {"N = 0", false, change::n0, 0, -1},
      {"Y() shorter than N", false, change::short_y, 0, -4},
      {"RTol() not dimensioned", false, change::rtol_empty, 0, -6},
      {"ATol() of Singles", false, change::atol_single, 0, -7},
      {"negative RTol", false, change::negative_rtol, 0, -6},
      {"Info 1 before any start", false, change::none, 1, -8},
      {"Info 3 after a start", true, change::info3, 3, -8},
      {"T moved since the last call", true, change::t_moved, 1, -3},
      {"Tout behind T", true, change::tout_behind, 1, -5},
      {"a continuation with another N", true, change::n_grows, 1, -8},
      {"Info -1 only frees", true, change::none, -1, -1},
      {"Info -5 only frees", true, change::none, -5, -5},
      {"Info -5 with N = 0: N is tested first", true, change::n0, -5, -1},
      {"Info -5 with Y() shorter than N: Y() is tested first", true, change::short_y, -5, -4},
  };
  for (const auto &row : rows) {
    // Free whatever an earlier row left.
    {
      vba_run old(2, 0, {2, 0}, {1e-6}, {1e-6});
      old.info = -1;
      old.to(1);
    }
    vba_run v(2, 0, {2, 0}, {1e-6}, {1e-6});
    double tout = 1;
    if (row.started) {
      ASSERT_EQ(v.to(1), 1) << row.what;
    }
    switch (row.how) {
      case change::n0: v.n = 0; break;
      case change::short_y: v.y = vba::array::doubles(1, {2}); break;
      case change::rtol_empty: v.rtol = vba::array(); break;
      case change::atol_single: v.atol = vba::array(vba::element::Single, {{1, 2}}); break;
      case change::t_moved: v.t = 1.5; tout = 2; break;
      case change::tout_behind: tout = 0.5; break;
      case change::negative_rtol: v.rtol.at<double>(1) = -1; break;
      case change::n_grows: v.n = 3; v.y = vba::array::doubles(1, {1, 2, 3}); tout = 2; break;
      default: tout = 2; break;
    }
    v.info = row.info_in;
    evaluations = 0;
    v.to(tout);
    EXPECT_EQ(v.info, row.code) << row.what;
    EXPECT_EQ(evaluations, 0) << row.what;
    EXPECT_TRUE(vba::take_lock_faults().empty()) << row.what;
    // The work array is gone: a continuation of the problem finds nothing.
    vba_run again(2, 0, {2, 0}, {1e-6}, {1e-6});
    again.info = 1;
    again.t = v.t;
    again.to(tout + 1);
    EXPECT_EQ(again.info, -8) << row.what;
  }
}

TEST(TvDerkf, NoWorkArrayGivesMinusOneHundred) {
  tvtest::scoped_allocator refuse({}, true);
  vba_run v(2, 0, {2, 0}, {1e-6}, {1e-6});
  evaluations = 0;
  EXPECT_EQ(v.to(1), -100);
  EXPECT_EQ(evaluations, 0);
  EXPECT_EQ(v.t, 0);
}

// ---- Dense output ---------------------------------------------------------------------------------

// After a Mode 2 step Work names the work array; TvDerkfInt then gives _derkf_int's values of the
// same step; any other Work, or an N the array cannot hold, is refused (-4) and leaves Y() alone.
TEST(TvDerkfInt, InterpolatesTheLastStepOfTheArrayThatWorkNames) {
  c_run c(2, 0, {2, 0}, {1e-8}, {1e-8}, 0, 2);
  vba_run v(2, 0, {2, 0}, {1e-8}, {1e-8}, 2);
  for (int step = 0; step < 5; ++step) {
    ASSERT_EQ(c.to(5, c_vdp), 2);
    ASSERT_EQ(v.to(5), 2);
  }
  ASSERT_NE(v.work, 0);
  const double tm = c.t - 1e-3;
  std::vector<double> want(2);
  _derkf_int(2, tm, want.data(), c.work.data());
  vba::array yi = vba::array::doubles(-3, {0, 0});
  int32_t n = 2, info = 7;
  double t = tm;
  vba::call(TvDerkfInt, n, t, yi, vba::by_value(v.work), info);
  EXPECT_EQ(info, 0);
  EXPECT_TRUE(same_bits(yi.at<double>(-3), want[0]) && same_bits(yi.at<double>(-2), want[1]));

  const struct {
    const char *what;
    int32_t n;
    int32_t work;
    int32_t code;
  } refused[] = {
      {"Work 0", 2, 0, -4},
      {"Work off by one element", 2, static_cast<int32_t>(static_cast<uint32_t>(v.work) + 8u), -4},
      {"N beyond the array", 3, v.work, -4},
      {"N = 1, within the array but not the problem's", 1, v.work, -4},
      {"N = 0", 0, v.work, -1},
  };
  for (const auto &row : refused) {
    vba::array y3 = vba::array::doubles(1, {11, 12, 13});
    int32_t nn = row.n, code = 0;
    vba::call(TvDerkfInt, nn, t, y3, vba::by_value(row.work), code);
    EXPECT_EQ(code, row.code) << row.what;
    EXPECT_EQ(y3.at<double>(1), 11) << row.what;
  }
  vba::array y1 = vba::array::doubles(1, {11});
  int32_t two = 2, code = 0;
  vba::call(TvDerkfInt, two, t, y1, vba::by_value(v.work), code);
  EXPECT_EQ(code, -3) << "Y() shorter than N";

  // Once the problem is released, its Work names nothing.
  v.info = -1;
  v.to(5);
  vba::call(TvDerkfInt, n, t, yi, vba::by_value(v.work), info);
  EXPECT_EQ(info, -4);
}

// ---- TvDerkf_r ------------------------------------------------------------------------------------

struct vba_r_run {
  int32_t n, info = 0, irev = 0, mode, work = 0;
  double t, tt = 0;
  vba::array y, rtol, atol, yy, yp;
  derkf_callback rhs = c_vdp;  // answers the requests
  vba_r_run(int32_t n_, double t0, const std::vector<double> &y0, const std::vector<double> &rt,
            const std::vector<double> &at, int32_t mode_ = 0)
      : n(n_), mode(mode_), t(t0), y(vba::array::doubles(1, y0)), rtol(vba::array::doubles(1, rt)),
        atol(vba::array::doubles(1, at)), yy(vba::array::doubles(0, std::vector<double>(n_))),
        yp(vba::array::doubles(0, std::vector<double>(n_))) {}
  void step(double tout) { vba::call(TvDerkf_r, n, t, y, tout, rtol, atol, info, tt, yy, yp, irev, mode, work); }
  // One call to its end with IRev 0 first; the requests are answered with rhs.
  int32_t to(double tout) {
    irev = 0;
    int requests = 0;
    do {
      step(tout);
      if (irev == 1) {
        std::vector<double> in(n), out(n);
        for (int i = 0; i < n; ++i) in[i] = yy.at<double>(i);
        rhs(n, tt, in.data(), out.data());
        for (int i = 0; i < n; ++i) yp.at<double>(i) = out[i];
        ++requests;
      }
    } while (irev == 1 && requests < 100000);
    return info;
  }
};

TEST(TvDerkf_r, GivesTvDerkfsResultsAndKeepsItsArrayBetweenCalls) {
  for (int32_t mode : {0, 2}) {
    vba_run v(2, 0, {2, 0}, {1e-8, 1e-7}, {1e-9, 1e-9}, mode);
    vba_r_run r(2, 0, {2, 0}, {1e-8, 1e-7}, {1e-9, 1e-9}, mode);
    for (double tout : {1.0, 2.0, 4.0}) {
      do {
        v.to(tout);
        r.to(tout);
        ASSERT_EQ(r.info, v.info) << mode;
        EXPECT_TRUE(same_bits(r.t, v.t));
        EXPECT_TRUE(same_bits(r.y.at<double>(1), v.yv(0)) && same_bits(r.y.at<double>(2), v.yv(1)));
      } while (v.info == 2);
    }
    EXPECT_TRUE(vba::take_lock_faults().empty());
    if (mode == 2) {
      ASSERT_NE(r.work, 0);
      vba::array a = vba::array::doubles(1, {0, 0}), b = vba::array::doubles(1, {0, 0});
      int32_t n = 2, ia = 0, ib = 0;
      double t = r.t - 1e-3;
      vba::call(TvDerkfInt, n, t, a, vba::by_value(r.work), ia);
      vba::call(TvDerkfInt, n, t, b, vba::by_value(v.work), ib);
      EXPECT_EQ(ia, 0);
      EXPECT_EQ(ib, 0);
      EXPECT_TRUE(same_bits(a.at<double>(1), b.at<double>(1)) &&
                  same_bits(a.at<double>(2), b.at<double>(2)));
    }
    r.info = -1;
    r.step(5);
    v.info = -1;
    v.to(5);
  }
}

TEST(TvDerkf_r, InfoAndIRevCodesByItsOwnArgumentList) {
  enum class change { none, n0, short_y, short_yy, short_yp, rtol_empty, atol_empty, other_n, derkf_between };
  const struct {
    const char *what;
    bool started;         // a problem is in progress: one request outstanding
    change how;
    int32_t irev, info_in;
    int32_t code;
  } rows[] = {
      {"N = 0", false, change::n0, 0, 0, -1},
      {"Y() short", false, change::short_y, 0, 0, -3},
      {"YY() short", false, change::short_yy, 0, 0, -9},
      {"YP() short", false, change::short_yp, 0, 0, -10},
      {"RTol() not dimensioned", false, change::rtol_empty, 0, 0, -5},
      {"ATol() not dimensioned", false, change::atol_empty, 0, 0, -6},
      {"IRev 1 before any start", false, change::none, 1, 0, -11},
      {"IRev 0 and Info 1 before any start", false, change::none, 0, 1, -7},
      {"IRev 5 in a problem", true, change::none, 5, 0, -11},
      {"IRev 1 with another N", true, change::other_n, 1, 0, -11},
      {"IRev 0, Info 1 with another N", true, change::other_n, 0, 1, -7},
      {"IRev 1 after _derkf took over the solver", true, change::derkf_between, 1, 0, -11},
      {"IRev 0, Info -5 only frees", true, change::none, 0, -5, -5},
      {"IRev 1, Info -5 only frees", true, change::none, 1, -5, -5},
      {"IRev 0, Info -5 with N = 0: N is tested first", true, change::n0, 0, -5, -1},
      {"IRev 0, Info -5 with YY() short", true, change::short_yy, 0, -5, -9},
      {"IRev 0, Info -5 before any start", false, change::none, 0, -5, -7},
      {"IRev 0, Info -5 with another N", true, change::other_n, 0, -5, -7},
      {"IRev 1, Info -5 when IRev continues nothing", false, change::none, 1, -5, -11},
  };
  for (const auto &row : rows) {
    {
      vba_r_run old(2, 0, {2, 0}, {1e-6}, {1e-6});
      old.info = -1;
      old.step(1);
    }
    vba_r_run r(2, 0, {2, 0}, {1e-6}, {1e-6});
    if (row.started) {
      r.step(1);
      ASSERT_EQ(r.irev, 1) << row.what;
    }
    switch (row.how) {
      case change::n0: r.n = 0; break;
      case change::short_y: r.y = vba::array::doubles(1, {2}); break;
      case change::short_yy: r.yy = vba::array::doubles(1, {2}); break;
      case change::short_yp: r.yp = vba::array::doubles(1, {2}); break;
      case change::rtol_empty: r.rtol = vba::array(); break;
      case change::atol_empty: r.atol = vba::array(); break;
      case change::other_n:
        r.n = 1;
        break;
      case change::derkf_between: {
        c_run c(2, 0, {2, 0}, {1e-6}, {1e-6}, 0, 0);
        c.to(1, c_vdp);
        break;
      }
      default: break;
    }
    r.irev = row.irev;
    r.info = row.info_in;
    const double tt_before = r.tt = -42;
    r.step(1);
    EXPECT_EQ(r.info, row.code) << row.what;
    EXPECT_EQ(r.irev, 0) << row.what;
    EXPECT_EQ(r.tt, tt_before) << row.what << ": nothing computed";
    EXPECT_TRUE(vba::take_lock_faults().empty()) << row.what;
    // The array went with the negative Info.
    vba_r_run again(2, 0, {2, 0}, {1e-6}, {1e-6});
    again.info = 1;
    again.step(1);
    EXPECT_EQ(again.info, -7) << row.what;
  }
}

// A call that ends with IRev 0 and Info 1 keeps the array: the next Tout continues the problem.
TEST(TvDerkf_r, ContinuesToANewToutWithTheCodeItReturned) {
  vba_r_run r(2, 0, {2, 0}, {1e-9}, {1e-9});
  ASSERT_EQ(r.to(1), 1);
  ASSERT_EQ(r.to(2), 1);
  c_run c(2, 0, {2, 0}, {1e-9}, {1e-9}, 0, 0);
  c.to(1, c_vdp);
  c.to(2, c_vdp);
  EXPECT_TRUE(same_bits(r.y.at<double>(1), c.y[0]));
  // Info -1 with IRev 0 only releases.
  r.info = -1;
  r.step(3);
  EXPECT_EQ(r.info, -1);
  EXPECT_EQ(r.t, 2);
  r.info = 1;
  r.step(3);
  EXPECT_EQ(r.info, -7);
}

// A warning is continued with its own code; another code (1 after 12 here) finds the problem
// interrupted and is refused as a code that does not continue, which ends the problem.
TEST(TvDerkf, AWarningContinuesOnlyWithItsOwnCode) {
  vba_run v(1, 0, {1}, {0}, {0});
  ASSERT_EQ(v.to(1, vba_growth), 12);
  v.info = 1;
  evaluations = 0;
  v.to(1, vba_growth);
  EXPECT_EQ(v.info, -8);
  EXPECT_EQ(evaluations, 0);
  v.info = 12;
  v.to(1, vba_growth);
  EXPECT_EQ(v.info, -8) << "the problem ended with the refusal";

  vba_r_run r(2, 0, {2, 0}, {0}, {0});
  ASSERT_EQ(r.to(1), 12);
  r.info = 1;
  r.to(1);
  EXPECT_EQ(r.info, -7);
  EXPECT_EQ(r.irev, 0);
  r.info = 12;
  r.to(1);
  EXPECT_EQ(r.info, -7) << "the problem ended with the refusal";
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

TEST(TvDerkf_r, NoWorkArrayGivesMinusOneHundred) {
  tvtest::scoped_allocator refuse({}, true);
  vba_r_run r(2, 0, {2, 0}, {1e-6}, {1e-6});
  r.step(1);
  EXPECT_EQ(r.info, -100);
  EXPECT_EQ(r.irev, 0);
}

// Lets the arrays of both solver forms go, as a negative Info does.
void release_both() {
  vba_run v(2, 0, {0, 0}, {1e-6}, {1e-6});
  v.info = -1;
  v.to(1);
  vba_r_run r(2, 0, {0, 0}, {1e-6}, {1e-6});
  r.info = -1;
  r.step(1);
}

// Work names the array of one problem, whose N fixed where the blocks of its last step lie. Any
// other N is refused (-4) and leaves Y() alone, in every Mode, for both forms, also when the
// array was made for a larger problem before and is long enough for the blocks of that N.
TEST(TvDerkfInt, AnswersOnlyForTheNOfTheProblemWhoseArrayWorkNames) {
  for (bool reverse : {false, true}) {
    for (int32_t mode : {0, 1, 2}) {
      const std::string what =
          std::string(reverse ? "TvDerkf_r" : "TvDerkf") + " mode " + std::to_string(mode);
      // A problem of 3 in Mode 2 hands out Work; one of 2 then starts in the same (larger) array.
      int32_t work = 0, small_work = 0;
      double t_small = 0;
      c_run c(2, 0, {1, 2}, {1e-8}, {1e-8}, 0, mode);
      if (!reverse) {
        vba_run big(3, 0, {1, 2, 3}, {1e-8}, {1e-8}, 2);
        ASSERT_EQ(big.to(5, vba_decay), 2) << what;
        work = big.work;
        vba_run small(2, 0, {1, 2}, {1e-8}, {1e-8}, mode);
        small.to(5, vba_decay);
        ASSERT_EQ(small.info, mode == 0 ? 1 : 2) << what;
        small_work = small.work;
        t_small = small.t;
      } else {
        vba_r_run big(3, 0, {1, 2, 3}, {1e-8}, {1e-8}, 2);
        big.rhs = c_decay;
        ASSERT_EQ(big.to(5), 2) << what;
        work = big.work;
        vba_r_run small(2, 0, {1, 2}, {1e-8}, {1e-8}, mode);
        small.rhs = c_decay;
        ASSERT_EQ(small.to(5), mode == 0 ? 1 : 2) << what;
        small_work = small.work;
        t_small = small.t;
      }
      ASSERT_NE(work, 0) << what;
      if (mode == 2) {
        ASSERT_EQ(small_work, work) << what << ": the same array, kept for reuse";
      }
      ASSERT_EQ(c.to(5, c_decay), mode == 0 ? 1 : 2) << what;
      ASSERT_TRUE(same_bits(c.t, t_small)) << what;

      for (int32_t n : {1, 3}) {
        vba::array y3 = vba::array::doubles(1, {11, 12, 13});
        int32_t nn = n, code = 0;
        double t = t_small - 1e-3;
        vba::call(TvDerkfInt, nn, t, y3, vba::by_value(work), code);
        EXPECT_EQ(code, -4) << what << ", N = " << n;
        EXPECT_EQ(y3.at<double>(1), 11) << what << ", N = " << n;
        EXPECT_EQ(y3.at<double>(3), 13) << what << ", N = " << n;
      }
      vba::array y2 = vba::array::doubles(1, {11, 12});
      int32_t two = 2, code = 7;
      double t = t_small - 1e-3;
      vba::call(TvDerkfInt, two, t, y2, vba::by_value(work), code);
      EXPECT_EQ(code, 0) << what << ": the problem's own N";
      if (mode == 2) {
        std::vector<double> want(2);
        _derkf_int(2, t, want.data(), c.work.data());
        EXPECT_TRUE(same_bits(y2.at<double>(1), want[0]) && same_bits(y2.at<double>(2), want[1])) << what;
      }
      EXPECT_TRUE(vba::take_lock_faults().empty()) << what;
      release_both();
    }
  }
}

}  // namespace
