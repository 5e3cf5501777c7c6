// HYBRD_R: MINPACK's hybrid method (Powell's dogleg in a trust region, a forward-difference
// Jacobian at the start and whenever two steps in a row go badly, Broyden rank-one updates of its
// QR factors in between), recast to return whenever it needs values of F. Everything that must
// survive a request lives in one static record; the caller's arrays carry the rest. HYBRD, the form
// the C callback form runs, takes the same steps in the same record and calls the user function
// where HYBRD_R would hand a request out.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "hybrd.h"
#include "machine_constants/machine_constants.h"
#include "minpack.h"

namespace tv {

namespace {

using minpack::copy;
using minpack::mat;
using minpack::vec;

// Requests.
constexpr int at_start = 1;
constexpr int at_trial = 2;
constexpr int fdjac_offset = 2;  // FDJAC1_R's requests 1 and 2 become 3 and 4
constexpr int progress_report = 50;
constexpr int final_report = hybrd_last_request;

struct hybrd_state {
  rc_progress progress;
  double epsmch;  // machine precision, d1mach(4)
  double delta;   // step bound
  double pnorm;   // ||diag·p|| of the last step
  double xnorm;   // ||diag·x|| times xscale
  double xscale;  // a power of two: 1 unless x lies near the top of the double range (size_of)
  double fnorm;   // ||F(x)||
  int iter;       // 1 at the start, increased by each successful step
  int msum;       // evaluations one Jacobian costs
  int ncsuc;      // consecutive steps with ratio >= 0.1
  int ncfail;     // consecutive steps with ratio < 0.1
  int nslow1;     // steps since the last whose actual reduction reached 0.001
  int nslow2;     // Jacobians since the last step whose actual reduction reached 0.1
  int jeval;      // flag: the first inner iteration after a Jacobian
  int fdjac_irev; // FDJAC1_R's own state word
};

hybrd_state st;

// The arguments of one call, by the names the algorithm uses.
struct args {
  const int *n;
  double *x, *fvec;
  const double *xtol;
  const int *maxfev, *ml, *mu;
  const double *epsfcn;
  double *diag;
  const int *mode;
  const double *factor;
  const int *nprint;
  int *nfev;
  double *fjac;
  const int *ldfjac;
  double *r;
  const int *lr;
  double *qtf, *wa1, *wa2, *wa3, *wa4;
  int *info;
  double *xx;
  const double *yy;
  int *irev;
};

int ask(int request) { return hand_out(st.progress, request); }

// xnorm and xscale from v = diag·x. The norm of an iterate whose components lie near the top of
// the double range can pass it (by a factor of at most sqrt(n)); an infinite xnorm would meet the
// convergence test at once, whatever the step. v is then halved until its norm fits (exactly in the
// components that make the norm), and the tests that weigh the step against xnorm are made at that
// scale.
void size_of(const int *n, double *v) {
  st.xnorm = ENORM(n, v);
  st.xscale = 1;
  for (int k = 0; k < 64 && std::isinf(st.xnorm); ++k) {
    for (int j = 1; j <= *n; ++j) vec(v, j) *= 0.5;
    st.xscale *= 0.5;
    st.xnorm = ENORM(n, v);
  }
}

// The argument checks of a start, each failing test replacing the code; the diagonal last.
int check(const args &a) {
  const std::int64_t n = *a.n;
  int code = 0;
  if (n <= 0) code = -1;
  if (*a.xtol < 0) code = -4;
  if (*a.maxfev <= 0) code = -5;
  if (*a.ml < 0) code = -6;
  if (*a.mu < 0) code = -7;
  if (*a.factor <= 0) code = -11;
  if (*a.ldfjac < n) code = -15;
  if (*a.lr < n * (n + 1) / 2) code = -17;
  if (*a.mode == 2 && n >= 1)
    for (std::int64_t j = 1; j <= n; ++j)
      if (vec(a.diag, j) <= 0) code = -9;
  return code;
}

void finish(const args &a) {
  *a.irev = end_or_final_report(st.progress, *a.nprint, *a.info, final_report);
}

// The step from the current factors: DOGLEG within delta, and the trial point x + p in wa2 and
// in xx.
void trial_point(const args &a) {
  DOGLEG(a.n, a.r, a.lr, a.diag, a.qtf, &st.delta, a.wa1, a.wa2, a.wa3);
  st.pnorm = minpack::take_step(a.n, a.x, a.diag, a.wa1, a.wa2, a.wa3, a.xx);
  if (st.iter == 1) st.delta = std::min(st.delta, st.pnorm);
}

// The step, then F at the trial point.
void request_trial(const args &a) {
  trial_point(a);
  *a.irev = ask(at_trial);
}

// The report point of an inner iteration, then its step.
void inner_iteration(const args &a) {
  if (*a.nprint > 0 && (st.iter - 1) % *a.nprint == 0) {
    *a.irev = ask(progress_report);
    return;
  }
  request_trial(a);
}

// The Jacobian is complete in fjac: its QR factors, qtf = Qᵀ·F, R packed into r, Q into fjac.
void factorise(const args &a) {
  const int n = *a.n;
  const std::int64_t ld = *a.ldfjac;
  const int no_pivot = minpack::flag_false, lipvt = 1;
  int ipvt_dummy = 0;
  QRFAC(a.n, a.n, a.fjac, a.ldfjac, &no_pivot, &ipvt_dummy, &lipvt, a.wa1, a.wa2, a.wa3);

  if (st.iter == 1) {
    // Scaling from the column norms of the first Jacobian unless the caller gave it, and the
    // first step bound.
    if (*a.mode != 2)
      for (int j = 1; j <= n; ++j) vec(a.diag, j) = vec(a.wa2, j) != 0 ? vec(a.wa2, j) : 1.0;
    for (int j = 1; j <= n; ++j) vec(a.wa3, j) = vec(a.diag, j) * vec(a.x, j);
    size_of(a.n, a.wa3);
    st.delta = *a.factor * (st.xnorm / st.xscale);
    if (st.delta == 0) st.delta = *a.factor;
  }

  copy(n, a.fvec, a.qtf);
  for (int j = 1; j <= n; ++j) {
    if (mat(a.fjac, ld, j, j) == 0) continue;
    double sum = 0;
    for (int i = j; i <= n; ++i) sum += mat(a.fjac, ld, i, j) * vec(a.qtf, i);
    const double temp = -sum / mat(a.fjac, ld, j, j);
    for (int i = j; i <= n; ++i) vec(a.qtf, i) += mat(a.fjac, ld, i, j) * temp;
  }

  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= j - 1; ++i) vec(a.r, packed_index(n, i, j)) = mat(a.fjac, ld, i, j);
    vec(a.r, packed_index(n, j, j)) = vec(a.wa1, j);
  }

