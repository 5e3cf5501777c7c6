/* Tarvex: the VBA layer (entry points Tv...), as a VBA module declares them.
 *
 * Every scalar is passed by reference; option letters are zero-terminated strings of which only the
 * first byte counts (a null pointer counts as the character 0); arrays are SAFEARRAY descriptors
 * passed by reference; Info is a 32-bit integer by reference. On 32-bit Windows the entry points are
 * stdcall. */
#ifndef TARVEX_VBA_H
#define TARVEX_VBA_H

#include <stdint.h>

#include "tarvex.h"

/* The array record: a VBA array argument is a SAFEARRAY **. */
#include "tarvex_safearray.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Machine constants, IEEE special values and the constant table -------------------------- */

TV_EXPORT double TV_STDCALL TvD1mach(const int32_t *i);
TV_EXPORT float TV_STDCALL TvR1mach(const int32_t *i);
TV_EXPORT int32_t TV_STDCALL TvI1mach(const int32_t *i);
TV_EXPORT double TV_STDCALL TvDlamch(const char *cmach);
TV_EXPORT float TV_STDCALL TvSlamch(const char *cmach);
/* 1 or 0 as a Long (not a VARIANT_BOOL). */
TV_EXPORT int32_t TV_STDCALL TvLsame(const char *ca, const char *cb);
/* Info 0, or -1 when N is outside the table (the result is then 0.0). */
TV_EXPORT double TV_STDCALL TvD1num(const int32_t *n, int32_t *info);
TV_EXPORT double TV_STDCALL TvDconst(const int32_t *n, int32_t *info);

/* ---- MT19937 random numbers ----------------------------------------------------------------- */

/* The stream of _init_genrand and its kin. A Long seed counts as its 32 bits unsigned; words of
 * 2^31 and more come back as negative Longs. */
TV_EXPORT void TV_STDCALL TvInitGenrand(const int32_t *seed);
TV_EXPORT int32_t TV_STDCALL TvGenrandInt32(void);
TV_EXPORT int32_t TV_STDCALL TvGenrandInt31(void);
TV_EXPORT double TV_STDCALL TvGenrandRes53(void);

/* ---- LAPACK drivers ------------------------------------------------------------------------- */

/* The C drivers for VBA callers. Matrices are two-dimensional Double arrays of any lower bounds,
 * used in place (their first extent is the leading dimension, so a larger array holds the problem in
 * its upper left corner); B may be a one-dimensional Double array when NRHS is 1; IPiv is a Long
 * array, W and Ci Double arrays. Info: -k for the k-th argument of these lists (an array that is not
 * there, too small, or whose elements are not of its type's size, 8 bytes for a Double array and 4
 * for a Long one, included), -100/-101 when the first/second work array cannot be had, otherwise
 * the C entry point's own Info (LAPACK's codes in the C numbering, reported on the standard error
 * stream). Zero sizes return at once with Info 0. */
TV_EXPORT double TV_STDCALL TvDlange(const char *norm, const int32_t *m, const int32_t *n,
                                     SAFEARRAY **a, int32_t *info);
TV_EXPORT double TV_STDCALL TvDlansy(const char *norm, const char *uplo, const int32_t *n,
                                     SAFEARRAY **a, int32_t *info);
TV_EXPORT void TV_STDCALL TvDgesv(const int32_t *n, SAFEARRAY **a, SAFEARRAY **ipiv, SAFEARRAY **b,
                                  int32_t *info, const int32_t *nrhs);
TV_EXPORT void TV_STDCALL TvDgecon(const char *norm, const int32_t *n, SAFEARRAY **a,
                                   const double *anorm, double *rcond, int32_t *info);
TV_EXPORT void TV_STDCALL TvDposv(const char *uplo, const int32_t *n, SAFEARRAY **a, SAFEARRAY **b,
                                  int32_t *info, const int32_t *nrhs);
TV_EXPORT void TV_STDCALL TvDpocon(const char *uplo, const int32_t *n, SAFEARRAY **a,
                                   const double *anorm, double *rcond, int32_t *info);
