// The quadrature family's VBA entry points, called as VBA calls them (every scalar by reference,
// the function by its address): the same points and results as the C forms, the defaults the
// callback forms fill in, the IRev protocol with its refusals, and the workspace with its
// allocation codes (through the allocation seam of the core's objects).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "allocation_seam.h"
#include "bits.h"
#include "capture.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "vba_host.h"

namespace {

using tvtest::same_bits;

// Every point the VBA callbacks were asked for, in order. Tests clear it before a call, then
// compare it with the points that reverse communication hands out, or check that it stays empty
// when a call is refused before any evaluation.
std::vector<double> asked;

// VBA functions of one Double by reference; each scribbles on its argument, which must not matter.
double TV_STDCALL vba_inv_sqrt(double *x) {
  // The point is recorded before the callback writes over it, so `asked` holds the value the
  // integrator passed.
  asked.push_back(*x);
  const double v = 1 / std::sqrt(*x);
  *x = -1e300;
  return v;
}
double TV_STDCALL vba_lorentz(double *x) {
  asked.push_back(*x);
  const double v = 1 / (1 + *x * *x);
  *x = 0;
  return v;
}
// By-value twins of the VBA callbacks: they feed the C entry points and answer the points that the
// IRev forms ask for.
double c_inv_sqrt(double x) { return 1 / std::sqrt(x); }
double c_lorentz(double x) { return 1 / (1 + x * x); }

TEST(TvQk15, GivesTheCallbackFormsResults) {
  double a = 0.25, b = 1, r1, e1, ra1, rs1, r2, e2, ra2, rs2;
  asked.clear();
  // The 15-point Kronrod rule asks for exactly 15 points, so `asked` must hold 15 entries after
  // this call.
  vba::call(TvQk15, vba_inv_sqrt, a, b, r1, e1, ra1, rs1);
  EXPECT_EQ(asked.size(), 15u);
  _qk15(c_inv_sqrt, 0.25, 1, &r2, &e2, &ra2, &rs2);
  // same_bits compares bit patterns, so the VBA form must match the C form to the last bit, not
  // just within a tolerance.
  EXPECT_TRUE(same_bits(r1, r2) && same_bits(e1, e2) && same_bits(ra1, ra2) && same_bits(rs1, rs2));
  // `a` went in by reference and must come back unchanged.
  EXPECT_EQ(a, 0.25);
}

TEST(TvQk15_r, AsksTheSamePointsAndIgnoresAnIRevItDoesNotKnow) {
  asked.clear();
  double a = 0.25, b = 1, r1, e1, ra1, rs1;
  // The callback form runs first only to record its points in `asked` and its results in r1, e1,
  // ra1 and rs1.
  vba::call(TvQk15, vba_inv_sqrt, a, b, r1, e1, ra1, rs1);
  double result = 0, xx = 0, yy = 0, abserr = 0, resabs = 0, resasc = 0;
  int32_t irev = 0;
  std::vector<double> points;
  // The protocol: on return a nonzero IRev asks for f(xx), the caller puts it in yy and calls
  // again with IRev as returned, and IRev 0 ends the run. The cap of 100 stops a run that never
  // ends.
  do {
    vba::call(TvQk15_r, a, b, result, xx, yy, irev, abserr, resabs, resasc);
    if (irev != 0) {
      // This routine hands out only code 1, so any other code here ends the test.
      ASSERT_EQ(irev, 1);
      points.push_back(xx);
      yy = c_inv_sqrt(xx);
    }
  } while (irev != 0 && points.size() < 100);
  EXPECT_EQ(points, asked);
  EXPECT_TRUE(same_bits(result, r1) && same_bits(abserr, e1) && same_bits(resabs, ra1) &&
              same_bits(resasc, rs1));
  // None of 2, -1 or 6 was handed out. Each must leave IRev and every output holding its sentinel
  // (7, 8, 10), which shows that nothing was computed.
  for (int32_t odd : {2, -1, 6}) {
    double r = 7, x = 8, y = 9, e = 10, s1 = 11, s2 = 12;
    int32_t i = odd;
    vba::call(TvQk15_r, a, b, r, x, y, i, e, s1, s2);
    EXPECT_EQ(i, odd);
    EXPECT_EQ(r, 7);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(e, 10);
  }
}

// The sentinels -1 and 77 make any output that the routine leaves unwritten show up in a
// comparison.
struct vba_qag_out {
  double result = -1, abserr = -1;
  int32_t info = 77, neval = -1, last = -1;
  std::string report;
};

// Each row gives the values passed from VBA and the values the C form must receive. Limit 0 or
// below becomes 100, EpsRel -1 becomes 1e-12, and a negative or NaN EpsAbs becomes 0.
TEST(TvQag, FillsInQuadpacksDefaultsWithoutChangingTheCallersValues) {
  const struct {
    const char *what;
    double epsabs, epsrel;
    int32_t limit;
    double c_epsabs, c_epsrel;
    int c_limit;
  } rows[] = {
      {"Limit 0 and EpsRel -1: 100 and 1.0E-12", 0, -1, 0, 0, 1e-12, 100},
      {"Limit -5: 100", 1e-9, 0, -5, 1e-9, 0, 100},
      {"EpsAbs NaN and negative: 0", std::numeric_limits<double>::quiet_NaN(), 1e-8, 3, 0, 1e-8, 3},
      {"EpsAbs -1: 0", -1, 1e-8, 30, 0, 1e-8, 30},
  };
  for (const auto &row : rows) {
    double a = 0, b = 1, epsabs = row.epsabs, epsrel = row.epsrel;
    int32_t key = 2, limit = row.limit;
    vba_qag_out v;
    // Standard error is captured from both forms so that any report the routine writes is compared
    // as well.
    v.report = tvtest::capture_stderr([&] {
      vba::call(TvQag, vba_inv_sqrt, a, b, v.result, v.info, v.abserr, v.neval, epsabs, epsrel,
                key, limit, v.last);
    });
    // The C form takes 4·limit doubles and limit ints; for limit 100 that is 400 and 100.
    std::vector<double> work(4 * row.c_limit);
    std::vector<int> iwork(row.c_limit);
    double result, abserr;
    int neval, last, info;
    const std::string report = tvtest::capture_stderr([&] {
      _qag(c_inv_sqrt, 0, 1, row.c_epsabs, row.c_epsrel, 2, row.c_limit, &result, &abserr, &neval,
           &last, work.data(), 4 * row.c_limit, iwork.data(), &info);
    });
    EXPECT_TRUE(same_bits(v.result, result)) << row.what;
    EXPECT_TRUE(same_bits(v.abserr, abserr)) << row.what;
    EXPECT_EQ(v.neval, neval) << row.what;
    EXPECT_EQ(v.last, last) << row.what;
    EXPECT_EQ(v.info, info) << row.what;
    EXPECT_EQ(v.report, report) << row.what;
    // The inputs went in by reference, so they must keep their values; the NaN row needs a bit
    // comparison, since NaN never equals itself.
    EXPECT_TRUE(same_bits(epsabs, row.epsabs)) << row.what;
    EXPECT_TRUE(same_bits(epsrel, row.epsrel)) << row.what;
    EXPECT_EQ(limit, row.limit) << row.what;
  }
}

TEST(TvQagi, GivesTheCallbackFormsResults) {
  double bound = 0.5, epsabs = 0, epsrel = 1e-10;
  int32_t inf = -1, limit = 50;
  vba_qag_out v;
  vba::call(TvQagi, vba_lorentz, bound, inf, v.result, v.info, v.abserr, v.neval, epsabs, epsrel,
            limit, v.last);
  std::vector<double> work(200);
  std::vector<int> iwork(50);
  double result, abserr;
  int neval, last, info;
  _qagi(c_lorentz, 0.5, -1, 0, 1e-10, 50, &result, &abserr, &neval, &last, work.data(), 200,
        iwork.data(), &info);
  EXPECT_EQ(v.info, 0);
  EXPECT_TRUE(same_bits(v.result, result));
  // The integral of 1/(1+x²) from -∞ to 0.5 is π/2 + atan(0.5), and 2·atan(1) is π/2.
  EXPECT_NEAR(v.result, 2 * std::atan(1.0) + std::atan(0.5), 1e-12);
  EXPECT_EQ(v.neval, neval);
  EXPECT_EQ(v.last, last);
}

TEST(TvQagAndTvQagi, RefuseWhenTheirWorkspaceCannotBeHad) {
  const struct {
    const char *what;
    std::set<int> refused;
    int32_t info;
  } rows[] = {
      {"the doubles", {1}, -100},
      {"the Longs", {2}, -101},
      {"both: the second code", {1, 2}, -101},
  };
  for (const auto &row : rows) {
    for (bool infinite : {false, true}) {
      // The seam refuses the requests numbered in row.refused; per the rows, request 1 is the
      // doubles and request 2 the Longs.
      tvtest::scoped_allocator seam(row.refused);
      double a = 0, b = 1, epsabs = 0, epsrel = 1e-8;
      int32_t key = 1, limit = 10, inf = 1;
      vba_qag_out v;
      asked.clear();
      v.report = tvtest::capture_stderr([&] {
        if (infinite)
          vba::call(TvQagi, vba_lorentz, a, inf, v.result, v.info, v.abserr, v.neval, epsabs,
                    epsrel, limit, v.last);
        else
          vba::call(TvQag, vba_inv_sqrt, a, b, v.result, v.info, v.abserr, v.neval, epsabs,
                    epsrel, key, limit, v.last);
      });
      // When both requests fail, the code reported is the one for the second failure, -101.
      EXPECT_EQ(v.info, row.info) << row.what;
      // The refusal comes before the integrand is called even once.
      EXPECT_TRUE(asked.empty()) << row.what;
      EXPECT_EQ(v.report, "") << row.what;
      // Both requests are made even when the first fails: 4·10 doubles of 8 bytes (320 bytes) and
      // 10 Longs of 4 bytes (40 bytes).
      EXPECT_EQ(seam.requests(), (std::vector<std::uint64_t>{40 * sizeof(double), 10 * 4}));
    }
  }
}

// Runs TvQag_r (or TvQagi_r) from IRev 0 to the end.
struct vba_rc_run {
  std::vector<double> points;
  vba_qag_out out;
  int32_t irev = -1;
};

// Drives TvQag_r from first_irev until IRev comes back 0, answering each point with c_inv_sqrt. It
// collects the points and the outputs, and the 100000 cap bounds a run that would not end.
vba_rc_run run_tv_qag_r(double epsrel, int32_t limit, int32_t first_irev = 0) {
  vba_rc_run r;
  double a = 0, b = 1, xx = 0, yy = 0, epsabs = 0;
  int32_t key = 1;
  r.irev = first_irev;
  r.out.report = tvtest::capture_stderr([&] {
    do {
      vba::call(TvQag_r, a, b, r.out.result, r.out.info, xx, yy, r.irev, r.out.abserr,
                r.out.neval, epsabs, epsrel, key, limit, r.out.last);
      if (r.irev != 0) {
        EXPECT_EQ(r.irev, 1);
        r.points.push_back(xx);
        yy = c_inv_sqrt(xx);
      }
    } while (r.irev != 0 && r.points.size() < 100000);
  });
  return r;
}

// Does the same for TvQagi_r over (-∞, 0.5], answering with c_lorentz.
vba_rc_run run_tv_qagi_r(double epsrel, int32_t limit) {
  vba_rc_run r;
  double bound = 0.5, xx = 0, yy = 0, epsabs = 0;
  int32_t inf = -1;
  r.irev = 0;
  r.out.report = tvtest::capture_stderr([&] {
    do {
      vba::call(TvQagi_r, bound, inf, r.out.result, r.out.info, xx, yy, r.irev, r.out.abserr,
                r.out.neval, epsabs, epsrel, limit, r.out.last);
      if (r.irev != 0) {
        EXPECT_EQ(r.irev, 1);
        r.points.push_back(xx);
        yy = c_lorentz(xx);
      }
    } while (r.irev != 0 && r.points.size() < 100000);
  });
  return r;
}

TEST(TvQag_r, AsksTheCallbackFormsPointsAndEndsAlike) {
  // Limit 0 maps to 100 in both forms and limit 3 forces an early stop; EpsRel -1 maps to 1e-12 in
  // both runs.
  for (int32_t limit : {0, 3}) {  // 0: the default 100
    double a = 0, b = 1, epsabs = 0, epsrel = -1;
    int32_t key = 1, lim = limit;
    vba_qag_out v;
    asked.clear();
    v.report = tvtest::capture_stderr([&] {
      vba::call(TvQag, vba_inv_sqrt, a, b, v.result, v.info, v.abserr, v.neval, epsabs, epsrel,
                key, lim, v.last);
    });
    const vba_rc_run r = run_tv_qag_r(-1, limit);
    EXPECT_EQ(r.points, asked) << limit;
    EXPECT_TRUE(same_bits(r.out.result, v.result));
    EXPECT_TRUE(same_bits(r.out.abserr, v.abserr));
    EXPECT_EQ(r.out.neval, v.neval);
    EXPECT_EQ(r.out.last, v.last);
    EXPECT_EQ(r.out.info, v.info);
  }
}

TEST(TvQagi_r, AsksTheCallbackFormsPointsAndEndsAlike) {
  double bound = 0.5, epsabs = 0, epsrel = 1e-10;
  int32_t inf = -1, limit = 50;
  vba_qag_out v;
  asked.clear();
  vba::call(TvQagi, vba_lorentz, bound, inf, v.result, v.info, v.abserr, v.neval, epsabs, epsrel,
            limit, v.last);
  const vba_rc_run r = run_tv_qagi_r(1e-10, 50);
  EXPECT_EQ(r.points, asked);
  EXPECT_TRUE(same_bits(r.out.result, v.result));
  EXPECT_EQ(r.out.info, 0);
  EXPECT_EQ(r.out.neval, v.neval);
}

TEST(TvQag_r, RefusesAnIRevItDidNotHandOutAndFreesItsWorkspace) {
  const struct {
    const char *what;
    int32_t irev;
    int before;  // 0 nothing; 1 a problem ended; 2 a problem in progress was replaced by _qag
  } rows[] = {
      {"IRev 5", 5, 0},
      {"IRev -1", -1, 0},
      {"IRev 1 after the problem ended", 1, 1},
      {"IRev 1 after _qag ran another problem", 1, 2},
  };
  for (const auto &row : rows) {
    double a = 0, b = 1, xx = -42, yy = 0, epsabs = 0, epsrel = 1e-10, result = -3, abserr = -3;
    int32_t key = 1, limit = 20, info = 0, neval = -3, last = -3, irev = 0;
    // Before row 1: one whole problem runs to its end, so the next IRev 1 refers to a finished
    // problem.
    if (row.before == 1) run_tv_qag_r(1e-10, 20);
    // Before row 2: a problem is started and left waiting for a point, _qag then runs a different
    // problem, and only afterwards is the pending point answered.
    if (row.before == 2) {
      vba::call(TvQag_r, a, b, result, info, xx, yy, irev, abserr, neval, epsabs, epsrel, key,
                limit, last);
      ASSERT_EQ(irev, 1);
      std::vector<double> w(40);
      std::vector<int> iw(10);
      double r, e;
      int n, l, i;
      _qag(c_lorentz, 0, 1, 0, 1e-6, 1, 10, &r, &e, &n, &l, w.data(), 40, iw.data(), &i);
      yy = c_inv_sqrt(xx);
    }
    // The sentinels are reset so that a change made by the refused call cannot be mistaken for one
    // left over from the runs above.
    xx = -42;
    result = -3;
    irev = row.irev;
    // The seam is created only now, so its requests are those made from here on.
    tvtest::scoped_allocator seam;
    const std::string report = tvtest::capture_stderr([&] {
      vba::call(TvQag_r, a, b, result, info, xx, yy, irev, abserr, neval, epsabs, epsrel, key,
                limit, last);
    });
    // -7 is the refusal code; IRev comes back 0 with no point handed out and nothing written to
    // stderr.
    EXPECT_EQ(info, -7) << row.what;
    EXPECT_EQ(irev, 0) << row.what;
    EXPECT_EQ(xx, -42) << row.what << ": nothing computed";
    EXPECT_EQ(result, -3) << row.what;
    EXPECT_EQ(report, "") << row.what;
    // The next start allocates afresh: the workspace was freed.
    irev = 0;
    vba::call(TvQag_r, a, b, result, info, xx, yy, irev, abserr, neval, epsabs, epsrel, key,
              limit, last);
    EXPECT_EQ(irev, 1);
    // A fresh start at limit 20 asks for 80 doubles (4·20) and then 20 Longs of 4 bytes each,
    // which is what shows the earlier workspace was let go.
    EXPECT_EQ(seam.requests(), (std::vector<std::uint64_t>{80 * sizeof(double), 20 * 4}))
        << row.what;
  }
  // Ends with a finished run so that no reverse problem is left pending for later tests.
  run_tv_qag_r(1e-10, 20);  // leave nothing in progress
}

TEST(TvQag_r, AllocationFailuresAtTheStart) {
  const struct {
    const char *what;
    std::set<int> refused;
    int32_t info;
  } rows[] = {
      {"the doubles", {1}, -100},
      {"the Longs", {2}, -101},
  };
  for (const auto &row : rows) {
    for (bool infinite : {false, true}) {
      tvtest::scoped_allocator seam(row.refused);
      double a = 0, b = 1, xx = -42, yy = 0, epsabs = 0, epsrel = 1e-10, result, abserr;
      int32_t key = 1, inf = 1, limit = 20, info = 0, neval, last, irev = 0;
      if (infinite)
        vba::call(TvQagi_r, a, inf, result, info, xx, yy, irev, abserr, neval, epsabs, epsrel,
                  limit, last);
      else
        vba::call(TvQag_r, a, b, result, info, xx, yy, irev, abserr, neval, epsabs, epsrel, key,
                  limit, last);
      EXPECT_EQ(info, row.info) << row.what;
      EXPECT_EQ(irev, 0) << row.what;
      // xx keeps -42 because no point was handed out.
      EXPECT_EQ(xx, -42) << row.what;
    }
  }
}

// 4 Limit doubles that the C form's int lenw cannot describe are refused as a failed allocation,
// before any is asked for (a heap that grants them lazily would otherwise let lenw wrap round).
// The Limit Longs (2.4 GB) are asked for all the same, and when they cannot be had the code is
// -101, the first failure notwithstanding: always in a 32-bit process, which has no room for them,
// and on any width when the heap refuses.
TEST(TvQagFamily, ALimitWhoseWorkspaceLenwCannotCarryIsRefusedAsUnallocatable) {
  // 4·600000000 = 2.4e9 doubles exceeds 2147483647, the largest int, so the C form's lenw cannot
  // describe them.
  const int32_t limit = 600000000;
  const std::uint64_t longs = std::uint64_t{600000000} * 4;
  for (bool heap_refuses : {false, true}) {
    for (bool reverse : {false, true}) {
      const std::string what = std::string(reverse ? "TvQag_r" : "TvQag") +
                               (heap_refuses ? ", the heap refusing" : ", the heap's own answer");
      // The second argument makes the seam refuse every request; without it, the heap gives its
      // own answer.
      tvtest::scoped_allocator seam({}, heap_refuses);
      double a = 0, b = 1, xx = -42, yy = 0, epsabs = 0, epsrel = 1e-10, result, abserr;
      int32_t key = 1, info = 0, neval, last, irev = 0;
      asked.clear();
      if (reverse)
        vba::call(TvQag_r, a, b, result, info, xx, yy, irev, abserr, neval, epsabs, epsrel, key,
                  limit, last);
      else
        vba::call(TvQag, vba_inv_sqrt, a, b, result, info, abserr, neval, epsabs, epsrel, key,
                  limit, last);
      // Exactly one request reaches the heap, the 2.4e9 bytes of Longs; the doubles are never
      // requested.
      ASSERT_EQ(seam.requests(), std::vector<std::uint64_t>{longs}) << what;
      const bool longs_had = seam.granted()[0];
      // A 32-bit process cannot hold 2.4e9 bytes, and a refusing heap grants nothing, so in those
      // cases the Longs must have failed.
      if (heap_refuses || sizeof(void *) == 4) {
        EXPECT_FALSE(longs_had) << what;
      }
      // If the Longs were granted, the code comes from the unallocatable doubles (-100); otherwise
      // the Longs' failure decides it (-101).
      EXPECT_EQ(info, longs_had ? -100 : -101) << what;
      EXPECT_TRUE(asked.empty()) << what;
      EXPECT_EQ(irev, 0) << what;
      EXPECT_EQ(xx, -42) << what;
    }
  }
}

}  // namespace
