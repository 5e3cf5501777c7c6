// The stand-in core library itself: it takes the core library's place beside the add-in, and its
// entries solve small problems with closed-form answers, refuse arrays shorter than their
// commands promise, and record their calls and evaluations. The commands' tests rely on all three.
#include <cmath>
#include <string>
#include <vector>

#include "solver_command_fixture.h"
#include "solver_entries.h"

namespace {

using namespace solvertest;

const double sqrt2 = std::sqrt(2.0);

// x^2 + y^2 = 4, x = y: the root (sqrt 2, sqrt 2) from (1, 2).
void circle_line(int, const double *x, double *f) {
  f[0] = x[0] * x[0] + x[1] * x[1] - 4;
  f[1] = x[0] - x[1];
}
// Follows the iflag protocol: 1 asks for the values, anything else for the Jacobian, stored column
// by column with ld between columns. At (1, 2) with ld 2 it writes 2, 1, 4, -1.
void circle_line_jac(int n, const double *x, double *fvec, int ld, double *fjac, int *iflag) {
  if (*iflag == 1) {
    circle_line(n, x, fvec);
  } else {
    fjac[0] = 2 * x[0];
    fjac[1] = 1;
    fjac[ld] = 2 * x[1];
    fjac[ld + 1] = -1;
  }
}
// Answers only function k, counted from 1, for a solver that asks for one function at a time; both
// values are computed and v[k - 1] is kept.
void circle_line_k(int n, const double *x, int k, double *f) {
  double v[2];
  circle_line(n, x, v);
  *f = v[k - 1];
}

// (x - 1)^2 + 2 (y + 2)^2 + x y: its minimum solves 2x - 2 + y = 0, 4y + 8 + x = 0.
const double qx = 16.0 / 7, qy = -18.0 / 7;
// Solving the gradient equations: y = 2 - 2x in the second gives -7x = -16, so x = 16/7 and y = 2
// - 32/7 = -18/7, the qx and qy above.
void quadratic(int, const double *x, double *f) {
  *f = (x[0] - 1) * (x[0] - 1) + 2 * (x[1] + 2) * (x[1] + 2) + x[0] * x[1];
}
void quadratic_f(int n, const double *x, int *, double *f) { quadratic(n, x, f); }
// Exact gradient, zero at the minimum: 2(16/7 - 1) - 18/7 = 0 and 4(-18/7 + 2) + 16/7 = 0.
void quadratic_g(int, const double *x, int *, double *g) {
  g[0] = 2 * (x[0] - 1) + x[1];
  g[1] = 4 * (x[1] + 2) + x[0];
}

// y = 2 e^{-t/2} at t = 0..4: residuals a e^{b t} - y.
void exp_fit_r(int m, int, const double *x, int *, double *r) {
  // Samples t = i for i in 0..m-1; every residual is zero at a = 2, b = -0.5.
  for (int i = 0; i < m; ++i) r[i] = x[0] * std::exp(x[1] * i) - 2 * std::exp(-0.5 * i);
}
void exp_fit_j(int m, int, const double *x, int *, double *j) {
  for (int i = 0; i < m; ++i) {
    j[i] = std::exp(x[1] * i);
    // Column-major Jacobian: d/da in the first column, d/db = a t e^{b t} in the second, m entries
    // later.
    j[i + m] = x[0] * i * std::exp(x[1] * i);
  }
}
// Hands ld to exp_fit_j as its row count, so the columns are ld apart; _lmder1 is called with ld
// equal to m, 5.
void exp_fit(int m, int n, const double *x, double *fvec, int ld, double *fjac, int *iflag) {
  if (*iflag == 1)
    exp_fit_r(m, n, x, nullptr, fvec);
  else
    exp_fit_j(ld, n, x, nullptr, fjac);
}

class StandInCoreEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_LOCAL keeps the library's symbols out of the global namespace; if the library is
    // already loaded, dlopen returns that same instance.
    lib_ = ::dlopen(STAND_IN_CORE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib_, nullptr) << ::dlerror();
    rec_ = reinterpret_cast<stand_in::record *(*)()>(::dlsym(lib_, "stand_in_record"))();
    // The record is static in the library, so it can still hold calls from earlier work while the
    // library stays loaded; each test starts from an empty one.
    rec_->clear();
  }
  void TearDown() override { ::dlclose(lib_); }
  template <typename Entry>
  Entry entry(const char *name) {
    return reinterpret_cast<Entry>(::dlsym(lib_, name));
  }
  void *lib_ = nullptr;
  stand_in::record *rec_ = nullptr;
};

