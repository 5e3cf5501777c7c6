// The quadrature family (QUADPACK's 15-point rule, QAG and QAGI) recast in reverse communication:
// internal to the library; the entry points _qk15, _qag, _qagi, their `_r` forms and the Tv forms
// call it. Every argument is passed by address, as in the published routines; arrays are 1-based in
// the comments (ALIST(1) is alist[0]).
//
// The seven local rules hand out requests 1-5 (DQK15I_R 1-6) and 0 when their four results are
// written. The cores reserve a block of their own request numbers for each rule they run: DQAGE_R
// 1-5 for the first approximation over [A, B], 6-10 for the left half and 11-15 for the right half
// of the subinterval being bisected; DQAGIE_R 1-6, 7-12 and 13-18 likewise. A state word that is
// not the request handed out last starts the routine afresh (solver_frame.h).
#ifndef TARVEX_INTEGRATION_QUADPACK_QUADPACK_H
#define TARVEX_INTEGRATION_QUADPACK_QUADPACK_H

#include <cmath>
#include <cstddef>

#include "interval_halves.h"
#include "solver_frame.h"
#include "tarvex.h"

namespace tv {

// ---- Gauss-Kronrod rules (QUADPACK's DQK15 .. DQK61 and DQK15I) --------------------------------

// A Gauss rule of n points and its Kronrod extension of 2n + 1 points on [-1, 1], in QUADPACK's
// layout: xgk the n + 1 non-negative Kronrod abscissae in decreasing order (the Gauss abscissae at
// the even places, 1-based, the centre 0 last), wgk their weights, wg the weights of the positive
// Gauss abscissae in decreasing order followed, when n is odd, by the centre's.
struct gauss_kronrod_table {
  int n;
  const double *xgk;
  const double *wgk;
  const double *wg;
};

extern const gauss_kronrod_table dqk15_table;  // 7/15
extern const gauss_kronrod_table dqk21_table;  // 10/21
extern const gauss_kronrod_table dqk31_table;  // 15/31
extern const gauss_kronrod_table dqk41_table;  // 20/41
extern const gauss_kronrod_table dqk51_table;  // 25/51
extern const gauss_kronrod_table dqk61_table;  // 30/61
// DQK15I's own copy of the 7/15 data: xgk and wgk as dqk15_table's, wg with the Gauss weights at
// the even places (aligned with the Gauss abscissae) and 0 at the odd ones.
extern const double dqk15i_xgk[8];
extern const double dqk15i_wgk[8];
extern const double dqk15i_wg[8];

// Requests of the finite-interval rules: 1 the centre; 2, 3 the left and right point of a
// Gauss-Kronrod pair; 4, 5 those of a Kronrod-only pair; the pairs from the outermost inwards.
constexpr int dqk15_last_request = 5;
void DQK15_R(const double *a, const double *b, double *result, double *abserr, double *resabs,
             double *resasc, double *xx, const double *yy, int *irev);
// DQK15_R's callback form: the same abscissae in the same order, f called in place.
void DQK15(scalar_callback f, const double *a, const double *b, double *result, double *abserr,
           double *resabs, double *resasc);
void DQK21_R(const double *a, const double *b, double *result, double *abserr, double *resabs,
             double *resasc, double *xx, const double *yy, int *irev);
void DQK31_R(const double *a, const double *b, double *result, double *abserr, double *resabs,
             double *resasc, double *xx, const double *yy, int *irev);
void DQK41_R(const double *a, const double *b, double *result, double *abserr, double *resabs,
             double *resasc, double *xx, const double *yy, int *irev);
void DQK51_R(const double *a, const double *b, double *result, double *abserr, double *resabs,
             double *resasc, double *xx, const double *yy, int *irev);
void DQK61_R(const double *a, const double *b, double *result, double *abserr, double *resabs,
             double *resasc, double *xx, const double *yy, int *irev);

// The 15-point rule over the subinterval [a, b] of (0, 1] of the range mapped by
// x(t) = boun + dinf (1 - t)/t. Requests: 1 x(centre), 2 -x(centre); 3, 4 x at the left and right
// point of each of the seven pairs, 5, 6 -x there; 2, 5 and 6 only for the whole line (inf not 1
// or -1, boun then ignored).
void DQK15I_R(const double *boun, const int *inf, const double *a, const double *b, double *result,
              double *abserr, double *resabs, double *resasc, double *xx, const double *yy,
              int *irev);

// ---- Adaptive cores (QUADPACK's DQAGE and DQAGIE) and their helpers -----------------------------

void DQAGE_R(const double *a, const double *b, const double *epsabs, const double *epsrel,
             const int *key, const int *limit, double *result, double *abserr, int *neval, int *ier,
             double *alist, double *blist, double *rlist, double *elist, int *iord, int *last,
             double *xx, const double *yy, int *irev);
void DQAGIE_R(const double *bound, const int *inf, const double *epsabs, const double *epsrel,
              const int *limit, double *result, double *abserr, int *neval, int *ier,
              double *alist, double *blist, double *rlist, double *elist, int *iord, int *last,
              double *xx, const double *yy, int *irev);

// The callback forms of the two cores: the same iteration in the same static record, each rule
// applied at once with f called in place for its abscissae, in the order the `_R` forms hand them
// out. f may leave by longjmp: nothing in these frames needs destroying, and the next start begins
// afresh.
void DQAGE(scalar_callback f, const double *a, const double *b, const double *epsabs,
           const double *epsrel, const int *key, const int *limit, double *result,
           double *abserr, int *neval, int *ier, double *alist, double *blist, double *rlist,
           double *elist, int *iord, int *last);
void DQAGIE(scalar_callback f, const double *bound, const int *inf, const double *epsabs,
            const double *epsrel, const int *limit, double *result, double *abserr, int *neval,
            int *ier, double *alist, double *blist, double *rlist, double *elist, int *iord,
            int *last);

// QUADPACK's IER: how an adaptive integration ended (0: the requested accuracy was reached).
namespace quadpack_ier {
constexpr int limit_reached = 1;   // LIMIT subintervals did not suffice
constexpr int roundoff = 2;        // roundoff error keeps the requested accuracy out of reach
constexpr int bad_integrand = 3;   // extremely bad integrand behaviour at some points
constexpr int no_convergence = 4;  // the extrapolation does not converge
constexpr int divergent = 5;       // the integral diverges, or converges too slowly
}  // namespace quadpack_ier

// The highest request numbers of the two cores.
constexpr int dqage_last_request = 15;
constexpr int dqagie_last_request = 18;
// The progress records of the two cores, for the drivers' refusals and the VBA `_r` forms.
rc_progress &dqage_progress();
rc_progress &dqagie_progress();

// Keeps IORD ordered by decreasing ELIST after a bisection (only the first LIMIT + 3 - LAST places
// once LAST > LIMIT/2 + 2) and gives the next MAXERR and its error ERMAX.
void DQPSRT(const int *limit, const int *last, int *maxerr, double *ermax, const double *elist,
            int *iord, int *nrmax);

// Wynn's epsilon algorithm on the N elements of EPSTAB (52 places): the extrapolated RESULT, its
// ABSERR, the last three results in RES3LA, the call count NRES; N may come back smaller.
void DQELG(int *n, double *epstab, double *result, double *abserr, double *res3la, int *nres);

// Pieces the two adaptive cores share.

// What a core is doing: its first approximation, or the rule over the left or the right half of
// the subinterval being bisected. Each has a block of per_rule request numbers, in this order.
enum class quad_phase { first, left, right };

// The rule's own state word for a continuation irev (1 .. 3 per_rule) of a core.
inline int rule_state_of(int irev, int per_rule) { return (irev - 1) % per_rule + 1; }

// The two halves of the subinterval being bisected, with the rule's integral and error estimate
// over each.
struct bisected_halves {
  double a1, b1, a2, b2;
  double area1, area2, error1, error2;
};

// Whether an error estimate meets its bound. An infinite integral makes the bound infinite too, and
// an infinite estimate then meets it; the published tests would end there with success, so an
// estimate or an integral that is not finite never counts as accurate.
bool accurate(double error, double bound, double integral);

// The subinterval MAXERR (1-based) of the lists is halved into h's ends.
void halve(int maxerr, const double *alist, const double *blist, bisected_halves &h);

// The halves go into the lists as QUADPACK keeps them: the one with the larger error estimate takes
// the place MAXERR of the subinterval halved, the other the new place LAST (1-based).
void store_halves(const bisected_halves &h, int maxerr, int last, double *alist, double *blist,
                  double *rlist, double *elist);

// Whether the places of IORD that DQPSRT reads after the bisection that makes subinterval LAST
// hold subinterval numbers (1..LAST). IORD waits in the caller's IWORK between calls; a core whose
// order is no longer intact starts its problem afresh rather than index by it.
bool order_intact(const int *iord, int limit, int last, int nrmax);

// The plain sum of the first COUNT subintervals' integrals.
double sum_of_integrals(const double *rlist, int count);

// ---- Drivers -----------------------------------------------------------------------------------

// Check LIMIT and LENW when a problem starts and split WORK into ALIST, BLIST, RLIST, ELIST.
void DQAG_R(const double *a, const double *b, const double *epsabs, const double *epsrel,
            const int *key, const int *limit, double *result, double *abserr, int *neval,
            int *last, double *work, const int *lenw, int *iwork, int *ier, double *xx,
            const double *yy, int *irev);
void DQAGI(const double *bound, const int *inf, const double *epsabs, const double *epsrel,
           const int *limit, double *result, double *abserr, int *neval, int *last, double *work,
           const int *lenw, int *iwork, int *ier, double *xx, const double *yy, int *irev);

// The drivers' callback forms: the same checks under the same names (and argument codes), then
// the cores' callback forms.
void DQAG(scalar_callback f, const double *a, const double *b, const double *epsabs,
          const double *epsrel, const int *key, const int *limit, double *result, double *abserr,
          int *neval, int *last, double *work, const int *lenw, int *iwork, int *ier);
void DQAGI(scalar_callback f, const double *bound, const int *inf, const double *epsabs,
           const double *epsrel, const int *limit, double *result, double *abserr, int *neval,
           int *last, double *work, const int *lenw, int *iwork, int *ier);

// The drivers' WORK of 4 LIMIT doubles as the cores' ALIST, BLIST, RLIST and ELIST, in that order.
struct quad_blocks {
  double *alist, *blist, *rlist, *elist;
};
inline quad_blocks split_work(double *work, int limit) {
  const std::ptrdiff_t l = limit;
  return {work, work + l, work + 2 * l, work + 3 * l};
}

// Whether a driver's call goes on to its core: a continuation with the LIMIT and LENW the problem
// started with, or a start whose LIMIT (limit_code when below 1) and LENW (lenw_code when below
// 4 LIMIT) pass, for which irev := 0 so that the core starts too. On a refusal the outputs are
// cleared, the core's problem is abandoned, the hook hears of it with the driver's name, and false
// comes back.
bool admit_call(const char *name, int limit_code, int lenw_code, int last_request,
                const int *limit, const int *lenw, rc_progress &core, double *result,
                double *abserr, int *neval, int *last, int *ier, int *irev);

// The progress record of DQK15_R, for TvQk15_r.
rc_progress &dqk15_progress();

}  // namespace tv

#endif
