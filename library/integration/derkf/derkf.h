// The initial value problem solver (SLATEC's DDERKF, Runge-Kutta-Fehlberg 4(5)) in reverse
// communication: internal to the library; the entry points _derkf, _derkf_r, _derkf_int and their
// VBA forms call it.
//
// Layers: DDERKF_R (driver: argument checks, the split of the work arrays, the repeated-call test,
// the stiffness flags) over DRKFS_R (the integrator), which asks DHSTRT_R for the starting step and
// DDEFEH_R for each Fehlberg step. Every argument is passed by address, arrays 1-based as in the
// published routines (element k of RWORK is rwork[k - 1]).
#ifndef TARVEX_INTEGRATION_DERKF_DERKF_H
#define TARVEX_INTEGRATION_DERKF_DERKF_H

#include <cmath>
#include <cstdint>

#include "solver_frame.h"
#include "tarvex.h"

namespace tv {

// Requests of DRKFS_R and DDERKF_R: the caller stores F(TT, YY) in YP (YPU) and calls again with
// IREV unchanged. 1 initial derivative, 2 after the extrapolation to TOUT, 3 end of an accepted
// step, 4-6 the starting step (DHSTRT_R's 1-3), 7-11 the Fehlberg stages (DDEFEH_R's 1-5).
constexpr int derkf_last_request = 11;

// DDERKF_R's result codes (IDID, the entry points' info); a caller hands them back as the code of
// the next call of the same problem.
namespace derkf_idid {
constexpr int reached_tout = 1;
constexpr int one_step = 2;
constexpr int many_steps = 11;
constexpr int tolerances_raised = 12;
constexpr int pure_relative_impossible = 13;
constexpr int looks_stiff = 14;
constexpr int output_too_dense = 15;
}  // namespace derkf_idid

// Argument positions of the C forms (a refused argument's code is minus its position):
// _derkf (n, f, t, y, tout, rtol, atol, itol, mode, work, lwork, iwork, liwork, info) and
// _derkf_r (n, t, y, tout, rtol, atol, itol, mode, work, lwork, iwork, liwork, info, ...).
namespace derkf_c_position {
constexpr int f = 2, itol = 8, iwork = 12, info = 14;
}
namespace derkf_r_c_position {
constexpr int itol = 7, iwork = 11, info = 13;
}

// Layout of the work arrays (1-based element numbers).
constexpr int derkf_min_iwork = 20;
namespace derkf_iw {
constexpr int init = 11, ksteps = 12, kop = 13, iquit = 14, stiff = 15, nonstiff = 16,
              ntstep = 17, nstifs = 18, repeats = 20;
}
namespace derkf_rw {
constexpr int h = 11, tolfac = 12, tentry = 15, told = 16, dtsign = 17, u26 = 18, rer = 19,
              tstart = 20, blocks = 21;
}
// RWORK elements the driver needs: 7n + 20, or 9n + 20 when the dense-output data are kept.
std::int64_t derkf_rwork_need(std::int64_t n, bool dense);

// One call of the solver (IDID the result code, the entry's info). IREV 1-11 continues the call
// in progress when it is the request handed out last; any other value begins a new call.
void DDERKF_R(const int *n, double *t, double *y, const double *tout, int *info, double *rtol,
              double *atol, double *rwork, const int *lrw, int *iwork, const int *liw, int *idid,
              double *tt, double *yy, double *yp, int *irev);

// DDERKF_R's call with every request answered in place by f(N, TT, YY, YP) (DRKFS): the same
// checks, points, order and results. f may leave by longjmp; the next call starts afresh.
void DDERKF(const int *n, double *t, double *y, const double *tout, int *info, double *rtol,
            double *atol, double *rwork, const int *lrw, int *iwork, const int *liw, int *idid,
            double *tt, double *yy, double *yp, derkf_callback f);

// The solution at T from the data of the last step taken with INFO(3) = 2.
void DDERKF_INT(const int *n, const double *t, double *y, const double *rwork);

// The progress record of DDERKF_R's calls, for the VBA reverse-communication form.
rc_progress &derkf_progress();

// Whether IREV continues DDERKF_R's call in progress, with the layout that call began with: N, LRW,
// LIW, INFO(2) (vector tolerances) and INFO(3) (mode).
bool derkf_continues(int n, int lrw, const int *info, int liw, int irev);

// The integrator (SLATEC's DRKFS recast); see dderkf_r.cpp for how the driver maps its arguments
// onto the work arrays.
void DRKFS_R(const int *neq, double *t, double *y, const double *tout, int *info, double *rtol,
             double *atol, int *idid, double *h, double *tolfac, double *yp, double *f1,
             double *f2, double *f3, double *f4, double *f5, double *ys, double *told,
             double *dtsign, double *u26, double *rer, int *init, int *ksteps, int *kop,
             int *iquit, bool *stiff, bool *nonstf, int *ntstep, int *nstifs, double *tstart,
             double *ypstart, double *ystart, double *y06, double *tt, double *yy,
             const double *ypu, int *irev);

// DRKFS_R's call served in place, for the callback forms: every request that DRKFS_R would hand
// out is answered at once with f(n, TT, YY, YPU), and each Fehlberg step calls f for its five
// stages itself (fehlberg_step); the same points in the same order, the same results.
void DRKFS(const int *neq, double *t, double *y, const double *tout, int *info, double *rtol,
           double *atol, int *idid, double *h, double *tolfac, double *yp, double *f1, double *f2,
           double *f3, double *f4, double *f5, double *ys, double *told, double *dtsign,
           double *u26, double *rer, int *init, int *ksteps, int *kop, int *iquit, bool *stiff,
           bool *nonstf, int *ntstep, int *nstifs, double *tstart, double *ypstart,
           double *ystart, double *y06, double *tt, double *yy, double *ypu, derkf_callback f);

// The starting step size (SLATEC's DHSTRT): requests 1 F(A + DA, Y) into SF, 2 F(A, PV) and
// 3 F(A + DA, PV) into YP; the point is put in TT and YY, the value read from YPU.
void DHSTRT_R(const int *neq, const double *a, const double *b, const double *y,
              const double *yprime, const double *etol, const int *morder, const double *small,
              const double *big, double *spy, double *pv, double *yp, double *sf, double *h,
              double *tt, double *yy, const double *ypu, int *irev);

// One Fehlberg step (SLATEC's DFEHL): requests 1-5 for the stages F1-F5 at TT with YY a copy of
// the stage point; at the end YS holds the fifth-order solution at T + H.
void DDEFEH_R(const int *neq, const double *t, const double *y, const double *h,
              const double *yp, double *f1, double *f2, double *f3, double *f4, double *f5,
              double *ys, double *tt, double *yy, const double *ypu, int *irev);

// The arithmetic of DDEFEH_R's step, for its callback form too: the point YS of stage 1-5 from Y,
// YP and the stages before it, returning the stage's t; the fifth-order solution into YS.
double fehlberg_point(int stage, int n, double t, double h, const double *y, const double *yp,
                      const double *f1, const double *f2, const double *f3, const double *f4,
                      double *ys);
void fehlberg_solution(int n, double h, const double *y, const double *yp, const double *f2,
                       const double *f3, const double *f4, const double *f5, double *ys);
// The step of DDEFEH_R with f called in place for each stage, at the same points in the same order
// (the stage point is YS itself; f writes the stage's derivative straight into F1-F5).
void fehlberg_step(int n, double t, const double *y, double h, const double *yp, double *f1,
                   double *f2, double *f3, double *f4, double *f5, double *ys, derkf_callback f);

// max |V(i)|, i = 1 .. NCOMP (0 when NCOMP < 1).
double DHVNRM(const double *v, const int *ncomp);

// Fortran's SIGN(x, s): |x| with the sign of s, a zero s counting as positive.
inline double with_sign(double x, double s) { return s < 0 ? -std::fabs(x) : std::fabs(x); }

}  // namespace tv

#endif
