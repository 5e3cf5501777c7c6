// The piecewise cubic Hermite routines behind _pchse, _pchfe and _pchia, under their published names
// and with their published argument lists (every argument by address). Arithmetic is 1-based as in
// the published package: F(i) and D(i) are elements (i-1)*INCFD of their arrays, X(i) is x[i-1].
// SKIP flags are 32-bit integers, true -1 and false 0, tested by their lowest bit.
#ifndef TARVEX_INTERPOLATION_PCHIP_PCHIP_H
#define TARVEX_INTERPOLATION_PCHIP_PCHIP_H

#include "unbounded.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tv {

// ---- IERR codes (the published ones, which callers see) --------------------------------------
// A refused argument: minus its position in the routine's list. DPCHFE, DPCHIA and DPCHID share
// the first five positions (N, X, F, D, INCFD).
constexpr int pchip_n_refused = -1;       // N < 2
constexpr int pchip_x_refused = -2;       // X not strictly increasing
constexpr int pchip_incfd_refused = -5;   // INCFD < 1
constexpr int dpchfe_ne_refused = -7;     // NE < 1
constexpr int dpchid_ia_refused = -7;     // IA outside 1..N
constexpr int dpchid_ib_refused = -8;     // IB outside 1..N
// DCHFEV (X1, X2, F1, F2, D1, D2, NE, ...).
constexpr int dchfev_interval_refused = -2;  // X1 = X2
constexpr int dchfev_ne_refused = -7;        // NE < 1
// DPCHSP (IC, VC, N, X, F, D, INCFD, WK, NWK, IERR), and its failures.
constexpr int dpchsp_ic_refused = -1;     // an end condition outside 0..4
constexpr int dpchsp_n_refused = -3;      // N < 2
constexpr int dpchsp_x_refused = -4;      // X not strictly increasing
constexpr int dpchsp_incfd_refused = -7;  // INCFD < 1
constexpr int dpchsp_nwk_refused = -9;    // NWK < 2N
constexpr int dpchsp_singular = 1;        // the spline's system is singular
constexpr int dpchsp_end_formula_failed = 2;  // DPCHDF refused a 3- or 4-point end condition
// DPCHDF (K, X, S, IERR).
constexpr int dpchdf_k_refused = -1;      // K < 3
// DPCHIA's warnings, added up: A outside [X(1), X(N)], B outside; and DPCHID's failure.
constexpr int dpchia_a_outside = 1;
constexpr int dpchia_b_outside = 2;
constexpr int dpchia_dpchid_failed = 4;

// Cubic spline derivatives with end conditions IC (0 not-a-knot, 1 first derivative, 2 second
// derivative, 3 and 4 first derivative from a 3- or 4-point formula) and their values VC.
void DPCHSP(const int *ic, const double *vc, const int *n, const double *x, const double *f,
            double *d, const int *incfd, double *wk, const int *nwk, int *ierr);
// The derivative at X(K) of the polynomial through K points with the K-1 interval slopes S
// (overwritten).
double DPCHDF(const int *k, const double *x, double *s, int *ierr);

// Evaluation of the piecewise cubic at NE points.
void DPCHFE(const int *n, const double *x, const double *f, const double *d, const int *incfd,
            int *skip, const int *ne, const double *xe, double *fe, int *ierr);
// Evaluation of one cubic at NE points; NEXT counts the points left and right of [X1, X2].
void DCHFEV(const double *x1, const double *x2, const double *f1, const double *f2,
            const double *d1, const double *d2, const int *ne, const double *xe, double *fe,
            int *next, int *ierr);

// The integral of the piecewise cubic from A to B.
double DPCHIA(const int *n, const double *x, const double *f, const double *d, const int *incfd,
              int *skip, const double *a, const double *b, int *ierr);
// The integral from X(IA) to X(IB).
double DPCHID(const int *n, const double *x, const double *f, const double *d, const int *incfd,
              int *skip, const int *ia, const int *ib, int *ierr);
// The integral of one cubic piece from A to B.
double DCHFIE(const double *x1, const double *x2, const double *f1, const double *f2,
              const double *d1, const double *d2, const double *a, const double *b);

// Offset of the i-th value (i from 1) of an array with stride incfd, formed in 64 bits.
inline std::ptrdiff_t strided(int i, int incfd) {
  return static_cast<std::ptrdiff_t>(static_cast<std::int64_t>(i - 1) * incfd);
}

// F or D seen with 1-based indices: values(i) is element (i-1)*INCFD.
template <typename T>
struct strided_values {
  T *p;
  int incfd;
  T &operator()(int i) const { return p[strided(i, incfd)]; }
};

