// DQAGIE_R: QUADPACK's DQAGIE recast in reverse communication. The range (BOUND, +inf),
// (-inf, BOUND) or the whole line is mapped onto (0, 1] and integrated there by bisection with the
// transformed 15-point rule, as DQAGE does, while Wynn's epsilon algorithm extrapolates the
// sequence of partial sums taken each time the smallest subintervals have been bisected. Requests
// 1-6 belong to the rule over (0, 1], 7-12 to the left half and 13-18 to the right half of the
// bisection in progress. DQAGIE, the form the C callback form runs, takes the same iteration in the
// same static record with the rule applied at once and the user function called in place.
#include <cmath>
#include <type_traits>

#include "gauss_kronrod_rule.h"
#include "machine_constants/machine_constants.h"
#include "published_arrays.h"
#include "quadpack.h"

namespace tv {

namespace {

constexpr int rule_requests = 6;
constexpr int left_offset = rule_requests;
constexpr int right_offset = 2 * rule_requests;
constexpr int last_request = 3 * rule_requests;
static_assert(last_request == dqagie_last_request, "the request numbers quadpack.h publishes");

// Until its end the published routine counts the codes above 2 one higher, and its end takes one
// off: 3 is then the roundoff found in the extrapolation table, which ends as 2.
constexpr int table_roundoff = 3;
constexpr int bad_integrand_until_end = quadpack_ier::bad_integrand + 1;
constexpr int no_convergence_until_end = quadpack_ier::no_convergence + 1;
constexpr int divergent_until_end = quadpack_ier::divergent + 1;

// Where a bisection leaves the iteration: on with the next one, to the tests of the final result
// (QUADPACK's label 100), or to the plain sum of the subintervals' integrals (label 115).
enum class next_step { bisect, final_tests, summation };

struct dqagie_state {
  rc_progress progress;
  quad_phase now;
  double epmach, uflow, oflow;
  double epsrel;  // the effective relative tolerance
  int inf;        // the effective INF: 1, -1 or 2
  double boun;    // the effective bound
  int count;      // subintervals so far (QUADPACK's LAST)
  double error;   // the current error estimate (QUADPACK's ABSERR)
  double defabs, resabs;
  double rlist2[52];
  double res3la[3];
  int nres, numrl2;
  double errmax;
  int maxerr;
  double area, errsum, errbnd, erlarg, erlast, ertest, correc, small;
  int nrmax, ktmin;
  bool extrap, noext;
  int ierro, iroff1, iroff2, iroff3, ksgn;
  bisected_halves h;  // the bisection in progress
  double defab1, defab2;
  double unused;  // the rule's integral of |f| over a half, which the bisection does not read
};

dqagie_state st;

void begin_bisection(const double *alist, const double *blist) {
  halve(st.maxerr, alist, blist, st.h);
  st.erlast = st.errmax;
  st.now = quad_phase::left;
}

// After the first approximation: whether the problem is already over; otherwise the bisection
// phase is set up.
bool first_is_final(const double *epsabs, const int *limit, const double *result, int *ier,
                    double *rlist, double *elist, int *iord) {
  st.count = 1;
  vec(rlist, 1) = *result;
  vec(elist, 1) = st.error;
  vec(iord, 1) = 1;
  const double dres = std::fabs(*result);
  st.errbnd = std::fmax(*epsabs, st.epsrel * dres);
  if (st.error <= 100 * st.epmach * st.defabs && st.error > st.errbnd)
    *ier = quadpack_ier::roundoff;
  if (*limit == 1) *ier = quadpack_ier::limit_reached;
  if (*ier != 0 || (accurate(st.error, st.errbnd, *result) && st.error != st.resabs) ||
      st.error == 0)
    return true;
  const int one = 1, two = 2;
  st.uflow = d1mach(&one);
  st.oflow = d1mach(&two);
  st.rlist2[0] = *result;
  st.errmax = st.error;
  st.maxerr = 1;
  st.area = *result;
  st.errsum = st.error;
  st.error = st.oflow;
  st.nrmax = 1;
  st.nres = 0;
  st.ktmin = 0;
  st.numrl2 = 2;
  st.extrap = false;
  st.noext = false;
  st.ierro = 0;
  st.iroff1 = 0;
  st.iroff2 = 0;
  st.iroff3 = 0;
  st.ksgn = dres >= (1 - 50 * st.epmach) * st.defabs ? 1 : -1;
  return false;
}

// Both halves are known: QUADPACK's bookkeeping of one bisection and its extrapolation logic.
next_step after_bisection(const double *epsabs, const int *limit, double *result, int *ier,
                          double *alist, double *blist, double *rlist, double *elist, int *iord) {
  ++st.count;
  const int last = st.count;
  const double area12 = st.h.area1 + st.h.area2;
  const double erro12 = st.h.error1 + st.h.error2;
  st.errsum = st.errsum + erro12 - st.errmax;
  st.area = st.area + area12 - vec(rlist, st.maxerr);
  if (st.defab1 != st.h.error1 && st.defab2 != st.h.error2) {
    if (std::fabs(vec(rlist, st.maxerr) - area12) <= 1.0e-5 * std::fabs(area12) &&
        erro12 >= 0.99 * st.errmax) {
      if (st.extrap)
        ++st.iroff2;
      else
        ++st.iroff1;
    }
    if (last > 10 && erro12 > st.errmax) ++st.iroff3;
  }
  st.errbnd = std::fmax(*epsabs, st.epsrel * std::fabs(st.area));
  if (st.iroff1 + st.iroff2 >= 10 || st.iroff3 >= 20) *ier = quadpack_ier::roundoff;
  if (st.iroff2 >= 5) st.ierro = 3;
  if (last == *limit) *ier = quadpack_ier::limit_reached;
  if (std::fmax(std::fabs(st.h.a1), std::fabs(st.h.b2)) <=
      (1 + 100 * st.epmach) * (std::fabs(st.h.a2) + 1000 * st.uflow))
    *ier = bad_integrand_until_end;
  store_halves(st.h, st.maxerr, last, alist, blist, rlist, elist);
  DQPSRT(limit, &last, &st.maxerr, &st.errmax, elist, iord, &st.nrmax);
  if (accurate(st.errsum, st.errbnd, st.area)) return next_step::summation;
  if (*ier != 0) return next_step::final_tests;
  if (last >= *limit) return next_step::final_tests;  // LIMIT must not change; if it shrank, stop
  if (last == 2) {
    st.small = 0.375;
    st.erlarg = st.errsum;
    st.ertest = st.errbnd;
    st.rlist2[1] = st.area;
    return next_step::bisect;
  }
  if (st.noext) return next_step::bisect;
  st.erlarg -= st.erlast;
  if (std::fabs(st.h.b1 - st.h.a1) > st.small) st.erlarg += erro12;
  if (!st.extrap) {
    // Extrapolate only once the interval to be bisected next is among the smallest.
    if (std::fabs(vec(blist, st.maxerr) - vec(alist, st.maxerr)) > st.small)
      return next_step::bisect;
    st.extrap = true;
    st.nrmax = 2;
  }
  if (st.ierro != 3 && st.erlarg > st.ertest) {
    // The smallest interval has the largest error: bisect the larger ones first, as long as one
    // of them is among those still kept in order.
    const int id = st.nrmax;
    const int jupbnd = last > 2 + *limit / 2 ? *limit + 3 - last : last;
    for (int k = id; k <= jupbnd; ++k) {
      st.maxerr = vec(iord, st.nrmax);
      st.errmax = vec(elist, st.maxerr);
      if (std::fabs(vec(blist, st.maxerr) - vec(alist, st.maxerr)) > st.small)
        return next_step::bisect;
      ++st.nrmax;
    }
  }
  ++st.numrl2;
  st.rlist2[st.numrl2 - 1] = st.area;
  double reseps, abseps;
  DQELG(&st.numrl2, st.rlist2, &reseps, &abseps, st.res3la, &st.nres);
  ++st.ktmin;
  if (st.ktmin > 5 && st.error < 1.0e-3 * st.errsum) *ier = no_convergence_until_end;
  if (abseps < st.error) {
    st.ktmin = 0;
    st.error = abseps;
    *result = reseps;
    st.correc = st.erlarg;
    st.ertest = std::fmax(*epsabs, st.epsrel * std::fabs(reseps));
    if (accurate(st.error, st.ertest, *result)) return next_step::final_tests;
  }
  if (st.numrl2 == 1) st.noext = true;
  if (*ier == no_convergence_until_end) return next_step::final_tests;
  st.maxerr = vec(iord, 1);
  st.errmax = vec(elist, st.maxerr);
  st.nrmax = 1;
  st.extrap = false;
  st.small *= 0.5;
  st.erlarg = st.errsum;
  return next_step::bisect;
}

// QUADPACK's tests of the extrapolated result against the plain sum, and its divergence test.
// Whether the plain sum is to be taken.
bool take_sum(const double *result, int *ier) {
  if (st.error == st.oflow) return true;
  bool test_divergence = true;
  if (*ier + st.ierro != 0) {
    if (st.ierro == 3) st.error += st.correc;
    if (*ier == 0) *ier = table_roundoff;
    if (*result != 0 && st.area != 0) {
      if (st.error / std::fabs(*result) > st.errsum / std::fabs(st.area)) return true;
    } else {
      if (st.error > st.errsum) return true;
      if (st.area == 0) test_divergence = false;
    }
  }
  if (test_divergence &&
      !(st.ksgn == -1 && std::fmax(std::fabs(*result), std::fabs(st.area)) <= st.defabs * 0.01)) {
    const double ratio = *result / st.area;
    if (0.01 > ratio || ratio > 100 || st.errsum > std::fabs(st.area)) *ier = divergent_until_end;
  }
  return false;
}

void finish(double *result, double *abserr, int *neval, int *ier, int *last, const double *rlist,
            bool summed) {
  if (summed) {
    *result = sum_of_integrals(rlist, st.count);
    st.error = st.errsum;
  }
  *neval = 30 * st.count - 15;
  if (st.inf == 2) *neval *= 2;
  if (*ier > quadpack_ier::roundoff) --*ier;
  *abserr = st.error;
  *last = st.count;
  finish_problem(st.progress);
}

// A new problem: the first approximation over (0, 1] comes next.
void start(const double *bound, const int *inf, const double *epsabs, const double *epsrel,
           double *result, int *ier, int *neval, double *alist, double *blist, double *rlist,
           double *elist, int *iord) {
  start_afresh(st);
  const int four = 4;
  st.epmach = d1mach(&four);
  st.inf = *inf == 1 || *inf == -1 ? *inf : 2;
  // A bound at the infinity that its half line runs away from makes that half line the whole
  // line; mapped from it, every abscissa would be that infinity itself.
  if (st.inf != 2 && std::isinf(*bound) && (*bound > 0) != (st.inf > 0)) st.inf = 2;
  st.boun = st.inf == 2 ? 0.0 : *bound;
  *ier = 0;
  *neval = 0;
  vec(alist, 1) = 0;
  vec(blist, 1) = 1;
  vec(rlist, 1) = 0;
  vec(elist, 1) = 0;
  vec(iord, 1) = 0;
  *result = 0;
  // As in DQAGE_R: no absolute tolerance raises the relative one instead of being refused.
  st.epsrel = *epsrel;
  if (!(*epsabs > 0)) st.epsrel = std::fmax(*epsrel, std::fmax(50 * st.epmach, 5.0e-29));
  st.now = quad_phase::first;
}

// How the core has the transformed rule applied over a subinterval of (0, 1]: handed out in
// reverse communication (apply returns false when a request is), or at once with the user
// function called in place.
struct handed_out_rule {
  // IWORK waits in the caller's hands between the requests: its order is checked before use.
  static constexpr bool hands_out = true;
  double *xx;
  const double *yy;
  int *irev;
  int state;  // DQK15I_R's state word
  bool apply(int offset, const double *a, const double *b, double *result, double *abserr,
             double *resabs, double *resasc) {
    DQK15I_R(&st.boun, &st.inf, a, b, result, abserr, resabs, resasc, xx, yy, &state);
    if (state == 0) return true;
    *irev = hand_out(st.progress, state + offset);
    return false;
  }
  void restart() { state = 0; }
};

struct served_rule {
  // The whole problem runs within one call, which built IWORK from its start and alone writes
  // it: the order is the one DQPSRT left.
  static constexpr bool hands_out = false;
  scalar_callback f;
  dqk15i_range r;    // the problem's range, as DQK15I_R would take it at each start
  rule_constants m;  // fetched once for the problem's rules
  bool apply(int, const double *a, const double *b, double *result, double *abserr,
             double *resabs, double *resasc) {
    dqk15i_apply(r, *a, *b, f, m, result, abserr, resabs, resasc);
    return true;
  }
  void restart() {}
};

// The iteration from where the problem stands: true when it is over, false when the rule handed a
// request out.
template <typename Rule>
bool advance(Rule &rule, const double *bound, const int *inf, const double *epsabs,
             const double *epsrel, const int *limit, double *result, double *abserr, int *neval,
             int *ier, double *alist, double *blist, double *rlist, double *elist, int *iord,
             int *last) {
  static_assert(std::is_trivially_destructible<Rule>::value,
                "f may leave by longjmp: nothing in this frame may need destroying");
  static const double zero = 0, one = 1;
  for (;;) {
    switch (st.now) {
      case quad_phase::first:
        if (!rule.apply(0, &zero, &one, result, &st.error, &st.defabs, &st.resabs)) return false;
        if (first_is_final(epsabs, limit, result, ier, rlist, elist, iord)) {
          finish(result, abserr, neval, ier, last, rlist, false);
          return true;
        }
        begin_bisection(alist, blist);
        break;
      case quad_phase::left:
        if (!rule.apply(left_offset, &st.h.a1, &st.h.b1, &st.h.area1, &st.h.error1, &st.unused,
                        &st.defab1))
          return false;
        st.now = quad_phase::right;
        break;
      case quad_phase::right: {
        if (!rule.apply(right_offset, &st.h.a2, &st.h.b2, &st.h.area2, &st.h.error2, &st.unused,
                        &st.defab2))
          return false;
        if (Rule::hands_out && !order_intact(iord, *limit, st.count + 1, st.nrmax)) {
          // The order of the subintervals was changed in the caller's IWORK meanwhile.
          start(bound, inf, epsabs, epsrel, result, ier, neval, alist, blist, rlist, elist, iord);
          rule.restart();
          break;
        }
        const next_step step =
            after_bisection(epsabs, limit, result, ier, alist, blist, rlist, elist, iord);
        if (step == next_step::bisect) {
          begin_bisection(alist, blist);
          break;
        }
        const bool summed = step == next_step::summation || take_sum(result, ier);
        finish(result, abserr, neval, ier, last, rlist, summed);
        return true;
      }
    }
  }
}

}  // namespace

rc_progress &dqagie_progress() { return st.progress; }

void DQAGIE_R(const double *bound, const int *inf, const double *epsabs, const double *epsrel,
              const int *limit, double *result, double *abserr, int *neval, int *ier,
              double *alist, double *blist, double *rlist, double *elist, int *iord, int *last,
              double *xx, const double *yy, int *irev) {
  int rule_state;
  if (!continues(st.progress, *irev, last_request)) {
    start(bound, inf, epsabs, epsrel, result, ier, neval, alist, blist, rlist, elist, iord);
    rule_state = 0;
  } else {
    rule_state = rule_state_of(*irev, rule_requests);
  }
  handed_out_rule rule{xx, yy, irev, rule_state};
  if (advance(rule, bound, inf, epsabs, epsrel, limit, result, abserr, neval, ier, alist, blist,
              rlist, elist, iord, last))
    *irev = 0;
}

void DQAGIE(scalar_callback f, const double *bound, const int *inf, const double *epsabs,
            const double *epsrel, const int *limit, double *result, double *abserr, int *neval,
            int *ier, double *alist, double *blist, double *rlist, double *elist, int *iord,
            int *last) {
  start(bound, inf, epsabs, epsrel, result, ier, neval, alist, blist, rlist, elist, iord);
  served_rule rule{f, dqk15i_range_of(&st.boun, &st.inf), fetch_rule_constants()};
  advance(rule, bound, inf, epsabs, epsrel, limit, result, abserr, neval, ier, alist, blist,
          rlist, elist, iord, last);
}

}  // namespace tv
