// The shared pieces of the solver families, seen through a small family of our own: a driver that
// checks one argument at the start and then asks for a fixed number of values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver_frame.h"
#include "recording_hooks.h"

namespace {

struct toy_state {
  tv::rc_progress progress;
  int asked;
  double sum;
};
toy_state st;

// Asks for f(k) at k = 1, 2, 3 (request k) and returns their sum in *result; n < 1 is argument 1's
// error.
void TOY_R(const int *n, double *result, int *info, double *xx, const double *yy, int *irev) {
  if (!tv::continues(st.progress, *irev, 3)) {
    tv::start_afresh(st);
    if (*n < 1) return tv::refuse_start(st.progress, "TOY_R", -1, info, irev);
    *info = 0;
  } else {
    st.sum += *yy;
  }
  if (st.asked == 3) {
    *result = st.sum;
    tv::finish_problem(st.progress);
    *irev = 0;
    return;
  }
  st.asked += 1;
  *xx = st.asked;
  *irev = tv::hand_out(st.progress, st.asked);
}

TEST(SolverFrame, AFailedStartEndsWithStateZeroWhateverCameIn) {
  const int states_in[] = {0, 1, 3, 7, -5};
  for (int in : states_in) {
    tvtest::hook_calls.clear();
    int n = 0, info = 99, irev = in;
    double result = 0, xx = 0, yy = 0;
    TOY_R(&n, &result, &info, &xx, &yy, &irev);
    EXPECT_EQ(irev, 0) << "state word in: " << in;
    EXPECT_EQ(info, -1) << "state word in: " << in;
    ASSERT_EQ(tvtest::hook_calls.size(), 1u);
    EXPECT_EQ(tvtest::hook_calls[0].hook, "arg_error_hook");
    EXPECT_EQ(tvtest::hook_calls[0].name, "TOY_R");
    EXPECT_EQ(tvtest::hook_calls[0].k, 1);
    EXPECT_EQ(tvtest::hook_calls[0].name_length, 5);
  }
}

TEST(SolverFrame, TheGenerationChangesAtEveryStartAndEveryEnd) {
  int n = 1, info = 0, irev = 0;
  double result = 0, xx = 0, yy = 0;
  const unsigned g0 = st.progress.generation;
  TOY_R(&n, &result, &info, &xx, &yy, &irev);
  EXPECT_EQ(st.progress.generation, g0 + 1);
  EXPECT_EQ(st.progress.outstanding, 1);
  while (irev != 0) {
    yy = 10 * xx;
    TOY_R(&n, &result, &info, &xx, &yy, &irev);
  }
  EXPECT_EQ(result, 60.0);
  EXPECT_EQ(st.progress.generation, g0 + 2);
  EXPECT_EQ(st.progress.outstanding, 0);
  // A refused start is a start and an end: whatever was in progress is gone.
  irev = 0;
  TOY_R(&n, &result, &info, &xx, &yy, &irev);
  EXPECT_EQ(st.progress.generation, g0 + 3);
  n = 0;
  irev = 3;  // not the request outstanding (1): a start, and its check fails
  TOY_R(&n, &result, &info, &xx, &yy, &irev);
  EXPECT_EQ(st.progress.outstanding, 0);
  EXPECT_EQ(st.progress.generation, g0 + 5);
}

TEST(SolverFrame, ContinuesOnlyWithTheRequestHandedOutLast) {
  tv::rc_progress p;
  const struct {
    const char *what;
    int outstanding, irev, last;
    bool continues;
  } rows[] = {
      {"the request handed out", 2, 2, 4, true},
      {"another request of the family", 2, 3, 4, false},
      {"none outstanding", 0, 1, 4, false},
      {"zero", 2, 0, 4, false},
      {"beyond the family's requests", 7, 7, 4, false},
      {"negative", -1, -1, 4, false},
  };
  for (const auto &row : rows) {
    p.outstanding = row.outstanding;
    EXPECT_EQ(tv::continues(p, row.irev, row.last), row.continues) << row.what;
  }
}

TEST(SolverFrame, TheCallbackLoopServesRequestsAndTellsHowItEnded) {
  const struct {
    const char *what;
    std::vector<int> states;  // what the driver returns, call by call
    int stop_at;              // the request whose service asks to stop (0: none)
    tv::loop_end end;
    int served;
  } rows[] = {
      {"finished", {1, 2, 2, 0}, 0, tv::loop_end::finished, 3},
      {"finished at once", {0}, 0, tv::loop_end::finished, 0},
      {"user stop", {1, 2, 2, 0}, 2, tv::loop_end::stopped, 2},
      {"unknown request", {1, 9, 0}, 0, tv::loop_end::unknown_request, 1},
  };
  for (const auto &row : rows) {
    std::size_t next = 0;
    int served = 0;
    std::vector<int> states_in;
    const auto *states = &row.states;
    const tv::loop_end end = tv::serve_requests(
        1, 4,
        [&](int *state) {
          states_in.push_back(*state);
          *state = (*states)[next++];
        },
        [&](int state) {
          ++served;
          return state != row.stop_at;
        });
    EXPECT_EQ(end, row.end) << row.what;
    EXPECT_EQ(served, row.served) << row.what;
    ASSERT_FALSE(states_in.empty());
    EXPECT_EQ(states_in[0], 0) << row.what << ": the loop starts with state 0";
    for (std::size_t i = 1; i < states_in.size(); ++i)
      EXPECT_EQ(states_in[i], row.states[i - 1]) << row.what << ": the state goes back unchanged";
  }
}

}  // namespace
