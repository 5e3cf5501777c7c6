// The entries of the quadrature and initial value commands that the core library does not export,
// as small methods of their kinds: composite Gauss-Legendre rules (on a range mapped onto a finite
// one for the unbounded intervals) for the quadratures, and the classical fourth-order Runge-Kutta
// method with fixed steps for the initial value problems. Each records its call, refuses work
// arrays shorter than its command promises (with a negative info naming the length), writes
// every element of the work arrays it is given, and drives its callback. Their results are good
// to about 1e-10 on smooth, well-scaled test problems; they stand in for the published methods
// only at the call sites.
#include <cmath>
#include <cstdint>

#include "recording.h"
#include "solver_entries.h"

namespace stand_in {

namespace {

// ---- Quadrature ----

constexpr int rule_points = 20;
constexpr int panels = 16;

struct gauss_rule {
  double x[rule_points], w[rule_points];
};

// The Gauss-Legendre rule on [-1, 1]: its nodes are the zeros of P_20, found by Newton's method
// from cos(pi (i + 3/4) / (n + 1/2)); its weights 2 / ((1 - x^2) P_20'(x)^2).
gauss_rule make_rule() {
  gauss_rule r;
  const double pi = std::acos(-1.0);
  const int n = rule_points;
  for (int i = 0; i < n; ++i) {
    double x = std::cos(pi * (i + 0.75) / (n + 0.5)), dp = 0;
    for (int it = 0; it < 100; ++it) {
      double p0 = 1, p1 = x;
      for (int k = 2; k <= n; ++k) {
        double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      dp = n * (x * p1 - p0) / (x * x - 1);
      double dx = p1 / dp;
      x -= dx;
      if (std::fabs(dx) < 1e-16) break;
    }
    r.x[i] = x;
    r.w[i] = 2 / ((1 - x * x) * dp * dp);
  }
  return r;
}

const gauss_rule &rule() {
  static const gauss_rule r = make_rule();
  return r;
}

// The integral over (lo, hi) of g(s), panels x 20 points; g is finite or the sum is not.
template <typename G>
double gauss(double lo, double hi, G g) {
  const gauss_rule &r = rule();
  double h = (hi - lo) / panels, sum = 0;
  for (int p = 0; p < panels; ++p) {
    double mid = lo + (p + 0.5) * h;
    for (int i = 0; i < rule_points; ++i) sum += r.w[i] * g(mid + 0.5 * h * r.x[i]);
  }
  return 0.5 * h * sum;
}

// f at x, through the callback, recorded as an evaluation of call c.
double evaluate(int c, scalar_callback f, double x) {
  int e = begin_evaluation(c, "f", 0, 1, &x);
  double y = f(x);
  end_evaluation(e, 1, &y);
  return y;
}

// The integral of f(x) w(x) over [a, b].
template <typename W>
double finite(int c, scalar_callback f, double a, double b, W w) {
  return gauss(a, b, [&](double x) { return evaluate(c, f, x) * w(x); });
}

// The integral of f(x) w(x) over [a, +inf), with x = a + s / (1 - s), s in (0, 1).
template <typename W>
double half_line(int c, scalar_callback f, double a, W w) {
  return gauss(0, 1, [&](double s) {
    double x = a + s / (1 - s);
    return evaluate(c, f, x) * w(x) / ((1 - s) * (1 - s));
  });
}

// The integral of f over the line, with x = s / (1 - s^2), s in (-1, 1).
double line(int c, scalar_callback f) {
  return gauss(-1, 1, [&](double s) {
    double d = 1 - s * s;
    return evaluate(c, f, s / d) * (1 + s * s) / (d * d);
  });
}

double one(double) { return 1; }

// info 0 with the integral, or 1 (no integral) when it is not finite.
void answer(int c, double integral, double *result, int *info) {
  *info = std::isfinite(integral) ? 0 : 1;
  *result = *info == 0 ? integral : 0.0;
  record_arg(c, "evaluations", double(stand_in_record()->of_call(c).size()));
}

void fill(double *a, std::int64_t n, double v) {
  for (std::int64_t i = 0; i < n; ++i) a[i] = v;
}
void fill(int *a, std::int64_t n, int v) {
  for (std::int64_t i = 0; i < n; ++i) a[i] = v;
}

// ---- Initial value problems ----

// Classical Runge-Kutta steps from *t to tout, no longer than 0.01 each; y advanced in place.
void runge_kutta(int c, int n, derkf_callback f, double *t, double *y, double tout) {
  double *k1 = scratch(0, std::size_t(n)), *k2 = scratch(1, std::size_t(n));
  double *k3 = scratch(2, std::size_t(n)), *k4 = scratch(3, std::size_t(n));
  double *p = scratch(4, std::size_t(n));
  auto derivative = [&](double s, const double *at, double *out) {
    int e = begin_evaluation(c, "f", 0, n, at);
    f(n, s, at, out);
    end_evaluation(e, n, out);
  };
  int steps = int(std::ceil(std::fabs(tout - *t) / 0.01));
  double h = (tout - *t) / steps, t0 = *t;
  for (int k = 0; k < steps; ++k) {
    double s = t0 + k * h;
    derivative(s, y, k1);
    for (int i = 0; i < n; ++i) p[i] = y[i] + 0.5 * h * k1[i];
    derivative(s + 0.5 * h, p, k2);
    for (int i = 0; i < n; ++i) p[i] = y[i] + 0.5 * h * k2[i];
    derivative(s + 0.5 * h, p, k3);
    for (int i = 0; i < n; ++i) p[i] = y[i] + h * k3[i];
    derivative(s + h, p, k4);
    for (int i = 0; i < n; ++i) y[i] += h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
  }
  *t = tout;
}

// What every initial value entry does around its method: the call and its option words recorded
// (the sum of the magnitudes of the first 20 elements of work and iwork, 0 at a start with the
// defaults), the protocol checked (info 0 starts, 1 continues, a continuation whose tout does
// not move t answers -5, any other info -info_position), the arrays checked against the lengths
// the method needs (a short one answers -its position), then the steps, the arrays written, and
// info 1.
struct ode_call {
  const char *entry;
  int n;
  std::int64_t lwork_needed, liwork_needed;
  int lwork_position, liwork_position, info_position;
};

// The call's index, or -1 when the call was refused (info set).
int begin_ode(const ode_call &o, double t, double tout, const double *rtol, const double *atol,
              const double *work, int lwork, const int *iwork, int liwork, int *info) {
  double options = 0;
  for (int i = 0; i < 20 && i < lwork; ++i) options += std::fabs(work[i]);
  for (int i = 0; i < 20 && i < liwork; ++i) options += std::abs(iwork[i]);
  int c = record_call(o.entry, {{"n", o.n},
                                {"t", t},
                                {"tout", tout},
                                {"rtol", *rtol},
                                {"atol", *atol},
                                {"lwork", lwork},
                                {"liwork", liwork},
                                {"info", *info},
                                {"options", options}});
  int code = 0;
  if (o.n < 1)
    code = -1;
  else if (*info != 0 && *info != 1)
    code = -o.info_position;
  else if (*info == 1 && tout == t)
    code = -5;
  else if (lwork < o.lwork_needed)
    code = -o.lwork_position;
  else if (liwork < o.liwork_needed)
    code = -o.liwork_position;
  if (code != 0) {
    *info = code;
    return -1;
  }
  return c;
}

// The steps to tout, then every element past the options written (the counts of the call in the
// elements that the published methods use for their statistics, 16 to 19 of iwork).
void finish_ode(int c, const ode_call &o, derkf_callback f, double *t, double *y, double tout,
                double *work, int lwork, int *iwork, int liwork, int *info) {
  runge_kutta(c, o.n, f, t, y, tout);
  fill(work + 20, lwork - 20, *t);
  fill(iwork + 20, liwork - 20, o.n);
  for (int i = 16; i < 20; ++i) iwork[i] = int(stand_in_record()->of_call(c).size());
  *info = 1;
}

void record_pointer(int c, const char *name, const void *p) { record_arg(c, name, p != nullptr); }

}  // namespace

}  // namespace stand_in

using namespace stand_in;

// ---- Finite intervals (fQuad) ----

TV_EXPORT void TV_CDECL _qags(scalar_callback f, double a, double b, double epsabs, double epsrel,
                              int limit, double *result, double *abserr, int *neval, int *last,
                              double *work, int lenw, int *iwork, int *info) {
  int c = record_call("_qags", {{"a", a}, {"b", b}, {"epsabs", epsabs}, {"epsrel", epsrel},
                                {"limit", limit}, {"lenw", lenw}});
  if (limit < 1) { *info = -6; return; }
  if (lenw < 4 * std::int64_t(limit)) { *info = -12; return; }
  fill(work, lenw, 0.0);
  fill(iwork, limit, 0);
  answer(c, finite(c, f, a, b, one), result, info);
  *abserr = 0;
  *neval = panels * rule_points;
  *last = panels;
}

TV_EXPORT void TV_CDECL _defint(scalar_callback f, double a, double b, double eps, int mode,
                                double *result, int *neval, int *info) {
  int c = record_call("_defint", {{"a", a}, {"b", b}, {"eps", eps}, {"mode", mode}});
  answer(c, finite(c, f, a, b, one), result, info);
  *neval = panels * rule_points;
}

TV_EXPORT void TV_CDECL _qawc(scalar_callback f, double a, double b, double c_, double epsabs,
                              double epsrel, int limit, double *result, double *abserr,
                              int *neval, int *last, double *work, int lenw, int *iwork,
                              int *info) {
  int c = record_call("_qawc", {{"a", a}, {"b", b}, {"c", c_}, {"epsabs", epsabs},
                                {"epsrel", epsrel}, {"limit", limit}, {"lenw", lenw}});
  if (limit < 1) { *info = -7; return; }
  if (lenw < 4 * std::int64_t(limit)) { *info = -13; return; }
  if (c_ == a || c_ == b) { *info = 6; *result = 0; return; }
  fill(work, lenw, 0.0);
  fill(iwork, limit, 0);
  // The principal value: f(c) ln|(b - c)/(a - c)| plus the integral of (f(x) - f(c))/(x - c),
  // which is smooth.
  double fc = evaluate(c, f, c_);
  double rest = gauss(a, b, [&](double x) { return (evaluate(c, f, x) - fc) / (x - c_); });
  answer(c, rest + fc * std::log(std::fabs((b - c_) / (a - c_))), result, info);
  *abserr = 0;
  *neval = panels * rule_points + 1;
  *last = panels;
}

TV_EXPORT void TV_CDECL _qaws(scalar_callback f, double a, double b, double alpha, double beta,
                              int integr, double epsabs, double epsrel, int limit,
                              double *result, double *abserr, int *neval, int *last,
                              double *work, int lenw, int *iwork, int *info) {
  int c = record_call("_qaws", {{"a", a}, {"b", b}, {"alpha", alpha}, {"beta", beta},
                                {"integr", integr}, {"epsabs", epsabs}, {"epsrel", epsrel},
                                {"limit", limit}, {"lenw", lenw}});
  if (integr < 1 || integr > 4) { *info = -6; return; }
  if (limit < 1) { *info = -9; return; }
  if (lenw < 4 * std::int64_t(limit)) { *info = -15; return; }
  fill(work, lenw, 0.0);
  fill(iwork, limit, 0);
  auto w = [&](double x) {
    double v = std::pow(x - a, alpha) * std::pow(b - x, beta);
    if (integr == 2 || integr == 4) v *= std::log(x - a);
    if (integr == 3 || integr == 4) v *= std::log(b - x);
    return v;
  };
  answer(c, finite(c, f, a, b, w), result, info);
  *abserr = 0;
  *neval = panels * rule_points;
  *last = panels;
}

TV_EXPORT void TV_CDECL _qawo(scalar_callback f, double a, double b, double omega, int integr,
                              double epsabs, double epsrel, int limit, int maxp1,
                              double *result, double *abserr, int *neval, int *last,
                              double *work, int lenw, int *iwork, int leniw, int *info) {
  int c = record_call("_qawo", {{"a", a}, {"b", b}, {"omega", omega}, {"integr", integr},
                                {"epsabs", epsabs}, {"epsrel", epsrel}, {"limit", limit},
                                {"maxp1", maxp1}, {"lenw", lenw}, {"leniw", leniw}});
  if (integr != 1 && integr != 2) { *info = -5; return; }
  if (limit < 1) { *info = -8; return; }
  if (maxp1 < 1) { *info = -9; return; }
  if (leniw < 2 * std::int64_t(limit)) { *info = -17; return; }
  if (lenw < 2 * std::int64_t(leniw) + 25 * std::int64_t(maxp1)) { *info = -15; return; }
  fill(work, lenw, 0.0);
  fill(iwork, leniw, 0);
  auto w = [&](double x) { return integr == 1 ? std::cos(omega * x) : std::sin(omega * x); };
  answer(c, finite(c, f, a, b, w), result, info);
  *abserr = 0;
  *neval = panels * rule_points;
  *last = panels;
}

// ---- Half-lines (fQuad2) ----

TV_EXPORT void TV_CDECL _dehint(scalar_callback f, double a, double eps, double *result,
                                double *abserr, int *neval, int *info) {
  int c = record_call("_dehint", {{"a", a}, {"eps", eps}});
  answer(c, half_line(c, f, a, one), result, info);
  *abserr = 0;
  *neval = panels * rule_points;
}

TV_EXPORT void TV_CDECL _qawf(scalar_callback f, double a, double omega, int integr,
                              double epsabs, int limlst, int limit, int maxp1, double *result,
                              double *abserr, int *neval, int *lst, double *work, int lenw,
                              int *iwork, int leniw, int *info) {
  int c = record_call("_qawf", {{"a", a}, {"omega", omega}, {"integr", integr},
                                {"epsabs", epsabs}, {"limlst", limlst}, {"limit", limit},
                                {"maxp1", maxp1}, {"lenw", lenw}, {"leniw", leniw}});
  if (integr != 1 && integr != 2) { *info = -4; return; }
  if (limlst < 3) { *info = -6; return; }
  if (limit < 1) { *info = -7; return; }
  if (maxp1 < 1) { *info = -8; return; }
  if (leniw < std::int64_t(limlst) + 2 * std::int64_t(limit)) { *info = -16; return; }
  if (lenw < 2 * std::int64_t(leniw) + 25 * std::int64_t(maxp1)) { *info = -14; return; }
  fill(work, lenw, 0.0);
  fill(iwork, leniw, 0);
  auto w = [&](double x) { return integr == 1 ? std::cos(omega * x) : std::sin(omega * x); };
  answer(c, half_line(c, f, a, w), result, info);
  *abserr = 0;
  *neval = panels * rule_points;
  *lst = 1;
}

TV_EXPORT void TV_CDECL _deoint(scalar_callback f, double a, double omega, int integr,
                                double eps, double *result, double *abserr, int *neval,
                                int *info) {
  int c = record_call("_deoint", {{"a", a}, {"omega", omega}, {"integr", integr}, {"eps", eps}});
  if (integr != 0 && integr != 1) { *info = -4; return; }
  auto w = [&](double x) { return integr == 0 ? std::cos(omega * x) : std::sin(omega * x); };
  answer(c, half_line(c, f, a, w), result, info);
  *abserr = 0;
  *neval = panels * rule_points;
}

// ---- The whole line (fQuad3) ----

TV_EXPORT void TV_CDECL _deiint(scalar_callback f, double eps, double *result, double *abserr,
                                int *info) {
  int c = record_call("_deiint", {{"eps", eps}});
  answer(c, line(c, f), result, info);
  *abserr = 0;
}

// ---- Initial value problems (fODE) ----

TV_EXPORT void TV_CDECL _deabm(int n, derkf_callback f, double *t, double *y, double tout,
                               double *rtol, double *atol, int itol, int mode, int stop,
                               double *work, int lwork, int *iwork, int liwork, int *info) {
  ode_call o = {"_deabm", n, 23 * std::int64_t(n) + 124, 61, 12, 14, 15};
  int c = begin_ode(o, *t, tout, rtol, atol, work, lwork, iwork, liwork, info);
  if (c < 0) return;
  record_arg(c, "itol", itol);
  record_arg(c, "mode", mode);
  record_arg(c, "stop", stop);
  finish_ode(c, o, f, t, y, tout, work, lwork, iwork, liwork, info);
}

TV_EXPORT void TV_CDECL _debdf(int n, derkf_callback f, double *t, double *y, double tout,
                               double *rtol, double *atol, int itol, int mode, int stop,
                               int jacobian, int banded, double *work, int lwork, int *iwork,
                               int liwork, int *info) {
  std::int64_t n64 = n;
  ode_call o = {"_debdf", n, 2 * n64 * n64 + 12 * n64 + 24, n64 + 38, 14, 16, 17};
  int c = begin_ode(o, *t, tout, rtol, atol, work, lwork, iwork, liwork, info);
  if (c < 0) return;
  record_arg(c, "itol", itol);
  record_arg(c, "mode", mode);
  record_arg(c, "stop", stop);
  record_arg(c, "jacobian", jacobian);
  record_arg(c, "banded", banded);
  finish_ode(c, o, f, t, y, tout, work, lwork, iwork, liwork, info);
}

namespace {

void dopri(const char *entry, int coefficient, int n, derkf_callback f, double *t, double *y,
           double tout, double *rtol, double *atol, int itol, void *solout, int iout,
           double *work, int lwork, int *iwork, int liwork, double *rpar, int *ipar, int dense,
           int *icont, int *info) {
  ode_call o = {entry, n, coefficient * std::int64_t(n) + 20, 20, 12, 14, 19};
  int c = begin_ode(o, *t, tout, rtol, atol, work, lwork, iwork, liwork, info);
  if (c < 0) return;
  record_arg(c, "itol", itol);
  record_pointer(c, "solout", solout);
  record_arg(c, "iout", iout);
  record_pointer(c, "rpar", rpar);
  record_pointer(c, "ipar", ipar);
  record_arg(c, "dense", dense);
  record_pointer(c, "icont", icont);
  finish_ode(c, o, f, t, y, tout, work, lwork, iwork, liwork, info);
}

}  // namespace

TV_EXPORT void TV_CDECL _dopri5(int n, derkf_callback f, double *t, double *y, double tout,
                                double *rtol, double *atol, int itol, void *solout, int iout,
                                double *work, int lwork, int *iwork, int liwork, double *rpar,
                                int *ipar, int dense, int *icont, int *info) {
  dopri("_dopri5", 10, n, f, t, y, tout, rtol, atol, itol, solout, iout, work, lwork, iwork,
        liwork, rpar, ipar, dense, icont, info);
}

TV_EXPORT void TV_CDECL _dop853(int n, derkf_callback f, double *t, double *y, double tout,
                                double *rtol, double *atol, int itol, void *solout, int iout,
                                double *work, int lwork, int *iwork, int liwork, double *rpar,
                                int *ipar, int dense, int *icont, int *info) {
  dopri("_dop853", 13, n, f, t, y, tout, rtol, atol, itol, solout, iout, work, lwork, iwork,
        liwork, rpar, ipar, dense, icont, info);
}

TV_EXPORT void TV_CDECL _radau(int n, derkf_callback f, double *t, double *y, double tout,
                               double *rtol, double *atol, int itol, void *jac, int ijac,
                               int mljac, int mujac, void *mas, int imas, int mlmas, int mumas,
                               void *solout, int iout, double *work, int lwork, int *iwork,
                               int liwork, double *work2, int lwork2, int *info) {
  std::int64_t n64 = n;
  ode_call o = {"_radau", n, 9 * n64 * n64 + 18 * n64 + 20, 5 * n64 + 20, 20, 22, 25};
  int c = begin_ode(o, *t, tout, rtol, atol, work, lwork, iwork, liwork, info);
  if (c < 0) return;
  record_arg(c, "lwork2", lwork2);
  if (lwork2 < 8 * n64) {
    *info = -24;
    return;
  }
  record_arg(c, "itol", itol);
  record_pointer(c, "jac", jac);
  record_arg(c, "ijac", ijac);
  record_arg(c, "mljac", mljac);
  record_arg(c, "mujac", mujac);
  record_pointer(c, "mas", mas);
  record_arg(c, "imas", imas);
  record_arg(c, "mlmas", mlmas);
  record_arg(c, "mumas", mumas);
  record_pointer(c, "solout", solout);
  record_arg(c, "iout", iout);
  // Where the second array starts, counted from the first: the command carves it from the end of
  // one array.
  record_arg(c, "work2_offset", double(work2 - work));
  fill(work2, lwork2, 0.0);
  finish_ode(c, o, f, t, y, tout, work, lwork, iwork, liwork, info);
}
