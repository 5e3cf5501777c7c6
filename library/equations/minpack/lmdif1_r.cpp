// LMDIF1_R: MINPACK's easy-to-use LMDIF1 over the core LMDIF_R. It tests the arguments and fixes
// the settings when a problem starts, and splits the caller's workspace:
//   wa[0, n)         wa1 (on return wa[0] holds the convergence kind)
//   wa[n, 2n)        qtf
//   wa[2n, 3n)       diag
//   wa[3n, 4n)       wa2 (the trial point during request 2)
//   wa[4n, 5n)       wa3
//   wa[5n, 5n + m)   wa4 (the values at the trial point)
//   wa[5n + m, ...)  fjac, m x n, leading dimension m
// so that it needs m + n(m+5) doubles, and iwa the n integers of the permutation. LMDIF1 does the
// same over LMDIF for the C callback form.
#include <cstdint>

#include "lmdif.h"

namespace tv {

namespace {

// The settings LMDIF1 fixes, written at the start of every problem and handed to the core.
struct lmdif1_state {
  double ftol;
  double xtol;
  double gtol;
  int maxfev;
  double epsfcn;
  int mode;
  double factor;
  int nprint;
  int nfev;  // counted by the core; no caller reads it
  std::int64_t fjac_offset;
};

lmdif1_state st;

// The first test that fails counts last: -8 wins over -5, -5 over -1, -1 over -2. Sizes are
// counted in 64 bits, so that m·n cannot wrap around to a small need.
int argument_code(int m, int n, double tol, int lwa) {
  int code = 0;
  if (n < 1) code = -2;
  if (m < n) code = -1;
  if (tol < 0) code = -5;
  if (lwa < lmdif1_driver_work(m, n)) code = -8;
  return code;
}

// A new problem: the tests, the layout and the settings. False when the start is refused.
bool begin(const int *m, const int *n, const double *tol, const int *lwa, int *info, int *irev) {
  const int code = argument_code(*m, *n, *tol, *lwa);
  if (code != 0) {
    refuse_start(lmdif_progress(), "LMDIF1_R", code, info, irev);
    return false;
  }
  fix_layout(lmdif_progress(), rc_layout{*m, *n, *lwa});
  st = lmdif1_state{};
  st.ftol = *tol;
  st.xtol = *tol;
  st.gtol = 0.0;
  st.maxfev = 200 * (*n + 1);
  st.epsfcn = 0.0;
  st.mode = 1;
  st.factor = 100.0;
  st.nprint = 0;
  st.fjac_offset = std::int64_t{*m} + 5 * std::int64_t{*n};
  *irev = 0;
  return true;
}

// The core over the pieces of wa: core(...) is LMDIF_R or LMDIF with their other arguments bound.
template <typename Core>
auto with_pieces(Core core, const int *m, const int *n, double *x, double *fvec, int *iwa,
                 double *wa, int *info) {
  const int nn = *n;
  double *wa1 = wa;
  double *qtf = wa + nn;
  double *diag = wa + 2 * static_cast<std::int64_t>(nn);
  double *wa2 = wa + 3 * static_cast<std::int64_t>(nn);
  double *wa3 = wa + 4 * static_cast<std::int64_t>(nn);
  double *wa4 = wa + 5 * static_cast<std::int64_t>(nn);
  double *fjac = wa + st.fjac_offset;
  return core(m, n, x, fvec, &st.ftol, &st.xtol, &st.gtol, &st.maxfev, &st.epsfcn, diag,
              &st.mode, &st.factor, &st.nprint, &st.nfev, fjac, m, iwa, qtf, wa1, wa2, wa3, wa4,
              info);
}

// The core's code 4 (gtol too small) is success of kind 4 for LMDIF1, whose gtol is 0.
void gtol_is_success(double *wa, int *info) {
  if (*info == lmdif_gtol_too_small) {
    wa[0] = lmdif_converged_orthogonal;
    *info = 0;
  }
}

}  // namespace

void LMDIF1_R(const int *m, const int *n, double *x, double *fvec, const double *tol, int *iwa,
              double *wa, const int *lwa, int *info, double *xx, const double *yy, int *irev) {
  // Only a request that the core handed out continues, and only with the m, n and lwa the problem
  // started with, for which the pieces of wa were placed; anything else is a new problem, which is
  // tested and set up here before the core sees it.
  if (!continues(lmdif_progress(), *irev, lmdif1_last_request, rc_layout{*m, *n, *lwa}) &&
      !begin(m, n, tol, lwa, info, irev))
    return;
  with_pieces([&](auto... a) { LMDIF_R(a..., xx, yy, irev); }, m, n, x, fvec, iwa, wa, info);
  if (*irev == 0) gtol_is_success(wa, info);
}

loop_end LMDIF1(lmdif1_callback fcn, const int *m, const int *n, double *x, double *fvec,
                const double *tol, int *iwa, double *wa, const int *lwa, int *info, double *xx,
                double *yy) {
  int irev = 0;
  if (!begin(m, n, tol, lwa, info, &irev)) return loop_end::finished;
  const loop_end end = with_pieces([&](auto... a) { return LMDIF(fcn, a..., xx, yy); }, m, n, x,
                                   fvec, iwa, wa, info);
  if (end == loop_end::finished) gtol_is_success(wa, info);
  return end;
}

}  // namespace tv