TEST_F(StandInCoreEntries, SystemEntriesSolveAndRecordTheirProtocol) {
  double wa[23], x[2] = {1, 2}, fvec[2];
  int info = -1;
  entry<decltype(&_hybrj1)>("_hybrj1")(circle_line_jac, 2, x, fvec, 1e-10, wa, 23, &info);
  EXPECT_EQ(info, 0);
  EXPECT_NEAR(x[0], sqrt2, 1e-12);
  EXPECT_NEAR(x[1], sqrt2, 1e-12);
  ASSERT_EQ(rec_->calls.size(), 1u);
  EXPECT_EQ(rec_->calls[0].entry, "_hybrj1");
  EXPECT_EQ(rec_->calls[0].arg("lwa"), 23);
  // Values first, then the Jacobian at the same point.
  ASSERT_GE(rec_->evaluations.size(), 2u);
  EXPECT_EQ(rec_->evaluations[0].tag, 1);
  EXPECT_EQ(rec_->evaluations[1].tag, 2);
  EXPECT_EQ(rec_->evaluations[1].x, (std::vector<double>{1, 2}));
  // The Jacobian at the start (1, 2) is 2*1, 1, 2*2, -1 in column order, as circle_line_jac writes
  // it with ld 2.
  EXPECT_EQ(rec_->evaluations[1].values, (std::vector<double>{2, 1, 4, -1}));

  double rw[18];
  int iw[2], iout = 0;
  x[0] = 1;
  x[1] = 2;
  entry<decltype(&_sos)>("_sos")(circle_line_k, 2, x, 1e-10, 1e-10, 0.0, 0, 100, &iout, rw, 18,
                                 iw, 2, &info);
  EXPECT_EQ(info, 0);
  EXPECT_NEAR(x[0], sqrt2, 1e-9);
  EXPECT_NEAR(x[1], sqrt2, 1e-9);
  // One function at a time, both at one point.
  const auto sos = rec_->of_call(1);
  // The record is not cleared, so _sos is the record's second call, index 1.
  ASSERT_GE(sos.size(), 2u);
  EXPECT_EQ(sos[0].tag, 1);
  EXPECT_EQ(sos[1].tag, 2);
  EXPECT_EQ(sos[0].x, sos[1].x);
  // iout reports the number of evaluations, which must match those recorded.
  EXPECT_EQ(iout, int(sos.size()));

  // Work arrays one element short are refused.
  entry<decltype(&_hybrj1)>("_hybrj1")(circle_line_jac, 2, x, fvec, 1e-10, wa, 9, &info);
  // A negative info names the position of the refused argument: lwa is the seventh of _hybrj1's
  // arguments.
  EXPECT_EQ(info, -7);
  entry<decltype(&_sos)>("_sos")(circle_line_k, 2, x, 1e-10, 1e-10, 0.0, 0, 100, &iout, rw, 17,
                                 iw, 2, &info);
  // lrw is the eleventh of _sos's arguments; 17 is one short of the 18 the first call passes.
  EXPECT_EQ(info, -11);
}

