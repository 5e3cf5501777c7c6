// The entries of the system, minimisation and least-squares commands that the core library does
// not export, as small solvers of their kinds: Newton's method for the systems, Newton's method on
// the gradient for the minimisers, Levenberg-Marquardt for least squares. Each records its call,
// refuses work arrays shorter than its command promises (with a negative info naming the length),
// writes every element of the work arrays it is given, and drives its callbacks in its kind's
// protocol. Their results are good to the tolerance on smooth, well-scaled test problems; they
// stand in for the published methods only at the call sites.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "recording.h"
#include "solver_entries.h"

namespace stand_in {

namespace {

// Scratch arrays, one purpose each.
enum {
  s_jacobian,    // n x n Jacobian or Hessian
  s_step,        // Newton or Levenberg-Marquardt step
  s_point,       // a perturbed point, for a Jacobian by differences
  s_plus,        // values at x + h e_j
  s_minus,       // values at x - h e_j
  s_grad_point,  // a perturbed point, for a gradient by differences
  s_values,      // function values of the system entries
  s_normal,      // J^T J
  s_trial,       // the trial point of Levenberg-Marquardt
  s_trial_res,   // the residuals there
  s_gradient,    // the gradient the minimisers drive to zero
};

double norm2(int n, const double *v) {
  double s = 0;
  for (int i = 0; i < n; ++i) s += v[i] * v[i];
  return std::sqrt(s);
}

// The difference step for variable value x: about the cube root of the machine epsilon, relative.
double step_for(double x) { return 6.0554544523933395e-6 * std::max(1.0, std::fabs(x)); }

// Solves A z = b for an n x n A (column-major, overwritten) by Gaussian elimination with partial
// pivoting; z replaces b. False for a singular A.
bool solve(int n, double *a, double *b) {
  for (int k = 0; k < n; ++k) {
    int p = k;
    for (int i = k + 1; i < n; ++i)
      if (std::fabs(a[i + n * k]) > std::fabs(a[p + n * k])) p = i;
    if (a[p + n * k] == 0 || !std::isfinite(a[p + n * k])) return false;
    if (p != k) {
      for (int j = 0; j < n; ++j) std::swap(a[k + n * j], a[p + n * j]);
      std::swap(b[k], b[p]);
    }
    for (int i = k + 1; i < n; ++i) {
      double l = a[i + n * k] / a[k + n * k];
      for (int j = k; j < n; ++j) a[i + n * j] -= l * a[k + n * j];
      b[i] -= l * b[k];
    }
  }
  for (int k = n - 1; k >= 0; --k) {
    double s = b[k];
    for (int j = k + 1; j < n; ++j) s -= a[k + n * j] * b[j];
    b[k] = s / a[k + n * k];
  }
  return true;
}

bool small_step(int n, const double *dx, const double *x, double tol) {
  return norm2(n, dx) <= tol * std::max(1.0, norm2(n, x));
}

// Newton's method for F(x) = 0: value(p, f) gives F(p) in f, jacobian(p, J) its Jacobian
// (leading dimension n), asked for after F at the same point. 0 once a step is small or F
// vanishes (f then holds F at x), 1 after max_iter steps, 2 at a singular Jacobian.
template <typename Value, typename Jacobian>
int newton(int n, double *x, double tol, int max_iter, double *f, Value value, Jacobian jacobian) {
  for (int it = 0; it < max_iter; ++it) {
    value(x, f);
    if (norm2(n, f) == 0) return 0;
    double *jac = scratch(s_jacobian, std::size_t(n) * std::size_t(n));
    jacobian(x, jac);
    double *dx = scratch(s_step, std::size_t(n));
    for (int i = 0; i < n; ++i) dx[i] = -f[i];
    if (!solve(n, jac, dx)) return 2;
    for (int i = 0; i < n; ++i) x[i] += dx[i];
    if (small_step(n, dx, x, tol)) {
      value(x, f);
      return 0;
    }
  }
  return 1;
}

// The Jacobian of value (m functions of n variables) at p by central differences, into jac
// (leading dimension m).
template <typename Value>
void difference_jacobian(int m, int n, const double *p, double *jac, Value value) {
  double *q = scratch(s_point, std::size_t(n));
  double *plus = scratch(s_plus, std::size_t(m));
  double *minus = scratch(s_minus, std::size_t(m));
  for (int j = 0; j < n; ++j) {
    std::copy(p, p + n, q);
    double h = step_for(p[j]);
    q[j] = p[j] + h;
    value(q, plus);
    q[j] = p[j] - h;
    value(q, minus);
    for (int i = 0; i < m; ++i) jac[i + std::int64_t(m) * j] = (plus[i] - minus[i]) / (2 * h);
  }
}

// The gradient of f at p by central differences, into g.
template <typename F>
void difference_gradient(int n, const double *p, double *g, F f) {
  double *q = scratch(s_grad_point, std::size_t(n));
  for (int j = 0; j < n; ++j) {
    std::copy(p, p + n, q);
    double h = step_for(p[j]);
    q[j] = p[j] + h;
    double fp = f(q);
    q[j] = p[j] - h;
    double fm = f(q);
    g[j] = (fp - fm) / (2 * h);
  }
}

// Levenberg-Marquardt for m residuals in n variables: residuals(p, r), jacobian(p, J) (leading
// dimension ldj, asked for at the point of the last residuals accepted). r holds the residuals
// at x on return. 0 once an accepted step is small or no step lowers the sum of squares, 1 after
// max_iter steps.
template <typename Residuals, typename Jacobian>
int levenberg_marquardt(int m, int n, double *x, double tol, int max_iter, double *r, double *jac,
                        int ldj, Residuals residuals, Jacobian jacobian) {
  residuals(x, r);
  double ssq = norm2(m, r);
  jacobian(x, jac);
  double lambda = 1e-3;
  for (int it = 0; it < max_iter; ++it) {
    if (ssq == 0) return 0;
    double *a = scratch(s_normal, std::size_t(n) * std::size_t(n));
    double *dx = scratch(s_step, std::size_t(n));
    for (int i = 0; i < n; ++i) {
      double g = 0;
      for (int k = 0; k < m; ++k) g += jac[k + std::int64_t(ldj) * i] * r[k];
      dx[i] = -g;
      for (int j = 0; j < n; ++j) {
        double s = 0;
        for (int k = 0; k < m; ++k)
          s += jac[k + std::int64_t(ldj) * i] * jac[k + std::int64_t(ldj) * j];
        a[i + n * j] = s;
      }
    }
    for (int i = 0; i < n; ++i) a[i + n * i] *= 1 + lambda;
    if (!solve(n, a, dx)) return 2;
    double *xt = scratch(s_trial, std::size_t(n));
    double *rt = scratch(s_trial_res, std::size_t(m));
    for (int i = 0; i < n; ++i) xt[i] = x[i] + dx[i];
    residuals(xt, rt);
    double st = norm2(m, rt);
    if (st < ssq) {
      std::copy(xt, xt + n, x);
      std::copy(rt, rt + m, r);
      ssq = st;
      lambda /= 10;
      if (small_step(n, dx, x, tol)) return 0;
      jacobian(x, jac);
    } else {
      lambda *= 10;
      if (lambda > 1e16) return 0;  // no step lowers the sum: a minimum
    }
  }
  return 1;
}

// The elements of v other than v[skip] that are not zero.
template <typename T>
int nonzero_elements(const T *v, int length, int skip) {
  int count = 0;
  for (int i = 0; i < length; ++i)
    if (i != skip && v[i] != 0) ++count;
  return count;
}

// The code _ivset leaves in iv[0] for a problem it prepared; _mnf and _mng refuse any other.
constexpr int fresh_start = 12;

// What the entries leave in every element of the work arrays they are given: not zero, so that
// a caller whose next call needs zeroed arrays must zero them itself.
constexpr double left_in_work = 7.0;
template <typename T>
void use_all(T *a, int length) {
  std::fill(a, a + length, T(left_in_work));
}

}  // namespace

}  // namespace stand_in

