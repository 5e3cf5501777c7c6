// The real FFT's VBA entry points, called as VBA calls them: the same results as the C entry points
// on the same data, whatever the arrays' lower bounds; every Info code in the order the checks run,
// with the C entry point's report (in its own numbering) or none; every lock released.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bits.h"
#include "capture.h"
#include "report_lines.h"
#include "rfft_support.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "vba_host.h"

namespace {

using vba::element;
using tvtest::same_bits;

// Save array, forward and backward through both layers on the same data: bit for bit alike.
TEST(RfftVba, SameResultsAsTheCEntryPoints) {
  // One row per case: the transform length, R's stride, and the lower bounds given to R and WSave.
  // Lower bounds of -5, -2, 0, 1 and 7 show that only the element order matters, not the bound.
  struct row {
    int n, inc, r_lower, w_lower;
  } rows[] = {{1, 1, 1, 1}, {2, 1, 0, 1}, {12, 1, 1, -5}, {12, 3, -2, 0}, {97, 2, 1, 1},
              {3696, 1, 0, 7}, {60, 1, 1, 1}};
  for (const row &t : rows) {
    // lenr is the shortest R that holds n values at stride inc: n 12 and inc 3 give 3 * 11 + 1 =
    // 34.
    const int lenr = t.inc * (t.n - 1) + 1, lensav = tvtest::caller_lensav(t.n);
    // The gaps between strided elements hold -3.5 in both copies, so the bitwise comparisons also
    // cover elements the transform must skip.
    std::vector<double> x(lenr, -3.5);
    const std::vector<double> seq = tvtest::ref_sequence(t.n);
    for (int j = 0; j < t.n; ++j) x[static_cast<size_t>(j) * t.inc] = seq[j];

    // The C path works on its own copy of x, with a work array of n doubles passed with length n.
    std::vector<double> c_r = x, c_w(lensav, 0.0), work(t.n);
    // Info starts at 9, so reading 0 afterwards shows the call wrote it.
    int c_info = 9;
    _rfft1i(t.n, c_w.data(), lensav, &c_info);
    ASSERT_EQ(c_info, 0);
    vba::array R = vba::array::doubles(t.r_lower, x);
    vba::array W = vba::array::doubles(t.w_lower, std::vector<double>(lensav, 0.0));
    int32_t n = t.n, inc = t.inc, info = 9;
    vba::call(TvRfft1i, n, W, info);
    EXPECT_EQ(info, 0) << t.n;
    // Bitwise equality with the C save array shows that TvRfft1i fills WSave the same way whatever
    // its lower bound.
    EXPECT_TRUE(same_bits(W.as_doubles(), c_w)) << "save array, n " << t.n;

    // Backward runs on the output of forward in both layers, so a difference in the forward pass
    // also shows up in the backward check.
    for (bool forward : {true, false}) {
      (forward ? _rfft1f : _rfft1b)(t.n, t.inc, c_r.data(), lenr, c_w.data(), lensav, work.data(),
                                    t.n, &c_info);
      ASSERT_EQ(c_info, 0);
      info = 9;
      // The VBA argument order is N, R, WSave, Info, Inc, with Inc after Info, unlike the C order.
      vba::call(forward ? TvRfft1f : TvRfft1b, n, R, W, info, inc);
      EXPECT_EQ(info, 0) << t.n;
      EXPECT_TRUE(same_bits(R.as_doubles(), c_r)) << (forward ? "forward" : "backward") << ", n "
                                                  << t.n << ", inc " << t.inc;
    }
    // Checked once per row, after both directions have run.
    EXPECT_EQ(vba::take_lock_faults(), std::vector<std::string>{}) << t.n;
  }
}

// The arrays of one call: R of 8 values (0 To 7), WSave filled for 8 (1 To 15), Inc 1, unless a
// row changes them.
struct args {
  int32_t n = 8, inc = 1;
  vba::array r = vba::array::doubles(0, {1, 2, 3, 4, 5, 6, 7, 8});
  vba::array w;
  // WSave is filled for N 8, so the default arguments pass every check and only the change a row
  // makes can fail. The Info of this call is not checked.
  args() {
    w = vba::array::doubles(1, std::vector<double>(15, 0.0));
    int32_t info = 0;
    vba::call(TvRfft1i, n, w, info);
  }
};

// change edits the default arguments. info is the expected VBA code, which is the failing
// argument's VBA position: -1 N, -2 R, -3 WSave, -5 Inc.
struct info_case {
  const char *what;
  std::function<void(args &)> change;
  int info;
  int reported;  // the C entry point's position in its report; 0 for no report
};

// Leaves the defaults as they are, for the valid call.
auto same = [](args &) {};

// The last two cases break two arguments at once, so that the code proves which check runs first.
std::vector<info_case> transform_cases() {
  return {
      {"a valid call", same, 0, 0},
      {"N 0, even with R undimensioned", [](args &x) { x.n = 0; x.r = vba::array(); }, -1, 0},
      {"N -1", [](args &x) { x.n = -1; }, -1, 0},
      {"R undimensioned", [](args &x) { x.r = vba::array(); }, -2, 0},
      {"R two-dimensional", [](args &x) { x.r = vba::array(element::Double, {{1, 8}, {1, 1}}); }, -2,
       0},
      {"R of Singles", [](args &x) { x.r = vba::array(element::Single, {{1, 8}}); }, -2, 0},
      {"R of Longs", [](args &x) { x.r = vba::array(element::Long, {{1, 8}}); }, -2, 0},
      {"R one element short (N - 1, Inc 1)",
       [](args &x) { x.r = vba::array::doubles(1, {1, 2, 3, 4, 5, 6, 7}); }, -2, 4},
      {"R too short for Inc 2", [](args &x) { x.inc = 2; }, -2, 4},
      {"WSave undimensioned", [](args &x) { x.w = vba::array(); }, -3, 0},
      {"WSave of Singles", [](args &x) { x.w = vba::array(element::Single, {{1, 15}}); }, -3, 0},
      {"WSave one element short",
       [](args &x) {
         // Drops the last element, giving 14 instead of 15, which the C layer reports as its
         // lensav, position 6.
         std::vector<double> w = x.w.as_doubles();
         w.pop_back();
         x.w = vba::array::doubles(1, w);
       },
       -3, 6},
      {"WSave never filled", [](args &x) { x.w = vba::array::doubles(1, std::vector<double>(15)); },
       -3, 5},
      {"WSave filled for another N",
       [](args &x) {
         // 15 elements is long enough, but the contents are for N 6, so the C layer rejects WSave
         // itself, at position 5.
         x.w = vba::array::doubles(1, std::vector<double>(15));
         int32_t six = 6, info = 0;
         // TvRfft1i takes N by reference, so the 6 must be a variable.
         vba::call(TvRfft1i, six, x.w, info);
       },
       -3, 5},
      {"Inc 0", [](args &x) { x.inc = 0; }, -5, 2},
      {"Inc -3", [](args &x) { x.inc = -3; }, -5, 2},
      {"N checked before Inc", [](args &x) { x.n = 0; x.inc = 0; }, -1, 0},
      {"R checked before WSave", [](args &x) { x.r = vba::array(); x.w = vba::array(); }, -2, 0},
  };
}

TEST(RfftVba, TransformInfoCodes) {
  tvtest::scoped_language language("en");
  for (bool forward : {true, false}) {
    const char *name = forward ? "rfft1f" : "rfft1b";
    for (const info_case &c : transform_cases()) {
      args x;
      c.change(x);
      // R is read back only when it has a descriptor with 8-byte elements. An undimensioned R and
      // arrays of Singles or Longs are left out.
      const bool r_doubles = x.r.descriptor() && x.r.descriptor()->cbElements == 8;
      const std::vector<double> r0 = r_doubles ? x.r.as_doubles() : std::vector<double>{};
      // 12345 is a sentinel: any expected Info differs from it, so a call that never writes Info
      // fails the check.
      int32_t info = 12345;
      const std::string err = tvtest::capture_stderr(
          [&] { vba::call(forward ? TvRfft1f : TvRfft1b, x.n, x.r, x.w, info, x.inc); });
      EXPECT_EQ(info, c.info) << name << ": " << c.what;
      // The report must appear only when the C layer reports, in its own numbering. An empty
      // capture is expected otherwise.
      EXPECT_EQ(err, c.reported ? tvtest::illegal(name, c.reported) : "") << name << ": " << c.what;
      // Every refused call must leave R's bits as they were.
      if (c.info != 0 && r_doubles) {
        EXPECT_TRUE(same_bits(x.r.as_doubles(), r0)) << "R untouched: " << c.what;
      }
      EXPECT_EQ(vba::take_lock_faults(), std::vector<std::string>{}) << name << ": " << c.what;
    }
  }
}

// For TvRfft1i, WSave is the second VBA argument, hence -2. The C layer's report numbers lensav as
// 3.
TEST(RfftVba, InitInfoCodes) {
  tvtest::scoped_language language("en");
  struct row {
    const char *what;
    int32_t n;
    std::function<vba::array()> wsave;
    int info;
    int reported;
  } rows[] = {
      {"a valid call", 8, [] { return vba::array::doubles(1, std::vector<double>(15)); }, 0, 0},
      {"N 0", 0, [] { return vba::array(); }, -1, 0},
      {"N -7", -7, [] { return vba::array::doubles(1, std::vector<double>(15)); }, -1, 0},
      {"WSave undimensioned", 8, [] { return vba::array(); }, -2, 0},
      {"WSave of Singles", 8, [] { return vba::array(element::Single, {{1, 15}}); }, -2, 0},
      {"WSave two-dimensional", 8, [] { return vba::array(element::Double, {{1, 15}, {1, 2}}); },
       -2, 0},
      {"WSave one element short", 8, [] { return vba::array::doubles(0, std::vector<double>(14)); },
       -2, 3},
      {"N 8192 takes 8208 elements", 8192,
       [] { return vba::array::doubles(1, std::vector<double>(8208)); }, 0, 0},
  };
  for (const row &t : rows) {
    // Each row builds a fresh array through its lambda, so no row sees an earlier row's WSave.
    vba::array w = t.wsave();
    int32_t n = t.n, info = 12345;
    const std::string err = tvtest::capture_stderr([&] { vba::call(TvRfft1i, n, w, info); });
    EXPECT_EQ(info, t.info) << t.what;
    EXPECT_EQ(err, t.reported ? tvtest::illegal("rfft1i", t.reported) : "") << t.what;
    EXPECT_EQ(vba::take_lock_faults(), std::vector<std::string>{}) << t.what;
  }
}

// The same array passed as R and WSave (after TvRfft1i on it): the values are meaningless, but the
// call ends with every lock released instead of stopping the host on a division by zero.
TEST(RfftVba, SameArrayForRAndWSaveEnds) {
  for (bool forward : {true, false}) {
    for (int32_t n : {64, 256, 1024, 4096}) {
      for (int32_t inc : {2, 3, 4}) {
        int32_t info = 12345;
        // The array is long enough to serve as R at stride inc: n 64 and inc 2 give 2 * 63 + 101 =
        // 227 elements.
        vba::array A = vba::array::doubles(1, std::vector<double>(inc * (n - 1) + 101));
        vba::call(TvRfft1i, n, A, info);
        ASSERT_EQ(info, 0);
        // Passing one array as both R and WSave is not refused. Info 0 and no lock faults are all
        // that this test expects.
        vba::call(forward ? TvRfft1f : TvRfft1b, n, A, A, info, inc);
        EXPECT_EQ(info, 0) << n << " " << inc;
        EXPECT_EQ(vba::take_lock_faults(), std::vector<std::string>{});
      }
    }
  }
}

}  // namespace