  QFORM(a.n, a.n, a.fjac, a.ldfjac, a.wa1);

  if (*a.mode != 2)
    for (int j = 1; j <= n; ++j) vec(a.diag, j) = std::max(vec(a.diag, j), vec(a.wa2, j));
}

// FDJAC1_R one step further; when the Jacobian is complete, on to the factors and the step.
void jacobian(const args &a) {
  FDJAC1_R(a.n, a.x, a.fvec, a.fjac, a.ldfjac, a.ml, a.mu, a.epsfcn, a.wa4, a.wa2, a.xx, a.yy,
           &st.fdjac_irev);
  if (st.fdjac_irev != 0) {
    *a.irev = ask(st.fdjac_irev + fdjac_offset);
    return;
  }
  *a.nfev += st.msum;
  factorise(a);
  inner_iteration(a);
}

void new_jacobian(const args &a) {
  st.jeval = minpack::flag_true;
  st.fdjac_irev = 0;
  jacobian(a);
}

void start(const args &a) {
  start_afresh(st);
  const int four = 4;
  st.epsmch = d1mach(&four);
  *a.nfev = 0;
  const int code = check(a);
  if (code != 0) return refuse_start(st.progress, "HYBRD_R", code, a.info, a.irev);
  *a.info = 0;
  copy(*a.n, a.x, a.xx);
  *a.irev = ask(at_start);
}

// F at the starting point has come back: the norm and the counters of a new iteration.
void take_first_values(const args &a) {
  copy(*a.n, a.yy, a.fvec);
  *a.nfev = 1;
  st.fnorm = ENORM(a.n, a.fvec);
  st.iter = 1;
  st.msum = static_cast<int>(
      std::min<std::int64_t>(static_cast<std::int64_t>(*a.ml) + *a.mu + 1, *a.n));
  st.ncsuc = st.ncfail = st.nslow1 = st.nslow2 = 0;
}

