/* Tarvex: the C, special-function and complex interfaces of the core library.
 *
 * Matrices are column-major; each leading dimension (an int) comes just before its array. Input
 * scalars are passed by value, in/out scalars and arrays by pointer, option letters as one char by
 * value. `info` is 0 on success, -k when argument k of the entry point is invalid, and positive for
 * the routine's own failure and warning codes. Every non-zero final info is also written as one line
 * on the standard error stream by the error-message library. */
#ifndef TARVEX_H
#define TARVEX_H

#include "tarvex_callconv.h"

/* The version of these headers and of the library they declare. TARVEX_VERSION is
 * major * 10000 + minor * 100 + patch, for comparisons in #if. */
#define TARVEX_VERSION_MAJOR 0
#define TARVEX_VERSION_MINOR 1
#define TARVEX_VERSION_PATCH 0
#define TARVEX_VERSION \
  (TARVEX_VERSION_MAJOR * 10000 + TARVEX_VERSION_MINOR * 100 + TARVEX_VERSION_PATCH)
#define TARVEX_VERSION_STRING "0.1.0"

#ifdef __cplusplus
extern "C" {
#endif

/* The complex record: real part, then imaginary part, 16 bytes, no padding. */
typedef struct dcomplex {
  double re;
  double im;
} dcomplex;

/* ---- Error report ------------------------------------------------------------------------- */

/* Hands (name, info) to the error-message libraries; does nothing when info is 0. */
TV_EXPORT void TV_CDECL diagout(const char *name, int info);
/* As diagout, followed by the caller's own printf-style message. */
TV_EXPORT void TV_CDECL diagoutex(int info, const char *name, const char *fmt, ...);

/* ---- LAPACK drivers ----------------------------------------------------------------------- */

/* Norms: norm is 'M' (largest absolute value), '1' or 'O', 'I', 'F' or 'E'; work holds m doubles
 * (_dlange) or n doubles (_dlansy) for the infinity and one norms. Any other letter gives NaN. */
TV_EXPORT double TV_CDECL _dlange(char norm, int m, int n, int lda, double *a, double *work);
TV_EXPORT double TV_CDECL _dlansy(char norm, char uplo, int n, int lda, double *a, double *work);

TV_EXPORT void TV_CDECL _dgesv(int n, int nrhs, int lda, double *a, int *ipiv, int ldb, double *b,
                               int *info);
TV_EXPORT void TV_CDECL _dgecon(char norm, int n, int lda, double *a, double anorm, double *rcond,
                                double *work, int *iwork, int *info);
TV_EXPORT void TV_CDECL _dposv(char uplo, int n, int nrhs, int lda, double *a, int ldb, double *b,
                               int *info);
TV_EXPORT void TV_CDECL _dpocon(char uplo, int n, int lda, double *a, double anorm, double *rcond,
                                double *work, int *iwork, int *info);
TV_EXPORT void TV_CDECL _dsyev(char jobz, char uplo, int n, int lda, double *a, double *w,
                               double *work, int lwork, int *info);
TV_EXPORT void TV_CDECL _dgels(char trans, int m, int n, int nrhs, int lda, double *a, int ldb,
                               double *b, double *work, int lwork, int *info);
/* Covariance C = (R^T R)^-1 of a least-squares fit from its upper triangular factor R (in a):
 * job -1: C's upper triangle replaces a's; job 0: diag(C) into ci, a becomes R^-1;
 * job k (1..n): column k of C into ci. */
TV_EXPORT void TV_CDECL _dgecov(int job, int n, int lda, double *a, double *ci, int *info);

/* ---- Machine constants, IEEE special values and the constant table ---------------------------- */

/* d1mach: 1 smallest positive normal, 2 largest finite, 3 2^-53, 4 2^-52, 5 log10(2); r1mach: the
 * same in single precision; i1mach: SLATEC's sixteen integer constants (13 and 16 are 127 and 1023).
 * An index outside the table gives 0. */
TV_EXPORT double TV_CDECL _d1mach(int i);
TV_EXPORT float TV_CDECL _r1mach(int i);
TV_EXPORT int TV_CDECL _i1mach(int i);
/* LAPACK's machine parameters for the letter cmach ('E', 'S', 'B', 'P', 'N', 'R', 'M', 'U', 'L',
 * 'O', either case), as LAPACK defines them. */
TV_EXPORT double TV_CDECL _dlamch(char cmach);
TV_EXPORT float TV_CDECL _slamch(char cmach);
/* 1 when ca and cb are the same letter regardless of case, else 0. */
TV_EXPORT int TV_CDECL _lsame(char ca, char cb);
/* IEEE special values: 1 +Infinity, 2 -Infinity, 3 quiet NaN, 4 quiet NaN with the sign bit set.
 * Another index gives 0.0 and sets errno to EDOM. */
TV_EXPORT double TV_CDECL _d1num(int i);
/* The constants 1 sqrt 2, 2 sqrt 3, 3 sqrt 5, 4 sqrt 10, 5 cbrt 2, 6 cbrt 3, 7 2^(1/4), 8 ln 2,
 * 9 ln 3, 10 ln 10, 11 log2 e, 12 log10 e, 13 pi, 14 pi/180, 15 1/pi, 16 pi^2, 17 sqrt pi,
 * 18 Gamma(1/3), 19 Gamma(2/3), 20 e, 21 1/e, 22 e^2, 23 Euler's gamma, 24 ln pi, 25 the golden
 * ratio phi, 26 e^gamma, 27 e^(pi/4), 28 sin 1, 29 cos 1, 30 0.9375482543158438, 31 zeta(3),
 * 32 ln phi, 33 1/ln phi, 34 -ln(ln 2). Another index gives 0.0 and sets errno to EDOM. */
TV_EXPORT double TV_CDECL _dconst(int i);
/* The same with errno handed back in *err (0, or 33 for a bad index). */
TV_EXPORT double TV_CDECL x_d1num(int i, int *err);
TV_EXPORT double TV_CDECL x_dconst(int i, int *err);

/* ---- MT19937 random numbers ------------------------------------------------------------------- */

/* One process-wide stream, shared with the VBA layer and not locked. A stream never seeded starts
 * from the seed 5489. _genrand_res53 gives a double in [0, 1) from the next two words. */
TV_EXPORT void TV_CDECL _init_genrand(unsigned int s);
TV_EXPORT unsigned int TV_CDECL _genrand_int32(void);
TV_EXPORT int TV_CDECL _genrand_int31(void);
TV_EXPORT double TV_CDECL _genrand_res53(void);

/* ---- Real elementary functions and classification --------------------------------------------- */

/* Special-function interface: each clears errno, computes, and hands errno back in *err
 * (0, EDOM 33 or ERANGE 34). NaN in gives NaN out with err 0.
 * x_factorial: n! rounded to the nearest double; a negative n counts as an unsigned number above
 * 170 and gives +Infinity with ERANGE, like any n above 170. x_sqrt1pm1: sqrt(1 + x) - 1.
 * x_powm1: x^y - 1. x_sin_pi, x_cos_pi: sin(pi x), cos(pi x); NaN with ERANGE for infinite x. */
TV_EXPORT double TV_CDECL x_factorial(int n, int *err);
TV_EXPORT double TV_CDECL x_sqrt1pm1(double x, int *err);
TV_EXPORT double TV_CDECL x_powm1(double x, double y, int *err);
TV_EXPORT double TV_CDECL x_sin_pi(double x, int *err);
TV_EXPORT double TV_CDECL x_cos_pi(double x, int *err);

/* ---- Complex arithmetic ----------------------------------------------------------------------- */

/* Value forms return the record; _sub forms write it to *res, the last argument. Products and
 * quotients are the textbook formulas without scaling: a quotient multiplies by the reciprocal of
 * c^2 + d^2 (or of a real divisor). Powers are C99 cpow. */
TV_EXPORT dcomplex TV_CDECL _cmplx(double re, double im);
TV_EXPORT void TV_CDECL _cmplx_sub(double re, double im, dcomplex *res);
TV_EXPORT dcomplex TV_CDECL _cpolar(double r, double theta);
TV_EXPORT void TV_CDECL _cpolar_sub(double r, double theta, dcomplex *res);
TV_EXPORT dcomplex TV_CDECL _cminus(dcomplex z);
TV_EXPORT void TV_CDECL _cminus_sub(dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _conj_sub(dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _cproj_sub(dcomplex z, dcomplex *res);
TV_EXPORT dcomplex TV_CDECL _cadd(dcomplex z, dcomplex w);
TV_EXPORT void TV_CDECL _cadd_sub(dcomplex z, dcomplex w, dcomplex *res);
TV_EXPORT dcomplex TV_CDECL _cdadd(dcomplex z, double d);
TV_EXPORT void TV_CDECL _cdadd_sub(dcomplex z, double d, dcomplex *res);
TV_EXPORT dcomplex TV_CDECL _csub(dcomplex z, dcomplex w);
TV_EXPORT void TV_CDECL _csub_sub(dcomplex z, dcomplex w, dcomplex *res);
TV_EXPORT dcomplex TV_CDECL _cdsub(dcomplex z, double d);
TV_EXPORT void TV_CDECL _cdsub_sub(dcomplex z, double d, dcomplex *res);
TV_EXPORT dcomplex TV_CDECL _dcsub(double d, dcomplex z);
TV_EXPORT void TV_CDECL _dcsub_sub(double d, dcomplex z, dcomplex *res);
TV_EXPORT dcomplex TV_CDECL _cmul(dcomplex z, dcomplex w);
TV_EXPORT void TV_CDECL _cmul_sub(dcomplex z, dcomplex w, dcomplex *res);
TV_EXPORT dcomplex TV_CDECL _cdmul(dcomplex z, double d);
TV_EXPORT void TV_CDECL _cdmul_sub(dcomplex z, double d, dcomplex *res);
TV_EXPORT dcomplex TV_CDECL _cdiv(dcomplex z, dcomplex w);
TV_EXPORT void TV_CDECL _cdiv_sub(dcomplex z, dcomplex w, dcomplex *res);
TV_EXPORT dcomplex TV_CDECL _cddiv(dcomplex z, double d);
TV_EXPORT void TV_CDECL _cddiv_sub(dcomplex z, double d, dcomplex *res);
TV_EXPORT dcomplex TV_CDECL _dcdiv(double d, dcomplex z);
TV_EXPORT void TV_CDECL _dcdiv_sub(double d, dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _cpow_sub(dcomplex z, dcomplex w, dcomplex *res);
TV_EXPORT dcomplex TV_CDECL _cdpow(dcomplex z, double d);
TV_EXPORT void TV_CDECL _cdpow_sub(dcomplex z, double d, dcomplex *res);
TV_EXPORT dcomplex TV_CDECL _cipow(dcomplex z, int n);
TV_EXPORT void TV_CDECL _cipow_sub(dcomplex z, int n, dcomplex *res);

/* ---- Complex elementary functions ------------------------------------------------------------- */

/* The C99 complex functions of the same names, passed through unchanged. */
TV_EXPORT void TV_CDECL _csqrt_sub(dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _cexp_sub(dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _clog_sub(dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _ccos_sub(dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _csin_sub(dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _ctan_sub(dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _cacos_sub(dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _casin_sub(dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _catan_sub(dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _ccosh_sub(dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _csinh_sub(dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _ctanh_sub(dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _cacosh_sub(dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _casinh_sub(dcomplex z, dcomplex *res);
TV_EXPORT void TV_CDECL _catanh_sub(dcomplex z, dcomplex *res);

/* The library's own: the principal cube root, exp(z) - 1, log(1 + z) and the cotangent, with errno
 * in *err (the _sub forms take the result pointer just before err). A NaN part gives NaN with err 0;
 * an infinite part gives ERANGE; ccot's poles give (NaN, NaN) with ERANGE; clog1p at -1 gives
 * (NaN, NaN) with EDOM, and ERANGE (with the value) where |1 + z| < 2^-26. */
TV_EXPORT dcomplex TV_CDECL x_ccbrt(dcomplex z, int *err);
TV_EXPORT void TV_CDECL x_ccbrt_sub(dcomplex z, dcomplex *res, int *err);
TV_EXPORT dcomplex TV_CDECL x_cexpm1(dcomplex z, int *err);
TV_EXPORT void TV_CDECL x_cexpm1_sub(dcomplex z, dcomplex *res, int *err);
TV_EXPORT dcomplex TV_CDECL x_clog1p(dcomplex z, int *err);
TV_EXPORT void TV_CDECL x_clog1p_sub(dcomplex z, dcomplex *res, int *err);
TV_EXPORT dcomplex TV_CDECL x_ccot(dcomplex z, int *err);
TV_EXPORT void TV_CDECL x_ccot_sub(dcomplex z, dcomplex *res, int *err);

/* ---- Special functions ------------------------------------------------------------------------ */

/* The special functions with errno handed back in *err: 0, 33 (EDOM, a domain error; the value is
 * NaN) or 34 (ERANGE: a pole, an overflow, a subnormal value, or an infinite argument the function
 * flags). A NaN argument gives NaN with *err 0. */
/* c[0]/2 + c[1] T1(x) + ... + c[n-1] T(n-1)(x); n <= 0 gives NaN with EDOM. */
TV_EXPORT double TV_CDECL x_chebs(const double *c, int n, double x, int *err);
/* Logarithmic integral li(x) = Ei(ln x); exponential integrals Ei(x) and E1(x) = -Ei(-x). */
TV_EXPORT double TV_CDECL x_li(double x, int *err);
TV_EXPORT double TV_CDECL x_ei(double x, int *err);
TV_EXPORT double TV_CDECL x_e1(double x, int *err);
TV_EXPORT double TV_CDECL x_digamma(double x, int *err);
/* Bessel functions J, Y, I, K of orders 0 and 1 and of real order nu; the forms ending in e are
 * scaled: exp(-|x|) I0(x), exp(-|x|) I1(x), exp(x) K0(x), exp(x) K1(x). */
TV_EXPORT double TV_CDECL x_besj0(double x, int *err);
TV_EXPORT double TV_CDECL x_besj1(double x, int *err);
TV_EXPORT double TV_CDECL x_besy0(double x, int *err);
TV_EXPORT double TV_CDECL x_besy1(double x, int *err);
TV_EXPORT double TV_CDECL x_besjnu(double nu, double x, int *err);
TV_EXPORT double TV_CDECL x_besynu(double nu, double x, int *err);
TV_EXPORT double TV_CDECL x_besi0(double x, int *err);
TV_EXPORT double TV_CDECL x_besi0e(double x, int *err);
TV_EXPORT double TV_CDECL x_besi1(double x, int *err);
TV_EXPORT double TV_CDECL x_besi1e(double x, int *err);
TV_EXPORT double TV_CDECL x_besk0(double x, int *err);
TV_EXPORT double TV_CDECL x_besk0e(double x, int *err);
TV_EXPORT double TV_CDECL x_besk1(double x, int *err);
TV_EXPORT double TV_CDECL x_besk1e(double x, int *err);
TV_EXPORT double TV_CDECL x_besinu(double nu, double x, int *err);
TV_EXPORT double TV_CDECL x_besknu(double nu, double x, int *err);
/* Complete elliptic integrals of modulus k: K(k), E(k), and Pi(n, k) of characteristic n. */
TV_EXPORT double TV_CDECL x_celli1(double k, int *err);
TV_EXPORT double TV_CDECL x_celli2(double k, int *err);
TV_EXPORT double TV_CDECL x_celli3(double n, double k, int *err);

/* ---- Solver callbacks, zero finder and Brent minimiser ---------------------------------------- */

/* The user functions of the solvers' callback forms. The library hands them its own copies or work
 * vectors, never the caller's x. */
/* f(x) of a function of one variable: _dfzero, _dfmin, _qk15, _qag, _qagi. */
typedef double(TV_CDECL *scalar_callback)(double x);
/* n equations: store F(x) in fvec[0..n); *iflag is 1 for an ordinary evaluation and 2 for a
 * finite-difference column; set it negative to stop the solver. */
typedef void(TV_CDECL *hybrd1_callback)(int n, const double *x, double *fvec, int *iflag);
/* n-variable minimisation: store f(x) in *f. */
typedef void(TV_CDECL *optif0_callback)(int n, const double *x, double *f);
/* Least squares: store the m residuals at x (n values) in fvec; iflag as for hybrd1_callback. */
typedef void(TV_CDECL *lmdif1_callback)(int m, int n, const double *x, double *fvec, int *iflag);
/* Initial value problems: store dy/dt at (t, y) in yp[0..n). */
typedef void(TV_CDECL *derkf_callback)(int n, double t, const double *y, double *yp);

/* Reverse communication (the _r forms): set *irev to 0 to start; while it comes back non-zero,
 * evaluate the function at the point the routine stored and call again with the value and every
 * other argument unchanged; 0 on return means finished. A state word other than the request handed
 * out last starts a new problem. One problem of each family at a time in a process. */

/* A zero of f between b and c (SLATEC's DFZERO). On return b is the estimate (the end with the
 * smaller |f|) and c the other end of the final interval. r is a first guess, used when strictly
 * between b and c; re is the relative tolerance (at least 2^-51), ae the absolute one (taken as 0
 * when not positive). info: 0 converged, 1 f(b) = 0 exactly, 2 sign change at what looks like a
 * singularity, 3 no sign change (a local minimum of |f|), 4 500 evaluations made; -1 f NULL (b and
 * c stay as they were). */
TV_EXPORT void TV_CDECL _dfzero(scalar_callback f, double *b, double *c, double r, double re,
                                double ae, int *info);
/* One step: requests 1-4 ask for yy = f(*xx). */
TV_EXPORT void TV_CDECL _dfzero_r(double *b, double *c, double r, double re, double ae, int *info,
                                  double *xx, double yy, int *irev);
/* A local minimum of f on [a, b] by Brent's method (FMIN): golden-section search with parabolic
 * steps; tol is the absolute tolerance (a negative or NaN tol counts as 0). Returns the abscissa
 * (NaN when f is NULL). */
TV_EXPORT double TV_CDECL _dfmin(double a, double b, scalar_callback f, double tol);
/* One step: requests 1 and 2 ask for fx = f(*xx); a and b are read when a problem starts, tol at
 * every call. When *irev comes back 0, *xx is the abscissa of the minimum. */
TV_EXPORT void TV_CDECL _dfmin_r(double a, double b, double tol, double *xx, double fx, int *irev);

/* ---- Systems of nonlinear equations (MINPACK's HYBRD1) ---------------------------------------- */

/* A zero of n functions in n unknowns by Powell's hybrid method (MINPACK's HYBRD1: a dogleg step
 * in a trust region, a forward-difference Jacobian, Broyden updates). x: the starting point on
 * entry, the estimate on return; fvec: F at the estimate; tol: the relative tolerance on x.
 * wa: lwa >= n(3n+17)/2 doubles. info: 0 converged, 1 200(n+1) evaluations made, 2 tol too small
 * for any further improvement, 3 no progress over the last five Jacobians, 4 no progress over the
 * last ten steps, 5 the callback set iflag negative; -1 fcn NULL, -2 n < 1, -5 tol < 0, -7 lwa
 * too small, -300 a request the loop does not know. A stop (5) or a longjmp out of fcn while iflag
 * is 2 leaves the component of x being differenced perturbed. */
TV_EXPORT void TV_CDECL _hybrd1(hybrd1_callback fcn, int n, double *x, double *fvec, double tol,
                                double *wa, int lwa, int *info);
/* One step, with lwa >= n(3n+13)/2: requests 1 and 2 ask for F at xx (the start, a trial point),
 * 3 and 4 for a finite-difference column; put F(xx) into yy[0..n) and call again. n and lwa must
 * not change during a problem (a call with others starts a new one). info as _hybrd1's, less 5, with
 * -1 n < 1, -4 tol < 0, -6 lwa too small. */
TV_EXPORT void TV_CDECL _hybrd1_r(int n, double *x, double *fvec, double tol, double *wa, int lwa,
                                  int *info, double *xx, double *yy, int *irev);

/* ---- Nonlinear least squares ------------------------------------------------------------------ */

/* x minimising fvec[0]^2 + ... + fvec[m-1]^2 for m functions of n variables (m >= n >= 1), by
 * MINPACK's Levenberg-Marquardt method (LMDIF1) with a forward-difference Jacobian. x: in the
 * starting point, out the solution; fvec: out the residuals there. tol: relative tolerance on the
 * sum of squares and on x. wa: lwa doubles, iwa: n ints. On return wa[0] holds the kind of
 * convergence when info is 0: 1 the sum of squares, 2 x, 3 both, 4 fvec orthogonal to the
 * Jacobian's columns. info: 0 success; 1 the limit of 200(n+1) evaluations reached (tested after
 * each trial point, so up to n more are made); 2 tol too small for the sum of squares, 3 tol too
 * small for x (x holds the best point found); 5 the callback set *iflag negative (x holds the last
 * accepted point); -1 fcn NULL, -2 m < n, -3 n < 1, -6 tol < 0, -8 lwa < (m+6)n + 2m; -300 a
 * request the form does not know. A longjmp out of fcn while iflag is 2 leaves the component of x
 * being differenced perturbed. */
TV_EXPORT void TV_CDECL _lmdif1(lmdif1_callback fcn, int m, int n, double *x, double *fvec,
                                double tol, double *wa, int lwa, int *iwa, int *info);
/* One step: requests 1 (the starting point), 2 (a trial point) and 3 (a finite-difference point)
 * ask for yy[0..m) = F(xx[0..n)). lwa >= m + n(m+5). info as _lmdif1, without 5, with -1 m < n,
 * -2 n < 1, -5 tol < 0, -7 lwa too small. While request 3 is outstanding one component of x is
 * perturbed; the next call puts it back. m, n and lwa must stay the same for the whole problem (a
 * call with others starts a new one). */
TV_EXPORT void TV_CDECL _lmdif1_r(int m, int n, double *x, double *fvec, double tol, double *wa,
                                  int lwa, int *iwa, int *info, double *xx, double *yy, int *irev);

/* ---- Unconstrained minimisation (UNCMIN's OPTIF0) --------------------------------------------- */

/* A local minimum of a smooth f of n >= 2 variables from the starting point x: a quasi-Newton
 * method (UNCMIN) with a backtracking line search, BFGS updates of a factored model Hessian and
 * forward-difference gradients (central differences for the rest of the problem once a line search
 * fails). x is the current iterate and is overwritten; xpls receives the minimiser and *fpls f(xpls).
 * wa: lwa >= n(n+11) doubles; on return wa[0] is 1.0 (the relative gradient is at most 1e-5) or
 * 2.0 (the relative step is at most 1e-5) when info is 0, and 0.0 otherwise.
 * info: 0 converged; 1 the last global step found no lower point (xpls is the last iterate);
 * 2 200 iterations made; 3 five consecutive steps of the maximum length (f may be unbounded below);
 * -1 n < 2; -3 fcn NULL; -7 lwa < n(n+11). A longjmp out of fcn during a finite difference leaves
 * one component of x moved. */
TV_EXPORT void TV_CDECL _optif0(int n, double *x, optif0_callback fcn, double *xpls, double *fpls,
                                double *wa, int lwa, int *info);
/* One step: every request (1 to 20) asks for fx = f(xx[0..n)); lwa >= n(n+10). Start with
 * *irev = 0 and then pass exactly the value returned, with n, x, xpls, fpls, wa and lwa unchanged;
 * any other value starts a new problem. info as _optif0, and -6 for lwa < n(n+10), on a
 * continuation too (irev then comes back 0 and the problem in progress ends). */
TV_EXPORT void TV_CDECL _optif0_r(int n, double *x, double *xpls, double *fpls, double *wa, int lwa,
                                  int *info, double *xx, double fx, int *irev);

/* ---- Zeros of real polynomials ---------------------------------------------------------------- */

/* All zeros zr[k] + i zi[k] of a[0] z^n + a[1] z^(n-1) + ... + a[n], each with an error radius s[k]
 * (a disc about the zero that holds a true zero; but 0 for a last zero -a[1]/a[0] found directly,
 * which is rounded, and +Infinity, no bound, for some large zeros and where p overflows). iflg 0:
 * the routine chooses its starting values (zeros at the origin are split off first); otherwise
 * zr, zi hold the caller's. At most maxiter sweeps; *iter receives the sweeps made. work: 8n+6
 * doubles. info: 0 success; 1 no convergence within maxiter sweeps (zr, zi hold the last estimates
 * and s is not computed); -1 n < 1; -2 a[0] = 0; -6 maxiter < 1. */
TV_EXPORT void TV_CDECL _rpzero2(int n, double *a, double *zr, double *zi, int iflg, int maxiter,
                                 int *iter, double *s, double *work, int *info);

/* ---- Real FFT --------------------------------------------------------------------------------- */

/* The real FFT of a sequence of n values r[0], r[inc], ..., r[(n-1)·inc], in place. _rfft1i fills
 * the save array for one n (lensav >= n + log2 n + 4 doubles); _rfft1f and _rfft1b then use it,
 * with a work array of n doubles. The forward transform gives the mean, then the (cosine, sine)
 * coefficient pairs of rising frequency, scaled by 2/n, and for even n the alternating-sign term:
 *   c[0] = (1/n)·Σ r_j, c[2k-1] = (2/n)·Σ r_j·cos(2πjk/n), c[2k] = (2/n)·Σ r_j·sin(2πjk/n),
 *   c[n-1] = (1/n)·Σ (-1)^j·r_j (n even);
 * the backward transform is its exact inverse. info: -1 n < 1, -2 inc < 1, -4 lenr too short,
 * -5 a save array not filled for this n, -6 lensav too short (-3 for _rfft1i), -8 lenwrk < n. */
TV_EXPORT void TV_CDECL _rfft1i(int n, double *wsave, int lensav, int *info);
TV_EXPORT void TV_CDECL _rfft1f(int n, int inc, double *r, int lenr, double *wsave, int lensav,
                                double *work, int lenwrk, int *info);
TV_EXPORT void TV_CDECL _rfft1b(int n, int inc, double *r, int lenr, double *wsave, int lensav,
                                double *work, int lenwrk, int *info);

/* ---- Piecewise cubic Hermite interpolation ---------------------------------------------------- */

/* Data points x[0] < x[1] < ... < x[n-1] with values f and derivatives d; the i-th value of f and d
 * is element i*incfd (incfd >= 1, so f and d may be rows of a column-major matrix). */

/* d := the derivatives of the cubic spline through (x, f) with the not-a-knot condition at both
 * ends; wk holds nwk >= 2n doubles. info 1: the spline's system is singular. */
TV_EXPORT void TV_CDECL _pchse(int n, double *x, double *f, double *d, int incfd, double *wk,
                               int nwk, int *info);
/* fe[j] := the piecewise cubic at xe[j], j = 0..ne-1. A true skip (lowest bit 1) vouches that x is
 * strictly increasing, so that it is not scanned again. info k > 0: k points lay outside
 * [x[0], x[n-1]] and were extrapolated (fe is complete). */
TV_EXPORT void TV_CDECL _pchfe(int n, double *x, double *f, double *d, int incfd, int skip, int ne,
                               double *xe, double *fe, int *info);
/* The integral of the piecewise cubic from a to b (0.0 after an argument error); skip as for
 * _pchfe. info 1, 2, 3: a, b, both outside [x[0], x[n-1]] (the end cubics are extended). */
TV_EXPORT double TV_CDECL _pchia(int n, double *x, double *f, double *d, int incfd, int skip,
                                 double a, double b, int *info);

/* ---- Quadrature ------------------------------------------------------------------------------ */

/* QUADPACK's 15-point Gauss-Kronrod rule over [a, b]: result the integral, abserr an estimate of
 * |integral - result|, resabs the rule's integral of |f|, resasc that of |f - mean of f|. A NULL f
 * leaves all four as they were. */
TV_EXPORT void TV_CDECL _qk15(scalar_callback f, double a, double b, double *result,
                              double *abserr, double *resabs, double *resasc);
/* Reverse communication: irev 0 starts; while irev comes back non-zero (1-5), call again with
 * yy = f(*xx) and everything else unchanged; the four results are written when it comes back 0. */
TV_EXPORT void TV_CDECL _qk15_r(double a, double b, double *result, double *abserr,
                                double *resabs, double *resasc, double *xx, double yy, int *irev);
/* The integral of f over [a, b] by globally adaptive bisection (QUADPACK's QAG) to within
 * max(epsabs, epsrel·|integral|). key chooses the rule pair: 1 7/15 points, 2 10/21, 3 15/31,
 * 4 20/41, 5 25/51, 6 30/61 (below 1 counts as 1, above 6 as 6). limit is the largest number of
 * subintervals; work holds lenw >= 4·limit doubles (the left and right ends, integrals and error
 * estimates of the subintervals, limit of each), iwork limit ints (their order by error). neval
 * counts the evaluations of f, last the subintervals. Without a positive epsabs the relative
 * tolerance is at least max(50·2^-52, 5e-29). info: 0 success, 1 limit reached, 2 roundoff
 * prevents the accuracy asked for, 3 extremely bad integrand behaviour at some point (result and
 * abserr are then the best found); -7 limit < 1, -13 lenw < 4·limit (result, abserr, neval, last
 * all 0); -1 f NULL (nothing written). */
TV_EXPORT void TV_CDECL _qag(scalar_callback f, double a, double b, double epsabs, double epsrel,
                             int key, int limit, double *result, double *abserr, int *neval,
                             int *last, double *work, int lenw, int *iwork, int *info);
/* Reverse communication: irev 0 starts; while irev comes back non-zero (1-15), call again with
 * yy = f(*xx) and everything else unchanged (work and iwork with their contents; a call with another
 * limit or lenw starts a new problem). info as _qag's with the codes of this list: -6 limit < 1,
 * -12 lenw < 4·limit. */
TV_EXPORT void TV_CDECL _qag_r(double a, double b, double epsabs, double epsrel, int key,
                               int limit, double *result, double *abserr, int *neval, int *last,
                               double *work, int lenw, int *iwork, int *info, double *xx,
                               double yy, int *irev);
/* The integral of f over (bound, +inf) (inf 1), (-inf, bound) (inf -1) or the whole line (any
 * other inf; bound is then ignored), mapped onto (0, 1] by x = bound ± (1 - t)/t and integrated
 * there by bisection with the 15-point rule and extrapolation by the epsilon algorithm
 * (QUADPACK's QAGI). work and iwork as for _qag; they describe the subdivision of (0, 1]. info:
 * 0, 1, 2, 3 as for _qag, 4 the extrapolation does not converge (roundoff in the table), 5 the
 * integral diverges or converges too slowly; -6 limit < 1, -12 lenw < 4·limit; -1 f NULL. */
TV_EXPORT void TV_CDECL _qagi(scalar_callback f, double bound, int inf, double epsabs,
                              double epsrel, int limit, double *result, double *abserr, int *neval,
                              int *last, double *work, int lenw, int *iwork, int *info);
/* Reverse communication as _qag_r, requests 1-18; info -5 limit < 1, -11 lenw < 4·limit. */
TV_EXPORT void TV_CDECL _qagi_r(double bound, int inf, double epsabs, double epsrel, int limit,
                                double *result, double *abserr, int *neval, int *last,
                                double *work, int lenw, int *iwork, int *info, double *xx,
                                double yy, int *irev);

/* ---- Initial value problems ------------------------------------------------------------------ */

/* y' = f(t, y) for n equations from *t towards tout by Runge-Kutta-Fehlberg 4(5) steps (SLATEC's
 * DDERKF). *t and y[0..n) are advanced in place. rtol and atol hold n values each when itol is 1,
 * else one each; the solver may enlarge them in place (info 12). mode 0 integrates to tout, 1 takes
 * one step per call, 2 one step per call keeping the data that _derkf_int interpolates; any other
 * mode counts as 0, and the mode of the start holds for the whole problem. work: lwork >= 9n + 20
 * doubles (11n + 20 in mode 2); iwork: liwork >= 20 ints.
 * info is in/out: 0 starts a problem; to continue pass back the code last returned:
 *   1 t has reached tout (call again with a new tout), 2 one step taken (modes 1 and 2),
 *   11 10000 steps attempted in this call, 12 tolerances too small (enlarged in place),
 *   13 a component with atol = 0 has vanished (raise its atol), 14 10000 steps and the problem
 *   looks stiff, 15 the output points are so dense that they cut the step more than 100 times,
 *   16 refused: the five calls before this one did not advance t (start again with 0);
 *   -1 n < 1, -2 f NULL, -3 t equals tout or was changed since the last call, -5 tout behind t,
 *   -6 rtol < 0, -7 atol < 0, -11 lwork too small, -12 iwork upset (a wrong continuation code
 *   after a warning, or a counter or flag in iwork that the solver never leaves there: iwork
 *   carries the problem between calls and is the solver's), -13 liwork < 20, -14 info not 0, 1,
 *   2 or 11-15 (start again with 0),
 *   -8 a continuation whose itol is not the problem's (its rtol and atol have another length).
 * Codes below 0 or above 10 are reported. */
TV_EXPORT void TV_CDECL _derkf(int n, derkf_callback f, double *t, double *y, double tout,
                               double *rtol, double *atol, int itol, int mode, double *work,
                               int lwork, int *iwork, int liwork, int *info);
/* One step of the protocol: requests 1-11 ask for yp[0..n) = f(*tt, yy). work needs 7n + 20
 * doubles (9n + 20 in mode 2). info as for _derkf, numbered by this list: -2 t, -4 tout, -5 rtol,
 * -6 atol, -7 itol, -10 lwork, -11 iwork, -12 liwork, -13 info. A request is continued only with
 * the n, lwork, liwork, itol and mode its call began with; any other call begins a new call. A
 * request answered after the call's counters in iwork were written with values the solver never
 * leaves there ends the call with -11. */
TV_EXPORT void TV_CDECL _derkf_r(int n, double *t, double *y, double tout, double *rtol,
                                 double *atol, int itol, int mode, double *work, int lwork,
                                 int *iwork, int liwork, int *info, double *tt, double *yy,
                                 double *yp, int *irev);
/* y[0..n) := the solution at t from the last step taken in mode 2, by the quartic through both
 * ends of the step (values and derivatives) and its midpoint value at 0.6; work is that call's.
 * Outside the step the quartic extrapolates. */
TV_EXPORT void TV_CDECL _derkf_int(int n, double t, double *y, double *work);

#ifdef __cplusplus
}
#endif

#endif
