// The VBA pieces that every solver family shares: the vector trampoline with procedures that do
// what VBA code may do to the arrays it is handed, and the reverse-communication pattern with its
// workspace record, driven by a small family of our own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "allocation_seam.h"
#include "vba_solver_frame.h"
#include "vba_host.h"

namespace {

// What the procedure does to its Fvec() before it returns.
enum class act { fill, redim_shorter, redim_longer, redim_as_long, redim_preserve_shorter, erase };

act action = act::fill;
SAFEARRAY *left_by_procedure = nullptr;  // a host array the procedure put into Fvec()
int procedure_calls = 0;

// A Sub (N, X(), Fvec(), IFlag) as the equation solvers call it: Fvec(i) = 2 X(i) + IFlag.
void TV_STDCALL procedure(int32_t *n, SAFEARRAY **x, SAFEARRAY **fvec, int32_t *iflag) {
  ++procedure_calls;
  const auto *xs = static_cast<const double *>((*x)->pvData);
  auto *fs = static_cast<double *>((*fvec)->pvData);
  for (int32_t i = 0; i < *n; ++i) fs[i] = 2 * xs[i] + *iflag;
  static_cast<double *>((*x)->pvData)[0] = 99;  // changes to X() are not copied back
  *n = 1000;                                    // nor to N
  switch (action) {
    case act::fill: break;
    case act::redim_shorter:
      vba::redim(fvec, vba::element::Double, {{0, 1}});
      static_cast<double *>((*fvec)->pvData)[0] = -1;
      static_cast<double *>((*fvec)->pvData)[1] = -2;
      break;
    case act::redim_longer:
      vba::redim(fvec, vba::element::Double, {{0, 9}});
      for (int i = 0; i < 10; ++i) static_cast<double *>((*fvec)->pvData)[i] = 10 + i;
      break;
    case act::redim_as_long: vba::redim(fvec, vba::element::Long, {{0, 9}}); break;
    case act::redim_preserve_shorter: vba::redim_preserve(fvec, 1); break;
    case act::erase: vba::erase(fvec); break;
  }
  left_by_procedure = vba::made_here(*fvec) ? *fvec : nullptr;
}

TEST(VectorTrampoline, CopiesBackWhatTheProcedureLeftAndFreesEveryArrayOnce) {
  const double nan = NAN;
  const struct {
    const char *what;
    act action;
    std::vector<double> fvec;  // expected, for x = (1, 2, 3) and iflag 1
  } rows[] = {
      {"Fvec filled", act::fill, {3, 5, 7}},
      {"ReDim to two elements", act::redim_shorter, {-1, -2, nan}},
      {"ReDim to more elements", act::redim_longer, {10, 11, 12}},
      {"ReDim as a Long array", act::redim_as_long, {nan, nan, nan}},
      {"ReDim Preserve to two elements", act::redim_preserve_shorter, {3, 5, nan}},
      {"Erase", act::erase, {nan, nan, nan}},
  };
  for (const auto &row : rows) {
    action = row.action;
    left_by_procedure = nullptr;
    const double x[3] = {1, 2, 3};
    double fvec[3] = {-5, -5, -5};
    int n = 3, iflag = 1;
    const bool called = tv::call_with_vectors(n, x, n, fvec, [&](SAFEARRAY **xa, SAFEARRAY **fa) {
      int32_t own_n = n;
      procedure(&own_n, xa, fa, &iflag);
    });
    EXPECT_TRUE(called) << row.what;
    for (int i = 0; i < 3; ++i) {
      if (std::isnan(row.fvec[i]))
        EXPECT_TRUE(std::isnan(fvec[i])) << row.what << " element " << i;
      else
        EXPECT_EQ(fvec[i], row.fvec[i]) << row.what << " element " << i;
    }
    EXPECT_EQ(x[0], 1) << row.what;
    EXPECT_EQ(n, 3) << row.what;
    EXPECT_TRUE(vba::take_lock_faults().empty()) << row.what;
    // An array the host made for the procedure stays the host's; VBA frees it with the variable.
    if (left_by_procedure != nullptr) vba::erase(&left_by_procedure);
  }
}

TEST(VectorTrampoline, WithoutAnOutputVectorOnlyTheInputIsMade) {
  const double x[2] = {4, 5};
  double seen = 0;
  int calls = 0;
  EXPECT_TRUE(tv::call_with_vectors(2, x, 0, nullptr, [&](SAFEARRAY **xa, SAFEARRAY **fa) {
    ++calls;
    EXPECT_EQ(fa, nullptr);
    seen = static_cast<const double *>((*xa)->pvData)[1];
  }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, 5);
}

TEST(VectorTrampoline, AnArrayThatCannotBeMadeSkipsTheProcedureAndGivesNaN) {
  const struct {
    const char *what;
    std::set<int> refused;
  } rows[] = {{"input array", {1}}, {"output array", {2}}};
  for (const auto &row : rows) {
    tvtest::scoped_allocator seam(row.refused);
    const double x[2] = {1, 2};
    double fvec[2] = {0, 0};
    procedure_calls = 0;
    action = act::fill;
    EXPECT_FALSE(tv::call_with_vectors(2, x, 2, fvec, [&](SAFEARRAY **xa, SAFEARRAY **fa) {
      int32_t n = 2, iflag = 1;
      procedure(&n, xa, fa, &iflag);
    })) << row.what;
    EXPECT_EQ(procedure_calls, 0) << row.what;
    EXPECT_TRUE(std::isnan(fvec[0]) && std::isnan(fvec[1])) << row.what;
  }
}

// A family of our own for the VBA reverse-communication pattern: its C `_r` form asks for three
// values (request 1, then two of kind 2 as request 3), or returns a state it does not know when told
// to, and needs 2 * n doubles of work.
tv::rc_progress toy_family;
tv::rc_workspace_vba toy_record;
int toy_unknown_state = 0;

void toy_r(double *work, std::int64_t size, int *state) {
  if (!tv::continues(toy_family, *state, 3)) {
    tv::begin_problem(toy_family);
    work[0] = 0;
    work[size - 1] = 0;  // the whole array is there
    *state = tv::hand_out(toy_family, 1);
    return;
  }
  work[0] += 1;
  if (toy_unknown_state != 0) {
    *state = toy_unknown_state;
    return;
  }
  if (work[0] == 3) {
    tv::finish_problem(toy_family);
    *state = 0;
    return;
  }
  *state = tv::hand_out(toy_family, 3);
}

// IRev is argument 4 of the toy VBA form.
void TvToy_r(const int32_t *n, int32_t *info, double *xx, int32_t *irev) {
  *info = 0;
  tv::vba_reverse_step(
      toy_record, toy_family, tv::vba_rc_form{2 * std::int64_t{*n}, 0, {}, 2, 4}, irev, info,
      [](int state) { return state == 1 ? 1 : state == 3 ? 2 : 0; },
      [&](double *work, int size, std::int32_t *, int *state) {
        toy_r(work, size, state);
        *xx = work[0];
      });
}

TEST(VbaReversePattern, RunsAProblemAndFreesItsWorkAtTheEnd) {
  int32_t n = 4, info = -1, irev = 0;
  double xx = 0;
  std::vector<int32_t> irevs;
  do {
    TvToy_r(&n, &info, &xx, &irev);
    irevs.push_back(irev);
    EXPECT_EQ(info, 0);
  } while (irev != 0 && irevs.size() < 10);
  EXPECT_EQ(irevs, (std::vector<int32_t>{1, 2, 2, 0}));
  EXPECT_EQ(toy_record.work, nullptr);
  EXPECT_EQ(toy_record.size, 0);
}

TEST(VbaReversePattern, RefusesWhatItDidNotHandOut) {
  const struct {
    const char *what;
    int32_t n_at_start, n_later, irev;
    int in_between;  // 0 nothing; 1 the family started another problem; 2 the problem ended
    int32_t info;
  } rows[] = {
      {"IRev 3, never handed out", 4, 4, 3, 0, -4},
      {"IRev -1", 4, 4, -1, 0, -4},
      {"IRev 1 with a larger N than the work array holds", 4, 5, 1, 0, -4},
      {"IRev 1 after another problem of the family started", 4, 4, 1, 1, -4},
      {"IRev 1 after the problem ended", 4, 4, 1, 2, -4},
      {"IRev 2 with a smaller N continues", 4, 3, 2, 0, 0},
  };
  for (const auto &row : rows) {
    int32_t n = row.n_at_start, info = 0, irev = 0;
    double xx = 0;
    TvToy_r(&n, &info, &xx, &irev);
    ASSERT_EQ(irev, 1);
    TvToy_r(&n, &info, &xx, &irev);
    ASSERT_EQ(irev, 2);
    if (row.in_between == 1) {
      int state = 0;
      double work[2];
      toy_r(work, 2, &state);
    } else if (row.in_between == 2) {
      TvToy_r(&n, &info, &xx, &irev);
      TvToy_r(&n, &info, &xx, &irev);
      ASSERT_EQ(irev, 0);
    }
    n = row.n_later;
    irev = row.irev;
    xx = -1;
    TvToy_r(&n, &info, &xx, &irev);
    EXPECT_EQ(info, row.info) << row.what;
    if (row.info != 0) {
      EXPECT_EQ(irev, 0) << row.what;
      EXPECT_EQ(xx, -1) << row.what << ": nothing computed";
      EXPECT_EQ(toy_record.work, nullptr) << row.what << ": the work array is freed";
    } else {
      EXPECT_EQ(irev, 2) << row.what;
      EXPECT_EQ(xx, 2) << row.what;
      TvToy_r(&n, &info, &xx, &irev);
      EXPECT_EQ(irev, 0) << row.what << ": the third value ends the problem";
    }
  }
}

TEST(VbaReversePattern, AnUnknownStateEndsWith300AndAFailedAllocationWith100) {
  int32_t n = 2, info = 0, irev = 0;
  double xx = 0;
  TvToy_r(&n, &info, &xx, &irev);
  toy_unknown_state = 9;
  TvToy_r(&n, &info, &xx, &irev);
  toy_unknown_state = 0;
  EXPECT_EQ(info, -300);
  EXPECT_EQ(irev, 0);
  EXPECT_EQ(toy_record.work, nullptr);

  tvtest::scoped_allocator seam({1});
  irev = 0;
  TvToy_r(&n, &info, &xx, &irev);
  EXPECT_EQ(info, -100);
  EXPECT_EQ(irev, 0);
  EXPECT_EQ(toy_record.work, nullptr);
  ASSERT_EQ(seam.requests().size(), 1u);
  EXPECT_EQ(seam.requests()[0], 2u * 2 * sizeof(double));
}

TEST(VbaReversePattern, AStartReusesALargeEnoughWorkArray) {
  int32_t n = 6, info = 0, irev = 0;
  double xx = 0;
  TvToy_r(&n, &info, &xx, &irev);  // an abandoned problem keeps 12 doubles
  tvtest::scoped_allocator seam;
  n = 3;
  irev = 0;
  TvToy_r(&n, &info, &xx, &irev);
  EXPECT_EQ(irev, 1);
  EXPECT_TRUE(seam.requests().empty());
  EXPECT_EQ(toy_record.size, 12);
  n = 7;
  irev = 0;
  TvToy_r(&n, &info, &xx, &irev);
  ASSERT_EQ(seam.requests().size(), 1u);
  EXPECT_EQ(toy_record.size, 14);
  while (irev != 0) TvToy_r(&n, &info, &xx, &irev);
}

}  // namespace