using namespace stand_in;

extern "C" {

// ---- Systems of nonlinear equations ----

TV_EXPORT void TV_CDECL _hybrj1(hybrj1_callback fcn, int n, double *x, double *fvec, double tol,
                                double *wa, int lwa, int *info) {
  int c = record_call("_hybrj1", {{"n", n}, {"tol", tol}, {"lwa", lwa}});
  *info = n < 1                                                    ? -2
          : !(tol >= 0)                                            ? -5
          : lwa < std::int64_t(n) * (3 * std::int64_t(n) + 13) / 2 ? -7
                                                                   : 0;
  if (*info != 0) return;
  use_all(wa, lwa);
  auto value = [&](const double *p, double *f) {
    int iflag = 1;
    int e = begin_evaluation(c, "fcn", iflag, n, p);
    fcn(n, p, f, n, wa, &iflag);
    end_evaluation(e, n, f);
  };
  auto jacobian = [&](const double *p, double *jac) {
    int iflag = 2;
    int e = begin_evaluation(c, "fcn", iflag, n, p);
    fcn(n, p, fvec, n, jac, &iflag);
    end_evaluation(e, n * n, jac);
  };
  *info = newton(n, x, tol, 100, fvec, value, jacobian);
}

TV_EXPORT void TV_CDECL _sos(sos_callback fnc, int n, double *x, double atolx, double rtolx,
                             double tolf, int iflg, int mxit, int *iout, double *rw, int lrw,
                             int *iw, int liw, int *info) {
  int c = record_call("_sos", {{"n", n},
                               {"atolx", atolx},
                               {"rtolx", rtolx},
                               {"tolf", tolf},
                               {"iflg", iflg},
                               {"mxit", mxit},
                               {"lrw", lrw},
                               {"liw", liw}});
  *iout = 0;
  *info = n < 1                                                           ? -2
          : lrw < 7 * std::int64_t(n) + (std::int64_t(n) + 1) * n / 2 + 1 ? -11
          : liw < n                                                       ? -13
                                                                          : 0;
  if (*info != 0) return;
  use_all(rw, lrw);
  use_all(iw, liw);
  // Brown's method asks for one function at a time, all n of them at one point in turn.
  auto value = [&](const double *p, double *f) {
    for (int k = 1; k <= n; ++k) {
      int e = begin_evaluation(c, "fnc", k, n, p);
      fnc(n, p, k, &f[k - 1]);
      end_evaluation(e, 1, &f[k - 1]);
      ++*iout;
    }
  };
  auto jacobian = [&](const double *p, double *jac) { difference_jacobian(n, n, p, jac, value); };
  *info = newton(n, x, std::max(atolx, rtolx), mxit, scratch(s_values, std::size_t(n)), value,
                 jacobian);
}

// ---- Multivariate minimisation ----

TV_EXPORT void TV_CDECL _ivset(int kind, double *v, int lv, int *iv, int liv) {
  record_call("_ivset", {{"kind", kind}, {"lv", lv}, {"liv", liv}});
  if (lv < 77 || liv < 60) {
    if (liv >= 1) iv[0] = -1;
    return;
  }
  std::fill(v, v + lv, 0.0);
  std::fill(iv, iv + liv, 0);
  iv[0] = fresh_start;
  v[32] = 1.4901161193847656e-8;  // the default tolerance, the square root of the epsilon
}

namespace {

// What _mnf and _mng check and record alike; 0, or the info that refuses the call.
int check_prepared(int c, int n, const double *d, const double *v, int lv, const int *iv, int liv) {
  int ones = 0;
  for (int k = 0; k < n; ++k) ones += d[k] == 1.0;
  record_arg(c, "d_ones", ones);
  if (n < 1) return -1;
  if (lv < (std::int64_t(n) + 17) * n / 2 + 77) return -7;
  if (liv < 60) return -9;
  record_arg(c, "iv0", iv[0]);
  record_arg(c, "v32", v[32]);
  return iv[0] == fresh_start ? 0 : 11;
}

}  // namespace

TV_EXPORT void TV_CDECL _mnf(int n, double *x, mnf_calcf calcf, double *d, int uiparm, double *v,
                             int lv, int *iv, int liv, int *info) {
  int c = record_call("_mnf", {{"n", n}, {"uiparm", uiparm}, {"lv", lv}, {"liv", liv}});
  if ((*info = check_prepared(c, n, d, v, lv, iv, liv)) != 0) return;
  double tol = v[32];
  use_all(v, lv);
  use_all(iv, liv);
  // The counts start at 0.
  int next_nf = 0;
  auto f = [&](const double *p) {
    int nf = next_nf++;
    double fx;
    int e = begin_evaluation(c, "calcf", nf, n, p);
    calcf(n, p, &nf, &fx);
    end_evaluation(e, 1, &fx);
    return fx;
  };
  auto gradient = [&](const double *p, double *g) { difference_gradient(n, p, g, f); };
  auto hessian = [&](const double *p, double *h) { difference_jacobian(n, n, p, h, gradient); };
  *info = newton(n, x, tol, 50, scratch(s_gradient, std::size_t(n)), gradient, hessian);
  // The value at the minimiser, asked for twice under one count: a solver may ask again for a
  // value it was given, and the count tells that the point is the same.
  int nf = next_nf++;
  for (int twice = 0; twice < 2; ++twice) {
    double fx;
    int e = begin_evaluation(c, "calcf", nf, n, x);
    calcf(n, x, &nf, &fx);
    end_evaluation(e, 1, &fx);
  }
}

TV_EXPORT void TV_CDECL _mng(int n, double *x, mnf_calcf calcf, mng_calcg calcg, double *d,
                             int uiparm, double *v, int lv, int *iv, int liv, int *info) {
  int c = record_call("_mng", {{"n", n}, {"uiparm", uiparm}, {"lv", lv}, {"liv", liv}});
  if ((*info = check_prepared(c, n, d, v, lv, iv, liv)) != 0) return;
  double tol = v[32];
  use_all(v, lv);
  use_all(iv, liv);
  int next_nf = 0;
  auto g_at = [&](const double *p, double *g, int nf) {
    int e = begin_evaluation(c, "calcg", nf, n, p);
    calcg(n, p, &nf, g);
    end_evaluation(e, n, g);
  };
  // At each iterate: the value, then the gradient under the same count; at the points of the
  // Hessian's differences: gradients alone, each under a count of its own.
  auto gradient_at_iterate = [&](const double *p, double *g) {
    int nf = next_nf++;
    double fx;
    int e = begin_evaluation(c, "calcf", nf, n, p);
    calcf(n, p, &nf, &fx);
    end_evaluation(e, 1, &fx);
    g_at(p, g, nf);
  };
  auto gradient_elsewhere = [&](const double *p, double *g) { g_at(p, g, next_nf++); };
  auto hessian = [&](const double *p, double *h) {
    difference_jacobian(n, n, p, h, gradient_elsewhere);
  };
  *info = newton(n, x, tol, 50, scratch(s_gradient, std::size_t(n)), gradient_at_iterate, hessian);
}

TV_EXPORT void TV_CDECL _subplex(int n, double *x, optif0_callback f, double tol, int maxnfe,
                                 double *scale, double *fx, int *nfe, int nsmin, int nsmax,
                                 int irepl, int ifxsw, double bonus, int nfstop, double alpha,
                                 double beta, double gamma, double delta, double psi, double omega,
                                 int mode, int nfxe, double fxscale, double *work, int lwork,
                                 int *iwork, int liwork, int *info) {
  int c = record_call(
      "_subplex", {{"n", n},          {"tol", tol},       {"maxnfe", maxnfe},   {"scale", *scale},
                   {"nsmin", nsmin},  {"nsmax", nsmax},   {"irepl", irepl},     {"ifxsw", ifxsw},
                   {"bonus", bonus},  {"nfstop", nfstop}, {"alpha", alpha},     {"beta", beta},
                   {"gamma", gamma},  {"delta", delta},   {"psi", psi},         {"omega", omega},
                   {"mode", mode},    {"nfxe", nfxe},     {"fxscale", fxscale}, {"lwork", lwork},
                   {"liwork", liwork}});
  *nfe = 0;
  *info = n < 1                                                         ? -1
          : lwork < (std::int64_t(n) + 4) * n + 2 * std::int64_t(n) + 1 ? -25
          : liwork < 2 * std::int64_t(n)                                ? -27
                                                                        : 0;
  if (*info != 0) return;
  use_all(work, lwork);
  use_all(iwork, liwork);
  auto value = [&](const double *p) {
    double y;
    int e = begin_evaluation(c, "f", 0, n, p);
    f(n, p, &y);
    end_evaluation(e, 1, &y);
    ++*nfe;
    return y;
  };
  auto gradient = [&](const double *p, double *g) { difference_gradient(n, p, g, value); };
  auto hessian = [&](const double *p, double *h) { difference_jacobian(n, n, p, h, gradient); };
  *info = newton(n, x, tol, 50, scratch(s_gradient, std::size_t(n)), gradient, hessian);
  *fx = value(x);
  if (*info == 0 && *nfe > maxnfe) *info = 1;
}

// ---- Nonlinear least squares ----

TV_EXPORT void TV_CDECL _lmder1(lmder1_callback fcn, int m, int n, double *x, double *fvec,
                                int ldfjac, double *fjac, double tol, int *ipvt, double *wa,
                                int lwa, int *info) {
  int c =
      record_call("_lmder1", {{"m", m}, {"n", n}, {"ldfjac", ldfjac}, {"tol", tol}, {"lwa", lwa}});
  *info = m < n                                                   ? -2
          : n < 1                                                 ? -3
          : ldfjac < m                                            ? -6
          : !(tol >= 0)                                           ? -8
          : lwa < (std::int64_t(m) + 6) * n + 2 * std::int64_t(m) ? -11
                                                                  : 0;
  if (*info != 0) return;
  use_all(wa, lwa);
  use_all(ipvt, n);
  auto residuals = [&](const double *p, double *r) {
    int iflag = 1;
    int e = begin_evaluation(c, "fcn", iflag, n, p);
    fcn(m, n, p, r, ldfjac, fjac, &iflag);
    end_evaluation(e, m, r);
  };
  auto jacobian = [&](const double *p, double *jac) {
    int iflag = 2;
    int e = begin_evaluation(c, "fcn", iflag, n, p);
    fcn(m, n, p, fvec, ldfjac, jac, &iflag);
    end_evaluation(e, ldfjac * n, jac);
  };
  // fvec is the residuals' home; the Jacobian call leaves it alone.
  *info = levenberg_marquardt(m, n, x, tol, 200, fvec, fjac, ldfjac, residuals, jacobian);
}

namespace {

// What _n2f and _n2g check and record alike: the arrays must come as their command promises,
// zero but for the tolerance in v[32]. 0, or the info that refuses the call.
int check_zeroed(int c, int m, int n, const double *v, int lv, const int *iv, int liv) {
  if (m < n) return -1;
  if (n < 1) return -2;
  if (lv < (std::int64_t(m) + 2 * std::int64_t(n) + 17) * n + 2 * std::int64_t(m) + 105) return -7;
  if (liv < std::int64_t(n) + 82) return -9;
  int v_other = nonzero_elements(v, lv, 32), iv_other = nonzero_elements(iv, liv, -1);
  record_arg(c, "v32", v[32]);
  record_arg(c, "v_nonzero", v_other);
  record_arg(c, "iv_nonzero", iv_other);
  return v_other == 0 && iv_other == 0 ? 0 : 10;
}

}  // namespace

TV_EXPORT void TV_CDECL _n2f(int m, int n, double *x, n2f_calcr calcr, int uiparm, double *v,
                             int lv, int *iv, int liv, int *info) {
  int c = record_call("_n2f", {{"m", m}, {"n", n}, {"uiparm", uiparm}, {"lv", lv}, {"liv", liv}});
  if ((*info = check_zeroed(c, m, n, v, lv, iv, liv)) != 0) return;
  double tol = v[32];
  use_all(v, lv);
  use_all(iv, liv);
  int next_nf = 1;
  auto residuals = [&](const double *p, double *r) {
    int nf = next_nf++;
    int e = begin_evaluation(c, "calcr", nf, n, p);
    calcr(m, n, p, &nf, r);
    end_evaluation(e, m, r);
  };
  // Central differences of the residuals, into v beyond the residuals.
  double *jac = v + 105 + 2 * m;
  auto jacobian = [&](const double *p, double *j) { difference_jacobian(m, n, p, j, residuals); };
  *info = levenberg_marquardt(m, n, x, tol, 200, v + 105, jac, m, residuals, jacobian);
}

TV_EXPORT void TV_CDECL _n2g(int m, int n, double *x, n2f_calcr calcr, n2g_calcj calcj, int uiparm,
                             double *v, int lv, int *iv, int liv, int *info) {
  int c = record_call("_n2g", {{"m", m}, {"n", n}, {"uiparm", uiparm}, {"lv", lv}, {"liv", liv}});
  if ((*info = check_zeroed(c, m, n, v, lv, iv, liv)) != 0) return;
  double tol = v[32];
  use_all(v, lv);
  use_all(iv, liv);
  int next_nf = 1, last_nf = 0;
  auto residuals = [&](const double *p, double *r) {
    int nf = last_nf = next_nf++;
    int e = begin_evaluation(c, "calcr", nf, n, p);
    calcr(m, n, p, &nf, r);
    end_evaluation(e, m, r);
  };
  // The Jacobian at the point whose residuals were accepted, under their count.
  auto jacobian = [&](const double *p, double *j) {
    int nf = last_nf;
    int e = begin_evaluation(c, "calcj", nf, n, p);
    calcj(m, n, p, &nf, j);
    end_evaluation(e, m * n, j);
  };
  *info = levenberg_marquardt(m, n, x, tol, 200, v + 105, v + 105 + 2 * m, m, residuals, jacobian);
}

}  // extern "C"