// The data checks shared by the evaluation and integration drivers: N >= 2 and INCFD >= 1 are
// tested on every call, because every later index depends on them; the scan of X for strict
// increase is made only when the caller has not vouched for it with SKIP. Returns 0, or the code
// pchip_n_refused, pchip_incfd_refused or pchip_x_refused.
int pchip_data_error(int n, const double *x, int incfd, int skip);

// True when X(1) < X(2) < ... < X(N); a NaN breaks the order.
bool strictly_increasing(int n, const double *x);

// The first i in lo..hi for which pred(i) holds, or hi + 1 when it holds for none; pred must hold
// from some i on (a comparison with X, which increases). A bisection whose steps the compiler
// makes without branches, which points in random order would mispredict.
template <typename P>
int first_where(int lo, int hi, P pred) {
  int first = lo;
  int len = hi - lo + 2;  // the candidates lo..hi+1, hi+1 standing for none
  while (len > 1) {
    const int half = len / 2;
    first = pred(first + half - 1) ? first : first + half;
    len -= half;
  }
  return first;
}

// Calls arg_error_hook with the routine's upper-case name, -ierr and the name's length.
void pchip_arg_error(const char *name, int ierr);

// Data of extreme scale. The spline's system, a cubic's coefficients and its integral hold
// products and quotients of interval lengths and of differences of values, which overflow when
// those are very large (a difference of two finite numbers can itself overflow) and lose their
// digits or overflow when they are very small. Every formula commutes with scaling the abscissas,
// and the ordinates, by powers of two, and such scaling is exact and changes no rounding. So data
// whose largest difference lies outside [2^-256, 2^256) are worked on scaled by 2^-e, which brings
// that difference into [1, 2), and the results are scaled back. scale_exponent gives e for the
// largest difference: 0 when the data are used as they are (also when they are all equal).
int scale_exponent(double largest);
// v scaled by 2^-e; v itself when e is 0, so that ordinary data give the same bits as ever.
inline double scaled(double v, int e) { return e == 0 ? v : std::ldexp(v, -e); }

// Integrals that overflowed. DPCHID's sum, a piece's terms and DPCHIA's total can overflow before
// the halving or the cancellation that would bring them back into range (values near the largest
// double add up to twice it), or give NaN from infinities of opposite sign; the integral is then
// formed afresh with the abscissas scaled by 2^-ex, the values by 2^-ef and the derivatives by
// 2^(ex-ef). At that scale every length is below 2, every value below 2 and every derivative times
// a length below 4, so that no step overflows (short of an end cubic extended far beyond its
// interval, whose powers of the distance can), and every step rounds as it did at the data's own
// scale but for numbers some 2^1022 times smaller than the largest, which lose their digits in the
// subnormals there or vanish. Those weigh nothing beside the largest numbers of their own piece,
// but they can be all there is of another piece (a value near the largest double on one interval,
// a slope of 1e100 on another beside a length of 1e300), or all that is left where the largest
// cancel. So the integral is also formed in numbers whose exponent has no bounds (unbounded.h):
// with every step rounded to 53 bits as double arithmetic rounds it, which is what the formulas
// give with an unbounded exponent, and in twofold numbers as the reference. The integral at the
// one scale stands where it lies within the formulas' own roundings of the reference, as near it
// as what they give lies or a few units in the last place more (they may cancel, and then both lie
// some way off; see `nearer`), so that the integrals that were right keep their bits; what the
// formulas give, rounded to the nearest double once (an infinity of its sign beyond the range),
// stands otherwise. Integrals that did not overflow are never formed afresh, so they keep
// their bits.
class integral_scale {
 public:
  // Data points lo..hi (from 1): their abscissas, the lengths between them, values, derivatives.
  void points(const double *x, strided_values<const double> F, strided_values<const double> D,
              int lo, int hi);
  void interval(double x1, double x2);
  void abscissa(double v);  // a limit of the integral
  void value(double v);
  void slope(double v);
  // False when a number seen is an infinity or NaN: the data's own result stands.
  bool finite() const { return finite_; }
  int ex() const;  // the exponent of the abscissas' scale
  int ef() const;  // of the values'

 private:
  void note(double v) { finite_ = finite_ && std::isfinite(v); }
  double xmax_ = 0.0, hmax_ = 0.0, fmax_ = 0.0, dmax_ = 0.0;
  bool finite_ = true;
};

// An integral as formed at one scale, and whether it was formed at a power-of-two scale from
// finite data (and so is to be `checked`) rather than from the data as given.
struct formed {
  double value;
  bool at_scale;
};

// An integral v as formed at the data's own scale; where it overflowed on the way, the same
// integral formed afresh by at(ex, ef) at the scale that describe(s) finds for the data, scaled
// back (an infinity where it overflows there too). v stands where the data hold a number that is
// not finite.
template <typename Describe, typename At>
formed formed_in_range(double v, Describe describe, At at) {
  if (std::isfinite(v)) return {v, false};
  integral_scale s;
  describe(s);
  if (!s.finite()) return {v, false};
  const int ex = s.ex(), ef = s.ef();
  const double at_scale = at(ex, ef);
  return {std::isfinite(at_scale) ? std::ldexp(at_scale, ex + ef) : at_scale, true};
}