void first_values(const args &a) {
  take_first_values(a);
  new_jacobian(a);
}

// What follows a trial step.
enum class verdict {
  ended,         // the problem is over, info says how
  new_jacobian,  // two steps in a row went badly: a new difference Jacobian
  next_step,     // the factors are updated: the next step from them
};

// F at the trial point has come back: judge the step, adjust the bound, accept or not, test for
// the end, and update the factors or ask for a new Jacobian.
verdict judge_trial(const args &a) {
  const int n = *a.n;
  copy(n, a.yy, a.wa4);
  *a.nfev += 1;
  const double fnorm1 = ENORM(a.n, a.wa4);

  // Actual and predicted reductions of the residual; a NaN fnorm1 counts as no reduction.
  double actred = -1;
  if (fnorm1 < st.fnorm) {
    const double q = fnorm1 / st.fnorm;
    actred = 1 - q * q;
  }
  // wa3 = qtf + R·wa1, walking the packed rows of R in storage order.
  std::int64_t l = 1;
  for (int i = 1; i <= n; ++i) {
    double sum = 0;
    for (int j = i; j <= n; ++j, ++l) sum += vec(a.r, l) * vec(a.wa1, j);
    vec(a.wa3, i) = vec(a.qtf, i) + sum;
  }
  const double t = ENORM(a.n, a.wa3);
  double prered = 0;
  if (t < st.fnorm) {
    const double q = t / st.fnorm;
    prered = 1 - q * q;
  }
  const double ratio = prered > 0 ? actred / prered : 0;

  if (ratio < 0.1) {
    st.ncsuc = 0;
    ++st.ncfail;
    st.delta = 0.5 * st.delta;
  } else {
    st.ncfail = 0;
    ++st.ncsuc;
    if (ratio >= 0.5 || st.ncsuc > 1) st.delta = std::max(st.delta, st.pnorm / 0.5);
    if (std::fabs(ratio - 1) <= 0.1) st.delta = st.pnorm / 0.5;
  }

  if (ratio >= 1e-4) {
    for (int j = 1; j <= n; ++j) {
      vec(a.x, j) = vec(a.wa2, j);
      vec(a.wa2, j) = vec(a.diag, j) * vec(a.x, j);
      vec(a.fvec, j) = vec(a.wa4, j);
    }
    size_of(a.n, a.wa2);
    st.fnorm = fnorm1;
    ++st.iter;
  }

  st.nslow1 = actred >= 0.001 ? 0 : st.nslow1 + 1;
  if (minpack::is_true(st.jeval)) ++st.nslow2;
  if (actred >= 0.1) st.nslow2 = 0;

  // Convergence comes first; among the other ends the last test that holds names it. An iterate
  // with an infinite component has no relative error to meet the tolerance (every step bound
  // would pass against its infinite norm): it converges only where F is 0.
  const bool within_tol = st.delta * st.xscale <= *a.xtol * st.xnorm && std::isfinite(st.xnorm);
  if (within_tol || st.fnorm == 0) return verdict::ended;
  int code = 0;
  if (*a.nfev >= *a.maxfev) code = hybrd_evaluation_limit;
  if (0.1 * std::max(0.1 * st.delta, st.pnorm) * st.xscale <= st.epsmch * st.xnorm)
    code = hybrd_xtol_too_small;
  if (st.nslow2 == 5) code = hybrd_slow_jacobians;
  if (st.nslow1 == 10) code = hybrd_slow_steps;
  if (code != 0) {
    *a.info = code;
    return verdict::ended;
  }

  if (st.ncfail == 2) return verdict::new_jacobian;

  // Broyden's rank-one update of R, of Q and of Qᵀ·F.
  const std::int64_t ld = *a.ldfjac;
  for (int j = 1; j <= n; ++j) {
    double sum = 0;
    for (int i = 1; i <= n; ++i) sum += mat(a.fjac, ld, i, j) * vec(a.wa4, i);
    vec(a.wa2, j) = (sum - vec(a.wa3, j)) / st.pnorm;
    vec(a.wa1, j) = vec(a.diag, j) * ((vec(a.diag, j) * vec(a.wa1, j)) / st.pnorm);
    if (ratio >= 1e-4) vec(a.qtf, j) = sum;
  }
  int sing = minpack::flag_false;  // a singular R decides nothing here
  R1UPDT(a.n, a.n, a.r, a.lr, a.wa1, a.wa2, a.wa3, &sing);
  R1MPYQ(a.n, a.n, a.fjac, a.ldfjac, a.wa2, a.wa3);
  const int one = 1;
  R1MPYQ(&one, a.n, a.qtf, &one, a.wa2, a.wa3);
  st.jeval = minpack::flag_false;
  return verdict::next_step;
}

