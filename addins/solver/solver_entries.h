// The solver entries that the commands bind by name but that this system's core library does not
// export: their argument lists and callbacks, as the commands call them. A library loaded in the
// core library's place (the reduced edition "TarvexLite", or tests/addins/solver/stand_in_core)
// may offer them; with the core library alone, choosing their methods ends in "DLL or entry not
// found". The commands take each entry's type with decltype(&_name) and never link it. Each entry
// answers info 0 for success (the initial value methods 1, below); any other info is a failure.
//
// The entries the core library does export (_hybrd1, _optif0, _lmdif1, _qag, _qagi, _derkf and
// their callback types) are declared in tarvex.h.
#ifndef TARVEX_SOLVER_ENTRIES_H
#define TARVEX_SOLVER_ENTRIES_H

#include "tarvex_callconv.h"
#include "tarvex.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Systems of nonlinear equations (fNLEq) ------------------------------------------------- */

/* iflag 1: F(x) into fvec[0..n); iflag 2: the Jacobian into fjac[i + ldfjac*j] (function i,
 * variable j). Setting iflag negative stops the solver. */
typedef void(TV_CDECL *hybrj1_callback)(int n, const double *x, double *fvec, int ldfjac,
                                        double *fjac, int *iflag);
/* Powell's hybrid method with the caller's Jacobian; wa: lwa >= n(3n+13)/2 doubles. */
TV_EXPORT void TV_CDECL _hybrj1(hybrj1_callback fcn, int n, double *x, double *fvec, double tol,
                                double *wa, int lwa, int *info);

/* f_k(x), k = 1..n, into *f: Brown's method asks for the functions one at a time. */
typedef void(TV_CDECL *sos_callback)(int n, const double *x, int k, double *f);
/* Tolerances on x (absolute, relative) and on f; iflg an option word; at most mxit iterations;
 * *iout a count the solver reports; rw: lrw doubles, iw: liw ints. */
TV_EXPORT void TV_CDECL _sos(sos_callback fnc, int n, double *x, double atolx, double rtolx,
                             double tolf, int iflg, int mxit, int *iout, double *rw, int lrw,
                             int *iw, int liw, int *info);

/* ---- Multivariate minimisation (fNLOpt) ----------------------------------------------------- */

/* Fills v (lv doubles) and iv (liv ints) with the defaults of the problem kind (2: general
 * minimisation) for _mnf and _mng. */
TV_EXPORT void TV_CDECL _ivset(int kind, double *v, int lv, int *iv, int liv);
/* f(x) into *f; *nf counts the points the solver has asked for, so that a gradient asked for with
 * the count of an earlier function value is at that same point. */
typedef void(TV_CDECL *mnf_calcf)(int n, const double *x, int *nf, double *f);
/* The gradient at x into g[0..n); *nf as for mnf_calcf. */
typedef void(TV_CDECL *mng_calcg)(int n, const double *x, int *nf, double *g);
/* Minimisation from function values (_mnf) or with gradients (_mng); d: n scale values; uiparm an
 * int passed on to nothing here (the commands pass 0); v[32] holds the tolerance. */
TV_EXPORT void TV_CDECL _mnf(int n, double *x, mnf_calcf calcf, double *d, int uiparm, double *v,
                             int lv, int *iv, int liv, int *info);
TV_EXPORT void TV_CDECL _mng(int n, double *x, mnf_calcf calcf, mng_calcg calcg, double *d,
                             int uiparm, double *v, int lv, int *iv, int liv, int *info);
/* The subspace-searching simplex method: tolerance tol, at most maxnfe evaluations, *scale (a
 * negative value: its magnitude for every variable), *fx and *nfe the value and count reached;
 * then the subspace sizes, the option words and the simplex coefficients; work: lwork doubles,
 * iwork: liwork ints. */
