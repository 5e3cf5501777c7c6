// OPTDRV_R: UNCMIN's driver OPTDRV in reverse communication. Each iteration factors the model
// Hessian, solves for the Newton step, takes a global step (line search, double dogleg or hook
// step), computes the gradient at the new point, applies the stopping test and updates the
// Hessian. Where the published driver calls the user's routines it returns a request instead; a
// nested routine's request is passed on with the offset of its call site, and the request number
// alone tells on the next call where to resume.
#include <cmath>

#include "machine_constants.h"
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

// Request numbers: the first of each nested routine's block is its offset plus 1.
constexpr int at_start = 1;
constexpr int fstofd_at_x = 1;       // 2
constexpr int sndofd_at_x = 2;       // 3..5
constexpr int fstocd_at_x = 5;       // 6, 7
constexpr int grdchk = 7;            // 8
constexpr int heschk = 8;            // 9..11, and 32, 36
constexpr int fstocd_at_xpls = 11;   // 12, 13
constexpr int fstofd_at_xpls = 13;   // 14
constexpr int sndofd_at_xpls = 14;   // 15..17
constexpr int lnsrch = 17;           // 18
constexpr int dogdrv = 18;           // 19
constexpr int hookdr = 19;           // 20
constexpr int gradient_at_x = 30;
constexpr int hessian_by_gradients_at_x = 30;     // 31
constexpr int heschk_gradient = 32;               // HESCHK_R's 4
constexpr int gradient_at_xpls = 33;
constexpr int hessian_by_gradients_at_xpls = 33;  // 34
constexpr int hessian_at_x = 35;
constexpr int heschk_hessian = 36;                // HESCHK_R's 5
constexpr int hessian_at_xpls = 37;
constexpr int report_first = 50;
constexpr int report_last = optdrv_last_request;

// Where the driver goes on after a request has been answered or a nested routine has finished.
enum class step {
  gradient_at_x,     // prologue step 2
  check_gradient,    // the caller's gradient at X has arrived
  first_stop_test,   // prologue step 3
  initial_hessian,   // prologue step 4
  first_report,      // prologue step 5
  iterate,           // iteration step 1
  factor,            // iteration step 2
  newton_step,       // iteration step 3
  after_global_step, // iteration step 6
  gradient_at_xpls,  // iteration step 8
  stop_test,         // iteration step 9
  hessian_at_xpls,   // iteration step 10
  iteration_report,  // iteration step 11
  accept,            // iteration step 12
  result,            // termination step 1
  final_report,      // termination step 3
  finished,          // termination step 4
  checks_failed,     // a derivative check set MSG < 0
};

}  // namespace

rc_progress &optdrv_progress() { return st.progress; }

void RESULT_R(const int *, const int *n, const double *x, const double *f, const double *g,
              const double *, const double *, const int *, const int *iflg, const int *,
              double *xx, double *yy, double *gg, int *irev) {
  if (*irev != 0) {
    *irev = 0;
    return;
  }
  if (*iflg < 1 || *iflg > 3) return;
  for (int i = 0; i < *n; ++i) {
    xx[i] = x[i];
    gg[i] = g[i];
  }
  *yy = *f;
  *irev = 49 + *iflg;
}