void trial_values(const args &a) {
  switch (judge_trial(a)) {
    case verdict::ended:
      return finish(a);
    case verdict::new_jacobian:
      return new_jacobian(a);
    case verdict::next_step:
      return inner_iteration(a);
  }
}

}  // namespace

rc_progress &hybrd_progress() { return st.progress; }

namespace {

// The answer to request irev of the problem in progress has come back: on from where it stopped.
void resume(const args &a) {
  switch (*a.irev) {
    case at_start:
      return first_values(a);
    case at_trial:
      return trial_values(a);
    case progress_report:
      return request_trial(a);
    case final_report:
      finish_problem(st.progress);
      *a.irev = 0;
      return;
    default:  // a difference column or group
      st.fdjac_irev = *a.irev - fdjac_offset;
      return jacobian(a);
  }
}

}  // namespace

void HYBRD_R(const int *n, double *x, double *fvec, const double *xtol, const int *maxfev,
             const int *ml, const int *mu, const double *epsfcn, double *diag, const int *mode,
             const double *factor, const int *nprint, int *nfev, double *fjac, const int *ldfjac,
             double *r, const int *lr, double *qtf, double *wa1, double *wa2, double *wa3,
             double *wa4, int *info, double *xx, const double *yy, int *irev) {
  const args a{n,  x,      fvec, xtol, maxfev, ml,  mu,  epsfcn, diag, mode, factor, nprint, nfev,
               fjac, ldfjac, r,  lr,   qtf,    wa1, wa2, wa3,    wa4,  info, xx,     yy,     irev};
  if (continues(st.progress, *irev, final_report)) return resume(a);
  // The answer to a final report that is no longer outstanding ends nothing and starts nothing.
  if (*irev == final_report) {
    *irev = 0;
    return;
  }
  start(a);
}

loop_end HYBRD(hybrd1_callback fcn, const int *n, double *x, double *fvec, const double *xtol,
               const int *maxfev, const int *ml, const int *mu, const double *epsfcn,
               double *diag, const int *mode, const double *factor, const int *nprint, int *nfev,
               double *fjac, const int *ldfjac, double *r, const int *lr, double *qtf,
               double *wa1, double *wa2, double *wa3, double *wa4, int *info, double *xx,
               double *yy) {
  int irev = 0;
  const args a{n,  x,      fvec, xtol, maxfev, ml,  mu,  epsfcn, diag, mode, factor, nprint, nfev,
               fjac, ldfjac, r,  lr,   qtf,    wa1, wa2, wa3,    wa4,  info, xx,     yy,     &irev};
  // HYBRD_R's course with its requests answered where they arise: F at xx into yy, iflag 1 for
  // an ordinary value, 2 for a difference column (inside FDJAC1). No request is handed out, so
  // no reverse-communication call can take this problem up if fcn leaves by longjmp.
  start(a);
  if (irev == 0) return loop_end::finished;
  st.progress.outstanding = 0;  // the start's request is answered here too
  int iflag = 1;
  fcn(*n, xx, yy, &iflag);
  if (iflag < 0) return loop_end::stopped;
  take_first_values(a);
  for (;;) {
    st.jeval = minpack::flag_true;
    if (!FDJAC1(fcn, n, x, fvec, fjac, ldfjac, ml, mu, epsfcn, wa2, xx, yy))
      return loop_end::stopped;
    *nfev += st.msum;
    factorise(a);
    verdict next;
    do {
      trial_point(a);  // progress reports are passed over
      iflag = 1;
      fcn(*n, xx, yy, &iflag);
      if (iflag < 0) return loop_end::stopped;
      next = judge_trial(a);
    } while (next == verdict::next_step);
    if (next == verdict::ended) {
      finish_problem(st.progress);
      return loop_end::finished;
    }
  }
}

}  // namespace tv