TEST_F(StandInCoreEntries, MinimisersFindTheMinimumOfAQuadratic) {
  // For n = 2: 19 * 2 / 2 + 77 = 96 doubles.
  const int lv = (2 + 17) * 2 / 2 + 77;
  double v[lv], d[2] = {1, 1}, x[2];
  int iv[60], info;
  for (const char *name : {"_mnf", "_mng"}) {
    rec_->clear();
    x[0] = 0;
    x[1] = 0;
    entry<decltype(&_ivset)>("_ivset")(2, v, lv, iv, 60);
    // Written after _ivset, which prepares v; the entry records it as v32.
    v[32] = 1e-10;
    // Index 3 is 'f' in "_mnf" and 'g' in "_mng".
    if (name[3] == 'f')
      entry<decltype(&_mnf)>(name)(2, x, quadratic_f, d, 0, v, lv, iv, 60, &info);
    else
      entry<decltype(&_mng)>(name)(2, x, quadratic_f, quadratic_g, d, 0, v, lv, iv, 60, &info);
    EXPECT_EQ(info, 0) << name;
    EXPECT_NEAR(x[0], qx, 1e-8) << name;
    EXPECT_NEAR(x[1], qy, 1e-8) << name;
    // _ivset is call 0, so the minimiser is call 1.
    ASSERT_EQ(rec_->calls.size(), 2u);
    EXPECT_EQ(rec_->calls[1].arg("v32"), 1e-10) << name;
    // d is {1, 1}, and its two entries equal to one are recorded as d_ones.
    EXPECT_EQ(rec_->calls[1].arg("d_ones"), 2) << name;
    // The first count is 0.
    EXPECT_EQ(rec_->evaluations[0].tag, 0) << name;
  }
  // Without _ivset's preparation they refuse to start.
  iv[0] = 0;
  entry<decltype(&_mnf)>("_mnf")(2, x, quadratic_f, d, 0, v, lv, iv, 60, &info);
  EXPECT_EQ(info, 11);

  // (2 + 4) * 2 + 2 * 2 + 1 = 17, the length passed below.
  double work[(2 + 4) * 2 + 2 * 2 + 1], fx, scale = -1.0;
  int iwork[4], nfe;
  x[0] = 0;
  x[1] = 0;
  entry<decltype(&_subplex)>("_subplex")(2, x, quadratic, 1e-10, 1000, &scale, &fx, &nfe, 2, 2, 0,
                                         0, 0.0, 0, 1.0, 0.5, 2.0, 0.5, 0.25, 0.1, 0, 1, 1.0, work,
                                         17, iwork, 4, &info);
  EXPECT_EQ(info, 0);
  EXPECT_NEAR(x[0], qx, 1e-8);
  EXPECT_NEAR(x[1], qy, 1e-8);
  EXPECT_EQ(rec_->calls.back().arg("omega"), 0.1);
}

TEST_F(StandInCoreEntries, LeastSquaresEntriesFitAnExponential) {
  // For m = 5, n = 2: lv = 26 * 2 + 10 + 105 = 167 and liv = 84; wa below takes 11 * 2 + 10 = 32.
  const int m = 5, n = 2, lv = (m + 2 * n + 17) * n + 2 * m + 105, liv = n + 82;
  for (const char *name : {"_lmder1", "_n2f", "_n2g"}) {
    rec_->clear();
    // Starting from a = 1, b = 0, each entry must reach a = 2, b = -0.5.
    double x[2] = {1, 0}, fvec[m], fjac[m * n], wa[(m + 6) * n + 2 * m], v[lv] = {};
    int ipvt[n], iv[liv] = {}, info = -1;
    v[32] = 1e-12;
    std::string e = name;
    if (e == "_lmder1")
      entry<decltype(&_lmder1)>(name)(exp_fit, m, n, x, fvec, m, fjac, 1e-12, ipvt, wa,
                                      (m + 6) * n + 2 * m, &info);
    else if (e == "_n2f")
      entry<decltype(&_n2f)>(name)(m, n, x, exp_fit_r, 0, v, lv, iv, liv, &info);
    else
      entry<decltype(&_n2g)>(name)(m, n, x, exp_fit_r, exp_fit_j, 0, v, lv, iv, liv, &info);
    EXPECT_EQ(info, 0) << name;
    EXPECT_NEAR(x[0], 2, 1e-9) << name;
    EXPECT_NEAR(x[1], -0.5, 1e-9) << name;
  }
  // v must come zeroed but for the tolerance: anything else is refused and recorded.
  double v[lv] = {};
  int iv[liv] = {}, info;
  double x[2] = {1, 0};
  v[32] = 1e-12;
  // Any nonzero element of v besides the tolerance is refused with info 10 and recorded as
  // v_nonzero.
  v[40] = 3;
  entry<decltype(&_n2f)>("_n2f")(m, n, x, exp_fit_r, 0, v, lv, iv, liv, &info);
  EXPECT_EQ(info, 10);
  EXPECT_EQ(rec_->calls.back().arg("v_nonzero"), 1);
}

