// Every solver's callback form given no user function: the procedure address 0 that VBA lets a
// caller pass (a Declare ... As Long given 0), and a C caller's NULL. Each form refuses it before
// it locks, allocates, starts or calls anything. A form with Info gives minus the procedure's
// position, in the place its own argument checks give that position; a form without one changes
// nothing (_dfmin, which has only its result, returns NaN). The VBA forms write no report, as for
// every argument they check themselves; the C forms report the code as they report their other
// argument errors. Without the refusal every row jumps to address 0. The program is linked against
// the core library, so that any report reaches the standard error stream.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "capture.h"
#include "report_lines.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "vba_host.h"

namespace {

constexpr std::int32_t no_info = 12345;  // what a form without Info "returns" in the tables

// What a refused call left: Info (no_info for a form without one) and whether every output is as
// the row expects it (untouched; _dfmin's result NaN).
struct refusal {
  std::int32_t info;
  bool outputs_kept;
};

struct refusal_row {
  const char *what;
  std::function<refusal()> call;
  std::int32_t info;
  // The routine that the report line names, with -info as the position; nullptr: no report.
  const char *reported = nullptr;
};

// A procedure argument given 0, passed by value as AddressOf would pass an address.
template <typename Procedure>
vba::by_value_argument<Procedure> zero() {
  return vba::by_value<Procedure>(nullptr);
}

std::vector<double> values(vba::array &a) {
  return a.descriptor() != nullptr ? a.as_doubles() : std::vector<double>{};
}

// A row's call: the arguments of `Args` as they are, or with one change made first.
template <typename Args>
std::function<refusal()> as_is() {
  return [] { return Args{}.call(); };
}
template <typename Args>
std::function<refusal()> changed(void (*change)(Args &)) {
  return [change] {
    Args a;
    change(a);
    return a.call();
  };
}

// ---- VBA ----------------------------------------------------------------------------------------

// Each call() makes the call with a procedure of 0 and tells whether the outputs are as they were.
struct hybrd1_args {
  std::int32_t n = 2, info = 77;
  vba::array x = vba::array::doubles(1, {-1.2, 1.0}), fvec = vba::array::doubles(1, {7.0, 7.0});
  double tol = 1e-10;
  refusal call() {
    const std::vector<double> x0 = values(x), f0 = values(fvec);
    vba::call(TvHybrd1, zero<vba_hybrd1_sub>(), n, x, fvec, tol, info);
    return {info, values(x) == x0 && values(fvec) == f0};
  }
};

struct lmdif1_args {
  std::int32_t m = 2, n = 2, info = 77, kind = 99;
  vba::array x = vba::array::doubles(0, {-1.2, 1.0}), fvec = vba::array::doubles(0, {7.0, 7.0});
  double tol = 1e-10;
  refusal call() {
    const std::vector<double> x0 = values(x), f0 = values(fvec);
    vba::call(TvLmdif1, zero<vba_lmdif1_procedure>(), m, n, x, fvec, tol, info, kind);
    return {info, kind == 99 && values(x) == x0 && values(fvec) == f0};
  }
};

struct optif0_args {
  std::int32_t n = 2, info = 77;
  vba::array x = vba::array::doubles(1, {1.0, 2.0}), xpls = vba::array::doubles(1, {5.0, 5.0});
  double fpls = 9;
  refusal call() {
    const std::vector<double> x0 = values(x), xpls0 = values(xpls);
    vba::call(TvOptif0, n, x, zero<vba_optif0_procedure>(), xpls, fpls, info);
    return {info, fpls == 9 && values(x) == x0 && values(xpls) == xpls0};
  }
};

// TvQag, or TvQagi with infinite set.
struct qag_args {
  bool infinite = false;
  double a = 0, b = 1, result = 7, abserr = 8, epsabs = 0, epsrel = 1e-8;
  std::int32_t info = 77, neval = 9, key = 1, limit = 10, last = 10, inf = 1;
  refusal call() {
    if (infinite)
      vba::call(TvQagi, zero<vba_scalar_function>(), a, inf, result, info, abserr, neval, epsabs,
                epsrel, limit, last);
    else
      vba::call(TvQag, zero<vba_scalar_function>(), a, b, result, info, abserr, neval, epsabs,
                epsrel, key, limit, last);
    return {info, result == 7 && abserr == 8 && neval == 9 && last == 10};
  }
};

// y' = -y, a VBA Sub (N, T, Y(), Yp()) with every argument by reference.
void TV_STDCALL vba_decay(int32_t *, double *, SAFEARRAY **y, SAFEARRAY **yp) {
  static_cast<double *>((*yp)->pvData)[0] = -static_cast<const double *>((*y)->pvData)[0];
  static_cast<double *>((*yp)->pvData)[1] = -static_cast<const double *>((*y)->pvData)[1];
}

struct derkf_args {
  std::int32_t n = 2, info = 0, mode = 2, work = 0;
  double t = 0, tout = 1;
  vba::array y = vba::array::doubles(1, {1.0, 2.0}), rtol = vba::array::doubles(1, {1e-8}),
             atol = vba::array::doubles(1, {1e-8});
  void step(vba_derkf_procedure f) {
    vba::call(TvDerkf, n, vba::by_value(f), t, y, tout, rtol, atol, info, mode, work);
  }
  refusal call() {
    const double t0 = t;
    const std::vector<double> y0 = values(y);
    const std::int32_t work0 = work;
    vba::call(TvDerkf, n, zero<vba_derkf_procedure>(), t, y, tout, rtol, atol, info, mode, work);
    return {info, t == t0 && values(y) == y0 && work == work0};
  }
  // Lets go of whatever work array a row left behind.
  static void release() {
    derkf_args any;
    any.info = -1;
    any.step(vba_decay);
  }
};

const refusal_row vba_rows[] = {
    {"TvDfzero: F is argument 1",
     [] {
       double b = 0, c = 2, r = 1, re = 0, ae = 0;
       std::int32_t info = 77;
       vba::call(TvDfzero, zero<vba_scalar_function>(), b, c, r, re, ae, info);
       return refusal{info, b == 0 && c == 2};
     },
     -1},
    {"TvDfmin: no Info, Xmin as it was",
     [] {
       double a = 2, b = 4, tol = 1e-10, xmin = 123;
       vba::call(TvDfmin, a, b, zero<vba_scalar_function>(), tol, xmin);
       return refusal{no_info, xmin == 123};
     },
     no_info},
    {"TvHybrd1: Fcn is argument 1", as_is<hybrd1_args>(), -1},
    {"TvHybrd1: Fcn comes before N = 0 and Tol < 0",
     changed<hybrd1_args>([](hybrd1_args &h) { h.n = 0; h.tol = -1; }), -1},
    {"TvLmdif1: Fcn is argument 1", as_is<lmdif1_args>(), -1},
    {"TvLmdif1: Fcn comes before N = 0, Tol < 0 and X too short",
     changed<lmdif1_args>([](lmdif1_args &l) {
       l.n = 0; l.tol = -1;
       l.x = vba::array::doubles(0, {1.0});
     }),
     -1},
    {"TvOptif0: Fcn is argument 3", as_is<optif0_args>(), -3},
    {"TvOptif0: N = 0 comes before Fcn", changed<optif0_args>([](optif0_args &o) { o.n = 0; }),
     -1},
    {"TvOptif0: X too short comes before Fcn",
     changed<optif0_args>([](optif0_args &o) { o.x = vba::array::doubles(1, {1.0}); }), -2},
    {"TvOptif0: Fcn comes before Xpls too short",
     changed<optif0_args>([](optif0_args &o) { o.xpls = vba::array::doubles(1, {5.0}); }), -3},
    {"TvQk15: no Info, the four results as they were",
     [] {
       double a = 0, b = 1, result = 7, abserr = 8, resabs = 9, resasc = 10;
       vba::call(TvQk15, zero<vba_scalar_function>(), a, b, result, abserr, resabs, resasc);
       return refusal{no_info, result == 7 && abserr == 8 && resabs == 9 && resasc == 10};
     },
     no_info},
    {"TvQag: F is argument 1", as_is<qag_args>(), -1},
    // 4·Limit doubles: more than an int counts, a workspace that cannot be had.
    {"TvQag: F comes before a workspace that cannot be had",
     changed<qag_args>([](qag_args &q) { q.limit = 600000000; }), -1},
    {"TvQagi: F is argument 1", changed<qag_args>([](qag_args &q) { q.infinite = true; }), -1},
    {"TvQagi: F comes before a workspace that cannot be had",
     changed<qag_args>([](qag_args &q) { q.infinite = true; q.limit = 600000000; }), -1},
    {"TvDerkf: F is argument 2", as_is<derkf_args>(), -2},
    {"TvDerkf: N = 0 comes before F", changed<derkf_args>([](derkf_args &d) { d.n = 0; }), -1},
    {"TvDerkf: F comes before Y too short",
     changed<derkf_args>([](derkf_args &d) { d.y = vba::array::doubles(1, {1.0}); }), -2},
    {"TvDerkf: F comes before RTol not dimensioned",
     changed<derkf_args>([](derkf_args &d) { d.rtol = vba::array(); }), -2},
    {"TvDerkf: F comes before a continuation without its problem",
     changed<derkf_args>([](derkf_args &d) { d.info = 1; }), -2},
    // A negative Info ends the problem: its work array goes, and Work no longer names anything.
    {"TvDerkf: a continuation without F ends the problem",
     [] {
       derkf_args d;
       d.step(vba_decay);
       if (d.info != 2 || d.work == 0) return refusal{d.info, false};
       d.tout = 2;
       refusal r = d.call();
       std::int32_t info = 77;
       double at = d.t;
       vba::array y = vba::array::doubles(1, {0.0, 0.0});
       vba::call(TvDerkfInt, d.n, at, y, vba::by_value(d.work), info);
       r.outputs_kept = r.outputs_kept && info == -4;
       return r;
     },
     -2},
    // A negative Info only lets the work array go: nothing is called, so F is not needed.
    {"TvDerkf: a release without F frees the array and keeps its Info",
     [] {
       derkf_args d;
       d.step(vba_decay);
       if (d.info != 2 || d.work == 0) return refusal{d.info, false};
       d.info = -1;
       const std::int32_t work = d.work;
       vba::call(TvDerkf, d.n, zero<vba_derkf_procedure>(), d.t, d.y, d.tout, d.rtol, d.atol,
                 d.info, d.mode, d.work);
       std::int32_t info = 77;
       double at = d.t;
       vba::array y = vba::array::doubles(1, {0.0, 0.0});
       vba::call(TvDerkfInt, d.n, at, y, vba::by_value(work), info);
       return refusal{d.info, info == -4};
     },
     -1},
};

TEST(VbaCallbackForms, RefuseProcedureZeroBeforeAnythingAndReportNothing) {
  for (const refusal_row &row : vba_rows) {
    derkf_args::release();
    refusal got{};
    const std::string report = tvtest::capture_stderr([&] { got = row.call(); });
    EXPECT_EQ(got.info, row.info) << row.what;
    EXPECT_TRUE(got.outputs_kept) << row.what;
    EXPECT_EQ(report, "") << row.what;
    EXPECT_EQ(vba::take_lock_faults(), std::vector<std::string>{}) << row.what;
  }
  derkf_args::release();
}

// ---- C ------------------------------------------------------------------------------------------

// Each call() makes the call with a NULL callback and tells whether every array and output is as
// it was.
struct hybrd1_c_args {
  int n = 2, lwa = 2 * (3 * 2 + 17) / 2, info = 77;
  double tol = 1e-10;
  std::vector<double> x{-1.2, 1.0}, fvec{7.0, 7.0}, wa = std::vector<double>(40, 3.0);
  refusal call() {
    const hybrd1_c_args before = *this;
    _hybrd1(nullptr, n, x.data(), fvec.data(), tol, wa.data(), lwa, &info);
    return {info, x == before.x && fvec == before.fvec && wa == before.wa};
  }
};

// The kind of convergence, wa[0], stays as it was too.
struct lmdif1_c_args {
  int m = 2, n = 2, lwa = 30, info = 77;
  double tol = 1e-10;
  std::vector<double> x{-1.2, 1.0}, fvec{7.0, 7.0}, wa = std::vector<double>(30, 3.0);
  std::vector<int> iwa = std::vector<int>(2, 4);
  refusal call() {
    const lmdif1_c_args before = *this;
    _lmdif1(nullptr, m, n, x.data(), fvec.data(), tol, wa.data(), lwa, iwa.data(), &info);
    return {info, x == before.x && fvec == before.fvec && wa == before.wa && iwa == before.iwa};
  }
};

struct optif0_c_args {
  int n = 2, lwa = 2 * (2 + 11), info = 77;
  std::vector<double> x{1.0, 2.0}, xpls{5.0, 5.0}, wa = std::vector<double>(26, 3.0);
  double fpls = 9;
  refusal call() {
    const optif0_c_args before = *this;
    _optif0(n, x.data(), nullptr, xpls.data(), &fpls, wa.data(), lwa, &info);
    return {info, fpls == 9 && x == before.x && xpls == before.xpls && wa == before.wa};
  }
};

// _qag, or _qagi with infinite set.
struct qag_c_args {
  bool infinite = false;
  double result = 7, abserr = 8;
  int neval = 9, last = 10, limit = 10, info = 77;
  std::vector<double> work = std::vector<double>(40, 3.0);
  std::vector<int> iwork = std::vector<int>(10, 4);
  refusal call() {
    const qag_c_args before = *this;
    if (infinite)
      _qagi(nullptr, 0, 1, 0, 1e-8, limit, &result, &abserr, &neval, &last, work.data(), 40,
            iwork.data(), &info);
    else
      _qag(nullptr, 0, 1, 0, 1e-8, 1, limit, &result, &abserr, &neval, &last, work.data(), 40,
           iwork.data(), &info);
    return {info, result == 7 && abserr == 8 && neval == 9 && last == 10 &&
                      work == before.work && iwork == before.iwork};
  }
};

struct derkf_c_args {
  int n = 2, info = 0;
  double t = 0;
  std::vector<double> y{1.0, 2.0}, rtol{1e-8}, atol{1e-8}, work = std::vector<double>(60, 3.0);
  std::vector<int> iwork = std::vector<int>(20, 4);
  refusal call() {
    const derkf_c_args before = *this;
    _derkf(n, nullptr, &t, y.data(), 1, rtol.data(), atol.data(), 0, 0, work.data(), 60,
           iwork.data(), 20, &info);
    return {info, t == 0 && y == before.y && work == before.work && iwork == before.iwork};
  }
};

const refusal_row c_rows[] = {
    {"_dfzero: f is argument 1",
     [] {
       double b = 0, c = 2;
       int info = 77;
       _dfzero(nullptr, &b, &c, 1, 0, 0, &info);
       return refusal{info, b == 0 && c == 2};
     },
     -1, "dfzero"},
    {"_dfmin: no info, the result NaN",
     [] { return refusal{no_info, std::isnan(_dfmin(2, 4, nullptr, 1e-10))}; }, no_info,
     nullptr},
    {"_hybrd1: fcn is argument 1", as_is<hybrd1_c_args>(), -1, "hybrd1"},
    {"_hybrd1: fcn comes before n = 0, tol < 0 and lwa too short",
     changed<hybrd1_c_args>([](hybrd1_c_args &h) { h.n = 0; h.tol = -1; h.lwa = 1; }), -1,
     "hybrd1"},
    {"_lmdif1: fcn is argument 1", as_is<lmdif1_c_args>(), -1, "lmdif1"},
    {"_lmdif1: fcn comes before m < n and lwa too short",
     changed<lmdif1_c_args>([](lmdif1_c_args &l) { l.m = 1; l.lwa = 1; }), -1, "lmdif1"},
    {"_optif0: fcn is argument 3", as_is<optif0_c_args>(), -3, "optif0"},
    {"_optif0: fcn comes before lwa too short and n = 1",
     changed<optif0_c_args>([](optif0_c_args &o) { o.n = 1; o.lwa = 1; }), -3, "optif0"},
    {"_qk15: no info, the four results as they were",
     [] {
       double result = 7, abserr = 8, resabs = 9, resasc = 10;
       _qk15(nullptr, 0, 1, &result, &abserr, &resabs, &resasc);
       return refusal{no_info, result == 7 && abserr == 8 && resabs == 9 && resasc == 10};
     },
     no_info, nullptr},
    {"_qag: f is argument 1", as_is<qag_c_args>(), -1, "qag"},
    // The driver would refuse limit 0 too, and set the results to 0.
    {"_qag: f comes before limit 0", changed<qag_c_args>([](qag_c_args &q) { q.limit = 0; }), -1,
     "qag"},
    {"_qagi: f is argument 1", changed<qag_c_args>([](qag_c_args &q) { q.infinite = true; }), -1,
     "qagi"},
    {"_derkf: f is argument 2", as_is<derkf_c_args>(), -2, "derkf"},
    {"_derkf: f comes before an info that is no start or continuation code",
     changed<derkf_c_args>([](derkf_c_args &d) { d.info = 3; }), -2, "derkf"},
};

TEST(CCallbackForms, RefuseANullCallbackBeforeAnythingWithTheirReport) {
  TVTEST_LANGUAGE("en");
  for (const refusal_row &row : c_rows) {
    refusal got{};
    const std::string report = tvtest::capture_stderr([&] { got = row.call(); });
    EXPECT_EQ(got.info, row.info) << row.what;
    EXPECT_TRUE(got.outputs_kept) << row.what;
    EXPECT_EQ(report, row.reported ? tvtest::illegal(row.reported, -row.info) : "") << row.what;
  }
}

// The refusal starts nothing: a problem of the family in progress through the `_r` form goes on
// as if the refused call had not been made.
TEST(CCallbackForms, ARefusalLeavesTheReverseFormsProblemAlone) {
  auto f = [](double x) { return x * x - 2; };
  auto solve = [&](bool refuse_between) {
    double b = 0, c = 2, xx = 0, yy = 0;
    int info = 77, irev = 0;
    std::vector<double> points;
    tvtest::capture_stderr([&] {
      do {
        _dfzero_r(&b, &c, 1, 0, 0, &info, &xx, yy, &irev);
        if (irev == 0) break;
        points.push_back(xx);
        yy = f(xx);
        if (refuse_between && points.size() == 3) {
          double b2 = 5, c2 = 6;
          int info2 = 0;
          _dfzero(nullptr, &b2, &c2, 5.5, 0, 0, &info2);
          EXPECT_EQ(info2, -1);
        }
      } while (points.size() < 1000);
    });
    points.push_back(b);
    points.push_back(info);
    return points;
  };
  EXPECT_EQ(solve(true), solve(false));
}

}  // namespace
