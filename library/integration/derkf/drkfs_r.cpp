// DRKFS_R: SLATEC's DRKFS, the working routine of DDERKF, recast to return whenever it needs a
// derivative. Fehlberg 4(5) steps with local extrapolation, error-per-unit-step control, a starting
// step from DHSTRT_R, a test for output points so dense that they limit the step, and a stiffness
// test. Besides integrating to TOUT (INFO(3) = 0) and one step per call (1) it has a mode 2: one
// step per call that also keeps the start of the step and the solution at 0.6 of it for DDERKF_INT.
//
// Everything the problem needs between calls lives in the arguments (the driver's work arrays);
// the statics hold only what one call needs across its requests.
#include <cmath>

#include "derkf.h"
#include "machine_constants/machine_constants.h"

namespace tv {

namespace {

struct drkfs_state {
  double u;       // machine epsilon
  double big;     // sqrt of the largest number
  double hmin;    // smallest step allowed at the current T
  double estiff;  // stiffness estimate of the step in hand
  double esttol;  // error estimate of the step in hand, per unit of the tolerance
  double grow;    // the factor of the next step size, once the step in hand is accepted
  bool output;    // the step in hand ends at TOUT
  bool hfaild;    // a step has been rejected since the last accepted one
};

drkfs_state st;

// Requests (the caller's IREV): 1-3 our own, 4-6 DHSTRT_R's, 7-11 DDEFEH_R's.
constexpr int initial_derivative = 1;
constexpr int after_extrapolation = 2;
constexpr int after_accepted_step = 3;
constexpr int iwork_refused = -10;  // IWORK's position in DDERKF_R's list
constexpr int hstrt_offset = 3;
constexpr int defeh_offset = 6;
const int hstrt_order = 4;  // DHSTRT's MORDER for a fourth-order method

constexpr int max_steps = 10000;  // attempted steps per call
constexpr int max_kop = 100;      // calls whose output point cut the step
constexpr int stiffness_window = 50;  // steps over which the stiffness test counts
constexpr int stiff_count = 25;       // steps of the window that find the problem stiff

using namespace derkf_idid;

struct args {
  int neq;
  double *t, *y;
  const double *tout;
  int *info;
  double *rtol, *atol;
  int *idid;
  double *h, *tolfac, *yp, *f1, *f2, *f3, *f4, *f5, *ys, *told, *dtsign, *u26, *rer;
  int *init, *ksteps, *kop, *iquit;
  bool *stiff, *nonstf;
  int *ntstep, *nstifs;
  double *tstart, *ypstart, *ystart, *y06, *tt, *yy;
  const double *ypu;
  bool in_place = false;  // DRKFS: the caller makes each Fehlberg step itself (fehlberg_step)