TEST_F(StandInCoreEntries, QuadratureEntriesIntegrateAndRefuseShortArrays) {
  double work[1025], result, abserr;
  int iwork[250], neval, last, info;
  // Captureless, so it converts to the plain function pointer the entry's declaration takes.
  auto square = [](double x) { return x * x; };
  entry<decltype(&_qags)>("_qags")(square, 0, 1, 1e-10, 1e-10, 100, &result, &abserr, &neval,
                                   &last, work, 400, iwork, &info);
  EXPECT_EQ(info, 0);
  EXPECT_NEAR(result, 1.0 / 3, 1e-14);
  // The entry records its evaluation count, which must equal the evaluations recorded for call 0.
  EXPECT_EQ(rec_->calls[0].arg("evaluations"), double(rec_->of_call(0).size()));
  // Each length one short of what the command promises, and the position that names it.
  struct row {
    const char *entry;
    int lenw, leniw, info;
  } cases[] = {{"_qags", 399, 0, -12}, {"_qawc", 399, 0, -13}, {"_qaws", 399, 0, -15},
               {"_qawo", 925, 199, -17}, {"_qawo", 924, 200, -15}, {"_qawf", 1025, 249, -16},
               {"_qawf", 1024, 250, -14}};
  for (const row &c : cases) {
    info = 0;
    std::string e = c.entry;
    if (e == "_qags")
      entry<decltype(&_qags)>(c.entry)(square, 0, 1, 0, 0, 100, &result, &abserr, &neval, &last,
                                       work, c.lenw, iwork, &info);
    else if (e == "_qawc")
      entry<decltype(&_qawc)>(c.entry)(square, 0, 1, 2, 0, 0, 100, &result, &abserr, &neval,
                                       &last, work, c.lenw, iwork, &info);
    else if (e == "_qaws")
      entry<decltype(&_qaws)>(c.entry)(square, 0, 1, 0, 0, 1, 0, 0, 100, &result, &abserr, &neval,
                                       &last, work, c.lenw, iwork, &info);
    else if (e == "_qawo")
      entry<decltype(&_qawo)>(c.entry)(square, 0, 1, 1, 1, 0, 0, 100, 21, &result, &abserr,
                                       &neval, &last, work, c.lenw, iwork, c.leniw, &info);
    else
      entry<decltype(&_qawf)>(c.entry)(square, 0, 1, 1, 0, 50, 100, 21, &result, &abserr, &neval,
                                       &last, work, c.lenw, iwork, c.leniw, &info);
    EXPECT_EQ(info, c.info) << c.entry << " " << c.lenw << " " << c.leniw;
  }
}

