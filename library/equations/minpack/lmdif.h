// Nonlinear least squares by MINPACK's Levenberg-Marquardt method (LMDIF), internal to the library:
// the inner solvers LMPAR and QRSOLV, the forward-difference Jacobian FDJAC2_R and the core LMDIF_R
// in reverse communication, and the driver LMDIF1_R with LMDIF1's fixed settings. The entry points
// _lmdif1, _lmdif1_r, TvLmdif1 and TvLmdif1_r call the driver.
//
// Every argument is passed by address, scalars included, in MINPACK's order; matrices are
// column-major with their leading dimension; indices in the comments are 1-based as in MINPACK.
#ifndef TARVEX_EQUATIONS_MINPACK_LMDIF_H
#define TARVEX_EQUATIONS_MINPACK_LMDIF_H

#include <cstdint>

#include "solver_frame.h"
#include "tarvex.h"

namespace tv {

// The Levenberg-Marquardt parameter for the step bound delta: given A·P = Q·R (R in the upper
// triangle of r, P by ipvt), the scaling diag (all non-zero) and qtb = the first n elements of
// Q^T·b, finds par >= 0 and x solving A·x ≈ b, sqrt(par)·D·x ≈ 0 with ‖D·x‖ within 10 % of delta,
// or par = 0 when the Gauss-Newton step is short enough. par is in/out (an initial estimate); the
// strict lower triangle of r receives S^T of QRSOLV's last call, sdiag its diagonal.
void LMPAR(const int *n, double *r, const int *ldr, const int *ipvt, const double *diag,
           const double *qtb, const double *delta, double *par, double *x, double *sdiag,
           double *wa1, double *wa2);

// The least-squares solution of A·x ≈ b, D·x ≈ 0 from A·P = Q·R, by Givens rotations that fold D
// (the diagonal `diag`) into R; S (R after the rotations) goes to the strict lower triangle of r,
// transposed, and to sdiag. The upper triangle of r is kept.
void QRSOLV(const int *n, double *r, const int *ldr, const int *ipvt, const double *diag,
            const double *qtb, double *x, double *sdiag, double *wa);

// The forward-difference Jacobian of F at x, one column per request: irev other than 1 starts;
// 1 on return asks for yy = F(xx) (x with component j perturbed, also in x itself); 0 on return
// means fjac is complete and x is restored.
void FDJAC2_R(const int *m, const int *n, double *x, const double *fvec, double *fjac,
              const int *ldfjac, const double *epsfcn, double *wa, double *xx, const double *yy,
              int *irev);

// FDJAC2_R's Jacobian with each request answered in place by fcn(m, n, xx, yy, iflag), iflag 2,
// in the same order and at the same points, the differences taken from yy (FDJAC2_R's wa is not
// needed). False when fcn left iflag negative; x is put back either way. Keeps nothing in statics.
bool FDJAC2(lmdif1_callback fcn, const int *m, const int *n, double *x, const double *fvec,
            double *fjac, const int *ldfjac, const double *epsfcn, double *xx, double *yy);

// Puts back the component of x that FDJAC2_R perturbed for its outstanding request, if one is
// outstanding; for a caller that abandons a problem in the middle of a Jacobian.
void fdjac2_restore(double *x);

// One step of the Levenberg-Marquardt iteration (published LMDIF recast). Requests: 1 F at the
// starting point, 2 F at a trial point, 3 F for a forward-difference column (yy = F(xx) each),
// 50 a progress report, 51 the final report. 0 on return ends the problem: info 0 with the
// convergence kind 1.0-4.0 in wa1[0], 1 maxfev reached, 2 ftol too small, 3 xtol too small,
// 4 gtol too small, or a negative argument code by position.
void LMDIF_R(const int *m, const int *n, double *x, double *fvec, const double *ftol,
             const double *xtol, const double *gtol, const int *maxfev, const double *epsfcn,
             double *diag, const int *mode, const double *factor, const int *nprint, int *nfev,
             double *fjac, const int *ldfjac, int *ipvt, double *qtf, double *wa1, double *wa2,
             double *wa3, double *wa4, int *info, double *xx, const double *yy, int *irev);

// LMDIF_R's problem with each request answered in place by fcn(m, n, xx, yy, iflag), iflag 1 for
// requests 1 and 2 and 2 for a difference column; reports are passed over. Ends when the problem
// does (finished), or at once when fcn leaves iflag negative (stopped: x is put back when a column
// had perturbed it, the record stays as it stands). fcn may leave by longjmp; the next start
// begins afresh.
loop_end LMDIF(lmdif1_callback fcn, const int *m, const int *n, double *x, double *fvec,
               const double *ftol, const double *xtol, const double *gtol, const int *maxfev,
               const double *epsfcn, double *diag, const int *mode, const double *factor,
               const int *nprint, int *nfev, double *fjac, const int *ldfjac, int *ipvt,
               double *qtf, double *wa1, double *wa2, double *wa3, double *wa4, int *info,
               double *xx, double *yy);

// The doubles LMDIF1 needs in wa: m + n(m+5), formed in 64 bits. A callback form also keeps x and
// f for the user's function behind them: n + m more.
inline std::int64_t lmdif1_driver_work(int m, int n) {
  return std::int64_t{m} + std::int64_t{n} * (std::int64_t{m} + 5);
}
inline std::int64_t lmdif1_callback_work(int m, int n) {
  return lmdif1_driver_work(m, n) + n + m;
}

// LMDIF1's settings over LMDIF_R: tests m, n, tol and lwa (at least m + n(m+5)) when a problem
// starts, splits wa, and turns the core's code 4 into success with kind 4.0. Requests 1-3 as the
// core's; info 0 (kind in wa[0]), 1, 2, 3, or -1 m < n, -2 n < 1, -5 tol < 0, -8 lwa too small.
void LMDIF1_R(const int *m, const int *n, double *x, double *fvec, const double *tol, int *iwa,
              double *wa, const int *lwa, int *info, double *xx, const double *yy, int *irev);
// LMDIF1_R's settings, tests and split over LMDIF.
loop_end LMDIF1(lmdif1_callback fcn, const int *m, const int *n, double *x, double *fvec,
                const double *tol, int *iwa, double *wa, const int *lwa, int *info, double *xx,
                double *yy);

// The progress record of the family's problem (the core's), for the driver and the VBA
// reverse-communication form.
rc_progress &lmdif_progress();

// LMDIF_R's info when a problem ends without converging (info 0).
constexpr int lmdif_evaluation_limit = 1;  // maxfev evaluations made
constexpr int lmdif_ftol_too_small = 2;    // no further reduction of the sum of squares is possible
constexpr int lmdif_xtol_too_small = 3;    // no further improvement of x is possible
constexpr int lmdif_gtol_too_small = 4;    // fvec is orthogonal to the Jacobian's columns to gtol
// The kind of convergence in wa1(1) with info 0 (0.0 with any other info).
constexpr double lmdif_converged_sum = 1.0;         // the sum of squares, to ftol
constexpr double lmdif_converged_x = 2.0;           // x, to xtol
constexpr double lmdif_converged_both = 3.0;        // both
constexpr double lmdif_converged_orthogonal = 4.0;  // fvec orthogonal to the columns, to gtol
// The highest request number of LMDIF1_R (and of the core without reports): a difference column.
constexpr int lmdif1_last_request = 3;
// The callback forms' info when the user function asked to stop (iflag < 0).
constexpr int lmdif1_stopped = 5;

}  // namespace tv

#endif