// The integral o where it was formed from the data as given. Where it was formed at a
// power-of-two scale, o where it lies within the formulas' own roundings of the reference
// twofold_form(), with given (what they give with doubles at the data's own scale, not finite
// where that overflows) as one of them (see `nearer`); unbounded_form(), what the formulas give
// without bounds on the exponent, otherwise.
template <typename Unbounded, typename Twofold>
double checked(formed o, double given, Unbounded unbounded_form, Twofold twofold_form) {
  return o.at_scale ? nearer(o.value, unbounded_form(), twofold_form, given) : o.value;
}

// The numbers that the formulas below are formed in, from the data's v and the exponent e of its
// scale: the doubles as given, the doubles scaled by 2^-e, or numbers of unbounded exponent.
struct given_number {
  double operator()(double v, int) const { return v; }
};
struct scaled_number {
  double operator()(double v, int e) const { return scaled(v, e); }
};
struct unbounded_number {
  unbounded operator()(double v, int) const { return unbounded(v); }
};
struct twofold_number {
  twofold operator()(double v, int) const { return twofold(v); }
};

// Half DPCHID's sum over the intervals low..up (interval i from X(i) to X(i+1)), each abscissa,
// value and derivative taken as number(v, e) for its scale's exponent (ex, ef and ef - ex); at
// (0, 0) as given it is DPCHID's own sum.
template <typename Number>
auto whole_intervals(const double *x, strided_values<const double> F,
                     strided_values<const double> D, int low, int up, int ex, int ef,
                     Number number) {
  using T = decltype(number(0.0, 0));
  T sum = 0.0;
  for (int i = low; i <= up; ++i) {
    const T h = number(x[i], ex) - number(x[i - 1], ex);
    sum = sum + h * ((number(F(i), ef) + number(F(i + 1), ef)) +
                     (number(D(i), ef - ex) - number(D(i + 1), ef - ex)) * (h / 6.0));
  }
  return 0.5 * sum;
}

// DCHFIE's integral of one cubic piece from a to b, in numbers of type T.
template <typename T>
T piece_integral(T x1, T x2, T f1, T f2, T d1, T d2, T a, T b) {
  // The antiderivative's building blocks in the local variables t = (x - X1)/h and (X2 - x)/h.
  auto phi = [](T t) { return t * t * t * (2.0 - t); };
  auto psi = [](T t) { return t * t * t * (3.0 * t - 4.0); };
  const T h = x2 - x1;
  const T ta1 = (a - x1) / h;
  const T ta2 = (x2 - a) / h;
  const T tb1 = (b - x1) / h;
  const T tb2 = (x2 - b) / h;
  const T fterm = f1 * (phi(ta2) - phi(tb2)) + f2 * (phi(tb1) - phi(ta1));
  const T dterm = (d1 * (psi(tb2) - psi(ta2)) + d2 * (psi(tb1) - psi(ta1))) * (h / 6.0);
  return 0.5 * h * (fterm + dterm);
}

// DCHFIE's integral of one piece with each abscissa, value and derivative taken as number(v, e)
// for its scale's exponent (ex, ef and ef - ex), as whole_intervals takes them.
template <typename Number>
auto piece_in(double x1, double x2, double f1, double f2, double d1, double d2, double a, double b,
              int ex, int ef, Number number) {
  return piece_integral<decltype(number(0.0, 0))>(
      number(x1, ex), number(x2, ex), number(f1, ef), number(f2, ef), number(d1, ef - ex),
      number(d2, ef - ex), number(a, ex), number(b, ex));
}

// DCHFIE's integral at the scale (ex, ef): 2^-(ex+ef) times the integral.
inline double dchfie_at_scale(double x1, double x2, double f1, double f2, double d1, double d2,
                              double a, double b, int ex, int ef) {
  return piece_in(x1, x2, f1, f2, d1, d2, a, b, ex, ef, scaled_number{});
}

// DCHFIE's integral as formed before it is `checked`.
formed dchfie_formed(double x1, double x2, double f1, double f2, double d1, double d2, double a,
                     double b);
// DPCHID, which also gives the sum from min(IA, IB) to max(IA, IB) as formed before it is
// `checked` in *as_formed where that is not null (left alone after an argument error or where IA
// is IB).
double dpchid(const int *n, const double *x, const double *f, const double *d, const int *incfd,
              int *skip, const int *ia, const int *ib, int *ierr, formed *as_formed);

}  // namespace tv

#endif
