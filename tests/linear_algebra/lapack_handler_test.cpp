// The entry points never let LAPACK reach its error handler. This program puts a recording handler
// ahead of LAPACK's own (the core library exports none of its own). For every argument that LAPACK
// refuses, a direct call of the LAPACK routine shows that the handler is reached and at which
// position; the entry point with the same argument must return that position in its own numbering
// and must not reach the handler.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "linear_algebra/lapack.h"
#include "tarvex.h"

namespace {

// xerbla_ and the tests share this record. Each test resets it to {} before a call and then reads
// how often the handler ran, with which trimmed name and at which position.
struct handler_record {
  int calls = 0;
  std::string name;
  int position = 0;
} handler;

}  // namespace

// LAPACK's XERBLA form: the routine name, blank-padded to its length, and the argument position.
// Visible from the program, so that LAPACK binds to it.
extern "C" TV_EXPORT void xerbla_(const char *name, const int *position, std::size_t length) {
  // Counting the calls lets a test tell one refusal from none or from several.
  ++handler.calls;
  // The name is not read up to a terminator: exactly length bytes are copied, as given by the
  // hidden length argument that comes with the character argument.
  handler.name.assign(name, length);
  // Trailing blanks are cut. For a name made only of blanks, find_last_not_of gives npos, npos + 1
  // wraps to 0, and the whole string is erased.
  handler.name.erase(handler.name.find_last_not_of(' ') + 1);
  handler.position = *position;
}

