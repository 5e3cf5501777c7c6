// dgecov: every job against closed forms, its argument checks and the hook's arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "recording_hooks.h"
#include "tarvex.h"

namespace {

// R = [2 1; 0 1] (column-major 2, 0, 1, 1): (R^T R)^-1 = [0.5 -0.5; -0.5 1].
TEST(Dgecov, TwoByTwoEveryJob) {
  struct row {
    int job;
    double ci[2];
  } rows[] = {{0, {0.5, 1}}, {1, {0.5, -0.5}}, {2, {-0.5, 1}}};
  for (const row &r : rows) {
    double a[4] = {2, 0, 1, 1};
    double ci[2] = {9, 9};
    int info = 7;
    _dgecov(r.job, 2, 2, a, ci, &info);
    EXPECT_EQ(info, 0) << r.job;
    EXPECT_DOUBLE_EQ(ci[0], r.ci[0]) << r.job;
    EXPECT_DOUBLE_EQ(ci[1], r.ci[1]) << r.job;
    if (r.job == 0) {  // a now holds R^-1 = [0.5 -0.5; 0 1]
      EXPECT_DOUBLE_EQ(a[0], 0.5);
      EXPECT_DOUBLE_EQ(a[2], -0.5);
      EXPECT_DOUBLE_EQ(a[3], 1);
    } else {  // a is unchanged
      EXPECT_EQ(std::vector<double>(a, a + 4), (std::vector<double>{2, 0, 1, 1}));
    }
  }
  double a[4] = {2, 7, 1, 1};  // the strictly lower triangle is not read
  int info = 7;
  _dgecov(-1, 2, 2, a, nullptr, &info);
  EXPECT_EQ(info, 0);
  EXPECT_DOUBLE_EQ(a[0], 0.5);
  EXPECT_DOUBLE_EQ(a[2], -0.5);
  EXPECT_DOUBLE_EQ(a[3], 1);
}

// R = 2 (I - N) with N the ones above the diagonal: R^-1 = (1/2) U with U all ones on and above the
// diagonal, so C = R^-1 R^-T has C(i, j) = (n - max(i, j) + 1) / 4. Stored with lda 5, the fifth row
// holding values that must not be touched.
TEST(Dgecov, FourByFourClosedForm) {
  const int n = 4, lda = 5;
  auto make_r = [&] {
    std::vector<double> a(lda * n, 0.0);
    for (int j = 0; j < n; ++j) {
      a[j + j * lda] = 2;
      if (j > 0) a[(j - 1) + j * lda] = -2;
      a[4 + j * lda] = 1e300;
    }
    return a;
  };
  auto c = [&](int i, int j) { return (n - std::max(i, j) + 1) / 4.0; };  // 1-based
  for (int job = 0; job <= n; ++job) {
    std::vector<double> a = make_r();
    double ci[4];
    int info = 7;
    _dgecov(job, n, lda, a.data(), ci, &info);
    ASSERT_EQ(info, 0);
    for (int i = 1; i <= n; ++i)
      EXPECT_NEAR(ci[i - 1], job == 0 ? c(i, i) : c(i, job), 1e-15) << job << " " << i;
    for (int j = 0; j < n; ++j) EXPECT_EQ(a[4 + j * lda], 1e300);
  }
  std::vector<double> a = make_r();
  int info = 7;
  _dgecov(-1, n, lda, a.data(), nullptr, &info);
  ASSERT_EQ(info, 0);
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= j; ++i) EXPECT_NEAR(a[(i - 1) + (j - 1) * lda], c(i, j), 1e-15);
}

TEST(Dgecov, ArgumentChecksCallTheHookWithTheirOwnPosition) {
  struct row {
    const char *what;
    int job, n, lda;
    int info;    // what the C entry point returns (renumbered)
    int hook_k;  // what dgecov's hook receives (its own position)
  } rows[] = {
      {"job n+1", 3, 2, 2, -1, 1},
      {"job below -1", -2, 2, 2, -1, 1},
      {"n -1, job 0: job > n is tested first", 0, -1, 1, -1, 1},
      {"n -2, job -1: job > n", -1, -2, 1, -1, 1},
      {"n -1, job -1", -1, -1, 1, -2, 2},
      {"lda 0 with n 2", 1, 2, 0, -3, 4},
      {"lda 1 with n 2", 1, 2, 1, -3, 4},
      {"lda 0 with n 0", 0, 0, 0, -3, 4},
  };
  for (const row &r : rows) {
    tvtest::hook_calls.clear();
    double a[4] = {2, 0, 1, 1}, ci[2] = {5, 5};
    int info = 0;
    _dgecov(r.job, r.n, r.lda, a, ci, &info);
    EXPECT_EQ(info, r.info) << r.what;
    ASSERT_EQ(tvtest::hook_calls.size(), 1u) << r.what;
    EXPECT_EQ(tvtest::hook_calls[0].hook, "dgecov_arg_error_hook");
    EXPECT_EQ(tvtest::hook_calls[0].name, "DGECOV");
    EXPECT_EQ(tvtest::hook_calls[0].k, r.hook_k) << r.what;
    EXPECT_EQ(tvtest::hook_calls[0].name_length, 6);
    EXPECT_EQ(ci[0], 5) << r.what;  // nothing computed
  }
}

TEST(Dgecov, EmptyAndSingularFactors) {
  tvtest::hook_calls.clear();
  int info = 7;
  _dgecov(0, 0, 1, nullptr, nullptr, &info);
  EXPECT_EQ(info, 0);
  EXPECT_TRUE(tvtest::hook_calls.empty());

  // R = [2 1; 0 0]: jobs -1 and 0 find the zero diagonal element; job k shows it in ci.
  for (int job : {-1, 0}) {
    double a[4] = {2, 0, 1, 0}, ci[2] = {5, 5};
    _dgecov(job, 2, 2, a, ci, &info);
    EXPECT_EQ(info, 2) << job;
    EXPECT_EQ(ci[0], 5) << "ci not written, job " << job;
  }
  double a[4] = {2, 0, 1, 0}, ci[2];
  _dgecov(2, 2, 2, a, ci, &info);
  EXPECT_EQ(info, 0);
  EXPECT_FALSE(std::isfinite(ci[1]));
}

}  // namespace
