// LMDIF_R: MINPACK's LMDIF, the Levenberg-Marquardt method in a trust region with a forward-
// difference Jacobian, recast to return whenever it needs values of F. What survives a request
// lives in one static record; the caller's arrays carry the rest (x, fvec, diag, fjac, ipvt, qtf
// and the four work vectors). LMDIF, the form the C callback form runs, takes the same steps in the
// same record and calls the user function where LMDIF_R would hand a request out.
//
// Departures from the published routine: requests instead of calls of the user function (its
// print calls become requests 50 and 51, and there is no user stop); epsmch is d1mach(4), exactly
// 2^-52; each bad argument has its own negative code; success is info 0 with the published codes
// 1-4 moved into wa1(1) as 1.0-4.0, and the published failures 5-8 become 1-4. The largest scaled
// cosine gnorm keeps a NaN (the published DMAX1 lets it drop), so that residuals that are NaN can
// never pass the gradient test and come back as a success.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "lmdif.h"
#include "machine_constants/machine_constants.h"
#include "minpack.h"

namespace tv {

namespace {

using minpack::copy;
using minpack::mat;
using minpack::vec;

struct lmdif_state {
  rc_progress progress;
  double epsmch;  // d1mach(4)
  double fnorm;   // ‖fvec‖
  double gnorm;   // largest scaled cosine between fvec and a column of the Jacobian
  double par;     // Levenberg-Marquardt parameter
  double delta;   // step bound
  double pnorm;   // ‖diag·p‖ of the last step p
  double xnorm;   // ‖diag·x‖
  int iter;       // 1 at the start, one more after each successful step
  int fdjac;      // FDJAC2_R's own state word
};

lmdif_state st;

// Requests.
constexpr int at_start = 1;
constexpr int at_trial = 2;
constexpr int at_column = 3;  // FDJAC2_R's request 1, shifted by 2
constexpr int fdjac_offset = 2;
constexpr int progress_report = 50;
constexpr int final_report = 51;

constexpr double p1 = 0.1;
constexpr double p5 = 0.5;
constexpr double p25 = 0.25;
constexpr double p75 = 0.75;
constexpr double p0001 = 1.0e-4;

// The arguments of one call, gathered so that the steps below read like the published routine.
struct lmdif_args {
  const int *m, *n;
  double *x, *fvec;
  const double *ftol, *xtol, *gtol;
  const int *maxfev;
  const double *epsfcn;
  double *diag;
  const int *mode;
  const double *factor;
  const int *nprint;
  int *nfev;
  double *fjac;
  const int *ldfjac;
  int *ipvt;
  double *qtf, *wa1, *wa2, *wa3, *wa4;
  int *info;
  double *xx;
  const double *yy;
  int *irev;
};

// The end of the problem: the final report when reports are asked for, else irev 0.
void finish(const lmdif_args &a) {
  *a.irev = end_or_final_report(st.progress, *a.nprint, *a.info, final_report);
}

// What follows a factorisation or a trial step.
enum class verdict {
  ended,         // the problem is over: info and wa1(1) say how
  new_jacobian,  // a successful step: a new difference Jacobian at the new x
  next_step,     // a step (again) from the factors in hand
};

// The Levenberg-Marquardt step for the current delta: the trial point x + p in wa2 and in xx.
void trial_point(const lmdif_args &a) {
  LMPAR(a.n, a.fjac, a.ldfjac, a.ipvt, a.diag, a.qtf, &st.delta, &st.par, a.wa1, a.wa2, a.wa3,
        a.wa4);
  st.pnorm = minpack::take_step(a.n, a.x, a.diag, a.wa1, a.wa2, a.wa3, a.xx);
  // On the first iteration the initial step bound is cut down to the first step.
  if (st.iter == 1) st.delta = std::min(st.delta, st.pnorm);
}

// The step, then F at the trial point.
void request_trial(const lmdif_args &a) {
  trial_point(a);
  *a.irev = hand_out(st.progress, at_trial);
}

// The factorisation of the new Jacobian, the scaling, Q^T·fvec and the gradient test, which may
// end the problem.
verdict factorise(const lmdif_args &a) {
  const int m = *a.m;
  const int n = *a.n;
  const std::int64_t ld = *a.ldfjac;
  const int pivot = minpack::flag_true;
  QRFAC(a.m, a.n, a.fjac, a.ldfjac, &pivot, a.ipvt, a.n, a.wa1, a.wa2, a.wa3);

  if (st.iter == 1) {
    if (*a.mode != 2)
      for (int j = 1; j <= n; ++j) vec(a.diag, j) = vec(a.wa2, j) != 0 ? vec(a.wa2, j) : 1.0;
    for (int j = 1; j <= n; ++j) vec(a.wa3, j) = vec(a.diag, j) * vec(a.x, j);
    st.xnorm = ENORM(a.n, a.wa3);
    st.delta = *a.factor * st.xnorm;
    if (st.delta == 0) st.delta = *a.factor;
  }

  // Q^T·fvec: its first n elements go to qtf; R's diagonal goes back into fjac.
  copy(m, a.fvec, a.wa4);
  for (int j = 1; j <= n; ++j) {
    if (mat(a.fjac, ld, j, j) != 0) {
      double sum = 0;
      for (int i = j; i <= m; ++i) sum = sum + mat(a.fjac, ld, i, j) * vec(a.wa4, i);
      const double t = -sum / mat(a.fjac, ld, j, j);
      for (int i = j; i <= m; ++i) vec(a.wa4, i) = vec(a.wa4, i) + mat(a.fjac, ld, i, j) * t;
    }
    mat(a.fjac, ld, j, j) = vec(a.wa1, j);
    vec(a.qtf, j) = vec(a.wa4, j);
  }

  // The largest cosine between fvec and a scaled column of the Jacobian; a NaN stays.
  st.gnorm = 0;
  if (st.fnorm != 0) {
    for (int j = 1; j <= n; ++j) {
      const int l = vec(a.ipvt, j);
      if (vec(a.wa2, l) == 0) continue;
      double sum = 0;
      for (int i = 1; i <= j; ++i) sum = sum + mat(a.fjac, ld, i, j) * (vec(a.qtf, i) / st.fnorm);
      const double g = std::fabs(sum / vec(a.wa2, l));
      if (std::isnan(g) || g > st.gnorm) st.gnorm = g;
      if (std::isnan(st.gnorm)) break;
    }
  }
  if (st.gnorm <= *a.gtol) {
    vec(a.wa1, 1) = lmdif_converged_orthogonal;
    return verdict::ended;
  }

  if (*a.mode != 2)
    for (int j = 1; j <= n; ++j) vec(a.diag, j) = std::max(vec(a.diag, j), vec(a.wa2, j));
  return verdict::next_step;
}

// The factorisation, then the first step from it.
void factorise_and_step(const lmdif_args &a) {
  if (factorise(a) == verdict::ended) return finish(a);
  request_trial(a);
}

// The next column of the Jacobian, or, when it is complete, the report point and the
// factorisation. `state` is FDJAC2_R's state word on entry (0 to start a Jacobian).
void jacobian(const lmdif_args &a, int state) {
  st.fdjac = state;
  FDJAC2_R(a.m, a.n, a.x, a.fvec, a.fjac, a.ldfjac, a.epsfcn, a.wa4, a.xx, a.yy, &st.fdjac);
  if (st.fdjac != 0) {
    *a.irev = hand_out(st.progress, st.fdjac + fdjac_offset);
    return;
  }
  *a.nfev = *a.nfev + *a.n;
  if (*a.nprint > 0 && (st.iter - 1) % *a.nprint == 0) {
    *a.irev = hand_out(st.progress, progress_report);
    return;
  }
  factorise_and_step(a);
}

// F at the starting point has come back: its norm, and the counters of the first iteration.
void take_first_values(const lmdif_args &a) {
  copy(*a.m, a.yy, a.fvec);
  *a.nfev = 1;
  st.fnorm = ENORM(a.m, a.fvec);
  st.par = 0;
  st.iter = 1;
}

// The values at the trial point, the reductions, the new step bound, the step's acceptance and the
// termination tests.
verdict judge_trial(const lmdif_args &a) {
  const int m = *a.m;
  const int n = *a.n;
  const std::int64_t ld = *a.ldfjac;
  copy(m, a.yy, a.wa4);
  *a.nfev = *a.nfev + 1;
  const double fnorm1 = ENORM(a.m, a.wa4);

  // Actual reduction; a trial ten times worse (or NaN) counts as -1.
  double actred = -1;
  if (p1 * fnorm1 < st.fnorm) actred = 1 - (fnorm1 / st.fnorm) * (fnorm1 / st.fnorm);

  // Predicted reduction and the directional derivative.
  for (int j = 1; j <= n; ++j) {
    vec(a.wa3, j) = 0;
    const double t = vec(a.wa1, vec(a.ipvt, j));
    for (int i = 1; i <= j; ++i) vec(a.wa3, i) = vec(a.wa3, i) + mat(a.fjac, ld, i, j) * t;
  }
  const double temp1 = ENORM(a.n, a.wa3) / st.fnorm;
  const double temp2 = (std::sqrt(st.par) * st.pnorm) / st.fnorm;
  const double prered = temp1 * temp1 + temp2 * temp2 / p5;
  const double dirder = -(temp1 * temp1 + temp2 * temp2);
  const double ratio = prered != 0 ? actred / prered : 0;

  // The step bound follows the ratio of actual to predicted reduction.
  if (ratio <= p25) {
    double t = actred >= 0 ? p5 : p5 * dirder / (dirder + p5 * actred);
    if (p1 * fnorm1 >= st.fnorm || t < p1) t = p1;
    st.delta = t * std::min(st.delta, st.pnorm / p1);
    st.par = st.par / t;
  } else if (st.par == 0 || ratio >= p75) {
    st.delta = st.pnorm / p5;
    st.par = p5 * st.par;
  }

  if (ratio >= p0001) {  // a successful step
    for (int j = 1; j <= n; ++j) {
      vec(a.x, j) = vec(a.wa2, j);
      vec(a.wa2, j) = vec(a.diag, j) * vec(a.x, j);
    }
    copy(m, a.wa4, a.fvec);
    st.xnorm = ENORM(a.n, a.wa2);
    st.fnorm = fnorm1;
    ++st.iter;
  }

  const bool reduced = std::fabs(actred) <= *a.ftol && prered <= *a.ftol && p5 * ratio <= 1;
  const bool small_step = st.delta <= *a.xtol * st.xnorm;
  if (reduced || small_step) {
    vec(a.wa1, 1) = reduced && small_step ? lmdif_converged_both
                    : reduced             ? lmdif_converged_sum
                                          : lmdif_converged_x;
    return verdict::ended;
  }
  int code = 0;
  if (*a.nfev >= *a.maxfev) code = lmdif_evaluation_limit;
  if (std::fabs(actred) <= st.epsmch && prered <= st.epsmch && p5 * ratio <= 1)
    code = lmdif_ftol_too_small;
  if (st.delta <= st.epsmch * st.xnorm) code = lmdif_xtol_too_small;
  if (st.gnorm <= st.epsmch) code = lmdif_gtol_too_small;
  if (code != 0) {
    *a.info = code;
    vec(a.wa1, 1) = 0.0;
    return verdict::ended;
  }
  // A failed step tries a shorter one from the same Jacobian.
  return ratio < p0001 ? verdict::next_step : verdict::new_jacobian;
}

void evaluate_trial(const lmdif_args &a) {
  switch (judge_trial(a)) {
    case verdict::ended:
      return finish(a);
    case verdict::next_step:
      return request_trial(a);
    case verdict::new_jacobian:
      return jacobian(a, 0);
  }
}

// The permutation of the last factorisation waits in the caller's ipvt; an entry that is not a
// column number is never used as one: the problem starts afresh instead.
bool permutation_intact(const lmdif_args &a) { return indices_within(a.ipvt, *a.n, 1, *a.n); }

// The argument tests of a new problem; the last failing test gives the code, and the diagonal of
// mode 2 is tested last of all.
int argument_code(const lmdif_args &a) {
  int code = 0;
  if (*a.n <= 0) code = -2;
  if (*a.m < *a.n) code = -1;
  if (*a.ftol < 0) code = -5;
  if (*a.xtol < 0) code = -6;
  if (*a.gtol < 0) code = -7;
  if (*a.maxfev <= 0) code = -8;
  if (*a.factor <= 0) code = -12;
  if (*a.ldfjac < *a.m) code = -16;
  if (*a.mode == 2 && *a.n >= 1)
    for (int j = 1; j <= *a.n; ++j)
      if (vec(a.diag, j) <= 0) code = -10;
  return code;
}

}  // namespace

rc_progress &lmdif_progress() { return st.progress; }

namespace {

// The answer to request irev of the problem in progress has come back: on from where it stopped.
// False when the problem cannot go on from there (a start follows).
bool resume(const lmdif_args &a) {
  switch (*a.irev) {
    case at_start:
      take_first_values(a);
      jacobian(a, 0);
      return true;
    case at_trial:
      if (!permutation_intact(a)) return false;
      evaluate_trial(a);
      return true;
    case at_column:
      jacobian(a, at_column - fdjac_offset);
      return true;
    case progress_report:
      factorise_and_step(a);
      return true;
    case final_report:
      finish_problem(st.progress);
      *a.irev = 0;
      return true;
    default:
      return false;  // not a request of this routine: a start
  }
}

// A new problem: the argument tests, then F at the starting point.
void start(const lmdif_args &a) {
  start_afresh(st);
  const int four = 4;
  st.epsmch = d1mach(&four);
  *a.nfev = 0;
  const int code = argument_code(a);
  *a.info = code;
  if (code != 0) return refuse_start(st.progress, "LMDIF_R", code, a.info, a.irev);
  copy(*a.n, a.x, a.xx);
  *a.irev = hand_out(st.progress, at_start);
}

}  // namespace

void LMDIF_R(const int *m, const int *n, double *x, double *fvec, const double *ftol,
             const double *xtol, const double *gtol, const int *maxfev, const double *epsfcn,
             double *diag, const int *mode, const double *factor, const int *nprint, int *nfev,
             double *fjac, const int *ldfjac, int *ipvt, double *qtf, double *wa1, double *wa2,
             double *wa3, double *wa4, int *info, double *xx, const double *yy, int *irev) {
  const lmdif_args a{m,    n,    x,      fvec,   ftol, xtol, gtol,   maxfev, epsfcn,
                     diag, mode, factor, nprint, nfev, fjac, ldfjac, ipvt,   qtf,
                     wa1,  wa2,  wa3,    wa4,    info, xx,   yy,     irev};
  if (continues(st.progress, *irev, final_report) && resume(a)) return;
  // The answer to a final report that is no longer outstanding ends nothing and starts nothing.
  if (*irev == final_report) {
    *irev = 0;
    return;
  }
  start(a);
}

loop_end LMDIF(lmdif1_callback fcn, const int *m, const int *n, double *x, double *fvec,
               const double *ftol, const double *xtol, const double *gtol, const int *maxfev,
               const double *epsfcn, double *diag, const int *mode, const double *factor,
               const int *nprint, int *nfev, double *fjac, const int *ldfjac, int *ipvt,
               double *qtf, double *wa1, double *wa2, double *wa3, double *wa4, int *info,
               double *xx, double *yy) {
  int irev = 0;
  const lmdif_args a{m,    n,    x,      fvec,   ftol, xtol, gtol,   maxfev, epsfcn,
                     diag, mode, factor, nprint, nfev, fjac, ldfjac, ipvt,   qtf,
                     wa1,  wa2,  wa3,    wa4,    info, xx,   yy,     &irev};
  // LMDIF_R's course with its requests answered where they arise: F at xx into yy, iflag 1 for
  // an ordinary value, 2 for a difference column (inside FDJAC2, which puts x back on a stop).
  // No request is handed out, so no reverse-communication call can take this problem up if fcn
  // leaves by longjmp. Progress reports are passed over.
  for (;;) {
    start(a);
    if (irev == 0) return loop_end::finished;
    st.progress.outstanding = 0;  // the start's request is answered here too
    int iflag = 1;
    fcn(*m, *n, xx, yy, &iflag);
    if (iflag < 0) return loop_end::stopped;
    take_first_values(a);
    verdict next = verdict::new_jacobian;
    bool intact = true;
    while (intact && next == verdict::new_jacobian) {
      if (!FDJAC2(fcn, m, n, x, fvec, fjac, ldfjac, epsfcn, xx, yy))
        return loop_end::stopped;
      *nfev += *n;
      next = factorise(a);
      while (next == verdict::next_step) {
        trial_point(a);
        iflag = 1;
        fcn(*m, *n, xx, yy, &iflag);
        if (iflag < 0) return loop_end::stopped;
        intact = permutation_intact(a);
        if (!intact) break;  // a new problem from the x in hand, as LMDIF_R would start
        next = judge_trial(a);
      }
    }
    if (intact) {
      finish_problem(st.progress);
      return loop_end::finished;
    }
  }
}

}  // namespace tv