namespace {

// Room for every call below: matrices up to 3 x 3 with leading dimensions up to 3.
struct problem {
  // A = [4 1 0; 1 4 1; 0 1 4] is symmetric positive definite. b has nine entries, so ldb 3 with up
  // to three columns stays inside it.
  double a[9] = {4, 1, 0, 1, 4, 1, 0, 1, 4};
  double b[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  double w[3] = {};
  // work matches the lwork of 64 that most rows pass.
  double work[64] = {};
  int ipiv[3] = {};
  int iwork[3] = {};
  double rcond = 0;
  // The sentinel 12345 makes an info that is never written stand out.
  int info = 12345;
};

// Each row describes one refused argument twice: lapack calls the routine directly, and entry
// calls the C entry point with the same value. The positions differ where the C list puts a
// leading dimension before its array.
struct refusal {
  const char *what;
  const char *lapack_name;
  int lapack_position;                      // where LAPACK's handler is called
  int our_info;                             // the entry point's info for the same argument
  std::function<void(problem &)> lapack;    // the LAPACK routine, called directly
  std::function<void(problem &)> entry;     // the entry point
};

// The table is built once on first use and returned by reference. Its lambdas capture nothing, so
// each one acts only on the problem it is handed.
const std::vector<refusal> &refusals() {
  static const std::vector<refusal> rows = {
      {"dgesv n < 0", "DGESV", 1, -1,
       [](problem &p) { int n = -1, r = 1, l = 3; dgesv_(&n, &r, p.a, &l, p.ipiv, p.b, &l, &p.info); },
       [](problem &p) { _dgesv(-1, 1, 3, p.a, p.ipiv, 3, p.b, &p.info); }},
      {"dgesv nrhs < 0", "DGESV", 2, -2,
       [](problem &p) { int n = 3, r = -1, l = 3; dgesv_(&n, &r, p.a, &l, p.ipiv, p.b, &l, &p.info); },
       [](problem &p) { _dgesv(3, -1, 3, p.a, p.ipiv, 3, p.b, &p.info); }},
      {"dgesv lda < n", "DGESV", 4, -3,
       [](problem &p) { int n = 3, r = 1, l = 2, lb = 3; dgesv_(&n, &r, p.a, &l, p.ipiv, p.b, &lb, &p.info); },
       [](problem &p) { _dgesv(3, 1, 2, p.a, p.ipiv, 3, p.b, &p.info); }},
      {"dgesv ldb < n", "DGESV", 7, -6,
       [](problem &p) { int n = 3, r = 1, l = 3, lb = 2; dgesv_(&n, &r, p.a, &l, p.ipiv, p.b, &lb, &p.info); },
       [](problem &p) { _dgesv(3, 1, 3, p.a, p.ipiv, 2, p.b, &p.info); }},

      {"dgecon norm", "DGECON", 1, -1,
       [](problem &p) { int n = 3, l = 3; double an = 6; dgecon_("X", &n, p.a, &l, &an, &p.rcond, p.work, p.iwork, &p.info, 1); },
       [](problem &p) { _dgecon('X', 3, 3, p.a, 6, &p.rcond, p.work, p.iwork, &p.info); }},
      {"dgecon n < 0", "DGECON", 2, -2,
       [](problem &p) { int n = -1, l = 3; double an = 6; dgecon_("1", &n, p.a, &l, &an, &p.rcond, p.work, p.iwork, &p.info, 1); },
       [](problem &p) { _dgecon('1', -1, 3, p.a, 6, &p.rcond, p.work, p.iwork, &p.info); }},
      {"dgecon lda < n", "DGECON", 4, -3,
       [](problem &p) { int n = 3, l = 2; double an = 6; dgecon_("1", &n, p.a, &l, &an, &p.rcond, p.work, p.iwork, &p.info, 1); },
       [](problem &p) { _dgecon('1', 3, 2, p.a, 6, &p.rcond, p.work, p.iwork, &p.info); }},
      {"dgecon anorm < 0", "DGECON", 5, -5,
       [](problem &p) { int n = 3, l = 3; double an = -1; dgecon_("1", &n, p.a, &l, &an, &p.rcond, p.work, p.iwork, &p.info, 1); },
       [](problem &p) { _dgecon('1', 3, 3, p.a, -1, &p.rcond, p.work, p.iwork, &p.info); }},

      {"dposv uplo", "DPOSV", 1, -1,
       [](problem &p) { int n = 3, r = 1, l = 3; dposv_("X", &n, &r, p.a, &l, p.b, &l, &p.info, 1); },
       [](problem &p) { _dposv('X', 3, 1, 3, p.a, 3, p.b, &p.info); }},
      {"dposv n < 0", "DPOSV", 2, -2,
       [](problem &p) { int n = -1, r = 1, l = 3; dposv_("U", &n, &r, p.a, &l, p.b, &l, &p.info, 1); },
       [](problem &p) { _dposv('U', -1, 1, 3, p.a, 3, p.b, &p.info); }},
      {"dposv nrhs < 0", "DPOSV", 3, -3,
       [](problem &p) { int n = 3, r = -1, l = 3; dposv_("U", &n, &r, p.a, &l, p.b, &l, &p.info, 1); },
       [](problem &p) { _dposv('U', 3, -1, 3, p.a, 3, p.b, &p.info); }},
      {"dposv lda < n", "DPOSV", 5, -4,
       [](problem &p) { int n = 3, r = 1, l = 2, lb = 3; dposv_("U", &n, &r, p.a, &l, p.b, &lb, &p.info, 1); },
       [](problem &p) { _dposv('U', 3, 1, 2, p.a, 3, p.b, &p.info); }},
      {"dposv ldb < n", "DPOSV", 7, -6,
       [](problem &p) { int n = 3, r = 1, l = 3, lb = 2; dposv_("U", &n, &r, p.a, &l, p.b, &lb, &p.info, 1); },
       [](problem &p) { _dposv('U', 3, 1, 3, p.a, 2, p.b, &p.info); }},

      {"dpocon uplo", "DPOCON", 1, -1,
       [](problem &p) { int n = 3, l = 3; double an = 6; dpocon_("X", &n, p.a, &l, &an, &p.rcond, p.work, p.iwork, &p.info, 1); },
       [](problem &p) { _dpocon('X', 3, 3, p.a, 6, &p.rcond, p.work, p.iwork, &p.info); }},
      {"dpocon n < 0", "DPOCON", 2, -2,
       [](problem &p) { int n = -1, l = 3; double an = 6; dpocon_("U", &n, p.a, &l, &an, &p.rcond, p.work, p.iwork, &p.info, 1); },
       [](problem &p) { _dpocon('U', -1, 3, p.a, 6, &p.rcond, p.work, p.iwork, &p.info); }},
      {"dpocon lda < n", "DPOCON", 4, -3,
       [](problem &p) { int n = 3, l = 2; double an = 6; dpocon_("U", &n, p.a, &l, &an, &p.rcond, p.work, p.iwork, &p.info, 1); },
       [](problem &p) { _dpocon('U', 3, 2, p.a, 6, &p.rcond, p.work, p.iwork, &p.info); }},
      {"dpocon anorm < 0", "DPOCON", 5, -5,
       [](problem &p) { int n = 3, l = 3; double an = -1; dpocon_("U", &n, p.a, &l, &an, &p.rcond, p.work, p.iwork, &p.info, 1); },
       [](problem &p) { _dpocon('U', 3, 3, p.a, -1, &p.rcond, p.work, p.iwork, &p.info); }},

      {"dsyev jobz", "DSYEV", 1, -1,
       [](problem &p) { int n = 3, l = 3, lw = 64; dsyev_("X", "U", &n, p.a, &l, p.w, p.work, &lw, &p.info, 1, 1); },
       [](problem &p) { _dsyev('X', 'U', 3, 3, p.a, p.w, p.work, 64, &p.info); }},
      {"dsyev uplo", "DSYEV", 2, -2,
       [](problem &p) { int n = 3, l = 3, lw = 64; dsyev_("V", "X", &n, p.a, &l, p.w, p.work, &lw, &p.info, 1, 1); },
       [](problem &p) { _dsyev('V', 'X', 3, 3, p.a, p.w, p.work, 64, &p.info); }},
      {"dsyev n < 0", "DSYEV", 3, -3,
       [](problem &p) { int n = -1, l = 3, lw = 64; dsyev_("V", "U", &n, p.a, &l, p.w, p.work, &lw, &p.info, 1, 1); },
       [](problem &p) { _dsyev('V', 'U', -1, 3, p.a, p.w, p.work, 64, &p.info); }},
      {"dsyev lda < n", "DSYEV", 5, -4,
       [](problem &p) { int n = 3, l = 2, lw = 64; dsyev_("V", "U", &n, p.a, &l, p.w, p.work, &lw, &p.info, 1, 1); },
       [](problem &p) { _dsyev('V', 'U', 3, 2, p.a, p.w, p.work, 64, &p.info); }},
      {"dsyev lwork < 3n - 1", "DSYEV", 8, -8,
       [](problem &p) { int n = 3, l = 3, lw = 7; dsyev_("V", "U", &n, p.a, &l, p.w, p.work, &lw, &p.info, 1, 1); },
       [](problem &p) { _dsyev('V', 'U', 3, 3, p.a, p.w, p.work, 7, &p.info); }},

      {"dgels trans", "DGELS", 1, -1,
       [](problem &p) { int m = 3, n = 2, r = 1, l = 3, lw = 64; dgels_("X", &m, &n, &r, p.a, &l, p.b, &l, p.work, &lw, &p.info, 1); },
       [](problem &p) { _dgels('X', 3, 2, 1, 3, p.a, 3, p.b, p.work, 64, &p.info); }},
      {"dgels m < 0", "DGELS", 2, -2,
       [](problem &p) { int m = -1, n = 2, r = 1, l = 3, lw = 64; dgels_("N", &m, &n, &r, p.a, &l, p.b, &l, p.work, &lw, &p.info, 1); },
       [](problem &p) { _dgels('N', -1, 2, 1, 3, p.a, 3, p.b, p.work, 64, &p.info); }},
      {"dgels n < 0", "DGELS", 3, -3,
       [](problem &p) { int m = 3, n = -1, r = 1, l = 3, lw = 64; dgels_("N", &m, &n, &r, p.a, &l, p.b, &l, p.work, &lw, &p.info, 1); },
       [](problem &p) { _dgels('N', 3, -1, 1, 3, p.a, 3, p.b, p.work, 64, &p.info); }},
      {"dgels nrhs < 0", "DGELS", 4, -4,
       [](problem &p) { int m = 3, n = 2, r = -1, l = 3, lw = 64; dgels_("N", &m, &n, &r, p.a, &l, p.b, &l, p.work, &lw, &p.info, 1); },
       [](problem &p) { _dgels('N', 3, 2, -1, 3, p.a, 3, p.b, p.work, 64, &p.info); }},
      {"dgels lda < m", "DGELS", 6, -5,
       [](problem &p) { int m = 3, n = 2, r = 1, l = 2, lb = 3, lw = 64; dgels_("N", &m, &n, &r, p.a, &l, p.b, &lb, p.work, &lw, &p.info, 1); },
       [](problem &p) { _dgels('N', 3, 2, 1, 2, p.a, 3, p.b, p.work, 64, &p.info); }},
      {"dgels ldb < max(m, n)", "DGELS", 8, -7,
       [](problem &p) { int m = 2, n = 3, r = 1, l = 2, lb = 2, lw = 64; dgels_("N", &m, &n, &r, p.a, &l, p.b, &lb, p.work, &lw, &p.info, 1); },
       [](problem &p) { _dgels('N', 2, 3, 1, 2, p.a, 2, p.b, p.work, 64, &p.info); }},
      {"dgels lwork too small", "DGELS", 10, -10,
       [](problem &p) { int m = 3, n = 2, r = 1, l = 3, lw = 3; dgels_("N", &m, &n, &r, p.a, &l, p.b, &l, p.work, &lw, &p.info, 1); },
       [](problem &p) { _dgels('N', 3, 2, 1, 3, p.a, 3, p.b, p.work, 3, &p.info); }},
  };
  return rows;
}

TEST(LapackHandler, EveryArgumentLapackRefusesIsRefusedBeforeLapack) {
  for (const refusal &r : refusals()) {
    // Each half starts from a fresh problem and a cleared record, so neither call sees the other's
    // state.
    problem direct;
    handler = {};
    r.lapack(direct);
    // If a direct call never reaches the handler, the test stops here, since that row's name and
    // position would have nothing to compare.
    ASSERT_EQ(handler.calls, 1) << r.what << ": the direct LAPACK call must reach the handler";
    EXPECT_EQ(handler.name, r.lapack_name) << r.what;
    EXPECT_EQ(handler.position, r.lapack_position) << r.what;

    problem ours;
    handler = {};
    // The entry point prints its report on standard error. The report is captured and dropped,
    // because only the handler count and info are checked here.
    testing::internal::CaptureStderr();
    r.entry(ours);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(handler.calls, 0) << r.what << ": the entry point let LAPACK reach its handler";
    // For example, dposv's lda is LAPACK's position 5 but the entry point's -4, because the C list
    // puts lda before a.
    EXPECT_EQ(ours.info, r.our_info) << r.what;
  }
}

// Calls that LAPACK accepts reach it with nothing to refuse: workspace queries, empty problems,
// and dgecov's three jobs over dpotri, dtrtri, ddot and dtrsv, whose arguments dgecov derives.
TEST(LapackHandler, AcceptedCallsAndDgecovNeverReachIt) {
  // Each entry returns the info of a call LAPACK should accept, and every one must be 0.
  const std::vector<std::pair<const char *, std::function<int(problem &)>>> calls = {
      {"dsyev workspace query", [](problem &p) { _dsyev('V', 'U', 3, 3, p.a, p.w, p.work, -1, &p.info); return p.info; }},
      {"dgels workspace query", [](problem &p) { _dgels('N', 3, 2, 1, 3, p.a, 3, p.b, p.work, -1, &p.info); return p.info; }},
      {"dgesv n = 0", [](problem &p) { _dgesv(0, 1, 1, p.a, p.ipiv, 1, p.b, &p.info); return p.info; }},
      {"dgels m = n = 0", [](problem &p) { _dgels('N', 0, 0, 1, 1, p.a, 1, p.b, p.work, 1, &p.info); return p.info; }},
      {"dgecov job -1", [](problem &p) { _dgecov(-1, 3, 3, p.a, p.w, &p.info); return p.info; }},
      {"dgecov job 0", [](problem &p) { _dgecov(0, 3, 3, p.a, p.w, &p.info); return p.info; }},
      {"dgecov job 1", [](problem &p) { _dgecov(1, 3, 3, p.a, p.w, &p.info); return p.info; }},
      {"dgecov job n", [](problem &p) { _dgecov(3, 3, 3, p.a, p.w, &p.info); return p.info; }},
  };
  for (const auto &c : calls) {
    // Zeroing a[1], a[2] and a[5] leaves column-major [4 1 0; 0 4 1; 0 0 4], with diagonal 4. p.w
    // then serves as dgecov's ci and has room for n = 3.
    problem p;
    // An upper triangular factor with a non-zero diagonal for dgecov.
    p.a[1] = p.a[2] = p.a[5] = 0;
    handler = {};
    EXPECT_EQ(c.second(p), 0) << c.first;
    // A zero info together with no handler call shows that LAPACK ran and refused nothing.
    EXPECT_EQ(handler.calls, 0) << c.first;
  }
}

}  // namespace