TV_EXPORT void TV_STDCALL TvDsyev(const char *jobz, const char *uplo, const int32_t *n, SAFEARRAY **a,
                                  SAFEARRAY **w, int32_t *info);
TV_EXPORT void TV_STDCALL TvDgels(const char *trans, const int32_t *m, const int32_t *n,
                                  SAFEARRAY **a, SAFEARRAY **b, int32_t *info, const int32_t *nrhs);
/* Job -1 does not look at Ci (it may be an undimensioned array). */
TV_EXPORT void TV_STDCALL TvDgecov(const int32_t *job, const int32_t *n, SAFEARRAY **a,
                                   SAFEARRAY **ci, int32_t *info);

/* ---- Real elementary functions and classification ------------------------------------------ */

/* The classification answers a VBA Boolean: -1 true, 0 false. */
TV_EXPORT VARIANT_BOOL TV_STDCALL TvIsFinite(const double *x);
TV_EXPORT VARIANT_BOOL TV_STDCALL TvIsInf(const double *x);
TV_EXPORT VARIANT_BOOL TV_STDCALL TvIsNan(const double *x);
TV_EXPORT VARIANT_BOOL TV_STDCALL TvIsNormal(const double *x);
TV_EXPORT VARIANT_BOOL TV_STDCALL TvSignbit(const double *x);

/* Info is -1 (and the result NaN) for an argument outside the domain, 1 when the function set
 * errno (a domain error no check caught, overflow, pole, underflow), 0 otherwise. TvAtan2 and
 * TvAcosh refuse their argument the same way but never answer 1; TvAtan2 refuses X = Y = 0 with the
 * result 0. TvFma rounds X*Y before adding Z. */
