// DQAGE_R: QUADPACK's DQAGE recast in reverse communication. Globally adaptive integration over
// [A, B]: the subinterval with the largest error estimate is halved, both halves integrated by the
// rule pair KEY chooses, until the sum of the error estimates meets max(EPSABS, EPSREL |integral|)
// or one of the failure tests holds. Requests 1-5 belong to the rule over [A, B], 6-10 to the rule
// over the left half and 11-15 to the right half of the bisection in progress. DQAGE, the form the
// C callback form runs, takes the same iteration in the same static record with each rule applied
// at once and the user function called in place: the same abscissae in the same order, the same
// results.
#include <cmath>
#include <type_traits>

#include "gauss_kronrod_rule.h"
#include "machine_constants/machine_constants.h"
#include "published_arrays.h"
#include "quadpack.h"

namespace tv {

namespace {

constexpr int rule_requests = 5;
constexpr int left_offset = rule_requests;
constexpr int right_offset = 2 * rule_requests;
constexpr int last_request = 3 * rule_requests;
static_assert(last_request == dqage_last_request, "the request numbers quadpack.h publishes");


struct dqage_state {
  rc_progress progress;
  quad_phase now;
  double epmach, uflow;
  double epsrel;   // the effective relative tolerance
  int keyf;        // the rule pair, 1..6
  int bisections;
  int count;       // subintervals so far (QUADPACK's LAST)
  double error;    // the current error estimate
  double defabs;   // the first approximation's integral of |f|
  double resabs;   // and of |f - mean|
  double errmax, area, errsum, errbnd;
  int maxerr, nrmax, iroff1, iroff2;
  bisected_halves h;  // the bisection in progress
  double defab1, defab2;
  double unused;   // the rules' integral of |f| over a half, which the bisection does not read
};

dqage_state st;

using rule_routine = void (*)(const double *, const double *, double *, double *, double *,
                              double *, double *, const double *, int *);
const rule_routine rules[6] = {DQK15_R, DQK21_R, DQK31_R, DQK41_R, DQK51_R, DQK61_R};
const gauss_kronrod_table *const tables[6] = {&dqk15_table, &dqk21_table, &dqk31_table,
                                              &dqk41_table, &dqk51_table, &dqk61_table};

// The subinterval maxerr is halved; its halves are asked for next.
void begin_bisection(const double *alist, const double *blist) {
  halve(st.maxerr, alist, blist, st.h);
  st.now = quad_phase::left;
}

// After the first approximation: whether the problem is already over.
bool first_is_final(const double *epsabs, const int *limit, const double *result, int *ier,
                    double *rlist, double *elist, int *iord) {
  vec(rlist, 1) = *result;
  vec(elist, 1) = st.error;
  st.count = 1;
  vec(iord, 1) = 1;
  st.errbnd = std::fmax(*epsabs, st.epsrel * std::fabs(*result));
  if (st.error <= 50 * st.epmach * st.defabs && st.error > st.errbnd) *ier = quadpack_ier::roundoff;
  if (*limit == 1) *ier = quadpack_ier::limit_reached;
  if (*ier != 0 || (accurate(st.error, st.errbnd, *result) && st.error != st.resabs) ||
      st.error == 0)
    return true;
  st.errmax = st.error;
  st.maxerr = 1;
  st.area = *result;
  st.errsum = st.error;
  st.nrmax = 1;
  st.iroff1 = 0;
  st.iroff2 = 0;
  return false;
}

// Both halves are known: QUADPACK's bookkeeping of one bisection. Whether the problem is over.
bool bisection_is_final(const double *epsabs, const int *limit, int *ier, double *alist,
                        double *blist, double *rlist, double *elist, int *iord) {
  ++st.bisections;
  ++st.count;
  const int last = st.count;
  const double area12 = st.h.area1 + st.h.area2;
  const double erro12 = st.h.error1 + st.h.error2;
  st.errsum = st.errsum + erro12 - st.errmax;
  st.area = st.area + area12 - vec(rlist, st.maxerr);
  if (st.defab1 != st.h.error1 && st.defab2 != st.h.error2) {
    if (std::fabs(vec(rlist, st.maxerr) - area12) <= 1.0e-5 * std::fabs(area12) &&
        erro12 >= 0.99 * st.errmax)
      ++st.iroff1;
    if (last > 10 && erro12 > st.errmax) ++st.iroff2;
  }
  st.errbnd = std::fmax(*epsabs, st.epsrel * std::fabs(st.area));
  const bool met = accurate(st.errsum, st.errbnd, st.area);
  if (!met) {
    if (st.iroff1 >= 6 || st.iroff2 >= 20) *ier = quadpack_ier::roundoff;
    if (last == *limit) *ier = quadpack_ier::limit_reached;
    if (std::fmax(std::fabs(st.h.a1), std::fabs(st.h.b2)) <=
        (1 + 100 * st.epmach) * (std::fabs(st.h.a2) + 1000 * st.uflow))
      *ier = quadpack_ier::bad_integrand;
  }
  store_halves(st.h, st.maxerr, last, alist, blist, rlist, elist);
  DQPSRT(limit, &last, &st.maxerr, &st.errmax, elist, iord, &st.nrmax);
  return *ier != 0 || met || last >= *limit;
}

void finish(double *result, double *abserr, int *neval, int *last, const double *rlist,
            bool summed) {
  if (summed) {
    *result = sum_of_integrals(rlist, st.count);
    st.error = st.errsum;
  }
  *neval = st.keyf == 1 ? 30 * st.bisections + 15 : (10 * st.keyf + 1) * (2 * st.bisections + 1);
  *abserr = st.error;
  *last = st.count;
  finish_problem(st.progress);
}

// A new problem over [A, B]: the first approximation comes next.
void start(const double *a, const double *b, const double *epsabs, const double *epsrel,
           const int *key, double *result, int *ier, double *alist, double *blist, double *rlist,
           double *elist, int *iord) {
  start_afresh(st);
  const int four = 4, one = 1;
  st.epmach = d1mach(&four);
  st.uflow = d1mach(&one);
  *ier = 0;
  vec(iord, 1) = 0;
  *result = 0;
  vec(alist, 1) = *a;
  vec(blist, 1) = *b;
  vec(rlist, 1) = 0;
  vec(elist, 1) = 0;
  // No absolute tolerance (a NaN counts as none): the relative one is raised to what the
  // arithmetic can give, rather than refused as the published routine does.
  st.epsrel = *epsrel;
  if (!(*epsabs > 0)) st.epsrel = std::fmax(*epsrel, std::fmax(50 * st.epmach, 5.0e-29));
  st.keyf = *key <= 0 ? 1 : *key >= 7 ? 6 : *key;
  st.now = quad_phase::first;
}

// How the core has the rule pair applied over an interval: in reverse communication, each
// abscissa handed out to the caller as a request of the block `offset` begins (apply returns false
// when one is), or at once with the user function called in place.
struct handed_out_rule {
  // IWORK waits in the caller's hands between the requests: its order is checked before use.
  static constexpr bool hands_out = true;
  rule_routine rule;
  double *xx;
  const double *yy;
  int *irev;
  int state;  // the rule's own state word
  bool apply(int offset, const double *a, const double *b, double *result, double *abserr,
             double *resabs, double *resasc) {
    rule(a, b, result, abserr, resabs, resasc, xx, yy, &state);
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
  const gauss_kronrod_table *table;
  scalar_callback f;
  rule_constants m;  // fetched once for the problem's rules
  bool apply(int, const double *a, const double *b, double *result, double *abserr,
             double *resabs, double *resasc) {
    gauss_kronrod_apply(*table, *a, *b, f, m, result, abserr, resabs, resasc);
    return true;
  }
  void restart() {}
};

// The iteration from where the problem stands: true when it is over, false when the rule handed a
// request out.
template <typename Rule>
bool advance(Rule &rule, const double *a, const double *b, const double *epsabs,
             const double *epsrel, const int *key, const int *limit, double *result,
             double *abserr, int *neval, int *ier, double *alist, double *blist, double *rlist,
             double *elist, int *iord, int *last) {
  static_assert(std::is_trivially_destructible<Rule>::value,
                "f may leave by longjmp: nothing in this frame may need destroying");
  for (;;) {
    switch (st.now) {
      case quad_phase::first:
        if (!rule.apply(0, a, b, result, &st.error, &st.defabs, &st.resabs)) return false;
        if (first_is_final(epsabs, limit, result, ier, rlist, elist, iord)) {
          finish(result, abserr, neval, last, rlist, false);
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
      case quad_phase::right:
        if (!rule.apply(right_offset, &st.h.a2, &st.h.b2, &st.h.area2, &st.h.error2, &st.unused,
                        &st.defab2))
          return false;
        if (Rule::hands_out && !order_intact(iord, *limit, st.count + 1, st.nrmax)) {
          // The order of the subintervals was changed in the caller's IWORK meanwhile.
          start(a, b, epsabs, epsrel, key, result, ier, alist, blist, rlist, elist, iord);
          rule.restart();
          break;
        }
        if (bisection_is_final(epsabs, limit, ier, alist, blist, rlist, elist, iord)) {
          finish(result, abserr, neval, last, rlist, true);
          return true;
        }
        begin_bisection(alist, blist);
        break;
    }
  }
}

}  // namespace

rc_progress &dqage_progress() { return st.progress; }

void DQAGE_R(const double *a, const double *b, const double *epsabs, const double *epsrel,
             const int *key, const int *limit, double *result, double *abserr, int *neval, int *ier,
             double *alist, double *blist, double *rlist, double *elist, int *iord, int *last,
             double *xx, const double *yy, int *irev) {
  int rule_state;
  if (!continues(st.progress, *irev, last_request)) {
    start(a, b, epsabs, epsrel, key, result, ier, alist, blist, rlist, elist, iord);
    rule_state = 0;
  } else {
    rule_state = rule_state_of(*irev, rule_requests);
  }
  handed_out_rule rule{rules[st.keyf - 1], xx, yy, irev, rule_state};
  if (advance(rule, a, b, epsabs, epsrel, key, limit, result, abserr, neval, ier, alist, blist,
              rlist, elist, iord, last))
    *irev = 0;
}

void DQAGE(scalar_callback f, const double *a, const double *b, const double *epsabs,
           const double *epsrel, const int *key, const int *limit, double *result,
           double *abserr, int *neval, int *ier, double *alist, double *blist, double *rlist,
           double *elist, int *iord, int *last) {
  start(a, b, epsabs, epsrel, key, result, ier, alist, blist, rlist, elist, iord);
  served_rule rule{tables[st.keyf - 1], f, fetch_rule_constants()};
  advance(rule, a, b, epsabs, epsrel, key, limit, result, abserr, neval, ier, alist, blist, rlist,
          elist, iord, last);
}

}  // namespace tv