TEST_F(StandInCoreEntries, InitialValueEntriesContinueAndRefuseShortArrays) {
  // y' = -y from y(0) = 1, so y(1) = e^{-1}.
  auto decay = [](int, double, const double *y, double *yp) { yp[0] = -y[0]; };
  double work[200] = {}, t = 0, y = 1, rtol = 1e-9, atol = 1e-9;
  int iwork[100] = {}, info = 0;
  entry<decltype(&_dopri5)>("_dopri5")(1, decay, &t, &y, 1, &rtol, &atol, 0, nullptr, 0, work, 30,
                                       iwork, 20, nullptr, nullptr, 0, nullptr, &info);
  // info goes in as 0 and comes back 1, with t moved to tout.
  EXPECT_EQ(info, 1);
  EXPECT_EQ(t, 1);
  EXPECT_NEAR(y, std::exp(-1.0), 1e-10);
  // A continuation whose tout does not move t, and a code it cannot continue from.
  entry<decltype(&_dopri5)>("_dopri5")(1, decay, &t, &y, 1, &rtol, &atol, 0, nullptr, 0, work, 30,
                                       iwork, 20, nullptr, nullptr, 0, nullptr, &info);
  // tout equal to the current t is refused by its position, the fifth.
  EXPECT_EQ(info, -5);
  entry<decltype(&_dopri5)>("_dopri5")(1, decay, &t, &y, 2, &rtol, &atol, 0, nullptr, 0, work, 30,
                                       iwork, 20, nullptr, nullptr, 0, nullptr, &info);
  // info still holds -5 from the refused call, so info itself, the nineteenth argument, is
  // refused.
  EXPECT_EQ(info, -19);

  // N = 3: each length one short of the method's row, and the position that names it.
  struct row {
    const char *entry;
    int lwork, liwork, lwork2, info;
  } cases[] = {{"_dopri5", 49, 20, 0, -12},  {"_dop853", 58, 20, 0, -12},
               {"_deabm", 192, 61, 0, -12},  {"_deabm", 193, 60, 0, -14},
               {"_debdf", 77, 41, 0, -14},   {"_debdf", 78, 40, 0, -16},
               {"_radau", 154, 35, 24, -20}, {"_radau", 155, 34, 24, -22},
               {"_radau", 155, 35, 23, -24}};
  for (const row &c : cases) {
    double y3[3] = {1, 1, 1}, t3 = 0;
    info = 0;
    std::string e = c.entry;
    auto f = [](int n, double, const double *v, double *d) {
      for (int i = 0; i < n; ++i) d[i] = -v[i];
    };
    // _dop853 is called through _dopri5's type, so this relies on both taking the same arguments.
    if (e == "_dopri5" || e == "_dop853")
      entry<decltype(&_dopri5)>(c.entry)(3, f, &t3, y3, 1, &rtol, &atol, 0, nullptr, 0, work,
                                         c.lwork, iwork, c.liwork, nullptr, nullptr, 0, nullptr,
                                         &info);
    else if (e == "_deabm")
      entry<decltype(&_deabm)>(c.entry)(3, f, &t3, y3, 1, &rtol, &atol, 0, 0, 0, work, c.lwork,
                                        iwork, c.liwork, &info);
    else if (e == "_debdf")
      entry<decltype(&_debdf)>(c.entry)(3, f, &t3, y3, 1, &rtol, &atol, 0, 0, 0, 0, 0, work,
                                        c.lwork, iwork, c.liwork, &info);
    else
      entry<decltype(&_radau)>(c.entry)(3, f, &t3, y3, 1, &rtol, &atol, 0, nullptr, 0, 3, 3,
                                        nullptr, 0, 3, 3, nullptr, 0, work, c.lwork, iwork,
                                        c.liwork, work + c.lwork, c.lwork2, &info);
    EXPECT_EQ(info, c.info) << c.entry << " " << c.lwork << " " << c.liwork;
    // A refused call must leave t where it was.
    EXPECT_EQ(t3, 0) << c.entry;
  }
}

class StandInCorePlace : public SolverCommand, public ::testing::WithParamInterface<const char *> {};

TEST_P(StandInCorePlace, CommandsLoadItUnderTheLibrarysName) {
  // The stand-in lacks _dfzero: fNLEq1's Compute finds no entry in the library it loaded.
  stand_in_folder core("place", GetParam());
  open("en", core.addin_path());
  xl.put(u"A1", value::of(0));
  xl.put(u"B1", value::of(1));
  xl.put(u"D1", value::of(1));
  xl.put(u"E1", value::of(2));
  run(u"fNLEq1", {press(10, {{3, text("A1")}, {5, text("B1")}, {7, text("D1:F1")}}), press(11)});
  EXPECT_EQ(alerts(), std::vector<std::string>{"DLL or entry not found"});
  // The alert is the only message; two dialogs were shown.
  EXPECT_EQ(xl.dialogs().size(), 2u);
}

// The two names the command frame tries, in turn.
INSTANTIATE_TEST_SUITE_P(Names, StandInCorePlace, ::testing::Values("Tarvex", "TarvexLite"));

}  // namespace
