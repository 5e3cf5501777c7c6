// fNLLsq end to end: the add-in in the stand-in Excel with the core library (Lmdif1) or the
// stand-in core library (Lmder1, N2f, N2g) beside it, sheets whose formulas are closed forms,
// dialogs answered from a script. The fixture checks that nothing Excel handed out is left
// unreleased.
#include <cmath>
#include <string>
#include <vector>

#include "solver_command_fixture.h"

namespace {

using namespace solvertest;

enum {
  m_box = 3,
  n_box = 5,
  variable = 7,
  function = 9,
  jacobian = 11,
  start = 13,
  output = 15,
  tolerance = 17,
  method = 19,
  compute = 21,
  exit_button = 22,
  save_restore = 23
};

// Five residuals in B1:B5 over the variables in A1:A2, the output into D1:D2.
struct nllsq_fields : vector_fields {
  nllsq_fields() {
    has_m = true;
    m = value::of(5);
    fn = "B1:B5";
    out = "D1:D2";
  }
};

// The data y_i = 2 e^{-t_i / 2}, t_i = i = 0..4, fitted by a e^{b t}: the residuals
// a e^{b t_i} - y_i, down B1:B5 (or along B7:F7), the Jacobian (e^{b t_i}, a t_i e^{b t_i}) in
// G1:H5, over a and b in A1:A2 from (1, 0). The fit is exact: a = 2, b = -1/2.
double residual(double a, double b, int i) { return a * std::exp(b * i) - 2 * std::exp(-0.5 * i); }
void exponential_fit(excel &xl) {
  xl.put(u"A1", value::of(1));
  xl.put(u"A2", value::of(0));
  for (int i = 0; i < 5; ++i) {
    auto f = [i](const excel &x) {
      return value::of(residual(x.cell(u"A1").num, x.cell(u"A2").num, i));
    };
    xl.put_formula(std::u16string(u"B") + char16_t(u'1' + i), f);
    xl.put_formula(std::u16string(1, char16_t(u'B' + i)) + u"7", f);
    xl.put_formula(std::u16string(u"G") + char16_t(u'1' + i),
                   [i](const excel &x) { return value::of(std::exp(x.cell(u"A2").num * i)); });
    xl.put_formula(std::u16string(u"H") + char16_t(u'1' + i), [i](const excel &x) {
      double a = x.cell(u"A1").num, b = x.cell(u"A2").num;
      return value::of(a * i * std::exp(b * i));
    });
  }
}

using LeastSquares = SolverCommand;

TEST_F(LeastSquares, FitsAnExponentialToExactData) {
  struct row {
    const char *shows;
    const char *fn;
  } cases[] = {
      {"residuals down a column", "B1:B5"},
      {"residuals along a row, the variables down a column", "B7:F7"},
  };
  open("en");
  for (const row &c : cases) {
    exponential_fit(xl);
    xl.forget_writes();
    nllsq_fields f;
    f.fn = c.fn;
    EXPECT_EQ(run(u"fNLLsq", {press(compute, f.typed()), press(exit_button)}), 1);
    EXPECT_TRUE(alerts().empty()) << c.shows;
    EXPECT_NEAR(xl.cell(u"D1").num, 2, 1e-9) << c.shows;
    EXPECT_NEAR(xl.cell(u"D2").num, -0.5, 1e-9) << c.shows;
    ASSERT_FALSE(points_written(xl, 0, 2).empty());
    EXPECT_EQ(points_written(xl, 0, 2)[0], (std::vector<double>{1, 0})) << c.shows;
  }
  EXPECT_EQ(xl.dialogs().at(0).title, u"Nonlinear Least Squares Approximation");
}

TEST_F(LeastSquares, ASquareProblemIsAcceptedAndMoreVariablesThanFunctionsRefused) {
  open("en");
  // x + y + z = 6, x - y = -1, z = 3: M = N = 3, the solution (1, 2, 3) with no residual.
  xl.put_formula(u"B1", [](const excel &x) {
    return value::of(x.cell(u"A1").num + x.cell(u"A2").num + x.cell(u"A3").num - 6);
  });
  xl.put_formula(
      u"B2", [](const excel &x) { return value::of(x.cell(u"A1").num - x.cell(u"A2").num + 1); });
  xl.put_formula(u"B3", [](const excel &x) { return value::of(x.cell(u"A3").num - 3); });
  nllsq_fields f;
  f.m = value::of(3);
  f.n = value::of(3);
  f.var = "A1:A3";
  f.fn = "B1:B3";
  f.out = "";
  run(u"fNLLsq", {press(compute, f.typed()), press(exit_button)});
  EXPECT_TRUE(alerts().empty());
  EXPECT_NEAR(xl.cell(u"A1").num, 1, 1e-9);
  EXPECT_NEAR(xl.cell(u"A2").num, 2, 1e-9);
  EXPECT_NEAR(xl.cell(u"A3").num, 3, 1e-9);
  f.m = value::of(2);
  run(u"fNLLsq", {press(compute, f.typed()), press(exit_button)});
  EXPECT_EQ(alerts(), std::vector<std::string>{"Invalid input"});
  EXPECT_EQ(xl.dialogs().back().focus, m_box);
}

TEST_F(LeastSquares, ComputeRefusesEachBadFieldWithItsItem) {
  struct row {
    const char *shows;
    nllsq_fields f;
    int focus;
  };
  const row cases[] = {
      {"an empty M box", with<nllsq_fields>([](auto &f) { f.m = text(""); }), m_box},
      {"M = 0 and N = 0", with<nllsq_fields>([](auto &f) {
         f.m = value::of(0);
         f.n = value::of(0);
       }),
       n_box},
      {"an empty N box", with<nllsq_fields>([](auto &f) { f.n = text(""); }), n_box},
      {"one variable cell", with<nllsq_fields>([](auto &f) { f.var = "A1"; }), variable},
      {"four function cells for M = 5", with<nllsq_fields>([](auto &f) { f.fn = "B1:B4"; }),
       function},
      {"Lmder1 with an empty Jacobian box", with<nllsq_fields>([](auto &f) { f.method = 2; }),
       jacobian},
      {"N2g with an empty Jacobian box", with<nllsq_fields>([](auto &f) { f.method = 4; }),
       jacobian},
      // A range holding M cells one way but not M x N: once let through, now refused at the check.
      {"Lmder1 with an M x 1 Jacobian", with<nllsq_fields>([](auto &f) {
         f.method = 2;
         f.extra = "G1:G5";
       }),
       jacobian},
      {"N2g with a 1 x M Jacobian", with<nllsq_fields>([](auto &f) {
         f.method = 4;
         f.extra = "G1:K1";
       }),
       jacobian},
      {"Lmder1 with a Jacobian one row short", with<nllsq_fields>([](auto &f) {
         f.method = 2;
         f.extra = "G1:H4";
       }),
       jacobian},
      {"one start cell", with<nllsq_fields>([](auto &f) { f.start = "C1"; }), start},
      {"one output cell", with<nllsq_fields>([](auto &f) { f.out = "D1"; }), output},
      {"N2f with a negative tolerance", with<nllsq_fields>([](auto &f) {
         f.method = 3;
         f.tol = value::of(-1e-8);
       }),
       tolerance},
      {"an empty tolerance box", with<nllsq_fields>([](auto &f) { f.tol = text(""); }), tolerance},
  };
  open("en");
  exponential_fit(xl);
  for (const row &c : cases)
    expect_compute_stops(u"fNLLsq", compute, c.f.typed(), "Invalid input", c.focus, c.shows);
}

TEST_F(LeastSquares, Lmdif1RefusesANegativeToleranceItselfAndEveryOutputShowsNum) {
  open("en");
  exponential_fit(xl);
  nllsq_fields f;
  f.tol = value::of(-1);
  std::string err = tvtest::capture_stderr([&] {
    run(u"fNLLsq", {press(compute, f.typed()), press(exit_button)});
  });
  EXPECT_TRUE(alerts().empty());
  EXPECT_EQ(xl.cell(u"D1"), value::of_error(xlerrNum));
  EXPECT_EQ(xl.cell(u"D2"), value::of_error(xlerrNum));
  EXPECT_EQ(err, "** On entry to lmdif1, parameter number 6 had an illegal value\n");
}

TEST_F(LeastSquares, AResidualCellThatTurnsIntoAnErrorStopsTheSolve) {
  open("en");
  exponential_fit(xl);
  int runs = 0;
  xl.put_formula(u"B3", [&runs](const excel &x) {
    return ++runs >= 4 ? value::of_error(xlerrNA)
                       : value::of(residual(x.cell(u"A1").num, x.cell(u"A2").num, 2));
  });
  run(u"fNLLsq", {press(compute, nllsq_fields{}.typed()), press(exit_button)});
  EXPECT_EQ(alerts(), std::vector<std::string>{"Invalid input"});
  EXPECT_EQ(xl.dialogs().at(1).focus, function);
  EXPECT_EQ(xl.cell(u"D1"), value());
  EXPECT_EQ(xl.cell(u"D2"), value());
}

// ---- Lmder1, N2f and N2g, through the stand-in core library ----

TEST_F(LeastSquares, Lmder1ReadsTheJacobianCellsAtEachPoint) {
  stand_in_folder core("lmder1");
  open("en", core.addin_path());
  exponential_fit(xl);
  nllsq_fields f;
  f.method = 2;
  f.extra = "G1:H6";  // a row more than needed: the first M x N block is read
  run(u"fNLLsq", {press(compute, f.typed()), press(exit_button)});
  EXPECT_TRUE(alerts().empty());
  EXPECT_NEAR(xl.cell(u"D1").num, 2, 1e-9);
  EXPECT_NEAR(xl.cell(u"D2").num, -0.5, 1e-9);
  const stand_in::record &r = core.record();
  ASSERT_EQ(r.calls.size(), 1u);
  const stand_in::call &c = r.calls[0];
  EXPECT_EQ(c.entry, "_lmder1");
  EXPECT_EQ(c.arg("m"), 5);
  EXPECT_EQ(c.arg("n"), 2);
  EXPECT_EQ(c.arg("ldfjac"), 5);
  EXPECT_EQ(c.arg("tol"), 1e-10);
  EXPECT_EQ(c.arg("lwa"), (5 + 6) * 2 + 2 * 5);
  EXPECT_EQ(points_written(xl, 0, 2).size(), r.evaluations.size());
  for (const auto &e : r.evaluations) {
    double a = e.x[0], b = e.x[1];
    std::vector<double> want;
    if (e.tag == 1) {
      for (int i = 0; i < 5; ++i) want.push_back(residual(a, b, i));
    } else {
      for (int i = 0; i < 5; ++i) want.push_back(std::exp(b * i));
      for (int i = 0; i < 5; ++i) want.push_back(a * i * std::exp(b * i));
    }
    EXPECT_EQ(e.values, want) << e.tag;
  }
}

TEST_F(LeastSquares, N2fAndN2gStartFromZeroedArraysWithTheToleranceAlone) {
  struct row {
    int method;
    const char *entry;
  } cases[] = {{3, "_n2f"}, {4, "_n2g"}};
  stand_in_folder core("n2f");
  open("en", core.addin_path());
  exponential_fit(xl);
  // Two Lmder1 solves first: the work pool hands their blocks out again, as they were left (the
  // stand-in leaves no work array zero), to the Computes that follow.
  nllsq_fields lmder1;
  lmder1.method = 2;
  lmder1.extra = "G1:H5";
  std::vector<dialog_step> steps = {press(compute, lmder1.typed()), press(compute)};
  for (const row &c : cases) {
    nllsq_fields f;
    f.method = c.method;
    f.extra = "G1:H5";
    f.tol = value::of(1e-11);
    steps.push_back(press(compute, f.typed()));
  }
  steps.push_back(press(exit_button));
  run(u"fNLLsq", steps);
  EXPECT_TRUE(alerts().empty());
  const stand_in::record &r = core.record();
  ASSERT_EQ(r.calls.size(), 4u);  // Lmder1 twice, then N2f and N2g
  for (int k = 0; k < 2; ++k) {
    const stand_in::call &c = r.calls[std::size_t(2 + k)];
    EXPECT_EQ(c.entry, cases[k].entry);
    EXPECT_EQ(c.arg("m"), 5);
    EXPECT_EQ(c.arg("n"), 2);
    EXPECT_EQ(c.arg("uiparm"), 0);
    EXPECT_EQ(c.arg("lv"), (5 + 2 * 2 + 17) * 2 + 2 * 5 + 105) << c.entry;
    EXPECT_EQ(c.arg("liv"), 2 + 82) << c.entry;
    EXPECT_EQ(c.arg("v32"), 1e-11) << c.entry;
    EXPECT_EQ(c.arg("v_nonzero"), 0) << c.entry;
    EXPECT_EQ(c.arg("iv_nonzero"), 0) << c.entry;
  }
  EXPECT_NEAR(xl.cell(u"D1").num, 2, 1e-9);
  EXPECT_NEAR(xl.cell(u"D2").num, -0.5, 1e-9);
  // N2g's Jacobians come from the Jacobian cells, each at the point of the residuals accepted.
  int jacobians = 0;
  for (const auto &e : r.of_call(3)) {
    if (e.callback != "calcj") continue;
    ++jacobians;
    double a = e.x[0], b = e.x[1];
    std::vector<double> want;
    for (int i = 0; i < 5; ++i) want.push_back(std::exp(b * i));
    for (int i = 0; i < 5; ++i) want.push_back(a * i * std::exp(b * i));
    EXPECT_EQ(e.values, want);
  }
  EXPECT_GT(jacobians, 0);
}

TEST_F(LeastSquares, AJacobianCellThatTurnsIntoAnErrorStopsN2g) {
  stand_in_folder core("n2g-error");
  open("en", core.addin_path());
  exponential_fit(xl);
  xl.put(u"H5", text("n/a"));
  nllsq_fields f;
  f.method = 4;
  f.extra = "G1:H5";
  run(u"fNLLsq", {press(compute, f.typed()), press(exit_button)});
  EXPECT_EQ(alerts(), std::vector<std::string>{"Invalid input"});
  EXPECT_EQ(xl.dialogs().at(1).focus, jacobian);
  EXPECT_EQ(xl.cell(u"D1"), value());
}

}  // namespace