TV_EXPORT double TV_STDCALL TvFactorial(const int32_t *n, int32_t *info);
TV_EXPORT double TV_STDCALL TvFma(const double *x, const double *y, const double *z);
TV_EXPORT double TV_STDCALL TvHypot(const double *x, const double *y, int32_t *info);
TV_EXPORT double TV_STDCALL TvCbrt(const double *x);
TV_EXPORT double TV_STDCALL TvExpm1(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvExp2(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvLog1p(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvLog2(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvLog10(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvSqrt1pm1(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvPowm1(const double *x, const double *y, int32_t *info);
TV_EXPORT double TV_STDCALL TvSinpi(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvCospi(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvAcos(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvAsin(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvAtan2(const double *y, const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvCosh(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvSinh(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvTanh(const double *x);
TV_EXPORT double TV_STDCALL TvAcosh(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvAsinh(const double *x);
TV_EXPORT double TV_STDCALL TvAtanh(const double *x, int32_t *info);

/* ---- Complex arithmetic and complex elementary functions ------------------------------------ */

/* Complex numbers are the dcomplex record (a VBA type of two Doubles), by reference; complex results
 * are returned by value. As the C operations of the same names. */
TV_EXPORT double TV_STDCALL TvCreal(const dcomplex *z);
TV_EXPORT double TV_STDCALL TvCimag(const dcomplex *z);
TV_EXPORT double TV_STDCALL TvCabs(const dcomplex *z);
TV_EXPORT double TV_STDCALL TvCarg(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvConj(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCproj(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCmplx(const double *re, const double *im);
TV_EXPORT dcomplex TV_STDCALL TvCpolar(const double *r, const double *theta);
TV_EXPORT dcomplex TV_STDCALL TvCminus(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCadd(const dcomplex *z1, const dcomplex *z2);
TV_EXPORT dcomplex TV_STDCALL TvCdadd(const dcomplex *z, const double *d);
TV_EXPORT dcomplex TV_STDCALL TvCsub(const dcomplex *z1, const dcomplex *z2);
TV_EXPORT dcomplex TV_STDCALL TvCdsub(const dcomplex *z, const double *d);
TV_EXPORT dcomplex TV_STDCALL TvDcsub(const double *d, const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCmul(const dcomplex *z1, const dcomplex *z2);
TV_EXPORT dcomplex TV_STDCALL TvCdmul(const dcomplex *z, const double *d);
TV_EXPORT dcomplex TV_STDCALL TvCdiv(const dcomplex *z1, const dcomplex *z2);
TV_EXPORT dcomplex TV_STDCALL TvCddiv(const dcomplex *z, const double *d);
TV_EXPORT dcomplex TV_STDCALL TvDcdiv(const double *d, const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCpow(const dcomplex *z1, const dcomplex *z2);
TV_EXPORT dcomplex TV_STDCALL TvCdpow(const dcomplex *z, const double *d);
TV_EXPORT dcomplex TV_STDCALL TvCipow(const dcomplex *z, const int32_t *n);

/* The C99 functions, without Info; the library's own four with Info 1 when errno was set. */
TV_EXPORT dcomplex TV_STDCALL TvCsqrt(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCcbrt(const dcomplex *z, int32_t *info);
TV_EXPORT dcomplex TV_STDCALL TvCexp(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvClog(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCexpm1(const dcomplex *z, int32_t *info);
TV_EXPORT dcomplex TV_STDCALL TvClog1p(const dcomplex *z, int32_t *info);
TV_EXPORT dcomplex TV_STDCALL TvCcos(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCsin(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCtan(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCacos(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCasin(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCatan(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCcosh(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCsinh(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCtanh(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCacosh(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCasinh(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCatanh(const dcomplex *z);
TV_EXPORT dcomplex TV_STDCALL TvCcot(const dcomplex *z, int32_t *info);

/* ---- Special functions ---------------------------------------------------------------------- */

/* Info 0, -k when argument k is refused (the result is then NaN and nothing is computed), or 1 when
 * the computation set errno (the value is then NaN for a domain error, an infinity, a subnormal or
 * zero for a range error). TvLi gives -1 for a domain error instead of 1; TvErf has no Info.
 * Kode 1 gives I0, I1, K0, K1; Kode 2 their scaled forms exp(-|x|) I0(x), exp(-|x|) I1(x),
 * exp(x) K0(x), exp(x) K1(x). */
/* Chebyshev series of the first N elements of C (a one-dimensional Double array, any lower bound). */
TV_EXPORT double TV_STDCALL TvChebs(SAFEARRAY **c, const int32_t *n, const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvLi(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvEi(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvE1(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvGamma(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvLngam(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvDigamma(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvErf(const double *x);
TV_EXPORT double TV_STDCALL TvErfc(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvBesj0(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvBesj1(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvBesjnu(const double *nu, const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvBesy0(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvBesy1(const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvBesynu(const double *nu, const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvBesi0(const double *x, int32_t *info, const int32_t *kode);
TV_EXPORT double TV_STDCALL TvBesi1(const double *x, int32_t *info, const int32_t *kode);
TV_EXPORT double TV_STDCALL TvBesinu(const double *nu, const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvBesk0(const double *x, int32_t *info, const int32_t *kode);
TV_EXPORT double TV_STDCALL TvBesk1(const double *x, int32_t *info, const int32_t *kode);
TV_EXPORT double TV_STDCALL TvBesknu(const double *nu, const double *x, int32_t *info);
TV_EXPORT double TV_STDCALL TvCelli1(const double *k, int32_t *info);
TV_EXPORT double TV_STDCALL TvCelli2(const double *k, int32_t *info);
TV_EXPORT double TV_STDCALL TvCelli3(const double *n, const double *k, int32_t *info);

/* ---- Zero finder and Brent minimiser -------------------------------------------------------- */

/* The user function of TvDfzero and TvDfmin: a VBA Function of one Double, taken by reference,
 * returning a Double; passed by value as the address AddressOf gives. */
typedef double(TV_STDCALL *vba_scalar_function)(double *x);

/* A zero of F between B and C, as _dfzero: B the estimate, C the other end, Info its codes, and
 * -1 for an F of 0 (B and C then stay as they were). */
TV_EXPORT void TV_STDCALL TvDfzero(vba_scalar_function f, double *b, double *c, const double *r,
                                   const double *re, const double *ae, int32_t *info);
/* Reverse communication: IRev 0 starts; while IRev comes back 1, put F(XX) into YY and call again
 * with everything else unchanged. Info -9 (and IRev 0) for an IRev other than 0 and 1, or for a
 * continuation of a problem that has ended or that another problem of the zero finder replaced. */
TV_EXPORT void TV_STDCALL TvDfzero_r(double *b, double *c, const double *r, const double *re,
                                     const double *ae, int32_t *info, double *xx, const double *yy,
                                     int32_t *irev);
/* A local minimum of F on [A, B], as _dfmin; the abscissa goes to Xmin. An F of 0 leaves Xmin as it
 * was. */
TV_EXPORT void TV_STDCALL TvDfmin(const double *a, const double *b, vba_scalar_function f,
                                  const double *tol, double *xmin);
/* Reverse communication: IRev 0 starts; while IRev comes back 1, put F(XX) into FX and call again;
 * at IRev 0, XX is the abscissa. A non-zero IRev that finds no problem of its own in progress starts
 * one. */
TV_EXPORT void TV_STDCALL TvDfmin_r(const double *a, const double *b, const double *tol, double *xx,
                                    const double *fx, int32_t *irev);

/* ---- Systems of nonlinear equations (MINPACK's HYBRD1) -------------------------------------- */

/* The user procedure of TvHybrd1: a VBA Sub (N, X(), Fvec(), IFlag), all by reference, that fills
 * Fvec(0..N-1) with F(X) and may set IFlag negative to stop. */
typedef void(TV_STDCALL *vba_hybrd1_sub)(int32_t *n, SAFEARRAY **x, SAFEARRAY **fvec,
                                         int32_t *iflag);

/* A zero of N functions in N unknowns, as _hybrd1. Info: the codes of _hybrd1, with -1 Fcn 0,
 * -2 N < 1, -3 X or -4 Fvec not a Double vector of at least N elements, -5 Tol < 0, -100 no
 * workspace. */
TV_EXPORT void TV_STDCALL TvHybrd1(vba_hybrd1_sub fcn, const int32_t *n, SAFEARRAY **x,
                                   SAFEARRAY **fvec, const double *tol, int32_t *info);
/* Reverse communication: IRev 0 starts; while IRev comes back 1 or 2, put F(XX) into YY(0..N-1)
 * and call again with everything else unchanged. Info: the codes of _hybrd1_r, with -1 N < 1,
 * -2 X, -3 Fvec, -6 XX, -7 YY not a Double vector of at least N elements, -8 an IRev other than
 * 0, 1, 2 or a continuation without its problem in progress, -100 no workspace, -300 a request
 * this form does not know. */
TV_EXPORT void TV_STDCALL TvHybrd1_r(const int32_t *n, SAFEARRAY **x, SAFEARRAY **fvec,
                                     const double *tol, int32_t *info, SAFEARRAY **xx,
                                     SAFEARRAY **yy, int32_t *irev);

/* ---- Nonlinear least squares ---------------------------------------------------------------- */

/* The user procedure of TvLmdif1: a VBA Sub (M As Long, N As Long, X() As Double, Fvec() As Double,
 * IFlag As Long), every argument by reference, that fills Fvec(0..M-1) with the residuals at X;
 * IFlag is 1 for an ordinary evaluation and 2 for a finite-difference point; set it negative to
 * stop. X and Fvec are fresh zero-based arrays; changes to X, M and N are ignored. */
typedef void(TV_STDCALL *vba_lmdif1_procedure)(int32_t *m, int32_t *n, SAFEARRAY **x,
                                                SAFEARRAY **fvec, int32_t *iflag);

/* Least squares, as _lmdif1: X (at least N Doubles) the start and the solution, Fvec (at least M)
 * the residuals; Kind the kind of convergence (1-4 on success, 0 otherwise). Info as _lmdif1, with
 * -1 for Fcn 0, -4 and -5 for X and Fvec refused, -100 and -101 for the double and integer work
 * arrays. */
TV_EXPORT void TV_STDCALL TvLmdif1(vba_lmdif1_procedure fcn, const int32_t *m, const int32_t *n,
                                   SAFEARRAY **x, SAFEARRAY **fvec, const double *tol,
                                   int32_t *info, int32_t *kind);
/* Reverse communication: IRev 0 starts; while IRev comes back 1 (the starting or a trial point) or
 * 2 (a finite-difference point), put F(XX) into YY (M values) and call again with everything else
 * unchanged. Info as _lmdif1_r (-1 M < N, -2 N < 1, -5 Tol < 0), with -3, -4, -7, -8 for X, Fvec,
 * XX, YY refused, -9 for an IRev other than 0, 1 and 2 or a continuation of a problem that has
 * ended, was replaced or changed M or N, -100/-101 the work arrays. */
TV_EXPORT void TV_STDCALL TvLmdif1_r(const int32_t *m, const int32_t *n, SAFEARRAY **x,
                                     SAFEARRAY **fvec, const double *tol, int32_t *info,
                                     SAFEARRAY **xx, SAFEARRAY **yy, int32_t *irev,
                                     int32_t *kind);

/* ---- Unconstrained minimisation (UNCMIN's OPTIF0) ------------------------------------------ */

/* The user procedure of TvOptif0: a VBA Sub (N As Long, X() As Double, Fval As Double), every
 * argument by reference; it stores f(X) in Fval. X is a fresh 0-based array of N values. */
typedef void(TV_STDCALL *vba_optif0_procedure)(int32_t *n, SAFEARRAY **x, double *fval);

/* A local minimum of Fcn from X, as _optif0: the minimiser into Xpls and its value into Fpls (X, at
 * least N Doubles, is overwritten). Info: as _optif0; -1 N <= 0 (N = 1 reaches _optif0, which
 * refuses it with its report); -2 X refused, -3 Fcn 0, -4 Xpls refused; -100 no workspace. */
TV_EXPORT void TV_STDCALL TvOptif0(const int32_t *n, SAFEARRAY **x, vba_optif0_procedure fcn,
                                   SAFEARRAY **xpls, double *fpls, int32_t *info);
/* Reverse communication: IRev 0 starts; while IRev comes back 1, put f(XX) into YY and call again
 * with everything else unchanged. Info: as _optif0_r; -1 N < 2; -2 X, -3 Xpls, -6 XX refused;
 * -8 an IRev other than 0 and 1, or a continuation of a problem that has ended or that another
 * problem of the family replaced; -100 no workspace. IRev comes back 0 on every refusal. */
TV_EXPORT void TV_STDCALL TvOptif0_r(const int32_t *n, SAFEARRAY **x, SAFEARRAY **xpls,
                                     double *fpls, int32_t *info, SAFEARRAY **xx, const double *yy,
                                     int32_t *irev);

/* ---- Zeros of real polynomials -------------------------------------------------------------- */

/* The zeros Zr(k) + i Zi(k) of A(1) z^N + ... + A(N+1), with error radii S(k), through _rpzero2.
 * Iflag 0: the routine chooses the starting values; otherwise Zr, Zi hold them. MaxIter <= 0 stands
 * for 25 N sweeps. Info: as _rpzero2 (1 no convergence, -1 N <= 0, -2 A(1) = 0), and -2, -3, -4, -6
 * for an array A (at least N+1 Doubles), Zr, Zi, S (at least N) that is refused; -100 when the
 * workspace cannot be had. */
TV_EXPORT void TV_STDCALL TvRpzero2(const int32_t *n, SAFEARRAY **a, SAFEARRAY **zr, SAFEARRAY **zi,
                                    const int32_t *iflag, SAFEARRAY **s, int32_t *info,
                                    int32_t *iter, const int32_t *maxiter);

/* ---- Real FFT ------------------------------------------------------------------------------- */

/* The C real FFT for VBA callers. R and WSave are one-dimensional Double arrays of any lower bounds,
 * used in place; their extents are the lengths the C entry points check (R must hold
 * Inc·(N-1)+1 elements, WSave N + log2 N + 4); the work array of N doubles is the library's. Inc
 * comes last, after Info. Info: -1 N < 1; -2 R missing, not Double or too short (TvRfft1i: WSave);
 * -3 WSave missing, not Double, too short or not filled for N; -5 Inc < 1; -100 no work array. The
 * report on the standard error stream is the C entry point's, in its own numbering. */
TV_EXPORT void TV_STDCALL TvRfft1i(const int32_t *n, SAFEARRAY **wsave, int32_t *info);
TV_EXPORT void TV_STDCALL TvRfft1f(const int32_t *n, SAFEARRAY **r, SAFEARRAY **wsave,
                                   int32_t *info, const int32_t *inc);
TV_EXPORT void TV_STDCALL TvRfft1b(const int32_t *n, SAFEARRAY **r, SAFEARRAY **wsave,
                                   int32_t *info, const int32_t *inc);

/* ---- Piecewise cubic Hermite interpolation -------------------------------------------------- */

/* As _pchse, _pchfe and _pchia (tarvex.h) over VBA arrays: F and D are read (and D written) from
 * element Off (0-based from the array's first element, whatever its lower bound), with stride
 * Incfd, so each needs (N-1)*Incfd + Off + 1 elements. Skip is a VBA Boolean (any non-zero value is
 * true). Info -k names the k-th argument; -100: the work array could not be allocated. */
TV_EXPORT void TV_STDCALL TvPchse(const int32_t *n, SAFEARRAY **x, SAFEARRAY **f, SAFEARRAY **d,
                                  int32_t *info, const int32_t *off, const int32_t *incfd);
TV_EXPORT void TV_STDCALL TvPchfe(const int32_t *n, SAFEARRAY **x, SAFEARRAY **f, SAFEARRAY **d,
                                  const int32_t *ne, SAFEARRAY **xe, SAFEARRAY **fe, int32_t *info,
                                  const VARIANT_BOOL *skip, const int32_t *off,
                                  const int32_t *incfd);
TV_EXPORT double TV_STDCALL TvPchia(const int32_t *n, SAFEARRAY **x, SAFEARRAY **f, SAFEARRAY **d,
                                    const double *a, const double *b, int32_t *info,
                                    const VARIANT_BOOL *skip, const int32_t *off,
                                    const int32_t *incfd);

/* ---- Quadrature ---------------------------------------------------------------------------- */

/* As _qk15, _qag and _qagi (tarvex.h), F a VBA Function of one Double (by reference) returning a
 * Double, passed by value as the address AddressOf gives; every other argument by reference. An F
 * of 0 is never called: TvQk15 then returns at once, TvQag and TvQagi give Info -1; no result is
 * written. */
TV_EXPORT void TV_STDCALL TvQk15(vba_scalar_function f, const double *a, const double *b,
                                 double *result, double *abserr, double *resabs, double *resasc);
/* Reverse communication: IRev 0 starts; while IRev comes back 1, put F(XX) into YY and call again.
 * An IRev other than 0 and 1 returns at once, changing nothing. */
TV_EXPORT void TV_STDCALL TvQk15_r(const double *a, const double *b, double *result, double *xx,
                                   const double *yy, int32_t *irev, double *abserr, double *resabs,
                                   double *resasc);
/* EpsAbs not positive (or NaN) counts as 0, EpsRel below 0 as 1.0E-12, Limit not positive as 100;
 * the caller's values stay as they are. The workspace is the library's: Info -100 (4·Limit doubles)
 * or -101 (Limit Longs) when it cannot be had; otherwise Info as _qag's (_qagi's). */
TV_EXPORT void TV_STDCALL TvQag(vba_scalar_function f, const double *a, const double *b,
                                double *result, int32_t *info, double *abserr, int32_t *neval,
                                const double *epsabs, const double *epsrel, const int32_t *key,
                                const int32_t *limit, int32_t *last);
/* Reverse communication: IRev 0 starts (EpsAbs, EpsRel and Limit are read then only); while IRev
 * comes back 1, put F(XX) into YY and call again with IRev 1. Info -7 (IRev 0, workspace freed) for
 * an IRev other than 0 and 1, or a continuation with no problem of the family in progress;
 * -100/-101 as for TvQag; -300 an unknown request state. */
TV_EXPORT void TV_STDCALL TvQag_r(const double *a, const double *b, double *result,
                                  int32_t *info, double *xx, const double *yy, int32_t *irev,
                                  double *abserr, int32_t *neval, const double *epsabs,
                                  const double *epsrel, const int32_t *key, const int32_t *limit,
                                  int32_t *last);
TV_EXPORT void TV_STDCALL TvQagi(vba_scalar_function f, const double *bound, const int32_t *inf,
                                 double *result, int32_t *info, double *abserr, int32_t *neval,
                                 const double *epsabs, const double *epsrel, const int32_t *limit,
                                 int32_t *last);
TV_EXPORT void TV_STDCALL TvQagi_r(const double *bound, const int32_t *inf, double *result,
                                   int32_t *info, double *xx, const double *yy, int32_t *irev,
                                   double *abserr, int32_t *neval, const double *epsabs,
                                   const double *epsrel, const int32_t *limit, int32_t *last);

/* ---- Initial value problems ---------------------------------------------------------------- */

/* The derivative procedure of TvDerkf: a VBA Sub (N As Long, T As Double, Y() As Double,
 * Yp() As Double), everything by reference, storing dy/dt at (T, Y) in Yp(); passed by value as the
 * address AddressOf gives. Y() and Yp() are the library's zero-based arrays of N elements. */
typedef void(TV_STDCALL *vba_derkf_procedure)(int32_t *n, double *t, SAFEARRAY **y,
                                              SAFEARRAY **yp);

/* _derkf for VBA callers. Info is the start or continuation code, as for _derkf (0 starts, the code
 * last returned continues, a negative Info only frees the work array, once the tests of N and Y()
 * have passed); the library keeps its work array, with copies of the tolerances, from the start
 * until a call ends with a negative Info.
 * RTol() and ATol() are read at the start: both of at least N elements give vector tolerances,
 * otherwise their first elements serve for all components. After a step in Mode 2 (Info 2) Work
 * receives the work array's address (its low 32 bits on 64-bit systems) for TvDerkfInt.
 * Info: -1 N <= 0, -2 F 0, -3 T, -4 Y() shorter than N, -5 Tout, -6 RTol(), -7 ATol() (empty, not
 * Double, or a negative tolerance), -8 a continuation without a problem of N equations started or a
 * code that does not continue, -100 no work array; positive codes as _derkf. */
TV_EXPORT void TV_STDCALL TvDerkf(const int32_t *n, vba_derkf_procedure f, double *t,
                                  SAFEARRAY **y, const double *tout, SAFEARRAY **rtol,
                                  SAFEARRAY **atol, int32_t *info, const int32_t *mode,
                                  int32_t *work);
/* Reverse communication: IRev 0 with Info 0 starts, IRev 0 with the code last returned continues
 * towards a new Tout; while IRev comes back 1, put F(TT, YY) into YP() and call again with IRev 1.
 * Info: -1 N, -2 T, -3 Y(), -4 Tout, -5 RTol(), -6 ATol(), -7 a continuation without a problem of
 * N equations started or a code that does not continue, -9 YY(), -10 YP(), -11 an IRev other than
 * 0 and 1 or a continuation of a call that is over, -100 no work array, -300 an unknown state. */
TV_EXPORT void TV_STDCALL TvDerkf_r(const int32_t *n, double *t, SAFEARRAY **y,
                                    const double *tout, SAFEARRAY **rtol, SAFEARRAY **atol,
                                    int32_t *info, double *tt, SAFEARRAY **yy, SAFEARRAY **yp,
                                    int32_t *irev, const int32_t *mode, int32_t *work);
/* Y() := the solution at T from the last Mode 2 step of TvDerkf or TvDerkf_r, whose work array
 * Work names (passed by value). Info: -1 N <= 0, -3 Y() shorter than N, -4 Work not the address of
 * the work array of the problem that TvDerkf or TvDerkf_r holds, or N not that problem's N. */
TV_EXPORT void TV_STDCALL TvDerkfInt(const int32_t *n, const double *t, SAFEARRAY **y,
                                     int32_t work, int32_t *info);

#ifdef __cplusplus
}
#endif

#endif
