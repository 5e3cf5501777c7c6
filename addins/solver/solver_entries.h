/* The solver entries that the commands bind by name and that the core library does not offer (a
 * library loaded in its place may): their argument lists as the commands pass them. The commands
 * read only what these comments name; every other output is left to the routine. Wherever a
 * command passes 0 for a routine the method does not use (an output routine, a Jacobian, a
 * mass matrix, a user parameter array) the argument is a null pointer; every other 0 is an int.
 * The entries the core library offers (_qag, _qagi, _derkf, ...) are declared in tarvex.h. */
#ifndef TARVEX_SOLVER_ENTRIES_H
#define TARVEX_SOLVER_ENTRIES_H

#include "tarvex.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Quadrature: the integral in *result when *info comes back 0 ---- */

/* Finite interval [a, b]. */
typedef void(TV_CDECL *qags_entry)(scalar_callback f, double a, double b, double epsabs,
                                   double epsrel, int limit, double *result, double *abserr,
                                   int *neval, int *last, double *work, int lenw, int *iwork,
                                   int *info);
typedef void(TV_CDECL *defint_entry)(scalar_callback f, double a, double b, double eps, int mode,
                                     double *result, int *neval, int *info);
/* The Cauchy principal value of f(x)/(x - c). */
typedef void(TV_CDECL *qawc_entry)(scalar_callback f, double a, double b, double c, double epsabs,
                                   double epsrel, int limit, double *result, double *abserr,
                                   int *neval, int *last, double *work, int lenw, int *iwork,
                                   int *info);
/* The weight (x-a)^alpha (b-x)^beta times 1, ln(x-a), ln(b-x) or both (integr 1 to 4). */
typedef void(TV_CDECL *qaws_entry)(scalar_callback f, double a, double b, double alpha,
                                   double beta, int integr, double epsabs, double epsrel,
                                   int limit, double *result, double *abserr, int *neval,
                                   int *last, double *work, int lenw, int *iwork, int *info);
/* The weight cos(omega x) (integr 1) or sin(omega x) (2). */
typedef void(TV_CDECL *qawo_entry)(scalar_callback f, double a, double b, double omega,
                                   int integr, double epsabs, double epsrel, int limit,
                                   int maxp1, double *result, double *abserr, int *neval,
                                   int *last, double *work, int lenw, int *iwork, int leniw,
                                   int *info);

/* Half-line [a, +inf). */
typedef void(TV_CDECL *dehint_entry)(scalar_callback f, double a, double eps, double *result,
                                     double *abserr, int *neval, int *info);
/* The weight cos(omega x) (integr 1) or sin(omega x) (2), over at most limlst cycles. */
typedef void(TV_CDECL *qawf_entry)(scalar_callback f, double a, double omega, int integr,
                                   double epsabs, int limlst, int limit, int maxp1,
                                   double *result, double *abserr, int *neval, int *lst,
                                   double *work, int lenw, int *iwork, int leniw, int *info);
/* The weight cos(omega x) (integr 0) or sin(omega x) (1). */
typedef void(TV_CDECL *deoint_entry)(scalar_callback f, double a, double omega, int integr,
                                     double eps, double *result, double *abserr, int *neval,
                                     int *info);

/* The whole line. */
typedef void(TV_CDECL *deiint_entry)(scalar_callback f, double eps, double *result,
                                     double *abserr, int *info);

/* ---- Initial value problems ----
 * y' = f(t, y) for n equations from *t to tout, t and y advanced in place; rtol and atol one value
 * each (itol 0). *info is 0 to start a problem and comes back 1 when t has reached tout; passed
 * back unchanged it continues the problem. work and iwork belong to the problem while it runs. */
typedef void(TV_CDECL *deabm_entry)(int n, derkf_callback f, double *t, double *y, double tout,
                                    double *rtol, double *atol, int itol, int mode, int stop,
                                    double *work, int lwork, int *iwork, int liwork, int *info);
typedef void(TV_CDECL *debdf_entry)(int n, derkf_callback f, double *t, double *y, double tout,
                                    double *rtol, double *atol, int itol, int mode, int stop,
                                    int jacobian, int banded, double *work, int lwork,
                                    int *iwork, int liwork, int *info);
/* _dopri5 and _dop853. */
typedef void(TV_CDECL *dopri_entry)(int n, derkf_callback f, double *t, double *y, double tout,
                                    double *rtol, double *atol, int itol, void *solout, int iout,
                                    double *work, int lwork, int *iwork, int liwork,
                                    double *rpar, int *ipar, int dense, int *icont, int *info);
/* A full Jacobian (mljac = mujac = n) and the identity mass matrix (mlmas = mumas = n); work2 is
 * a second work array of lwork2 doubles. */
typedef void(TV_CDECL *radau_entry)(int n, derkf_callback f, double *t, double *y, double tout,
                                    double *rtol, double *atol, int itol, void *jac, int ijac,
                                    int mljac, int mujac, void *mas, int imas, int mlmas,
                                    int mumas, void *solout, int iout, double *work, int lwork,
                                    int *iwork, int liwork, double *work2, int lwork2, int *info);

#ifdef __cplusplus
}
#endif

#endif
