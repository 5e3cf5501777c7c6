// MINPACK's hybrid method for n equations in n unknowns (HYBRD with a forward-difference
// Jacobian), recast in reverse communication: the driver HYBRD1_R, the core HYBRD_R and the step
// routines only the core calls. Internal to the library; the entry points _hybrd1, _hybrd1_r,
// TvHybrd1 and TvHybrd1_r call the driver. Every argument by address, in MINPACK's order;
// conventions as in minpack.h (1-based indices, column-major matrices, flags true -1).
//
// R is kept packed: the upper triangle row by row (row 1 from its diagonal, n elements, then row 2
// from its diagonal, n - 1 elements, ...). Read column by column the same vector is the lower
// triangle of Rᵀ, which is how R1UPDT sees it.
#ifndef TARVEX_EQUATIONS_MINPACK_HYBRD_H
#define TARVEX_EQUATIONS_MINPACK_HYBRD_H

#include <cstdint>

#include "solver_frame.h"
#include "tarvex.h"

namespace tv {

// The 1-based position of R(i, j), i <= j, in the packed upper triangle of an n x n matrix.
inline std::int64_t packed_index(std::int64_t n, std::int64_t i, std::int64_t j) {
  return (i - 1) * (2 * n - i + 2) / 2 + (j - i) + 1;
}

// Forward-difference Jacobian of F at x, one request per column (dense, ml + mu + 1 >= n) or per
// group of columns that share no row of the band (banded). irev neither 1 nor 2 (nor the request
// handed out last) starts; it returns 1 (dense column) or 2 (banded group) with xx the perturbed
// point and x holding the perturbation until the next call; the caller puts F(xx) into yy and
// calls again with that irev. 0 on return: fjac is complete and x as it was. fvec holds F(x);
// wa1 receives the values from yy, wa2 keeps x's perturbed components in the banded case.
void FDJAC1_R(const int *n, double *x, const double *fvec, double *fjac, const int *ldfjac,
              const int *ml, const int *mu, const double *epsfcn, double *wa1, double *wa2,
              double *xx, const double *yy, int *irev);

// FDJAC1_R's Jacobian with each request answered in place by fcn(n, xx, yy, iflag), iflag 2, in
// the same order and at the same points, the differences taken from yy (FDJAC1_R's wa1 is not
// needed). False when fcn left iflag negative: x keeps the perturbation of that request, as
// FDJAC1_R's caller finds it. Keeps nothing in statics.
bool FDJAC1(hybrd1_callback fcn, const int *n, double *x, const double *fvec, double *fjac,
            const int *ldfjac, const int *ml, const int *mu, const double *epsfcn, double *wa2,
            double *xx, double *yy);

// The dogleg step within the trust region delta: x receives the convex combination of the
// Gauss-Newton direction R⁻¹·qtb and the scaled gradient direction that minimises the model
// ||qtb - R·x|| within ||diag·x|| <= delta. r is the packed upper triangle (lr not otherwise used).
void DOGLEG(const int *n, const double *r, const int *lr, const double *diag, const double *qtb,
            const double *delta, double *x, double *wa1, double *wa2);

// The orthogonal m x m matrix Q from the Householder vectors that QRFAC left in the first
// min(m, n) columns of q (leading dimension ldq). wa: m doubles.
void QFORM(const int *m, const int *n, double *q, const int *ldq, double *wa);

// S + u·vᵀ brought back to lower trapezoidal form by Givens rotations, S (m x n, m >= n) stored
// by columns in s (ls not otherwise used). On return s holds the new S, v and w encode the
// rotations (one number each, MINPACK's encoding; read back by R1MPYQ) and sing is true when a
// diagonal element of the new S is zero.
void R1UPDT(const int *m, const int *n, double *s, const int *ls, const double *u, double *v,
            double *w, int *sing);

// A := A·Q for the m x n matrix a (leading dimension lda), Q being the product of the rotations
// that R1UPDT encoded in v and w.
void R1MPYQ(const int *m, const int *n, double *a, const int *lda, const double *v,
            const double *w);

// The hybrid method in reverse communication (MINPACK's HYBRD, every argument general). Requests
// in irev: 1 F at the starting point, 2 F at a trial point, 3 F for a dense difference column,
// 4 F for a banded group, each at xx into yy; 50 a progress report and 51 the final report (every
// nprint iterations; nothing copied to xx). 0 on return: finished with info 0 converged, 1 maxfev
// evaluations, 2 xtol too small, 3 no progress over five Jacobians, 4 no progress over ten steps,
// or -k for the k-th argument invalid (reported to arg_error_hook as "HYBRD_R").
void HYBRD_R(const int *n, double *x, double *fvec, const double *xtol, const int *maxfev,
             const int *ml, const int *mu, const double *epsfcn, double *diag, const int *mode,
             const double *factor, const int *nprint, int *nfev, double *fjac, const int *ldfjac,
             double *r, const int *lr, double *qtf, double *wa1, double *wa2, double *wa3,
             double *wa4, int *info, double *xx, const double *yy, int *irev);

// HYBRD_R's problem with each request answered in place by fcn(n, xx, yy, iflag), iflag 1 for
// requests 1 and 2 and 2 for a difference column; reports are passed over. Ends when the problem
// does (finished), or at once when fcn leaves iflag negative (stopped), with the record as it
// stands. fcn may leave by longjmp; the next start begins afresh.
loop_end HYBRD(hybrd1_callback fcn, const int *n, double *x, double *fvec, const double *xtol,
               const int *maxfev, const int *ml, const int *mu, const double *epsfcn,
               double *diag, const int *mode, const double *factor, const int *nprint, int *nfev,
               double *fjac, const int *ldfjac, double *r, const int *lr, double *qtf,
               double *wa1, double *wa2, double *wa3, double *wa4, int *info, double *xx,
               double *yy);

// The highest request number of the core (its final report).
constexpr int hybrd_last_request = 51;

// HYBRD_R's info when a problem ends without converging (info 0).
constexpr int hybrd_evaluation_limit = 1;  // maxfev evaluations made
constexpr int hybrd_xtol_too_small = 2;    // no further improvement of x is possible
constexpr int hybrd_slow_jacobians = 3;    // no progress over the last five Jacobians
constexpr int hybrd_slow_steps = 4;        // no progress over the last ten steps
// The callback forms' info when the user function asked to stop (iflag < 0).
constexpr int hybrd1_stopped = 5;

// The progress record of the core's problem: the family's problem, for the VBA `_r` form and for
// the driver, which ends it when it refuses a start.
rc_progress &hybrd_progress();

// HYBRD1's settings over the core: xtol = tol, maxfev 200(n+1), dense Jacobian, diag 1, factor
// 100, no reports. wa: lwa >= n(3n+13)/2 doubles, split by the driver. Requests 1-4 as the core's.
// info: the core's termination codes, or -1 n < 1, -4 tol < 0, -6 lwa too small (reported to
// arg_error_hook as "HYBRD1_R"; the last failing test wins).
void HYBRD1_R(const int *n, double *x, double *fvec, const double *tol, double *wa, const int *lwa,
              int *info, double *xx, const double *yy, int *irev);

// HYBRD1_R's settings and checks over HYBRD.
loop_end HYBRD1(hybrd1_callback fcn, const int *n, double *x, double *fvec, const double *tol,
                double *wa, const int *lwa, int *info, double *xx, double *yy);

// The length of HYBRD1_R's part of the workspace, n(3n+13)/2, and the callback form's, with its
// point and value vectors behind it, n(3n+17)/2; 0 for n < 1. The product is formed without
// sign, where it fits for every int n (it reaches 1.4e19 at n = 2^31 - 1).
inline std::int64_t hybrd1_work_length(int n, unsigned extra) {
  if (n < 1) return 0;
  const std::uint64_t m = static_cast<std::uint64_t>(n);
  return static_cast<std::int64_t>(m * (3 * m + extra) / 2);
}
inline std::int64_t hybrd1_driver_work(int n) { return hybrd1_work_length(n, 13); }
inline std::int64_t hybrd1_callback_work(int n) { return hybrd1_work_length(n, 17); }

}  // namespace tv

#endif
