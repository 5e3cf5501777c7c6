// The work arrays of the LAPACK drivers' VBA layer: their sizes, and Info -100/-101 when the heap
// refuses them (through the allocation seam), with every lock released on those paths too.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "allocation_seam.h"
#include "tarvex_vba.h"
#include "vba_host.h"

namespace {

using vba::element;

const std::vector<double> S = {4, 1, 0, 1, 4, 1, 0, 1, 4};  // 3 x 3, symmetric positive definite

struct alloc_case {
  const char *what;
  std::function<double(int32_t &info)> call;  // makes its arrays and calls through vba::call
  std::set<int> refused;                       // the heap requests refused, counted from 1
  int info;
  std::vector<std::uint64_t> requests;  // bytes asked for; empty: nothing at all
};

// Each call gets fresh arrays: A = S in A(1 To 3, 1 To 3), B and W vectors of 3.
double dlange(int32_t &info) {
  vba::array A = vba::array::matrix(1, 1, 3, 3, S);
  int32_t m = 3, n = 3;
  return vba::call(TvDlange, "I", m, n, A, info);
}
double dlansy(int32_t &info) {
  vba::array A = vba::array::matrix(1, 1, 3, 3, S);
  int32_t n = 3;
  return vba::call(TvDlansy, "1", "U", n, A, info);
}
double dgecon(int32_t &info) {
  vba::array A = vba::array::matrix(1, 1, 3, 3, S);
  int32_t n = 3;
  double anorm = 6, rcond = 0;
  vba::call(TvDgecon, "1", n, A, anorm, rcond, info);
  return rcond;
}
double dpocon_n(int32_t &info, int32_t n) {
  vba::array A = vba::array::matrix(1, 1, 3, 3, S);
  double anorm = 6, rcond = 0;
  vba::call(TvDpocon, "U", n, A, anorm, rcond, info);
  return rcond;
}
double dsyev(int32_t &info) {
  vba::array A = vba::array::matrix(1, 1, 3, 3, S);
  vba::array W(element::Double, {{1, 3}});
  int32_t n = 3;
  vba::call(TvDsyev, "V", "U", n, A, W, info);
  return 0;
}
double dgels(int32_t &info) {
  vba::array A = vba::array::matrix(1, 1, 3, 3, S);
  vba::array B = vba::array::doubles(1, {1, 2, 3});
  int32_t m = 3, n = 3, nrhs = 1;
  vba::call(TvDgels, "N", m, n, A, B, info, nrhs);
  return 0;
}
double dgesv(int32_t &info) {
  vba::array A = vba::array::matrix(1, 1, 3, 3, S);
  vba::array IPiv(element::Long, {{1, 3}});
  vba::array B = vba::array::doubles(1, {1, 2, 3});
  int32_t n = 3, nrhs = 1;
  vba::call(TvDgesv, n, A, IPiv, B, info, nrhs);
  return 0;
}
double dposv(int32_t &info) {
  vba::array A = vba::array::matrix(1, 1, 3, 3, S);
  vba::array B = vba::array::doubles(1, {1, 2, 3});
  int32_t n = 3, nrhs = 1;
  vba::call(TvDposv, "U", n, A, B, info, nrhs);
  return 0;
}
double dgecov(int32_t &info) {
  vba::array A = vba::array::matrix(1, 1, 3, 3, S);
  vba::array Ci(element::Double, {{1, 3}});
  int32_t job = 0, n = 3;
  vba::call(TvDgecov, job, n, A, Ci, info);
  return 0;
}

TEST(LapackVbaWork, SizesAndRefusals) {
  const alloc_case cases[] = {
      {"TvDlange: M doubles", dlange, {}, 0, {24}},
      {"TvDlange: refused", dlange, {1}, -100, {24}},
      {"TvDlansy: N doubles", dlansy, {}, 0, {24}},
      {"TvDlansy: refused", dlansy, {1}, -100, {24}},
      {"TvDgecon: 4N doubles, N ints", dgecon, {}, 0, {96, 12}},
      {"TvDgecon: the doubles refused", dgecon, {1}, -100, {96, 12}},
      {"TvDgecon: the ints refused", dgecon, {2}, -101, {96, 12}},
      {"TvDgecon: both refused, -101 stays", dgecon, {1, 2}, -101, {96, 12}},
      {"TvDpocon: 3N doubles, N ints", [](int32_t &i) { return dpocon_n(i, 3); }, {}, 0, {72, 12}},
      {"TvDpocon: the doubles refused", [](int32_t &i) { return dpocon_n(i, 3); }, {1}, -100, {72, 12}},
      {"TvDpocon: the ints refused, one code", [](int32_t &i) { return dpocon_n(i, 3); }, {2}, -100, {72, 12}},
      {"TvDpocon: N = -1 allocates nothing", [](int32_t &i) { return dpocon_n(i, -1); }, {}, -2, {}},
      {"TvDpocon: N = 0 allocates nothing", [](int32_t &i) { return dpocon_n(i, 0); }, {}, 0, {}},
      {"TvDsyev: 34N doubles", dsyev, {}, 0, {816}},
      {"TvDsyev: refused", dsyev, {1}, -100, {816}},
      {"TvDgels: refused after the query", dgels, {1}, -100, {}},
      {"TvDgesv: no work array", dgesv, {}, 0, {}},
      {"TvDposv: no work array", dposv, {}, 0, {}},
      {"TvDgecov: no work array", dgecov, {}, 0, {}},
  };
  for (const alloc_case &c : cases) {
    tvtest::scoped_allocator seam(c.refused);
    int32_t info = 12345;
    const double result = c.call(info);
    EXPECT_EQ(info, c.info) << c.what;
    if (c.info <= -100) {
      EXPECT_EQ(result, 0.0) << c.what;
    }
    if (std::string(c.what).rfind("TvDgels", 0) == 0) {
      EXPECT_EQ(seam.requests().size(), 1u) << c.what;  // the queried length is LAPACK's
    } else {
      EXPECT_EQ(seam.requests(), c.requests) << c.what;
    }
    EXPECT_EQ(vba::take_lock_faults(), std::vector<std::string>{}) << c.what;
  }
}

// A descriptor that claims more elements than it holds: the checks read only its bounds, and the
// call must end before anything reads its data.
struct claimed_matrix {
  SAFEARRAY sa;
  SAFEARRAYBOUND second;  // the record's bounds continue here
};

TEST(LapackVbaWork, AWorkLengthBeyondTheIntRangeIsRefusedBeforeTheHeapIsAsked) {
  const std::uint32_t n = 70000000;  // 34 N > 2^31 - 1
  double storage[4] = {};
  claimed_matrix a = {{2, FADF_HAVEVARTYPE, 8, 0, storage, {{n, 1}}}, {n, 1}};
  SAFEARRAY w = {1, FADF_HAVEVARTYPE, 8, 0, storage, {{n, 1}}};
  SAFEARRAY *pa = &a.sa, *pw = &w;
  int32_t nn = static_cast<int32_t>(n), info = 12345;
  tvtest::scoped_allocator seam;
  TvDsyev("N", "U", &nn, &pa, &pw, &info);
  EXPECT_EQ(info, -100);
  EXPECT_TRUE(seam.requests().empty());
  EXPECT_EQ(a.sa.cLocks, 0u);
  EXPECT_EQ(w.cLocks, 0u);
}

}  // namespace
