// UNCMIN (Schnabel, Koontz and Weiss, after the algorithms of Dennis and Schnabel): the routines of
// the quasi-Newton minimiser behind OPTIF0, internal to the library.
//
// Every argument is passed by address, as in the published routines. Matrices are column-major with
// leading dimension NR; vectors have N elements. Logical arguments are ints: true is any odd value,
// and the routines store -1 for true and 0 for false. SX holds the reciprocals of the typical sizes
// of the variables; EPSM is the machine epsilon and RNF the relative noise of f.
//
// The routines that need function values (the names ending in _R) are recast in reverse
// communication: they store the point in XX, set IREV to one of their small request states and
// return; the caller answers in YY (f), GG (a gradient) or A (a Hessian) and calls again with IREV
// unchanged. IREV 0 on return means the routine has finished. Their loop state is static, one
// computation of each kind at a time.
#ifndef TARVEX_EQUATIONS_UNCMIN_UNCMIN_H
#define TARVEX_EQUATIONS_UNCMIN_UNCMIN_H

#include <cstddef>

#include "linear_algebra/lapack.h"
#include "published_arrays.h"
#include "solver_frame.h"
#include "tarvex.h"

namespace tv {

// BLAS's ddot and dnrm2 with increment 1.
inline double ddot(int n, const double *x, const double *y) {
  const int one = 1;
  return ddot_(&n, x, &one, y, &one);
}
inline double dnrm2(int n, const double *x) {
  const int one = 1;
  return dnrm2_(&n, x, &one);
}

// Bit k of the option word MSG, tested as MOD(MSG/2^k, 2) with truncating division (1 when set,
// 0 when clear; a negative MSG has bits that are neither).
inline int msg_bit(int msg, int k) { return (msg / (1 << k)) % 2; }

// ---- Model Hessian, secant updates and triangular algebra ----------------------------------------

// L of the perturbed (safely positive definite) model Hessian H + mu I, in the scaled variables, in
// the lower triangle of A; H itself into the strict upper triangle and UDIAG. H comes in the lower
// triangle and diagonal.
void CHLHSN(const int *nr, const int *n, double *a, const double *epsm, const double *sx,
            double *udiag);
// Perturbed Cholesky factorisation in place in the lower triangle; ADDMAX: the most added to a
// diagonal element (0 when nothing was).
void CHOLDC(const int *nr, const int *n, double *a, const double *diagmx, const double *tol,
            double *addmax);
// The initial Hessian of the secant methods: diag(SX^2) itself (METHOD 3) or its Cholesky factor.
void HSNINT(const int *nr, const int *n, double *a, const double *sx, const int *method);
// BFGS update of the Cholesky factor L (METHOD 1 and 2); S, Y, U, W are work vectors.
void SECFAC(const int *nr, const int *n, const double *x, const double *g, double *a,
            const double *xpls, const double *gpls, const double *epsm, const int *itncnt,
            const double *rnf, const int *iagflg, int *noupdt, double *s, double *y, double *u,
            double *w);
// BFGS update of H itself (METHOD 3); S, Y, T are work vectors.
void SECUNF(const int *nr, const int *n, const double *x, const double *g, double *a,
            const double *udiag, const double *xpls, const double *gpls, const double *epsm,
            const int *itncnt, const double *rnf, const int *iagflg, int *noupdt, double *s,
            double *y, double *t);
// L L^T X = B (X may be B).
void LLTSLV(const int *nr, const int *n, const double *a, double *x, const double *b);
// L X = B by forward substitution (X may be B).
void FORSLV(const int *nr, const int *n, const double *a, double *x, const double *b);
// Y = L^T X; Y = L X; Y = A X for the symmetric A held in its lower triangle. Y must not be X.
void MVMLTU(const int *nr, const int *n, const double *a, const double *x, double *y);
void MVMLTL(const int *nr, const int *n, const double *a, const double *x, double *y);
void MVMLTS(const int *nr, const int *n, const double *a, const double *x, double *y);
// Z = S V (Z may be V).
void SCLMUL(const int *n, const double *s, const double *v, double *z);
// R* with Q* R* = R + U V^T, R upper triangular in A, Q* orthogonal (not formed); U is destroyed.
void QRUPDT(const int *nr, const int *n, double *a, double *u, const double *v);
// Rows I and I+1 (counted from 1) of R, columns I..N: swapped; rotated by (A, B)/sqrt(A^2 + B^2).
void QRAUX1(const int *nr, const int *n, double *r, const int *i);
void QRAUX2(const int *nr, const int *n, double *r, const int *i, const double *a, const double *b);

// ---- Parameter check and stopping test -----------------------------------------------------------

// Repairs what can be repaired, fills in the defaults, and stores a negative MSG for what cannot.
void OPTCHK(const int *n, const double *x, double *typsiz, double *sx, double *fscale,
            const double *gradtl, const int *itnlim, int *ndigit, const double *epsm, double *dlt,
            int *method, int *iexp, int *iagflg, int *iahflg, double *stepmx, int *msg,
            const int *ipr);
// The stopping test: ITRMCD 0 (go on) or the termination code 1 to 5; counts ICSCMX.
void OPTSTP(const int *n, const double *xpls, const double *fpls, const double *gpls,
            const double *x, const int *itncnt, int *icscmx, int *itrmcd, const double *gradtl,
            const double *steptl, const double *sx, const double *fscale, const int *itnlim,
            const int *iretcd, const int *mxtake, const int *ipr, const int *msg);
// OPTSTP's termination codes (ITRMCD 0: go on).
constexpr int itrmcd_small_gradient = 1;   // the relative gradient is within GRADTL
constexpr int itrmcd_small_step = 2;       // the relative step is within STEPTL
constexpr int itrmcd_no_lower_point = 3;   // the last global step found no lower point
constexpr int itrmcd_iteration_limit = 4;  // ITNLIM iterations made
constexpr int itrmcd_max_steps = 5;        // five steps of the maximum length in a row

// ---- Finite-difference derivatives and derivative checks -----------------------------------------

// Forward-difference Jacobian of an M-valued function at XPLS into the M x N block of A (ICASE 1:
// the gradient, M = 1; ICASE 3: the Hessian from gradients, made symmetric). Request 1.
void FSTOFD_R(const int *nr, const int *m, const int *n, double *xpls, const double *fpls,
              double *a, const double *sx, const double *rnoise, double *fhat, const int *icase,
              double *xx, const double *yy, int *irev);
// Central-difference gradient of f at X into G. Requests 1 (forward point) and 2 (backward point).
void FSTOCD_R(const int *n, double *x, const double *sx, const double *rnoise, double *g,
              double *xx, const double *yy, int *irev);
// Hessian of f at XPLS from function values into the lower triangle of A. Requests 1 to 3.
void SNDOFD_R(const int *nr, const int *n, double *xpls, const double *fpls, double *a,
              const double *sx, const double *rnoise, double *stepsz, double *anbr, double *xx,
              const double *yy, int *irev);
// Checks the caller's gradient G at X; MSG -21 on a mismatch. Request 1.
void GRDCHK_R(const int *n, double *x, const double *f, const double *g, const double *typsiz,
              const double *sx, const double *fscale, const double *rnf, const double *analtl,
              double *wrk1, int *msg, const int *ipr, double *xx, const double *yy, int *irev);
// Checks the caller's Hessian at X; MSG -22 on a mismatch. Requests 1 to 3 (f), 4 (gradient in
// GG), 5 (the caller's Hessian into the lower triangle of A).
void HESCHK_R(const int *nr, const int *n, double *x, const double *f, const double *g, double *a,
              const double *typsiz, const double *sx, const double *rnf, const double *analtl,
              const int *iagflg, double *udiag, double *wrk1, double *wrk2, int *msg,
              const int *ipr, double *xx, const double *yy, const double *gg, int *irev);

// ---- Global step ---------------------------------------------------------------------------------
// Each issues one request, 1: f at XX, answered in YY. IRETCD 0: a satisfactory XPLS; 1: none.

void LNSRCH_R(const int *n, const double *x, const double *f, const double *g, double *p,
              double *xpls, double *fpls, int *mxtake, int *iretcd, const double *stepmx,
              const double *steptl, const double *sx, const int *ipr, double *xx, const double *yy,
              int *irev);
void DOGDRV_R(const int *nr, const int *n, const double *x, const double *f, const double *g,
              const double *a, const double *p, double *xpls, double *fpls, const double *sx,
              const double *stepmx, const double *steptl, double *dlt, int *iretcd, int *mxtake,
              double *sc, double *wrk1, double *wrk2, double *wrk3, const int *ipr, double *xx,
              const double *yy, int *irev);
void HOOKDR_R(const int *nr, const int *n, const double *x, const double *f, const double *g,
              double *a, const double *udiag, const double *p, double *xpls, double *fpls,
              const double *sx, const double *stepmx, const double *steptl, double *dlt,
              int *iretcd, int *mxtake, double *amu, double *dltp, double *phi, double *phip0,
              double *sc, double *xplsp, double *wrk0, const double *epsm, const int *itncnt,
              const int *ipr, double *xx, const double *yy, int *irev);
void TREGUP_R(const int *nr, const int *n, const double *x, const double *f, const double *g,
              const double *a, const double *sc, const double *sx, const int *nwtake,
              const double *stepmx, const double *steptl, double *dlt, int *iretcd, double *xplsp,
              double *fplsp, double *xpls, double *fpls, int *mxtake, const int *ipr,
              const int *method, const double *udiag, double *xx, const double *yy, int *irev);
void HOOKST(const int *nr, const int *n, const double *g, double *a, const double *udiag,
            const double *p, const double *sx, const double *rnwtln, double *dlt, double *amu,
            double *dltp, double *phi, double *phip0, int *fstime, double *sc, int *nwtake,
            double *wrk0, const double *epsm, const int *ipr);
void DOGSTP(const int *nr, const int *n, const double *g, const double *a, const double *p,
            const double *sx, const double *rnwtln, double *dlt, int *nwtake, int *fstdog,
            double *ssd, double *v, double *cln, double *eta, double *sc, const int *ipr,
            const double *stepmx);

// ---- The driver ----------------------------------------------------------------------------------

// UNCMIN's OPTDRV in reverse communication (requests 1 to 20 for f, 30 to 34 for gradients, 35 to
// 37 for Hessians, 50 to 52 for reports). IREV 0, or anything but the request handed out last,
// starts a new problem.
void OPTDRV_R(const int *nr, const int *n, double *x, double *typsiz, double *fscale, int *method,
              int *iexp, int *msg, int *ndigit, const int *itnlim, int *iagflg, int *iahflg,
              const int *ipr, double *dlt, const double *gradtl, double *stepmx,
              const double *steptl, double *xpls, double *fpls, double *gpls, int *itncnt,
              int *itrmcd, double *a, double *udiag, double *g, double *p, double *sx,
              double *wrk0, double *wrk1, double *wrk2, double *wrk3, const int *rptflg,
              double *xx, double *yy, double *gg, int *irev);

// The report request: IREV 49 + IFLG with X, F, G copied into XX, YY, GG; cleared on the next call.
void RESULT_R(const int *nr, const int *n, const double *x, const double *f, const double *g,
              const double *a, const double *p, const int *itncnt, const int *iflg,
              const int *ipr, double *xx, double *yy, double *gg, int *irev);

// The progress record of OPTDRV_R's problem.
rc_progress &optdrv_progress();
// The highest request of OPTDRV_R: its final report.
constexpr int optdrv_last_request = 52;

// The simple interface: checks n, fixes every option, splits wa (n(n+10) doubles) and turns the
// termination code into info. Requests 1 to 20, each for fx = f(xx).
void OPTIF0_R(const int *n, double *x, double *xpls, double *fpls, double *wa, int *info,
              double *xx, double *fx, int *irev);
// The highest request of OPTIF0_R, whose settings ask for no reports.
constexpr int optif0_last_request = 20;
// OPTIF0_R's info beyond the termination codes: a termination code OPTSTP never gives, and none at
// all (OPTDRV_R ended in its checks); the callback form's for a request beyond the last.
constexpr int optif0_unknown_termination = 6;
constexpr int optif0_no_termination = 7;
constexpr int optif0_unknown_request = 8;
// OPTIF0_R's problem with each request answered at once by fcn(n, xx, fx), without the climb
// through OPTIF0_R. unknown_request for a request beyond 20 (never made). fcn may leave by
// longjmp; the next start begins afresh.
loop_end OPTIF0(optif0_callback fcn, const int *n, double *x, double *xpls, double *fpls,
                double *wa, int *info, double *xx);

}  // namespace tv

#endif