TV_EXPORT void TV_CDECL _subplex(int n, double *x, optif0_callback f, double tol, int maxnfe,
                                 double *scale, double *fx, int *nfe, int nsmin, int nsmax,
                                 int irepl, int ifxsw, double bonus, int nfstop, double alpha,
                                 double beta, double gamma, double delta, double psi,
                                 double omega, int mode, int nfxe, double fxscale, double *work,
                                 int lwork, int *iwork, int liwork, int *info);

/* ---- Nonlinear least squares (fNLLsq) ------------------------------------------------------- */

/* iflag 1: the m residuals into fvec; iflag 2: the m x n Jacobian into fjac[i + ldfjac*j]. */
typedef void(TV_CDECL *lmder1_callback)(int m, int n, const double *x, double *fvec, int ldfjac,
                                        double *fjac, int *iflag);
/* Levenberg-Marquardt with the caller's Jacobian: fjac of ldfjac x n, ipvt of n ints, wa of lwa
 * doubles. */
TV_EXPORT void TV_CDECL _lmder1(lmder1_callback fcn, int m, int n, double *x, double *fvec,
                                int ldfjac, double *fjac, double tol, int *ipvt, double *wa,
                                int lwa, int *info);
/* The m residuals at x into r; *nf counts the points asked for. */
typedef void(TV_CDECL *n2f_calcr)(int m, int n, const double *x, int *nf, double *r);
/* The m x n Jacobian at x into j (leading dimension m). */
typedef void(TV_CDECL *n2g_calcj)(int m, int n, const double *x, int *nf, double *j);
/* The adaptive nonlinear least-squares method from residuals (_n2f) or with the Jacobian (_n2g);
 * uiparm as for _mnf; v: lv doubles and iv: liv ints, all zero but the tolerance in v[32]. */
TV_EXPORT void TV_CDECL _n2f(int m, int n, double *x, n2f_calcr calcr, int uiparm, double *v,
                             int lv, int *iv, int liv, int *info);
TV_EXPORT void TV_CDECL _n2g(int m, int n, double *x, n2f_calcr calcr, n2g_calcj calcj,
                             int uiparm, double *v, int lv, int *iv, int liv, int *info);

/* ---- Quadrature (fQuad, fQuad2, fQuad3) ---------------------------------------------------- */

/* The integral in *result; abserr, neval, last and lst are the routine's reports, which the
 * commands do not read. work: lenw doubles and iwork: leniw ints (limit ints where no leniw is
 * passed), for at most limit subintervals, limlst cycles and maxp1 Chebyshev moments. */

/* Over [a, b], with extrapolation. */
TV_EXPORT void TV_CDECL _qags(scalar_callback f, double a, double b, double epsabs, double epsrel,
                              int limit, double *result, double *abserr, int *neval, int *last,
                              double *work, int lenw, int *iwork, int *info);
/* Over [a, b] by a double-exponential rule; mode an option word (the command passes 0). */
TV_EXPORT void TV_CDECL _defint(scalar_callback f, double a, double b, double eps, int mode,
                                double *result, int *neval, int *info);
/* The Cauchy principal value of the integral of f(x)/(x - c) over [a, b]. */
TV_EXPORT void TV_CDECL _qawc(scalar_callback f, double a, double b, double c, double epsabs,
                              double epsrel, int limit, double *result, double *abserr,
                              int *neval, int *last, double *work, int lenw, int *iwork,
                              int *info);
/* Over [a, b] with the weight (x-a)^alpha (b-x)^beta times 1, ln(x-a), ln(b-x) or both
 * (integr 1 to 4). */
TV_EXPORT void TV_CDECL _qaws(scalar_callback f, double a, double b, double alpha, double beta,
                              int integr, double epsabs, double epsrel, int limit,
                              double *result, double *abserr, int *neval, int *last,
                              double *work, int lenw, int *iwork, int *info);