  bool vector_tolerances() const { return info[1] == 1; }
  // Tolerances of component k (0-based): its own, or the first when they are scalars.
  double rtol_of(int k) const { return vector_tolerances() ? rtol[k] : rtol[0]; }
  double atol_of(int k) const { return vector_tolerances() ? atol[k] : atol[0]; }
  int tolerance_count() const { return vector_tolerances() ? neq : 1; }
};

// The call ends here with IDID as set: INFO(1) := -1, the tolerances scaled by TOLFAC for code 12.
int interrupt(const args &c, bool scale) {
  c.info[0] = -1;
  if (scale) {
    for (int k = 0; k < c.tolerance_count(); ++k) {
      c.rtol[k] = *c.tolfac * c.rtol[k];
      c.atol[k] = *c.tolfac * c.atol[k];
    }
  }
  *c.told = *c.t;
  return 0;
}

int finish(const args &c, int code) {
  *c.idid = code;
  *c.told = *c.t;
  return 0;
}

int request(const args &c, double at, int what) {
  *c.tt = at;
  for (int k = 0; k < c.neq; ++k) c.yy[k] = c.y[k];
  return what;
}

int pass_on(int inner, int offset) { return inner == 0 ? 0 : inner + offset; }

// Whether the counters kept in IWORK hold what a sound run leaves there. They lie in the caller's
// array, which may have been written between two requests of a call or between two calls; a
// counter beyond its range would overflow as it is counted, or lift the limit it counts towards.
bool counters_intact(const args &c) {
  return *c.init >= 0 && *c.init <= 2 && *c.ksteps >= 0 && *c.ksteps <= max_steps + 1 &&
         *c.kop >= 0 && *c.kop <= max_kop && (*c.iquit == 0 || *c.iquit == 1) &&
         *c.ntstep >= 0 && *c.ntstep < stiffness_window && *c.nstifs >= 0 &&
         *c.nstifs <= stiff_count;
}

// std::fmax without a call into the math library for every component of the step's loops, with
// its value bit for bit: the larger; the other when one is NaN; the second when they compare equal
// (+0 and -0), as x86-64's fmax gives it. Only a signaling NaN would fare otherwise (fmax quiets
// it), and every operand here is the result of arithmetic, which never makes one.
inline double larger(double a, double b) { return a > b || std::isnan(b) ? a : b; }

int attempt_step(const args &c);
int begin_step(const args &c);

// The Fehlberg step of attempt_step is done: estimate its error, then accept or reject it.
int judge_step(const args &c) {
  *c.ksteps += 1;
  st.estiff = 0;
  double eeoet = 0;
  const bool test_stiffness = !*c.stiff && !*c.nonstf;
  for (int k = 0; k < c.neq; ++k) {
    const double et =
        c.rtol_of(k) * (std::fabs(c.y[k]) + std::fabs(c.ys[k])) / 2 + c.atol_of(k);
    if (et <= 0) {
      *c.idid = pure_relative_impossible;
      return interrupt(c, false);
    }
    const double ee = std::fabs(-2090 * c.yp[k] + 22528 * c.f2[k] + 21970 * c.f3[k] -
                                15048 * c.f4[k] - 27360 * c.f5[k]);
    if (test_stiffness) {
      const double s = std::fabs(*c.h * (0.055455 * c.yp[k] - 0.035493 * c.f1[k] -
                                         0.036571 * c.f2[k] + 0.023107 * c.f3[k] -
                                         0.009515 * c.f4[k] + 0.003017 * c.f5[k]));
      st.estiff = larger(st.estiff, s / et);
    }
    eeoet = larger(eeoet, ee / et);
  }
  st.esttol = std::fabs(*c.h) * eeoet / 752400;

  if (st.esttol > 1) {
    if (std::fabs(*c.h) <= st.hmin) {
      // Even the smallest step fails: the tolerances cannot be met here.
      *c.tolfac = 1.69 * st.esttol;
      *c.idid = tolerances_raised;
      return interrupt(c, true);
    }
    st.hfaild = true;
    st.output = false;
    const double s = st.esttol < 59049 ? 0.9 / std::pow(st.esttol, 0.2) : 0.1;
    *c.h = with_sign(larger(s * std::fabs(*c.h), st.hmin), *c.h);
    return attempt_step(c);
  }

  // The next step's factor, needed only once the derivative at the new point is in; computed
  // here, before that evaluation is asked for, so that the pow runs while it is made.
  st.grow = st.esttol <= 1.889568e-4 ? 5 : 0.9 / std::pow(st.esttol, 0.2);
  if (st.hfaild) st.grow = std::fmin(st.grow, 1.0);

  if (c.info[2] == 2) {
    *c.tstart = *c.t;
    for (int k = 0; k < c.neq; ++k) {
      c.ystart[k] = c.y[k];
      c.ypstart[k] = c.yp[k];
    }
  }
  *c.t = *c.t + *c.h;
  for (int k = 0; k < c.neq; ++k) c.y[k] = c.ys[k];
  return request(c, *c.t, after_accepted_step);
}

// The derivative at the end of the accepted step is in YPU.
int step_accepted(const args &c) {
  for (int k = 0; k < c.neq; ++k) c.yp[k] = c.ypu[k];

  *c.h = with_sign(larger(st.grow * std::fabs(*c.h), st.hmin), *c.h);

  // Stiffness: 25 steps out of a window of 50 whose size the stability bound set.
  if (!*c.stiff) {
    *c.ntstep = (*c.ntstep + 1) % stiffness_window;
    if (*c.ntstep == 1) *c.nonstf = false;
    if (!*c.nonstf) {
      if (st.estiff <= 1) {
        *c.nstifs += 1;
        if (*c.nstifs == stiff_count) *c.stiff = true;
      } else if (*c.ntstep - *c.nstifs > stiffness_window - stiff_count) {
        *c.nonstf = true;
        *c.nstifs = 0;
      }
    }
  }

  if (c.info[2] == 2) {
    // The Fehlberg stages combined to the solution at 0.6 of the step (the weights sum to 0.6).
    const double dt = *c.t - *c.tstart;
    for (int k = 0; k < c.neq; ++k)
      c.y06[k] = c.ystart[k] + dt * (0.12472 * c.ypstart[k] + 0.5182517894736842 * c.f2[k] +
                                     0.026069665071770335 * c.f3[k] - 0.007776 * c.f4[k] -
                                     0.06126545454545455 * c.f5[k]);
    return finish(c, st.output ? reached_tout : one_step);
  }
  if (st.output) return finish(c, reached_tout);
  if (c.info[2] == 1) return finish(c, one_step);
  return begin_step(c);
}

// The limit on steps per call, then one Fehlberg step.
int attempt_step(const args &c) {
  if (*c.ksteps > max_steps) {
    *c.ksteps = 0;
    if (*c.stiff) {
      *c.idid = looks_stiff;
      *c.stiff = false;
      *c.nonstf = false;
      *c.ntstep = 0;
      *c.nstifs = 0;
    } else {
      *c.idid = many_steps;
    }
    return interrupt(c, false);
  }
  // Stage 1's request; DRKFS computes the step's points itself.
  if (c.in_place) return defeh_offset + 1;
  int inner = 0;
  DDEFEH_R(&c.neq, c.t, c.y, c.h, c.yp, c.f1, c.f2, c.f3, c.f4, c.f5, c.ys, c.tt, c.yy, c.ypu,
           &inner);
  return pass_on(inner, defeh_offset);
}

// A new step from the current T: the tolerance test, then the step size towards TOUT.
int begin_step(const args &c) {
  st.hfaild = false;
  *c.tolfac = 0;
  for (int k = 0; k < c.neq; ++k) {
    const double rtol = c.rtol_of(k);
    const double et = rtol * std::fabs(c.y[k]) + c.atol_of(k);
    const double need = et > 0 ? std::fabs(c.y[k]) * *c.rer / et : *c.rer / rtol;
    *c.tolfac = larger(*c.tolfac, need);
  }
  if (*c.tolfac > 1) {
    *c.tolfac = 2 * *c.tolfac;
    *c.idid = tolerances_raised;
    return interrupt(c, true);
  }

  st.hmin = *c.u26 * std::fabs(*c.t);
  const double dt = *c.tout - *c.t;
  if (std::fabs(dt) < 2 * std::fabs(*c.h)) {
    if (std::fabs(dt) <= std::fabs(*c.h) / 0.9) {
      st.output = true;
      *c.h = dt;
    } else {
      *c.h = dt / 2;
    }
  }
  return attempt_step(c);
}

// Output control, then the extrapolation to a TOUT too close to T for a step, or the steps.
int control_output(const args &c) {
  const double dt = *c.tout - *c.t;
  *c.h = with_sign(*c.h, dt);
  st.output = false;
  if (std::fabs(*c.h) >= 2 * std::fabs(dt)) *c.kop += 1;
  if (*c.kop > max_kop) {
    *c.idid = output_too_dense;
    *c.kop = 0;
    return interrupt(c, false);
  }
  if (std::fabs(dt) <= *c.u26 * std::fabs(*c.t)) {
    // TOUT is too close to T for a step: extrapolate, leaving T as it is.
    for (int k = 0; k < c.neq; ++k) c.y[k] = c.y[k] + dt * c.yp[k];
    return request(c, *c.tout, after_extrapolation);
  }
  return begin_step(c);
}

// The first call of a problem: the direction of integration, the tolerance vector DHSTRT_R uses
// for the starting step size, and its first request.
int start_step_size(const args &c) {
  *c.init = 2;
  *c.dtsign = *c.tout - *c.t < 0 ? -1 : 1;
  const int four = 4, two = 2;
  st.u = d1mach(&four);
  st.big = std::sqrt(d1mach(&two));
  const double ute = std::pow(st.u, 0.375);
  double dy = ute * DHVNRM(c.y, &c.neq);
  if (dy == 0) dy = ute;
  for (int k = 0; k < c.neq; ++k) {
    c.f1[k] = c.rtol_of(k) * std::fabs(c.y[k]) + c.atol_of(k);
    if (c.f1[k] == 0) c.f1[k] = dy * c.rtol_of(k);
  }
  int inner = 0;
  DHSTRT_R(&c.neq, c.t, c.tout, c.y, c.yp, c.f1, &hstrt_order, &st.u, &st.big, c.f2, c.f3, c.f4,
           c.f5, c.h, c.tt, c.yy, c.ypu, &inner);
  return pass_on(inner, hstrt_offset);
}

// The call ends with the invalid-input code in IDID. The first refusal interrupts the problem
// (INFO(1) := -1); one that follows it returns at once, changing nothing.
int refuse(const args &c) {
  if (*c.iquit != 0) return 0;
  *c.iquit = 1;
  c.info[0] = -1;
  *c.told = *c.t;
  return 0;
}

// A request of the call in progress is answered, but the counters the call goes on with were
// written meanwhile: the call ends there, refused as it would have been at its start.
int refuse_upset_counters(const args &c) {
  *c.idid = iwork_refused;
  return refuse(c);
}

// A new call: set up, check the arguments, and go where INIT says.
int new_call(const args &c) {
  st = drkfs_state{};
  if (c.info[0] == 0) {
    *c.idid = 0;
    const int four = 4;
    st.u = d1mach(&four);
    *c.rer = 2 * st.u + 1.0e-12;
    *c.u26 = 26 * st.u;
    *c.iquit = 0;
    *c.kop = 0;
    *c.init = 0;
    *c.ksteps = 0;
    *c.ntstep = 0;
    *c.nstifs = 0;
    *c.stiff = false;
    *c.nonstf = false;
    c.info[0] = 1;
  } else if (c.info[0] == 1) {
    *c.idid = 0;
    // The step limit counts the steps of this call.
    *c.ksteps = 0;
  } else {
    *c.idid = -5;
  }

  // Each failing check overwrites the code of the one before.
  if (c.info[1] != 0 && c.info[1] != 1) *c.idid = -5;
  if (c.info[2] < 0 || c.info[2] > 2) *c.idid = -5;
  if (c.neq < 1) *c.idid = -1;
  for (int k = 0; k < c.tolerance_count(); ++k) {
    if (c.rtol[k] < 0) *c.idid = -6;
    if (c.atol[k] < 0) *c.idid = -7;
  }
  if (*c.init != 0) {
    if (*c.t == *c.tout) *c.idid = -2;
    if (*c.t != *c.told) *c.idid = -2;
    if (*c.init == 2 && *c.dtsign * (*c.tout - *c.t) < 0) *c.idid = -4;
  }
  // Last: a write to the counters shows as IWORK's code, not as what the tests above make of an
  // INIT that was written.
  if (!counters_intact(c)) *c.idid = iwork_refused;
  if (*c.idid < 0) return refuse(c);

  bool raised = false;
  for (int k = 0; k < c.tolerance_count(); ++k) {
    if (c.rtol[k] + c.atol[k] <= 0) {
      c.rtol[k] = *c.rer;
      raised = true;
    }
  }
  if (raised) {
    *c.idid = tolerances_raised;
    *c.tolfac = 1;
    return interrupt(c, true);
  }

  if (*c.init == 0) {
    *c.init = 1;
    return request(c, *c.t, initial_derivative);
  }
  if (*c.init == 1) return start_step_size(c);
  return control_output(c);
}

// What comes of a request of the call in progress, once F(TT, YY) is in YPU: the next request,
// or 0 when the call is over. Any state that is not a request begins a new call.
int resume(const args &c, int state) {
  if (state >= 1 && state <= derkf_last_request && !counters_intact(c))
    return refuse_upset_counters(c);
  switch (state) {
    case initial_derivative:
      for (int k = 0; k < c.neq; ++k) c.yp[k] = c.ypu[k];
      if (*c.t == *c.tout) return finish(c, reached_tout);
      return start_step_size(c);
    case after_extrapolation:
      for (int k = 0; k < c.neq; ++k) c.yp[k] = c.ypu[k];
      *c.ksteps += 1;
      return finish(c, reached_tout);
    case after_accepted_step:
      return step_accepted(c);
    case 4:
    case 5:
    case 6: {
      int inner = state - hstrt_offset;
      DHSTRT_R(&c.neq, c.t, c.tout, c.y, c.yp, c.f1, &hstrt_order, &st.u, &st.big, c.f2, c.f3,
               c.f4, c.f5, c.h, c.tt, c.yy, c.ypu, &inner);
      return inner != 0 ? inner + hstrt_offset : control_output(c);
    }
    case 7:
    case 8:
    case 9:
    case 10:
    case 11: {
      int inner = state - defeh_offset;
      DDEFEH_R(&c.neq, c.t, c.y, c.h, c.yp, c.f1, c.f2, c.f3, c.f4, c.f5, c.ys, c.tt, c.yy,
               c.ypu, &inner);
      return inner != 0 ? inner + defeh_offset : judge_step(c);
    }
    default:
      return new_call(c);
  }
}

}  // namespace

void DRKFS_R(const int *neq, double *t, double *y, const double *tout, int *info, double *rtol,
             double *atol, int *idid, double *h, double *tolfac, double *yp, double *f1,
             double *f2, double *f3, double *f4, double *f5, double *ys, double *told,
             double *dtsign, double *u26, double *rer, int *init, int *ksteps, int *kop,
             int *iquit, bool *stiff, bool *nonstf, int *ntstep, int *nstifs, double *tstart,
             double *ypstart, double *ystart, double *y06, double *tt, double *yy,
             const double *ypu, int *irev) {
  const args c{*neq, t,      y,      tout,   info,    rtol,    atol,   idid,   h,
               tolfac, yp,   f1,     f2,     f3,      f4,      f5,     ys,     told,
               dtsign, u26,  rer,    init,   ksteps,  kop,     iquit,  stiff,  nonstf,
               ntstep, nstifs, tstart, ypstart, ystart, y06,   tt,     yy,     ypu};
  *irev = resume(c, *irev);
}

void DRKFS(const int *neq, double *t, double *y, const double *tout, int *info, double *rtol,
           double *atol, int *idid, double *h, double *tolfac, double *yp, double *f1, double *f2,
           double *f3, double *f4, double *f5, double *ys, double *told, double *dtsign,
           double *u26, double *rer, int *init, int *ksteps, int *kop, int *iquit, bool *stiff,
           bool *nonstf, int *ntstep, int *nstifs, double *tstart, double *ypstart,
           double *ystart, double *y06, double *tt, double *yy, double *ypu, derkf_callback f) {
  const args c{*neq, t,      y,      tout,   info,    rtol,    atol,   idid,   h,
               tolfac, yp,   f1,     f2,     f3,      f4,      f5,     ys,     told,
               dtsign, u26,  rer,    init,   ksteps,  kop,     iquit,  stiff,  nonstf,
               ntstep, nstifs, tstart, ypstart, ystart, y06,   tt,     yy,     ypu,
               true};
  for (int state = resume(c, 0); state != 0;) {
    if (state == defeh_offset + 1) {
      // A Fehlberg step has begun: its five stages at once, then its judgement.
      fehlberg_step(c.neq, *t, y, *h, yp, f1, f2, f3, f4, f5, ys, f);
      // As resume does after a request: f may have written the counters in the caller's IWORK.
      state = counters_intact(c) ? judge_step(c) : refuse_upset_counters(c);
      continue;
    }
    f(c.neq, *tt, yy, ypu);
    state = resume(c, state);
  }
}

}  // namespace tv