void OPTDRV_R(const int *nr, const int *n, double *x, double *typsiz, double *fscale, int *method,
              int *iexp, int *msg, int *ndigit, const int *itnlim, int *iagflg, int *iahflg,
              const int *ipr, double *dlt, const double *gradtl, double *stepmx,
              const double *steptl, double *xpls, double *fpls, double *gpls, int *itncnt,
              int *itrmcd, double *a, double *udiag, double *g, double *p, double *sx,
              double *wrk0, double *wrk1, double *wrk2, double *wrk3, const int *rptflg,
              double *xx, double *yy, double *gg, int *irev) {
  const int nn = *n;
  const int one = 1, three = 3;

  if (!continues(st.progress, *irev, report_last)) {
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

  // Each nested routine is called with its inner state; a request it returns goes out with the
  // offset of its call site, and `pending` tells the caller of the lambda to return.
  int inner = 0;
  double fhat = 0;  // the work value of a forward-difference gradient, needed within one call
  auto pass_on = [&](int offset) {
    if (inner == 0) return false;
    *irev = hand_out(st.progress, inner + offset);
    return true;
  };
  auto request = [&](int r, const double *point) {
    if (point != nullptr)
      for (int i = 0; i < nn; ++i) xx[i] = point[i];
    *irev = hand_out(st.progress, r);
  };
  auto fd_gradient_at_x = [&] {
    FSTOFD_R(&one, &one, n, x, &st.f, g, sx, &st.rnf, &fhat, &one, xx, yy, &inner);
    return pass_on(fstofd_at_x);
  };
  auto check_gradient = [&] {
    GRDCHK_R(n, x, &st.f, g, typsiz, sx, fscale, &st.rnf, &st.analtl, wrk1, msg, ipr, xx, yy,
             &inner);
    return pass_on(grdchk);
  };
  auto check_hessian = [&] {
    HESCHK_R(nr, n, x, &st.f, g, a, typsiz, sx, &st.rnf, &st.analtl, iagflg, udiag, wrk1, wrk2,
             msg, ipr, xx, yy, gg, &inner);
    if (inner == 0) return false;
    const int outer = inner == 4 ? heschk_gradient : inner == 5 ? heschk_hessian : inner + heschk;
    *irev = hand_out(st.progress, outer);
    return true;
  };
  auto hessian_by_gradients_x = [&] {
    FSTOFD_R(nr, n, n, x, g, a, sx, &st.rnf, wrk1, &three, xx, gg, &inner);
    return pass_on(hessian_by_gradients_at_x);
  };
  auto hessian_by_values_x = [&] {
    SNDOFD_R(nr, n, x, &st.f, a, sx, &st.rnf, wrk1, wrk2, xx, yy, &inner);
    return pass_on(sndofd_at_x);
  };
  auto central_gradient_x = [&] {
    FSTOCD_R(n, x, sx, &st.rnf, g, xx, yy, &inner);
    return pass_on(fstocd_at_x);
  };
  auto global_step = [&] {
    if (*method == 1) {
      LNSRCH_R(n, x, &st.f, g, p, xpls, fpls, &st.mxtake, &st.iretcd, stepmx, steptl, sx, ipr, xx,
               yy, &inner);
      return pass_on(lnsrch);
    }
    if (*method == 2) {
      DOGDRV_R(nr, n, x, &st.f, g, a, p, xpls, fpls, sx, stepmx, steptl, dlt, &st.iretcd,
               &st.mxtake, wrk0, wrk1, wrk2, wrk3, ipr, xx, yy, &inner);
      return pass_on(dogdrv);
    }
    HOOKDR_R(nr, n, x, &st.f, g, a, udiag, p, xpls, fpls, sx, stepmx, steptl, dlt, &st.iretcd,
             &st.mxtake, &st.amu, &st.dltp, &st.phi, &st.phip0, wrk0, wrk1, wrk2, &st.epsm, itncnt,
             ipr, xx, yy, &inner);
    return pass_on(hookdr);
  };
  auto central_gradient_xpls = [&] {
    FSTOCD_R(n, xpls, sx, &st.rnf, gpls, xx, yy, &inner);
    return pass_on(fstocd_at_xpls);
  };
  auto fd_gradient_xpls = [&] {
    FSTOFD_R(&one, &one, n, xpls, fpls, gpls, sx, &st.rnf, &fhat, &one, xx, yy, &inner);
    return pass_on(fstofd_at_xpls);
  };
  auto hessian_by_gradients_xpls = [&] {
    FSTOFD_R(nr, n, n, xpls, gpls, a, sx, &st.rnf, wrk1, &three, xx, gg, &inner);
    return pass_on(hessian_by_gradients_at_xpls);
  };
  auto hessian_by_values_xpls = [&] {
    SNDOFD_R(nr, n, xpls, fpls, a, sx, &st.rnf, wrk1, wrk2, xx, yy, &inner);
    return pass_on(sndofd_at_xpls);
  };
  auto report = [&](const double *px, const double *pf, const double *pg, int flag) {
    RESULT_R(nr, n, px, pf, pg, a, p, itncnt, &flag, ipr, xx, yy, gg, &inner);
    if (inner == 0) return false;
    *irev = hand_out(st.progress, inner);
    return true;
  };

  // Resume where the request was issued.
  const int answered = *irev;
  *irev = 0;
  step next;
  if (answered == at_start) {
    st.f = *yy;
    next = step::gradient_at_x;
  } else if (answered == fstofd_at_x + 1) {
    inner = 1;
    if (fd_gradient_at_x()) return;
    next = step::first_stop_test;
  } else if (answered == gradient_at_x) {
    next = step::check_gradient;
  } else if (answered == grdchk + 1) {
    inner = 1;
    if (check_gradient()) return;
    next = *msg < 0 ? step::checks_failed : step::first_stop_test;
  } else if ((answered >= heschk + 1 && answered <= heschk + 3) || answered == heschk_gradient ||
             answered == heschk_hessian) {
    inner = answered == heschk_gradient ? 4 : answered == heschk_hessian ? 5 : answered - heschk;
    if (check_hessian()) return;
    next = *msg < 0 ? step::checks_failed : step::first_report;
  } else if (answered == hessian_at_x) {
    next = step::first_report;
  } else if (answered == hessian_by_gradients_at_x + 1) {
    inner = 1;
    if (hessian_by_gradients_x()) return;
    next = step::first_report;
  } else if (answered >= sndofd_at_x + 1 && answered <= sndofd_at_x + 3) {
    inner = answered - sndofd_at_x;
    if (hessian_by_values_x()) return;
    next = step::first_report;
  } else if (answered >= lnsrch + 1 && answered <= hookdr + 1) {
    inner = 1;
    if (global_step()) return;
    next = step::after_global_step;
  } else if (answered == fstocd_at_x + 1 || answered == fstocd_at_x + 2) {
    inner = answered - fstocd_at_x;
    if (central_gradient_x()) return;
    if (*method == 2) *dlt = st.dltsav;
    if (*method == 3) {
      *dlt = st.dltsav;
      st.amu = st.amusav;
      st.dltp = st.dlpsav;
      st.phi = st.phisav;
      st.phip0 = st.phpsav;
    }
    next = *method == 3 ? step::factor : step::newton_step;
  } else if (answered == fstocd_at_xpls + 1 || answered == fstocd_at_xpls + 2) {
    inner = answered - fstocd_at_xpls;
    if (central_gradient_xpls()) return;
    next = step::stop_test;
  } else if (answered == gradient_at_xpls) {
    for (int i = 0; i < nn; ++i) gpls[i] = gg[i];
    next = step::stop_test;
  } else if (answered == fstofd_at_xpls + 1) {
    inner = 1;
    if (fd_gradient_xpls()) return;
    next = step::stop_test;
  } else if (answered == hessian_at_xpls) {
    next = step::iteration_report;
  } else if (answered == hessian_by_gradients_at_xpls + 1) {
    inner = 1;
    if (hessian_by_gradients_xpls()) return;
    next = step::iteration_report;
  } else if (answered >= sndofd_at_xpls + 1 && answered <= sndofd_at_xpls + 3) {
    inner = answered - sndofd_at_xpls;
    if (hessian_by_values_xpls()) return;
    next = step::iteration_report;
  } else {
    // A report has been taken: RESULT_R clears it.
    inner = answered;
    const int flag = answered - 49;
    RESULT_R(nr, n, x, fpls, g, a, p, itncnt, &flag, ipr, xx, yy, gg, &inner);
    next = answered == report_first ? step::iterate
           : answered == report_first + 1 ? step::accept
                                          : step::finished;
  }

  for (;;) {
    inner = 0;
    switch (next) {
      case step::gradient_at_x:
        if (*iagflg == 1) return request(gradient_at_x, x);
        if (fd_gradient_at_x()) return;
        next = step::first_stop_test;
        break;

      case step::check_gradient:
        for (int i = 0; i < nn; ++i) g[i] = gg[i];
        if (msg_bit(*msg, 1) == 1) {
          next = step::first_stop_test;
          break;
        }
        if (check_gradient()) return;
        next = *msg < 0 ? step::checks_failed : step::first_stop_test;
        break;

      case step::first_stop_test: {
        const int zero = 0;
        OPTSTP(n, x, &st.f, g, wrk1, &zero, &st.icscmx, itrmcd, gradtl, steptl, sx, fscale,
               itnlim, &st.iretcd, &st.mxtake, ipr, msg);
        if (*itrmcd != 0) {
          // Termination step 2: the starting point is the result.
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
            if (check_hessian()) return;
            if (*msg < 0) {
              next = step::checks_failed;
              break;
            }
          } else {
            return request(hessian_at_x, x);
          }
        } else if (*iagflg == 1) {
          if (hessian_by_gradients_x()) return;
        } else {
          if (hessian_by_values_x()) return;
        }
        next = step::first_report;
        break;

      case step::first_report:
        if (*rptflg == 1 && report(x, &st.f, g, 1)) return;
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
        if (global_step()) return;
        next = step::after_global_step;
        break;

      case step::after_global_step:
        if (st.iretcd == 1 && *iagflg == 0) {
          // No acceptable point with a forward-difference gradient: central differences from now on.
          *iagflg = -1;
          if (central_gradient_x()) return;
          // (FSTOCD_R always asks for values, so this is not reached with N >= 1.)
          next = *method == 3 ? step::factor : step::newton_step;
          break;
        }
        for (int i = 0; i < nn; ++i) p[i] = xpls[i] - x[i];
        next = step::gradient_at_xpls;
        break;

      case step::gradient_at_xpls:
        if (*iagflg == -1) {
          if (central_gradient_xpls()) return;
        } else if (*iagflg == 1) {
          return request(gradient_at_xpls, xpls);
        } else {
          if (fd_gradient_xpls()) return;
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
          return request(hessian_at_xpls, xpls);
        } else if (*iagflg == 1) {
          if (hessian_by_gradients_xpls()) return;
        } else {
          if (hessian_by_values_xpls()) return;
        }
        next = step::iteration_report;
        break;

      case step::iteration_report:
        if (*rptflg == 1 && report(xpls, fpls, gpls, 2)) return;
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
        if (*rptflg == 1 && report(xpls, fpls, gpls, 3)) return;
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
