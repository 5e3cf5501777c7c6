// DDERKF_R: the driver of the initial value problem solver (SLATEC's DDERKF). It checks the sizes,
// the result code it is handed and the flags it keeps in IWORK, refuses a call that would repeat
// five calls that did not move T, splits the work arrays for DRKFS_R and carries the stiffness
// flags between calls in IWORK.
//
// RWORK (1-based): 11 H, 12 TOLFAC, 15 T at entry to the last call, 16 TOLD, 17 DTSIGN, 18 U26,
// 19 RER, 20 T at the start of the last step; then blocks of N: YP at 21, F1, F2, F3, F4, F5, YS,
// and with dense output the derivative and the solution at the start of the last step. F1 also
// holds the solution at 0.6 of the last step after a step with dense output.
// DDERKF, the form the C callback form runs, makes the same checks and the same split in the same
// static record and runs DRKFS, which calls the user function in place.
//
// IWORK (1-based): 1-3 INFO, 11 INIT, 12 KSTEPS, 13 KOP, 14 IQUIT, 15 0 when found stiff, 16 0 when
// found not stiff, 17 NTSTEP, 18 NSTIFS, 20 calls in a row that did not move T.
#include "derkf.h"

#include <climits>

#include "error_hooks.h"

namespace tv {

namespace {

struct dderkf_state {
  rc_progress progress;
  // Where the blocks of N start in RWORK (0-based), set at each new call.
  std::int64_t yp, f1, f2, f3, f4, f5, ys, ypstart, ystart;
  bool stiff, nonstiff;
};

dderkf_state st;

constexpr int repeats_refused = 16;  // five calls in a row did not move T
constexpr int max_repeats = 5;

bool valid_code(int idid) {
  using namespace derkf_idid;
  return idid == 0 || idid == reached_tout || idid == one_step ||
         (idid >= many_steps && idid <= output_too_dense);
}

double &rw(double *rwork, int k) { return rwork[k - 1]; }
int &iw(int *iwork, int k) { return iwork[k - 1]; }

// Whether the words that the driver keeps in IWORK between calls hold what it leaves there: the
// two stiffness flags 0 or 1, the count of calls that did not move T not negative. The caller
// may have written them since; at a start (INFO(1) = 0) they are not read.
bool flags_intact(const int *iwork) {
  auto flag = [&](int k) { return iwork[k - 1] == 0 || iwork[k - 1] == 1; };
  return flag(derkf_iw::stiff) && flag(derkf_iw::nonstiff) && iwork[derkf_iw::repeats - 1] >= 0;
}

// The code of a new call's checks, 0 when it may go on. A later check overrides an earlier one.
// IWORK and RWORK are read only when they are as long as the routine needs, so that the checks
// never read past a short array.
int check_call(int n, const double *t, const int *info, double *rwork, int lrw, int *iwork,
               int liw, int idid) {
  int code = 0;
  if (!valid_code(idid)) code = -12;
  const bool iwork_fits = liw >= derkf_min_iwork;
  if (iwork_fits && info[0] == 0) iw(iwork, derkf_iw::repeats) = 0;
  const bool dense = iwork_fits && info[2] == 2;
  const bool rwork_fits = n >= 1 && lrw >= derkf_rwork_need(n, dense);
  if (iwork_fits && rwork_fits && *t == rw(rwork, derkf_rw::tentry) &&
      iw(iwork, derkf_iw::repeats) >= max_repeats)
    code = repeats_refused;
  if (iwork_fits && info[0] != 0 && !flags_intact(iwork)) code = -10;
  if (!rwork_fits) code = -9;
  if (!iwork_fits) code = -11;
  if (n < 1) code = -1;
  return code;
}

// The sizes that fix a call's layout.
rc_layout derkf_layout(int n, int lrw, const int *info, int liw) {
  // INFO(2) sizes RTOL and ATOL, INFO(3) the blocks of RWORK; INFO is read only when it is as
  // long as a call that passed the checks had it.
  const bool readable = liw >= derkf_min_iwork;
  return {n, lrw, liw, readable ? info[1] : -1, readable ? info[2] : -1};
}

void split(std::int64_t n) {
  const std::int64_t base = derkf_rw::blocks - 1;
  st.yp = base;
  st.f1 = base + n;
  st.f2 = base + 2 * n;
  st.f3 = base + 3 * n;
  st.f4 = base + 4 * n;
  st.f5 = base + 5 * n;
  st.ys = base + 6 * n;
  st.ypstart = base + 7 * n;
  st.ystart = base + 8 * n;
}

}  // namespace

std::int64_t derkf_rwork_need(std::int64_t n, bool dense) { return (dense ? 9 : 7) * n + 20; }

rc_progress &derkf_progress() { return st.progress; }

bool derkf_continues(int n, int lrw, const int *info, int liw, int irev) {
  return continues(st.progress, irev, derkf_last_request, derkf_layout(n, lrw, info, liw));
}

namespace {

// A new call: its checks, its layout and the split of RWORK, the stiffness flags carried in IWORK.
// False when the call ends here, refused or with the repeated-call code.
bool begin_call(const int *n, const double *t, const int *info, double *rwork, const int *lrw,
                int *iwork, const int *liw, int *idid, int *irev) {
  start_afresh(st);
  const int code = check_call(*n, t, info, rwork, *lrw, iwork, *liw, *idid);
  if (code < 0) {
    refuse_start(st.progress, "DDERKF_R", code, idid, irev);
    return false;
  }
  if (code == repeats_refused) {
    finish_problem(st.progress);
    *idid = code;
    *irev = 0;
    return false;
  }
  fix_layout(st.progress, derkf_layout(*n, *lrw, info, *liw));
  rw(rwork, derkf_rw::tentry) = *t;
  split(*n);
  if (info[0] != 0) {
    st.stiff = iw(iwork, derkf_iw::stiff) == 0;
    st.nonstiff = iw(iwork, derkf_iw::nonstiff) == 0;
  }
  *irev = 0;
  return true;
}

// The integrator over the driver's blocks: integrate(...) is DRKFS_R or DRKFS with their last
// arguments bound.
template <typename Integrate>
void integrate_in_blocks(Integrate integrate, const int *n, double *t, double *y,
                         const double *tout, int *info, double *rtol, double *atol, double *rwork,
                         int *iwork, int *idid) {
  // Without dense output RWORK may end after the seventh block; the two start-of-step blocks,
  // which only dense output writes, are then never touched.
  double *start_y = info[2] == 2 ? rwork + st.ystart : rwork + st.ypstart;
  integrate(n, t, y, tout, info, rtol, atol, idid, &rw(rwork, derkf_rw::h),
            &rw(rwork, derkf_rw::tolfac), rwork + st.yp, rwork + st.f1, rwork + st.f2,
            rwork + st.f3, rwork + st.f4, rwork + st.f5, rwork + st.ys,
            &rw(rwork, derkf_rw::told), &rw(rwork, derkf_rw::dtsign), &rw(rwork, derkf_rw::u26),
            &rw(rwork, derkf_rw::rer), &iw(iwork, derkf_iw::init), &iw(iwork, derkf_iw::ksteps),
            &iw(iwork, derkf_iw::kop), &iw(iwork, derkf_iw::iquit), &st.stiff, &st.nonstiff,
            &iw(iwork, derkf_iw::ntstep), &iw(iwork, derkf_iw::nstifs),
            &rw(rwork, derkf_rw::tstart), rwork + st.ypstart, start_y, rwork + st.f1);
}

// The end of a call: the stiffness flags and the count of calls that did not move T into IWORK.
void end_call(const double *t, double *rwork, int *iwork, const int *idid) {
  finish_problem(st.progress);
  iw(iwork, derkf_iw::stiff) = st.stiff ? 0 : 1;
  iw(iwork, derkf_iw::nonstiff) = st.nonstiff ? 0 : 1;
  // The count stops at INT_MAX: a long run of refused calls, or a caller's write meanwhile, may
  // have brought it there.
  int &repeats = iw(iwork, derkf_iw::repeats);
  if (*idid != derkf_idid::tolerances_raised && repeats < INT_MAX) repeats += 1;
  if (*t != rw(rwork, derkf_rw::tentry)) repeats = 0;
  if (*idid < 0) {
    const int k = -*idid;
    arg_error_hook("DDERKF_R", &k, 8);
  }
}

}  // namespace

void DDERKF_R(const int *n, double *t, double *y, const double *tout, int *info, double *rtol,
              double *atol, double *rwork, const int *lrw, int *iwork, const int *liw, int *idid,
              double *tt, double *yy, double *yp, int *irev) {
  // The split below was made for the sizes and modes of the call's start: a request is continued
  // only with those; any other call begins a new call, checked afresh.
  if (!derkf_continues(*n, *lrw, info, *liw, *irev) &&
      !begin_call(n, t, info, rwork, lrw, iwork, liw, idid, irev))
    return;
  integrate_in_blocks(
      [&](auto... a) { DRKFS_R(a..., tt, yy, yp, irev); }, n, t, y, tout, info, rtol, atol,
      rwork, iwork, idid);
  if (*irev != 0) {
    *irev = hand_out(st.progress, *irev);
    return;
  }
  end_call(t, rwork, iwork, idid);
}

void DDERKF(const int *n, double *t, double *y, const double *tout, int *info, double *rtol,
            double *atol, double *rwork, const int *lrw, int *iwork, const int *liw, int *idid,
            double *tt, double *yy, double *yp, derkf_callback f) {
  int irev = 0;
  if (!begin_call(n, t, info, rwork, lrw, iwork, liw, idid, &irev)) return;
  integrate_in_blocks([&](auto... a) { DRKFS(a..., tt, yy, yp, f); }, n, t, y, tout, info, rtol,
                      atol, rwork, iwork, idid);
  end_call(t, rwork, iwork, idid);
}

}  // namespace tv
