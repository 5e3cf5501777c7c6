// HYBRD1_R: the settings of MINPACK's easy-to-use HYBRD1 over the core HYBRD_R: argument checks,
// the fixed settings, and the split of the caller's workspace into the core's vectors. HYBRD1 does
// the same over HYBRD for the C callback form.
#include <cstdint>

#include "hybrd.h"
#include "int_range.h"
#include "minpack.h"

namespace tv {

namespace {

using minpack::vec;

struct hybrd1_state {
  double xtol;
  double epsfcn;
  std::int64_t fjac_offset;  // of fjac in wa, after r
  int maxfev, ml, mu, mode, nprint, lr, nfev;
};

hybrd1_state st;

const double factor = 100.0;

// The pieces of wa: diag, qtf, wa1..wa4 of n each, r, fjac.
double *piece(double *wa, std::int64_t n, int k) { return wa + k * n; }

// The driver's argument checks, each failing test replacing the code.
int check(const int *n, const double *tol, const int *lwa) {
  int code = 0;
  if (*n < 1) code = -1;
  if (*tol < 0) code = -4;
  if (*lwa < hybrd1_driver_work(*n)) code = -6;
  return code;
}

// A new problem: the checks, the settings and the layout. False when the start is refused.
bool begin(const int *n, const double *tol, double *wa, const int *lwa, int *info, int *irev) {
  st = hybrd1_state{};
  const int code = check(n, tol, lwa);
  if (code != 0) {
    refuse_start(hybrd_progress(), "HYBRD1_R", code, info, irev);
    return false;
  }
  fix_layout(hybrd_progress(), rc_layout{*n, *lwa});
  const std::int64_t nn = *n;
  st.xtol = *tol;
  st.maxfev = clamp_to_int(200 * (nn + 1));
  st.ml = *n - 1;
  st.mu = *n - 1;
  st.epsfcn = 0;
  st.mode = 2;
  for (std::int64_t j = 1; j <= nn; ++j) vec(wa, j) = 1.0;
  st.nprint = 0;
  st.lr = static_cast<int>(nn * (nn + 1) / 2);
  st.fjac_offset = 6 * nn + st.lr;
  *irev = 0;  // the core starts too
  return true;
}

// The core over the pieces of wa: core(...) is HYBRD_R or HYBRD with their other arguments bound.
template <typename Core>
auto with_pieces(Core core, const int *n, double *x, double *fvec, double *wa, int *info) {
  const std::int64_t nn = *n;
  const int ldfjac = *n;
  return core(n, x, fvec, &st.xtol, &st.maxfev, &st.ml, &st.mu, &st.epsfcn, piece(wa, nn, 0),
              &st.mode, &factor, &st.nprint, &st.nfev, wa + st.fjac_offset, &ldfjac,
              piece(wa, nn, 6), &st.lr, piece(wa, nn, 1), piece(wa, nn, 2), piece(wa, nn, 3),
              piece(wa, nn, 4), piece(wa, nn, 5), info);
}

}  // namespace

void HYBRD1_R(const int *n, double *x, double *fvec, const double *tol, double *wa, const int *lwa,
              int *info, double *xx, const double *yy, int *irev) {
  // The pieces of wa lie where n puts them: a continuation needs the n and lwa of the start;
  // any other call starts afresh, so that the core never works past the caller's arrays.
  if (!continues(hybrd_progress(), *irev, hybrd_last_request, rc_layout{*n, *lwa}) &&
      !begin(n, tol, wa, lwa, info, irev))
    return;
  with_pieces([&](auto... a) { HYBRD_R(a..., xx, yy, irev); }, n, x, fvec, wa, info);
}

loop_end HYBRD1(hybrd1_callback fcn, const int *n, double *x, double *fvec, const double *tol,
                double *wa, const int *lwa, int *info, double *xx, double *yy) {
  int irev = 0;
  if (!begin(n, tol, wa, lwa, info, &irev)) return loop_end::finished;
  return with_pieces([&](auto... a) { return HYBRD(fcn, a..., xx, yy); }, n, x, fvec, wa, info);
}

}  // namespace tv
