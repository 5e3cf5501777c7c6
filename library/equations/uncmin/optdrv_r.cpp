// OPTDRV_R: UNCMIN's driver OPTDRV in reverse communication. Each iteration factors the model
// Hessian, solves for the Newton step, takes a global step (line search, double dogleg or hook
// step), computes the gradient at the new point, applies the stopping test and updates the
// Hessian. Where the published driver calls the user's routines it returns a request instead; a
// nested routine's request is passed on with the offset of its call site, and the request number
// alone tells on the next call where to resume: one table gives, for each request, the routine
// that asked, its offset and where the driver goes on once that routine has finished.
#include <cmath>

#include "machine_constants/machine_constants.h"
#include "uncmin.h"

namespace tv {

namespace {

struct optdrv_state {
  rc_progress progress;
  double rnf;     // relative noise of f
  double f;       // f at X
  double analtl;  // tolerance of the derivative checks
  double epsm;    // machine epsilon
  double dltsav;  // DLT before the global step
  double amu, dltp, phi, phip0;          // hook-step state
  double amusav, dlpsav, phisav, phpsav;  // and its copies
  int iretcd;     // return code of the global step
  int mxtake;     // the step had the maximum length
  int icscmx;     // consecutive steps of the maximum length
  int noupdt;     // no secant update made yet
};

optdrv_state st;

// The driver's own requests; the nested routines' requests pass out at the places the table
// below gives them.
constexpr int at_start = 1;
constexpr int gradient_at_x = 30;
constexpr int gradient_at_xpls = 33;
constexpr int hessian_at_x = 35;
constexpr int hessian_at_xpls = 37;

// Where the driver goes on after a request has been answered or a nested routine has finished.
enum class step {
  gradient_at_x,      // f at X has arrived: its gradient next
  check_gradient,     // the caller's gradient at X has arrived: check it unless MSG says not
  first_stop_test,    // the first stopping test, before any step
  initial_hessian,    // the initial Hessian
  first_report,       // the report of the starting point
  iterate,            // count the iteration
  factor,             // factor the model Hessian
  newton_step,        // the Newton step and the global step
  after_global_step,  // after the global step: switch to central differences or go on
  gradient_at_xpls,   // the gradient at XPLS
  stop_test,          // the stopping test at XPLS
  hessian_at_xpls,    // the Hessian at XPLS (secant update or asked for)
  iteration_report,   // the iteration's report
  accept,             // XPLS becomes X
  result,             // the result (the last iterate after a failed step)
  final_report,       // the final report
  finished,           // finished
  checks_failed,      // a derivative check set MSG < 0
};

// The routines OPTDRV_R calls that hand out requests of their own (FSTOFD_R for a gradient or a
// Hessian from gradients, at X or at XPLS, SNDOFD_R, FSTOCD_R, the checks, the three global
// steps), and RESULT_R's three reports.
enum class nested {
  none,  // the driver asked for a value itself
  fstofd_g_x,
  sndofd_x,
  fstocd_x,
  grdchk,
  heschk,
  fstocd_xpls,
  fstofd_g_xpls,
  sndofd_xpls,
  lnsrch,
  dogdrv,
  hookdr,
  fstofd_h_x,
  fstofd_h_xpls,
  report_start,
  report_iteration,
  report_result,
};

// Requests first..last go out for `routine`'s requests first - offset .. last - offset; when the
// answer has come back and the routine has finished, the driver goes on at `next`, or at
// `if_failed` when a derivative check has set MSG < 0.
struct resume_row {
  int first, last;
  nested routine;
  int offset;
  step next;
  step if_failed;
};

constexpr resume_row resume_table[] = {
    {1, 1, nested::none, 0, step::gradient_at_x, step::gradient_at_x},  // f(X): kept as f
    {2, 2, nested::fstofd_g_x, 1, step::first_stop_test, step::first_stop_test},
    {3, 5, nested::sndofd_x, 2, step::first_report, step::first_report},
    // The central-difference gradient at X, after a failed line search: the step bound and the
    // hook step's state of before the global step come back, and METHOD 3 factors again.
    {6, 7, nested::fstocd_x, 5, step::newton_step, step::newton_step},
    {8, 8, nested::grdchk, 7, step::first_stop_test, step::checks_failed},
    {9, 11, nested::heschk, 8, step::first_report, step::checks_failed},
    {12, 13, nested::fstocd_xpls, 11, step::stop_test, step::stop_test},
    {14, 14, nested::fstofd_g_xpls, 13, step::stop_test, step::stop_test},
    {15, 17, nested::sndofd_xpls, 14, step::iteration_report, step::iteration_report},
    {18, 18, nested::lnsrch, 17, step::after_global_step, step::after_global_step},
    {19, 19, nested::dogdrv, 18, step::after_global_step, step::after_global_step},
    {20, 20, nested::hookdr, 19, step::after_global_step, step::after_global_step},
    {30, 30, nested::none, 0, step::check_gradient, step::check_gradient},  // G(X) in GG
    {31, 31, nested::fstofd_h_x, 30, step::first_report, step::first_report},
    {32, 32, nested::heschk, 28, step::first_report, step::checks_failed},  // HESCHK_R's 4
    {33, 33, nested::none, 0, step::stop_test, step::stop_test},  // G(XPLS) in GG: GPLS
    {34, 34, nested::fstofd_h_xpls, 33, step::iteration_report, step::iteration_report},
    {35, 35, nested::none, 0, step::first_report, step::first_report},  // H(X) in A
    {36, 36, nested::heschk, 31, step::first_report, step::checks_failed},  // HESCHK_R's 5
    {37, 37, nested::none, 0, step::iteration_report, step::iteration_report},  // H(XPLS) in A
    // The reports: RESULT_R clears them.
    {50, 50, nested::report_start, 0, step::iterate, step::iterate},
    {51, 51, nested::report_iteration, 0, step::accept, step::accept},
    {52, 52, nested::report_result, 0, step::finished, step::finished},
};
static_assert(resume_table[sizeof resume_table / sizeof resume_table[0] - 1].last ==
                  optdrv_last_request,
              "the final report is the last request");

// The row of an outer request; nullptr for a number no row holds.
const resume_row *row_of_request(int request) {
  for (const resume_row &row : resume_table)
    if (request >= row.first && request <= row.last) return &row;
  return nullptr;
}

// The arguments of one call, by the names the published driver uses.
struct args {
  const int *nr, *n;
  double *x, *typsiz, *fscale;
  int *method, *iexp, *msg, *ndigit;
  const int *itnlim;
  int *iagflg, *iahflg;
  const int *ipr;
  double *dlt;
  const double *gradtl;
  double *stepmx;
  const double *steptl;
  double *xpls, *fpls, *gpls;
  int *itncnt, *itrmcd;
  double *a, *udiag, *g, *p, *sx, *wrk0, *wrk1, *wrk2, *wrk3;
  const int *rptflg;
  double *xx, *yy, *gg;
  int *irev;
};

// One call of a nested routine with its inner state word; returns the word it leaves (0: done).
int call_nested(nested routine, const args &a, int inner) {
  const int one = 1, three = 3;
  double fhat = 0;  // FSTOFD_R's work value for one gradient column, needed within one call
  switch (routine) {
    case nested::none:
      return 0;
    case nested::fstofd_g_x:
      FSTOFD_R(&one, &one, a.n, a.x, &st.f, a.g, a.sx, &st.rnf, &fhat, &one, a.xx, a.yy, &inner);
      break;
    case nested::sndofd_x:
      SNDOFD_R(a.nr, a.n, a.x, &st.f, a.a, a.sx, &st.rnf, a.wrk1, a.wrk2, a.xx, a.yy, &inner);
      break;
    case nested::fstocd_x:
      FSTOCD_R(a.n, a.x, a.sx, &st.rnf, a.g, a.xx, a.yy, &inner);
      break;
    case nested::grdchk:
      GRDCHK_R(a.n, a.x, &st.f, a.g, a.typsiz, a.sx, a.fscale, &st.rnf, &st.analtl, a.wrk1, a.msg,
               a.ipr, a.xx, a.yy, &inner);
      break;
    case nested::heschk:
      HESCHK_R(a.nr, a.n, a.x, &st.f, a.g, a.a, a.typsiz, a.sx, &st.rnf, &st.analtl, a.iagflg,
               a.udiag, a.wrk1, a.wrk2, a.msg, a.ipr, a.xx, a.yy, a.gg, &inner);
      break;
    case nested::fstocd_xpls:
      FSTOCD_R(a.n, a.xpls, a.sx, &st.rnf, a.gpls, a.xx, a.yy, &inner);
      break;
    case nested::fstofd_g_xpls:
      FSTOFD_R(&one, &one, a.n, a.xpls, a.fpls, a.gpls, a.sx, &st.rnf, &fhat, &one, a.xx, a.yy,
               &inner);
      break;
    case nested::sndofd_xpls:
      SNDOFD_R(a.nr, a.n, a.xpls, a.fpls, a.a, a.sx, &st.rnf, a.wrk1, a.wrk2, a.xx, a.yy, &inner);
      break;
    case nested::lnsrch:
      LNSRCH_R(a.n, a.x, &st.f, a.g, a.p, a.xpls, a.fpls, &st.mxtake, &st.iretcd, a.stepmx,
               a.steptl, a.sx, a.ipr, a.xx, a.yy, &inner);
      break;
    case nested::dogdrv:
      DOGDRV_R(a.nr, a.n, a.x, &st.f, a.g, a.a, a.p, a.xpls, a.fpls, a.sx, a.stepmx, a.steptl,
               a.dlt, &st.iretcd, &st.mxtake, a.wrk0, a.wrk1, a.wrk2, a.wrk3, a.ipr, a.xx, a.yy,
               &inner);
      break;
    case nested::hookdr:
      HOOKDR_R(a.nr, a.n, a.x, &st.f, a.g, a.a, a.udiag, a.p, a.xpls, a.fpls, a.sx, a.stepmx,
               a.steptl, a.dlt, &st.iretcd, &st.mxtake, &st.amu, &st.dltp, &st.phi, &st.phip0,
               a.wrk0, a.wrk1, a.wrk2, &st.epsm, a.itncnt, a.ipr, a.xx, a.yy, &inner);
      break;
    case nested::fstofd_h_x:
      FSTOFD_R(a.nr, a.n, a.n, a.x, a.g, a.a, a.sx, &st.rnf, a.wrk1, &three, a.xx, a.gg, &inner);
      break;
    case nested::fstofd_h_xpls:
      FSTOFD_R(a.nr, a.n, a.n, a.xpls, a.gpls, a.a, a.sx, &st.rnf, a.wrk1, &three, a.xx, a.gg,
               &inner);
      break;
    case nested::report_start: {
      const int flag = 1;  // the starting point, after the initial Hessian
      RESULT_R(a.nr, a.n, a.x, &st.f, a.g, a.a, a.p, a.itncnt, &flag, a.ipr, a.xx, a.yy, a.gg,
               &inner);
      break;
    }
    case nested::report_iteration:
    case nested::report_result: {
      const int flag = routine == nested::report_iteration ? 2 : 3;
      RESULT_R(a.nr, a.n, a.xpls, a.fpls, a.gpls, a.a, a.p, a.itncnt, &flag, a.ipr, a.xx, a.yy,
               a.gg, &inner);
      break;
    }
  }
  return inner;
}

// A request the routine has left in `inner` goes out as the row of that routine places it; false
// when the routine has finished (inner 0).
bool pass_on(nested routine, int inner, const args &a) {
  if (inner == 0) return false;
  for (const resume_row &row : resume_table)
    if (row.routine == routine && inner + row.offset >= row.first &&
        inner + row.offset <= row.last) {
      *a.irev = hand_out(st.progress, inner + row.offset);
      return true;
    }
  // A request no row places: never made, since every routine's requests have their row; the
  // problem ends rather than go on as if the routine had finished.
  finish_problem(st.progress);
  *a.irev = 0;
  return true;
}

// The routine called with its inner state word; true when a request has gone out.
bool run(nested routine, const args &a, int inner = 0) {
  return pass_on(routine, call_nested(routine, a, inner), a);
}

// The driver's own request for a value at `point` (or at the point XX already holds).
void ask(const args &a, int request, const double *point) {
  if (point != nullptr)
    for (int i = 0; i < *a.n; ++i) a.xx[i] = point[i];
  *a.irev = hand_out(st.progress, request);
}

// The global step of METHOD: line search, double dogleg or hook step. METHOD is fixed for a
// problem, so that the routine that handed out request 18, 19 or 20 is the one resumed.
nested global_step(const args &a) {
  return *a.method == 1 ? nested::lnsrch : *a.method == 2 ? nested::dogdrv : nested::hookdr;
}

}  // namespace

rc_progress &optdrv_progress() { return st.progress; }

void OPTDRV_R(const int *nr, const int *n, double *x, double *typsiz, double *fscale, int *method,
              int *iexp, int *msg, int *ndigit, const int *itnlim, int *iagflg, int *iahflg,
              const int *ipr, double *dlt, const double *gradtl, double *stepmx,
              const double *steptl, double *xpls, double *fpls, double *gpls, int *itncnt,
              int *itrmcd, double *a, double *udiag, double *g, double *p, double *sx,
              double *wrk0, double *wrk1, double *wrk2, double *wrk3, const int *rptflg,
              double *xx, double *yy, double *gg, int *irev) {
  const int nn = *n;
  const args w{nr, n, x, typsiz, fscale, method, iexp, msg, ndigit, itnlim, iagflg, iahflg, ipr,
               dlt, gradtl, stepmx, steptl, xpls, fpls, gpls, itncnt, itrmcd, a, udiag, g, p, sx,
               wrk0, wrk1, wrk2, wrk3, rptflg, xx, yy, gg, irev};

  const resume_row *row =
      continues(st.progress, *irev, optdrv_last_request) ? row_of_request(*irev) : nullptr;
  if (row == nullptr) {
    start_afresh(st);
    *irev = 0;
    *itrmcd = 0;
    for (int i = 0; i < nn; ++i) p[i] = 0;
    st.iretcd = -1;
    *itncnt = 0;
    st.icscmx = 0;
    const int four = 4;
    st.epsm = d1mach(&four);
    OPTCHK(n, x, typsiz, sx, fscale, gradtl, itnlim, ndigit, &st.epsm, dlt, method, iexp, iagflg,
           iahflg, stepmx, msg, ipr);
    if (*msg < 0) {
      finish_problem(st.progress);
      return;
    }
    const double noise = std::pow(10.0, static_cast<double>(-*ndigit));
    st.rnf = noise > st.epsm ? noise : st.epsm;
    st.analtl = std::sqrt(st.rnf) > 0.01 ? std::sqrt(st.rnf) : 0.01;
    for (int i = 0; i < nn; ++i) xx[i] = x[i];
    *irev = hand_out(st.progress, at_start);
    return;
  }

  // Resume where the request was issued: the routine that asked goes on with its own request
  // number, and when it has finished, the driver goes on where the row says.
  const int answered = *irev;
  *irev = 0;
  if (run(row->routine, w, answered - row->offset)) return;
  step next = *msg < 0 ? row->if_failed : row->next;
  switch (row->routine) {
    case nested::none:
      if (answered == at_start) st.f = *yy;
      if (answered == gradient_at_xpls)
        for (int i = 0; i < nn; ++i) gpls[i] = gg[i];
      break;
    case nested::fstocd_x:
      if (*method == 2) *dlt = st.dltsav;
      if (*method == 3) {
        *dlt = st.dltsav;
        st.amu = st.amusav;
        st.dltp = st.dlpsav;
        st.phi = st.phisav;
        st.phip0 = st.phpsav;
        next = step::factor;
      }
      break;
    default:
      break;
  }

  for (;;) {
    switch (next) {
      case step::gradient_at_x:
        if (*iagflg == 1) return ask(w, gradient_at_x, x);
        if (run(nested::fstofd_g_x, w)) return;
        next = step::first_stop_test;
        break;

      case step::check_gradient:
        for (int i = 0; i < nn; ++i) g[i] = gg[i];
        if (msg_bit(*msg, 1) == 1) {
          next = step::first_stop_test;
          break;
        }
        if (run(nested::grdchk, w)) return;
        next = *msg < 0 ? step::checks_failed : step::first_stop_test;
        break;

      case step::first_stop_test: {
        const int zero = 0;
        OPTSTP(n, x, &st.f, g, wrk1, &zero, &st.icscmx, itrmcd, gradtl, steptl, sx, fscale,
               itnlim, &st.iretcd, &st.mxtake, ipr, msg);
        if (*itrmcd != 0) {
          // The starting point already satisfies the stopping test: it is the result.
          *fpls = st.f;
          for (int i = 0; i < nn; ++i) {
            xpls[i] = x[i];
            gpls[i] = g[i];
          }
          next = step::final_report;
        } else {
          next = step::initial_hessian;
        }
        break;
      }

      case step::initial_hessian:
        if (*iexp == 1) {
          HSNINT(nr, n, a, sx, method);
        } else if (*iahflg == 1) {
          if (msg_bit(*msg, 2) == 0) {
            if (run(nested::heschk, w)) return;
            if (*msg < 0) {
              next = step::checks_failed;
              break;
            }
          } else {
            return ask(w, hessian_at_x, x);
          }
        } else if (*iagflg == 1) {
          if (run(nested::fstofd_h_x, w)) return;
        } else {
          if (run(nested::sndofd_x, w)) return;
        }
        next = step::first_report;
        break;

      case step::first_report:
        if (*rptflg == 1 && run(nested::report_start, w)) return;
        next = step::iterate;
        break;

      case step::iterate:
        *itncnt = *itncnt + 1;
        next = step::factor;
        break;

      case step::factor:
        if (!(*iexp == 1 && *method != 3)) CHLHSN(nr, n, a, &st.epsm, sx, udiag);
        next = step::newton_step;
        break;

      case step::newton_step:
        for (int i = 0; i < nn; ++i) wrk1[i] = -g[i];
        LLTSLV(nr, n, a, p, wrk1);
        if (*iagflg == 0 && *method != 1) {
          st.dltsav = *dlt;
          if (*method != 2) {
            st.amusav = st.amu;
            st.dlpsav = st.dltp;
            st.phisav = st.phi;
            st.phpsav = st.phip0;
          }
        }
        if (run(global_step(w), w)) return;
        next = step::after_global_step;
        break;

      case step::after_global_step:
        if (st.iretcd == 1 && *iagflg == 0) {
          // No acceptable point with a forward-difference gradient: central differences from now on.
          *iagflg = -1;
          if (run(nested::fstocd_x, w)) return;
          // (FSTOCD_R always asks for values, so this is not reached with N >= 1.)
          next = *method == 3 ? step::factor : step::newton_step;
          break;
        }
        for (int i = 0; i < nn; ++i) p[i] = xpls[i] - x[i];
        next = step::gradient_at_xpls;
        break;

      case step::gradient_at_xpls:
        if (*iagflg == -1) {
          if (run(nested::fstocd_xpls, w)) return;
        } else if (*iagflg == 1) {
          return ask(w, gradient_at_xpls, xpls);
        } else {
          if (run(nested::fstofd_g_xpls, w)) return;
        }
        next = step::stop_test;
        break;

      case step::stop_test:
        OPTSTP(n, xpls, fpls, gpls, x, itncnt, &st.icscmx, itrmcd, gradtl, steptl, sx, fscale,
               itnlim, &st.iretcd, &st.mxtake, ipr, msg);
        next = *itrmcd != 0 ? step::result : step::hessian_at_xpls;
        break;

      case step::hessian_at_xpls:
        if (*iexp == 1) {
          if (*method == 3)
            SECUNF(nr, n, x, g, a, udiag, xpls, gpls, &st.epsm, itncnt, &st.rnf, iagflg,
                   &st.noupdt, wrk1, wrk2, wrk3);
          else
            SECFAC(nr, n, x, g, a, xpls, gpls, &st.epsm, itncnt, &st.rnf, iagflg, &st.noupdt, wrk0,
                   wrk1, wrk2, wrk3);
        } else if (*iahflg == 1) {
          return ask(w, hessian_at_xpls, xpls);
        } else if (*iagflg == 1) {
          if (run(nested::fstofd_h_xpls, w)) return;
        } else {
          if (run(nested::sndofd_xpls, w)) return;
        }
        next = step::iteration_report;
        break;

      case step::iteration_report:
        if (*rptflg == 1 && run(nested::report_iteration, w)) return;
        next = step::accept;
        break;

      case step::accept:
        st.f = *fpls;
        for (int i = 0; i < nn; ++i) {
          x[i] = xpls[i];
          g[i] = gpls[i];
        }
        next = step::iterate;
        break;

      case step::result:
        if (*itrmcd == itrmcd_no_lower_point) {
          // The last global step found no lower point: the result is the last accepted iterate.
          *fpls = st.f;
          for (int i = 0; i < nn; ++i) {
            xpls[i] = x[i];
            gpls[i] = g[i];
          }
        }
        next = step::final_report;
        break;

      case step::final_report:
        if (*rptflg == 1 && run(nested::report_result, w)) return;
        next = step::finished;
        break;

      case step::finished:
        *msg = 0;
        *irev = 0;
        finish_problem(st.progress);
        return;

      case step::checks_failed:
        *irev = 0;
        finish_problem(st.progress);
        return;
    }
  }
}

}  // namespace tv
