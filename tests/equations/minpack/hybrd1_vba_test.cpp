// The VBA entry points of the hybrid method, called as VBA calls them: the C forms' results from
// arrays of any lower bound, the Info codes in argument order, the workspace and its failure, the
// Sub's IFlag stop, the IRev protocol of TvHybrd1_r with its refusals, and every lock released.
// (The reports come from the C forms underneath, whose tests compare them.)
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "allocation_seam.h"
#include "capture.h"
#include "hybrd_systems.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "vba_host.h"

namespace {

using vba::element;

// The system both the VBA Sub and the C callback evaluate; c_form sets it, so the VBA call made
// after a reference run evaluates the same system.
hybrd_systems::system_fn current = hybrd_systems::rosenbrock;
// Counts calls of vba_system; it carries over between tests, so each test that checks it resets it
// first.
int sub_calls = 0;
int stop_at = 0;  // the call at which the Sub sets IFlag to -1 (0: never)

// The VBA Sub (N, X(), Fvec(), IFlag): reads X(0..N-1), fills Fvec(0..N-1); scribbles on N and X,
// which must not matter.
void TV_STDCALL vba_system(int32_t *n, SAFEARRAY **x, SAFEARRAY **fvec, int32_t *iflag) {
  // Counted before the stop test, so stop_at numbers calls from 1, and stop_at = 1 stops on the
  // very first call.
  ++sub_calls;
  // pvData points at the first element whatever the lower bound, so X(lbound) is xs[0].
  double *xs = static_cast<double *>((*x)->pvData);
  double *fs = static_cast<double *>((*fvec)->pvData);
  current(*n, xs, fs);
  // If the entry point read X or N back from the Sub, these 1e300 values and N = 1 would change
  // the results the first test compares bit for bit with the C form.
  for (int i = 0; i < *n; ++i) xs[i] = 1e300;
  *n = 1;
  if (sub_calls == stop_at) *iflag = -1;
}

// Workspace lengths in doubles: callback_work is what the C form gets and what TvHybrd1 requests,
// and driver_work is what TvHybrd1_r requests. For N = 2 they are 2·23/2 = 23 and 2·19/2 = 19,
// that is 184 and 152 bytes.
int callback_work(int n) { return n * (3 * n + 17) / 2; }
int driver_work(int n) { return n * (3 * n + 13) / 2; }

struct c_result {
  std::vector<double> x, fvec;
  int info;
};

void TV_CDECL c_system(int n, const double *x, double *fvec, int *) { current(n, x, fvec); }

// Runs _hybrd1 on a copy of start; setting current here is what makes the later VBA run use the
// same system.
c_result c_form(hybrd_systems::system_fn f, const std::vector<double> &start, double tol) {
  current = f;
  const int n = static_cast<int>(start.size());
  // Info starts at -99, so a run that never sets it cannot match a real code.
  c_result r{start, std::vector<double>(n), -99};
  std::vector<double> wa(callback_work(n));
  tvtest::capture_stderr([&] {
    _hybrd1(c_system, n, r.x.data(), r.fvec.data(), tol, wa.data(), callback_work(n), &r.info);
  });
  return r;
}

// Info starts at 12345, which no expected code equals, so a call that leaves it untouched fails.
struct tv_call {
  vba::array x, fvec;
  int32_t info = 12345;
};

TEST(TvHybrd1, GivesTheCallbackFormsResult) {
  struct row {
    const char *what;
    hybrd_systems::system_fn f;
    std::vector<double> start;
    int32_t lower;
  };
  // Lower bounds of 1, 0 and -3 show that results do not depend on where an array starts. The
  // third system has no real zero, so its Info is whatever failure the C form reports, and it must
  // still match.
  const row rows[] = {
      {"Rosenbrock, arrays from 1", hybrd_systems::rosenbrock, {-1.2, 1.0}, 1},
      {"Broyden tridiagonal n = 10, arrays from 0", hybrd_systems::broyden_tridiagonal,
       std::vector<double>(10, -1.0), 0},
      {"no real zero, arrays from -3", hybrd_systems::square_plus_one, {3.0}, -3},
  };
  for (const row &k : rows) {
    const c_result want = c_form(k.f, k.start, 1e-10);
    const int32_t n = static_cast<int32_t>(k.start.size());
    tv_call c{vba::array::doubles(k.lower, k.start), vba::array::doubles(k.lower, std::vector<double>(n, 0.0))};
    sub_calls = 0;
    stop_at = 0;
    const double tol = 1e-10;
    tvtest::capture_stderr([&] { vba::call(TvHybrd1, vba_system, n, c.x, c.fvec, tol, c.info); });
    EXPECT_EQ(c.info, want.info) << k.what;
    EXPECT_EQ(c.x.as_doubles(), want.x) << k.what;
    EXPECT_EQ(c.fvec.as_doubles(), want.fvec) << k.what;
    EXPECT_GT(sub_calls, 0) << k.what;
    // Draining the lock faults after each row reports them and keeps them from being charged to
    // the next row.
    for (const std::string &fault : vba::take_lock_faults()) ADD_FAILURE() << k.what << ": " << fault;
  }
}

TEST(TvHybrd1, InfoCodesInArgumentOrder) {
  struct row {
    const char *what;
    int32_t n;
    int x_len, fvec_len;  // -1: undimensioned
    double tol;
    int32_t info;
  };
  // The second row has both N = -1 and X undimensioned, yet expects -2: the checks run in argument
  // order, and the first failure is the one reported. Each code is minus the argument's position,
  // counting the Sub as first.
  const row rows[] = {
      {"N = 0", 0, 2, 2, 1e-10, -2},
      {"N is checked before X", -1, -1, 2, 1e-10, -2},
      {"X shorter than N", 3, 2, 3, 1e-10, -3},
      {"X undimensioned", 2, -1, 2, 1e-10, -3},
      {"Fvec shorter than N", 2, 2, 1, 1e-10, -4},
      {"Tol < 0, from the C form", 2, 2, 2, -1.0, -5},
      // N(3N+17)/2 does not fit an int: no workspace, whatever the arrays.
      {"N too large for a workspace", 60000, 60000, 60000, 1e-10, -100},
  };
  for (const row &k : rows) {
    // Length -1 gives an undimensioned array; any other length gives an array starting at 1 filled
    // with 0.5.
    auto make = [](int len) { return len < 0 ? vba::array() : vba::array::doubles(1, std::vector<double>(len, 0.5)); };
    tv_call c{make(k.x_len), make(k.fvec_len)};
    sub_calls = 0;
    current = hybrd_systems::rosenbrock;
    vba::call(TvHybrd1, vba_system, k.n, c.x, c.fvec, k.tol, c.info);
    EXPECT_EQ(c.info, k.info) << k.what;
    // Every refusal, the workspace one included, happens before the Sub is first called.
    EXPECT_EQ(sub_calls, 0) << k.what;
    for (const std::string &fault : vba::take_lock_faults()) ADD_FAILURE() << k.what << ": " << fault;
  }
}

TEST(TvHybrd1, WorkspaceOrInfoMinus100) {
  current = hybrd_systems::rosenbrock;
  {
    tvtest::scoped_allocator seam;
    tv_call c{vba::array::doubles(1, {-1.2, 1.0}), vba::array::doubles(1, {0.0, 0.0})};
    const double tol = 1e-10;
    vba::call(TvHybrd1, vba_system, 2, c.x, c.fvec, tol, c.info);
    EXPECT_EQ(c.info, 0);
    ASSERT_FALSE(seam.requests().empty());
    // The first request is the workspace: callback_work(2) = 23 doubles, which is 184 bytes.
    EXPECT_EQ(seam.requests()[0], static_cast<std::uint64_t>(callback_work(2)) * 8);
  }
  // With the seam set to {1}, the first request is refused, so the run must give -100, never call
  // the Sub, and leave X as given.
  tvtest::scoped_allocator refuse_first({1});
  tv_call c{vba::array::doubles(1, {-1.2, 1.0}), vba::array::doubles(1, {7.0, 7.0})};
  sub_calls = 0;
  const double tol = 1e-10;
  vba::call(TvHybrd1, vba_system, 2, c.x, c.fvec, tol, c.info);
  EXPECT_EQ(c.info, -100);
  EXPECT_EQ(sub_calls, 0);
  EXPECT_EQ(c.x.as_doubles(), (std::vector<double>{-1.2, 1.0}));
  // Locks are released on the failure path as well.
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

TEST(TvHybrd1, SubThatSetsIFlagNegativeStops) {
  current = hybrd_systems::rosenbrock;
  tv_call c{vba::array::doubles(1, {-1.2, 1.0}), vba::array::doubles(1, {7.0, 7.0})};
  sub_calls = 0;
  stop_at = 1;
  const double tol = 1e-10;
  vba::call(TvHybrd1, vba_system, 2, c.x, c.fvec, tol, c.info);
  stop_at = 0;
  EXPECT_EQ(c.info, 5);
  EXPECT_EQ(sub_calls, 1);
  // X and Fvec keep the caller's values although the Sub wrote into the arrays it was given, so
  // those arrays are not the caller's.
  EXPECT_EQ(c.x.as_doubles(), (std::vector<double>{-1.2, 1.0}));
  EXPECT_EQ(c.fvec.as_doubles(), (std::vector<double>{7.0, 7.0}));
}

// ---- TvHybrd1_r ----

struct tv_reverse {
  // The arguments of TvHybrd1_r, kept across calls. XX and YY start at index 0, while X and Fvec
  // start at the given lower bound.
  int32_t n;
  vba::array x, fvec, xx, yy;
  double tol = 1e-10;
  // IRev 0 starts a new problem, and Info's 12345 matches no expected code.
  int32_t info = 12345, irev = 0;
  explicit tv_reverse(const std::vector<double> &start, int32_t lower = 1)
      : n(static_cast<int32_t>(start.size())), x(vba::array::doubles(lower, start)),
        fvec(vba::array::doubles(lower, std::vector<double>(start.size(), 0.0))),
        xx(vba::array::doubles(0, std::vector<double>(start.size(), 0.0))),
        yy(vba::array::doubles(0, std::vector<double>(start.size(), 0.0))) {}
  void call() { vba::call(TvHybrd1_r, n, x, fvec, tol, info, xx, yy, irev); }
  // Answers the request IRev stands for and calls again.
  void answer() {
    // IRev 1 and IRev 2 both ask for F at XX, so one answer serves both: evaluate there and write
    // into YY from index 0, its lower bound.
    std::vector<double> at = xx.as_doubles(), f(at.size());
    current(static_cast<int>(at.size()), at.data(), f.data());
    for (std::size_t i = 0; i < f.size(); ++i) yy.at<double>(static_cast<int32_t>(i)) = f[i];
    call();
  }
};

TEST(TvHybrd1_r, GivesTheCallbackFormsResult) {
  for (auto f : {hybrd_systems::rosenbrock, hybrd_systems::helical_valley}) {
    // Helical valley gets a start with three unknowns, so the request pattern is checked for n = 2
    // and for n = 3.
    const std::vector<double> start = f == hybrd_systems::rosenbrock ? std::vector<double>{-1.2, 1.0}
                                                                     : std::vector<double>{-1.0, 0.0, 0.0};
    const c_result want = c_form(f, start, 1e-10);
    tv_reverse r(start);
    std::vector<int32_t> irevs;
    r.call();
    // The cap of 10000 ends the loop if the protocol never returns IRev 0.
    while (r.irev != 0 && irevs.size() < 10000) {
      irevs.push_back(r.irev);
      r.answer();
    }
    EXPECT_EQ(r.info, want.info);
    EXPECT_EQ(r.x.as_doubles(), want.x);
    EXPECT_EQ(r.fvec.as_doubles(), want.fvec);
    // The start, then n difference columns (IRev 2), then a trial point (IRev 1).
    ASSERT_GT(irevs.size(), start.size() + 2);
    EXPECT_EQ(irevs[0], 1);
    for (std::size_t i = 1; i <= start.size(); ++i) EXPECT_EQ(irevs[i], 2);
    EXPECT_EQ(irevs[start.size() + 1], 1);
    EXPECT_TRUE(vba::take_lock_faults().empty());
  }
}

// Each code is minus the argument's position: N is first, then X, Fvec and Tol. Info is fifth and
// has no row, XX is sixth, YY seventh and IRev eighth.
TEST(TvHybrd1_r, InfoCodesInArgumentOrder) {
  struct row {
    const char *what;
    void (*damage)(tv_reverse &);
    int32_t info;
  };
  // YY of Singles is refused for its element type. IRev 1 on a fresh object is refused because no
  // problem is in progress.
  const row rows[] = {
      {"N = 0", [](tv_reverse &r) { r.n = 0; }, -1},
      {"X shorter than N", [](tv_reverse &r) { r.x = vba::array::doubles(1, {1.0}); }, -2},
      {"Fvec undimensioned", [](tv_reverse &r) { r.fvec = vba::array(); }, -3},
      {"Tol < 0, from the C form", [](tv_reverse &r) { r.tol = -1; }, -4},
      {"XX shorter than N", [](tv_reverse &r) { r.xx = vba::array::doubles(0, {1.0}); }, -6},
      {"YY of Singles", [](tv_reverse &r) { r.yy = vba::array(element::Single, {{0, 1}}); }, -7},
      {"IRev 3", [](tv_reverse &r) { r.irev = 3; }, -8},
      {"IRev -1", [](tv_reverse &r) { r.irev = -1; }, -8},
      {"IRev 1 with no problem in progress", [](tv_reverse &r) { r.irev = 1; }, -8},
  };
  for (const row &k : rows) {
    tv_reverse r({-1.2, 1.0});
    k.damage(r);
    r.call();
    EXPECT_EQ(r.info, k.info) << k.what;
    // A refusal also sets IRev to 0, so a VBA loop on IRev <> 0 ends.
    EXPECT_EQ(r.irev, 0) << k.what;
    for (const std::string &fault : vba::take_lock_faults()) ADD_FAILURE() << k.what << ": " << fault;
  }
}

TEST(TvHybrd1_r, RefusalInTheMiddleEndsTheProblem) {
  current = hybrd_systems::rosenbrock;
  struct row {
    const char *what;
    void (*damage)(tv_reverse &);
  };
  const row rows[] = {
      {"IRev 3", [](tv_reverse &r) { r.irev = 3; }},
      // N(3N+13)/2 for N = 3 exceeds the work array made for N = 2.
      {"N grown beyond the work array", [](tv_reverse &r) {
         r.n = 3;
         r.x = vba::array::doubles(1, {1, 2, 3});
         r.fvec = vba::array::doubles(1, {0, 0, 0});
         r.xx = vba::array::doubles(0, {0, 0, 0});
         r.yy = vba::array::doubles(0, {0, 0, 0});
       }},
  };
  for (const row &k : rows) {
    tv_reverse r({-1.2, 1.0});
    // The sequence is: start, answer the start request, then arrive at the first difference column
    // (IRev 2) before damaging anything.
    r.call();
    r.answer();
    ASSERT_EQ(r.irev, 2) << k.what;
    k.damage(r);
    r.call();
    EXPECT_EQ(r.info, -8) << k.what;
    EXPECT_EQ(r.irev, 0) << k.what;
    // The work array is gone: continuing as before is refused too.
    tv_reverse again({-1.2, 1.0});
    again.irev = 2;
    again.call();
    EXPECT_EQ(again.info, -8) << k.what;
  }
}

TEST(TvHybrd1_r, WorkspaceOncePerProblemOrInfoMinus100) {
  current = hybrd_systems::rosenbrock;
  {
    // Over a whole problem of many calls the seam sees exactly one request: driver_work(2) = 19
    // doubles, which is 152 bytes.
    tvtest::scoped_allocator seam;
    tv_reverse r({-1.2, 1.0});
    r.call();
    while (r.irev != 0) r.answer();
    EXPECT_EQ(r.info, 0);
    EXPECT_EQ(seam.requests(), (std::vector<std::uint64_t>{static_cast<std::uint64_t>(driver_work(2)) * 8}));
  }
  tvtest::scoped_allocator refuse_first({1});
  tv_reverse r({-1.2, 1.0});
  r.call();
  // With the first request refused, the very first call gives -100 and IRev 0, asking for nothing.
  EXPECT_EQ(r.info, -100);
  EXPECT_EQ(r.irev, 0);
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

}  // namespace