/* Over [a, b] with the weight cos(omega x) (integr 1) or sin(omega x) (2). */
TV_EXPORT void TV_CDECL _qawo(scalar_callback f, double a, double b, double omega, int integr,
                              double epsabs, double epsrel, int limit, int maxp1,
                              double *result, double *abserr, int *neval, int *last,
                              double *work, int lenw, int *iwork, int leniw, int *info);
/* Over [a, +inf) by a double-exponential rule. */
TV_EXPORT void TV_CDECL _dehint(scalar_callback f, double a, double eps, double *result,
                                double *abserr, int *neval, int *info);
/* Over [a, +inf) with the weight cos(omega x) (integr 1) or sin(omega x) (2), cycle by cycle. */
TV_EXPORT void TV_CDECL _qawf(scalar_callback f, double a, double omega, int integr,
                              double epsabs, int limlst, int limit, int maxp1, double *result,
                              double *abserr, int *neval, int *lst, double *work, int lenw,
                              int *iwork, int leniw, int *info);
/* Over [a, +inf) with the weight cos(omega x) (integr 0) or sin(omega x) (1), by a
 * double-exponential rule. */
TV_EXPORT void TV_CDECL _deoint(scalar_callback f, double a, double omega, int integr,
                                double eps, double *result, double *abserr, int *neval,
                                int *info);
/* Over the whole line by a double-exponential rule. */
TV_EXPORT void TV_CDECL _deiint(scalar_callback f, double eps, double *result, double *abserr,
                                int *info);

/* ---- Initial value problems (fODE) -------------------------------------------------------- */

/* y' = f(t, y) for n equations from *t to tout; *t and y[0..n) are advanced in place; rtol and
 * atol one value each (itol 0). *info: 0 starts a problem; it comes back 1 when t has reached
 * tout, and passed back unchanged it continues the problem from there; any other value is a
 * failure. work (lwork doubles) and iwork (liwork ints) carry the problem between calls; their
 * first 20 elements are optional inputs, 0 for the defaults. Each 0 that the command passes for a
 * routine or array the method does not use (an output routine, a Jacobian, a mass matrix, user
 * parameters) is a null pointer; every other 0 is an int option left at its default. */
TV_EXPORT void TV_CDECL _deabm(int n, derkf_callback f, double *t, double *y, double tout,
                               double *rtol, double *atol, int itol, int mode, int stop,
                               double *work, int lwork, int *iwork, int liwork, int *info);
TV_EXPORT void TV_CDECL _debdf(int n, derkf_callback f, double *t, double *y, double tout,
                               double *rtol, double *atol, int itol, int mode, int stop,
                               int jacobian, int banded, double *work, int lwork, int *iwork,
                               int liwork, int *info);
TV_EXPORT void TV_CDECL _dopri5(int n, derkf_callback f, double *t, double *y, double tout,
                                double *rtol, double *atol, int itol, void *solout, int iout,
                                double *work, int lwork, int *iwork, int liwork, double *rpar,
                                int *ipar, int dense, int *icont, int *info);
TV_EXPORT void TV_CDECL _dop853(int n, derkf_callback f, double *t, double *y, double tout,
                                double *rtol, double *atol, int itol, void *solout, int iout,
                                double *work, int lwork, int *iwork, int liwork, double *rpar,
                                int *ipar, int dense, int *icont, int *info);
/* A full Jacobian by differences (mljac = mujac = n) and the identity mass matrix (mlmas =
 * mumas = n); work2 is a second work array of lwork2 doubles. */
TV_EXPORT void TV_CDECL _radau(int n, derkf_callback f, double *t, double *y, double tout,
                               double *rtol, double *atol, int itol, void *jac, int ijac,
                               int mljac, int mujac, void *mas, int imas, int mlmas, int mumas,
                               void *solout, int iout, double *work, int lwork, int *iwork,
                               int liwork, double *work2, int lwork2, int *info);

#ifdef __cplusplus
}
#endif

#endif
