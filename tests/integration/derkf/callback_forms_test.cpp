// The callback form of the initial value problem solver serves the user's function in place,
// inside the routines; its reverse-communication form hands every point out. Over a table of
// problems (every mode of DERKF and its warnings), the two forms ask for the same points in the
// same order and end with the same results, bit for bit. A callback that leaves by longjmp, on
// any of its calls, leaves nothing behind: the next solve is a clean one.
#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>
#include <string>
#include <vector>

#include "bits.h"
#include "capture.h"
#include "jump_on_call.h"
#include "tarvex.h"

namespace {

using tvtest::escape;
using tvtest::jump_at;
using tvtest::same_bits;

int rhs_kind;
std::vector<double> seen;  // t, then the n components, of every request

void rhs(int n, double t, const double *y, double *yp) {
  seen.push_back(t);
  seen.insert(seen.end(), y, y + n);
  tvtest::jump_if_due(static_cast<int>(seen.size()) / (n + 1));
  switch (rhs_kind) {
    case 0:  // the oscillator
      yp[0] = y[1];
      yp[1] = -y[0];
      break;
    case 1:  // van der Pol, mu = 5
      yp[0] = y[1];
      yp[1] = 5 * (1 - y[0] * y[0]) * y[1] - y[0];
      break;
    default:  // Robertson's stiff kinetics
      yp[0] = -0.04 * y[0] + 1e4 * y[1] * y[2];
      yp[1] = 0.04 * y[0] - 1e4 * y[1] * y[2] - 3e7 * y[1] * y[1];
      yp[2] = 3e7 * y[1] * y[1];
      break;
  }
}

struct ode_case {
  const char *what;
  int kind, n, mode, itol;
  double rtol, atol, step;  // output points step, 2 step, ...
  int outputs, calls;       // at most `calls` calls towards each
};

struct ode_out {
  std::vector<double> points, t, y;
  std::vector<int> info;
  std::vector<double> dense;  // _derkf_int inside the last step of mode 2
};

bool same(const ode_out &a, const ode_out &b) {
  return same_bits(a.points, b.points) && same_bits(a.t, b.t) && same_bits(a.y, b.y) &&
         a.info == b.info && same_bits(a.dense, b.dense);
}

// Runs a problem through its output points with either form, continuing after each warning as a
// caller would: new outputs after 1, the same call again after 2 and 11-15.
ode_out solve(const ode_case &c, bool callback) {
  ode_out o;
  const int n = c.n;
  double t = 0;
  std::vector<double> y(n, 0.0), rtol(n, c.rtol), atol(n, c.atol);
  y[0] = c.kind == 0 ? 0.0 : c.kind == 1 ? 2.0 : 1.0;
  if (c.kind == 0) y[1] = 1.0;
  // Room for the callback form's point and derivative behind the driver's part.
  std::vector<double> work(11 * n + 20 + 2 * n, 0.0), tt(1), yy(n), yp(n);
  std::vector<int> iwork(20, 0);
  int info = 0, irev = 0;
  seen.clear();
  tvtest::capture_stderr([&] {
    for (int k = 1; k <= c.outputs; ++k) {
      const double tout = k * c.step;
      for (int call = 0; call < c.calls; ++call) {
        if (callback) {
          _derkf(n, rhs, &t, y.data(), tout, rtol.data(), atol.data(), c.itol, c.mode,
                 work.data(), static_cast<int>(work.size()), iwork.data(), 20, &info);
        } else {
          do {
            _derkf_r(n, &t, y.data(), tout, rtol.data(), atol.data(), c.itol, c.mode,
                     work.data(), 11 * n + 20, iwork.data(), 20, &info, tt.data(), yy.data(),
                     yp.data(), &irev);
            if (irev != 0) rhs(n, tt[0], yy.data(), yp.data());
          } while (irev != 0);
        }
        o.t.push_back(t);
        o.y.insert(o.y.end(), y.begin(), y.end());
        o.info.push_back(info);
        if (info == 1 || info < 0 || info == 16) break;
      }
      if (info < 0 || info == 16) break;
    }
  });
  if (c.mode == 2) {
    std::vector<double> v(n);
    _derkf_int(n, t - 1e-6, v.data(), work.data());
    o.dense = v;
  }
  o.points = seen;
  return o;
}

const ode_case ode_cases[] = {
    {"oscillator, to each output", 0, 2, 0, 0, 1e-10, 1e-10, 3.0, 4, 5},
    {"oscillator, one step a call", 0, 2, 1, 0, 1e-6, 1e-6, 2.0, 3, 50},
    {"oscillator, steps with dense output", 0, 2, 2, 0, 1e-8, 1e-9, 2.0, 3, 100},
    {"van der Pol, vector tolerances", 1, 2, 0, 1, 1e-8, 1e-9, 2.5, 4, 5},
    {"van der Pol, tolerances too small (12)", 1, 2, 0, 0, 1e-17, 0, 1.0, 2, 5},
    {"Robertson, stiff (14)", 2, 3, 0, 0, 1e-6, 1e-10, 40.0, 1, 3},
};

TEST(DerkfCallbackForm, AsksForTheReverseFormsPointsAndEndsAlikeBitForBit) {
  for (const ode_case &c : ode_cases) {
    rhs_kind = c.kind;
    const ode_out by_callback = solve(c, true);
    const ode_out by_reverse = solve(c, false);
    EXPECT_TRUE(same(by_callback, by_reverse)) << c.what;
    EXPECT_FALSE(by_callback.points.empty()) << c.what;
  }
}

// The callback form called with its arrays in static storage, jumping out on its k-th call: no
// frame of this test between setjmp and the jump has anything to destroy.
void interrupted(int k) {
  static double t, y[2], rtol, atol, work[9 * 2 + 20 + 2 * 2];
  static int iwork[20], info;
  t = 0;
  y[0] = 0;
  y[1] = 1;
  rtol = atol = 1e-6;
  info = 0;
  rhs_kind = 0;
  seen.clear();
  jump_at = k;
  if (setjmp(escape) == 0)
    _derkf(2, rhs, &t, y, 2.0, &rtol, &atol, 0, 0, work, 9 * 2 + 20 + 2 * 2, iwork, 20, &info);
  jump_at = 0;
}

TEST(DerkfCallbackForm, RestartsCleanAfterAJumpAtAnyCall) {
  const ode_case c = {"oscillator", 0, 2, 0, 0, 1e-6, 1e-6, 2.0, 1, 1};
  rhs_kind = 0;
  const ode_out clean = solve(c, true);
  const int calls = static_cast<int>(clean.points.size()) / 3;
  ASSERT_GT(calls, 20);
  for (int k = 1; k <= calls; ++k) {
    interrupted(k);
    EXPECT_EQ(static_cast<int>(seen.size()) / 3, k);
    EXPECT_TRUE(same(solve(c, true), clean)) << "jump at call " << k;
  }
}

}  // namespace
